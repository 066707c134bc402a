/*
 * Copies the captions, hints and messages of the language file into the shared text records from
 * which the dialogs, message boxes and file utilities take their wording. SetProgramLangTexts
 * drives it: it gets the one language file from ProgLangFile, fixes the start lines of the message
 * kinds, fills the texts of the common dialogs and then those of the program's own forms. The
 * start lines must be set first, because numbered messages and button captions are found relative
 * to them, while plain captions are read by absolute line. The records hold copies, so a change of
 * language reaches them only when the set-up runs again.
 */
#include "LangSetup.h"

#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "FileNotMadeText.h"
#include "FisUtil.h"
#include "FrmMsgCont.h"
#include "LangSharedTexts.h"
#include "MsgDlg.h"
#include "PageSetupDialog.h"
#include "PrinterSetupLabels.h"
#include "SaveRefusalTexts.h"
#include "StandardLangSetters.h"
#include "UnitSizes.h"
#include "UnreadFileTexts.h"

#include <utility>

namespace {

// Button captions are found from the button start line, so SetNrlStartBtns must have run before.
// One caption goes into several records because each dialog reads its own: btCancel fills three of
// them. Message box buttons not assigned here, such as mbRetry and mbHelp, keep the captions they
// had.
void copyButtonTexts(const TLangFile& lang) {
    TMsgDlgTexts& messages = MsgDlgTexts();
    messages.captions[mbOK] = lang.GetBtnCapt(btOK);
    messages.captions[mbCancel] = lang.GetBtnCapt(btCancel);
    messages.captions[mbYes] = lang.GetBtnCapt(btYes);
    messages.captions[mbNo] = lang.GetBtnCapt(btNo);
    messages.captions[mbYesToAll] = lang.GetBtnCapt(btYesForAll);
    messages.captions[mbClose] = lang.GetBtnCapt(btClose);
    messages.captions[mbIunderstand] = lang.GetBtnCapt(btIunderstand);

    TMsgContShared& optionDialog = MsgContShared();
    optionDialog.ok = lang.GetBtnCapt(btOK);
    optionDialog.cancel = lang.GetBtnCapt(btCancel);
    optionDialog.yes = lang.GetBtnCapt(btYes);
    optionDialog.no = lang.GetBtnCapt(btNo);
    optionDialog.doNotShowAgain = lang.GetBtnCapt(btNoShowMsg);

    TFindReplaceTexts& findReplace = FindReplaceTexts();
    findReplace.cancel = lang.GetBtnCapt(btCancel);
    findReplace.findNext = lang.GetBtnCapt(btFindNext);
    findReplace.replace = lang.GetBtnCapt(btReplace);
    findReplace.replaceAll = lang.GetBtnCapt(btReplaceAll);

    AboutBoxTexts().close = lang.GetBtnCapt(btClose);
    UpdateDialogTexts().close = lang.GetBtnCapt(btClose);
    UpdateDialogTexts().install = lang.GetBtnCapt(btInstall);
}

// Copies the captions of consecutive lines from `first` on, one text each.
void copyCaptions(const TLangFile& lang, int first, std::initializer_list<QString*> texts) {
    int line = first;
    for (QString* text : texts)
        *text = lang.GetLangCapt(line++);
}

// Joins the captions in the order given, with nothing put between them, so any separator has to be
// part of the captions themselves. An empty line adds nothing.
QString joinedCaptions(const TLangFile& lang, std::initializer_list<int> lines) {
    QString text;
    for (int line : lines)
        text += lang.GetLangCapt(line);
    return text;
}

void copyAboutBoxTexts(const TLangFile& lang, int nrlAbout) {
    TAboutBoxTexts& about = AboutBoxTexts();
    copyCaptions(lang, nrlAbout + 1,
                 {&about.caption, &about.software, &about.platform, &about.website});
    about.otherProducts = lang.GetLangCapt(nrlAbout + 6);
    copyCaptions(lang, nrlAbout + 8, {&about.noticeCaption, &about.noticeText});
}

void copyUpdateDialogTexts(const TLangFile& lang, int nrlUpdate) {
    TUpdateDialogTexts& update = UpdateDialogTexts();
    // Fourteen consecutive lines: with nrlUpdate = 101 they are 102 to 115.
    copyCaptions(lang, nrlUpdate + 1,
                 {&update.title, &update.productName, &update.currentVersion,
                  &update.availableVersion, &update.releaseDate, &update.updateType,
                  &update.updateVersion, &update.whatsNew, &update.checkEvery, &update.closeCadNote,
                  &update.latestVersion, &update.downloadInstaller, &update.downloadUpdate,
                  &update.installUpdate});
    // The hints sit on the same lines as the captions of updateVersion and whatsNew, the seventh
    // and eighth texts of the list above. If that list is reordered, these two offsets have to
    // follow.
    update.updateVersionHint = lang.GetLangHint(nrlUpdate + 7);
    update.whatsNewHint = lang.GetLangHint(nrlUpdate + 8);
}

void copyMessageTitles(const TLangFile& lang, int nrlMsgTitles) {
    TMsgDlgTexts& messages = MsgDlgTexts();
    TMsgContShared& optionDialog = MsgContShared();
    // The chained assignments give the message box and the option dialog the same title. The error
    // title goes to the message box alone and the thanks title to the option dialog alone. With
    // nrlMsgTitles = 515 the lines are 516 to 520.
    messages.titleInformation = optionDialog.information = lang.GetLangCapt(nrlMsgTitles + 1);
    messages.titleConfirm = optionDialog.confirmation = lang.GetLangCapt(nrlMsgTitles + 2);
    messages.titleWarning = optionDialog.warning = lang.GetLangCapt(nrlMsgTitles + 3);
    messages.titleError = lang.GetLangCapt(nrlMsgTitles + 4);
    optionDialog.thanks = lang.GetLangCapt(nrlMsgTitles + 5);
}

void copyFindReplaceTexts(const TLangFile& lang, int nrlFindReplace) {
    TFindReplaceTexts& findReplace = FindReplaceTexts();
    // Six lines, 165 to 170 when nrlFindReplace is 164.
    copyCaptions(lang, nrlFindReplace + 1,
                 {&findReplace.findCaption, &findReplace.replaceCaption, &findReplace.textToFind,
                  &findReplace.replaceWith, &findReplace.caseSensitive,
                  &findReplace.onlyInSelection});
}

void copyFormFileTexts(const TLangFile& lang) {
    TFormFileTexts& forms = FormFileTexts();
    forms.tableSheetName = lang.GetLangCapt(186);
    forms.tableAuthor = lang.GetLangCapt(187);
    forms.tableFooter = lang.GetLangCapt(189);
    copyCaptions(lang, 172,
                 {&forms.allFilesFilter, &forms.drawingFilter, &forms.bandTableFilter,
                  &forms.codeFilter, &forms.layerFilter, &forms.linetypeFilter, &forms.configFilter,
                  &forms.coordinateFilter, &forms.csvXmlFilter, &forms.rtfFilter});
    copyCaptions(lang, 183, {&forms.textFilter, &forms.pointFileTitle});
    // The filters are converted in place, so this has to come after both copies above. A filter
    // added to the record needs an entry here as well as in the copy; pointFileTitle is left out
    // because it is a title and no filter.
    for (QString* filter :
         {&forms.allFilesFilter, &forms.drawingFilter, &forms.bandTableFilter, &forms.codeFilter,
          &forms.layerFilter, &forms.linetypeFilter, &forms.configFilter, &forms.coordinateFilter,
          &forms.csvXmlFilter, &forms.rtfFilter, &forms.textFilter})
        *filter = FilterFromLanguage(*filter);
    copyCaptions(lang, 143, {&forms.blockDialogTitle, &forms.configLoadTitle});
    forms.configSaveTitle = lang.GetLangCapt(147);
}

void copyPointGridTexts(const TLangFile& lang) {
    TPointGridTexts& grid = PointGridTexts();
    copyCaptions(lang, 148, {&grid.loadTitle, &grid.saveTitle});
    copyCaptions(
        lang, 159,
        {&grid.inputCaption, &grid.renumberPrompt, &grid.rowCountPrompt, &grid.replacedCount});
    // Both filters begin with the coordinate, CSV/XML and text entries (179, 180, 183). Loading
    // ends with all files (172), saving with RTF (181). The order of the numbers is the order of
    // the entries in the joined text.
    grid.loadFilter = joinedCaptions(lang, {179, 180, 183, 172});
    grid.saveFilter = joinedCaptions(lang, {179, 180, 183, 181});
    grid.rtfFilter = lang.GetLangCapt(181);
    grid.deleteAll = lang.GetTxtMsgConfirm(504);
    grid.duplicatePoint = lang.GetTxtMsgAtent(706);
    grid.noPoints = lang.GetTxtMsgErr(146);
    grid.loadFailure = lang.GetTxtMsgErr(147);
    grid.tooLarge = lang.GetTxtMsgErr(149);
    grid.saveFailure = lang.GetTxtMsgErr(148);
    grid.notFoundInTable = lang.GetTxtMsgInfo(400);
    grid.notFoundInSelection = lang.GetTxtMsgInfo(401);
    grid.switchColumns = lang.GetTxtMsgConfirm(515);
    grid.rowsLost = lang.GetTxtMsgConfirm(516);
    grid.restartSearch = lang.GetTxtMsgConfirm(517);
}

void copyGridMenuTexts(const TLangFile& lang) {
    std::array<QString, GridMenuItemCount>& captions = GridMenuTexts().captions;
    // The menu captions must stand on consecutive lines from 117 in the order of the array's
    // indexes. Raising GridMenuItemCount makes the loop read further lines.
    for (int i = 0; i < GridMenuItemCount; ++i)
        captions[i] = lang.GetLangCapt(117 + i);
}

// The printer setup shares the sheets page's captions (lines 308, 312 ... 314);
// its title is the caption of the button that opens it. The printer's caption
// ends with the colon that stands before the name on the sheets page; beside
// the dialog's list it goes, as beside the other captions.
void copyPrinterSetupTexts(const TLangFile& lang) {
    QString printer = lang.GetLangCapt(312);
    // Only a colon at the very end is cut, and only one, so a translation without it stays whole.
    if (printer.endsWith(u':'))
        printer.chop(1);
    // The values are matched to the record by position, so their order must follow its fields. The
    // ampersand marks a button's shortcut key and would show as a plain character in a window
    // title. It is removed from a copy, which leaves the language file's own caption as it is.
    PrinterSetupTexts() = {QString(lang.GetLangCapt(308)).remove(u'&'),
                           printer,
                           lang.GetLangCapt(313),
                           lang.GetLangCapt(314),
                           lang.GetLangCapt(LangLineLandscape),
                           lang.GetLangCapt(LangLinePortrait),
                           lang.GetLangCapt(LangLinePapersUnknown),
                           lang.GetLangCapt(LangLinePrintServerNoAnswer),
                           lang.GetLangCapt(LangLinePrinterTellsNoPapers),
                           lang.GetLangCapt(LangLinePrintServerReason),
                           lang.GetLangCapt(LangLinePapersLeftOut)};
}

// The page dialog takes its title from the button that opens it (line 309)
// and shares the paper's and the orientation's captions.
void copyPageSetupTexts(const TLangFile& lang) {
    // Filled by position like the printer texts. The whole record is replaced, so an empty line
    // leaves an empty text even where the record held one before.
    PageSetupTexts() = {QString(lang.GetLangCapt(309)).remove(u'&'),
                        lang.GetLangCapt(313),
                        lang.GetLangCapt(314),
                        lang.GetLangCapt(LangLinePageSize),
                        lang.GetLangCapt(LangLineMarginLeft),
                        lang.GetLangCapt(LangLineMarginTop),
                        lang.GetLangCapt(LangLineMarginRight),
                        lang.GetLangCapt(LangLineMarginBottom)};
}

void copyConfigurationDefaults(const TLangFile& lang) {
    TCfgDefaultTexts& defaults = CfgDefaultTexts();
    copyCaptions(lang, 647,
                 {&defaults.pointBlock, &defaults.titleBlockLong, &defaults.titleBlockCross,
                  &defaults.nameLong, &defaults.nameCross, &defaults.objectNameLang1,
                  &defaults.objectNameLang2, &defaults.startMark, &defaults.endMark});
    // The 0 is the value handed over for a line that holds no number.
    defaults.captionLanguage = TextToIntDef(lang.GetLangCapt(656), 0);
    for (int k = 0; k < int(DefPointLayers.size()); ++k) {
        const QString layer = TrimSpaces(lang.GetLangCapt(657 + k));
        if (!layer.isEmpty())
            DefPointLayers[k] = layer;
    }
}

void copyWebErrorTexts(const TLangFile& lang) {
    std::array<QString, 9>& errors = WebErrorTexts().errors;
    for (int i = 0; i < int(errors.size()); ++i)
        errors[i] = lang.GetTxtMsgErr(115 + i);
}

} // namespace

