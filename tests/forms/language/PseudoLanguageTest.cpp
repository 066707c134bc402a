// Every text a form shows comes from the language file: a language whose
// every line is a marker of its number ("⟦203⟧") is handed out as the
// start-up does, every form is built, and every window title, label, button,
// group title, combo item, tab, column caption, menu item and hint it holds is
// either made of markers or on the short list of texts that are no language
// texts. Its own program, since the start-up's shared texts stay for the run.
#include "CfgProfFolder.h"
#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "FileEditorForm.h"
#include "FormChild.h"
#include "FormFindReplace.h"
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
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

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

class PseudoLanguageTest : public ::testing::Test {
protected:
    PseudoLanguageTest() {
        TProgramFiles& files = ProgramRun().files;
        files.programFolder = folder.path() + u'/';
        files.configFile = folder.filePath(QStringLiteral("Sorvan.cfg"));
        files.settingsFile = folder.filePath(QStringLiteral("Sorvan.ini"));
        files.exchangeFile = folder.filePath(QStringLiteral("Entities.lsp"));
        files.tempExchangeFile = folder.filePath(QStringLiteral("Sorvan.$$$"));
        WriteCfgProfFiles(folder.path());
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

    static void ExpectEveryTextFromLanguage(const QWidget& form) {
        for (const ShownText& shown : ShownTexts(form))
            EXPECT_TRUE(FromLanguage(shown.text))
                << shown.where.toStdString() << ": " << shown.text.toStdString();
    }

    TempProgramFolder folder;
};

TEST_F(PseudoLanguageTest, OptionsForm) {
    ASSERT_TRUE(TProfCfgFile().WriteCfgToFile(ProgramRun().files.configFile));
    TFormCfgProf form;
    ExpectEveryTextFromLanguage(form);
    // The input box that adds an omitted code.
    ScriptedDialogAnswers user;
    Child<QToolButton>(form, "ToolButtonPlanLstCod_Add")->click();
    ASSERT_EQ(user.shown().size(), 1);
    for (const QString& text : user.shown()[0].labels + user.shown()[0].buttonCaptions)
        EXPECT_TRUE(FromLanguage(text)) << "input box: " << text.toStdString();
}

TEST_F(PseudoLanguageTest, PointDrawingForm) {
    ASSERT_TRUE(TProfCfgFile().WriteCfgToFile(ProgramRun().files.configFile));
    TFormDrawPct form;
    ExpectEveryTextFromLanguage(form);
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
}

} // namespace
