// The builder's output: the package (the template package with the parts
// added at its root) or the single customisation file. The old output is
// replaced only once the new one is complete.
#include "CuixBuilder.h"

#include "CuixPackaging.h"
#include "CuixXml.h"
#include "FilePaths.h"
#include "LineFiles.h"
#include "TextStream.h"
#include "ZipArchive.h"

#include <AtomicFile.h>
#include <TextFile.h>

#include <optional>

namespace sorvan::plugin {

namespace {

// The entry names carry no folder, which puts the parts at the root of the archive. The lines are
// encoded at the time of the call, so a list must be complete before it is passed in.
ZipEntry part(const char* name, const CuixLines& lines) {
    return {name, platform::encodeTextLines(lines, platform::TextEncoding::Utf8)};
}

} // namespace

std::u16string CCuixBuilder::ContentTypesLine() {
    std::u16string line = u"<?xml version=\"1.0\" encoding=\"utf-8\"?><Types xmlns=\""
                          u"http://schemas.openxmlformats.org/package/2006/content-types\">";
    // Open Packaging Conventions give each part a content type, here chosen by extension. A part
    // with a new extension needs a row of its own.
    const std::u16string_view types[][2] = {
        {u"cui", u"text/xml"},
        {u"rels", u"application/vnd.openxmlformats-package.relationships+xml"},
        {u"xml", u"text/xml"},
        {u"png", u"image/png"}};
    for (const auto& [extension, contentType] : types) {
        line += XmlEmpty(
            0, u"Default",
            {XmlAttribute(u"Extension", extension), XmlAttribute(u"ContentType", contentType)});
    }
    return line + u"</Types>";
}

std::u16string CCuixBuilder::CultureCode(const std::u16string& outputPath) {
    const std::u16string name = CuixLower(BaseNameOf(outputPath));
    const struct {
        std::u16string_view part;
        std::u16string_view code;
    } cultures[] = {
        {u"deutsch", u"de-DE"},       {u"english", u"en-US"},     {u"espanol", u"es-ES"},
        {u"fran\u00e7ais", u"fr-FR"}, {u"francais", u"fr-FR"},    {u"italiano", u"it-IT"},
        {u"portugues", u"pt-PT"},     {u"rom\u00e2na", u"ro-RO"}, {u"romana", u"ro-RO"}};
    // The first language word found in the lower-case file name decides, so a name such as
    // Menu_Deutsch gives de-DE. The table must stay in lower case, and a name without a known word
    // falls back to en-US.
    for (const auto& culture : cultures) {
        if (CuixContains(name, culture.part)) {
            return std::u16string(culture.code);
        }
    }
    return u"en-US";
}

CuixLines CCuixBuilder::assembleSingleFile() const {
    // Starts from the lines already in singleFile_. writeOutput stores the finished document back
    // there, so it must run only once per build, after the part writers have filled their lists.
    CuixLines lines = singleFile_;
    lines.push_back(
        XmlOpens(0, u"CustSection", {XmlAttribute(u"xml:lang", CultureCode(outputPath_))}));
    if (xamlForm()) {
        lines.push_back(XmlEmpty(
            2, u"FileVersion",
            {XmlAttribute(u"MajorVersion", u"0"), XmlAttribute(u"MinorVersion", u"5"),
             XmlAttribute(u"IncrementalVersion", u"1"), XmlAttribute(u"UserVersion", u"1")}));
    }
    lines.insert(lines.end(), workspace_.begin(), workspace_.end());
    lines.push_back(XmlOpens(2, u"MenuGroup", {XmlAttribute(u"Name", XmlValue(group_))}));
    lines.insert(lines.end(), menuGroup_.begin(), menuGroup_.end());
    lines.push_back(u"    <MenuRoot>");
    // The order of the list is the order in the file. Each list brings its own root element, and
    // ribbon_ adds nothing when it is empty.
    for (const CuixLines* part : {&popMenus_, &toolbars_, &ribbon_}) {
        lines.insert(lines.end(), part->begin(), part->end());
    }
    lines.push_back(u"    </MenuRoot>");
    lines.push_back(u"  </MenuGroup>");
    lines.push_back(u"</CustSection>");
    return lines;
}

bool CCuixBuilder::writeOutput() {
    if (package_) {
        return writePackage();
    }
    singleFile_ = assembleSingleFile();
    // The call works on a copy, so singleFile_ keeps the assembled lines whatever happens to its
    // argument.
    CuixLines lines = singleFile_;
    return WriteLinesFile(outputPath_, 1, lines, u"w", u"UTF-8") == 1;
}

bool CCuixBuilder::writePackage() {
    // These names must match the entries of the parts list below. The package info lists itself as
    // well, but not [Content_Types].xml.
    for (const std::u16string_view name :
         {u"WorkspaceRoot.cui", u"PopMenuRoot.cui", u"ToolbarRoot.cui", u"RibbonRoot.cui",
          u"MenuGroup.cui", u"Menu_Package_Info.xml"}) {
        packageInfo_.push_back(
            XmlEmpty(2, u"PartData",
                     {XmlAttribute(u"PartData_Name", u"/" + std::u16string(name)),
                      XmlAttribute(u"PartData_Modified", XmlValue(timeStamp_))}));
    }
    // The list has to be closed before the parts are built, because part() encodes packageInfo_ as
    // it stands.
    packageInfo_.push_back(u"</MenuPackageParts>");

    // The template supplies everything the builder does not write. If it cannot be read, the
    // method fails before the output file is touched.
    const std::optional<std::string> base = ReadFileBytes(FileSystemPath(templatePath_));
    if (!base) {
        return false;
    }
    const std::vector<ZipEntry> parts = {part("WorkspaceRoot.cui", workspace_),
                                         part("PopMenuRoot.cui", popMenus_),
                                         part("ToolbarRoot.cui", toolbars_),
                                         part("RibbonRoot.cui", ribbon_),
                                         part("MenuGroup.cui", menuGroup_),
                                         part("Menu_Package_Info.xml", packageInfo_),
                                         part("[Content_Types].xml", {ContentTypesLine()})};
    // The template's entries with the same names are replaced by these parts; its other entries
    // are carried over.
    const std::optional<std::string> package = ZipWithEntries(*base, parts);
    return package && platform::replaceFileContent(FileSystemPath(outputPath_), *package);
}

} // namespace sorvan::plugin
