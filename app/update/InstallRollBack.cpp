#include "InstallJournal.h"

#include "FileSystem.h"
#include "MyIniFisChange.h"
#include "RegularFile.h"
#include "SaveTemporaries.h"
#include "UpdatePaths.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QLoggingCategory>
#include <QSet>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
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
// stand at `from`) and where. Each one can be undone by the reverse change.
struct Action {
    enum class Kind {
        // `from` renamed to the free name `to`; undone by renaming it back.
        Move,
        // `from` and `to`, which holds the file `over`, exchanged in one step,
        // so that `to` is never free and what stood there is kept at `from`;
        // undone by exchanging them again.
        PutBack,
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

    // The file at `from` put at `to` in one step; what stood at `to` is then
    // at `from`, and is taken off that name.
    void putBack(const QString& from, const QString& to, const char* step) {
        if (!reachedWithoutLink(from) || !reachedWithoutLink(to))
            return;
        add({Action::Kind::PutBack, from, to, file(from), file(to), step});
        takeAway(from);
    }

    // What stands at `relative` (the installation's own, no longer needed)
    // moved into the staging folder's RolledBackFolderName, where a failure
    // can still bring it back.
    void takeAway(const QString& relative) {
        if (!reachedWithoutLink(relative))
            return;
        const QString inStaging = folders_.stagingName + u'/';
        const QString kept =
            inStaging + QString::fromLatin1(RolledBackFolderName) + u'/' +
            (relative.startsWith(inStaging) ? relative.mid(inStaging.size()) : relative);
        const QString free =
            freeName(kept, relative + QStringLiteral(" cannot be taken away by the rollback: "));
        if (!free.isEmpty())
            add({Action::Kind::Move, relative, free, file(relative), {}, "take away"});
    }

    void refuse(const QString& why) { refusals_.append(why); }
    void note(const QString& what) { notes_.append(what); }

    const QStringList& refusals() const { return refusals_; }
    const QStringList& notes() const { return notes_; }
    const std::vector<Action>& actions() const { return actions_; }

private:
    // The first free name of "PATH", "PATH-2", ... "PATH-100"; empty (the
    // plan refused, the refusal beginning with `whyNeeded`) when all are
    // taken or one cannot be reached.
    QString freeName(const QString& path, const QString& whyNeeded) {
        constexpr int MaxNumbers = 100;
        const auto numbered = [&path](int number) {
            return number == 1 ? path : path + u'-' + QString::number(number);
        };
        for (int number = 1; number <= MaxNumbers; ++number) {
            const QString name = numbered(number);
            if (present(name))
                continue;
            return at(name).reached ? name : QString();
        }
        refuse(whyNeeded + path + QStringLiteral(" to ") + numbered(MaxNumbers) +
               QStringLiteral(" are all taken"));
        return {};
    }

    // Renames what stands at `relative`, which the installation did not
    // make, to the first free name "PATH.set-aside", "PATH.set-aside-2", ...
    // in its folder. Names set aside are never removed (each may be another
    // user's file): with all of them taken, the rollback is refused.
    bool setAside(const QString& relative) {
        const QString aside =
            freeName(relative + QStringLiteral(".set-aside"),
                     relative + QStringLiteral(" is taken by a file the installation did not "
                                               "make, which cannot be set aside: "));
        if (aside.isEmpty())
            return false;
        add({Action::Kind::Move, relative, aside, file(relative), {}, "set aside"});
        return true;
    }

