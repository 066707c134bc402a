#pragma once

#include "ScreenRect.h"

#include <QDialog>
#include <QPointer>

#include <QPushButton>

#include <functional>
#include <optional>

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// Where a form places itself when it is shown; the centring positions are the
// ones placement looks at.
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

enum class TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };

// The program's form: a top-level window designed at 96 pixels per inch with
// absolute child positions, which knows its own pixel density and scales
// itself to another one, and which ends its modal run with a numbered result
// (1 OK, 2 Cancel, 6 Yes, 7 No, ...). Its owner is its parent widget.
class ProgramForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int DesignPixelsPerInch = 96;

    explicit ProgramForm(QWidget* owner = nullptr);

    TFormBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TFormBorderStyle style);

    TPosition position() const { return position_; }
    void setPosition(TPosition position) { position_ = position; }

    TDefaultMonitor defaultMonitor() const { return defaultMonitor_; }
    void setDefaultMonitor(TDefaultMonitor monitor) { defaultMonitor_ = monitor; }

    // The form's current density; a new form is at the design density.
    int pixelsPerInch() const { return pixelsPerInch_; }
    // Scales client size, child bounds and fonts from the current density to
    // the new one and makes it the current density.
    void scaleForPPI(int newPixelsPerInch);

    TWindowState windowStateValue() const;
    void setWindowStateValue(TWindowState state);

    // The outer rectangle (with the window manager's frame once it has one).
    ScreenRect bounds() const;
    // A rectangle smaller than the form's designed minimum (a small screen)
    // lowers that minimum as far as its layout lets it; its scroll areas
    // then take the loss.
    void setBounds(const ScreenRect& rect);

    // The least outer size: the form's minimum and its layout's, with the
    // window manager's frame once it has one. The form is never made smaller
    // than its layout's least size (its buttons and captions whole): a lower
    // minimum the form sets is raised to it whenever the form is laid out,
    // shown, activated or resized.
    QSize leastSize() const;

    QWidget* owner() const { return parentWidget(); }
    // The owner when it is a top-level window.
    QWidget* ownerForm() const;

    // The button that Escape presses; closing the window without it ends with 2.
    QPushButton* cancelButton() const { return cancelButton_; }
    void setCancelButton(QPushButton* button) { cancelButton_ = button; }
    // Makes the button end the modal run with the result when clicked (0
    // leaves the form open); the result can be changed later. Handlers
    // connected to the button before run before the form closes.
    void setModalResult(QPushButton* button, int modalResult);

    // While on, the whole window is kept invisible, so that areas not yet
    // painted do not flash.
    bool transparentColor() const { return transparentColor_; }
    void setTransparentColor(bool on);

    // The application's main form (none until the program sets one).
    static ProgramForm* mainForm();
    static void setMainForm(ProgramForm* form);
    // The active top-level window when it is a program form.
    static ProgramForm* activeForm();

    void reject() override;

    // Run each time the form becomes the active window, unless its activation
    // is held: a modeless tool window holds it while it shows, so switching
    // between the two runs no activation code.
    std::function<void()> onActivate;
    bool activationHeld() const { return activationHeld_; }
    void setActivationHeld(bool held) { activationHeld_ = held; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyPendingBounds();
    void takeFrameFromWindow();
    void lowerMinimumTo(QSize size);
    void keepLayoutMinimum();

    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TPosition position_ = TPosition::poDesigned;
    TDefaultMonitor defaultMonitor_ = TDefaultMonitor::dmActiveForm;
    int pixelsPerInch_ = DesignPixelsPerInch;
    bool transparentColor_ = false;
    bool activationHeld_ = false;
    QPointer<QPushButton> cancelButton_;
    // Bounds set before the window manager framed the window.
    std::optional<ScreenRect> pendingBounds_;
};

// The density of the form that holds the widget, or the screen's when it is in none.
int ControlPixelsPerInch(const QWidget* control);

struct MonitorInfo;
// The monitor nearest to the window that holds the widget.
MonitorInfo MonitorOfWidget(const QWidget* widget);
