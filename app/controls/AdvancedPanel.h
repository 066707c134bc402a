#pragma once

#include "LangObjectSetters.h"
#include "TextAlignment.h"

#include <QColor>
#include <QFrame>
#include <QImage>

#include <cstdint>
#include <functional>

class QPainter;

// A container drawn wholly by the program: a border, an outer and an inner
// bevel, a wallpaper and a caption. The sides that carry border and bevels
// are physical ones or relative to the side the panel is aligned to; child
// widgets lie inside what border and bevels leave (the contents margins).

using TPanelSides = std::uint16_t;
enum TPanelSide : TPanelSides {
    psLeft = 1U << 0,
    psRight = 1U << 1,
    psTop = 1U << 2,
    psBottom = 1U << 3,
    psAlign = 1U << 4,
    psAlignOpposite = 1U << 5,
    psNonAlignFirst = 1U << 6,
    psNonAlignLast = 1U << 7,
    psNonAlignPrev = 1U << 8,
    psNonAlignNext = 1U << 9,
};
inline constexpr TPanelSides AllPanelSides = psLeft | psRight | psTop | psBottom;

// The side a form docks the panel to (the toolkit has no such property).
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum class TPanelBorderStyle { bsNone, bsLowered, bsRaised, bsRound, bsFlat };
enum class TPanelBevelStyle {
    bvNone,
    bvLowered,
    bvRaised,
    bvGroove,
    bvBump,
    bvFlatHiLight,
    bvFlatShadow,
    bvFlatDkShadow
};
enum class TPanelWallpaperStyle { wpNone, wpCenter, wpStretch, wpTile };

// The physical sides of Sides under the alignment.
TPanelSides ResolveSides(TPanelSides Sides, TAlign Align);

// The 3-D colours, from the palette.
struct TPanelColors {
    QColor Face, Light, Highlight, Shadow, DkShadow;
    static TPanelColors FromPalette(const QPalette& Palette);
};

// Each painter raises OnChange when a setter changes its value.
class TPanelBorder {
public:
    TPanelSides Sides() const { return FSides; }
    void SetSides(TPanelSides Value);
    TPanelBorderStyle Style() const { return FStyle; }
    void SetStyle(TPanelBorderStyle Value);
    bool BorderColorUse() const { return FBorderColorUse; }
    void SetBorderColorUse(bool Value);
    QColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(const QColor& Value);
    QColor BgrColor() const { return FBgrColor; }
    void SetBgrColor(const QColor& Value);
    std::function<void()> OnChange;

    // Sides and style only.
    void Assign(const TPanelBorder& Source);
    void Paint(QPainter& Canvas, QRect Rect, TPanelSides RectSides,
               const TPanelColors& Colors) const;
    // Rect less the border's width on its sides.
    void InflateRect(QRect& Rect, TPanelSides RectSides) const;

private:
    void Changed();
    TPanelSides FSides = AllPanelSides;
    TPanelBorderStyle FStyle = TPanelBorderStyle::bsNone;
    bool FBorderColorUse = false;
    QColor FBorderColor = QColor(0, 0, 255);
    QColor FBgrColor = Qt::white;
};

class TPanelBevel {
public:
    TPanelSides Sides() const { return FSides; }
    void SetSides(TPanelSides Value);
    TPanelBevelStyle Style() const { return FStyle; }
    void SetStyle(TPanelBevelStyle Value);
    // At least 1; smaller values are refused.
    int Depth() const { return FDepth; }
    void SetDepth(int Value);
    // At least 0; negative values are refused.
    int SpaceOuter() const { return FSpaceOuter; }
    void SetSpaceOuter(int Value);
    int SpaceInner() const { return FSpaceInner; }
    void SetSpaceInner(int Value);
    QColor ColorInside() const { return FColorInside; }
    void SetColorInside(const QColor& Value);
    std::function<void()> OnChange;

