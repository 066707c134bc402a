/*
 * Turns the lines of a service page into a TUpdateReply and writes such a reply back as the text
 * its signature covers. ParseUpdateReply first collects the tags as strings, then checks and
 * converts versions, sizes, digests and signature, and stops at the first fault with the tag's
 * name. ReplyCanonicalText works from the converted values, so a change in how a value is read can
 * also change the text that is verified.
 */
#include "UpdateReply.h"

#include "UtilTags.h"

#include <QRegularExpression>

namespace {

// The length is checked in characters, two for each byte, so 64 digits make 32 bytes.
// QByteArray::fromHex skips characters that are not hexadecimal, which is why callers test the
// text here first.
bool isHex(const QString& text, qsizetype length) {
    if (text.size() != length)
        return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// Each line is searched by itself, so a tag broken across two lines is not counted.
qsizetype countOf(const QStringList& lines, const QString& text) {
    qsizetype count = 0;
    for (const QString& line : lines)
        count += line.count(text);
    return count;
}

// The tag's value; a fault when the tag repeats, stays open or is too long.
TReplyFault readTag(const QStringList& lines, const QString& tag, QString& value) {
    const QString open = u'<' + tag + u'>';
    const QString close = QStringLiteral("</") + tag + u'>';
    const qsizetype opens = countOf(lines, open);
    const qsizetype closes = countOf(lines, close);
    if (opens > 1 || closes > 1)
        return TReplyFault::RepeatedTag;
    // An absent tag is no fault and leaves value untouched; the caller decides whether it was
    // needed.
    if (opens == 0 && closes == 0)
        return TReplyFault::None;
    const QString text = lines.join(u'\n');
    // At most one of each is left here. Unequal counts mean that one is missing, and the position
    // test catches a closing tag that stands before the end of the opening one, as in
    // "</error><error>".
    if (opens != closes || text.indexOf(close) < text.indexOf(open) + open.size())
        return TReplyFault::UnterminatedTag;
    value = GetTagValueFromList(&lines, tag);
    if (value.size() > MaxReplyValueLength)
        return TReplyFault::HugeValue;
    return TReplyFault::None;
}

TReplyFault readSize(const QString& text, qint64& size) {
    // An empty text leaves size at its default of -1, which stands for a size not given.
    if (text.isEmpty())
        return TReplyFault::None;
    // Fifteen digits stay below the limit of qint64, so the conversion cannot overflow.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    if (!digits.match(text).hasMatch())
        return TReplyFault::BadSize;
    size = text.toLongLong();
    return TReplyFault::None;
}

TReplyFault readDigest(const QString& text, QByteArray& digest) {
    if (text.isEmpty())
        return TReplyFault::None;
    if (!isHex(text, 64))
        return TReplyFault::BadDigest;
    digest = QByteArray::fromHex(text.toLatin1());
    return TReplyFault::None;
}

// The result "OK" is written as "result:2:OK" and LF. The length counts bytes, so a value that
// holds a colon or a line feed cannot pass for another field.
void appendField(QByteArray& text, const char* name, const QByteArray& value) {
    text += name;
    text += ':';
    text += QByteArray::number(value.size());
    text += ':';
    text += value;
    text += '\n';
}

} // namespace

bool IsVersionText(const QString& text) {
    static const QRegularExpression version(
        QStringLiteral("^[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}$"));
    return version.match(text).hasMatch();
}

TReplyParse ParseUpdateReply(const QStringList& lines) {
    TReplyParse parse;
    TUpdateReply& r = parse.reply;
    // These values are kept as text until their form is checked; the other tags go straight into
    // the reply.
    QString sizePatch, sha256Patch, sizeKit, sha256Kit, signature;
    const std::pair<const char*, QString*> tags[] = {
        {"result", &r.result},
        {"ver_long", &r.verLong},
        {"rec_date", &r.recDate},
        {"close_cad", &r.closeCad},
        {"ver_min_patch", &r.verMinPatch},
        {"dnl_link_patch", &r.dnlLinkPatch},
        {"dnl_link_kit", &r.dnlLinkKit},
        {"chg_ini_file", &r.chgIniFile},
        {"chg_ini_sect", &r.chgIniSect},
        {"chg_ini_ident", &r.chgIniIdent},
        {"chg_ini_new_val", &r.chgIniNewVal},
        {"lst_del_files", &r.lstDelFiles},
        {"size_patch", &sizePatch},
        {"sha256_patch", &sha256Patch},
        {"size_kit", &sizeKit},
        {"sha256_kit", &sha256Kit},
        {"signature", &signature},
        {"error", &r.error},
        {"message", &r.message},
    };
    // Returns a copy of parse with what was read up to the fault, so the caller still gets a
    // partial reply.
    const auto fail = [&parse](TReplyFault fault, const QString& tag) {
        parse.fault = fault;
        parse.tag = tag;
        return parse;
    };
    // "result" comes first: a page without it is no reply, whatever else it holds.
    for (const auto& [name, value] : tags) {
        const QString tag = QString::fromLatin1(name);
        const TReplyFault fault = readTag(lines, tag, *value);
        if (fault != TReplyFault::None)
            return fail(fault, tag);
        // A result tag with an empty value counts as missing too.
        if (value == &r.result && r.result.isEmpty())
            return fail(TReplyFault::NoResult, tag);
    }
    // Error replies need no version, so the newest version is checked for "OK" alone.
    if (r.result == u"OK" && !IsVersionText(r.verLong))
        return fail(TReplyFault::BadVersion, QStringLiteral("ver_long"));
    if (!r.verMinPatch.isEmpty() && !IsVersionText(r.verMinPatch))
        return fail(TReplyFault::BadVersion, QStringLiteral("ver_min_patch"));
    if (readSize(sizePatch, r.sizePatch) != TReplyFault::None)
        return fail(TReplyFault::BadSize, QStringLiteral("size_patch"));
    if (readSize(sizeKit, r.sizeKit) != TReplyFault::None)
        return fail(TReplyFault::BadSize, QStringLiteral("size_kit"));
    if (readDigest(sha256Patch, r.sha256Patch) != TReplyFault::None)
        return fail(TReplyFault::BadDigest, QStringLiteral("sha256_patch"));
    if (readDigest(sha256Kit, r.sha256Kit) != TReplyFault::None)
        return fail(TReplyFault::BadDigest, QStringLiteral("sha256_kit"));
    // A missing signature is no fault here; VerifyUpdateReply decides what it means.
    if (!signature.isEmpty()) {
        if (!isHex(signature, 128))
            return fail(TReplyFault::BadSignature, QStringLiteral("signature"));
        r.signature = QByteArray::fromHex(signature.toLatin1());
    }
    return parse;
}

QByteArray ReplyCanonicalText(const TUpdateReply& r, const QString& prgType) {
    // The header, names and order must match what the service signs; changing one of them makes
    // its signatures fail. The texts error and message are not included, so a verified signature
    // says nothing about them.
    QByteArray text = "sorvan-update-reply-1\n";
    appendField(text, "prg_type", prgType.toLower().toUtf8());
    appendField(text, "result", r.result.toUtf8());
    appendField(text, "ver_long", r.verLong.toUtf8());
    appendField(text, "rec_date", r.recDate.toUtf8());
    appendField(text, "close_cad", r.closeCad.toUtf8());
    appendField(text, "ver_min_patch", r.verMinPatch.toUtf8());
    appendField(text, "dnl_link_patch", r.dnlLinkPatch.toUtf8());
    // A size not given becomes an empty field, "size_patch:0:", while a size of 0 is
    // "size_patch:1:0". A size sent as "0123" is written as "123".
    appendField(text, "size_patch",
                r.sizePatch < 0 ? QByteArray() : QByteArray::number(r.sizePatch));
    // toHex gives lower-case digits, whichever case the reply used.
    appendField(text, "sha256_patch", r.sha256Patch.toHex());
    appendField(text, "dnl_link_kit", r.dnlLinkKit.toUtf8());
    appendField(text, "size_kit", r.sizeKit < 0 ? QByteArray() : QByteArray::number(r.sizeKit));
    appendField(text, "sha256_kit", r.sha256Kit.toHex());
    appendField(text, "chg_ini_file", r.chgIniFile.toUtf8());
    appendField(text, "chg_ini_sect", r.chgIniSect.toUtf8());
    appendField(text, "chg_ini_ident", r.chgIniIdent.toUtf8());
    appendField(text, "chg_ini_new_val", r.chgIniNewVal.toUtf8());
    appendField(text, "lst_del_files", r.lstDelFiles.toUtf8());
    return text;
}
