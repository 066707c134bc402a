#include "LispEntityList.h"

#include "EntMakeValues.h"
#include "FisLay.h"

void LispEntityList::add(int code, const QString& atom) {
    const QString number = QString::number(code);
    groups_.append({u'(' + number + QStringLiteral(" . ") + atom + u')',
                    QStringLiteral("(cons ") + number + u' ' + atom + u')'});
}

void LispEntityList::addPoint(int code, const QString& x, const QString& y, const QString& z) {
    const QString number = QString::number(code);
    const QString coordinates = x + u' ' + y + u' ' + z;
    groups_.append({u'(' + number + u' ' + coordinates + u')',
                    QStringLiteral("(cons ") + number + QStringLiteral(" (list ") + coordinates +
                        QStringLiteral("))")});
}

void LispEntityList::addLayer(const QString& layer) {
    if (IsLspExpression(layer)) {
        add(8, layer);
        evaluated_ = true;
        return;
    }
    const QString name = NormalizeLayerName(layer);
    if (!name.isEmpty()) {
        add(8, u'"' + name + u'"');
    }
}

QString LispEntityList::quotedGroups() const {
    QString text;
    for (const Group& group : groups_) {
        text += group.quoted;
    }
    return text;
}

QString LispEntityList::consGroups() const {
    QString text;
    for (const Group& group : groups_) {
        text += group.consed;
    }
    return text;
}

QString LispEntityList::expression() const {
    return evaluated_ ? QStringLiteral("(list ") + consGroups() + u')'
                      : QStringLiteral("'(") + quotedGroups() + u')';
}

QString LispEntityList::entmake(const QString& tail) const {
    return QStringLiteral("(entmake ") + expression() + u')' + tail;
}

QString LispEntityList::entmakeOrAssign(const QString& varName, const QString& tail) const {
    if (varName.isEmpty()) {
        return entmake(tail);
    }
    return QStringLiteral("(setq ") + varName + u' ' + expression() + u')' + tail;
}
