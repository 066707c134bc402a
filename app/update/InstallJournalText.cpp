/*
 * Turns an installation's plan into compact JSON and reads it back, trusting nothing in the text
 * it reads. Writing goes straight from the struct to JSON and checks nothing. Reading goes from
 * the outside in: the version first, then the exact set of keys that version has, then each step's
 * form, its paths and whether its two ends fit together. The first thing that does not fit refuses
 * the whole journal, so a caller never gets part of a plan. The functions keep no state, and the
 * two versions read differ only in links, the device and the settings copy's identity.
 */
#include "InstallJournal.h"

#include "FileSystem.h"
#include "UpdatePaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdint>
#include <optional>
#include <utility>

namespace {

// The name is both the key of a step in the JSON and what readMove looks for, so changing one
// makes journals already on a disk unreadable.
QString wayName(TInstallJournal::Move::Way way) {
    switch (way) {
    case TInstallJournal::Move::Way::Rename:
        return QStringLiteral("rename");
    case TInstallJournal::Move::Way::Link:
        return QStringLiteral("link");
    case TInstallJournal::Move::Way::Replace:
        break;
    }
    return QStringLiteral("replace");
}

// The keys of a file's device and inode, each with the prefix (camel case).
QString fileKey(const QString& prefix, const char* key) {
    // The prefix "replaced" with "device" gives "replacedDevice"; an empty prefix leaves "device"
    // as it is. readMove and ParseInstallJournal spell these keys out in their key lists, which
    // must stay in step with this.
    const QString name = QString::fromLatin1(key);
    return prefix.isEmpty() ? name : prefix + name.left(1).toUpper() + name.mid(1);
}

// The numbers are written as text because a JSON number is read as a double, which is exact only
// up to 2^53, while an inode or device may use all 64 bits.
void writeFileId(QJsonObject& object, const QString& prefix, const platform::FileId& id) {
    object.insert(fileKey(prefix, "device"), QString::number(id.device));
    object.insert(fileKey(prefix, "inode"), QString::number(id.inode));
}

// A number written as a text of decimal digits.
std::optional<std::uint64_t> readNumber(const QJsonValue& value) {
    const QString text = value.toString();
    // The largest 64-bit number, 18446744073709551615, has 20 digits, so a longer text is refused
    // before it is converted.
    if (!value.isString() || text.isEmpty() || text.size() > 20)
        return std::nullopt;
    // toULongLong alone would also take blanks around the number or a leading plus sign, which the
    // writer never makes.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool number = false;
    const std::uint64_t read = text.toULongLong(&number);
    // Twenty digits can still overflow: 99999999999999999999 passes the checks above, and only the
    // conversion's flag refuses it.
    return number ? std::optional<std::uint64_t>(read) : std::nullopt;
}

// A file's device and inode, under the prefix.
std::optional<platform::FileId> readFileId(const QJsonObject& object, const QString& prefix) {
    const std::optional<std::uint64_t> inode = readNumber(object.value(fileKey(prefix, "inode")));
    const std::optional<std::uint64_t> device = readNumber(object.value(fileKey(prefix, "device")));
    if (!inode || !device)
        return std::nullopt;
    return platform::FileId{*device, *inode};
}

// The keys an object has, and no other.
bool hasExactly(const QJsonObject& object, const QStringList& keys) {
    // With equal sizes, every listed key being there leaves no room for an unlisted one. This
    // holds only while the list names no key twice.
    if (object.size() != keys.size())
        return false;
    for (const QString& key : keys)
        if (!object.contains(key))
            return false;
    return true;
}

// A pair of two texts.
std::optional<std::pair<QString, QString>> readPair(const QJsonValue& value) {
    const QJsonArray pair = value.toArray();
    if (!value.isArray() || pair.size() != 2 || !pair.at(0).isString() || !pair.at(1).isString())
        return std::nullopt;
    return std::pair{pair.at(0).toString(), pair.at(1).toString()};
}

// One step as its version wrote it: 4 renames and replacements with the
// device and inode of each file they name (the file moved, and for a
// replacement the file replaced and the one kept), and links; 5 as 4
// without links.
std::optional<TInstallJournal::Move> readMove(const QJsonValue& value, int version) {
    using Way = TInstallJournal::Move::Way;
    const QJsonObject object = value.toObject();
    if (!value.isObject())
        return std::nullopt;
    // The first of the three keys found decides the step, and every case below returns. A step
    // with two of them, such as "rename" and "replace", is refused by hasExactly, as the second is
    // one key too many.
    for (const Way way : {Way::Rename, Way::Link, Way::Replace}) {
        const QString key = wayName(way);
        if (!object.contains(key))
            continue;
        const auto pair = readPair(object.value(key));
        if (!pair)
            return std::nullopt;
        TInstallJournal::Move move{pair->first, pair->second, way};
        switch (way) {
        case Way::Link:
            if (version == 5 || !hasExactly(object, {key}))
                return std::nullopt;
            return move;
        case Way::Rename: {
            if (!hasExactly(object, {key, QStringLiteral("device"), QStringLiteral("inode")}))
                return std::nullopt;
            const std::optional<platform::FileId> file = readFileId(object, {});
            // A rename must name the file it moves, though the struct lets that be left out; a
            // step written without one is not read back.
            if (!file || !file->present())
                return std::nullopt;
            move.file = *file;
            return move;
        }
        case Way::Replace: {
            if (!hasExactly(object, {key, QStringLiteral("backup"), QStringLiteral("device"),
                                     QStringLiteral("inode"), QStringLiteral("replacedDevice"),
                                     QStringLiteral("replacedInode"), QStringLiteral("keptDevice"),
                                     QStringLiteral("keptInode")}) ||
                !object.value(QStringLiteral("backup")).isString())
                return std::nullopt;
            move.backup = object.value(QStringLiteral("backup")).toString();
            const std::optional<platform::FileId> file = readFileId(object, {});
            const auto replaced = readFileId(object, QStringLiteral("replaced"));
            const auto kept = readFileId(object, QStringLiteral("kept"));
            // Only the file moved in must be present. The identities of the replaced and the kept
            // file must be readable numbers but may stand for no file.
            if (!file || !file->present() || !replaced || !kept)
                return std::nullopt;
            move.file = *file;
            move.replaced = *replaced;
            move.kept = *kept;
            return move;
        }
        }
    }
    return std::nullopt;
}

// A path the journal of the staging folder `stagingName` may name: inside
// the program folder, in that staging folder or outside every one.
bool validPath(const QString& path, const QString& stagingName) {
    // The path must already be in its normal form. It is compared and not corrected, so that one
    // file cannot be named in two spellings that the comparisons in stepOfAnInstallation would
    // take for different paths.
    const std::optional<QString> normal = NormaliseUpdatePath(path, false);
    if (!normal || *normal != path || path.endsWith(u'/'))
        return false;
    // Of the installation's own paths, only those whose first part is this staging folder pass;
    // the lock file and other staging folders are refused.
    return !IsInstallationsOwnPath(path) || path.section(u'/', 0, 0) == stagingName;
}

// The step is one an installation makes (ParseInstallJournal).
bool stepOfAnInstallation(const TInstallJournal::Move& move, const QString& stagingName) {
    using Way = TInstallJournal::Move::Way;
    const QString inside = stagingName + u'/';
    // Gives what follows the folder's name, or none when the path is not in it. With the staging
    // folder ".update-x" and the folder "new/", ".update-x/new/bin/app" gives "bin/app".
    const auto below = [&inside](const QString& path, const QString& folder) {
        return path.startsWith(inside + folder)
                   ? std::optional<QString>(path.mid(inside.size() + folder.size()))
                   : std::nullopt;
    };
    const bool fromInside = move.from.startsWith(inside);
    const bool toInside = move.to.startsWith(inside);
    if (fromInside && toInside)
        return false;
    if (fromInside) {
        if (move.way == Way::Link)
            return false;
        // ".update-x/new/bin/app" may go only to "bin/app". A replacement must also keep the old
        // file either at ".update-x/old/replaced/bin/app" or at the backup name of "bin/app".
        if (const auto fresh = below(move.from, QStringLiteral("new/")))
            return move.to == *fresh &&
                   (move.way != Way::Replace ||
                    move.backup == inside + QStringLiteral("old/replaced/") + *fresh ||
                    move.backup == ProgramBackupName(*fresh));
        // The one other way out of the staging folder: a replaced file kept there is renamed to
        // its backup name beside the program.
        const auto second = below(move.from, QStringLiteral("old/replaced/"));
        return move.way == Way::Rename && second && move.to == ProgramBackupName(*second);
    }
    if (move.way == Way::Replace)
        return false;
    if (!toInside)
        return false;
    // "bin/app" may go to ".update-x/old/deleted/bin/app" but not to ".update-x/old/deleted/app",
    // since the path below the kind must equal the one it came from. A link is taken only under
    // "old/replaced/".
    for (const char* kind : {"old/cleared/", "old/deleted/", "old/replaced/"})
        if (const auto kept = below(move.to, QString::fromLatin1(kind)))
            return *kept == move.from &&
                   (move.way == Way::Rename || QByteArray(kind) == "old/replaced/");
    // A backup already there is moved out of the way: the backup name of "bin/app" goes to
    // "old/bak/bin/app", filed under the program's path and not under its own name.
    const auto earlier = below(move.to, QStringLiteral("old/bak/"));
    return move.way == Way::Rename && earlier && move.from == ProgramBackupName(*earlier);
}

// The paths are checked first, so stepOfAnInstallation compares only normal ones.
bool validMove(const TInstallJournal::Move& move, const QString& stagingName) {
    return validPath(move.from, stagingName) && validPath(move.to, stagingName) &&
           (move.way != TInstallJournal::Move::Way::Replace ||
            validPath(move.backup, stagingName)) &&
           stepOfAnInstallation(move, stagingName);
}

// The device all files of the journal were recorded on, if they share one.
std::uint64_t sharedDevice(const TInstallJournal& journal) {
    // Zero stands both for no device recorded and for devices that differ: 5, 5 and 7 give 0.
    std::uint64_t shared = 0;
    for (const TInstallJournal::Move& move : journal.moves)
        for (const platform::FileId& id : {move.file, move.replaced, move.kept}) {
            if (!id.present() || id.device == 0)
                continue;
            if (shared != 0 && id.device != shared)
                return 0;
            shared = id.device;
        }
    return shared;
}

} // namespace

