#pragma once

#include <QObject>

class QAbstractScrollArea;
class QPainter;

// Paints the client area of the scroll boxes that forms mark with a positive
// "Tag" property in the active style's panel colour. Registered for every
// scroll box of the application while the program runs. It reacts to a "Tag"
// greater than 0 only; a box without one, or with 0 or less, keeps its own
// background. No form of the program gives a scroll box a Tag at present.
class TScrollBoxStyleHookFix : public QObject {
    Q_OBJECT
public:
    static void Register();
    static void Unregister();
    static bool IsRegistered();

    // Fills the scroll box's client area with the panel colour when a custom
    // style paints it and the box's Tag is positive; false when the box's own
    // background painting applies.
    static bool PaintBackground(QPainter& painter, const QAbstractScrollArea& box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
