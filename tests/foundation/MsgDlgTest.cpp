/*
 * Checks the message boxes, the input dialog and the dialog builder behind them, without a user at
 * the screen. A scripted answer source stands in for the user: a test queues a reply, makes the
 * call that shows a dialog, then compares the returned result and the recorded snapshot. Other
 * tests build the form with CreateMsgDialog without running it, to measure, copy or draw it. The
 * faked monitors fix the screen sizes and densities that the expected positions depend on.
 */
#include "MsgDlg.h"
#include "ApplicationHelp.h"
#include "ApplicationTitle.h"
#include "DialogAnswers.h"
#include "MessageIcons.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <TestMonitors.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Two monitors side by side, both at 96 pixels per inch, and a scripted user.
class MsgDlgMessageTest : public ::testing::Test {
protected:
    // A test may point this global at a widget on its own stack, so it is cleared before the next
    // test could use a widget that is gone.
    void TearDown() override { MessageOwnerForm = nullptr; }

    // The second monitor starts at x = 1920, so a larger x lies on the right-hand one.
    FakeMonitorSet monitors{{MonitorWithPanel({0, 0, 1920, 1080}, 96, true),
                             MonitorWithPanel({1920, 0, 3840, 1080}, 96, false)}};
    ScriptedDialogAnswers user;

    // Needs at least one dialog shown before; the list has no last element otherwise.
    const DialogSnapshot& last() const { return user.shown().last(); }
};

// The picture the next message shows: the system box's icon kind and its
// drawing, or the own dialog's image.
class PictureAnswers : public DialogAnswerSource {
public:
    // Takes the place of the current answer source, which the destructor puts back. Nested sources
    // must therefore go in the reverse order of their creation.
    PictureAnswers() : previous_(CurrentDialogAnswerSource()) { SetDialogAnswerSource(this); }
    ~PictureAnswers() override { SetDialogAnswerSource(previous_); }
    PictureAnswers(const PictureAnswers&) = delete;
    PictureAnswers& operator=(const PictureAnswers&) = delete;

    // Tells the two forms of a message apart by class: the system box is a QMessageBox, and the
    // own dialog has a label named "Image". With neither, the two fields keep their values.
    void answer(QDialog& dialog) override {
        if (const auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            icon = box->icon();
            picture = box->iconPixmap().toImage();
        } else if (const auto* image = dialog.findChild<QLabel*>(QStringLiteral("Image"))) {
            picture = image->pixmap().toImage();
        }
        // Closes the dialog without pressing a button, so that the call showing it can return.
        dialog.reject();
    }

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QImage picture;

private:
    // Not owned, just kept for putting back.
    DialogAnswerSource* previous_;
};

} // namespace

TEST_F(MsgDlgMessageTest, ConfirmShowsItsButtonsInBitOrderAndReturnsTheirResults) {
    // A reply's button name and the result it must give. The empty name presses no button and
    // gives 2, the same as Cancel.
    const std::pair<QString, int> replies[] = {{QStringLiteral("Yes"), 6},
                                               {QStringLiteral("No"), 7},
                                               {QStringLiteral("Cancel"), 2},
                                               {QStringLiteral("YesToAll"), 14},
                                               {QString(), 2}};
    for (const auto& [button, result] : replies) {
        // Queued before the call, because ShowMsgConfirm returns after the dialog has been
        // answered.
        user.reply(button);
        EXPECT_EQ(ShowMsgConfirm(QStringLiteral("Overwrite?"), true, true, true, false), result)
            << button.toStdString();
    }
    EXPECT_EQ(last().title, QStringLiteral("Confirm"));
    // YesToAll comes last, after Cancel, so the order is not the one a reader might expect from
    // the captions.
    EXPECT_EQ(last().buttonNames,
              (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel"),
                           QStringLiteral("YesToAll")}));
    EXPECT_EQ(last().buttonCaptions,
              (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("Cancel"),
                           QStringLiteral("Yes to &All")}));
    EXPECT_EQ(last().defaultButton, QStringLiteral("Yes"));
    EXPECT_EQ(last().cancelButton, QStringLiteral("Cancel"));

    // Without Cancel, No is the cancel button; an empty question is still asked.
    EXPECT_EQ(ShowMsgConfirm(QString(), true, false, false, false), 7);
    EXPECT_EQ(last().buttonNames, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
}

