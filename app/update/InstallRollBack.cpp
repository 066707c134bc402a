#include "InstallJournal.h"

#include "FileSystem.h"
#include "RegularFile.h"
#include "SaveTemporaries.h"
#include "UpdatePaths.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QLoggingCategory>
#include <QSet>
#include <QString>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcRollBack, "sorvan.update.journal")

// Which device a file the journal recorded on a device is looked for on:
// the program folder's as it is now for the one the journal recorded for
// the folder, else the one recorded.
struct DeviceMap {
    std::uint64_t recorded = 0;
    std::uint64_t now = 0;
    std::uint64_t operator()(std::uint64_t device) const {
        return recorded != 0 && device == recorded ? now : device;
    }
};

// The system's text for the error.
QString causeOf(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a rollback sees at a name: read from the folders the first time it
// looks, then as the steps it planned before leave it.
struct Seen {
    // Its folder was reached, or is missing and would be made for a file
    // that comes back; else `why` says what stops it.
    bool reached = false;
    QString why;
    // What stands there, a link not followed; none: nothing.
    std::optional<struct stat> status;
};

// One change of the rollback, planned: what it moves (the file planned to
// stand at `from`) and where.
struct Action {
    enum class Kind {
        // `from` renamed to the free name `to`.
        Move,
        // `from` renamed over `to`, which holds the file `over`.
        PutBack,
        // The second name `from` of a file removed.
        Unlink,
    };
    Kind kind;
    QString from;
    QString to;
    platform::FileId file;
    platform::FileId over;
    // The change as InstallFileStep names it.
    const char* step;
};

// A rollback planned before anything moves: every step's undo is decided on
// the folders as they are and as the steps before leave them; any step that
// cannot be undone refuses the whole plan.
class RollBackPlan {
public:
    RollBackPlan(const TInstallFolders& folders, const DeviceMap& devices)
        : folders_(folders), devices_(devices) {}

    // What stands at the name as planned. Every name the plan looks at must
    // be reached: one that cannot be refuses the plan.
    const Seen& at(const QString& relative) {
        const auto known = seen_.find(relative);
        if (known != seen_.end())
            return known->second;
        Seen seen;
        const TInstallEntry entry = InstallEntryAt(folders_, relative);
        if (entry.parent.valid()) {
            seen.reached = true;
            seen.status = entry.status();
        } else if (!entry.othersFolder.isEmpty()) {
            seen.why = QStringLiteral("other users may write the folder ") + entry.othersFolder +
                       QStringLiteral(" on the way to it, where any file could be swapped");
        } else if (entry.linkOnTheWay) {
            seen.why = QStringLiteral("a link stands on the way to it");
        } else if (errno == ENOENT) {
            seen.reached = true;
        } else {
            seen.why = QStringLiteral("its folder cannot be opened (") + causeOf(errno) + u')';
        }
        if (!seen.reached)
            refuse(relative + QStringLiteral(" cannot be reached: ") + seen.why);
        return seen_.emplace(relative, seen).first->second;
    }

    bool present(const QString& relative) { return at(relative).status.has_value(); }

    bool regularFile(const QString& relative) {
        const Seen& seen = at(relative);
        return seen.status && S_ISREG(seen.status->st_mode);
    }

    platform::FileId file(const QString& relative) {
        const Seen& seen = at(relative);
        return seen.status ? platform::fileIdOf(*seen.status) : platform::FileId{};
    }

    // The name holds the file the journal recorded: the same inode, on the
    // device the recorded one is now.
    bool holds(const QString& relative, const platform::FileId& recorded) {
        const platform::FileId actual = file(relative);
        return recorded.present() && actual.inode == recorded.inode &&
               actual.device == devices_(recorded.device);
    }

    // The name is reached, and no link stands at it; else the refusal.
    bool reachedWithoutLink(const QString& relative) {
        const Seen& seen = at(relative);
        if (seen.reached && seen.status && S_ISLNK(seen.status->st_mode))
            refuse(QStringLiteral("a link stands at ") + relative);
        return seen.reached && !(seen.status && S_ISLNK(seen.status->st_mode));
    }

    // The file at `from` back at `to`; whatever the installation did not
    // make and stands at `to` is set aside first.
    void moveBack(const QString& from, const QString& to) {
        if (!reachedWithoutLink(from) || !at(to).reached || (present(to) && !setAside(to)))
            return;
        add({Action::Kind::Move, from, to, file(from), {}, "move back"});
    }

    // The file at `from` renamed over the one at `to`.
    void putBack(const QString& from, const QString& to, const char* step) {
        if (!reachedWithoutLink(from) || !reachedWithoutLink(to))
            return;
        add({Action::Kind::PutBack, from, to, file(from), file(to), step});
    }

    void unlink(const QString& relative) {
        if (reachedWithoutLink(relative))
            add({Action::Kind::Unlink, relative, {}, file(relative), {}, "unlink"});
    }

    void refuse(const QString& why) { refusals_.append(why); }
    void note(const QString& what) { notes_.append(what); }

    const QStringList& refusals() const { return refusals_; }
    const QStringList& notes() const { return notes_; }
    const std::vector<Action>& actions() const { return actions_; }

private:
    // Renames what stands at `relative`, which the installation did not
    // make, to the first free name "PATH.set-aside", "PATH.set-aside-2", ...
    // in its folder. Names set aside are never removed (each may be another
    // user's file): with all of them taken, the rollback is refused.
    bool setAside(const QString& relative) {
        constexpr int MaxAsideNames = 100;
        const auto asideName = [&relative](int number) {
            return relative + QStringLiteral(".set-aside") +
                   (number == 1 ? QString() : u'-' + QString::number(number));
        };
        for (int number = 1; number <= MaxAsideNames; ++number) {
            const QString aside = asideName(number);
            if (present(aside))
                continue;
            if (!at(aside).reached)
                return false;
            add({Action::Kind::Move, relative, aside, file(relative), {}, "set aside"});
            return true;
        }
        refuse(relative +
               QStringLiteral(" is taken by a file the installation did not make, which cannot be "
                              "set aside: ") +
               asideName(1) + QStringLiteral(" to ") + asideName(MaxAsideNames) +
               QStringLiteral(" are all taken"));
        return false;
    }

    // Adds the action and changes the names as it will.
    void add(const Action& action) {
        Seen& from = seen_[action.from];
        if (action.kind != Action::Kind::Unlink)
            seen_[action.to].status = from.status;
        from.status.reset();
        actions_.push_back(action);
    }

    const TInstallFolders& folders_;
    DeviceMap devices_;
    std::map<QString, Seen> seen_;
    std::vector<Action> actions_;
    QStringList refusals_;
    QStringList notes_;
};

// Plans the undo of one move. `ownAtTo`: a file the installation made at the
// name `to` after the step (the settings file's copy, put back), which tells
// that the step was made.
void planUndo(RollBackPlan& plan, const TInstallJournal::Move& move,
              const platform::FileId& ownAtTo) {
    using Way = TInstallJournal::Move::Way;
    switch (move.way) {
    case Way::Rename:
        // Made while `to` holds the file moved: whatever stands at `from`
        // came later and is set aside.
        if (plan.holds(move.to, move.file))
            plan.moveBack(move.to, move.from);
        return;
    case Way::Link: {
        const std::optional<struct stat> from = plan.at(move.from).status;
        const std::optional<struct stat> to = plan.at(move.to).status;
        if (from && to && S_ISREG(from->st_mode) && platform::sameFile(*from, *to))
            plan.unlink(move.to);
        return;
    }
    case Way::Replace:
        if (!plan.holds(move.to, move.file) && !plan.holds(move.to, ownAtTo)) {
            // Not made (the name holds the file replaced) or undone (it
            // holds the backup). Anything else took the name after the step:
            // the backup comes back in its place.
            if (plan.holds(move.to, move.replaced) || plan.holds(move.to, move.kept))
                return;
            if (plan.holds(move.backup, move.kept) && plan.regularFile(move.backup))
                plan.moveBack(move.backup, move.to);
            else
                plan.refuse(move.to +
                            QStringLiteral(" holds neither the file the update put there "
                                           "nor the one it replaced, and ") +
                            move.backup +
                            QStringLiteral(" no longer holds the file the update kept there"));
            return;
        }
        // The file replaced comes back over the new one in one step, so the
        // name is never free: only the file the plan kept at the backup's
        // name, never whatever took that name since.
        if (plan.holds(move.backup, move.kept) && plan.regularFile(move.backup))
            plan.putBack(move.backup, move.to, "put back replaced");
        else
            plan.refuse(move.backup +
                        QStringLiteral(" no longer holds the file the update kept there for ") +
                        move.to);
        return;
    }
}

// Two regular files (links not followed) hold the same bytes.
bool sameBytes(const TInstallFolders& folders, const QString& one, const QString& other) {
    const auto open = [&folders](const QString& relative) {
        const TInstallEntry entry = InstallEntryAt(folders, relative);
        return entry.parent.valid() ? platform::RegularFile::openAt(entry.parent.get(), entry.name)
                                    : std::nullopt;
    };
    const std::optional<platform::RegularFile> a = open(one);
    const std::optional<platform::RegularFile> b = open(other);
    return a && b && platform::sameContent(a->descriptor(), b->descriptor());
}

// The digest of the bytes of the regular file (a link not followed); empty
// when it cannot be read.
QByteArray settingsDigestAt(const TInstallFolders& folders, const QString& relative) {
    constexpr std::size_t MaxSettingsBytes = std::size_t(64) << 20;
    const TInstallEntry entry = InstallEntryAt(folders, relative);
    const std::optional<platform::RegularFile> file =
        entry.parent.valid() ? platform::RegularFile::openAt(entry.parent.get(), entry.name)
                             : std::nullopt;
    const std::optional<platform::FileContent> content =
        file ? platform::readBounded(*file, MaxSettingsBytes) : std::nullopt;
    return content
               ? SettingsContentDigest(QByteArray(content->block.get(), qsizetype(content->size)))
               : QByteArray();
}

// Plans the settings file's return: its kept copy goes back by a rename,
// which needs no room on a full disk, only while the name holds the file
// the change wrote (noted before it was renamed there). A file saved there
// since is left, and said so; so is one saved where the change had not
// reached the name.
void planSettings(RollBackPlan& plan, const TInstallFolders& folders,
                  const TInstallJournal& journal) {
    using Stage = TSettingsChangeNote::Stage;
    const QString& file = journal.settingsFile;
    const QString& copy = journal.settingsCopy;
    if (!plan.present(copy))
        return;
    const std::optional<TSettingsChangeNote> note = ReadSettingsChangeNote(folders.staging);
    bool restore = false;
    if (note && (note->stage == Stage::Writing || note->stage == Stage::Made)) {
        // The file written, by its inode and, where noted, its bytes: a
        // file saved later may have got the inode number once it was gone.
        restore = plan.holds(file, note->written) &&
                  (note->digest.isEmpty() || settingsDigestAt(folders, file) == note->digest);
        if (!restore && !plan.holds(file, journal.settingsCopyFile) &&
            !sameBytes(folders, copy, file))
            plan.note(file +
                      QStringLiteral(" was saved by another program after the update began to "
                                     "change it, so its copy from before the update was not put "
                                     "over it"));
    } else if (note && note->stage == Stage::NotBegun) {
        restore = false;
    } else {
        // Begun and cut short by an earlier version, which noted no file:
        // a copy that holds what the file holds (the change not made) need
        // not come back.
        restore = !sameBytes(folders, copy, file);
    }
    if (restore) {
        if (plan.regularFile(copy))
            plan.putBack(copy, file, "put back settings");
        else
            plan.refuse(QStringLiteral("cannot restore ") + file + QStringLiteral(": its copy ") +
                        copy + QStringLiteral(" is not a file"));
    }
}

// The entry at the relative path for an action; a folder missing on the way
// to a name a file comes back to is made.
TInstallEntry actionEntry(const TInstallFolders& folders, const QString& relative, bool target) {
    return target ? InstallEntryAt(folders, relative, MadeFolderMode(folders, relative))
                  : InstallEntryAt(folders, relative);
}

// Makes one planned action, after checking that its names still stand as
// planned; the failure, or empty.
QString act(const TInstallFolders& folders, const Action& action) {
    const TInstallEntry from = actionEntry(folders, action.from, false);
    const bool renames = action.kind != Action::Kind::Unlink;
    const TInstallEntry to = renames ? actionEntry(folders, action.to, true) : TInstallEntry();
    const QString what = action.kind == Action::Kind::Unlink
                             ? QStringLiteral("cannot remove ") + action.from
                             : QStringLiteral("cannot move ") + action.from +
                                   QStringLiteral(" back to ") + action.to;
    if (!from.parent.valid() || (renames && !to.parent.valid()))
        return what + QStringLiteral(": its folder cannot be reached (") + causeOf(errno) + u')';
    if (from.file() != action.file ||
        (action.kind == Action::Kind::PutBack && to.file() != action.over))
        return what + QStringLiteral(": it was changed by another program while the rollback ran");
    if (InstallFileStep(action.step) != 0)
        return what + QStringLiteral(" (") + causeOf(errno) + u')';
    int done = -1;
    switch (action.kind) {
    case Action::Kind::Move:
        done = ::renameat2(from.parent.get(), from.name.c_str(), to.parent.get(), to.name.c_str(),
                           RENAME_NOREPLACE);
        break;
    case Action::Kind::PutBack:
        done = ::renameat(from.parent.get(), from.name.c_str(), to.parent.get(), to.name.c_str());
        break;
    case Action::Kind::Unlink:
        done = ::unlinkat(from.parent.get(), from.name.c_str(), 0);
        break;
    }
    if (done == 0)
        return {};
    if (errno == EEXIST)
        return what + QStringLiteral(": another program put a file at ") + action.to +
               QStringLiteral(" while the rollback ran");
    return what + QStringLiteral(" (") + causeOf(errno) + u')';
}

// The folder a relative path lies in ("" for the program folder).
QString folderOf(const QString& relative) {
    return relative.section(u'/', 0, -2);
}

// Forces the folders the actions changed to the disk.
void syncChangedFolders(const TInstallFolders& folders, const std::vector<Action>& actions) {
    QSet<QString> changed{QString()};
    for (const Action& action : actions) {
        changed.insert(folderOf(action.from));
        if (action.kind != Action::Kind::Unlink)
            changed.insert(folderOf(action.to));
    }
    for (const QString& folder : changed) {
        if (folder.isEmpty()) {
            ::fsync(folders.program);
            continue;
        }
        const TInstallEntry named = InstallEntryAt(folders, folder);
        const platform::Descriptor opened(
            named.parent.valid() ? platform::openFolderAt(named.parent.get(), named.name) : -1);
        if (opened.valid())
            ::fsync(opened.get());
    }
}

} // namespace

