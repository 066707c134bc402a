// Fuzz target of the program's command line: the input is the arguments after
// the program, split at NUL bytes (UTF-8 each). Reading them starts nothing
// and shows nothing; whatever they hold, the mode is the keyword's or none,
// the CAD kind lies in 0 to 4, a window handle comes only from a text of
// decimal digits that gives that number, and every text a mode keeps is the
// argument of its position.
#include "LaunchArguments.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool rule) {
    if (!rule)
        std::abort();
}

// The handle a text of decimal digits gives; 0 for any other text or one
// beyond 64 bits.
std::uint64_t decimalHandle(const QString& text) {
    const QByteArray digits = text.toLatin1();
    if (digits.isEmpty() || text.size() != digits.size())
        return 0;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return 0;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value);
    return error == std::errc() && end == digits.end() ? value : 0;
}

} // namespace

int FuzzLaunchArguments(const std::uint8_t* data, std::size_t size) {
    QStringList arguments{QStringLiteral("/opt/sorvan/Sorvan")};
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& argument : bytes.split('\0'))
        arguments << QString::fromUtf8(argument);
    const TLaunchArguments parsed = ParseLaunchArguments(arguments);

    check(parsed.Mode == ModeFromKeyword(arguments.value(1)));
    check(parsed.CadKind <= CadKindUnidentified);
    if (!parsed.Mode) {
        check(!parsed.HasCadHandle && parsed.ModeFile.isEmpty() && !parsed.PdrFlag);
        return 0;
    }
    const ProgramMode mode = *parsed.Mode;
    check(parsed.HasCadHandle == (ModeReadsCadWindow(mode) && arguments.size() > 2));
    if (parsed.HasCadHandle) {
        check(parsed.CadHandleText == arguments.at(2));
        check(parsed.CadHandle == decimalHandle(arguments.at(2)));
    }
    if (!ModeReadsCadFonts(mode))
        check(parsed.FontFolder.isEmpty() && parsed.CadKind == CadKindUnidentified &&
              parsed.CadVersion == 0);
    else
        check(parsed.FontFolder == arguments.value(3));
    const int filePosition = mode == ProgramMode::Lay                               ? 3
                             : mode == ProgramMode::Dpt || mode == ProgramMode::Tcs ? 6
                                                                                    : -1;
    check(parsed.ModeFile == (filePosition < 0 ? QString() : arguments.value(filePosition)));
    check(parsed.PdrFlag ==
          (mode == ProgramMode::Pdr && arguments.value(6).startsWith(QLatin1Char('1'))));
    return 0;
}
