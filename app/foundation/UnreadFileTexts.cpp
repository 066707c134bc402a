#include "UnreadFileTexts.h"

namespace FisUtilMsg {

QString UnreadFileKept = QStringLiteral(
    "The file „...” could not be read (...): it is kept as it is, and nothing is saved over it.");
QString NotOrdinaryFile = QStringLiteral("not an ordinary file but a pipe, a device or a socket");

} // namespace FisUtilMsg
