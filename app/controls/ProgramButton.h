#pragma once

#include <QPushButton>

class QStylePainter;
class TVirtualImageList;

// Where a push button draws its image.
enum class TImageAlignment { iaLeft, iaRight, iaTop, iaBottom, iaCenter };
enum class TButtonStyle { bsPushButton, bsSplitButton };

// Space in pixels around a button's image.
struct TImageMargins {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TImageMargins&, const TImageMargins&) = default;
};

// The program's push button: an optional image from an image list, drawn
// with its margins beside the caption (or centred), and an optional split
// part with a drop-down arrow at the right edge.
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* Parent = nullptr);

    const TVirtualImageList* Images() const { return FImages; }
    void SetImages(const TVirtualImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    const TImageMargins& ImageMargins() const { return FImageMargins; }
    void SetImageMargins(const TImageMargins& Value);
    TImageAlignment ImageAlignment() const { return FImageAlignment; }
    void SetImageAlignment(TImageAlignment Value);
    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle Value);

    // True when the list holds the image of ImageIndex.
    bool HasImage() const;
    // The width of the split part at the button's density; 0 for a push button.
    int SplitWidth() const;
    // The caption's size with room for the image, its margins and the split
    // part.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    // Draws the button's face and the split part's arrow; the area left for
    // image and caption.
    QRect PaintFace(QStylePainter& Painter);
    // Called after the images, their index, margins or the style changed.
    virtual void ImagesChanged() {}

private:
    const TVirtualImageList* FImages = nullptr;
    int FImageIndex = -1;
    TImageMargins FImageMargins;
    TImageAlignment FImageAlignment = TImageAlignment::iaLeft;
    TButtonStyle FStyle = TButtonStyle::bsPushButton;
};

// For every button (nil ones skipped) whose image is not centred: the left
// and right image margins become the given ones (designed at 96 pixels per
// inch) scaled to the button's density.
void SetButtonImageMargin(const QList<TButton*>& LstButton, int ImgLeftMargin, int ImgRightMargin);
