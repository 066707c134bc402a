// The command texts that TSendCadCmd queues: a LISP form for a BricsCAD
// window found by search, plain command lines for every other host.
#include "SendCADQueue.h"

#include "CadLinkLog.h"
#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "FisUtil.h"

#include <geometry/RealMath.h>

#include <algorithm>
#include <cmath>

namespace {

// Works as the Enter key on the host's command line.
const QString Cr = QStringLiteral("\r");
// Left open inside the quotes: the caller adds the handle, the closing quote and the bracket.
const QString ZoomObject = QStringLiteral("._ZOOM _OBject (handent \"");

// 1 to 16 hexadecimal digits: what a drawing's entity handle looks like.
bool isEntityHandle(const QString& text) {
    // The empty text needs its own test, because all_of is true for an empty range.
    if (text.isEmpty() || text.size() > 16)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar ch) {
        const char16_t unit = ch.unicode();
        return (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'F') ||
               (unit >= u'a' && unit <= u'f');
    });
}

QString num(double value) {
    return FloatToTextGen(value);
}

// The window around the two corners with a margin of a tenth of the extent.
struct ZoomWindow {
    QString x0, y0, x1, y1;
};

// The corners may come in any order: (10, 20) and (0, 0) have margins of 1 and 2 and give the
// window from (-1, -2) to (11, 22). A direction without extent gets no margin.
ZoomWindow zoomWindow(double x1, double y1, double x2, double y2) {
    const double marginX = std::fabs(x2 - x1) / 10;
    const double marginY = std::fabs(y2 - y1) / 10;
    return {num(MinReal(x1, x2) - marginX), num(MinReal(y1, y2) - marginY),
            num(MaxReal(x1, x2) + marginX), num(MaxReal(y1, y2) + marginY)};
}

// Carries no line end, unlike the plain form below, so the caller has to add a carriage return or
// a space before the next command.
QString lispZoomWindow(const ZoomWindow& w) {
    return "(command \"._ZOOM\" \"_W\" (list " + w.x0 + " " + w.y0 + ") (list " + w.x1 + " " +
           w.y1 + "))";
}

QString lineZoomWindow(const ZoomWindow& w) {
    return "._ZOOM _W " + w.x0 + "," + w.y0 + " " + w.x1 + "," + w.y1 + Cr;
}

// The height goes in as the text it was given, here as a quoted string. As with the window form,
// the caller supplies the line end.
QString lispZoomCenter(double x, double y, const QString& vpHeight) {
    return "(command \"._ZOOM\" \"_C\" (list " + num(x) + " " + num(y) + ")" + " " + "\"" +
           vpHeight + "\")";
}

QString lineZoomCenter(double x, double y, const QString& vpHeight) {
    return "._ZOOM _C " + num(x) + "," + num(y) + " " + vpHeight + Cr;
}

} // namespace

// Has to run before UseLispCommands and GetSelectCommand are asked, since both read the kind that
// it refreshes. The handle is checked first, so a bad one starts no search for the host.
bool TSendCadCmd::PrepareEntityCmd(const QString& entHnd) {
    if (!isEntityHandle(entHnd)) {
        qCWarning(lcCadLink,
                  "no command queued for the entity handle \"%s\": not 1 to 16 "
                  "hexadecimal digits",
                  qUtf8Printable(entHnd.left(80)));
        return false;
    }
    RefreshCadKind();
    return true;
}

void TSendCadCmd::AddCmdZoomEnt(const QString& entHnd) {
    if (!PrepareEntityCmd(entHnd))
        return;
    const QString& h = entHnd;
    // The test with handent makes the command do nothing when the drawing has no such entity. The
    // empty string ends the object selection, and princ without arguments keeps a result from
    // being echoed.
    if (UseLispCommands())
        AddCmd("(if (handent \"" + h + "\")(command \"._ZOOM\" \"_OBject\" (handent \"" + h +
               "\") \"\"))" + "(princ) ");
    else
        AddCmd(ZoomObject + h + "\")" + Cr + Cr);
}

