#pragma once

#include "SizedCaption.h"

#include <QCheckBox>

// A check box that fits its caption to its width (TSizedCaption) and
// narrows itself to what a caption that fits needs.
class TSizeCheckBox : public QCheckBox, public TSizedCaption {
    Q_OBJECT
public:
    explicit TSizeCheckBox(QWidget* Parent = nullptr);

    // Text width + 22 pixels (at 96 pixels per inch) for the box and its gap.
    int GetLng(const QString& Text) const;
    // The widest the check box may become: what CaptionBase needs.
    void SetToMaxWidth();

protected:
    std::optional<TCaptionFit> FittedCaption(const QString& Full) const override;
    void CaptionFitted(const QString& Full, const TCaptionFit& Fit) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    // Set while the check box changes its own width.
    bool FStopResize = false;
};