TEST_F(MsgDlgMessageTest, ConfirmInTheSystemBoxOffersYesAndNo) {
    user.reply(QStringLiteral("Yes"));
    // The first flag picks the system box here. The second one, which adds Yes to All in the own
    // dialog, has no effect on it: the buttons are still Yes and No.
    EXPECT_EQ(ShowMsgConfirm(QStringLiteral("Go on?"), false, true, false, true), 6);
    EXPECT_EQ(last().title, QStringLiteral("Confirm"));
    EXPECT_EQ(last().buttonNames, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    user.reply(QStringLiteral("No"));
    EXPECT_EQ(ShowMsgConfirm(QStringLiteral("Go on?"), false, false, false, false), 7);
    user.reply(QStringLiteral("Cancel"));
    // The third flag adds Cancel, and the system box does honour that one.
    EXPECT_EQ(ShowMsgConfirm(QStringLiteral("Go on?"), false, false, true, false), 2);
}

TEST_F(MsgDlgMessageTest, AmpersandsAreShownAsTheyAre) {
    // Run twice, first with the own dialog and then with the system box, since the two draw their
    // text in different ways.
    ShowMsgWarning(QStringLiteral("Save & close"), true, nullptr, false);
    EXPECT_TRUE(last().labels.contains(QStringLiteral("Save & close")));
    ShowMsgWarning(QStringLiteral("Save & close"), false, nullptr, false);
    EXPECT_TRUE(last().labels.contains(QStringLiteral("Save & close")));
    EXPECT_EQ(last().title, QStringLiteral("Warning"));
}

TEST_F(MsgDlgMessageTest, EmptyTextsShowNothingExceptAQuestion) {
    ShowMsgError(QString(), true, false, false);
    ShowMsgWarning(QString(), true, nullptr, false);
    ShowMsgInfo(QString(), true, false, false);
    // Nothing was recorded, so last() could not be used here.
    EXPECT_TRUE(user.shown().isEmpty());
}

TEST_F(MsgDlgMessageTest, ErrorAndInformationKinds) {
    ShowMsgError(QStringLiteral("Broken"), true, true, false);
    EXPECT_EQ(last().title, QStringLiteral("Error"));
    // With a single button, OK is both the default and the cancel button, so confirming and
    // dismissing the box come to the same.
    EXPECT_EQ(last().buttonNames, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(last().defaultButton, QStringLiteral("OK"));
    EXPECT_EQ(last().cancelButton, QStringLiteral("OK"));

    // The second flag changes the caption of the button to "I &understand". The system box further
    // down gets the same flag and keeps its OK.
    ShowMsgInfo(QStringLiteral("Done"), true, true, false);
    EXPECT_EQ(last().title, QStringLiteral("Information"));
    EXPECT_EQ(last().buttonCaptions, QStringList{QStringLiteral("I &understand")});

    ShowMsgInfo(QStringLiteral("Done"), false, true, false);
    EXPECT_EQ(last().buttonNames, QStringList{QStringLiteral("OK")});
}

// Each kind shows its own picture, in the own dialog and in the system box.
TEST_F(MsgDlgMessageTest, EveryKindShowsTheIconOfItsKind) {
    const QString text = QStringLiteral("Text");
    // The function takes true for the own dialog and false for the system box, so one loop can run
    // both ways for the four kinds.
    struct Kind {
        const char* name;
        std::function<void(bool)> show;
        QMessageBox::Icon systemIcon;
        const char* image;
    };
    const Kind kinds[] = {
        {"error", [&](bool own) { ShowMsgError(text, own, false, false); }, QMessageBox::Critical,
         "MSG_ERROR"},
        {"warning", [&](bool own) { ShowMsgWarning(text, own, nullptr, false); },
         QMessageBox::Warning, "MSG_WARNING"},
        {"question", [&](bool own) { ShowMsgConfirm(text, own, false, false, false); },
         QMessageBox::Question, "BBHELP"},
        {"information", [&](bool own) { ShowMsgInfo(text, own, false, false); },
         QMessageBox::Information, "MSG_INFO"},
    };
    // Comparing images depends on their pixel format, and a picture read from a pixmap may have
    // another format than the one loaded directly. Both sides are brought to one format first.
    const auto premultiplied = [](const QImage& image) {
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        {
            // The inner block ends this source before the next one is created, so the two are not
            // nested.
            PictureAnswers own;
            kind.show(true);
            // The size is 32 pixels because the monitors have 96 pixels per inch.
            EXPECT_EQ(premultiplied(own.picture),
                      premultiplied(MessageImageScaled(QString::fromLatin1(kind.image), 32)));
        }
        PictureAnswers system;
        kind.show(false);
        // For the system box the icon kind is compared, but of its drawing just the presence,
        // since its look depends on the platform's style.
        EXPECT_EQ(system.icon, kind.systemIcon);
        EXPECT_FALSE(system.picture.isNull());
    }
}

TEST_F(MsgDlgMessageTest, CannotSaveNamesTheFileAndItsFolder) {
    ShowMsgCannotSave(QStringLiteral("/work/Road.lay"));
    EXPECT_TRUE(last().labels.contains(
        QStringLiteral("Unable to save the file \u201ERoad.lay\u201D in directory "
                       "\u201E/work\u201D! Check the write permissions in this directory for "
                       "this file or disk write access.")));
    // For a file directly in the root the folder must read "/" and not be empty.
    ShowMsgCannotSave(QStringLiteral("/Road.lay"));
    EXPECT_TRUE(last().labels.last().contains(QStringLiteral("directory \u201E/\u201D")));
}

TEST_F(MsgDlgMessageTest, ALongLineWrapsAtTwoFifthsOfTheWorkArea) {
    // 1399 characters without a line break, far more than one line of the dialog can hold.
    const QString text = QString(QStringLiteral("survey ")).repeated(200).trimmed();
    // The form is built but not run, so it can be measured at leisure; the pointer deletes it.
    std::unique_ptr<TMessageForm> form(CreateMsgDialog(
        Monitors::primary(), text, TMsgDlgType::mtError, ButtonSet({mbOK}), {}, false));
    // Two fifths of the 1920 pixel work area are 768. The lower limit of 700 shows that the lines
    // are really filled, and the height that there are more than five of them.
    EXPECT_LE(form->Message->width(), 768);
    EXPECT_GT(form->Message->width(), 700);
    EXPECT_GT(form->Message->height(), 5 * form->fontMetrics().height());
    const QLabel* image = form->findChild<QLabel*>(QStringLiteral("Image"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(32, 32));
    // The text starts to the right of the picture, without covering it.
    EXPECT_GE(form->Message->x(), image->geometry().right());
}

TEST_F(MsgDlgMessageTest, DialogScalesWithTheMonitorDensityAndTakesCustomCaptions) {
    // 144 pixels per inch are 1.5 times 96, so the 32 pixel picture must become 48 pixels.
    const MonitorInfo dense = MonitorWithPanel({0, 0, 2880, 1620}, 144, true);
    // The caption list is shorter than the button list: its one entry goes to the first button,
    // Yes, and No keeps its standard caption.
    std::unique_ptr<TMessageForm> form(
        CreateMsgDialog(dense, QStringLiteral("Text"), TMsgDlgType::mtConfirmation,
                        ButtonSet({mbYes, mbNo, mbHelp}), {QStringLiteral("&Keep")}, true));
    EXPECT_EQ(form->pixelsPerInch(), 144);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Image"))->size(), QSize(48, 48));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("Yes"))->text(),
              QStringLiteral("&Keep"));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("No"))->text(), QStringLiteral("&No"));
    // Comes from the last argument, which is true here.
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);

    // The button row is centred in the client area.
    const auto* yes = form->findChild<QPushButton*>(QStringLiteral("Yes"));
    const auto* help = form->findChild<QPushButton*>(QStringLiteral("Help"));
    // The gap left of Yes must equal the gap right of Help. QRect::right() is x + width - 1, hence
    // the added 1; the tolerance of one pixel covers an odd remainder.
    EXPECT_NEAR(yes->x(), form->width() - (help->geometry().right() + 1), 1);

    // A custom message has no kind to take a picture or title from, so it shows no picture and
    // bears the application's title.
    std::unique_ptr<TMessageForm> custom(CreateMsgDialog(
        dense, QStringLiteral("Text"), TMsgDlgType::mtCustom, ButtonSet({mbOK}), {}, false));
    EXPECT_EQ(custom->findChild<QLabel*>(QStringLiteral("Image")), nullptr);
    EXPECT_EQ(custom->windowTitle(), ApplicationTitle());
}

