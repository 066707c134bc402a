#include "UpdateFuzzTargets.h"

#include "FuzzCheck.h"

#include <update/HttpPostForm.h>
#include <update/UpdateArchive.h>
#include <update/UpdatePaths.h>
#include <update/UpdateReply.h>

#include <QSet>

int FuzzUpdateReply(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool onlyTagLines : {false, true}) {
        const TReplyParse parse = ParseUpdateReply(ReplyLines(bytes, onlyTagLines));
        if (parse.fault != TReplyFault::None) {
            FuzzCheck(!parse.tag.isEmpty());
            continue;
        }
        const TUpdateReply& reply = parse.reply;
        FuzzCheck(!reply.result.isEmpty());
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
        FuzzCheck(archive.Entries().empty());
        return 0;
    }
    QSet<QString> names;
    for (const TArchiveEntry& entry : archive.Entries()) {
        FuzzCheck(NormaliseUpdatePath(entry.path, false) == entry.path);
        FuzzCheck(!entry.path.startsWith(u'/') && !entry.path.contains(u':'));
        FuzzCheck(!entry.path.split(u'/').contains(QStringLiteral("..")));
        FuzzCheck(!names.contains(entry.path.toLower()));
        names.insert(entry.path.toLower());
    }
    return 0;
}