    // Adds the action and changes the names as it will.
    void add(const Action& action) {
        Seen& from = seen_[action.from];
        Seen& to = seen_[action.to];
        std::swap(from.status, to.status);
        if (action.kind == Action::Kind::Move)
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

// What a rollback (the installation's own, or the next start's after a kill)
// finds and does, decided per step of the journal, newest first, and for the
// settings file before them; "holds" compares the journal's device and inode.
//
//   step / note           what stands                       undo planned
//   rename FROM -> TO     TO holds the file moved           move it back to FROM (a file
//                                                           at FROM set aside first)
//                         TO holds anything else            nothing (not made, or undone)
//   second name           FROM and TO one regular file      take TO away
//   replace TO (backup    TO holds the new file or the      put back: exchange BACKUP and
//   BACKUP kept)          settings copy                     TO, take the new file away;
//                                                           refused if BACKUP lost the kept
//                         TO holds the replaced or kept     nothing; the update's file left
//                         file                              at BACKUP by a rollback cut
//                                                           short is taken away
//                         TO holds another file             BACKUP moved back, the other
//                                                           set aside; refused if BACKUP
//                                                           lost the kept file
//   settings file         the file holds the copy's file,   take away what stands at the
//                         the copy's name another           copy's name (put back made)
//   note "not begun"      -                                 nothing: the copy goes
//   note "writing"        the file holds the noted file     put the copy back
//                         anything else                     nothing, nothing said: the
//                                                           change never reached the name
//   note "made"           the file holds the noted file     put the copy back
//                         the copy's file, or its bytes     nothing
//                         a file saved since                left and said so; the copy
//                                                           kept as NAME.before-update
//   note "begun" (an      the file differs from the copy    put the copy back: by an
//   earlier version)      or is gone                        exchange, or a move where the
//                                                           name is free
//
// A put-back is an exchange (renameat2 RENAME_EXCHANGE): no installation
// starts on a file system that cannot make one (NameExchange.h).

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
            plan.takeAway(move.to);
        return;
    }
    case Way::Replace:
        if (!plan.holds(move.to, move.file) && !plan.holds(move.to, ownAtTo)) {
            // Not made (the name holds the file replaced) or undone (it
            // holds the backup). Anything else took the name after the step:
            // the backup comes back in its place.
            if (plan.holds(move.to, move.replaced) || plan.holds(move.to, move.kept)) {
                // Undone by an earlier rollback cut short after its
                // put-back: the update's file it exchanged out still
                // stands at the backup's name.
                if (plan.holds(move.backup, move.file))
                    plan.takeAway(move.backup);
                return;
            }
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
        // Only a change that reached the name can have been saved over.
        if (!restore && note->stage == Stage::Made && !plan.holds(file, journal.settingsCopyFile) &&
            !sameBytes(folders, copy, file))
            plan.note(file +
                      QStringLiteral(" was saved by another program after the update changed "
                                     "it, so its copy from before the update was not put over "
                                     "it"));
    } else if (note && note->stage == Stage::NotBegun) {
        restore = false;
    } else {
        // Begun and cut short by an earlier version, which noted no file:
        // a copy that holds what the file holds (the change not made) need
        // not come back.
        restore = !sameBytes(folders, copy, file);
    }
    if (restore) {
        // A name that is free (the file deleted since) takes its file back
        // by a plain move: there is nothing to exchange it with.
        if (plan.regularFile(copy) && !plan.present(file))
            plan.moveBack(copy, file);
        else if (plan.regularFile(copy))
            plan.putBack(copy, file, "put back settings");
        else
            plan.refuse(QStringLiteral("cannot restore ") + file + QStringLiteral(": its copy ") +
                        copy + QStringLiteral(" is not a file"));
    }
}

// The entry at the relative path for an action; a folder missing on the way
// to a name a file goes to is made.
TInstallEntry actionEntry(const TInstallFolders& folders, const QString& relative, bool target) {
    return target ? InstallEntryAt(folders, relative, MadeFolderMode(folders, relative))
                  : InstallEntryAt(folders, relative);
}

// The action for a text: what it moves where.
QString describe(const Action& action) {
    return action.kind == Action::Kind::PutBack
               ? action.from + QStringLiteral(" put back at ") + action.to +
                     QStringLiteral(", what stood there going to ") + action.from
               : action.from + QStringLiteral(" moved to ") + action.to;
}

// Renames the file `file` at `from` to the free name `to`, or, with
// `exchanged` (the file at `to`), exchanges the two in one step, after
// checking that the names still hold them; `step` as InstallFileStep names
// the change. The failure (beginning with `what`), or empty.
QString renameChecked(const TInstallFolders& folders, const QString& from, const QString& to,
                      const platform::FileId& file,
                      const std::optional<platform::FileId>& exchanged, const char* step,
                      const QString& what) {
    const TInstallEntry fromEntry = actionEntry(folders, from, false);
    const TInstallEntry toEntry = actionEntry(folders, to, true);
    if (!fromEntry.parent.valid() || !toEntry.parent.valid())
        return what + QStringLiteral(": its folder cannot be reached (") + causeOf(errno) + u')';
    if (InstallFileStep(step) != 0)
        return what + QStringLiteral(" (") + causeOf(errno) + u')';
    if (fromEntry.file() != file || (exchanged && toEntry.file() != *exchanged))
        return what + QStringLiteral(": it was changed by another program while the rollback ran");
    if (::renameat2(fromEntry.parent.get(), fromEntry.name.c_str(), toEntry.parent.get(),
                    toEntry.name.c_str(), exchanged ? RENAME_EXCHANGE : RENAME_NOREPLACE) == 0)
        return {};
    if (errno == EEXIST)
        return what + QStringLiteral(": another program put a file at ") + to +
               QStringLiteral(" while the rollback ran");
    return what + QStringLiteral(" (") + causeOf(errno) + u')';
}

// Makes one planned action, after checking that its names still stand as
// planned; the failure, or empty.
QString act(const TInstallFolders& folders, const Action& action) {
    const bool putBack = action.kind == Action::Kind::PutBack;
    return renameChecked(
        folders, action.from, action.to, action.file,
        putBack ? std::optional<platform::FileId>(action.over) : std::nullopt, action.step,
        (putBack ? QStringLiteral("cannot put ") + action.from + QStringLiteral(" back at ")
                 : QStringLiteral("cannot move ") + action.from + QStringLiteral(" to ")) +
            action.to);
}

// Undoes one action made: its file goes back to `from` (a put-back's
// exchange is made again); the failure, or empty.
QString undo(const TInstallFolders& folders, const Action& action) {
    const bool putBack = action.kind == Action::Kind::PutBack;
    return renameChecked(folders, action.to, action.from, action.file,
                         putBack ? std::optional<platform::FileId>(action.over) : std::nullopt,
                         "undo", QStringLiteral("cannot undo the step ") + describe(action));
}

// The folder a relative path lies in ("" for the program folder).
QString folderOf(const QString& relative) {
    return relative.section(u'/', 0, -2);
}

// Forces the folders the actions changed to the disk; the first failure, or
// empty.
QString syncChangedFolders(const TInstallFolders& folders, const std::vector<Action>& actions,
                           std::size_t count) {
    QSet<QString> changed{QString()};
    for (std::size_t index = 0; index < count; ++index) {
        changed.insert(folderOf(actions[index].from));
        changed.insert(folderOf(actions[index].to));
    }
    QStringList sorted(changed.begin(), changed.end());
    sorted.sort();
    for (const QString& folder : sorted) {
        platform::Descriptor opened;
        if (!folder.isEmpty()) {
            const TInstallEntry named = InstallEntryAt(folders, folder);
            if (named.parent.valid())
                opened =
                    platform::Descriptor(platform::openFolderAt(named.parent.get(), named.name));
        }
        const int fd = folder.isEmpty() ? folders.program : opened.get();
        if (fd < 0 || InstallFileStep("sync rollback") != 0 || ::fsync(fd) != 0)
            return QStringLiteral("cannot force the folder ") +
                   (folder.isEmpty() ? QStringLiteral("of the program") : folder) +
                   QStringLiteral(" to the disk (") + causeOf(errno) + u')';
    }
    return {};
}

// Plans the settings file's return. A put-back made by an earlier rollback
// cut short leaves the file the settings file held at its copy's name, while
// the settings file holds the copy: that file is taken away, nothing else.
void planSettingsReturn(RollBackPlan& plan, const TInstallFolders& folders,
                        const TInstallJournal& journal) {
    if (plan.holds(journal.settingsFile, journal.settingsCopyFile) &&
        plan.present(journal.settingsCopy) &&
        !plan.holds(journal.settingsCopy, journal.settingsCopyFile))
        plan.takeAway(journal.settingsCopy);
    else
        planSettings(plan, folders, journal);
}

// An action puts a file at the settings file's name.
bool changesSettings(const std::vector<Action>& actions, const QString& settingsFile) {
    return !settingsFile.isEmpty() &&
           std::any_of(actions.begin(), actions.end(),
                       [&](const Action& action) { return action.to == settingsFile; });
}

// Takes the settings file's lock into `held`, which keeps it while it
// lives; false when another copy holds the file throughout the wait. Where
// no lock can be had for any other reason (a file system without locks, a
// lock file not to be relied on, the file not reached), the rollback goes on
// without one, as a save there would not wait either.
bool lockSettings(const TInstallFolders& folders, const QString& settingsFile,
                  std::unique_ptr<TIniFileChange>& held) {
    const TInstallEntry entry = InstallEntryAt(folders, settingsFile);
    if (!entry.parent.valid())
        return true;
    held = std::make_unique<TIniFileChange>(
        QFile::decodeName(platform::pathInOpenFolder(entry.parent.get(), entry.name).c_str()));
    return held->Open() != TIniFileChange::Outcome::InUse;
}

// The lines that say, for each action of a rollback that stopped part way,
// whether it stands made, was undone or was not made: `made` actions were
// made (the last of them, or else the next, failed) and the first `undone`
// of them still stand.
QStringList actionStates(const std::vector<Action>& actions, std::size_t made,
                         std::size_t standing) {
    QStringList lines{QStringLiteral("the rollback stopped part way; its steps, in order:")};
    for (std::size_t index = 0; index < actions.size(); ++index) {
        const QString state = index < standing ? QStringLiteral("made and not undone: ")
                              : index < made   ? QStringLiteral("made and undone: ")
                              : index == made  ? QStringLiteral("failed, not made: ")
                                               : QStringLiteral("not made: ");
        lines.append(QStringLiteral("  ") + state + describe(actions[index]));
    }
    return lines;
}

} // namespace

