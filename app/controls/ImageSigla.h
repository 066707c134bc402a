#pragma once

#include <QLabel>

// Which icon the logo shows.
enum class TIconType { itAdaptedToBackground, itOnlyMainWithMask, itOnlyMain };

// The program's logo, 40 × 40 at 96 pixels per inch: the masked logo when the
// active style asks for it, else the main icon, drawn from the dark or light
// set of the program's icons at the control's density. It is reloaded when
// the program is activated, the style or the density changes.
class TImageSigla : public QLabel {
    Q_OBJECT
public:
    explicit TImageSigla(QWidget* Parent = nullptr);

    TIconType IconType() const { return FIconType; }
    void SetIconType(TIconType Value);
    // While set, the icon is not reloaded.
    bool StopChange = false;

    // The name of the icon shown ("MAINMASKICON" or "MAINICON"); empty when none.
    const QString& IconName() const { return FIconName; }
    QSize IconSize() const { return FIconSize; }

    // A change of density from D to M pixels per inch: the control keeps its
    // centre and the icon is reloaded.
    void ChangeScale(int M, int D);

protected:
    void changeEvent(QEvent* Event) override;

private:
    void LoadIcon();
    bool LoadNamed(const QString& Name, int DesignSize);

    TIconType FIconType = TIconType::itAdaptedToBackground;
    QString FIconName;
    QSize FIconSize;
};
