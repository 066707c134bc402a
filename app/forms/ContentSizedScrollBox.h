#pragma once

#include <QScrollArea>

// A scroll area that wants the size its content wants now (a plain one keeps
// the size the content wanted when first asked), and shrinks below it,
// scrolling, when the form is too low: frameless, resizing its content, no
// horizontal scroll bar, no tab stop of its own; a control of the content
// that gets the focus scrolls into view.
class TContentSizedScrollBox : public QScrollArea {
public:
    explicit TContentSizedScrollBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    // The layout around asks again when the content's wanted size changes.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
