/*
 * Maps a style's name to a row of display settings: two flags, four colours and an edit size. Row
 * turns one line of literals into a table entry, and the lookup turns a name into an index into
 * that table, which callers then use to read the entry. The table is constant, so it can be read
 * from anywhere without ordering rules between calls. Its length is fixed by StyleInfoCount: more
 * rows than that do not compile, while fewer would leave entries at the end that Row did not fill.
 */
#include "StyleInfoTable.h"

namespace {

// Builds an entry by position, and is constexpr so that the table can be computed at compile time.
// The two flags stand side by side and so do the four colours, so the compiler does not notice two
// swapped arguments; check a new row against this parameter list. "Amakrits", for example, is
// dark, needs the icon mask, and has 0x002A2A2A for the scroll box, 0x00424242 for the title
// panel, 0x004B5046 for ColorMedGray and 0x00E2F765 for the text highlight.
constexpr TPropAdapter Row(const char16_t* name, bool dark, bool iconMask, TColor scrollBox,
                           TColor titlePanel, TColor medGray, TColor textHighlight,
                           TVerticalEditSize editSize) {
    TPropAdapter row;
    row.Name = name;
    // Independent of the mask flag, so neither can be derived from the other: "CopperDark" is dark
    // without a mask, while "Stellar" needs a mask without being dark.
    row.IsDarkStyle = dark;
    row.IconNeedMask = iconMask;
    // Colours are stored as given, with no masking. The top byte therefore survives: it is FF in
    // the 0xFF000000 of "Windows" and 00 in the 0x002A2A2A of "Amakrits".
    row.ColorScrollBoxBkg = scrollBox;
    row.ColorTitlePanelBkg = titlePanel;
    // Given per style and not computed from the dark flag: "Windows10 SlateGray" is dark yet has
    // the same 0x009E948A as the light "Windows". The value need not be a grey either, as
    // 0x00003750 in "Golden Graphite" shows.
    row.ColorMedGray = medGray;
    row.ColorTextHighlight = textHighlight;
    // The braces at the end of a table row make this argument, which is stored whole. Its numbers
    // may be negative, as in {3, -2, 0} for "Tablet Dark".
    row.VerticalEditSize = editSize;
    return row;
}

} // namespace

