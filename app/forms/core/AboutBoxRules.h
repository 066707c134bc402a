#pragma once

#include "FormLangTable.h"

#include <QString>
#include <QUrl>

#include <array>
#include <cstdint>
#include <optional>

class TLangFile;

// The about box without its widgets: its texts, which logo it shows, the
// colour of its left band and what its links may open.

// The texts come from the program's shared about-box texts (AboutBoxTexts(),
// filled by the language set-up); the version caption, which they lack,
// from the form's language table.
inline const QString AboutVersionCaption = QStringLiteral("Version");

// The caption with its "..." replaced by the application's name.
QString AboutBoxCaption(const QString& caption, const QString& appName);

// The designed client size.
inline constexpr int AboutBoxDesignWidth = 564;
inline constexpr int AboutBoxDesignHeight = 501;

// The logo for the density: 300 above 239 pixels per inch, 200 above 143,
// else 100 (the tag of the picture shown).
int AboutLogoTag(int ppi);

// The program's name and short version ("Sorvan V1.2").
QString AboutProgramName(const QString& appName, const QString& shortVersion);

// What the links show and open: the addresses of the web-address table.
struct TAboutLinks {
    QString WebSite;    // product page, shown without its scheme
    QString Email;      // support address, shown without "mailto:"
    QString MakerPage;  // maker's page, shown without its scheme
    QString WebSiteUrl; // the full stored addresses the clicks open
    QString EmailUrl;
    QString MakerPageUrl;
};
// From the product page, the support address and the maker's page as
// stored.
TAboutLinks AboutLinks(const QString& productPage, const QString& supportMail,
                       const QString& makerPage);
// The address a link click may open: a full https or http address with a
// host, or a mailto address; none for anything else (a local file, a
// program, another scheme, an address without scheme).
std::optional<QUrl> AboutLinkUrl(const QString& storedAddress);

// The active style's system colours (RGB) that choose the left band's colour.
struct TAboutStyleColors {
    std::uint32_t BtnHighlight = 0xFFFFFF;
    std::uint32_t Window = 0xFFFFFF;
    std::uint32_t WindowFrame = 0x646464;
    std::uint32_t BtnShadow = 0xA0A0A0;
    std::uint32_t BtnFace = 0xF0F0F0;
    std::uint32_t Light3D = 0xE3E3E3;
    std::uint32_t InfoBk = 0xFFFFE1;
    std::uint32_t InactiveCaption = 0xBFCDDB;
    std::uint32_t MenuBar = 0xF0F0F0;
};
// The band's colour: the button highlight, moved on to other system colours
// while it equals the window's colour (or another colour it would not stand
// out from).
std::uint32_t AboutLeftBandColor(const TAboutStyleColors& colors);

FormLangTable AboutBoxLangTable();
