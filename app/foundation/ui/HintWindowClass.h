#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class TMyHintBox;

// Shows the tool tips of every widget of the application in a TMyHintBox
// instead of Qt's own tool tip window, with the application's hint pauses.
class HintWindowClass : public QObject {
    Q_OBJECT
public:
    static void Install();
    static void Uninstall();
    // The hint window showing now, if any.
    static TMyHintBox* CurrentHint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HintWindowClass();
    void showHint(QWidget* widget, QPoint globalPos);
    void hideHint();

    QPointer<TMyHintBox> hint_;
    QPointer<QWidget> hintOwner_;
    QTimer hideTimer_;
};
