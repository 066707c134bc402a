#include "MsgUpdateRules.h"

#include <FisLmb.h>

#include <utility>

namespace {

using enum LangTextTarget;

// The installation's refusals added after the program's own texts.
constexpr int LockHeldLine = 710;
constexpr int LockFailedLine = 711;
constexpr int FolderNotWritableLine = 712;
constexpr int SubfolderOpenLine = 715;
constexpr int ChangedMeanwhileLine = 716;
constexpr int PartlyUndoneLine = 717;
constexpr int NoExchangeLine = 729;
constexpr int FolderOwnerLine = 730;

// Line 108 holds both update types and line 109 the "What's new" caption and
// button, each as caption and hint. The errors and the question are numbered
// messages: errors 150 and 153 to 155 and confirmation 522, the question's
// second line in its hint. Lines 706 and 707, after the program's own texts,
// say that an earlier installation stays unresolved and that others may write
// the program folder or one above it; the lines of the lock held, the lock
// that cannot be taken, the folder the user may not write, a folder inside
// the program folder others may write, the files another program changed
// while the update was installed and the rollback that stopped part way
// follow, and later the file system that cannot exchange two names and the
// folder of another user.
constexpr LangTextLine MsgUpdateLines[] = {
    {4, "close", Text},
    {29, "install", Text},
    {102, "title", Text},
    {103, "prodName", Text},
    {104, "currVer", Text},
    {105, "newVer", Text},
    {106, "relDate", Text},
    {107, "updType", Text},
    {108, "updVersion", Text},
    {108, "patchVersion", Hint},
    {109, "whatsNew", Text},
    {109, "showNews", Hint},
    {110, "checkEveryDays", Text},
    {111, "note", Text},
    {112, "latest", Text},
    {113, "dnlKit", Text},
    {114, "dnlPatch", Text},
    {115, "installing", Text},
    {579, "insecureService", Text},
    {582, "errDownload", Text},
    {583, "errOverwrite", Text},
    {584, "errDelete", Text},
    {631, "confirmOpenCad", Text},
    {631, "confirmOpenCadQuestion", Hint},
    {706, "errUnresolved", Text},
    {707, "errFolderOpen", Text},
    {LockHeldLine, "errLockHeld", Text},
    {LockFailedLine, "errLockFailed", Text},
    {FolderNotWritableLine, "errNotWritable", Text},
    {SubfolderOpenLine, "errSubfolderOpen", Text},
    {ChangedMeanwhileLine, "errChangedMeanwhile", Text},
    {PartlyUndoneLine, "errPartlyUndone", Text},
    {NoExchangeLine, "errNoExchange", Text},
    {FolderOwnerLine, "errNotOwner", Text},
};

} // namespace

FormLangTable MsgUpdateLangTable() {
    return MsgUpdateLines;
}

void TMsgUpdateTexts::Load(const TLangFile& lang) {
    const FormLangTable table = MsgUpdateLangTable();
    for (auto [name, text] : {std::pair{"close", &close},
                              std::pair{"install", &install},
                              std::pair{"title", &title},
                              std::pair{"prodName", &prodName},
                              std::pair{"currVer", &currVer},
                              std::pair{"newVer", &newVer},
                              std::pair{"relDate", &relDate},
                              std::pair{"updType", &updType},
                              std::pair{"updVersion", &updVersion},
                              std::pair{"whatsNew", &whatsNew},
                              std::pair{"note", &note},
                              std::pair{"latest", &latest},
                              std::pair{"dnlKit", &dnlKit},
                              std::pair{"dnlPatch", &dnlPatch},
                              std::pair{"installing", &installing},
                              std::pair{"errDownload", &errDownload},
                              std::pair{"insecureService", &insecureService},
                              std::pair{"errOverwrite", &errOverwrite},
                              std::pair{"errDelete", &errDelete},
                              std::pair{"errUnresolved", &errUnresolved},
                              std::pair{"errFolderOpen", &errFolderOpen},
                              std::pair{"errLockHeld", &errLockHeld},
                              std::pair{"errLockFailed", &errLockFailed},
                              std::pair{"errNotWritable", &errNotWritable},
                              std::pair{"errSubfolderOpen", &errSubfolderOpen},
                              std::pair{"errChangedMeanwhile", &errChangedMeanwhile},
                              std::pair{"errPartlyUndone", &errPartlyUndone},
                              std::pair{"errNoExchange", &errNoExchange},
                              std::pair{"errNotOwner", &errNotOwner}})
        *text = LangTextOf(lang, table, name, *text);
    // The hints of the two shared lines; the question's hint is its second line.
    QString question;
    for (const LangTextLine& entry : table) {
        if (entry.target != Hint)
            continue;
        const QString hint = lang.GetLangHint(entry.line);
        if (hint.isEmpty())
            continue;
        if (entry.name == "patchVersion")
            patchVersion = hint;
        else if (entry.name == "showNews")
            showNews = hint;
        else
            question = hint;
    }
    const QString openCad = LangTextOf(lang, table, "confirmOpenCad", QString());
    if (!openCad.isEmpty())
        confirmOpenCad = question.isEmpty() ? openCad : openCad + u'\r' + question;
    // The check box's caption and the label after the spin box, from one line.
    const QString every = LangTextOf(lang, table, "checkEveryDays", QString());
    const qsizetype dots = every.indexOf(QStringLiteral("..."));
    if (dots >= 0) {
        checkEvery = every.left(dots).trimmed();
        days = every.mid(dots + 3).trimmed();
    } else if (!every.isEmpty()) {
        // No place for the number: the whole text before it.
        checkEvery = every;
        days.clear();
    }
}

double WhatsNewZoom(int formPPI, int baseDPI) {
    if (baseDPI <= 0 || formPPI <= 0 || formPPI == baseDPI)
        return 1.0;
    return double(formPPI) / baseDPI;
}