TLangFile& ProgLangFile() {
    // The lambda runs on the first call only, so the setters are installed once and before the
    // language file object exists. C++ makes a second thread wait for this first initialization.
    // The object is static, so the reference stays valid while the program runs.
    static TLangFile* const lang = [] {
        InstallStandardLangSetters();
        static TLangFile file(ProgLangFileLines);
        return &file;
    }();
    return *lang;
}

// The fonts have their own object, so asking for them creates no language file and installs no
// setters.
TIniFonts& ProgIniFonts() {
    static TIniFonts fonts;
    return fonts;
}

void SetTextsInUsualFormsAndUnits(TLangFile& lang, int nrlStartBtns, int nrlAbout, int nrlUpdate,
                                  int nrlMsgTitles, int nrlFindReplace, int errDownload,
                                  int errOverwrite, int errCannotSave, int confRetryOpen,
                                  int confOpenCad) {
    // Must precede copyButtonTexts, which finds its captions from this start line. The start lines
    // of the messages are not set here: the caller has to set them before the call, since the
    // lines below read numbered messages.
    lang.SetNrlStartBtns(nrlStartBtns);
    copyButtonTexts(lang);
    copyAboutBoxTexts(lang, nrlAbout);
    copyUpdateDialogTexts(lang, nrlUpdate);
    copyMessageTitles(lang, nrlMsgTitles);
    copyFindReplaceTexts(lang, nrlFindReplace);

    TUpdateDialogTexts& update = UpdateDialogTexts();
    update.errorDownload = lang.GetTxtMsgErr(errDownload);
    update.errorOverwrite = lang.GetTxtMsgErr(errOverwrite);
    // The delete error is expected right after the overwrite error: 154 gives 155.
    update.errorDelete = lang.GetTxtMsgErr(errOverwrite + 1);
    MsgDlgTexts().cannotSave = lang.GetTxtMsgErr(errCannotSave);
    // Four consecutive questions in the order open, save, delete, overwrite: with confRetryOpen =
    // 518 they are 518 to 521. The array is indexed by the operation's name, so the order of that
    // enumeration does not matter here.
    FisUtilMsg::Retry[foOpen] = lang.GetTxtMsgConfirm(confRetryOpen);
    FisUtilMsg::Retry[foSave] = lang.GetTxtMsgConfirm(confRetryOpen + 1);
    FisUtilMsg::Retry[foDelete] = lang.GetTxtMsgConfirm(confRetryOpen + 2);
    FisUtilMsg::Retry[foOverwrite] = lang.GetTxtMsgConfirm(confRetryOpen + 3);
    update.confirmOpenCad = lang.GetTxtMsgConfirm(confOpenCad);
}