bool RollBackInstallJournal(const TInstallFolders& folders, const TInstallJournal& journal,
                            TRollBackReport* report, bool settingsLocked) {
    struct stat folderNow {};
    const DeviceMap devices{journal.device, ::fstat(folders.program, &folderNow) == 0
                                                ? std::uint64_t(folderNow.st_dev)
                                                : 0};
    const auto planned = [&] {
        auto fresh = std::make_unique<RollBackPlan>(folders, devices);
        if (!journal.settingsFile.isEmpty())
            planSettingsReturn(*fresh, folders, journal);
        for (auto move = journal.moves.rbegin(); move != journal.moves.rend(); ++move)
            planUndo(*fresh, *move,
                     move->to == journal.settingsFile ? journal.settingsCopyFile
                                                      : platform::FileId{});
        return fresh;
    };
    std::unique_ptr<RollBackPlan> decided = planned();
    std::unique_ptr<TIniFileChange> settingsLock;
    if (!settingsLocked && changesSettings(decided->actions(), journal.settingsFile)) {
        const bool locked = lockSettings(folders, journal.settingsFile, settingsLock);
        decided = planned();
        if (!locked)
            decided->refuse(journal.settingsFile +
                            QStringLiteral(" is in use by another copy of the program, which may "
                                           "save it while it is put back"));
    }
    RollBackPlan& plan = *decided;
    TRollBackReport ignored;
    TRollBackReport& said = report != nullptr ? *report : ignored;
    said.notes += plan.notes();
    if (!plan.refusals().isEmpty()) {
        for (const QString& refusal : plan.refusals())
            qCWarning(lcRollBack, "%s", qUtf8Printable(refusal));
        said.failures += plan.refusals();
        said.failures.append(QStringLiteral("nothing was undone: the folder stays as the update "
                                            "left it"));
        said.outcome = TRollBackReport::Outcome::LeftAsItWas;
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
    const std::vector<Action>& actions = plan.actions();
    std::size_t made = 0;
    QString failure;
    for (; made < actions.size(); ++made)
        if (failure = act(folders, actions[made]); !failure.isEmpty())
            break;
    // A failed action: those made are undone, newest first, up to the first
    // that cannot be (each one before it may need it undone).
    std::size_t standing = made;
    QString undoFailure;
    if (!failure.isEmpty()) {
        qCWarning(lcRollBack, "%s", qUtf8Printable(failure));
        said.failures.append(failure);
        for (; standing > 0; --standing)
            if (undoFailure = undo(folders, actions[standing - 1]); !undoFailure.isEmpty())
                break;
    }
    for (std::size_t index = 0; index < standing; ++index)
        if (std::strcmp(actions[index].step, "set aside") == 0) {
            qCWarning(lcRollBack,
                      "%s was taken by a file the installation did not make; it is kept as %s",
                      qUtf8Printable(actions[index].from), qUtf8Printable(actions[index].to));
            said.setAside.append(actions[index].to);
        }
    const QString syncFailure = syncChangedFolders(folders, actions, made);
    if (!syncFailure.isEmpty())
        qCWarning(lcRollBack, "%s", qUtf8Printable(syncFailure));
    if (!undoFailure.isEmpty()) {
        qCWarning(lcRollBack, "%s", qUtf8Printable(undoFailure));
        said.failures.append(undoFailure);
        said.actions = actionStates(actions, made, standing);
        said.outcome = TRollBackReport::Outcome::PartlyUndone;
        return false;
    }
    if (!failure.isEmpty()) {
        said.failures.append(made == 0 ? QStringLiteral("nothing was undone: the folder stays as "
                                                        "the update left it")
                                       : QStringLiteral("what the rollback had moved was moved "
                                                        "back: the folder stays as the update "
                                                        "left it"));
        said.outcome = TRollBackReport::Outcome::LeftAsItWas;
        return false;
    }
    if (!syncFailure.isEmpty()) {
        // Every file is back, but perhaps not on the disk: the journal stays,
        // so that the next start makes the rollback again over what the disk
        // kept.
        said.failures.append(syncFailure);
        said.outcome = TRollBackReport::Outcome::NotOnDisk;
        return false;
    }
    said.outcome = TRollBackReport::Outcome::Undone;
    return true;
}
