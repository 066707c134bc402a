#pragma once

#include "FormDisplay.h"
#include "ProgramForm.h"

#include <core/AboutBoxRules.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class TImageSigla;
namespace platform {
class Window;
}

// Tells which program and version runs on which platform, with the product's
// and the maker's web pages and the support address as links. Its rules are
// AboutBoxRules'; tests reach its controls by their designed names.
class TFormAboutBox : public ProgramForm {
    Q_OBJECT
public:
    explicit TFormAboutBox(QWidget* owner = nullptr);
    ~TFormAboutBox() override;

    // The labels and the logo for the density.
    void ArrangeLabels(int PPI);
    // As the application's only form (mode ABO): its window published and
    // announced to the CAD main window.
    void AnnounceWindow();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void SetLeftBandColor();
    void OpenLink(const QString& storedAddress);

    TAboutLinks FLinks;
    std::unique_ptr<platform::Window> FWindow;
    QFrame* FShapeLeft;
    QLabel* FImageSigla[3];
    QLabel* FLabelEmail;
    QLabel* FLabelWeb;
    QLabel* FLabelNumeProg;
    QLabel* FLabelInfoWebSite;
    // The product rows' layout and, per row, its caption, colon and value.
    QGridLayout* FRows;
    std::vector<std::array<QLabel*, 3>> FValueRows;
    TImageSigla* FImageSiglaIcon;
    QPushButton* FButtonClose;
    std::optional<TFormDisplayFreeze> FDisplayFreeze; // until the first activation
};

// Shows the about box modally over Owner (the application when none).
void ShowAboutBox(QWidget* Owner);

// A click on the form's logo shows the about box over the form, after the
// form's own step before it (when given).
void OpenAboutBoxOnClick(QWidget* logo, std::function<void()> before = {});

// Mode ABO's form, made, shown as the application's form and ending the
// message loop when it closes.
std::unique_ptr<QWidget> CreateFormAboutBox();
