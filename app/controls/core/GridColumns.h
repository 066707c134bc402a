#pragma once

#include "GridColors.h"
#include "LangObjectSetters.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TCellEditor;
class TXStringColumns;
class TXStringGridCore;

// The images of an image column as the model needs them (the view draws them).
class TGridImageList {
public:
    virtual int Count() const = 0;

protected:
    ~TGridImageList() = default;
};

enum TEditMode { emStop, emEditing };

// One column of the data grid: caption, width, colours, fonts, alignment and
// margins, its cell editor, its images, and the flags that lock it, keep
// formatted text or let a header click step its values. The caption lives in
// the grid's header cell, the width in the grid's column widths.
class TXStringColumnItem : public TLangTarget {
public:
    explicit TXStringColumnItem(TXStringColumns& Collection);
    TXStringColumnItem(const TXStringColumnItem&) = delete;
    TXStringColumnItem& operator=(const TXStringColumnItem&) = delete;
    // Releases the editor.
    virtual ~TXStringColumnItem();

    TXStringGridCore& Grid() const;
    int Index() const { return FIndex; }
    // The creation number within the collection minus the grid's column count.
    int OriginalIndex() const;

    // Read from and written to the header cell (Index, 0); " \n" and "\n"
    // become line breaks.
    QString Caption() const;
    void SetCaption(const QString& Value);
    void SetLangCaption(const QString& Caption) override { SetCaption(Caption); }

    int Width() const;
    void SetWidth(int Value);

    QColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(const QColor& Value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);
    Qt::Alignment HeaderAlignment() const { return FHeaderAlignment; }
    void SetHeaderAlignment(Qt::Alignment Value);
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment Value);

    const QFont& HeaderFont() const { return FHeaderFont; }
    QColor HeaderFontColor() const { return FHeaderFontColor; }
    void SetHeaderFont(const QFont& Font, const QColor& FontColor);
    const QFont& Font() const { return FFont; }
    QColor FontColor() const { return FFontColor; }
    void SetFont(const QFont& Font, const QColor& FontColor);
    QColor SavedHeaderFontColor() const { return FSavedHeaderFontColor; }
    QColor SavedFontColor() const { return FSavedFontColor; }
    // The saved font colours of another column (a copied column keeps its look
    // when enabled again).
    void CopySavedFontColors(const TXStringColumnItem& Source);

    bool Enabled() const { return FEnabled; }
    // Disabled columns show their texts in the grey text colour.
    void SetEnabled(bool Value);

    // Margins given and read at 96 PPI, stored in the grid's device pixels.
    int SpaceLeft() const;
    void SetSpaceLeft(int Value);
    int SpaceRight() const;
    void SetSpaceRight(int Value);
    int HeaderSpaceLeft() const;
    void SetHeaderSpaceLeft(int Value);
    int HeaderSpaceRight() const;
    void SetHeaderSpaceRight(int Value);

    bool DrawTextCol() const { return FDrawTextCol; }
    void SetDrawTextCol(bool Value);

    TCellEditor* Editor() const { return FEditor; }
    // Binds the new editor to the grid first (which may raise
    // ECellEditorError, changing nothing), then releases the old one.
    void SetEditor(TCellEditor* Value);

    const TGridImageList* Images() const { return FImages; }
    void SetImages(const TGridImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }
    const QStringList& ImagesStrings() const { return FImagesStrings; }
    void SetImagesStrings(const QStringList& Value) { FImagesStrings = Value; }
    TEditMode ImageEditMode() const { return FImageEditMode; }
    void SetImageEditMode(TEditMode Value) { FImageEditMode = Value; }

    bool LockedForChanges() const { return FLockedForChanges; }
    // The grid's numbering column stays locked whatever the value.
    void SetLockedForChanges(bool Value);
    bool KeepFormatedText() const { return FKeepFormatedText; }
    void SetKeepFormatedText(bool Value) { FKeepFormatedText = Value; }
    bool AllowToInvertValues() const { return FAllowToInvertValues; }
    void SetAllowToInvertValues(bool Value) { FAllowToInvertValues = Value; }

    QColor XclGrayText() const { return FXclGrayText; }
    // Takes the style's colours where the column kept the colours it was
    // created with (the header's button face and window text, the cells'
    // window and window text); IsFixed for a fixed column. A disabled
    // column keeps showing grey text and shows the new colours when enabled.
    void SetStyleColors(bool IsFixed, const TGridStyleColors& Style);

    bool HasImages() const;
    // The image text after S, cycling and skipping empty entries; S itself
    // without images or when S is not an image text.
    QString GetNextImageString(const QString& S) const;
    // What a header click writes: the next image text, the other item of a
    // two-item drop-down editor, else the empty text (no change).
    QString GetNextValue(const QString& S) const;
    // Width from the caption (over HeaderLines lines) and the data texts.
    void AutoFitToContents(int HeaderLines);
    // Every cell empty, from row 0 or from the first data row.
    bool IsEmpty(bool CheckFixedRows) const;
    // The first data row holding exactly StrCell, else −1.
    int FindRow(const QString& StrCell) const;
    // Colours, fonts and caption of another item; no editor, width, flags,
    // margins or images.
    void Assign(const TXStringColumnItem& Source);

private:
    friend class TXStringColumns;

    TXStringColumns& FCollection;
    int FIndex = 0;
    int FId = 0;
    bool FHeaderUseInitialBtnFaceColor;
    bool FHeaderUseInitialWindowTextColor;
    bool FUseInitialWindowsColor;
    bool FUseInitialWindowTextColor;
    QColor FXclGrayText;
    QColor FHeaderColor;
    QFont FHeaderFont;
    QColor FHeaderFontColor;
    Qt::Alignment FHeaderAlignment = Qt::AlignLeft;
    QColor FColor;
    QFont FFont;
    QColor FFontColor;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    TCellEditor* FEditor = nullptr;
    std::int32_t FHeaderSpaceLeft = 0;
    std::int32_t FHeaderSpaceRight = 0;
    std::int32_t FSpaceLeft = 0;
    std::int32_t FSpaceRight = 0;
    bool FDrawTextCol = true;
    bool FEnabled = true;
    QColor FSavedHeaderFontColor;
    QColor FSavedFontColor;
    const TGridImageList* FImages = nullptr;
    std::int32_t FImageIndex = -1;
    QStringList FImagesStrings;
    bool FLockedForChanges = false;
    bool FKeepFormatedText = false;
    bool FAllowToInvertValues = false;
    TEditMode FImageEditMode = emStop;
};

// The column items of a grid, one per grid column, owned by the grid.
class TXStringColumns {
public:
    explicit TXStringColumns(TXStringGridCore& Owner) : FOwner(Owner) {}
    TXStringColumns(const TXStringColumns&) = delete;
    TXStringColumns& operator=(const TXStringColumns&) = delete;

    TXStringGridCore& Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Callers pass a valid index.
    TXStringColumnItem& Items(int Index) const { return *FItems[static_cast<std::size_t>(Index)]; }
    // Item i takes the colours, fonts and caption of the source's item i.
    void Assign(const TXStringColumns& Source);

    // Used by the grid to keep one item per column.
    TXStringColumnItem& Add();
    void DeleteLast();
    void Move(int FromIndex, int ToIndex);
    void Exchange(int Index1, int Index2);

private:
    friend class TXStringColumnItem;
    void Renumber(int From, int To);

    TXStringGridCore& FOwner;
    std::vector<std::unique_ptr<TXStringColumnItem>> FItems;
    int FNextId = 0;
};