// The LISP form selects the entity through sssetfirst and needs no select command. In the plain
// form the first carriage return enters the handent expression and the second ends the selection.
void TSendCadCmd::AddCmdSelEnt(const QString& entHnd) {
    if (!PrepareEntityCmd(entHnd))
        return;
    const QString& h = entHnd;
    if (UseLispCommands())
        AddCmd("(if (handent \"" + h + "\")(sssetfirst nil (ssadd (handent \"" + h + "\"))))" +
               "(princ) ");
    else
        AddCmd(GetSelectCommand() + " (handent \"" + h + "\")" + Cr + Cr);
}

// Both steps go into one queue entry. As two entries they would have a cancel line between them,
// because AddCmd puts one before every command.
void TSendCadCmd::AddCmdZoomSelEnt(const QString& entHnd) {
    if (!PrepareEntityCmd(entHnd))
        return;
    const QString& h = entHnd;
    // The progn groups the zoom and the selection under the one test, so a missing entity skips
    // both.
    if (UseLispCommands())
        AddCmd("(if (handent \"" + h + "\")(progn (command \"._ZOOM\" \"_OBject\" (handent \"" + h +
               "\") \"\")" + "(sssetfirst nil (ssadd (handent \"" + h + "\")))))" + "(princ) ");
    else
        AddCmd(ZoomObject + h + "\")" + Cr + Cr + GetSelectCommand() + " (handent \"" + h + "\")" +
               Cr + Cr);
}

// The cast keeps the bit pattern of a negative number: 255 becomes "000000FF" and -1 becomes
// "FFFFFFFF". The result always passes the handle check.
void TSendCadCmd::AddCmdZoomSelEnt(std::int32_t entHnd) {
    AddCmdZoomSelEnt(QStringLiteral("%1")
                         .arg(static_cast<std::uint32_t>(entHnd), 8, 16, QLatin1Char('0'))
                         .toUpper());
}

// The kind is refreshed first because the choice between the two forms depends on it.
void TSendCadCmd::AddCmdZoomCenter(double x, double y, const QString& vpHeight) {
    RefreshCadKind();
    if (UseLispCommands())
        AddCmd(lispZoomCenter(x, y, vpHeight) + Cr);
    else
        AddCmd(lineZoomCenter(x, y, vpHeight));
}

void TSendCadCmd::AddCmdZoomMarkPnt(double x, double y, bool drawCircle, const QString& vpHeight) {
    RefreshCadKind();
    const QString mark = "+MarkPnt " + num(x) + "," + num(y) + "," +
                         (drawCircle ? QStringLiteral("1.0") : QStringLiteral("0.0")) + Cr;
    // The LISP form needs the space to separate it from the mark command; the plain form already
    // ends in a carriage return.
    if (UseLispCommands())
        AddCmd(lispZoomCenter(x, y, vpHeight) + " " + mark);
    else
        AddCmd(lineZoomCenter(x, y, vpHeight) + mark);
}

// The mark keeps the end points exactly as given, while the zoom window has them sorted and
// widened by the margin.
void TSendCadCmd::AddCmdZoomMarkLine(double x1, double y1, double x2, double y2) {
    const ZoomWindow window = zoomWindow(x1, y1, x2, y2);
    const QString mark =
        "+MarkLine " + num(x1) + "," + num(y1) + " " + num(x2) + "," + num(y2) + Cr;
    if (UseLispCommands())
        AddCmd(lispZoomWindow(window) + " " + mark);
    else
        AddCmd(lineZoomWindow(window) + mark);
}

void TSendCadCmd::AddCmdZoomWin(double x1, double y1, double x2, double y2) {
    const ZoomWindow window = zoomWindow(x1, y1, x2, y2);
    if (UseLispCommands())
        AddCmd(lispZoomWindow(window) + Cr);
    else
        AddCmd(lineZoomWindow(window));
}

// Backslashes are doubled before quotes are escaped; the other way round, the backslash put before
// a quote would be doubled too. C:\a.lsp is sent as "C:\\a.lsp". The added characters count
// towards the length limit that is checked on sending.
void TSendCadCmd::AddLoadLspFile(const QString& fileName) {
    // Both escapes of a LISP string, so that no name can end the string early.
    const QString path =
        ReplaceAll(DoubleBackslashes(fileName), QStringLiteral("\""), QStringLiteral("\\\""));
    AddCmd("(load \"" + path + "\")" + " ");
}
