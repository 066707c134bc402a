#pragma once

#include <QList>
#include <QString>

// An entity list for the drawing program's entmake, written either as a quoted
// list, '((0 . "LINE")(8 . "L")(10 x y z)...), or, when a value must be
// evaluated by the drawing program (a layer given as a LISP expression), as a
// list built at run time, (list (cons 0 "LINE")(cons 8 expr)(cons 10 (list x y
// z))...). A quoted list is never evaluated, so an expression inside it would
// reach the entity as a list instead of its value.
class LispEntityList {
public:
    // One group whose value is the LISP text `atom` (a number, a string
    // literal or a symbol).
    void add(int code, const QString& atom);
    // One point group with the coordinate texts.
    void addPoint(int code, const QString& x, const QString& y, const QString& z);
    // The layer group, left out for an empty name. A LISP expression is kept
    // as it is and makes the list one built at run time; any other name is
    // made a valid layer name and quoted.
    void addLayer(const QString& layer);

    // True when the list must be built at run time.
    bool isEvaluated() const { return evaluated_; }

    // The groups, each as "(code . value)" or "(code x y z)".
    QString quotedGroups() const;
    // The groups, each as "(cons code value)" or "(cons code (list x y z))".
    QString consGroups() const;

    // The list as a LISP expression: "'(" groups ")" or "(list " groups ")".
    QString expression() const;
    // "(entmake " expression ")" + tail.
    QString entmake(const QString& tail) const;
    // With a variable name: "(setq " name " " expression ")" + tail, which
    // only assigns the list; without one, entmake(tail).
    QString entmakeOrAssign(const QString& varName, const QString& tail) const;

private:
    struct Group {
        QString quoted;
        QString consed;
    };
    QList<Group> groups_;
    bool evaluated_ = false;
};
