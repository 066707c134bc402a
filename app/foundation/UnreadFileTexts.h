#pragma once

#include <QString>

// The texts about a file that exists but could not be read, which the
// program then never writes over.
namespace FisUtilMsg {
// Two placeholders: the file's name and the cause.
extern QString UnreadFileKept;
// The cause for a file that is no ordinary file (a pipe, a device, a socket).
extern QString NotOrdinaryFile;
} // namespace FisUtilMsg
