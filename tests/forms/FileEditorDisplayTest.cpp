// What the three file editors share on screen: the display freeze while they
// build, and their move to another pixel density.

#include "FrmEditCod.h"
#include "FrmEditLay.h"
#include "FrmEditRtb.h"

#include "CfgDefinitionEditors.h"
#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "DialogHand.h"
#include "FctStyle.h"
#include "FileEditorFixture.h"
#include "MsgDlg.h"
#include "MulDiv.h"
#include "ScreenFonts.h"
#include "XStringGrid.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// An editor as the tests drive it: the form, its density change, its grid and
// its row tool bars.
struct EditorUnderTest {
    const char* name;
    QString shot; // its picture at 144 pixels per inch
    std::unique_ptr<ProgramForm> form;
    std::function<void(int)> changeDensity;
    const char* grid;
    std::vector<const char*> rowBars;
};

class FileEditorDisplayTest : public FileEditorTest {
protected:
    template <class Form, class... Args>
    static EditorUnderTest make(const char* name, const char* grid,
                                std::vector<const char*> rowBars, Args&&... args) {
        auto form = std::make_unique<Form>(std::forward<Args>(args)...);
        Form* raw = form.get();
        return {name,
                QString::fromLatin1(name).replace(u' ', u'-') + QStringLiteral("-144dpi.png"),
                std::move(form),
                [raw](int ppi) { raw->ChangeDensity(ppi); },
                grid,
                std::move(rowBars)};
    }

    std::vector<std::function<EditorUnderTest()>> editors() {
        const QString cod =
            folder.writeTextFile(QStringLiteral("codes.cod"), {"Group>Roads", "AX=Axis=1"});
        const QString lay = folder.filePath(QStringLiteral("Sorvan.lay"));
        EXPECT_TRUE(
            TLayTable().CopyLayFileRange(langFile, lay, LayLangFirstLine, LayLangLineCount));
        const QString rtb = folder.filePath(QStringLiteral("Sorvan.rtb"));
        EXPECT_TRUE(
            TRtbTable().CopyRubFileRange(langFile, rtb, RubLangFirstLine, RubLangLineCount));
        return {
            [cod] {
                return make<TFormEditCod>("code editor", "XStringGridCod",
                                          {"ToolBarLista", "ToolBarTabel"}, cod);
            },
            [lay] {
                return make<TFormEditLay>("layer editor", "XStringGridLay", {"ToolBarRow"}, lay);
            },
            [this, rtb] {
                return make<TFormEditRtb>("band-table editor", "XStringGridAdd", {"ToolBarRow"},
                                          rtb, english);
            },
        };
    }

    // Editors that have a message about their file: a code file with a line
    // that is no code, and layer and band-table files that cannot be read.
    std::vector<std::function<EditorUnderTest()>> editorsWithAMessage() {
        const QString cod =
            folder.writeTextFile(QStringLiteral("codes.cod"), {"Group>Roads", "just text"});
        return {
            [cod] {
                return make<TFormEditCod>("code editor", "XStringGridCod", {"ToolBarLista"}, cod);
            },
            [] { return make<TFormEditLay>("layer editor", "XStringGridLay", {}, UnreadableFile); },
            [this] {
                return make<TFormEditRtb>("band-table editor", "XStringGridAdd", {}, UnreadableFile,
                                          english);
            },
        };
    }
};

// Takes the picture of an editor's first row button ("<prefix>Add") at the
// design density and closes the editor.
class RowButtonPicture final : public DialogAnswerSource {
public:
    explicit RowButtonPicture(QString button)
        : button_(std::move(button)), previous_(CurrentDialogAnswerSource()) {
        SetDialogAnswerSource(this);
    }
    ~RowButtonPicture() override { SetDialogAnswerSource(previous_); }
    RowButtonPicture(const RowButtonPicture&) = delete;
    RowButtonPicture& operator=(const RowButtonPicture&) = delete;

    void answer(QDialog& dialog) override {
        picture = Child<QToolButton>(dialog, button_)
                      ->icon()
                      .pixmap(QSize(13, 13))
                      .toImage()
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        dialog.done(mrCancel);
    }
    QImage picture;

private:
    QString button_;
    DialogAnswerSource* previous_;
};

void Activate(QWidget& form) {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

} // namespace

