/*
 * Defines the message texts as plain modifiable strings, with "..." standing where a file name or
 * a cause goes.
 */
#include "UnreadFileTexts.h"

namespace FisUtilMsg {

QString UnreadFileKept = QStringLiteral(
    "The file „...” could not be read (...): it is kept as it is, and nothing is saved over it.");
// Worded as a fragment without capital or full stop because it fills the bracketed second
// placeholder of UnreadFileKept.
QString NotOrdinaryFile = QStringLiteral("not an ordinary file but a pipe, a device or a socket");
QString ChangedSinceRead =
    QStringLiteral("The file „...” was changed, replaced or removed since the editor read it. "
                   "Save the editor's content over it?");
QString ReadInPart = QStringLiteral(
    "The file „...” was read only in part: some of its bytes are no text in its encoding and "
    "show as „\uFFFD” or are left out. Saving would replace them, so you are asked first.");
QString SaveOverReadInPart =
    QStringLiteral("The file „...” was read only in part: saving replaces the bytes that are no "
                   "text in its encoding. Save over it?");

} // namespace FisUtilMsg
