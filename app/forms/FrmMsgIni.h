#pragma once

#include "FormDisplay.h"
#include "ProgramForm.h"

#include <core/MsgIniRules.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QWidget;

// Says which LISP file to load into the CAD host after installation (the
// installation part) and where the examples were installed, and opens that
// folder. What it shows comes from MsgIniView over the start-up's texts
// (FormMsgIniTexts()); tests reach its controls by their designed names.
class TFormMsgIni : public ProgramForm {
    Q_OBJECT
public:
    explicit TFormMsgIni(bool ShowInstallPart, QWidget* owner = nullptr);

    const TMsgIniView& View() const { return FView; }

protected:
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void ButtonOpenClick();

    TMsgIniView FView;
    QWidget* FPanelInfo1;
    QLineEdit* FEditCaleEx;
    std::optional<TFormDisplayFreeze> FDisplayFreeze; // until the first activation
};

// Mode /H (ShowInstallPart) and mode MSG: the form made as the application's
// form, shown, and ending the message loop when it closes.
std::unique_ptr<QWidget> ShowFirstInstallMsg(bool ShowInstallPart);
