// Every text a form shows comes from the language file: a language whose
// every line is a marker of its number ("⟦203⟧") is handed out as the
// start-up does, every form is built, and every window title, label, button,
// group title, combo item, tab, column caption, menu item and hint it holds is
// either made of markers or on the short list of texts that are no language
// texts; so is every item of the grids' pop-up menus and every title, text
// and button of the message boxes. Its own program, since the start-up's
// shared texts stay for the run.
#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "FileEditorForm.h"
#include "FormChild.h"
#include "FormFindReplace.h"
#include "FormMakers.h"
#include "FormsProgramFolder.h"
#include "FrmAboutBox.h"
#include "FrmCfgProf.h"
#include "FrmDrawPct.h"
#include "FrmEditCod.h"
#include "FrmEditLay.h"
#include "FrmEditRtb.h"
#include "FrmMsgIni.h"
#include "FrmMsgUpdate.h"
#include "FrmOptAranj.h"
#include "FrmPrevDraw.h"
#include "FrmPrevProf.h"
#include "LangSetup.h"
#include "MsgDlg.h"
#include "MsgNr.h"
#include "PrevDrawJob.h"
#include "ProfCfgFile.h"
#include "ProgramRun.h"
#include "StartupTextSetup.h"
#include "TempProgramFolder.h"
#include "TextFileTestSupport.h"
#include "XStringGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// Words a form may show that are not language texts: the units and the
// coordinate orders the program fixes. The program's name may stand in any
// text.
const std::set<QString> NotLanguageWords = {
    QStringLiteral("m"),     QStringLiteral("mm"),  QStringLiteral("inch"), QStringLiteral("grad"),
    QStringLiteral("ppm"),   QStringLiteral("cm"),  QStringLiteral("Km"),   QStringLiteral("feet"),
    QStringLiteral("Miles"), QStringLiteral("NEZ"), QStringLiteral("ENZ"),
};

// Controls that show data, not captions: font and colour lists, the window
// styles, what the printer reports, the program's version, platform,
// addresses and files.
bool ShowsData(const QObject& object) {
    static const QStringList prefixes = {
        QStringLiteral("ColorBox"),          QStringLiteral("LabelPlnInfo"),
        QStringLiteral("ComboBoxVclStyles"), QStringLiteral("LabelNumeProg"),
        QStringLiteral("LabelInfoPlatf"),    QStringLiteral("LabelInfoWebSite"),
        QStringLiteral("LabelEmail"),        QStringLiteral("LabelWeb"),
        QStringLiteral("LabelFile"),
    };
    // The second printer label names the page's orientation: a language text.
    if (object.objectName().startsWith(QLatin1String("LabelPlnInfo")) &&
        object.objectName().endsWith(u'2'))
        return false;
    if (object.inherits("TFontTypeCombo") ||
        object.objectName() == QLatin1String("ComboBoxFontPct"))
        return true;
    return std::any_of(prefixes.begin(), prefixes.end(), [&object](const QString& prefix) {
        return object.objectName().startsWith(prefix);
    });
}

const QRegularExpression Marker(QStringLiteral("\u27E6\\d+\u27E7"));

// True when every word of the text, besides its markers, the program's name
// and a file name in brackets at its end, is on the list: numbers and signs
// are no words.
bool FromLanguage(const QString& text) {
    QString rest = text;
    rest.remove(Marker);
    rest.remove(QCoreApplication::applicationName());
    rest.remove(QStringLiteral("Sorvan"));
    // The file an editor shows, in brackets after its title.
    static const QRegularExpression fileShown(QStringLiteral(" \\[[^\\]]*\\]$"));
    rest.remove(fileShown);
    static const QRegularExpression word(QStringLiteral("[^\\W\\d_]+"));
    for (const QRegularExpressionMatch& match : word.globalMatch(rest))
        if (!NotLanguageWords.contains(match.captured()))
            return false;
    return true;
}

