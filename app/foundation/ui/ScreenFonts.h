#pragma once

#include <QFont>
#include <QString>

#include <functional>

// One of the screen-wide fonts (menus, messages, hints): a name and a size in
// points at a pixel density. Every change of name, size or density runs
// OnChange, unless notifications are suspended.
class TScreenFont {
public:
    TScreenFont(QString name, int size, int pixelsPerInch);

    QString name() const { return name_; }
    int size() const { return size_; }
    int pixelsPerInch() const { return pixelsPerInch_; }

    void setName(const QString& name);
    void setSize(int size);
    void setPixelsPerInch(int pixelsPerInch);

    // The font with its pixel size taken from the size and the density:
    // size × density / 72.
    QFont font() const;
    // The same font at another density.
    QFont fontAt(int pixelsPerInch) const;

    std::function<void()> OnChange;

private:
    void changed();

    QString name_;
    int size_;
    int pixelsPerInch_;
};

// The screen's three fonts; they start as the desktop's general font at 9
// points and the screen's density.
namespace Screen {
TScreenFont& MenuFont();
TScreenFont& MessageFont();
TScreenFont& HintFont();
} // namespace Screen

// A font of `points` points at `pixelsPerInch`, sized in pixels.
QFont FontAtDensity(const QString& family, int points, int pixelsPerInch);
// A form's own font in pixels at its density, so that it scales with the
// form: the named font when a name and a size are given, else the
// application's font.
QFont FormFontAtDensity(const QString& family, int points, int pixelsPerInch);
