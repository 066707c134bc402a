#pragma once

#include <QObject>
#include <QString>

// How the language file puts a caption or a hint on an object. Three steps
// decide, the first that applies wins:
//  1. an object that is a TLangTarget (the program's own controls: sized
//     buttons and check box, number entry, advanced panel, text-colour combo,
//     grid columns) takes the texts its own way;
//  2. otherwise the installed standard setters (the on-screen layer installs
//     the ones of the toolkit's widgets) decide by the object's class;
//  3. otherwise, and for no object, nothing changes.

// A control of the program with its own way of taking language texts. Each
// operation leaves the control unchanged unless the control overrides it.
class TLangTarget {
public:
    virtual void SetLangCaption(const QString& caption) { (void)caption; }
    virtual void SetLangHint(const QString& hint) { (void)hint; }
    virtual void SetLangCaptionHint(const QString& caption, const QString& hint) {
        (void)caption;
        (void)hint;
    }

protected:
    TLangTarget() = default;
    TLangTarget(const TLangTarget&) = default;
    TLangTarget& operator=(const TLangTarget&) = default;
    ~TLangTarget() = default;
};

// The setters of the toolkit's standard classes. Each returns false when it
// does not know the object's class (the object is then left unchanged).
class TLangStandardSetters {
public:
    virtual bool SetCaption(QObject* object, const QString& caption) const = 0;
    virtual bool SetHint(QObject* object, const QString& hint) const = 0;
    virtual bool SetCaptionHint(QObject* object, const QString& caption,
                                const QString& hint) const = 0;

protected:
    ~TLangStandardSetters() = default;
};

// Installs the standard setters (nullptr removes them); they must outlive their use.
void SetLangStandardSetters(const TLangStandardSetters* setters);

// The caption setter, the hint setter and the combined setter.
void SetObjectCaption(QObject* object, const QString& caption);
void SetObjectHint(QObject* object, const QString& hint);
void SetObjectCaptionHint(QObject* object, const QString& caption, const QString& hint);
