/*
 * Checks that a caption and a hint reach the right property of a Qt object, chosen by the object's
 * class. The fixture installs the standard setters before a test runs, and the tests send texts
 * through the single caption and hint calls or through the combined call. They then read the
 * widget back, because the calls take different ways: a slider, for instance, accepts a hint from
 * the hint call but not from the combined one. Objects that handle their own caption, plain
 * objects and null pointers are covered at the end.
 */
#include "LangObjectSetters.h"
#include "Monitors.h"
#include "ProgramForm.h"
#include "StandardLangSetters.h"
#include "TestMonitors.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// A program control that takes only its caption, its own way.
class CaptionOnlyBox : public QCheckBox, public TLangTarget {
public:
    using QCheckBox::QCheckBox;
    // The text is kept apart from the check box's own text, so a test can tell whether this
    // override or the check box setter received the caption.
    void SetLangCaption(const QString& caption) override { captionBase = caption; }
    QString captionBase;
};

class LangSettersTest : public ::testing::Test {
protected:
    // The installed setters are shared state that a test may remove, so they are installed anew
    // before each test.
    void SetUp() override { InstallStandardLangSetters(); }

    static void giveAll(QObject* object) {
        SetObjectCaption(object, QStringLiteral("Caption"));
        SetObjectHint(object, QStringLiteral("Hint"));
    }

    // Declared before the form, so the faked monitor exists while the form is built and is still
    // there when the form is destroyed.
    FakeMonitorSet monitors{{[] {
        MonitorInfo m;
        m.bounds = m.workArea = ScreenRect::fromXYWH(0, 0, 1920, 1080);
        m.primary = true;
        return m;
    }()}};
    ProgramForm form;
};

} // namespace