QString Plain(const QString& text) {
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

struct ShownText {
    QString where;
    QString text;
};

void Add(std::vector<ShownText>& texts, const QObject& object, const char* what,
         const QString& text) {
    texts.push_back({object.objectName() + u'.' + QLatin1String(what), Plain(text)});
}

// Every text the widget and its children show.
std::vector<ShownText> ShownTexts(const QWidget& root) {
    std::vector<ShownText> texts;
    QList<const QObject*> objects{&root};
    for (const QObject* child : root.findChildren<QObject*>())
        objects.append(child);
    for (const QObject* object : objects) {
        if (ShowsData(*object))
            continue;
        if (const auto* widget = qobject_cast<const QWidget*>(object)) {
            if (widget->isWindow())
                Add(texts, *widget, "title", widget->windowTitle());
            Add(texts, *widget, "hint", widget->toolTip());
        }
        if (const auto* label = qobject_cast<const QLabel*>(object))
            Add(texts, *label, "text", label->text());
        else if (const auto* tool = qobject_cast<const QToolButton*>(object)) {
            // An icon alone shows no text.
            if (tool->icon().isNull() || tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
                Add(texts, *tool, "text", tool->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(object))
            Add(texts, *button, "text", button->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(object))
            Add(texts, *group, "title", group->title());
        else if (const auto* combo = qobject_cast<const QComboBox*>(object)) {
            if (!combo->isEditable())
                for (int i = 0; i < combo->count(); ++i)
                    Add(texts, *combo, "item", combo->itemText(i));
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(object)) {
            for (int i = 0; i < tabs->count(); ++i)
                Add(texts, *tabs, "tab", tabs->tabText(i));
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(object)) {
            if (const QAbstractItemModel* model = view->model())
                for (int column = 0; column < model->columnCount(); ++column)
                    Add(texts, *view, "column",
                        model->headerData(column, Qt::Horizontal).toString());
        } else if (const auto* grid = dynamic_cast<const TXStringGrid*>(object)) {
            for (int column = 0; column < grid->Core().Columns().Count(); ++column)
                Add(texts, *grid, "column", grid->Core().Columns().Items(column).Caption());
        } else if (const auto* menu = qobject_cast<const QMenu*>(object))
            Add(texts, *menu, "title", menu->title());
        else if (const auto* action = qobject_cast<const QAction*>(object)) {
            if (!action->isSeparator()) {
                Add(texts, *action, "text", action->text());
                Add(texts, *action, "hint", action->toolTip());
            }
        }
    }
    return texts;
}

// The window title is the language's line, with the file an editor shows in
// brackets after it; the program's name and " - " may stand before it.
bool TitleIsLine(const QString& title) {
    static const QRegularExpression line(
        QStringLiteral("^(%1 - )?(\u27E6\\d+\u27E7)+( \\[[^\\]]*\\])?$")
            .arg(QRegularExpression::escape(QCoreApplication::applicationName())));
    return line.match(title).hasMatch();
}

// The items of a menu and of its submenus.
void AddMenuTexts(std::vector<ShownText>& texts, const QMenu& menu) {
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        texts.push_back({menu.objectName() + u'.' + action->objectName(), Plain(action->text())});
        if (const QMenu* submenu = action->menu())
            AddMenuTexts(texts, *submenu);
    }
}

// Every grid of the form with a pop-up menu opens it as a right click does; the
// items of the menu shown are read and the menu is closed again.
std::vector<ShownText> GridMenuTexts(QWidget& form) {
    std::vector<ShownText> texts;
    for (TXStringGrid* grid : form.findChildren<TXStringGrid*>()) {
        if (!grid->PopupMenu())
            continue;
        const QPoint centre = grid->viewport()->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, centre,
                                grid->viewport()->mapToGlobal(centre));
        QCoreApplication::sendEvent(grid->viewport(), &click);
        QMenu* menu = grid->PopupMenu();
        EXPECT_TRUE(menu && menu->isVisible())
            << grid->objectName().toStdString() << " has no menu";
        if (!menu || !menu->isVisible())
            continue;
        AddMenuTexts(texts, *menu);
        menu->close();
    }
    return texts;
}

// The title, the texts and the button captions of the message boxes shown.
std::vector<ShownText> MessageTexts(const ScriptedDialogAnswers& user) {
    std::vector<ShownText> texts;
    for (const DialogSnapshot& box : user.shown()) {
        const QString where = QStringLiteral("message box ") + box.title;
        texts.push_back({where + QStringLiteral(" title"), box.title});
        for (const QString& label : box.labels)
            texts.push_back({where, Plain(label)});
        for (const QString& caption : box.buttonCaptions)
            texts.push_back({where + QStringLiteral(" button"), caption});
    }
    return texts;
}

// Records the title and the filters of every file dialog and cancels it.
class FileDialogTexts final : public DialogAnswerSource {
public:
    FileDialogTexts() : previous_(CurrentDialogAnswerSource()) { SetDialogAnswerSource(this); }
    ~FileDialogTexts() override { SetDialogAnswerSource(previous_); }
    FileDialogTexts(const FileDialogTexts&) = delete;
    FileDialogTexts& operator=(const FileDialogTexts&) = delete;

    void answer(QDialog& dialog) override {
        const QString where = QStringLiteral("file dialog %1").arg(++count);
        texts.push_back({where + QStringLiteral(" title"), dialog.windowTitle()});
        if (const auto* files = qobject_cast<const QFileDialog*>(&dialog))
            for (QString filter : files->nameFilters()) {
                // The masks in brackets are patterns, not words.
                static const QRegularExpression masks(QStringLiteral("\\([^)]*\\)"));
                texts.push_back({where + QStringLiteral(" filter"), filter.remove(masks)});
            }
        dialog.reject();
    }

    std::vector<ShownText> texts;
    int count = 0;

private:
    DialogAnswerSource* previous_;
};

void ExpectFromLanguage(const std::vector<ShownText>& texts) {
    for (const ShownText& shown : texts)
        EXPECT_TRUE(FromLanguage(shown.text))
            << shown.where.toStdString() << ": " << shown.text.toStdString();
}

class PseudoLanguageTest : public ::testing::Test {
protected:
    PseudoLanguageTest() {
        UseFormsProgramFolder(folder.path());
        TLangFile& lang = ProgLangFile();
        lang.LoadLangFromFile(writeMarkerLanguage());
        SetProgramLangTexts();
        SetFormEditCodTexts(lang, ProgIniFonts());
        SetFormEditLayTexts(lang, ProgIniFonts());
        SetFormMsgIniTexts(lang, ProgIniFonts());
        if (!DataModuleSRN())
            CreateDataModuleSRN();
    }

    // The shipped language with every line but the first its marker, for
    // the caption and for the hint.
    QString writeMarkerLanguage() const {
        QFile shipped(CopyEnglishLangFile(folder.path()));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(shipped.readAll()).split(QStringLiteral("\r\n"));
        shipped.close();
        QStringList markers{lines.value(0)};
        for (int line = 1; line < ProgLangFileLines; ++line)
            markers << QStringLiteral("\u27E6%1\u27E7;\u27E6%1\u27E7").arg(line);
        return folder.writeTextFile(QStringLiteral("Sorvan-english.lng"), markers,
                                    platform::TextEncoding::Utf8);
    }

    // The form's own texts and those of its grids' menus.
    static void ExpectEveryTextFromLanguage(QWidget& form) {
        ExpectFromLanguage(ShownTexts(form));
        ExpectFromLanguage(GridMenuTexts(form));
    }

    static void ExpectTitleIsLine(const QWidget& form) {
        EXPECT_TRUE(TitleIsLine(form.windowTitle()))
            << form.objectName().toStdString() << ": " << form.windowTitle().toStdString();
    }

    TempProgramFolder folder;
};

TEST_F(PseudoLanguageTest, OptionsForm) {
    ASSERT_TRUE(TProfCfgFile().WriteCfgToFile(ProgramRun().files.configFile));
    TFormCfgProf form;
    ExpectEveryTextFromLanguage(form);
    ExpectTitleIsLine(form);
    // The input box that adds an omitted code.
    ScriptedDialogAnswers user;
    Child<QToolButton>(form, "ToolButtonPlanLstCod_Add")->click();
    ASSERT_EQ(user.shown().size(), 1);
    for (const QString& text : user.shown()[0].labels + user.shown()[0].buttonCaptions)
        EXPECT_TRUE(FromLanguage(text)) << "input box: " << text.toStdString();
    // The warning of a model whose layer file is of another kind.
    TProfCfgFile model;
    model.CfgFile.DFlay = QStringLiteral("notes.txt");
    ASSERT_TRUE(model.WriteCfgToFile(folder.filePath(QStringLiteral("ModelWaters.cfg"))));
    folder.writeFile(QStringLiteral("ModelWaters.lay"), "layers");
    ScriptedDialogAnswers loaded;
    Child<QPushButton>(form, "ButtonLoadModel")->click();
    Child<QAction>(form, "MN_Model3")->trigger();
    ASSERT_EQ(loaded.shown().size(), 1);
    ExpectFromLanguage(MessageTexts(loaded));
    // The printer setup of the sheets.
    ScriptedDialogAnswers printer;
    Child<QPushButton>(form, "ButtonPlnSetPrinterPL")->click();
    ASSERT_EQ(printer.shown().size(), 1);
    ExpectFromLanguage(MessageTexts(printer));
    // The file dialogs of the block and definition-file choosers, and the
    // model file's for saving and for loading.
    FileDialogTexts files;
    Child<QToolButton>(form, "ButtonOpenFisBlocPct")->click();
    Child<QToolButton>(form, "ButtonFis_OpenRtb")->click();
    for (const char* button : {"ButtonSaveModel", "ButtonLoadModel"}) {
        Child<QPushButton>(form, button)->click();
        auto* menu = Child<QMenu>(form, "PopupMenuModel");
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String("MN_Model5"))
                action->trigger();
        menu->hide();
    }
    ASSERT_EQ(files.count, 4);
    ExpectFromLanguage(files.texts);
}

