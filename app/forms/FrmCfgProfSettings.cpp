#include "FrmCfgProfSettings.h"

#include "IniFormPlacement.h"
#include "MyIniFis.h"

namespace {

const QString CfgProfSection = QStringLiteral("FormCfgProf setting");
const QString GeneralSection = QStringLiteral("General setting");

struct NoShowKey {
    const char* key;
    bool TCfgProfNoShow::*flag;
};
constexpr NoShowKey NoShowKeys[] = {
    {"NoShowMsgScara1", &TCfgProfNoShow::Scara1},
    {"NoShowMsgScara2", &TCfgProfNoShow::Scara2},
    {"NoShowMsgDblRow", &TCfgProfNoShow::DblRow},
    {"NoShowMsgDblCod", &TCfgProfNoShow::DblCod},
};

} // namespace

void TCfgProfSettings::Load(TIniFis& ini, int ppi, const QString& activeStyle) {
    VclStyle = ini.ReadString(GeneralSection, QStringLiteral("VclStyle"), activeStyle);
    ReadIniFormPlacement(&ini, CfgProfSection, Bounds, WindowState);
    LeftBtnWidth = ini.ReadIntegerScaled(CfgProfSection, QStringLiteral("LeftBtnWidth"),
                                         DesignLeftBtnWidth, ppi, ini.FormDPI());
    LastPagActiv = ini.ReadInteger(CfgProfSection, QStringLiteral("LastPagActiv"), 0);
    ScrollPosVert = ini.ReadInteger(CfgProfSection, QStringLiteral("ScrollPosVert"), 0);
    ScrollPosHorz = ini.ReadInteger(CfgProfSection, QStringLiteral("ScrollPosHorz"), 0);
    PreviewColor = std::uint32_t(
        ini.ReadIntegerI(CfgProfSection, QStringLiteral("Preview BgrColor"), 0, 0, 0xFFFFFF));
    for (const NoShowKey& key : NoShowKeys)
        NoShow.*key.flag = ini.ReadBool(CfgProfSection, QString::fromLatin1(key.key), false);
}

void TCfgProfSettings::Apply(TIniFis& ini, int ppi) const {
    ini.WriteString(GeneralSection, QStringLiteral("VclStyle"), VclStyle);
    WriteIniFormPlacement(&ini, CfgProfSection, ppi, Bounds, WindowState);
    ini.WriteInteger(CfgProfSection, QStringLiteral("LeftBtnWidth"), LeftBtnWidth);
    ini.WriteInteger(CfgProfSection, QStringLiteral("LastPagActiv"), LastPagActiv);
    ini.WriteInteger(CfgProfSection, QStringLiteral("ScrollPosVert"), ScrollPosVert);
    ini.WriteInteger(CfgProfSection, QStringLiteral("ScrollPosHorz"), ScrollPosHorz);
    ini.WriteInteger(CfgProfSection, QStringLiteral("Preview BgrColor"), int(PreviewColor));
    for (const NoShowKey& key : NoShowKeys)
        ini.WriteBool(CfgProfSection, QString::fromLatin1(key.key), NoShow.*key.flag);
}