    // Sides, style, depth and both spaces.
    void Assign(const TPanelBevel& Source);
    void Paint(QPainter& Canvas, QRect Rect, TPanelSides RectSides,
               const TPanelColors& Colors) const;
    void InflateRect(QRect& Rect, TPanelSides RectSides) const;

private:
    void Changed();
    QColor FColorInside;
    TPanelSides FSides = AllPanelSides;
    TPanelBevelStyle FStyle = TPanelBevelStyle::bvNone;
    int FDepth = 1;
    int FSpaceOuter = 0;
    int FSpaceInner = 0;
};

class TPanelWallpaper {
public:
    const QImage& Bitmap() const { return FBitmap; }
    // Always raises OnChange.
    void SetBitmap(const QImage& Value);
    TPanelWallpaperStyle Style() const { return FStyle; }
    void SetStyle(TPanelWallpaperStyle Value);
    std::function<void()> OnChange;

    void Assign(const TPanelWallpaper& Source);
    // The bitmap placed in Rect by the style; the rest filled with Color.
    void Paint(QPainter& Canvas, const QRect& Rect, const QColor& Color) const;

private:
    QImage FBitmap;
    TPanelWallpaperStyle FStyle = TPanelWallpaperStyle::wpTile;
};

// A panel that fills its inner rectangle with its colour and keeps its
// child widgets inside that rectangle.
class TCustomSimplePanel : public QFrame {
    Q_OBJECT
public:
    explicit TCustomSimplePanel(QWidget* Parent = nullptr);

    QColor Color() const { return FColor; }
    virtual void SetColor(const QColor& Value);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    int PanelID() const { return FPanelID; }
    void SetPanelID(int Value) { FPanelID = Value; }
    bool Locked() const { return FLocked; }
    std::function<void()> OnResize;

    // With Force, the inner rectangle becomes the contents margins.
    virtual void RealignPanel(bool Force);
    // The area for children and content.
    virtual QRect GetInnerRect() const { return rect(); }
    // Resizes the panel (keeping its position) so that the inner area takes
    // that size.
    void SetInnerSize(int AWidth, int AHeight);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    QColor FColor;
    TAlign FAlign = TAlign::alNone;
    int FPanelID = 0;
    bool FLocked = false;
};

class TCustomAdvancedPanel : public TCustomSimplePanel {
    Q_OBJECT
public:
    explicit TCustomAdvancedPanel(QWidget* Parent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
    void SetVerticalAlignment(TVerticalAlignment Value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);

    const TPanelBorder& Border() const { return FBorder; }
    // Sides and style of Value; its BgrColor first takes the panel's colour.
    void SetBorder(TPanelBorder Value);
    const TPanelBevel& BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(const TPanelBevel& Value) { FBevelOuter.Assign(Value); }
    const TPanelBevel& BevelInner() const { return FBevelInner; }
    void SetBevelInner(const TPanelBevel& Value) { FBevelInner.Assign(Value); }
    const TPanelWallpaper& Wallpaper() const { return FWallpaper; }
    void SetWallpaper(const TPanelWallpaper& Value) { FWallpaper.Assign(Value); }
    // The painters themselves, to change one property.
    TPanelBorder& BorderRef() { return FBorder; }
    TPanelBevel& BevelOuterRef() { return FBevelOuter; }
    TPanelBevel& BevelInnerRef() { return FBevelInner; }
    TPanelWallpaper& WallpaperRef() { return FWallpaper; }

    void SetColor(const QColor& Value) override;
    QRect GetInnerRect() const override;
    // A painter changed: realign the children, repaint.
    virtual void PartChanged();

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TAlignment FAlignment = taCenter;
    TVerticalAlignment FVerticalAlignment = TVerticalAlignment::taVerticalCenter;
    bool FShowCaption = true;
    QString FCaption;
    TPanelBorder FBorder;
    TPanelBevel FBevelOuter;
    TPanelBevel FBevelInner;
    TPanelWallpaper FWallpaper;
};

// The panel the forms place; the language layer writes its caption.
class TAdvancedPanel : public TCustomAdvancedPanel, public TLangTarget {
    Q_OBJECT
public:
    explicit TAdvancedPanel(QWidget* Parent = nullptr) : TCustomAdvancedPanel(Parent) {}
    void SetLangCaption(const QString& caption) override { SetCaption(caption); }
};
