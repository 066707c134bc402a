/*
 * Shows the program's logo as a label whose picture is rendered anew at each reload. Activation,
 * style and palette changes, a new icon type and a new scale all lead to LoadIcon, which picks the
 * icon name and leaves the rendering to LoadNamed. StopChange blocks that one place and thereby
 * all reloads.
 */
#include "ImageSigla.h"

#include "ControlIcons.h"
#include "FctStyle.h"
#include "MulDiv.h"
#include "ProgramForm.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>

TImageSigla::TImageSigla(QWidget* Parent) : QLabel(Parent) {
    resize(40, 40);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState State) {
                if (State == Qt::ApplicationActive)
                    LoadIcon();
            });
    LoadIcon();
}

void TImageSigla::SetIconType(TIconType Value) {
    if (FIconType == Value)
        return;
    // The type is stored even while StopChange is set; it then shows at the next reload after
    // that.
    FIconType = Value;
    LoadIcon();
}

bool TImageSigla::LoadNamed(const QString& Name, int DesignSize) {
    // At 144 pixels per inch a design size of 40 gives 60 pixels.
    const int size =
        MulDiv(DesignSize, ControlPixelsPerInch(this), ProgramForm::DesignPixelsPerInch);
    const QImage image = RenderControlIcon(Name, QSize(size, size), IsDarkStyle());
    // Failing before anything is set lets the caller try another icon.
    if (image.isNull())
        return false;
    setPixmap(QPixmap::fromImage(image));
    FIconName = Name;
    FIconSize = image.size();
    return true;
}

void TImageSigla::LoadIcon() {
    if (StopChange)
        return;
    // Cleared first, so that a failed load leaves no stale picture or name.
    clear();
    FIconName.clear();
    FIconSize = {};
    switch (FIconType) {
    case TIconType::itOnlyMainWithMask:
        LoadNamed(QStringLiteral("MAINMASKICON"), 40);
        break;
    case TIconType::itOnlyMain:
        LoadNamed(QStringLiteral("MAINICON"), 32);
        break;
    case TIconType::itAdaptedToBackground:
        // The main icon serves both when the style does not ask for the masked logo and when that
        // logo cannot be rendered.
        if (!GetStyleLogoFlag() || !LoadNamed(QStringLiteral("MAINMASKICON"), 40))
            LoadNamed(QStringLiteral("MAINICON"), 32);
        break;
    }
    update();
}

void TImageSigla::ChangeScale(int M, int D) {
    if (M <= 0 || D <= 0)
        return;
    const QRect old = geometry();
    const QSize scaled(MulDiv(old.width(), M, D), MulDiv(old.height(), M, D));
    // Going from 96 to 144, the 40 pixel control becomes 60 wide around the same centre. This
    // happens even when StopChange holds back the icon.
    setGeometry(QRect(old.center() - QPoint(scaled.width() / 2, scaled.height() / 2), scaled));
    LoadIcon();
}

void TImageSigla::changeEvent(QEvent* Event) {
    if (Event->type() == QEvent::StyleChange || Event->type() == QEvent::PaletteChange)
        LoadIcon();
    QLabel::changeEvent(Event);
}
