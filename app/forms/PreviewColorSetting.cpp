/*
 * Reads and writes the previews' background colour as one integer entry. Reading passes 0 to
 * DefaultPreviewColor as the range, so the default is also the upper limit.
 */
#include "PreviewColorSetting.h"

#include "MyIniFis.h"

namespace {

const QString PreviewColorSection = QStringLiteral("FormCfgProf setting");
const QString PreviewColorKey = QStringLiteral("Preview BgrColor");

} // namespace

std::uint32_t ReadPreviewColor(const TIniFis& ini) {
    return std::uint32_t(ini.ReadIntegerI(PreviewColorSection, PreviewColorKey,
                                          int(DefaultPreviewColor), 0, int(DefaultPreviewColor)));
}

void WritePreviewColor(TIniFis& ini, std::uint32_t color) {
    ini.WriteInteger(PreviewColorSection, PreviewColorKey, int(color));
}
