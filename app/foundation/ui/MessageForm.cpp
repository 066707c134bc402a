// The own message dialog: TMessageForm and CreateMsgDialog.
#include "MsgDlg.h"

#include "ApplicationHelp.h"
#include "ApplicationTitle.h"
#include "MessageIcons.h"
#include "MulDiv.h"
#include "ScreenFonts.h"
#include "WrappedTextLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// Rule between the sections of the text that ClipboardText builds.
const QString Dashes = QString(27, QLatin1Char('-'));
const QString LineEnd = QStringLiteral("\r\n");

// Indexed by TMsgDlgBtn, like ButtonResults below, so both tables must keep the order of that
// enumeration. These are object names and not captions: they stay the same in every language.
const char* const ButtonNames[MsgDlgButtonCount] = {
    "Yes", "No",      "OK",       "Cancel", "Abort", "Retry",      "Ignore",
    "All", "NoToAll", "YesToAll", "Help",   "Close", "Iunderstand"};

// Help has no result of its own, as its click opens the help instead of answering the question.
// Iunderstand returns mrOk, so a caller cannot tell it from OK by the result.
constexpr int ButtonResults[MsgDlgButtonCount] = {mrYes,   mrNo,     mrOk,  mrCancel,  mrAbort,
                                                  mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll,
                                                  mrNone,  mrClose,  mrOk};

// Indexed by int(kind), so the order must follow TMsgDlgType. mtCustom has no entry and must not
// be used as an index; CreateMsgDialog guards this with hasIcon.
const char* const KindImages[] = {"MSG_WARNING", "MSG_ERROR", "MSG_INFO", "BBHELP"};

// A custom message has no title of its own and gets the application's. The switch has no default
// label, so a compiler can warn when a new kind is not handled.
QString kindTitle(TMsgDlgType kind) {
    const TMsgDlgTexts& t = MsgDlgTexts();
    switch (kind) {
    case TMsgDlgType::mtWarning:
        return t.titleWarning;
    case TMsgDlgType::mtError:
        return t.titleError;
    case TMsgDlgType::mtInformation:
        return t.titleInformation;
    case TMsgDlgType::mtConfirmation:
        return t.titleConfirm;
    case TMsgDlgType::mtCustom:
        break;
    }
    return ApplicationTitle();
}

// Dialog units: the average width of the letters and their height.
QSize dialogUnits(const QFontMetrics& metrics) {
    // There are 52 letters, so a total width of 416 pixels gives a unit of 8. The units follow the
    // font, and so do all distances derived from them.
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {metrics.horizontalAdvance(letters) / 52, metrics.height()};
}

// Works with the size the form has at the time of the call, so a later resize needs another call.
// Half the frame is subtracted from half the work area: 1920 and 400 pixels give an offset of 760.
void centerInWorkArea(ProgramForm& form, const MonitorInfo& monitor) {
    const QRect frame = form.frameGeometry();
    form.move(monitor.bounds.left + monitor.workArea.width() / 2 - frame.width() / 2,
              monitor.bounds.top + monitor.workArea.height() / 2 - frame.height() / 2);
}

} // namespace

TMessageForm::TMessageForm(QWidget* owner) : ProgramForm(owner) {
    setFont(Screen::MessageFont().font());
}

