#pragma once

// The file editors' tests: a fresh program folder holding the settings file,
// the English language loaded and handed to the editors as the start-up does,
// the data module's images, and the program's layer and band tables emptied.

#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "FisLay.h"
#include "FisLmbFonts.h"
#include "FisRtb.h"
#include "FormScreenshot.h"
#include "LangSetup.h"
#include "ProgramRun.h"
#include "StartupFormTexts.h"
#include "StartupTextSetup.h"
#include "TempProgramFolder.h"
#include "TextFileTestSupport.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

class FileEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        TProgramFiles& files = ProgramRun().files;
        files.settingsFile = folder.filePath(QStringLiteral("Sorvan.ini"));
        langFile = CopyEnglishLangFile(folder.path());
        ASSERT_TRUE(english.LoadLangFromFile(langFile));
        SetFormEditCodTexts(english, ProgIniFonts());
        SetFormEditLayTexts(english, ProgIniFonts());
        if (!DataModuleSRN())
            CreateDataModuleSRN();
        LayTable = TLayTable();
        RtbTable = TRtbTable();
    }
    void TearDown() override {
        LayTable = TLayTable();
        RtbTable = TRtbTable();
        FormEditCodTexts() = codTexts;
        FormEditLayTexts() = layTexts;
    }
    // Shows the form, waits until it can be seen and saves its picture.
    static void Screenshot(QWidget& form, const QString& name) {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::processEvents();
        EXPECT_TRUE(SaveFormScreenshot(form.grab().toImage(), name));
    }

    TempProgramFolder folder;
    QString langFile;
    TLangFile english{-1};
    const TFileEditorTexts codTexts = FormEditCodTexts();
    const TFormEditLayTexts layTexts = FormEditLayTexts();
};
