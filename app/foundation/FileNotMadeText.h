#pragma once

#include <QString>

// The text about a new file that could not be made where the user asked for
// it.
namespace FisUtilMsg {
// Two placeholders: the file's name and the cause.
extern QString FileNotMade;
} // namespace FisUtilMsg
