#pragma once

#include "ColorValues.h"
#include "Monitors.h"
#include "ScreenRect.h"

#include <QWidget>

// The program's hint window: word-wrapped text of a set width in the screen's
// hint font, shown for a time that grows with the length of the text.
class TMyHintBox : public QWidget {
    Q_OBJECT
public:
    explicit TMyHintBox(QWidget* owner = nullptr);
    ~TMyHintBox() override;

    int TimeToShow() const { return FTimeToShow; }
    int HintWidth() const { return FHintWidth; }
    // Under the screen font the width is kept between 200 pixels (at 96 per
    // inch, scaled) and a third of the monitor's work-area width.
    void SetHintWidth(int width);
    bool UseScreenFont() const { return FUseScreenFont; }
    void SetUseScreenFont(bool on) { FUseScreenFont = on; }
    bool UseFixWidth() const { return FUseFixWidth; }
    void SetUseFixWidth(bool on) { FUseFixWidth = on; }
    bool AutoResize() const { return FAutoResize; }
    void SetAutoResize(bool on) { FAutoResize = on; }

    const MonitorInfo& Monitor() const { return FMonitor; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color);

    QString Caption() const { return FCaption; }
    // A new text sets the time to show for it.
    void SetCaption(const QString& text);

    // TimeToShow = 2000 ms + 50 ms per character.
    void SetTimeToShowFor(const QString& text);
    // Under the screen font the hint takes the screen's hint font.
    void UpdateHintFont();

    // The size the hint needs for the text, at (0, 0); also sets how long it shows.
    virtual ScreenRect CalcHintRect(int maxWidth, const QString& hint);
    // Shows the hint with the text at the rectangle, without taking the focus.
    virtual void ActivateHint(const ScreenRect& rect, const QString& hint);
    // Hides the window.
    void ReleaseHandle();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MonitorInfo FMonitor;
    int FPixelsPerInch = 96;
    int FHintWidth = 600;
    int FTimeToShow = 16000;
    bool FUseScreenFont = false;
    bool FUseFixWidth = false;
    bool FAutoResize = true;
    TColor FColor = clBtnFace;
    TColor FFontColor = clWindowText;
    QString FCaption;
};
