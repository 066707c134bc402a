/*
 * Checks LspSetqVarBytes on arbitrary bytes in two rounds. The first assigns VAR, repeats the call
 * on its own result, then compares raw bytes at the front. The second assigns a different name and
 * compares decoded lines, which covers the text behind the assignment as well.
 */
#include "LspSetqFuzzTarget.h"

#include "EntMakeValues.h"
#include "FuzzCheck.h"
#include "LspAddLin.h"

#include <TextFile.h>

int FuzzLspSetqLines(const std::uint8_t* data, std::size_t size) {
    const QByteArray original(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray once =
        LspSetqVarBytes(original, QStringLiteral("C:\\a \"b\""), QStringLiteral("VAR"));
    FuzzCheck(LspSetqVarBytes(once, QStringLiteral("C:\\a \"b\""), QStringLiteral("VAR")) == once);
    // Empty input still goes through the repeat check above.
    if (original.isEmpty())
        return 0;
    // The assignment starts the text, in the file's encoding, after its mark.
    std::size_t markLength = 0;
    const platform::TextEncoding encoding = platform::detectEncoding(
        std::string_view(original.constData(), std::size_t(original.size())), &markLength);
    // Stops at the value's opening quote, so the check does not depend on how the value is
    // escaped.
    QByteArray head = "(SETQ VAR\"";
    if (encoding == platform::TextEncoding::Utf16LE ||
        encoding == platform::TextEncoding::Utf16BE) {
        QByteArray wide;
        // ASCII widens to two bytes: '(' becomes 28 00 in little endian, 00 28 in big endian.
        for (const char c : head)
            wide += encoding == platform::TextEncoding::Utf16LE ? QByteArray(1, c) + '\0'
                                                                : '\0' + QByteArray(1, c);
        head = wide;
    }
    FuzzCheck(once.left(qsizetype(markLength)) == original.left(qsizetype(markLength)));
    FuzzCheck(once.mid(qsizetype(markLength)).startsWith(head));

    // A name no assignment in a file can have (it holds a double quote): the
    // whole text stays behind the new assignment.
    const QByteArray withOther =
        LspSetqVarBytes(original, QStringLiteral("x"), QStringLiteral("Q\""));
    const auto lines = [](const QByteArray& bytes) {
        return platform::decodeTextLines(
                   std::string_view(bytes.constData(), std::size_t(bytes.size())))
            .lines;
    };
    std::vector<std::u16string> expected = lines(original);
    const std::u16string assignment =
        u"(SETQ Q\"" + LspString(QStringLiteral("x")).toStdU16String() + u")";
    // front() needs an element, even when the text decodes to no lines.
    if (expected.empty())
        expected.emplace_back();
    // The assignment joins the first line, so it adds no line break.
    expected.front().insert(0, assignment);
    FuzzCheck(lines(withOther) == expected);
    return 0;
}
