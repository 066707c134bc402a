/*
 * Supplies icons by name at a requested size. A collection maps names to indexes and renders them;
 * an image list holds chosen names with their collection indexes and renders each picture on
 * request at its own Width and Height, so a size change needs no rebuilding. The free functions
 * copy lists, derive disabled ones, resize them and put one icon on a label. They do nothing when
 * a list they need is null.
 */
#include "UtilImg.h"

#include "ControlIcons.h"
#include "MulDiv.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

TImageCollection::TImageCollection(bool Dark) : FDark(Dark), FNames(ControlIconNames()) {}

int TImageCollection::IndexOf(const QString& Name) const {
    return static_cast<int>(FNames.indexOf(Name));
}

QSize TImageCollection::SourceSize(int Index) const {
    // An index out of range gives an empty size, which GetSourceImageSize takes as no size known.
    if (Index < 0 || Index >= Count())
        return {};
    return ControlIconSourceSize(FNames[Index]);
}

QImage TImageCollection::Render(int Index, QSize Size) const {
    if (Index < 0 || Index >= Count())
        return {};
    return RenderControlIcon(FNames[Index], Size, FDark);
}

bool TVirtualImageList::Add(const QString& Name) {
    // The collection must be set before names are added; without it, or with an unknown name, the
    // list stays as it was. The same name may be added twice and then takes two positions.
    const int index = ImageCollection ? ImageCollection->IndexOf(Name) : -1;
    if (index < 0)
        return false;
    FItems.push_back({Name, index});
    return true;
}

// Width and Height are not copied here; CopyVirtualImageList sets them itself.
void TVirtualImageList::Assign(const TVirtualImageList& Source) {
    ImageCollection = Source.ImageCollection;
    Scaled = Source.Scaled;
    Disabled = Source.Disabled;
    DisabledGrayscale = Source.DisabledGrayscale;
    DisabledOpacity = Source.DisabledOpacity;
    FItems = Source.FItems;
}

QImage TVirtualImageList::Image(int Index) const {
    if (!ImageCollection || Index < 0 || Index >= Count())
        return {};
    QImage image = ImageCollection->Render(Item(Index).CollectionIndex, QSize(Width, Height));
    if (!Disabled || image.isNull())
        return image;
    // In this format colours are not premultiplied by alpha, so alpha can be lowered without
    // touching them, and each pixel reads as a QRgb.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const double opacity = std::clamp(DisabledOpacity, 0, 255) / 255.0;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int grey = qGray(pixel);
            // The fraction is dropped: alpha 200 at opacity 128 gives 100.39, stored as 100.
            // Transparent pixels stay transparent.
            const int alpha = static_cast<int>(qAlpha(pixel) * opacity);
            line[x] = DisabledGrayscale ? qRgba(grey, grey, grey, alpha)
                                        : qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha);
        }
    }
    return image;
}

void CopyVirtualImageList(const TVirtualImageList* Source, TVirtualImageList* Dest) {
    if (!Source || !Dest)
        return;
    Dest->Width = Source->Width;
    Dest->Height = Source->Height;
    Dest->Assign(*Source);
}

void CopyVirtualImageListAtSourceSize(const TVirtualImageList* Source, TVirtualImageList* Dest) {
    CopyVirtualImageList(Source, Dest);
    if (!Source || !Dest)
        return;
    // Starts from the copied size, which remains when no source size can be found.
    int width = Dest->Width;
    int height = Dest->Height;
    GetSourceImageSize(Dest, width, height);
    SetImageListSize(Dest, width, height);
}

void MakeDisabledVirtualImageList(const TVirtualImageList* Source, TVirtualImageList* Dest,
                                  bool DisabledGrayscale, int DisabledOpacity) {
    if (!Source || !Dest)
        return;
    Dest->Clear();
    // Set before the loop below, because Add looks each name up in the destination's own
    // collection.
    Dest->ImageCollection = Source->ImageCollection;
    Dest->Scaled = Source->Scaled;
    Dest->DisabledGrayscale = DisabledGrayscale;
    Dest->DisabledOpacity = DisabledOpacity;
    Dest->Width = Source->Width;
    Dest->Height = Source->Height;
    Dest->Disabled = true;
    for (int i = 0; i < Source->Count(); ++i)
        Dest->Add(Source->Item(i).Name);
}

// Width and Height are written only on success, so callers fill them with a fallback first. The
// first item's size stands for the whole list.
void GetSourceImageSize(const TVirtualImageList* ImageList, int& Width, int& Height) {
    if (!ImageList || ImageList->Count() == 0 || !ImageList->ImageCollection ||
        ImageList->ImageCollection->Count() == 0)
        return;
    const QSize size = ImageList->ImageCollection->SourceSize(ImageList->Item(0).CollectionIndex);
    if (size.isEmpty())
        return;
    Width = size.width();
    Height = size.height();
}

void ScaleImageListSize(TVirtualImageList* ImageList, bool FromSourceImage, int Numerator,
                        int Denominator) {
    if (!ImageList)
        return;
    int width = ImageList->Width;
    int height = ImageList->Height;
    // Starting from the source size keeps repeated calls from building on each other: 16 scaled by
    // 5/4 is 20 each time, while scaling the current size gives 20 and then 25.
    if (FromSourceImage)
        GetSourceImageSize(ImageList, width, height);
    const int scaledWidth = MulDiv(width, Numerator, Denominator);
    const int scaledHeight = MulDiv(height, Numerator, Denominator);
    // MulDiv gives −1 for a zero denominator or an overflow: the size stays.
    if (scaledWidth > 0 && scaledHeight > 0)
        SetImageListSize(ImageList, scaledWidth, scaledHeight);
}

void SetImageListSize(TVirtualImageList* ImageList, int Width, int Height) {
    if (!ImageList)
        return;
    ImageList->Width = Width;
    ImageList->Height = Height;
}

void ImageListIconToImage(const TVirtualImageList* ImageList, int Index, QLabel* Image) {
    if (!ImageList || !Image)
        return;
    Image->resize(ImageList->Width, ImageList->Height);
    // An index out of range gives a null picture, which empties the label after it has been
    // resized.
    Image->setPixmap(QPixmap::fromImage(ImageList->Image(Index)));
}
