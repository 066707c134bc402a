#include "RadioTabStop.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QRadioButton>
#include <QWidget>

namespace {

// The buttons that exclude each other with the button, itself included.
QList<QAbstractButton*> ExclusivePeers(QAbstractButton* button) {
    if (QButtonGroup* group = button->group())
        return group->exclusive() ? group->buttons() : QList<QAbstractButton*>{button};
    if (!button->autoExclusive() || !button->parentWidget())
        return {button};
    QList<QAbstractButton*> peers;
    for (QAbstractButton* peer :
         button->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (peer->autoExclusive() && !peer->group())
            peers.append(peer);
    return peers;
}

void SetTabStop(QAbstractButton* button, bool stop) {
    const Qt::FocusPolicy policy = button->focusPolicy();
    button->setFocusPolicy(stop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                : Qt::FocusPolicy(policy & ~Qt::TabFocus));
}

void PlaceRadioTabStop(QAbstractButton* button) {
    const QList<QAbstractButton*> peers = ExclusivePeers(button);
    if (peers.size() < 2)
        return;
    QAbstractButton* stop = nullptr;
    for (QAbstractButton* peer : peers)
        if (peer->isChecked() && peer->isEnabled())
            stop = peer;
    for (QAbstractButton* peer : peers)
        if (!stop && peer->isEnabled())
            stop = peer;
    for (QAbstractButton* peer : peers)
        SetTabStop(peer, peer == stop);
}

// Places the tab stop again after the events that may move it.
class TRadioTabStopFilter final : public QObject {
public:
    explicit TRadioTabStopFilter(QRadioButton* button) : QObject(button) {
        button->installEventFilter(this);
        connect(button, &QAbstractButton::toggled, this, [button] { PlaceRadioTabStop(button); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt makes the button that gets the focus the group's tab stop; once
        // the focus leaves, the checked one is again.
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::EnabledChange)
            PlaceRadioTabStop(static_cast<QAbstractButton*>(watched));
        return false;
    }
};

} // namespace

void KeepTabStopOnCheckedRadio(QRadioButton* button) {
    new TRadioTabStopFilter(button);
    PlaceRadioTabStop(button);
}