TEST_F(MsgDlgMessageTest, WarningGoesUnderItsAnchorOrIsCentredOnTheOwner) {
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    MessageOwnerForm = &owner;
    // Without a parent, so its geometry is in screen coordinates.
    QWidget anchor;
    anchor.setGeometry(300, 400, 100, 20);

    ShowMsgWarning(QStringLiteral("Check the value"), true, &anchor, false);
    EXPECT_EQ(last().bounds.left, 300);
    // The anchor's top of 400 plus its height of 20: the dialog begins right below it, with the
    // left edges in line.
    EXPECT_EQ(last().bounds.top, 420);

    // On the monitor to the right, x exceeds the work-area width: centred.
    anchor.setGeometry(2300, 400, 100, 20);
    ShowMsgWarning(QStringLiteral("Check the value"), true, &anchor, false);
    // The owner covers x = 100 to 899, so the centre is at 499. The vertical check allows one
    // pixel for rounding.
    EXPECT_EQ(last().bounds.center().x(), owner.frameGeometry().center().x());
    EXPECT_NEAR(last().bounds.center().y(), owner.frameGeometry().center().y(), 1);
}

TEST_F(MsgDlgMessageTest, ShowMsgDialogAtKeepsTheDialogOnTheMonitor) {
    ShowMsgDialogAt(QStringLiteral("Here"), TMsgDlgType::mtInformation, ButtonSet({mbOK}), 0, 50,
                    60, QString(), false);
    EXPECT_EQ(last().bounds.left, 50);
    EXPECT_EQ(last().bounds.top, 60);
    // At this corner the dialog would run off the monitor, so it has to be moved left and up.
    ShowMsgDialogAt(QStringLiteral("There"), TMsgDlgType::mtInformation, ButtonSet({mbOK}), 0, 1900,
                    1070, QString(), false);
    EXPECT_EQ(last().bounds.right, 1919);
    // The last row is 1039 and not 1079: the dialog stays clear of the bottom 40 rows of the
    // monitor.
    EXPECT_EQ(last().bounds.bottom, 1039);
}