bool RollBackInstallJournal(const TInstallFolders& folders, const TInstallJournal& journal,
                            TRollBackReport* report) {
    struct stat folderNow {};
    const DeviceMap devices{journal.device, ::fstat(folders.program, &folderNow) == 0
                                                ? std::uint64_t(folderNow.st_dev)
                                                : 0};
    RollBackPlan plan(folders, devices);
    if (!journal.settingsFile.isEmpty())
        planSettings(plan, folders, journal);
    for (auto move = journal.moves.rbegin(); move != journal.moves.rend(); ++move)
        planUndo(plan, *move,
                 move->to == journal.settingsFile ? journal.settingsCopyFile : platform::FileId{});
    TRollBackReport ignored;
    TRollBackReport& said = report != nullptr ? *report : ignored;
    said.notes += plan.notes();
    if (!plan.refusals().isEmpty()) {
        for (const QString& refusal : plan.refusals())
            qCWarning(lcRollBack, "%s", qUtf8Printable(refusal));
        said.failures += plan.refusals();
        said.failures.append(QStringLiteral("nothing was undone: the folder stays as the update "
                                            "left it"));
        return false;
    }
    for (const QString& note : plan.notes())
        qCWarning(lcRollBack, "%s", qUtf8Printable(note));
    // What a change killed in mid-save left beside the settings file.
    if (!journal.settingsFile.isEmpty()) {
        const TInstallEntry file = InstallEntryAt(folders, journal.settingsFile);
        if (file.parent.valid())
            platform::removeStaleTemporariesAt(file.parent.get(), file.name);
    }
    for (const Action& action : plan.actions()) {
        if (const QString failure = act(folders, action); !failure.isEmpty()) {
            qCWarning(lcRollBack, "%s", qUtf8Printable(failure));
            said.failures.append(failure);
            syncChangedFolders(folders, plan.actions());
            return false;
        }
        if (std::strcmp(action.step, "set aside") == 0) {
            qCWarning(lcRollBack,
                      "%s was taken by a file the installation did not make; it is kept as %s",
                      qUtf8Printable(action.from), qUtf8Printable(action.to));
            said.setAside.append(action.to);
        }
    }
    syncChangedFolders(folders, plan.actions());
    return true;
}
