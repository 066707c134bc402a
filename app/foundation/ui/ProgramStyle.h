#pragma once

#include <QProxyStyle>

// Qt's Fusion style as the program runs it: colours come from the palette of
// the active style, hint timing from the application's hint pauses; a
// menu's separator is a line alone, whatever caption its item keeps; a
// default button shows the keyboard focus as the other buttons do.
class ProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    ProgramStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