TEST_F(MsgDlgMessageTest, HelpShowsTheTopicAndKeepsTheDialogOpen) {
    std::pair<int, QString> asked{0, QString()};
    // The handler writes to a local variable, so it has to be removed before the test ends, as the
    // last line does.
    SetHelpContextHandler([&asked](int context, const QString& file) { asked = {context, file}; });
    user.reply(QStringLiteral("Help"));
    // The Help reply opens the topic but gives no result of its own, and the call returns 0.
    EXPECT_EQ(ShowMsgDialogAt(QStringLiteral("?"), TMsgDlgType::mtConfirmation,
                              ButtonSet({mbYes, mbHelp}), 417, -1, -1, QStringLiteral("road.chm"),
                              false),
              0);
    EXPECT_EQ(asked, (std::pair<int, QString>{417, QStringLiteral("road.chm")}));
    SetHelpContextHandler(nullptr);
}

TEST_F(MsgDlgMessageTest, CtrlCCopiesTheDialogAsText) {
    std::unique_ptr<TMessageForm> form(
        CreateMsgDialog(Monitors::primary(), QStringLiteral("Two\nlines"),
                        TMsgDlgType::mtConfirmation, ButtonSet({mbYes, mbNo}), {}, false));
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    // Sent straight to the form, so the test needs neither a visible window nor the keyboard
    // focus.
    QApplication::sendEvent(form.get(), &copy);
    const QString dashes(27, QLatin1Char('-'));
    // Title, text and buttons stand between rows of 27 dashes. The separators end with "\r\n",
    // while the line break inside the message stays "\n". Button captions lose their ampersand and
    // are followed by three spaces, the last one too.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), dashes + "\r\nConfirm\r\n" + dashes +
                                                        "\r\nTwo\nlines\r\n" + dashes +
                                                        "\r\nYes   No   \r\n" + dashes + "\r\n");
}