TEST_F(PseudoLanguageTest, PointDrawingForm) {
    ASSERT_TRUE(TProfCfgFile().WriteCfgToFile(ProgramRun().files.configFile));
    TFormDrawPct form;
    ExpectEveryTextFromLanguage(form);
    ExpectTitleIsLine(form);
    // The question before every point is deleted.
    Child<TXStringGrid>(form, "XStringGridCoo")->Core().SetCells(1, 1, QStringLiteral("1"));
    ScriptedDialogAnswers user;
    Child<QPushButton>(form, "ButtonDelAll")->click();
    ASSERT_EQ(user.shown().size(), 1);
    ExpectFromLanguage(MessageTexts(user));
    // The point file's dialog.
    FileDialogTexts files;
    Child<QPushButton>(form, "ButtonOpenFin")->click();
    ASSERT_EQ(files.count, 1);
    ExpectFromLanguage(files.texts);
}

TEST_F(PseudoLanguageTest, ArrangementAndItsChoiceDialog) {
    ASSERT_TRUE(WritePrevDrawFolder(folder.path(), {PrevDrawCross(QStringLiteral("1"), 6)}));
    TFormPrevDraw form;
    ExpectEveryTextFromLanguage(form);
    TFormOptAranj choice;
    TArrangeChoiceArgs args;
    args.HasCols = args.HasRows = true;
    choice.InitForm(args, 0);
    ExpectEveryTextFromLanguage(choice);
}