// An editor builds without running work queued before it (mode LAY queues the
// start-up's next steps), draws nothing until it is first shown and then
// shows itself whole.
TEST_F(FileEditorDisplayTest, EditorsFreezeTheirDisplayWithoutRunningQueuedWork) {
    for (const auto& open : editors()) {
        bool ran = false;
        QMetaObject::invokeMethod(
            qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
        EditorUnderTest editor = open();
        SCOPED_TRACE(editor.name);
        EXPECT_FALSE(ran);
        EXPECT_FALSE(editor.form->updatesEnabled());
        Activate(*editor.form);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(editor.form->updatesEnabled());
        EXPECT_FALSE(editor.form->transparentColor());
        EXPECT_TRUE(Child<TXStringGrid>(*editor.form, editor.grid)->isVisible());
    }
}

// A message about the file the editor opened (lines that are not codes, a
// file that cannot be read) shows only once the editor is shown and drawn:
// a box over a window not yet drawn would leave that window unpainted.
TEST_F(FileEditorDisplayTest, AMessageAboutTheFileShowsOverTheDrawnEditor) {
    for (const auto& open : editorsWithAMessage()) {
        EditorUnderTest editor = open();
        SCOPED_TRACE(editor.name);
        QStringList shown;
        bool drawn = false;
        const DialogHand hand([&](QDialog& box) {
            shown.append(TakeDialogSnapshot(box).labels.join(u' '));
            drawn = editor.form->isVisible() && editor.form->updatesEnabled() &&
                    !editor.form->transparentColor();
            box.reject();
        });
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown.isEmpty()) << "no message before the editor shows";
        Activate(*editor.form);
        QCoreApplication::processEvents();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(u"just text") || shown[0].contains(UnreadableFile))
            << shown[0].toStdString();
        EXPECT_TRUE(drawn) << "the editor is drawn behind the message";
        editor.form->activateWindow();
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.size(), 1) << "a later activation shows it no more";
    }
}

namespace {

// A window manager that never activates the window: its activations are
// dropped. Counts the window's paints.
class NoActivationWindowManager final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return event->type() == QEvent::WindowActivate;
    }
};

} // namespace

// An editor shown but never activated draws itself and then shows its
// message about the file over it, without a click.
TEST_F(FileEditorDisplayTest, AnEditorShownWithoutActivationShowsItsMessageOnceDrawn) {
    for (const auto& open : editorsWithAMessage()) {
        EditorUnderTest editor = open();
        SCOPED_TRACE(editor.name);
        NoActivationWindowManager manager;
        editor.form->installEventFilter(&manager);
        int paintsBeforeBox = -1;
        bool drawn = false;
        const DialogHand hand([&](QDialog& box) {
            paintsBeforeBox = manager.paints;
            drawn = editor.form->updatesEnabled() && !editor.form->transparentColor();
            box.reject();
        });
        editor.form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.form.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return paintsBeforeBox >= 0; }))
            << "no message without an activation";
        EXPECT_GT(paintsBeforeBox, 0) << "the message shows after the editor's first paint";
        EXPECT_TRUE(drawn);
        editor.form->removeEventFilter(&manager);
    }
}

