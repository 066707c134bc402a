/*
 * Defines one modifiable global text; the file name's placeholder precedes the cause's.
 */
#include "FileNotMadeText.h"

namespace FisUtilMsg {

QString FileNotMade =
    QStringLiteral("The file „...” could not be made (...): no editor is opened.");

} // namespace FisUtilMsg
