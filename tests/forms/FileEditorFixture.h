#pragma once

// The file editors' tests: a fresh program folder holding the settings file,
// the English language loaded and handed to the editors as the start-up does,
// the data module's images, and the program's layer and band tables emptied.

#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "FisLay.h"
#include "FisLmbFonts.h"
#include "FisRtb.h"
#include "FormChild.h"
#include "FormScreenshot.h"
#include "LangSetup.h"
#include "MulDiv.h"
#include "ProgramRun.h"
#include "SharedImageListsKept.h"
#include "StartupFormTexts.h"
#include "StartupTextSetup.h"
#include "TempProgramFolder.h"
#include "TextFileTestSupport.h"
#include "UtilImg.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QList>
#include <QSize>
#include <QTest>
#include <QToolButton>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

// The data module's shared lists at the density another form left them at
// (a form's image association scales them), put back at their own size.
class SharedListsAtDensity {
public:
    explicit SharedListsAtDensity(int ppi) {
        TDataModuleSRN& shared = *DataModuleSRN();
        for (TVirtualImageList* list :
             {&shared.VIL_AddDelMove_LT_Min, &shared.VIL_Common_LT_Min, &shared.VIL_Lay_LT_Enab}) {
            lists_.push_back({list, list->Width});
            SetImageListSize(list, MulDiv(list->Width, ppi, 96), MulDiv(list->Height, ppi, 96));
        }
    }
    ~SharedListsAtDensity() {
        for (const auto& [list, side] : lists_)
            SetImageListSize(list, side, side);
    }
    SharedListsAtDensity(const SharedListsAtDensity&) = delete;
    SharedListsAtDensity& operator=(const SharedListsAtDensity&) = delete;

private:
    std::vector<std::pair<TVirtualImageList*, int>> lists_;
};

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
    // Shows the form, waits until it is active (shown as built) and saves its
    // picture.
    static void Screenshot(QWidget& form, const QString& name) {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QApplication::processEvents();
        EXPECT_TRUE(SaveFormScreenshot(form.grab().toImage(), name));
    }

    // The row buttons' images (enabled and disabled) and, when asked, the
    // images of Cut1 to Delete1 are drawn at their design size for ppi.
    static void ExpectImagesAtDensity(const QWidget& form, const std::vector<const char*>& buttons,
                                      bool menuImages, int ppi) {
        const int row = MulDiv(13, ppi, 96);
        for (const char* name : buttons) {
            const QToolButton& button = *Child<QToolButton>(form, name);
            EXPECT_EQ(button.iconSize(), QSize(row, row)) << name << " at " << ppi;
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                EXPECT_EQ(button.icon().availableSizes(mode), QList<QSize>{QSize(row, row)})
                    << name << " at " << ppi;
        }
        const int menu = MulDiv(16, ppi, 96);
        for (const char* name : {"Cut1", "Copy1", "Paste1", "Delete1"}) {
            const QIcon icon = Child<QAction>(form, name)->icon();
            if (menuImages)
                EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(menu, menu)})
                    << name << " at " << ppi;
            else
                EXPECT_TRUE(icon.isNull()) << name;
        }
    }

    // The forms adapt the data module's shared lists to their style and
    // density; the next test finds them as this one did.
    SharedImageListsKept sharedLists;
    TempProgramFolder folder;
    QString langFile;
    TLangFile english{-1};
    const TFileEditorTexts codTexts = FormEditCodTexts();
    const TFormEditLayTexts layTexts = FormEditLayTexts();
};

// The band table as the typing tests leave it: "Kerb levels" added after the
// fixed bands and "Abc" as the third band's second name.
inline void ExpectTypedBandsSaved(const QString& file) {
    TRtbTable saved;
    ASSERT_TRUE(saved.LoadRubFile(file));
    ASSERT_EQ(saved.Lmb1.size(), RubFixedCount + 1);
    EXPECT_EQ(saved.Lmb1[RubFixedCount], "Kerb levels");
    EXPECT_EQ(saved.Lmb2[2], "Abc");
}