// From 96 to 144 pixels per inch and back: the form, its font, its grid's
// columns, rows and fonts and its splitter's first part grow by half and
// shrink again; the screen fonts follow; each row
// tool bar stays one pixel higher than its buttons.
TEST_F(FileEditorDisplayTest, ADensityChangeScalesTheEditor) {
    for (const auto& open : editors()) {
        EditorUnderTest editor = open();
        SCOPED_TRACE(editor.name);
        Activate(*editor.form);
        const TXStringGridCore& grid = Child<TXStringGrid>(*editor.form, editor.grid)->Core();
        const int width = editor.form->width();
        const QSplitter* splitter = editor.form->findChild<QSplitter*>();
        const QList<int> parts = splitter ? splitter->sizes() : QList<int>();
        const int column = grid.ColWidths(1);
        const int row = grid.DefaultRowHeight();
        const int font = QFontInfo(grid.Columns().Items(1).Font()).pixelSize();
        std::vector<std::pair<const QWidget*, int>> controlFonts;
        for (const QWidget* control : editor.form->findChildren<QWidget*>())
            if (qobject_cast<const QLabel*>(control) || qobject_cast<const QListWidget*>(control) ||
                qobject_cast<const QPushButton*>(control))
                controlFonts.emplace_back(control, QFontInfo(control->font()).pixelSize());
        ASSERT_FALSE(controlFonts.empty());
        for (const int ppi : {144, 96}) {
            SCOPED_TRACE(ppi);
            editor.changeDensity(ppi);
            // Laid out as the user sees it.
            QCoreApplication::processEvents();
            EXPECT_EQ(editor.form->pixelsPerInch(), ppi);
            EXPECT_NEAR(editor.form->width(), MulDiv(width, ppi, 96), 1);
            // The last part takes what the form's fixed margins leave.
            for (int part = 0; part + 1 < parts.size(); ++part)
                EXPECT_NEAR(splitter->sizes()[part], MulDiv(parts[part], ppi, 96), 2) << part;
            EXPECT_NEAR(grid.ColWidths(1), MulDiv(column, ppi, 96), 1);
            EXPECT_NEAR(grid.DefaultRowHeight(), MulDiv(row, ppi, 96), 1);
            EXPECT_NEAR(QFontInfo(grid.Columns().Items(1).Font()).pixelSize(),
                        MulDiv(font, ppi, 96), 1);
            for (const auto& [control, size] : controlFonts)
                EXPECT_NEAR(QFontInfo(control->font()).pixelSize(), MulDiv(size, ppi, 96), 1)
                    << control->objectName().toStdString();
            EXPECT_EQ(Screen::MenuFont().pixelsPerInch(), ppi);
            EXPECT_EQ(Screen::HintFont().pixelsPerInch(), ppi);
            if (ppi == 144) {
                EXPECT_TRUE(SaveFormScreenshot(editor.form->grab().toImage(), editor.shot));
            }
            for (const char* name : editor.rowBars) {
                const QToolBar& bar = *Child<QToolBar>(*editor.form, name);
                int buttons = 0;
                for (const QToolButton* button : bar.findChildren<QToolButton*>())
                    if (button->objectName().startsWith(u"ToolButton"))
                        buttons = std::max(buttons, button->sizeHint().height());
                EXPECT_GT(buttons, 0) << name;
                EXPECT_EQ(bar.height(), buttons + 1) << name;
            }
        }
    }
}

// The code and layer editors opened from the options form show the images of
// the style it shows, a light one after a dark one as well, at their own
// size whatever density the options form left the shared lists at.
TEST_F(FileEditorDisplayTest, EditorsOpenedFromTheOptionsFormShowItsStyle) {
    const QString cod =
        folder.writeTextFile(QStringLiteral("codes.cod"), {"Group>Roads", "AX=Axis=1"});
    const QString lay = folder.filePath(QStringLiteral("Sorvan.lay"));
    ASSERT_TRUE(TLayTable().CopyLayFileRange(langFile, lay, LayLangFirstLine, LayLangLineCount));
    const TDataModuleSRN& module = *DataModuleSRN();
    const auto drawn = [](const TImageCollection& collection) {
        return collection.Render(collection.IndexOf(QStringLiteral("ItemAdd")), QSize(13, 13))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    ASSERT_NE(drawn(module.ImageCollect_LT), drawn(module.ImageCollect_DK));
    struct Editor {
        const char* button;
        std::function<void()> open;
    };
    const Editor editors[] = {
        {"ToolButtonTabelAdd", [cod] { CfgDefinitionEditors()->ShowEditCod(cod); }},
        {"ToolButtonRowAdd", [lay] { CfgDefinitionEditors()->ShowEditLay(lay); }},
    };
    // As an options form at 144 pixels per inch leaves them.
    const SharedListsAtDensity shared(144);
    for (const char* style : {"Windows10 Dark", "Windows"}) {
        ApplyVclStyle(nullptr, QString::fromLatin1(style));
        const QImage expected =
            drawn(IsDarkStyle() ? module.ImageCollect_DK : module.ImageCollect_LT);
        for (const Editor& editor : editors) {
            SCOPED_TRACE(std::string(style) + " " + editor.button);
            RowButtonPicture user(QString::fromLatin1(editor.button));
            editor.open();
            EXPECT_EQ(user.picture, expected);
        }
    }
}
