/*
 * Works out what the about box shows and opens, from plain values and without widgets. AboutLinks
 * prepares the link texts and their full addresses, while AboutLinkUrl decides separately whether
 * an address may be opened. The logo and band colour follow from the density and the style's
 * colours.
 */
#include "AboutBoxRules.h"

#include <FisWebAdr.h>

#include <initializer_list>

namespace {

using enum LangTextTarget;

// The other texts are the shared about-box texts of the language set-up.
constexpr LangTextLine AboutBoxLines[] = {
    {80, "LabelVers", Caption},
};

bool IsOneOf(std::uint32_t color, std::initializer_list<std::uint32_t> others) {
    for (std::uint32_t other : others)
        if (color == other)
            return true;
    return false;
}

} // namespace

FormLangTable AboutBoxLangTable() {
    return AboutBoxLines;
}

QString AboutBoxCaption(const QString& caption, const QString& appName) {
    QString text = caption;
    return text.replace(QStringLiteral("..."), appName);
}

int AboutLogoTag(int ppi) {
    if (ppi > 239)
        return 300;
    if (ppi > 143)
        return 200;
    return 100;
}

QString AboutProgramName(const QString& appName, const QString& shortVersion) {
    return appName + QStringLiteral(" V") + shortVersion;
}

TAboutLinks AboutLinks(const QString& productPage, const QString& supportMail,
                       const QString& makerPage) {
    TAboutLinks links;
    links.WebSiteUrl = productPage.trimmed();
    links.EmailUrl = supportMail.trimmed();
    links.MakerPageUrl = makerPage.trimmed();
    // The shown texts are cut from the trimmed addresses, so stray blanks cannot hide a prefix.
    links.WebSite = RemoveUrlScheme(links.WebSiteUrl);
    links.Email = RemoveMailtoPrefix(links.EmailUrl);
    links.MakerPage = RemoveUrlScheme(links.MakerPageUrl);
    return links;
}

std::optional<QUrl> AboutLinkUrl(const QString& storedAddress) {
    const QUrl url(storedAddress.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if ((scheme == u"https" || scheme == u"http") && !url.host().isEmpty())
        return url;
    // A mailto address has no host; its recipient is in the path, so the path is checked instead.
    if (scheme == u"mailto" && !url.path().isEmpty() && url.path().contains(u'@'))
        return url;
    return std::nullopt;
}

// With the default colours, BtnHighlight equals Window, so Light3D (0xE3E3E3) is taken and passes
// the later tests.
std::uint32_t AboutLeftBandColor(const TAboutStyleColors& c) {
    std::uint32_t color = c.BtnHighlight;
    if (IsOneOf(color, {c.Window, c.WindowFrame}))
        color = c.Light3D;
    if (IsOneOf(color, {c.Window, c.WindowFrame, c.BtnShadow}))
        color = c.InfoBk;
    // Each test looks at the current colour, not at next, so a colour that already stands out is
    // kept to the end. MenuBar is the last resort and is taken untested.
    for (std::uint32_t next : {c.InactiveCaption, c.Light3D, c.MenuBar})
        if (IsOneOf(color, {c.Window, c.WindowFrame, c.BtnFace, c.BtnShadow}))
            color = next;
    return color;
}