TEST_F(PseudoLanguageTest, ProfilePreview) {
    ASSERT_TRUE(WritePrevDrawFolder(folder.path(), {PrevDrawCross(QStringLiteral("1"), 6)}));
    TFormPrevProf form;
    ExpectEveryTextFromLanguage(form);
}

TEST_F(PseudoLanguageTest, SmallDialogs) {
    TFormAboutBox about;
    ExpectEveryTextFromLanguage(about);
    TFormMsgIni firstRun(true);
    ExpectEveryTextFromLanguage(firstRun);
    TFormMsgUpdate update(false);
    ExpectEveryTextFromLanguage(update);
    TFormFindReplace find;
    ExpectEveryTextFromLanguage(find);
}

TEST_F(PseudoLanguageTest, FileEditors) {
    TFormEditCod codes(folder.filePath(QStringLiteral("codes.cod")));
    ExpectEveryTextFromLanguage(codes);
    TFormEditLay layers(folder.filePath(QStringLiteral("Sorvan.lay")));
    ExpectEveryTextFromLanguage(layers);
    TFormEditRtb bands(folder.filePath(QStringLiteral("Sorvan.rtb")), ProgLangFile());
    ExpectEveryTextFromLanguage(bands);
    for (const QWidget* editor : std::initializer_list<const QWidget*>{&codes, &layers, &bands})
        ExpectTitleIsLine(*editor);
    // The question before the bands' defaults are loaded, and the warning
    // that a file cannot be read.
    ScriptedDialogAnswers user;
    Child<QPushButton>(bands, "ButtonLoadDef")->click();
    TFormEditRtb unreadable(UnreadableFile, ProgLangFile());
    unreadable.show();
    unreadable.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(unreadable.isActiveWindow());
    QCoreApplication::processEvents();
    ASSERT_EQ(user.shown().size(), 2);
    ExpectFromLanguage(MessageTexts(user));
}

// The code editor's warnings: the lines of its file that are not codes, and
// what a cell or a group name cannot hold.
TEST_F(PseudoLanguageTest, CodeEditorWarnings) {
    ScriptedDialogAnswers user;
    TFormEditCod codes(
        folder.writeTextFile(QStringLiteral("codes.cod"), {"Group>A", "K=Kerb", "=5"}));
    codes.show();
    for (int turn = 0; turn < 50 && user.shown().isEmpty(); ++turn)
        QCoreApplication::processEvents();
    ASSERT_EQ(user.shown().size(), 1) << "the lines that are not codes";
    auto& grid = *Child<TXStringGrid>(codes, "XStringGridCod");
    grid.Core().FocusCell(1, 1);
    grid.OnCellSelected(1, 1);
    for (const char* code : {"K=L", ";K", "Group>K"})
        grid.SetEditText(1, 1, QString::fromLatin1(code));
    auto& name = *Child<QLineEdit>(codes, "EditGrup");
    name.setText(QStringLiteral("A>B"));
    emit name.editingFinished();
    ASSERT_EQ(user.shown().size(), 5);
    ExpectFromLanguage(MessageTexts(user));
}

