/*
 * Reads the mode from position 1 and lets it decide which later positions count; an unknown
 * keyword ends the parse with the other fields at their defaults.
 */
#include "LaunchArguments.h"

#include <FctStrNumbers.h>
#include <SendCAD.h>

TLaunchArguments ParseLaunchArguments(const QStringList& arguments) {
    using enum ProgramMode;
    TLaunchArguments parsed;
    // With three arguments, has(2) is true and has(3) false. at() needs this check, while value()
    // gives an empty string past the end.
    const auto has = [&](int position) { return position < arguments.size(); };
    parsed.Mode = ModeFromKeyword(arguments.value(1));
    if (!parsed.Mode)
        return parsed;
    const ProgramMode mode = *parsed.Mode;
    if (ModeReadsCadWindow(mode) && has(2)) {
        parsed.HasCadHandle = true;
        parsed.CadHandleText = arguments.at(2);
        parsed.CadHandle = CadHandleFromParam(parsed.CadHandleText);
    }
    if (ModeReadsCadFonts(mode)) {
        parsed.FontFolder = arguments.value(3);
        // Checked first, so a missing position keeps the default kind.
        if (has(4))
            parsed.CadKind = CadKindFromParam(arguments.at(4));
        if (has(5))
            parsed.CadVersion = CadVersionFromParam(arguments.at(5));
    }
    if (mode == Dpt || mode == Tcs)
        parsed.ModeFile = arguments.value(6);
    if (mode == Lay)
        parsed.ModeFile = arguments.value(3);
    if (mode == Pdr)
        parsed.PdrFlag = TextToBool(arguments.value(6), false);
    if (mode == Dpt)
        parsed.DptDrawAtOnce = TextToBool(arguments.value(7), false);
    return parsed;
}
