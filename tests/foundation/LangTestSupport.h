#pragma once

#include "FisUtil.h"
#include "FrmMsgCont.h"
#include "LangSetup.h"
#include "LangSharedTexts.h"
#include "MsgDlg.h"
#include "PageSetupDialog.h"
#include "PrinterSetupLabels.h"
#include "TempProgramFolder.h"
#include "UnitSizes.h"

#include <QCoreApplication>
#include <QFile>

#include <array>

// The program's English language file, copied from beside the test program
// into the folder; its path.
inline QString CopyEnglishLangFile(const TempProgramFolder& folder) {
    const QString name = QStringLiteral("Sorvan-english.lng");
    const QString target = folder.filePath(name);
    QFile::copy(QCoreApplication::applicationDirPath() + u'/' + name, target);
    return target;
}

// Puts the program's language file back when it goes: the file it had
// loaded, or no language at all.
class ProgLangFileGuard {
public:
    ProgLangFileGuard() = default;
    ProgLangFileGuard(const ProgLangFileGuard&) = delete;
    ProgLangFileGuard& operator=(const ProgLangFileGuard&) = delete;
    ~ProgLangFileGuard() {
        if (fileName_.isEmpty() || !ProgLangFile().LoadLangFromFile(fileName_))
            ProgLangFile().Clear();
    }

private:
    QString fileName_ = ProgLangFile().FileName();
};

// Puts the program's language file and every text that the language set-up
// replaces back when it goes, so that other tests see the English defaults.
class SharedTextsGuard {
public:
    SharedTextsGuard() = default;
    SharedTextsGuard(const SharedTextsGuard&) = delete;
    SharedTextsGuard& operator=(const SharedTextsGuard&) = delete;
    ~SharedTextsGuard() {
        MsgDlgTexts() = msgDlg_;
        MsgContShared() = msgCont_;
        AboutBoxTexts() = about_;
        UpdateDialogTexts() = update_;
        FindReplaceTexts() = findReplace_;
        GridMenuTexts() = gridMenu_;
        ExportTexts() = export_;
        PointGridTexts() = pointGrid_;
        WebErrorTexts() = webErrors_;
        FormFileTexts() = formFiles_;
        CfgDefaultTexts() = cfgDefaults_;
        PrinterSetupTexts() = printerSetup_;
        PageSetupTexts() = pageSetup_;
        DefPointLayers = pointLayers_;
        FisUtilMsg::CannotAccess = cannotAccess_;
        FisUtilMsg::CannotOpen = cannotOpen_;
        std::copy(std::begin(retry_), std::end(retry_), std::begin(FisUtilMsg::Retry));
    }

private:
    ProgLangFileGuard lang_;
    TMsgDlgTexts msgDlg_ = MsgDlgTexts();
    TMsgContShared msgCont_ = MsgContShared();
    TAboutBoxTexts about_ = AboutBoxTexts();
    TUpdateDialogTexts update_ = UpdateDialogTexts();
    TFindReplaceTexts findReplace_ = FindReplaceTexts();
    TGridMenuTexts gridMenu_ = GridMenuTexts();
    TExportTexts export_ = ExportTexts();
    TPointGridTexts pointGrid_ = PointGridTexts();
    TWebErrorTexts webErrors_ = WebErrorTexts();
    TFormFileTexts formFiles_ = FormFileTexts();
    TCfgDefaultTexts cfgDefaults_ = CfgDefaultTexts();
    TPrinterSetupTexts printerSetup_ = PrinterSetupTexts();
    TPageSetupTexts pageSetup_ = PageSetupTexts();
    std::array<QString, 6> pointLayers_ = DefPointLayers;
    QString cannotAccess_ = FisUtilMsg::CannotAccess;
    QString cannotOpen_ = FisUtilMsg::CannotOpen;
    std::array<QString, 8> retry_ = [] {
        std::array<QString, 8> texts;
        std::copy(std::begin(FisUtilMsg::Retry), std::end(FisUtilMsg::Retry), texts.begin());
        return texts;
    }();
};
