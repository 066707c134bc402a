/*
 * Builds the update dialog's texts from numbered lines of the language object. A text keeps the
 * value it starts with wherever its line is empty, so an incomplete translation leaves no gaps.
 */
#include "MsgUpdateTexts.h"

#include "FisLmb.h"

namespace {

// Language lines of the dialog's texts.
constexpr int NrlClose = 4;
constexpr int NrlInstall = 29;
constexpr int NrlTitle = 102;

void take(QString& text, const QString& line) {
    if (!line.isEmpty())
        text = line;
}

} // namespace

TMsgUpdateTexts MsgUpdateTexts(const TLangFile& lang) {
    TMsgUpdateTexts t;
    take(t.close, lang.GetLangCapt(NrlClose));
    take(t.install, lang.GetLangCapt(NrlInstall));
    QString* const captions[] = {&t.title,   &t.prodName, &t.currVer,    &t.newVer,
                                 &t.relDate, &t.updType,  &t.updVersion, &t.whatsNew};
    int line = NrlTitle;
    for (QString* caption : captions)
        take(*caption, lang.GetLangCapt(line++));
    take(t.patchVersion, lang.GetLangHint(NrlTitle + 6));
    take(t.showNews, lang.GetLangHint(NrlTitle + 7));
    const QString every = lang.GetLangCapt(NrlTitle + 8);
    // One line holds two texts around its dots: "Check every ... days" gives "Check every" and
    // "days". Without dots both keep their values.
    const qsizetype dots = every.indexOf(QStringLiteral("..."));
    if (dots >= 0) {
        take(t.checkEvery, every.left(dots).trimmed());
        take(t.days, every.mid(dots + 3).trimmed());
    }
    QString* const more[] = {&t.note, &t.latest, &t.dnlKit, &t.dnlPatch, &t.installing};
    line = NrlTitle + 9;
    for (QString* text : more)
        take(*text, lang.GetLangCapt(line++));
    return t;
}
