// The cursor operations of TLangFile: the line at the cursor, or the next one,
// into strings, string-list items and objects.
#include "FisLmb.h"

#include "LangObjectSetters.h"

#include <stdexcept>
#include <string>

namespace {

// Gives a reference into the list, so the item must already exist: an idx equal to the size throws
// as well. The reference is to be used at once, before the list changes.
QString& item(QStringList& strings, int idx) {
    if (idx < 0 || idx >= strings.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(idx) + ")");
    return strings[idx];
}

} // namespace

void TLangFile::SetCurrCapt(QObject* object) const {
    SetObjectCaption(object, CurrLangCapt());
}

void TLangFile::SetCurrCapt(QString& caption) const {
    caption = CurrLangCapt();
}

// A bad idx throws out of item before anything is assigned, so the list stays as it was.
void TLangFile::SetCurrCapt(QStringList& strings, int idx) const {
    item(strings, idx) = CurrLangCapt();
}

void TLangFile::SetCurrHint(QObject* object) const {
    SetObjectHint(object, CurrLangHint());
}

void TLangFile::SetCurrHint(QObject* object1, QObject* object2, QObject* object3) const {
    // Looked up once, so the three objects get the same text.
    const QString hint = CurrLangHint();
    for (QObject* object : {object1, object2, object3})
        SetObjectHint(object, hint);
}

void TLangFile::SetCurrHint(QString& hint) const {
    hint = CurrLangHint();
}

void TLangFile::SetCurrHint(QString& hint1, QString& hint2, QString& hint3, QString& hint4) const {
    hint1 = hint2 = hint3 = hint4 = CurrLangHint();
}

void TLangFile::SetCurrHint(QStringList& strings, int idx) const {
    item(strings, idx) = CurrLangHint();
}

// Crosses the two halves of the line: what stands after the ";" is shown as a caption.
void TLangFile::SetCurrHintToCapt(QObject* object) const {
    SetObjectCaption(object, CurrLangHint());
}

void TLangFile::SetNextHintToCapt(QObject* object) {
    SetNextPos();
    SetCurrHintToCapt(object);
}

// One step for both objects. Calling the single-object form twice would take the hints of two
// different lines.
void TLangFile::SetNextHintToCapt(QObject* object1, QObject* object2) {
    SetNextPos();
    SetCurrHintToCapt(object1);
    SetCurrHintToCapt(object2);
}

void TLangFile::SetNextCapt(QObject* object) {
    SetNextPos();
    SetCurrCapt(object);
}

// Wraps the objects in a list to reach the list form, which moves the cursor once for the whole
// group.
void TLangFile::SetNextCapt(QObject* object1, QObject* object2) {
    SetNextCapt(QList<QObject*>{object1, object2});
}

void TLangFile::SetNextCapt(QObject* object1, QObject* object2, QObject* object3) {
    SetNextCapt(QList<QObject*>{object1, object2, object3});
}

// The step does not depend on the objects: an empty list still uses up one line, which keeps the
// later calls of a form in step with the file.
void TLangFile::SetNextCapt(const QList<QObject*>& objects) {
    SetNextPos();
    for (QObject* object : objects)
        SetCurrCapt(object);
}

void TLangFile::SetNextCapt(QObject* object, QString& caption) {
    SetNextPos();
    SetCurrCapt(object);
    SetCurrCapt(caption);
}

void TLangFile::SetNextCapt(QString& caption) {
    SetNextPos();
    SetCurrCapt(caption);
}

// The cursor has already moved when a bad idx throws, so a caller that catches the exception
// stands one line further on.
void TLangFile::SetNextCapt(QStringList& strings, int idx) {
    SetNextPos();
    SetCurrCapt(strings, idx);
}

// Needs no existing item and so cannot throw for an index, unlike the form with idx.
void TLangFile::SetNextCapt(QStringList& strings) {
    SetNextPos();
    strings.append(CurrLangCapt());
}

void TLangFile::SetNextCapt(QString& caption1, QString& caption2) {
    SetNextPos();
    // A single lookup after a single step; the assignment runs from right to left through the
    // targets.
    caption1 = caption2 = CurrLangCapt();
}

void TLangFile::SetNextCapt(QString& caption1, QString& caption2, QString& caption3) {
    SetNextPos();
    caption1 = caption2 = caption3 = CurrLangCapt();
}

void TLangFile::SetNextCapt(QString& caption1, QString& caption2, QString& caption3,
                            QString& caption4) {
    SetNextPos();
    caption1 = caption2 = caption3 = caption4 = CurrLangCapt();
}

void TLangFile::SetNextCapt(QString& caption1, QString& caption2, QString& caption3,
                            QString& caption4, QString& caption5) {
    SetNextPos();
    caption1 = caption2 = caption3 = caption4 = caption5 = CurrLangCapt();
}

void TLangFile::SetNextCaptArray(QStringList& captions) {
    for (QString& caption : captions)
        caption = NextLangCapt();
}

void TLangFile::SetNextHint(QObject* object) {
    SetNextPos();
    SetCurrHint(object);
}

void TLangFile::SetNextHint(QObject* object1, QObject* object2) {
    SetNextHint(QList<QObject*>{object1, object2});
}

