#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class QLabel;

// The named icons of one style (the light or the dark set of the program's
// icons).
class TImageCollection {
public:
    explicit TImageCollection(bool Dark);

    bool Dark() const { return FDark; }
    int Count() const { return static_cast<int>(FNames.size()); }
    // The index of the name; −1 when the collection does not hold it.
    int IndexOf(const QString& Name) const;
    QString Name(int Index) const { return FNames.value(Index); }
    // The picture's own size; empty for an index outside the collection.
    QSize SourceSize(int Index) const;
    // The picture drawn at that size; a null image for a bad index.
    QImage Render(int Index, QSize Size) const;

private:
    bool FDark;
    QStringList FNames;
};

// A list of images of one size drawn from a collection by name, with an
// optional disabled variant (grey and faded).
class TVirtualImageList {
public:
    struct TItem {
        QString Name;
        int CollectionIndex = -1;
    };

    const TImageCollection* ImageCollection = nullptr;
    int Width = 16;
    int Height = 16;
    bool Scaled = true;
    bool Disabled = false;
    bool DisabledGrayscale = false;
    // 0 (invisible) to 255 (opaque).
    int DisabledOpacity = 125;

    int Count() const { return static_cast<int>(FItems.size()); }
    const TItem& Item(int Index) const { return FItems[static_cast<std::size_t>(Index)]; }
    // Adds the collection's image of that name; false when it holds none.
    bool Add(const QString& Name);
    void Clear() { FItems.clear(); }
    // Takes the collection, settings and images of Source (not its size).
    void Assign(const TVirtualImageList& Source);
    // Image Index at the list's size; a null image for a bad index.
    QImage Image(int Index) const;

private:
    std::vector<TItem> FItems;
};

// The image lists a data module hands over together.
using TLstVirtualImageList = std::vector<TVirtualImageList*>;

// Dest takes Source's size, then Source; nothing without a Source.
void CopyVirtualImageList(const TVirtualImageList* Source, TVirtualImageList* Dest);
// Dest takes Source at its images' own size (GetSourceImageSize), whatever
// density a form left a shared Source at.
void CopyVirtualImageListAtSourceSize(const TVirtualImageList* Source, TVirtualImageList* Dest);
// Dest becomes the disabled variant of every image of Source, in order.
void MakeDisabledVirtualImageList(const TVirtualImageList* Source, TVirtualImageList* Dest,
                                  bool DisabledGrayscale, int DisabledOpacity);
// The source size of the collection image that the list's first image uses;
// Width and Height are left as they were when there is none.
void GetSourceImageSize(const TVirtualImageList* ImageList, int& Width, int& Height);
// The list's size (or its first source image's) × Numerator / Denominator.
void ScaleImageListSize(TVirtualImageList* ImageList, bool FromSourceImage, int Numerator,
                        int Denominator);
void SetImageListSize(TVirtualImageList* ImageList, int Width, int Height);
// The image control takes the list's size and shows image Index.
void ImageListIconToImage(const TVirtualImageList* ImageList, int Index, QLabel* Image);
