// The ribbon part: one tab with a panel per panel definition of the ribbon
// layout, in the XAML form of early hosts or the plain form of the others.
#include "CuixBuilder.h"

#include "CuixXml.h"
#include "WideNumber.h"
#include "WideSplit.h"

namespace sorvan::plugin {

namespace {

// The fields of a BTN or SPLBTN line in their order between semicolons, for example
// BTN;ID_X;LARGE;WITHTEXT;VERT;SPLTEXT. The order of the arguments in buttonFields must follow it.
struct ButtonFields {
    std::u16string keyword, id, size, text, orientation, textHandling;
};

ButtonFields buttonFields(const std::u16string& line) {
    ButtonFields fields;
    WideSplit6(line, u';', fields.keyword, fields.id, fields.size, fields.text, fields.orientation,
               fields.textHandling);
    return fields;
}

// Field 2 and field 3 of a "TAB" line.
std::pair<std::u16string, std::u16string> tabFields(const std::u16string& line) {
    std::u16string keyword, id, name;
    WideSplit3(line, u';', keyword, id, name);
    return {id, name};
}

// Folds size, text and orientation into the single style name of the plain form. LARGE, WITHTEXT
// and HORIZ give LargeWithHorizontalText. Any combination not listed, such as LARGE with WITHTEXT
// but no orientation, ends as SmallWithoutText.
std::u16string plainButtonStyle(const ButtonFields& fields) {
    if (fields.size == u"SMALL") {
        return fields.text == u"WITHTEXT" ? u"SmallWithText" : u"SmallWithoutText";
    }
    if (fields.size == u"LARGE") {
        if (fields.text == u"NOTEXT") {
            return u"LargeWithoutText";
        }
        if (fields.text == u"WITHTEXT") {
            if (fields.orientation == u"VERT") {
                return u"LargeWithText";
            }
            if (fields.orientation == u"HORIZ") {
                return u"LargeWithHorizontalText";
            }
        }
    }
    return u"SmallWithoutText";
}

// The style attributes of the XAML form, together.
std::u16string xamlStyle(const ButtonFields& fields) {
    // Each field is judged on its own, and an unknown value adds no attribute, whereas
    // plainButtonStyle falls back to a default style. The attributes are joined in one string, so
    // callers pass the result as a single entry of their attribute list.
    std::u16string style;
    if (fields.orientation == u"VERT") {
        style += XmlAttribute(u"Orientation", u"Vertical");
    } else if (fields.orientation == u"HORIZ") {
        style += XmlAttribute(u"Orientation", u"Horizontal");
    }
    if (fields.text == u"WITHTEXT") {
        style += XmlAttribute(u"ShowText", u"True");
    } else if (fields.text == u"NOTEXT") {
        style += XmlAttribute(u"ShowText", u"False");
    }
    if (fields.size == u"SMALL") {
        style += XmlAttribute(u"Size", u"Standard");
    } else if (fields.size == u"LARGE") {
        style += XmlAttribute(u"Size", u"Large");
    }
    return style;
}

// Three attributes in one string, used as one entry of an attribute list. The numbers are the same
// as in the ModifiedRev element of writeXamlWorkspace.
const std::u16string kVersions = XmlAttribute(u"MajorVersion", u"17") +
                                 XmlAttribute(u"MinorVersion", u"2") +
                                 XmlAttribute(u"UserVersion", u"1");

// What a layout line stands for. None covers any line that is not recognised; such a line leads to
// no output.
enum class Keyword {
    None,
    Tab,
    EndTab,
    Cfg,
    Row,
    EndRow,
    SubPanel,
    EndSubPanel,
    Separator,
    Button,
    SplitButton,
    EndSplitButton
};

// Keywords followed by fields are recognised by their beginning, the others only when they are the
// entire line, so "ROW;x" counts as None. ENDTAB and ENDSPLBTN begin with END and so are not taken
// for TAB or SPLBTN.
Keyword keywordOf(const std::u16string& line) {
    if (CuixStartsWith(line, u"TAB")) {
        return Keyword::Tab;
    }
    const struct {
        std::u16string_view text;
        Keyword keyword;
    } whole[] = {{u"ROW", Keyword::Row},
                 {u"ENDROW", Keyword::EndRow},
                 {u"SUBPAN", Keyword::SubPanel},
                 {u"ENDSUBPAN", Keyword::EndSubPanel},
                 {u"LINSEPVERT", Keyword::Separator}};
    if (line == u"ENDTAB") {
        return Keyword::EndTab;
    }
    if (CuixStartsWith(line, u"CFG")) {
        return Keyword::Cfg;
    }
    for (const auto& entry : whole) {
        if (line == entry.text) {
            return entry.keyword;
        }
    }
    if (CuixStartsWith(line, u"BTN")) {
        return Keyword::Button;
    }
    if (CuixStartsWith(line, u"SPLBTN")) {
        return Keyword::SplitButton;
    }
    if (CuixStartsWith(line, u"ENDSPLBTN")) {
        return Keyword::EndSplitButton;
    }
    return Keyword::None;
}

// Splits a text in two lines at a blank near its middle.
std::u16string splitNearMiddle(const std::u16string& text) {
    if (text.find(u' ') == std::u16string::npos) {
        return text;
    }
    const std::int64_t middle = std::int64_t(text.size() / 2);
    const std::int64_t size = std::int64_t(text.size());
    // Each step looks one place further out on both sides, the left one first. "Draw thick wall"
    // has 15 characters and the middle 7; the blanks are at 4 and 10, and step 2 tries 5 and then
    // 10, which gives "Draw thick", the break and " wall". The loop stops before index 0, so a
    // leading blank is not used, and by then the right side has reached the end of the text.
    for (std::int64_t step = 0; middle - step >= 1; ++step) {
        for (const std::int64_t at : {middle - step, middle + 1 + step}) {
            if (at < size && text[std::size_t(at)] == u' ') {
                // The break is a character reference, so the text must already be escaped when it
                // comes in; escaping it afterwards would turn the reference into visible
                // characters. The blank itself stays, at the start of the second line.
                return text.substr(0, std::size_t(at)) + u"&#xD;" + text.substr(std::size_t(at));
            }
        }
    }
    return text;
}

} // namespace

std::u16string CCuixBuilder::toolbarName(const std::u16string& id) const {
    // The first line with the id wins. An id that is not found gives an empty name, which
    // writeRibbon takes as a panel without a title. The name is returned unescaped, so callers
    // pass it through XmlNameText.
    for (const ToolbarLine& line : toolbar_) {
        if (line.id == id) {
            return line.name;
        }
    }
    return {};
}

std::u16string CCuixBuilder::ribbonButtonText(const std::u16string& id,
                                              const std::u16string& textHandling) const {
    // Escaping comes first because splitNearMiddle inserts markup of its own. The result is ready
    // for an attribute and must not be escaped again.
    const std::u16string text = XmlNameText(toolbarName(id));
    if (textHandling == u"SPLTEXT") {
        return splitNearMiddle(text);
    }
    const std::size_t blank = text.find(u' ');
    // Keeps the first word and adds an ellipsis, so "Draw wall" becomes "Draw" with the ellipsis.
    // A text without a blank stays whole.
    if (textHandling == u"CUTTEXT" && blank != std::u16string::npos) {
        return text.substr(0, blank) + u"\u2026";
    }
    return text;
}

void CCuixBuilder::writeRibbon() {
    if (!ribbonOn_) {
        return;
    }
    const std::u16string group = XmlValue(group_);
    const std::u16string tabId = XmlValue(u"ID_" + prefix_ + u"_RBN");
    // The panels with a title, in file order.
    std::vector<std::u16string> panels;
    // The tab lists its panels after all the panel sources, so their ids are gathered beforehand.
    // The test for a title must be the same as in the loop below, or the tab would refer to a
    // panel that was left out.
    for (const RibbonLine& line : ribbonLayout_) {
        if (keywordOf(line.text) == Keyword::Tab) {
            const auto [id, name] = tabFields(line.text);
            if (!toolbarName(id).empty()) {
                // The same expression forms the panel's id in writeXamlRibbonLine and
                // writePlainRibbonLine; an id P1 gives P1_RBN in all three.
                panels.push_back(XmlValue(id + u"_RBN"));
            }
        }
    }
    CuixLines& out = ribbon_;
    const bool xaml = xamlForm();
    if (xaml) {
        out.push_back(XmlOpens(6, u"Ribbon"));
        out.push_back(XmlOpens(
            8, u"RibbonContent",
            {XmlAttribute(u"MenuGroupName", group), kVersions,
             XmlAttribute(u"xmlns", u"clr-namespace:Autodesk.AutoCAD.Ribbon;assembly=AcRibbon"),
             XmlAttribute(u"xmlns:aw", u"clr-namespace:Autodesk.Windows;assembly=AdWindows"),
             XmlAttribute(u"xmlns:x", u"http://schemas.microsoft.com/winfx/2006/xaml"),
             XmlAttribute(u"xmlns:av",
                          u"http://schemas.microsoft.com/winfx/2006/xaml/presentation")}));
        out.push_back(XmlOpens(10, u"RibbonContent.PanelSources"));
        out.push_back(XmlOpens(12, u"aw:RibbonPanelSourceCollection"));
    } else {
        out.push_back(XmlOpens(6, u"RibbonRoot"));
        out.push_back(XmlOpens(8, u"RibbonPanelSourceCollection"));
    }

    bool skipping = false;
    for (std::size_t i = 0; i < ribbonLayout_.size(); ++i) {
        const std::u16string& text = ribbonLayout_[i].text;
        if (keywordOf(text) == Keyword::Tab) {
            // Decided anew at each TAB line and kept until the next one. A panel without a title
            // thus loses its rows, buttons and its ENDTAB together, and the remaining tags stay
            // paired.
            skipping = toolbarName(tabFields(text).first).empty();
        }
        // The nesting keywords are tried first because both forms treat them alike. Only when that
        // method returns false does the line go on to the method of its form.
        if (skipping || writeRibbonNestingLine(i)) {
            continue;
        }
        if (xaml) {
            writeXamlRibbonLine(i);
        } else {
            writePlainRibbonLine(i);
        }
    }

    if (xaml) {
        out.push_back(XmlCloses(12, u"aw:RibbonPanelSourceCollection"));
        out.push_back(XmlCloses(10, u"RibbonContent.PanelSources"));
        out.push_back(XmlOpens(10, u"RibbonContent.TabSources"));
        out.push_back(XmlOpens(12, u"RibbonTabSourceCollection"));
        out.push_back(
            XmlOpens(16, u"RibbonTabSource",
                     {XmlAttribute(u"Id", tabId), XmlAttribute(u"Title", group),
                      XmlAttribute(u"Name", group), XmlAttribute(u"Alias", tabId), kVersions}));
        // References follow the file order of the panels. The XAML form names the panel in
        // PanelSourceId, the plain form in PanelId with a UID of its own.
        for (const std::u16string& panel : panels) {
            out.push_back(XmlEmpty(18, u"RibbonPanelSourceReference",
                                   {XmlAttribute(u"PanelSourceId", panel), kVersions}));
        }
        out.push_back(XmlCloses(16, u"RibbonTabSource"));
        out.push_back(XmlCloses(12, u"RibbonTabSourceCollection"));
        out.push_back(XmlCloses(10, u"RibbonContent.TabSources"));
        out.push_back(XmlCloses(8, u"RibbonContent"));
        out.push_back(XmlCloses(6, u"Ribbon"));
    } else {
        out.push_back(XmlCloses(8, u"RibbonPanelSourceCollection"));
        out.push_back(XmlOpens(8, u"RibbonTabSourceCollection"));
        out.push_back(XmlOpens(10, u"RibbonTabSource",
                               {XmlAttribute(u"Text", group), XmlAttribute(u"UID", tabId)}));
        out.push_back(XmlText(12, u"Name", {XmlAttribute(u"xlate", u"true")}, group));
        for (const std::u16string& panel : panels) {
            out.push_back(XmlEmptyTight(12, u"RibbonPanelSourceReference",
                                        {randomUid(), XmlAttribute(u"PanelId", panel)}));
        }
        out.push_back(XmlCloses(10, u"RibbonTabSource"));
        out.push_back(XmlCloses(8, u"RibbonTabSourceCollection"));
        out.push_back(XmlCloses(6, u"RibbonRoot"));
    }
}

bool CCuixBuilder::writeRibbonNestingLine(std::size_t index) {
    // ENDTAB is here without its opening counterpart: the panel's start tag needs attributes that
    // differ between the forms, so the two line writers open it and this method closes it.
    const struct {
        Keyword keyword;
        std::u16string_view element;
        bool opens;
    } nesting[] = {{Keyword::EndTab, u"RibbonPanelSource", false},
                   {Keyword::Row, u"RibbonRow", true},
                   {Keyword::EndRow, u"RibbonRow", false},
                   {Keyword::SubPanel, u"RibbonRowPanel", true},
                   {Keyword::EndSubPanel, u"RibbonRowPanel", false}};
    const RibbonLine& line = ribbonLayout_[index];
    const Keyword keyword = keywordOf(line.text);
    for (const auto& entry : nesting) {
        if (entry.keyword != keyword) {
            continue;
        }
        const bool xaml = xamlForm();
        // Both forms share the element names apart from the prefix, so ROW gives aw:RibbonRow or
        // RibbonRow.
        const std::u16string element = (xaml ? u"aw:" : u"") + std::u16string(entry.element);
        // Only start tags carry attributes: the version numbers in the XAML form, a UID in the
        // plain one. The indent comes from the layout line, so matching lines should have equal
        // indents for a readable file; the nesting itself depends only on their order.
        ribbon_.push_back(entry.opens
                              ? XmlOpens(line.indent, element, {xaml ? kVersions : randomUid()})
                              : XmlCloses(line.indent, element));
        return true;
    }
    return false;
}

void CCuixBuilder::writeXamlRibbonLine(std::size_t index) {
    const RibbonLine& line = ribbonLayout_[index];
    const int d = line.indent;
    CuixLines& out = ribbon_;
    switch (keywordOf(line.text)) {
    case Keyword::Tab: {
        const auto [id, name] = tabFields(line.text);
        const std::u16string panel = XmlValue(id + u"_RBN");
        // The title comes from the toolbar line with this id, the name from field 3 of the TAB
        // line. The panel is left open for the lines that follow until ENDTAB.
        out.push_back(XmlOpens(d, u"aw:RibbonPanelSource",
                               {XmlAttribute(u"Id", panel), XmlAttribute(u"Alias", panel),
                                kVersions, XmlAttribute(u"UID", panel),
                                XmlAttribute(u"Title", XmlNameText(toolbarName(id))),
                                XmlAttribute(u"Name", XmlValue(name))}));
        break;
    }
    case Keyword::Separator: {
        // The line's index makes the id unique within the layout: the separator at index 7 becomes
        // ID_Item1507. Inserting a line above it changes the id.
        const std::u16string id = u"ID_Item" + IntToWideString(std::int32_t(1500 + index));
        out.push_back(XmlEmpty(d, u"aw:RibbonSeparator",
                               {XmlAttribute(u"SeparatorStyle", u"Line"), XmlAttribute(u"Id", id),
                                XmlAttribute(u"Alias", id),
                                XmlAttribute(u"ResizeStyle", u"NoResize"), kVersions}));
        break;
    }
    case Keyword::Button: {
        const ButtonFields fields = buttonFields(line.text);
        const std::u16string id = XmlValue(fields.id);
        // The macro id must be the UID that writeMacro wrote for the command. The style goes in as
        // one entry even when it holds several attributes.
        out.push_back(
            XmlEmpty(d, u"RibbonCommandButton",
                     {XmlAttribute(u"Id", id), XmlAttribute(u"Alias", id), xamlStyle(fields),
                      XmlAttribute(u"Text", ribbonButtonText(fields.id, fields.textHandling)),
                      XmlAttribute(u"ResizeStyle", u"Auto"), kVersions,
                      XmlAttribute(u"RibbonContent.MenuMacroId", id)}));
        break;
    }
    case Keyword::SplitButton: {
        const ButtonFields fields = buttonFields(line.text);
        const std::u16string id = XmlValue(fields.id);
        // Opens four elements, one inside the other. The buttons on the following lines land in
        // the innermost row until ENDSPLBTN closes all four. Unlike a single button, the drop-down
        // gets no Text attribute.
        out.push_back(
            XmlOpens(d, u"aw:RibbonDropDownButton",
                     {XmlAttribute(u"Id", id), XmlAttribute(u"Alias", id), xamlStyle(fields),
                      XmlAttribute(u"ResizeStyle", u"Auto"),
                      XmlAttribute(u"ButtonStyle", u"Flyout"), XmlAttribute(u"ListStyle", u"List"),
                      kVersions, XmlAttribute(u"RibbonContent.MenuMacroId", id)}));
        out.push_back(XmlOpens(d + 2, u"aw:RibbonDropDownButton.PanelSource"));
        out.push_back(XmlOpens(d + 4, u"aw:RibbonPanelSource", {kVersions}));
        out.push_back(XmlOpens(d + 6, u"aw:RibbonRow", {kVersions}));
        break;
    }
    case Keyword::EndSplitButton:
        // Closes in the reverse order of the SPLBTN case. A change to the nesting there has to be
        // mirrored here.
        out.push_back(XmlCloses(d + 6, u"aw:RibbonRow"));
        out.push_back(XmlCloses(d + 4, u"aw:RibbonPanelSource"));
        out.push_back(XmlCloses(d + 2, u"aw:RibbonDropDownButton.PanelSource"));
        out.push_back(XmlCloses(d, u"aw:RibbonDropDownButton"));
        break;
    // CFG lines end here, as only the plain form writes a dialog launcher for them.
    default:
        break;
    }
}

void CCuixBuilder::writePlainRibbonLine(std::size_t index) {
    const RibbonLine& line = ribbonLayout_[index];
    const int d = line.indent;
    CuixLines& out = ribbon_;
    switch (keywordOf(line.text)) {
    case Keyword::Tab: {
        const auto [id, name] = tabFields(line.text);
        const std::u16string panel = XmlValue(id + u"_RBN");
        // The plain form puts the title in the Text attribute and the name and alias in child
        // elements, where the XAML form uses attributes for them all.
        out.push_back(XmlOpens(d, u"RibbonPanelSource",
                               {XmlAttribute(u"UID", panel),
                                XmlAttribute(u"Text", XmlNameText(toolbarName(id))),
                                XmlAttribute(u"HiddenInEditor", u"false")}));
        out.push_back(XmlText(d + 2, u"Name", {XmlAttribute(u"xlate", u"true")}, XmlValue(name)));
        out.push_back(XmlText(d + 2, u"Alias", {}, panel));
        break;
    }
    case Keyword::Cfg: {
        std::u16string keyword, macro;
        // Field 2 names the macro that the launcher runs, so CFG;ID_X gives the CommandID ID_X.
        WideSplit2(line.text, u';', keyword, macro);
        out.push_back(XmlEmptyTight(d, u"DialogBoxLauncher",
                                    {randomUid(), XmlAttribute(u"CommandID", XmlValue(macro)),
                                     XmlAttribute(u"CommandType", u"Macro")}));
        break;
    }
    case Keyword::Separator:
        out.push_back(XmlEmpty(d, u"RibbonSeparator",
                               {randomUid(), XmlAttribute(u"SeparatorStyle", u"Line")}));
        break;
    case Keyword::Button: {
        const ButtonFields fields = buttonFields(line.text);
        const std::u16string macro = XmlAttribute(u"MenuMacroID", XmlValue(fields.id));
        const std::u16string style = XmlAttribute(u"ButtonStyle", plainButtonStyle(fields));
        const std::u16string text =
            XmlAttribute(u"Text", ribbonButtonText(fields.id, fields.textHandling));
        // HostKind2 gets a start and an end tag and an Id that is the same text on each button.
        // The other hosts get one empty element without it.
        if (hostKind_ == HostKind2) {
            out.push_back(XmlOpens(
                d, u"RibbonCommandButton",
                {randomUid(), XmlAttribute(u"Id", u"ZwRibbonCommandButton"), text, style, macro}));
            out.push_back(XmlCloses(d, u"RibbonCommandButton"));
        } else {
            out.push_back(
                XmlEmptyTight(d, u"RibbonCommandButton", {randomUid(), macro, style, text}));
        }
        break;
    }
    case Keyword::SplitButton: {
        const ButtonFields fields = buttonFields(line.text);
        // The buttons that follow become direct children of this element, with no panel or row in
        // between, so a single end tag at ENDSPLBTN is enough. The text and style are worked out
        // as for a single button.
        out.push_back(XmlOpens(
            d, u"RibbonSplitButton",
            {randomUid(), XmlAttribute(u"Text", ribbonButtonText(fields.id, fields.textHandling)),
             XmlAttribute(u"ButtonStyle", plainButtonStyle(fields)),
             XmlAttribute(u"Behavior", u"SplitFollow")}));
        break;
    }
    case Keyword::EndSplitButton:
        out.push_back(XmlCloses(d, u"RibbonSplitButton"));
        break;
    default:
        break;
    }
}

} // namespace sorvan::plugin
