/*
 * Loads the options form's saved state from an ini file into a settings object and writes it back
 * under the same sections and keys. Load brings pixel sizes to the density of the screen in use,
 * so the object holds them in current pixels and Apply writes them without scaling. Apply includes
 * ApplyUserChoices, which can also run alone to store the preview colour and the message flags
 * while leaving placement, pane heights and column widths in the file untouched.
 */
#include "FrmCfgProfSettings.h"

#include "IniFormPlacement.h"
#include "MulDiv.h"
#include "MyIniFis.h"
#include "PreviewColorSetting.h"

namespace {

const QString CfgProfSection = QStringLiteral("FormCfgProf setting");
const QString GeneralSection = QStringLiteral("General setting");
// The placement's key of the density its pixel sizes were written at.
const QString DensityKey = QStringLiteral("DPI");
// The keys of GridCols, followed by the column index.
const std::array<QString, 2> GridColKeys{QStringLiteral("GridColPL"), QStringLiteral("GridColPT")};

// Pairs an ini key with the flag it stores through a member pointer, so that Load and
// ApplyUserChoices walk one table and cannot disagree on a key. A further flag needs only a row in
// the table.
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
    // Pixel sizes are rescaled from the density they were written at; a file
    // without a usable one takes the density the placement chose.
    const int written = ini.ReadInteger(CfgProfSection, DensityKey, 0);
    // FormDPI is asked only after the placement has been read, since that reading settles it.
    const int stored = written > 0 ? written : ini.FormDPI();
    // Only the size is rescaled; withSize keeps the top left corner. A width of 800 written at 96
    // becomes 1200 at 144.
    if (written > 0)
        Bounds = Bounds.withSize(MulDiv(Bounds.width(), ppi, written),
                                 MulDiv(Bounds.height(), ppi, written));
    LeftBtnWidth = ini.ReadIntegerScaled(CfgProfSection, QStringLiteral("LeftBtnWidth"),
                                         DesignLeftBtnWidth, ppi, stored);
    HeightPrevPL = ini.ReadIntegerScaled(CfgProfSection, QStringLiteral("HeightPrevPL"),
                                         DesignHeightPrev, ppi, stored);
    HeightPrevPT = ini.ReadIntegerScaled(CfgProfSection, QStringLiteral("HeightPrevPT"),
                                         DesignHeightPrev, ppi, stored);
    LastPagActiv = ini.ReadInteger(CfgProfSection, QStringLiteral("LastPagActiv"), 0);
    ScrollPosVert = ini.ReadInteger(CfgProfSection, QStringLiteral("ScrollPosVert"), 0);
    ScrollPosHorz = ini.ReadInteger(CfgProfSection, QStringLiteral("ScrollPosHorz"), 0);
    PreviewColor = ReadPreviewColor(ini);
    for (const NoShowKey& key : NoShowKeys)
        NoShow.*key.flag = ini.ReadBool(CfgProfSection, QString::fromLatin1(key.key), false);
    // The numbering column keeps its own width: only the band columns are
    // read back.
    for (std::size_t grid = 0; grid < GridCols.size(); ++grid)
        for (qsizetype col = 1; col < GridCols[grid].size(); ++col) {
            // GridCols must already have its columns before loading: the loop fills existing
            // entries and adds none. A missing key gives 0, which leaves the column's present
            // width.
            const int width =
                ini.ReadInteger(CfgProfSection, GridColKeys[grid] + QString::number(col), 0);
            if (width > 0)
                GridCols[grid][col] = MulDiv(width, ppi, stored);
        }
}

void TCfgProfSettings::ApplyUserChoices(TIniFis& ini) const {
    WritePreviewColor(ini, PreviewColor);
    for (const NoShowKey& key : NoShowKeys)
        ini.WriteBool(CfgProfSection, QString::fromLatin1(key.key), NoShow.*key.flag);
}

// The sizes must be in pixels of the given ppi, because only the placement call receives that
// density.
void TCfgProfSettings::Apply(TIniFis& ini, int ppi) const {
    ini.WriteString(GeneralSection, QStringLiteral("VclStyle"), VclStyle);
    WriteIniFormPlacement(&ini, CfgProfSection, ppi, Bounds, WindowState);
    ini.WriteInteger(CfgProfSection, QStringLiteral("LeftBtnWidth"), LeftBtnWidth);
    ini.WriteInteger(CfgProfSection, QStringLiteral("HeightPrevPL"), HeightPrevPL);
    ini.WriteInteger(CfgProfSection, QStringLiteral("HeightPrevPT"), HeightPrevPT);
    ini.WriteInteger(CfgProfSection, QStringLiteral("LastPagActiv"), LastPagActiv);
    ini.WriteInteger(CfgProfSection, QStringLiteral("ScrollPosVert"), ScrollPosVert);
    ini.WriteInteger(CfgProfSection, QStringLiteral("ScrollPosHorz"), ScrollPosHorz);
    ApplyUserChoices(ini);
    for (std::size_t grid = 0; grid < GridCols.size(); ++grid)
        ini.WriteIntItems(CfgProfSection, GridColKeys[grid], GridCols[grid]);
}
