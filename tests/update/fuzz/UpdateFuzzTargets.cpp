/*
 * Feeds arbitrary bytes to the reply, archive and journal readers and checks that whatever they
 * accept keeps their rules. Refused input is a normal outcome and ends quietly; FuzzCheck guards
 * the promises about accepted data and a few about refusals. The targets share no state, so a
 * failing input can be replayed alone.
 */
#include "UpdateFuzzTargets.h"

#include "FuzzCheck.h"

#include <update/HttpPostForm.h>
#include <update/InstallJournal.h>
#include <update/UpdateArchive.h>
#include <update/UpdatePaths.h>
#include <update/UpdateReply.h>

#include <QSet>

#include <algorithm>

int FuzzUpdateReply(const std::uint8_t* data, std::size_t size) {
    // The length is passed explicitly, so zero bytes inside the input do not cut it short.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The same bytes go through both ways of splitting lines. A fault in the first pass continues
    // the loop instead of returning, or the second would go untested.
    for (const bool onlyTagLines : {false, true}) {
        const TReplyParse parse = ParseUpdateReply(ReplyLines(bytes, onlyTagLines));
        if (parse.fault != TReplyFault::None) {
            FuzzCheck(!parse.tag.isEmpty());
            continue;
        }
        const TUpdateReply& reply = parse.reply;
        FuzzCheck(!reply.result.isEmpty());
        // Only an "OK" reply must name a version; other results may come without one.
        if (reply.result == u"OK")
            FuzzCheck(IsVersionText(reply.verLong));
        FuzzCheck(reply.verMinPatch.isEmpty() || IsVersionText(reply.verMinPatch));
        FuzzCheck(reply.sha256Patch.isEmpty() || reply.sha256Patch.size() == 32);
        FuzzCheck(reply.sha256Kit.isEmpty() || reply.sha256Kit.size() == 32);
        FuzzCheck(reply.signature.isEmpty() || reply.signature.size() == 64);
        FuzzCheck(reply.lstDelFiles.size() <= MaxReplyValueLength);
        FuzzCheck(ReplyCanonicalText(reply, QStringLiteral("sorvan")) ==
                  ReplyCanonicalText(reply, QStringLiteral("sorvan")));
    }
    return 0;
}

int FuzzUpdateArchive(const std::uint8_t* data, std::size_t size) {
    TUpdateArchive archive(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (archive.Check() != TArchiveFault::None) {
        // Check has to run before Entries is read, and a refused archive must offer no entries, so
        // a caller cannot unpack part of it.
        FuzzCheck(archive.Entries().empty());
        return 0;
    }
    QSet<QString> names;
    for (const TArchiveEntry& entry : archive.Entries()) {
        // An accepted path must already be in normal form, so normalising it again changes
        // nothing.
        FuzzCheck(NormaliseUpdatePath(entry.path, false) == entry.path);
        FuzzCheck(!entry.path.startsWith(u'/') && !entry.path.contains(u':'));
        // Splitting at the slashes catches "a/../b" but lets a name such as "a..b" pass. This and
        // the check above do not rely on NormaliseUpdatePath, so they also catch its mistakes.
        FuzzCheck(!entry.path.split(u'/').contains(QStringLiteral("..")));
        // Compared in lower case, because "Kit.dll" and "kit.dll" are one file where names ignore
        // case.
        FuzzCheck(!names.contains(entry.path.toLower()));
        names.insert(entry.path.toLower());
    }
    return 0;
}

int FuzzInstallJournal(const std::uint8_t* data, std::size_t size) {
    using Way = TInstallJournal::Move::Way;
    const QString stagingName = QStringLiteral(".update-fuzz");
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The note of the settings change beside the journal reads only what
    // its writer writes.
    if (const std::optional<TSettingsChangeNote> note = ParseSettingsChangeNote(bytes))
        FuzzCheck(SettingsChangeNoteText(*note) == bytes);
    const std::optional<TInstallJournal> journal = ParseInstallJournal(bytes, stagingName);
    if (!journal)
        return 0;
    // The slash at the end keeps a sibling such as ".update-fuzz2/a" from counting as inside.
    const QString inside = stagingName + u'/';
    // In the program folder, in this staging folder or outside every one.
    const auto allowed = [&inside](const QString& path) {
        return NormaliseUpdatePath(path, false) == path &&
               (!IsInstallationsOwnPath(path) || path.startsWith(inside));
    };
    for (const TInstallJournal::Move& move : journal->moves) {
        FuzzCheck(allowed(move.from) && allowed(move.to));
        FuzzCheck(!(move.from.startsWith(inside) && move.to.startsWith(inside)));
        // With the check above, a move crosses the staging border exactly once: ".update-fuzz/a"
        // to "a" passes, while "a" to "b" passes only if "b" is the backup name of "a".
        FuzzCheck(move.from.startsWith(inside) || move.to.startsWith(inside) ||
                  move.to == ProgramBackupName(move.from));
        FuzzCheck(move.way == Way::Link || move.way == Way::Rename || move.file.present());
        // The backup path is checked only for Replace.
        if (move.way == Way::Replace)
            FuzzCheck(allowed(move.backup));
    }
    if (!journal->settingsFile.isEmpty()) {
        // allowed() alone would accept a path in the staging folder, so the settings file needs
        // the second condition.
        FuzzCheck(allowed(journal->settingsFile) && !IsInstallationsOwnPath(journal->settingsFile));
        FuzzCheck(journal->settingsCopy == inside + QStringLiteral("old/settings.copy"));
    }
    // Where the newest version can hold what was read, its text reads back
    // as the same journal.
    const bool newest =
        journal->device != 0 &&
        (journal->settingsFile.isEmpty() || journal->settingsCopyFile.present()) &&
        std::all_of(journal->moves.begin(), journal->moves.end(),
                    [](const auto& move) { return move.way != Way::Link && move.file.present(); });
    // A journal without moves also qualifies, since all_of is true for an empty list.
    if (newest) {
        const QByteArray text = InstallJournalText(*journal);
        const std::optional<TInstallJournal> again = ParseInstallJournal(text, stagingName);
        // The second text is compared with the first and not with the input, which may be in an
        // older form.
        FuzzCheck(again.has_value() && InstallJournalText(*again) == text);
    }
    return 0;
}