// The tool buttons the program made that show an image and no caption: Qt's
// own parts (a tab bar's scroll arrows, a tool bar's extension button, a line
// edit's icons) aside.
bool ImageButtonOfTheProgram(const QToolButton& button) {
    const QWidget* parent = button.parentWidget();
    const bool caption =
        !button.text().isEmpty() &&
        (button.icon().isNull() || button.toolButtonStyle() != Qt::ToolButtonIconOnly);
    return !caption && !button.objectName().isEmpty() && !button.objectName().startsWith(u"qt_") &&
           !qobject_cast<const QTabBar*>(parent) && !qobject_cast<const QLineEdit*>(parent);
}

// Every tool button of every form that shows an image tells what it does when
// the mouse rests on it: a hint from the language.
TEST_F(PseudoLanguageTest, EveryToolButtonHasAHint) {
    ASSERT_TRUE(TProfCfgFile().WriteCfgToFile(ProgramRun().files.configFile));
    ASSERT_TRUE(WritePrevDrawFolder(folder.path(), {PrevDrawCross(QStringLiteral("1"), 6)}));
    std::vector<FormMaker> forms = FormsWithOptionGroups();
    forms.insert(forms.end(),
                 {
                     {"profile preview", [] { return std::make_unique<TFormPrevProf>(); }},
                     {"about box", [] { return std::make_unique<TFormAboutBox>(); }},
                     {"first-run message", [] { return std::make_unique<TFormMsgIni>(true); }},
                     {"update dialog", [] { return std::make_unique<TFormMsgUpdate>(false); }},
                     {"find and replace", [] { return std::make_unique<TFormFindReplace>(); }},
                     {"code editor",
                      [this] {
                          return std::make_unique<TFormEditCod>(
                              folder.filePath(QStringLiteral("codes.cod")));
                      }},
                     {"layer editor",
                      [this] {
                          return std::make_unique<TFormEditLay>(
                              folder.filePath(QStringLiteral("Sorvan.lay")));
                      }},
                     {"band-table editor",
                      [this] {
                          return std::make_unique<TFormEditRtb>(
                              folder.filePath(QStringLiteral("Sorvan.rtb")), ProgLangFile());
                      }},
                 });
    int buttons = 0;
    for (const auto& [name, make] : forms) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QWidget> form = make();
        for (const QToolButton* button : form->findChildren<QToolButton*>()) {
            if (!ImageButtonOfTheProgram(*button))
                continue;
            ++buttons;
            EXPECT_TRUE(Marker.match(button->toolTip()).hasMatch())
                << button->objectName().toStdString() << ": \"" << button->toolTip().toStdString()
                << '"';
        }
    }
    EXPECT_GT(buttons, 40) << "the forms' tool buttons were found";
}

// Every kind of message box, the program's own and the plain system box,
// with every button it may show.
TEST_F(PseudoLanguageTest, MessageBoxes) {
    const TLangFile& lang = ProgLangFile();
    const QString value = QStringLiteral("12");
    bool dontAsk = false;
    const std::vector<std::function<void()>> messages = {
        [&] { ShowErrNr(100, value, true); },
        [&] { ShowErrNr(100, value, false); },
        [&] { ShowAtentNr(700, value, false, true); },
        [&] { ShowAtentNr(700, value, false, false); },
        [&] { ConfirmNr(500, value, true, true); },
        [&] { ConfirmNr(500, value, false, true); },
        [&] { ShowMsgConfirm(lang.GetTxtMsgConfirm(501), true, true, true, false); },
        [&] { ShowMsgInfo(lang.GetTxtMsgInfo(400), true, true, false); },
        [&] { ShowMsgInfo(lang.GetTxtMsgInfo(400), false, false, false); },
        [&] { ConfirmNrOnce(900, value, true, dontAsk); },
        [&] { ConfirmNrOnce(901, value, false, dontAsk); },
        [&] { ShowMsgCannotSave(QStringLiteral("/1/2")); },
    };
    for (std::size_t i = 0; i < messages.size(); ++i) {
        ScriptedDialogAnswers user;
        messages[i]();
        ASSERT_EQ(user.shown().size(), 1) << "message " << i;
        ExpectFromLanguage(MessageTexts(user));
    }
}

} // namespace