TEST_F(LangSettersTest, EachStandardClassTakesWhatItShows) {
    auto* label = new QLabel(&form);
    auto* group = new QGroupBox(&form);
    auto* button = new QPushButton(&form);
    auto* combo = new QComboBox(&form);
    auto* spin = new QSpinBox(&form);
    // The slider stays out of the loop below because its tool tip must still be empty when the
    // combined call is tried on it.
    auto* slider = new QSlider(&form);
    for (QObject* object :
         {static_cast<QObject*>(label), static_cast<QObject*>(group), static_cast<QObject*>(button),
          static_cast<QObject*>(combo), static_cast<QObject*>(spin), static_cast<QObject*>(&form)})
        giveAll(object);
    EXPECT_EQ(label->text(), QStringLiteral("Caption"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("Hint"));
    EXPECT_EQ(group->title(), QStringLiteral("Caption"));
    EXPECT_EQ(button->text(), QStringLiteral("Caption"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Hint"));
    EXPECT_EQ(combo->toolTip(), QStringLiteral("Hint"));
    // The combo box has no items, so an empty current text shows that the caption was not put into
    // it.
    EXPECT_EQ(combo->currentText(), QString());
    EXPECT_EQ(spin->toolTip(), QStringLiteral("Hint"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Caption"));
    EXPECT_EQ(form.toolTip(), QStringLiteral("Hint"));

    // A track bar takes a hint, but nothing from the combined setter.
    SetObjectCaptionHint(slider, QStringLiteral("C"), QStringLiteral("H"));
    EXPECT_EQ(slider->toolTip(), QString());
    SetObjectHint(slider, QStringLiteral("H"));
    EXPECT_EQ(slider->toolTip(), QStringLiteral("H"));
    SetObjectCaptionHint(label, QStringLiteral("C2"), QStringLiteral("H2"));
    EXPECT_EQ(label->text() + label->toolTip(), QStringLiteral("C2H2"));
}

TEST_F(LangSettersTest, MenusTabPagesAndEditButtons) {
    QMenu menu;
    QAction* item = menu.addAction(QStringLiteral("old"));
    // A menu's hint goes to the status tip of the action that stands for the menu, not to a tool
    // tip.
    SetObjectCaptionHint(&menu, QStringLiteral("File"), QStringLiteral("File commands"));
    SetObjectCaptionHint(item, QStringLiteral("Open"), QStringLiteral("Opens a file"));
    EXPECT_EQ(menu.title(), QStringLiteral("File"));
    EXPECT_EQ(menu.menuAction()->statusTip(), QStringLiteral("File commands"));
    EXPECT_EQ(item->text(), QStringLiteral("Open"));
    EXPECT_EQ(item->statusTip(), QStringLiteral("Opens a file"));

    auto* tabs = new QTabWidget(&form);
    // The page has no parent here; addTab takes ownership of it. The setter is given the page
    // alone and must find its tab, index 0, from there.
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("old"));
    SetObjectCaptionHint(page, QStringLiteral("General"), QStringLiteral("General options"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(tabs->tabToolTip(0), QStringLiteral("General options"));

    auto* edit = new QLineEdit(&form);
    QAction* editButton = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    // The caption must not replace "keep". The tool tip stays "Hint" from giveAll, which shows
    // that the combined call with "H" passes the button by.
    editButton->setText(QStringLiteral("keep"));
    giveAll(editButton);
    SetObjectCaptionHint(editButton, QStringLiteral("C"), QStringLiteral("H"));
    EXPECT_EQ(editButton->text(), QStringLiteral("keep"));
    EXPECT_EQ(editButton->toolTip(), QStringLiteral("Hint"));
    giveAll(edit);
    // A line edit's text is the user's input, so the caption must not land there.
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Hint"));
}

TEST_F(LangSettersTest, CheckBoxesAndRadioButtonsWidenToTheirCaption) {
    auto* box = new QCheckBox(&form);
    auto* radio = new QRadioButton(&form);
    const QString caption = QStringLiteral("Draw the &texts && marks");
    // The width is measured on the text as drawn: "&t" marks a shortcut and loses its ampersand,
    // while "&&" draws one.
    const int textWidth =
        QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("Draw the texts & marks"));
    SetObjectCaption(box, caption);
    SetObjectCaption(radio, caption);
    EXPECT_EQ(box->text(), caption);
    EXPECT_EQ(box->width(), textWidth + 22);
    EXPECT_EQ(radio->width(), textWidth + 22);

    // Going from 96 to 144 pixels per inch is a factor of 1.5, so the extra 22 pixels beside the
    // text become 33. The font is measured again because the box may have a new one after scaling.
    form.scaleForPPI(144);
    SetObjectCaptionHint(box, caption, QStringLiteral("Hint"));
    EXPECT_EQ(
        box->width(),
        QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("Draw the texts & marks")) + 33);
    EXPECT_EQ(box->toolTip(), QStringLiteral("Hint"));
}

TEST_F(LangSettersTest, ProgramControlsAndUnknownObjectsAreAskedFirstOrLeftAlone) {
    auto* own = new CaptionOnlyBox(&form);
    own->setText(QStringLiteral("design"));
    giveAll(own);
    SetObjectCaptionHint(own, QStringLiteral("C"), QStringLiteral("H"));
    // Still "Caption" and not "C": the combined call does not reach SetLangCaption.
    EXPECT_EQ(own->captionBase, QStringLiteral("Caption"));
    EXPECT_EQ(own->text(), QStringLiteral("design"));
    EXPECT_EQ(own->toolTip(), QString());

    // There is nothing to read back from a plain object or a null pointer; the calls just have to
    // return.
    QObject plain;
    giveAll(&plain);
    SetObjectCaption(nullptr, QStringLiteral("nothing"));
    SetLangStandardSetters(nullptr);
    auto* label = new QLabel(QStringLiteral("design"), &form);
    giveAll(label);
    EXPECT_EQ(label->text(), QStringLiteral("design"));
    // Puts the setters back, so that tests outside this fixture do not run without them.
    InstallStandardLangSetters();
}