// As with the captions, an empty list still advances by one line.
void TLangFile::SetNextHint(const QList<QObject*>& objects) {
    SetNextPos();
    for (QObject* object : objects)
        SetCurrHint(object);
}

void TLangFile::SetNextHint(QString& hint) {
    SetNextPos();
    SetCurrHint(hint);
}

void TLangFile::SetNextCaptPlusHint(QString& caption, const QString& strBreak) {
    SetNextPos();
    // strBreak is inserted even when the hint is empty: "Open" with the break " - " then gives
    // "Open - ".
    caption = CurrLangCapt() + strBreak + CurrLangHint();
}

void TLangFile::SetNextCaptPlusHint(QObject* objectCapt, const QString& strBreak) {
    QString caption;
    // The string form makes the step; another SetNextPos here would skip a line.
    SetNextCaptPlusHint(caption, strBreak);
    SetObjectCaption(objectCapt, caption);
}

void TLangFile::SetNextCaptHint(QObject* object) {
    SetNextPos();
    SetObjectCaptionHint(object, CurrLangCapt(), CurrLangHint());
}

void TLangFile::SetNextCaptHint(QObject* objectCapt, QObject* objectHint) {
    SetNextPos();
    SetCurrCapt(objectCapt);
    SetCurrHint(objectHint);
}

void TLangFile::SetNextCaptHint(QObject* objectCapt, QObject* objectHint1, QObject* objectHint2) {
    SetNextPos();
    SetCurrCapt(objectCapt);
    SetCurrHint(objectHint1);
    SetCurrHint(objectHint2);
}

void TLangFile::SetNextCaptHint(QString& caption, QString& hint) {
    SetNextPos();
    SetCurrCapt(caption);
    SetCurrHint(hint);
}

// The item is written first, so a bad idx throws before the radio button receives its hint.
void TLangFile::SetNextCaptHint(QStringList& strings, int idx, QObject* radioButton) {
    SetNextPos();
    SetCurrCapt(strings, idx);
    SetCurrHint(radioButton);
}

void TLangFile::SetNextCaptHint(QObject* objectCapt, QString& hint) {
    SetNextPos();
    SetCurrCapt(objectCapt);
    SetCurrHint(hint);
}

// The caption is delivered twice, to the object and to the string; both come from the same line
// because only SetNextPos moves.
void TLangFile::SetNextCaptHint(QObject* objectCapt, QString& caption, QString& hint) {
    SetNextPos();
    SetCurrCapt(objectCapt);
    SetCurrCapt(caption);
    SetCurrHint(hint);
}

void TLangFile::SetNextCaptHint(QString& caption, QObject* objectHint) {
    SetNextPos();
    SetCurrCapt(caption);
    SetCurrHint(objectHint);
}

// The line "Name;Folder" labels the first object "Name" and the second "Folder", so one line
// serves two captions.
void TLangFile::SetNextCaptHintToCapt(QObject* objectCapt1, QObject* objectCapt2) {
    SetNextPos();
    SetCurrCapt(objectCapt1);
    SetCurrHintToCapt(objectCapt2);
}

void TLangFile::SetNextCaptHintToCapt(QString& caption, QObject* objectCapt2) {
    SetNextPos();
    SetCurrCapt(caption);
    SetCurrHintToCapt(objectCapt2);
}

void TLangFile::SetNextCaptHintToCapt(QStringList& strings, int idx, QObject* objectCapt) {
    SetNextPos();
    SetCurrCapt(strings, idx);
    SetCurrHintToCapt(objectCapt);
}

// The caption is written before idx2 is checked, so a bad idx2 throws with item idx1 already
// replaced. When both indexes are equal, the hint overwrites the caption.
void TLangFile::SetNextCaptHintToCapt(QStringList& strings, int idx1, int idx2) {
    SetNextPos();
    SetCurrCapt(strings, idx1);
    SetCurrHint(strings, idx2);
}

void TLangFile::SetNextCaptCaptHint(QObject* objectCapt1, QString& caption2, QString& hint) {
    SetNextPos();
    SetCurrCapt(objectCapt1);
    SetCurrCapt(caption2);
    SetCurrHint(hint);
}

void TLangFile::SetNextCaptCaptHint(QObject* objectCapt1, QString& caption2, QObject* objectHint) {
    SetNextPos();
    SetCurrCapt(objectCapt1);
    SetCurrCapt(caption2);
    SetCurrHint(objectHint);
}

// Both captions are the first half of the line; only objectHint gets the second half.
void TLangFile::SetNextCaptCaptHint(QObject* objectCapt1, QObject* objectCapt2,
                                    QObject* objectHint) {
    SetNextPos();
    SetCurrCapt(objectCapt1);
    SetCurrCapt(objectCapt2);
    SetCurrHint(objectHint);
}

void TLangFile::SetNextCaptCaptHint(QString& caption1, QString& caption2, QString& hint) {
    SetNextPos();
    caption1 = caption2 = CurrLangCapt();
    SetCurrHint(hint);
}

// Uses the caption half as hint text, for lines whose caption is to appear as the hint of several
// objects. The caption must be read after the step, or the previous line would be served; it is
// the same for all objects, and an empty list still advances.
void TLangFile::SetNextCaptToHint(const QList<QObject*>& objects) {
    SetNextPos();
    const QString caption = CurrLangCapt();
    for (QObject* object : objects)
        SetObjectHint(object, caption);
}
