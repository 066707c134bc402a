#pragma once

#include "ProgramModes.h"

#include <IdentCAD.h>
#include <WindowTypes.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The program's command line as the start-up reads it, without effects:
// the mode, and what the mode takes of positions 2 to 7 (a missing position
// keeps the value shown).
struct TLaunchArguments {
    // Position 1, upper-cased; none for a keyword not in the mode table.
    std::optional<ProgramMode> Mode;
    // Position 2 as given, and the CAD main window it names: an unsigned
    // 64-bit decimal number, else 0 (no window, no reply).
    bool HasCadHandle = false;
    QString CadHandleText;
    platform::WindowHandle CadHandle = 0;
    // Position 3 of the modes that read the CAD fonts: the font folder.
    QString FontFolder;
    // Positions 4 and 5 of those modes: kind 0 to 4 (4 for anything else or
    // when absent) and version (0 for anything that is no integer).
    std::uint8_t CadKind = CadKindUnidentified;
    std::int32_t CadVersion = 0;
    // DPT, TCS: position 6; LAY: position 3.
    QString ModeFile;
    // PDR: position 6 begins with "1".
    bool PdrFlag = false;
    // DPT: position 7 begins with "1": the form draws the point file at once.
    bool DptDrawAtOnce = false;
};

// `arguments` as the system split the command line, position 0 the program.
TLaunchArguments ParseLaunchArguments(const QStringList& arguments);
