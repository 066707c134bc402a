/*
 * Works out where forms go on the monitors and applies it, with rectangles that mean outer bounds
 * including the frame. RestoreFormBounds and CenterFormAtPoint choose a monitor and pass through
 * PlaceFormOnMonitor, which enforces the least size, fits the rectangle into the work area and
 * sets it. When the form's density differs from the monitor's, they scale the form and place it a
 * second time. CenterBoundsOnOwner only prepares a rectangle and leaves the rest to
 * RestoreFormBounds. Window states are applied separately by RestoreFormWindowState.
 */
#include "FormPlacement.h"

#include "FctStyle.h"
#include "MulDiv.h"
#include "ScreenFonts.h"
#include "StartPoint.h"

#include <QCoreApplication>

namespace {

// A widget's outer rectangle on the screen.
ScreenRect screenBounds(const QWidget* widget) {
    if (widget->isWindow())
        return ScreenRect::fromQRect(widget->frameGeometry());
    // A child's own geometry is relative to its parent, so its corner is mapped to the screen.
    return ScreenRect::fromQRect(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

// The form that a centring position refers to: the main form or the owner.
const QWidget* centringReference(const ProgramForm* form) {
    // Either result may be null, with no main form or no owner; callers then treat the form as not
    // centred.
    if (form->position() == TPosition::poMainFormCenter)
        return ProgramForm::mainForm();
    if (form->position() == TPosition::poOwnerFormCenter)
        return form->owner();
    return nullptr;
}

// Looks at the position setting alone, so it is true even when centringReference finds no form.
bool hasCentringPosition(const ProgramForm* form) {
    return form->position() == TPosition::poMainFormCenter ||
           form->position() == TPosition::poOwnerFormCenter;
}

// Mind the order: the target density comes before the source. A width of 400 with toPPI 144 and
// fromPPI 96 becomes 600.
ScreenRect rescaled(const ScreenRect& r, int toPPI, int fromPPI) {
    return r.withSize(MulDiv(r.width(), toPPI, fromPPI), MulDiv(r.height(), toPPI, fromPPI));
}

void bringApplicationToFront(ProgramForm* form) {
    // The main form is activated if there is one, even when another form was maximised.
    QWidget* front = ProgramForm::mainForm() ? ProgramForm::mainForm() : form;
    front->activateWindow();
}

// Applies a density and point size to a screen font with its notification held back.
void setSilently(TScreenFont& font, int pixelsPerInch, int size) {
    // The destructor puts the handler back on every way out, an exception included. Until then
    // OnChange is empty, so neither setter below can trigger it.
    struct Held {
        TScreenFont& font;
        std::function<void()> onChange;
        ~Held() { font.OnChange = std::move(onChange); }
    } held{font, std::exchange(font.OnChange, nullptr)};
    font.setPixelsPerInch(pixelsPerInch);
    font.setSize(size);
}

} // namespace

MonitorInfo GetMonitorOfRect(const ScreenRect& rect) {
    return Monitors::nearestToRect(rect);
}

MonitorInfo GetMonitorOfPoint(QPoint point) {
    return Monitors::nearestToPoint(point);
}

void SetFormBounds(ProgramForm* form, const ScreenRect& rect) {
    form->setBounds(rect);
}

// The state is filled in every case, but rect stays as the caller passed it while the form has no
// native window.
void GetFormNormalBounds(const ProgramForm* form, TWindowState& state, ScreenRect& rect) {
    state = form->windowStateValue();
    if (!form->windowHandle())
        return;
    const QRect frame = form->frameGeometry();
    const QRect client = form->geometry();
    // Qt's normal geometry leaves out the frame and may be invalid; the current client area then
    // stands in.
    const QRect normal = form->normalGeometry().isValid() ? form->normalGeometry() : client;
    // Adds the present frame around the normal client area. With the frame at x 100 and 816 wide,
    // the client at 108 and 800 wide, a normal area at 50 and 600 wide gives 42 and 616.
    rect = ScreenRect::fromXYWH(normal.x() - (client.x() - frame.x()),
                                normal.y() - (client.y() - frame.y()),
                                normal.width() + frame.width() - client.width(),
                                normal.height() + frame.height() - client.height());
}

ScreenRect CenterRectOnControl(const ScreenRect& rect, const QWidget* control) {
    return control ? rect.centeredOn(screenBounds(control).center()) : rect;
}

ScreenRect CenterRectOnMainForm(const ScreenRect& rect) {
    return CenterRectOnControl(rect, ProgramForm::mainForm());
}

// Without a monitor the screen's work area is used. The size is cut to the area first, so the
// centring offset cannot be negative: a width of 800 in an area from 0 to 1920 starts at 560.
ScreenRect CenterRectInWorkArea(const MonitorInfo* monitor, const ScreenRect& rect) {
    const ScreenRect wa = monitor ? monitor->workArea : Monitors::screenWorkArea();
    const int width = std::min(rect.width(), wa.width());
    const int height = std::min(rect.height(), wa.height());
    const int left = std::max(wa.left, wa.left + (wa.width() - width) / 2);
    const int top = std::max(wa.top, wa.top + (wa.height() - height) / 2);
    return ScreenRect::fromXYWH(left, top, width, height);
}

ScreenRect CenterRectOnMonitor(const ScreenRect& rect) {
    const MonitorInfo monitor = GetMonitorOfRect(rect);
    return CenterRectInWorkArea(&monitor, rect);
}

// Centring comes first, so that the later steps can still correct a reference near the screen's
// edge. A side as long as the area or longer takes the area's edges, which leaves the final shift
// only rectangles that fit.
ScreenRect FitRectInWorkArea(const ProgramForm* form, ScreenRect r, const ScreenRect& wa) {
    if (const QWidget* reference = form ? centringReference(form) : nullptr)
        r = r.centeredOn(screenBounds(reference).center());
    if (r.width() >= wa.width()) {
        r.left = wa.left;
        r.right = wa.right;
    }
    if (r.height() >= wa.height()) {
        r.top = wa.top;
        r.bottom = wa.bottom;
    }
    return r.shiftedInto(wa);
}

ScreenRect FitFormInWorkArea(const ProgramForm* form, const ScreenRect& workArea) {
    return FitRectInWorkArea(form, form->bounds(), workArea);
}

// Uses the monitor under the start point when one is set, and the screen's density otherwise.
int GetStartMonitorPPI() {
    return StartPointSet() ? GetMonitorOfPoint(StartPoint()).pixelsPerInch
                           : Monitors::screenPixelsPerInch();
}

void PlaceFormOnMonitor(ProgramForm* form, const MonitorInfo& monitor, TWindowState state,
                        ScreenRect rect) {
    // Never below the form's least size (a placement kept from a larger
    // screen or another scale), grown about its centre; only the work area
    // cuts it.
    const QSize least = form->leastSize();
    if (rect.width() < least.width() || rect.height() < least.height())
        rect = rect.withSize(std::max(rect.width(), least.width()),
                             std::max(rect.height(), least.height()))
                   .centeredOn(rect.center());
    rect = FitRectInWorkArea(form, rect, monitor.workArea);
    // The bounds are set after maximising, so the fitted rectangle is the last one applied.
    if (state == TWindowState::wsMaximized)
        MaximizeStyledForm(form);
    SetFormBounds(form, rect);
    if (hasCentringPosition(form)) {
        // FitRectInWorkArea above has already used the centring position; from here on a further
        // placement takes its rectangle literally. The shift then goes by the monitor's full
        // bounds, not its work area.
        form->setPosition(TPosition::poDesigned);
        SetFormBounds(form, form->bounds().shiftedInto(monitor.bounds));
    }
}

void RestoreFormBounds(ProgramForm* form, TWindowState state, ScreenRect rect) {
    MonitorInfo monitor = GetMonitorOfRect(rect);
    if (const QWidget* reference = centringReference(form)) {
        const MonitorInfo referenceMonitor = GetMonitorOfPoint(screenBounds(reference).center());
        // The form belongs on its reference's monitor. The rectangle is rescaled before monitor is
        // replaced, because the old monitor's density is the source: 400 wide at 96 becomes 600 at
        // 144.
        if (referenceMonitor.index != monitor.index) {
            rect = rescaled(rect, referenceMonitor.pixelsPerInch, monitor.pixelsPerInch);
            monitor = referenceMonitor;
        }
    }
    // Read before any placement, so that the test below compares the density the form arrived
    // with.
    const int formPPI = form->pixelsPerInch();
    form->setDefaultMonitor(TDefaultMonitor::dmDesktop);
    // The first placement may centre the rectangle and then turns the centring
    // position off; placing again after scaling takes the rectangle as placed,
    // so that the form stays centred.
    const ScreenRect placed = FitRectInWorkArea(form, rect, monitor.workArea);
    PlaceFormOnMonitor(form, monitor, state, rect);
    if (formPPI != monitor.pixelsPerInch) {
        form->scaleForPPI(monitor.pixelsPerInch);
        PlaceFormOnMonitor(form, monitor, state, placed);
    }
}

void RestoreFormBoundsNormal(ProgramForm* form, const ScreenRect& rect) {
    RestoreFormBounds(form, TWindowState::wsNormal, rect);
}

// A minimised state is turned into normal in the caller's variable too, so the form does not come
// back hidden in the task bar.
void RestoreFormWindowState(ProgramForm* form, TWindowState& state) {
    if (state == TWindowState::wsMinimized)
        state = TWindowState::wsNormal;
    form->setWindowStateValue(state);
    if (state == TWindowState::wsMaximized)
        bringApplicationToFront(form);
}

void KeepFormInWorkArea(ProgramForm* form) {
    // A form inside already is left alone: before the window manager framed
    // it, its bounds are its client area, which set again as outer bounds
    // would lose the frame's size.
    const ScreenRect fitted = FitFormInWorkArea(form, MonitorOfWidget(form).workArea);
    if (fitted != form->bounds())
        SetFormBounds(form, fitted);
}

void CenterFormAtPoint(ProgramForm* form, QPoint point) {
    const MonitorInfo monitor = GetMonitorOfPoint(point);
    // Without this a centring position would make FitRectInWorkArea pull the form to its main form
    // or owner instead of the point.
    form->setPosition(TPosition::poDesigned);
    form->setDefaultMonitor(TDefaultMonitor::dmDesktop);
    PlaceFormOnMonitor(form, monitor, form->windowStateValue(), form->bounds().centeredOn(point));
    if (form->pixelsPerInch() != monitor.pixelsPerInch) {
        form->scaleForPPI(monitor.pixelsPerInch);
        // Scaling may have changed the form's size, so the rectangle is centred afresh from the
        // current bounds.
        PlaceFormOnMonitor(form, monitor, form->windowStateValue(),
                           form->bounds().centeredOn(point));
    }
}

// The start point takes precedence over the owner's centre. With neither, the rectangle and the
// form's position setting pass on unchanged, and RestoreFormBounds may still centre by that
// setting.
void CenterBoundsOnOwner(ProgramForm* form, ScreenRect rect) {
    std::optional<QPoint> centre;
    if (StartPointSet())
        centre = StartPoint();
    else if (const QWidget* owner = form->ownerForm())
        centre = screenBounds(owner).center();
    if (centre) {
        form->setPosition(TPosition::poDesigned);
        // The source density comes from the monitor the rectangle lies on now, so it must be read
        // before the rectangle moves.
        const int fromPPI = GetMonitorOfRect(rect).pixelsPerInch;
        const int toPPI = GetMonitorOfPoint(*centre).pixelsPerInch;
        if (fromPPI != toPPI)
            rect = rescaled(rect, toPPI, fromPPI);
        rect = rect.centeredOn(*centre);
    }
    RestoreFormBounds(form, form->windowStateValue(), rect);
}

void CenterFormAtStartPoint(ProgramForm* form) {
    if (StartPointSet())
        CenterFormAtPoint(form, StartPoint());
}

ScreenRect DefaultFormBoundsPPI(const ScreenRect& saved, const ScreenRect& design) {
    if (saved.width() != 0 || saved.height() != 0)
        return design;
    const ProgramForm* main = ProgramForm::mainForm();
    const int screenPPI = Monitors::screenPixelsPerInch();
    // With the screen at 96 and the main form at 144 a design width of 600 becomes 900; without a
    // main form both densities are equal and the size stays.
    return rescaled(design, main ? main->pixelsPerInch() : screenPPI, screenPPI);
}

// Converts a size given at the design density to the form's present one; the form must not be
// null.
int ScaleByFormPPI(const ProgramForm* form, int size) {
    return MulDiv(size, form->pixelsPerInch(), ProgramForm::DesignPixelsPerInch);
}

// Change handlers stay silent for all three fonts, including those TIniFonts installs, and are
// back in place afterwards.
void SetScreenFontsPPI(int pixelsPerInch, int menuSize, int messageSize, int hintSize) {
    setSilently(Screen::MenuFont(), pixelsPerInch, menuSize);
    setSilently(Screen::MessageFont(), pixelsPerInch, messageSize);
    setSilently(Screen::HintFont(), pixelsPerInch, hintSize);
}
