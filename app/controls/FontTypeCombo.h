#pragma once

#include <QComboBox>
#include <QIcon>
#include <QString>

#include <array>

class TFontLst;

// A drop-down list of fonts that shows each font's kind left of its name: a
// square as high as the item, shrunk by a pixel on each side, with the
// picture of a TrueType or a stroke (SHX) font, none for the other kinds; the
// name 4 pixels (at 96 pixels per inch) right of it. Each item keeps its
// "NAME;FILE" text as the configurations store it.
class TFontTypeCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TFontTypeCombo(QWidget* Parent = nullptr);

    // The catalogue's fonts, in its order.
    void Fill(const TFontLst& Fonts);
    // Selects the catalogue's entry of a "name;file" text: by its name, its
    // file, the name's other SHX forms, else the catalogue's default font.
    // When none of them is listed, the font is added as stored.
    void SelectFont(const TFontLst& Fonts, const QString& NameAndFile);
    // The "NAME;FILE" text of the chosen item; empty with none.
    QString SelectedNameAndFile() const;
    // Selects the item of exactly this "name;file" text. A font that is not
    // listed (not installed here) is added as it is stored and shown as
    // missing, in italics and the disabled text colour, so that it is kept
    // until the user chooses another.
    void SelectStoredFont(const QString& NameAndFile);
    bool IsMissingFont(int Index) const;

private:
    void AddFont(const QString& Name, const QString& NameAndFile, int Type);

    // By font kind (TFontType).
    std::array<QIcon, 4> FIcons;
};