QString TMessageForm::ClipboardText() const {
    QStringList captions;
    QList<QPushButton*> buttons = findChildren<QPushButton*>();
    // Sorted by horizontal position so that the copied line lists the buttons as they are seen,
    // whatever the order of the child objects.
    std::sort(buttons.begin(), buttons.end(),
              [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    QString line;
    // A caption "&Yes" is written as "Yes" followed by three spaces.
    for (const QPushButton* button : buttons)
        line += QString(button->text()).remove(QLatin1Char('&')) + QStringLiteral("   ");
    // Message is null until CreateMsgDialog sets it; an empty line then takes its place.
    return Dashes + LineEnd + windowTitle() + LineEnd + Dashes + LineEnd +
           (Message ? Message->text() : QString()) + LineEnd + Dashes + LineEnd + line + LineEnd +
           Dashes + LineEnd;
}

void TMessageForm::keyPressEvent(QKeyEvent* event) {
    // The first test covers the platform's own copy shortcut, the second also Ctrl+C with further
    // modifiers, such as Ctrl+Shift+C. The event ends here, while other keys go on to ProgramForm.
    if (event->matches(QKeySequence::Copy) ||
        (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier))) {
        QApplication::beep();
        QGuiApplication::clipboard()->setText(ClipboardText());
        return;
    }
    ProgramForm::keyPressEvent(event);
}

// Measures first and places afterwards: the font gives the units, the units the distances, the
// captions the button width, and all of these the size of the form. The finished form is returned
// without being shown, so the caller can still adjust it.
TMessageForm* CreateMsgDialog(const MonitorInfo& monitor, const QString& text, TMsgDlgType kind,
                              TMsgDlgButtons buttons, const QStringList& captions, bool topMost) {
    auto* form = new TMessageForm;
    if (topMost)
        form->setWindowFlag(Qt::WindowStaysOnTopHint);

    const int ppi = monitor.pixelsPerInch;
    // Puts the form on the target monitor while it still has its initial size. The call is
    // repeated below once the final size is known.
    centerInWorkArea(*form, monitor);
    form->scaleForPPI(ppi);
    const TScreenFont& messageFont = Screen::MessageFont();
    // Replaces the constructor's font by one for this monitor's density. It must be set before the
    // metrics are taken, as every distance below depends on them.
    form->setFont(FontAtDensity(messageFont.name(), messageFont.size(), ppi));
    // 32 pixels at 96 per inch, 48 at 144.
    const int iconSize = MulDiv(32, ppi, 96);

    const bool rightToLeft = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    form->setLayoutDirection(QGuiApplication::layoutDirection());
    form->setBorderStyle(TFormBorderStyle::bsDialog);
    form->setPosition(TPosition::poDesigned);

    const QFontMetrics metrics(form->font());
    const QSize units = dialogUnits(metrics);
    // With units of 8 by 16 pixels both margins are 16, both spacings 20, a button is at least 100
    // wide and 28 high, and buttons stand 8 apart.
    const int hMargin = MulDiv(units.width(), 8, 4);
    const int vMargin = MulDiv(units.height(), 8, 8);
    const int hSpacing = MulDiv(units.width(), 10, 4);
    const int vSpacing = MulDiv(units.height(), 10, 8);
    int buttonWidth = MulDiv(units.width(), 50, 4);
    const int buttonHeight = MulDiv(units.height(), 14, 8);
    const int buttonSpacing = MulDiv(units.width(), 4, 4);

    // Captions of the buttons present, in bit order.
    QList<int> present;
    QStringList buttonCaptions;
    for (int b = 0; b < MsgDlgButtonCount; ++b) {
        if (!HasButton(buttons, TMsgDlgBtn(b)))
            continue;
        const qsizetype k = present.size();
        present.append(b);
        // The caller's captions are counted over the buttons present and not by bit. For Yes, No
        // and Cancel with two captions given, Yes and No take those and Cancel falls back to the
        // language's text.
        buttonCaptions.append(k < captions.size() ? captions[k] : MsgDlgTexts().captions[b]);
        const int captionWidth =
            metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, buttonCaptions.last()).width();
        // All buttons share the width of the widest caption plus 8 pixels. The mnemonic flag keeps
        // the ampersand out of the measurement.
        buttonWidth = std::max(buttonWidth, captionWidth + 8);
    }

    const bool hasIcon = kind != TMsgDlgType::mtCustom;
    // Two fifths of the work area: 768 pixels on a width of 1920.
    const int wrapWidth = 2 * monitor.workArea.width() / 5;
    const QRect textRect = WrappedTextLabel::TextSizeFor(form->font(), text, wrapWidth);
    int blockWidth = textRect.width();
    int blockHeight = textRect.height();
    if (hasIcon) {
        blockWidth += iconSize + hSpacing;
        blockHeight = std::max(blockHeight, iconSize);
    }

    const int n = int(present.size());
    // Three buttons of 100 pixels with gaps of 8 need 316. Without the test for n > 0 an empty row
    // would get a negative width.
    const int rowWidth = n > 0 ? n * buttonWidth + (n - 1) * buttonSpacing : 0;
    const int clientWidth = std::max(blockWidth, rowWidth) + 2 * hMargin;
    form->resize(clientWidth, blockHeight + buttonHeight + vSpacing + 2 * vMargin);
    centerInWorkArea(*form, monitor);

    form->setWindowTitle(kindTitle(kind));
    if (hasIcon) {
        auto* image = new QLabel(form);
        image->setObjectName(QStringLiteral("Image"));
        image->setGeometry(rightToLeft ? clientWidth - hMargin - iconSize : hMargin, vMargin,
                           iconSize, iconSize);
        image->setPixmap(QPixmap::fromImage(
            MessageImageScaled(QString::fromLatin1(KindImages[int(kind)]), iconSize)));
    }

    form->Message = new WrappedTextLabel(text, form);
    form->Message->setObjectName(QStringLiteral("Message"));
    // The block's width minus the text's is the icon with its spacing, or 0 without an icon. An
    // icon of 32, a spacing of 20 and a margin of 16 put the text at 68. Right to left, the same
    // distance is measured from the right edge.
    const int textLeft = blockWidth - textRect.width() + hMargin;
    form->Message->setGeometry(rightToLeft ? clientWidth - textLeft - textRect.width() : textLeft,
                               vMargin, textRect.width(), textRect.height());

    // The last choice is taken without a check that the button is there. If it is absent, no
    // button matches in the loop and the form gets no default button; the same holds for the
    // cancel button. A box with OK alone uses it for both.
    const int defaultButton = HasButton(buttons, mbOK)    ? mbOK
                              : HasButton(buttons, mbYes) ? mbYes
                                                          : mbRetry;
    const int cancelButton = HasButton(buttons, mbCancel) ? mbCancel
                             : HasButton(buttons, mbNo)   ? mbNo
                                                          : mbOK;
    const int top = blockHeight + vMargin + vSpacing;
    int left = (clientWidth - rowWidth) / 2;
    for (int i = 0; i < n; ++i) {
        // Places are filled from the left, so right to left the buttons are taken from the end and
        // the first one stands rightmost. Using k for both lists keeps each caption with its
        // button.
        const int k = rightToLeft ? n - 1 - i : i;
        const int b = present[k];
        auto* button = new QPushButton(buttonCaptions[k], form);
        button->setObjectName(QString::fromLatin1(ButtonNames[b]));
        button->setGeometry(left, top, buttonWidth, buttonHeight);
        left += buttonWidth + buttonSpacing;
        form->setModalResult(button, ButtonResults[b]);
        // The help context and file are read at the click, so they may be set after the dialog is
        // created. Naming the form as context ends the connection when the form is destroyed.
        if (b == mbHelp)
            QObject::connect(button, &QPushButton::clicked, form,
                             [form] { ApplicationHelpContext(form->HelpContext, form->HelpFile); });
        if (b == defaultButton) {
            button->setDefault(true);
            button->setFocus();
        }
        if (b == cancelButton)
            form->setCancelButton(button);
    }
    return form;
}