// The text is always of the newest version, whatever journal.version says. To be read back, the
// journal must hold no link step and a device other than 0, as the parser refuses both in that
// version.
QByteArray InstallJournalText(const TInstallJournal& journal) {
    QJsonArray moves;
    for (const TInstallJournal::Move& move : journal.moves) {
        QJsonObject step{{wayName(move.way), QJsonArray{move.from, move.to}}};
        if (move.way == TInstallJournal::Move::Way::Replace) {
            step.insert(QStringLiteral("backup"), move.backup);
            writeFileId(step, QStringLiteral("replaced"), move.replaced);
            writeFileId(step, QStringLiteral("kept"), move.kept);
        }
        if (move.way != TInstallJournal::Move::Way::Link)
            writeFileId(step, QString(), move.file);
        moves.append(step);
    }
    QJsonObject root{{QStringLiteral("version"), InstallJournalVersion},
                     {QStringLiteral("moves"), moves},
                     {QStringLiteral("device"), QString::number(journal.device)}};
    if (!journal.settingsFile.isEmpty()) {
        root.insert(QStringLiteral("settings"), journal.settingsFile);
        root.insert(QStringLiteral("settingsCopy"), journal.settingsCopy);
        writeFileId(root, QStringLiteral("settingsCopy"), journal.settingsCopyFile);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<TInstallJournal> ParseInstallJournal(const QByteArray& text,
                                                   const QString& stagingName) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue versionValue = root.value(QStringLiteral("version"));
    // toInt gives 0 for anything but a whole number, so 4.5 becomes 0 and fails the comparison
    // with the double below.
    const int version = versionValue.toInt(0);
    if (!versionValue.isDouble() || versionValue.toDouble() != version ||
        version < OldestReadInstallJournalVersion || version > InstallJournalVersion)
        return std::nullopt;
    // Either key alone counts as a settings change, which makes both required; half a pair is
    // refused by hasExactly.
    const bool settings =
        root.contains(QStringLiteral("settings")) || root.contains(QStringLiteral("settingsCopy"));
    QStringList keys{QStringLiteral("version"), QStringLiteral("moves")};
    if (settings)
        keys << QStringLiteral("settings") << QStringLiteral("settingsCopy");
    if (version == InstallJournalVersion) {
        keys << QStringLiteral("device");
        if (settings)
            keys << QStringLiteral("settingsCopyDevice") << QStringLiteral("settingsCopyInode");
    }
    if (!hasExactly(root, keys) || !root.value(QStringLiteral("moves")).isArray())
        return std::nullopt;
    TInstallJournal journal;
    journal.version = version;
    for (const QJsonValue& value : root.value(QStringLiteral("moves")).toArray()) {
        const std::optional<TInstallJournal::Move> move = readMove(value, version);
        if (!move || !validMove(*move, stagingName))
            return std::nullopt;
        journal.moves.push_back(*move);
    }
    if (settings) {
        const QJsonValue file = root.value(QStringLiteral("settings"));
        const QJsonValue copy = root.value(QStringLiteral("settingsCopy"));
        journal.settingsFile = file.toString();
        journal.settingsCopy = copy.toString();
        // The settings file must lie outside the staging folder too, which validPath alone would
        // allow, and its copy has one fixed place.
        if (!file.isString() || !copy.isString() || !validPath(journal.settingsFile, stagingName) ||
            IsInstallationsOwnPath(journal.settingsFile) ||
            journal.settingsCopy != stagingName + QStringLiteral("/old/settings.copy"))
            return std::nullopt;
    }
    // An older journal ends here, its settingsCopyFile left unset, since that version records no
    // identity for the copy.
    if (version < InstallJournalVersion) {
        journal.device = sharedDevice(journal);
        return journal;
    }
    const std::optional<std::uint64_t> device = readNumber(root.value(QStringLiteral("device")));
    if (!device || *device == 0)
        return std::nullopt;
    journal.device = *device;
    if (settings) {
        const std::optional<platform::FileId> copyFile =
            readFileId(root, QStringLiteral("settingsCopy"));
        if (!copyFile || !copyFile->present())
            return std::nullopt;
        journal.settingsCopyFile = *copyFile;
    }
    return journal;
}