// clang-format off
const std::array<TPropAdapter, StyleInfoCount> StyleInfoTable{{
    Row(u"Windows", false, false, 0xFF000000, 0xFF000016, 0x009E948A, 0x00FFAA32, {0, 0, 2}),
    Row(u"Amakrits", true, true, 0x002A2A2A, 0x00424242, 0x004B5046, 0x00E2F765, {1, -1, 1}),
    Row(u"Amethyst Kamri", false, false, 0x00E8DFDC, 0x00DDCECA, 0x009E948A, 0x004476EF, {1, -1, 1}),
    Row(u"Aqua Graphite", true, true, 0x00393939, 0x00393939, 0x005A5046, 0x00CC8B0A, {1, 0, 1}),
    Row(u"Aqua Light Slate", false, false, 0x00C6C6C6, 0x00C6C6C6, 0x009E948A, 0x00E4B76B, {2, -2, 0}),
    Row(u"Auric", true, true, 0x00464646, 0x00464646, 0x00808080, 0x003AD9FF, {1, 0, 1}),
    Row(u"Calypso", true, true, 0x004C331B, 0x004C331B, 0x00917D64, 0x00BFBF94, {0, 0, 2}),
    Row(u"Calypso LE", true, true, 0x004C331B, 0x004C331B, 0x00917D64, 0x00D2D8B8, {0, 0, 2}),
    Row(u"Calypso SE", true, true, 0x004C331B, 0x004C331B, 0x00917D64, 0x00ECCEA2, {0, 0, 2}),
    Row(u"Calypso SLE", true, true, 0x004C331B, 0x004C331B, 0x00917D64, 0x00E1C198, {0, 0, 2}),
    Row(u"Carbon", true, true, 0x00545454, 0x00515151, 0x005A5046, 0x00A48136, {2, -2, 0}),
    Row(u"Charcoal Dark Slate", true, true, 0x00000000, 0x00808080, 0x00808080, 0x00A9A9A9, {1, -1, 1}),
    Row(u"Cobalt XEMedia", true, true, 0x002A1A0E, 0x00392212, 0x00463732, 0x009E5412, {0, 0, 2}),
    Row(u"Copper", false, false, 0x00DCDCDC, 0x008F97EC, 0x009E948A, 0x00606BE5, {1, -1, 1}),
    Row(u"CopperDark", true, false, 0x00474747, 0x00474747, 0x00808080, 0x00606BE5, {1, -1, 1}),
    Row(u"Coral", false, false, 0x00A7A7A7, 0x00C8C8C8, 0x009E948A, 0x007DA500, {0, 0, 2}),
    Row(u"Cyan Dusk", false, false, 0x00C2BAB4, 0x00BDB4A7, 0x009E948A, 0x00CFA244, {1, -1, 1}),
    Row(u"Cyan Night", false, false, 0x00C2B6B4, 0x00BDAEA7, 0x009E948A, 0x00BF7A57, {1, -1, 1}),
    Row(u"Diamond", false, false, 0x00C6C6C6, 0x00C6C6C6, 0x009E948A, 0x00CB8424, {0, -1, 1}),
    Row(u"Emerald", false, false, 0x00C8C8C8, 0x00A7A7A7, 0x009E948A, 0x003863CF, {1, -1, 1}),
    Row(u"Emerald Light Slate", false, false, 0x00BFBFBF, 0x00BFBFBF, 0x009E948A, 0x0010A72F, {2, -2, 0}),
    Row(u"Flat UI Light", false, false, 0x00EAEAEA, 0xFF00001C, 0x009E948A, 0x00DEA248, {0, 0, 2}),
    Row(u"Glossy", true, true, 0x00313131, 0x00313131, 0x005A5046, 0x00DE7E30, {0, -1, 1}),
    Row(u"Glow", true, true, 0x00111111, 0x0054483F, 0x005A5046, 0x00BBBD35, {1, -1, 1}),
    Row(u"Golden Graphite", true, true, 0x00393939, 0x005D5D5D, 0x00003750, 0x000A89CD, {2, -1, 1}),
    Row(u"Iceberg Classico", false, false, 0x00F7F3F0, 0x00CDB38C, 0x009E948A, 0x00159CBD, {2, -2, 0}),
    Row(u"Jet", true, true, 0x003E3E3E, 0x003E3E3E, 0x005A5046, 0x00DAB683, {1, -1, 1}),
    Row(u"Lavender Classico", false, false, 0x00BCABAB, 0x00BCABAB, 0x009E948A, 0x000F9DC0, {2, -2, 0}),
    Row(u"Light", false, false, 0x00C6C6C6, 0x00F3E1D5, 0x009E948A, 0x00DBA784, {2, -2, 0}),
    Row(u"Lucky Point", true, true, 0x004E3226, 0x00644639, 0x00847169, 0x00C8BC9E, {0, 0, 2}),
    Row(u"Luna", false, false, 0x00E3CBB8, 0x00E3CBB8, 0x009E948A, 0x0000A7D7, {2, -2, 0}),
    Row(u"Material Oxford Blue", true, true, 0x00483C33, 0x00000000, 0x005A5046, 0x00A1A100, {0, 0, 2}),
    Row(u"Material Oxford Blue SE", true, true, 0x00483C33, 0x00000000, 0x005A5046, 0x00BF7F0A, {0, 0, 2}),
    Row(u"Material Patterns Blue", false, false, 0x00E3D6C6, 0x00D8CBBB, 0x009E948A, 0x00EAA522, {0, 0, 2}),
    Row(u"Metropolis UI Black", true, true, 0x003E3E3E, 0x00373737, 0x00C0C0C0, 0x00A97313, {2, -2, 0}),
    Row(u"Metropolis UI Blue", true, false, 0x00B07D1B, 0x00BF922D, 0x00C0C0C0, 0x00608FEE, {2, -2, 0}),
    Row(u"Metropolis UI Dark", true, true, 0x003E3E3E, 0x00373737, 0x00C0C0C0, 0x00808080, {2, -2, 0}),
    Row(u"Metropolis UI Green", true, false, 0x0090A87E, 0x005F893B, 0x00C0C0C0, 0x001395EF, {2, -2, 0}),
    Row(u"Obsidian", true, false, 0x00676767, 0x00676767, 0x00C0C0C0, 0x004DD7FF, {2, -2, 0}),
    Row(u"Onyx Blue", true, true, 0x001C1C1C, 0x001C1C1C, 0x005A5046, 0x009D7544, {0, 0, 2}),
    Row(u"Puerto Rico", false, false, 0x00DFDDD9, 0x00DCDAD6, 0x009E948A, 0x00A0AA34, {0, 0, 2}),
    Row(u"Radiant", false, false, 0x00F0ECE8, 0x00E8E3DC, 0x009E948A, 0x009D9583, {2, -2, 0}),
    Row(u"Ruby Graphite", true, true, 0x00393939, 0x004C4C4C, 0x00140050, 0x000C0CFF, {2, -1, 1}),
    Row(u"Sapphire Kamri", false, false, 0x00EAE2D6, 0x00FFFFFF, 0x009E948A, 0x004476EF, {1, -1, 1}),
    Row(u"Silver", false, false, 0x00E7E4E4, 0x00FFFFFF, 0x009E948A, 0x0000A7D7, {2, -2, 0}),
    Row(u"Sky", false, false, 0x00C6C6C6, 0x00D8D8D8, 0x009E948A, 0x00DFBA6E, {2, -2, 0}),
    Row(u"Slate Classico", false, false, 0x00ECECEC, 0x00ECECEC, 0x009E948A, 0x0012AFD5, {2, -2, 0}),
    Row(u"Smokey Quartz Kamri", false, false, 0x00DCDCE0, 0x00FFFFFF, 0x009E948A, 0x004375EE, {1, -1, 1}),
    Row(u"Stellar", false, true, 0x00CA8F64, 0x008F5A35, 0x009E948A, 0x00613D24, {0, 0, 2}),
    Row(u"Stellar Dark", false, true, 0x00CA8F64, 0x008F5A35, 0x009E948A, 0x00613D24, {0, 0, 2}),
    Row(u"Sterling", false, false, 0x00A5A5A5, 0x00F6EDE0, 0x009E948A, 0x00D9B57E, {0, 0, 2}),
    Row(u"Tablet Dark", true, true, 0x0046312E, 0x0022181A, 0x00808080, 0x009CBC1A, {3, -2, 0}),
    Row(u"Tablet Light", false, false, 0x00A5A5A5, 0x00D8D8D8, 0x009E948A, 0x00DD843D, {2, -2, 0}),
    Row(u"Turquoise Gray", false, false, 0x00DDDDDD, 0x00FFFFFF, 0x009E948A, 0x00D6B015, {2, -2, 0}),
    Row(u"Vapor", true, true, 0x00393535, 0x00393535, 0x00808080, 0x00C8DC8F, {1, -1, 1}),
    Row(u"Wedgewood Light", false, false, 0x00C6C6C6, 0x00C9C9C9, 0x009E948A, 0x00A7805B, {0, 0, 2}),
    Row(u"Windows10", false, false, 0x00CCCCCC, 0x00CCCCCC, 0x009E948A, 0x00D99138, {1, -1, 1}),
    Row(u"Windows10 BlackPearl", true, true, 0x003E332B, 0x00000000, 0x005A5046, 0x003866F3, {0, 0, 2}),
    Row(u"Windows10 Blue", true, false, 0x00995809, 0x00995809, 0x00C0C0C0, 0x00FFB973, {1, -1, 1}),
    Row(u"Windows10 Blue Whale", true, true, 0x003F2A1C, 0x00312622, 0x005A5046, 0x00F2960C, {0, 0, 2}),
    Row(u"Windows10 Blue Whale LE", true, true, 0x003F2A1C, 0x00312622, 0x00C0C0C0, 0x00F2960C, {0, 0, 2}),
    Row(u"Windows10 Clear Day", false, false, 0x00EBD4B5, 0x00EBD4B5, 0x009E948A, 0x00E8A238, {0, 0, 2}),
    Row(u"Windows10 Dark", true, true, 0x00131313, 0x00333333, 0x005A5046, 0x00B16200, {1, -1, 1}),
    Row(u"Windows10 Green", true, false, 0x00495205, 0x00495205, 0x00C0C0C0, 0x00B8BD8E, {1, -1, 1}),
    Row(u"Windows10 Malibu", false, false, 0x00E6E0CE, 0x00E6E0CE, 0x009E948A, 0x005AA5FF, {0, 0, 2}),
    Row(u"Windows10 Purple", true, false, 0x00632D67, 0x00632D67, 0x00C0C0C0, 0x00CAA2CC, {1, -1, 1}),
    Row(u"Windows10 SlateGray", true, true, 0x002E281B, 0x002E281B, 0x009E948A, 0x00A8AC7D, {1, -1, 1}),
    Row(u"Windows11 MineShaft", true, true, 0x00131313, 0x00333333, 0x005A5046, 0x00B16200, {1, -1, 1}),
    Row(u"Windows11 Modern Dark", true, true, 0x00131313, 0x00333333, 0x005A5046, 0x00B16200, {1, -1, 1}),
    Row(u"Windows11 Modern Light", false, false, 0x00A5A5A5, 0x00D8D8D8, 0x009E948A, 0x00DD843D, {1, -1, 1}),
    Row(u"Windows11 Polar Dark", true, true, 0x004E3226, 0x00644639, 0x00847169, 0x00C8BC9E, {1, -1, 1}),
    Row(u"Windows11 Polar Light", false, false, 0x00F7F3F0, 0x00CDB38C, 0x009E948A, 0x00159CBD, {1, -1, 1}),
    Row(u"Windows11 White Smoke", false, false, 0x00DCDCE0, 0x00FFFFFF, 0x009E948A, 0x004375EE, {1, -1, 1}),
    Row(u"Zircon", false, false, 0x00C9C9C9, 0x00DDDDDD, 0x009E948A, 0x001DBFF4, {0, 0, 2}),
    Row(u"Zircon SE", false, false, 0x00C9C9C9, 0x00DDDDDD, 0x009E948A, 0x00DBC451, {0, 0, 2}),
}};
// clang-format on

int IndexOfStyleInfo(const QString& name) {
    // Scans from the start and compares whole names, with case: "Windows10" does not stop at
    // "Windows", and "auric" does not find "Auric", which has index 5. The first match wins, so a
    // second row with the same name would never be reached. The view wraps the stored name without
    // copying it. Inserting a row moves the index of each row after it, so an index fits only the
    // table it was looked up in.
    for (int i = 0; i < StyleInfoCount; ++i)
        if (name == QStringView(StyleInfoTable[i].Name))
            return i;
    // An unknown name gets the index of "Windows", so the result can always be used on the table
    // without a range check. The caller cannot tell this from a real match on "Windows" except by
    // comparing the names. Whatever row stands first serves as this fallback, so sorting or
    // inserting at the top changes what unknown styles look like.
    return 0;
}
