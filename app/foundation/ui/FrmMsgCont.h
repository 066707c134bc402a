#pragma once

#include "Monitors.h"
#include "ProgramForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <optional>

enum class TDlgImageType { itConfirmation, itWarning, itInformation, itThanks };

// The texts, font and placement shared by every option dialog.
struct TMsgContShared {
    QString confirmation = QStringLiteral("Confirmation");
    QString warning = QStringLiteral("Warning");
    QString information = QStringLiteral("Information");
    QString thanks = QStringLiteral("Thanks!");
    QString doNotShowAgain = QStringLiteral("Do not show this message again");
    QString yes = QStringLiteral("&Yes");
    QString no = QStringLiteral("&No");
    QString ok = QStringLiteral("OK");
    QString cancel = QStringLiteral("Cancel");
    QString applyForAll = QStringLiteral("Apply for all");
    // Empty and 0 keep the dialog's design font.
    QString fontName;
    int fontSize = 0;

    // Where the next dialog goes: at the last place or at its owner's centre.
    bool nextAtLastPlace = false;
    // Where the last dialog was closed.
    struct LastPlace {
        int left = 0;
        int top = 0;
        MonitorInfo monitor;
    };
    std::optional<LastPlace> lastPlace;
};
TMsgContShared& MsgContShared();

// A question or note with a check box ("Do not show this message again" or
// "Apply for all") whose state the dialog hands back.
class TFormMsgCont : public ProgramForm {
    Q_OBJECT
public:
    explicit TFormMsgCont(QWidget* owner = nullptr);

    QWidget* PanelMsg;
    QLabel* ImageSymbol;
    QLabel* LabelMsg;
    QWidget* PanelBtn;
    QPushButton* ButtonNo;
    QPushButton* ButtonCancel;
    QCheckBox* CheckBoxNoShow;
    QPushButton* ButtonYes;

    // The state of the check box when the dialog closed with Yes (or OK), or
    // with No when the box means "Apply for all".
    bool CheckNoShow = false;

    void SetValueForm(const QString& msgTxt, const QString& formCaption, TDlgImageType dlgImageType,
                      bool applyForAll);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void FormClose();
    void ButtonYesClick();
    void ButtonNoClick();
    int scaled(int designPixels) const;
    // Lays the panels and the message label out in the client area.
    void arrange();
    // Centred on the owner window it was placed on, at its size now.
    void centreOnOwner();

    bool labelTopAligned_ = false;
    // The owner window the dialog is centred on; none when it opens at its
    // last place or the work area's centre.
    QPointer<QWidget> centredOn_;
    bool FApplyForAll = false;
    bool FSaveLastPos = false;
};

// Shows the dialog modally and returns 6 (Yes or OK), 7 (No) or 2 (Cancel or
// closed); CheckNoShow receives the dialog's CheckNoShow.
int ShowMsgContDlg(QWidget* owner, bool atLastPlace, bool topMost, const QString& msgTxt,
                   const QString& formCaption, TDlgImageType dlgImageType, bool& checkNoShow,
                   bool applyForAll);