TEST_F(MsgDlgMessageTest, InputQueryReturnsTheEditedTextOnlyWhenConfirmed) {
    QString value = QStringLiteral("12.5");
    // The typed text has seven characters and the limit is 5, so "12345" is what remains.
    user.reply(ScriptedReply{QStringLiteral("OK"), {}, QStringLiteral("1234567")});
    EXPECT_TRUE(
        InputQueryDlg(nullptr, QStringLiteral("Level"), QStringLiteral("Height:"), value, 5, 10));
    EXPECT_EQ(value, QStringLiteral("12345"));
    EXPECT_EQ(last().title, QStringLiteral("Level"));
    EXPECT_EQ(last().buttonNames, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    EXPECT_EQ(last().defaultButton, QStringLiteral("OK"));

    // The dialog is left without OK although "99" was typed; the value must keep the text from the
    // first call.
    user.reply(ScriptedReply{QString(), {}, QStringLiteral("99")});
    EXPECT_FALSE(
        InputQueryDlg(nullptr, QStringLiteral("Level"), QStringLiteral("Height:"), value, 5, 10));
    EXPECT_EQ(value, QStringLiteral("12345"));
}

// The input dialog's limit counts characters: a surrogate pair counts once
// and is never cut in half.
TEST_F(MsgDlgMessageTest, InputQueryTakesWholeCharactersUpToItsLimit) {
    // One character outside the basic plane: four bytes in UTF-8 and two QChars in a QString, so
    // QString's own length counts it twice.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        const char* why;
        QString typed;
        QString expected;
    };
    // "abcd" and the pair are five characters but six QChars, and must stay whole. In the last
    // case "abc", two pairs and "x" make six characters, so just the "x" is dropped and seven
    // QChars remain.
    const Case cases[] = {
        {"a pair as the last character", "abcd" + smile, "abcd" + smile},
        {"a pair beyond the limit", "abcde" + smile, "abcde"},
        {"five pairs", smile.repeated(6), smile.repeated(5)},
        {"a pair at the limit's edge", "abc" + smile + smile + "x", "abc" + smile + smile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh value for each case, so no text is carried over from the one before.
        QString value;
        user.reply(ScriptedReply{QStringLiteral("OK"), {}, c.typed});
        EXPECT_TRUE(
            InputQueryDlg(nullptr, QStringLiteral("Name"), QStringLiteral("Name:"), value, 5, 10));
        EXPECT_EQ(value, c.expected);
    }
}

TEST_F(MsgDlgMessageTest, ErrorAndConfirmationBoxesRenderToPng) {
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    // Creates the folder itself, along with missing parents; without it the pictures could not be
    // saved.
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    struct Box {
        const char* file;
        TMsgDlgType kind;
        TMsgDlgButtons buttons;
        QString text;
    };
    // The texts hold typographic quotation marks, a line break and an ampersand, so the saved
    // pictures show how these are drawn.
    const Box boxes[] = {
        {"error-box.png", TMsgDlgType::mtError, ButtonSet({mbOK}),
         QStringLiteral(
             "Unable to save the file \u201ERoad.lay\u201D in directory \u201E/work\u201D! "
             "Check the write permissions in this directory for this file or disk "
             "write access.")},
        {"confirmation-box.png", TMsgDlgType::mtConfirmation,
         ButtonSet({mbYes, mbNo, mbCancel, mbYesToAll}),
         QStringLiteral("The band table \u201Eroad.rtb\u201D has changed.\nSave & close it now?")},
    };
    for (const Box& box : boxes) {
        std::unique_ptr<TMessageForm> form(
            CreateMsgDialog(Monitors::primary(), box.text, box.kind, box.buttons, {}, false));
        // grab() draws the form into a picture without showing it on a screen.
        const QImage image = form->grab().toImage();
        const QString path = folder.filePath(QString::fromLatin1(box.file));
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        // Holds where one pixel of the form is one pixel of the picture, since grab() multiplies
        // the size by the device pixel ratio.
        EXPECT_EQ(image.size(), form->size());
        // The text and the picture are drawn: the message area is not one plain colour.
        const QImage message = image.copy(form->Message->geometry());
        // Counts the pixels that differ from the one at (1, 1), which is taken as the background
        // colour. More than 100 are asked for, so a few stray pixels do not pass as text.
        int inked = 0;
        for (int y = 0; y < message.height(); ++y)
            for (int x = 0; x < message.width(); ++x)
                inked += message.pixel(x, y) != image.pixel(1, 1);
        EXPECT_GT(inked, 100) << box.file;
    }
}
