#include "PreviewColorSetting.h"

#include "MyIniFis.h"

namespace {

const QString Section = QStringLiteral("FormCfgProf setting");
const QString Key = QStringLiteral("Preview BgrColor");

} // namespace

std::uint32_t ReadPreviewColor(const TIniFis& ini) {
    return std::uint32_t(
        ini.ReadIntegerI(Section, Key, int(DefaultPreviewColor), 0, int(DefaultPreviewColor)));
}

void WritePreviewColor(TIniFis& ini, std::uint32_t color) {
    ini.WriteInteger(Section, Key, int(color));
}
