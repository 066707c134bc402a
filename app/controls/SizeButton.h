#pragma once

#include "ProgramButton.h"
#include "SizedCaption.h"

// A push button that fits its caption to its width (TSizedCaption), beside
// its image and split part.
class TSizeButton : public TButton, public TSizedCaption {
    Q_OBJECT
public:
    explicit TSizeButton(QWidget* Parent = nullptr);

    // The width the button needs for the text: text, image part (image
    // width and its left and right margins, when the list holds the image),
    // split part and 2 pixels.
    int GetLngBtn(const QString& Text) const;

protected:
    std::optional<TCaptionFit> FittedCaption(const QString& Full) const override;
    void ImagesChanged() override { Fit(); }
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    int ImagePart() const;
};