void SetProgramLangTexts() {
    TLangFile& lang = ProgLangFile();
    // The order of the arguments is information, confirmation, warning, error, which is not the
    // order of the lines in the file. All are plain integers, so the compiler would not notice a
    // swap.
    lang.SetNrlStartMessages(NrlStartMsgInfo, NrlStartMsgConf, NrlStartMsgAtent, NrlStartMsgErr);
    // The first five numbers are lines, the last five message numbers. The 164 here is thus the
    // line before the find-and-replace texts, while the 164 in the next statement is error message
    // 164.
    SetTextsInUsualFormsAndUnits(lang, 1, 75, 101, 515, 164, 153, 154, 156, 518, 522);
    FisUtilMsg::CannotAccess = lang.GetTxtMsgErr(164);
    FisUtilMsg::CannotOpen = lang.GetTxtMsgErr(165);
    // A language file of an older version lacks the line: the English text stays.
    SaveRefusalTexts& refusals = SaveRefusalMessages();
    // Each row pairs a line with the text it may replace, and a further optional text needs only
    // another row. The rows must all have the same type, as the loop runs over one braced list.
    // The caption is tested before it is assigned, unlike in copyCaptions, which would overwrite
    // the built-in text with an empty one.
    for (const auto& [line, text] : {
             std::pair{LangLineSettingsKeptForRun, &FisUtilMsg::SettingsKeptForRun},
             std::pair{LangLineSettingsUnreadable, &FisUtilMsg::SettingsUnreadable},
             std::pair{LangLineSettingsReadInPart, &FisUtilMsg::SettingsReadInPart},
             std::pair{LangLineSettingsInAnotherUsersFolder,
                       &FisUtilMsg::SettingsInAnotherUsersFolder},
             std::pair{LangLineReadFileNotDeleted, &FisUtilMsg::ReadFileNotDeleted},
             std::pair{LangLineUnreadFileKept, &FisUtilMsg::UnreadFileKept},
             std::pair{LangLineNotOrdinaryFile, &FisUtilMsg::NotOrdinaryFile},
             std::pair{LangLineFileNotMade, &FisUtilMsg::FileNotMade},
             std::pair{LangLineSaveInOthersProgramFolder, &refusals.programFolder},
             std::pair{LangLineSaveThroughOthersLink, &refusals.link},
             std::pair{LangLineSaveOverUnwritableFile, &refusals.file},
             std::pair{LangLineChangedSinceRead, &FisUtilMsg::ChangedSinceRead},
             std::pair{LangLineReadInPart, &FisUtilMsg::ReadInPart},
             std::pair{LangLineSaveOverReadInPart, &FisUtilMsg::SaveOverReadInPart},
         })
        if (const QString read = lang.GetLangCapt(line); !read.isEmpty())
            *text = read;
    copyFormFileTexts(lang);
    copyPointGridTexts(lang);
    copyGridMenuTexts(lang);
    copyPrinterSetupTexts(lang);
    copyPageSetupTexts(lang);
    copyConfigurationDefaults(lang);
    copyWebErrorTexts(lang);
    ExportTexts().tooManyRows = lang.GetTxtMsgErr(143);
    ExportTexts().notOpened = lang.GetLangCapt(LangLineTableNotOpened);
}
