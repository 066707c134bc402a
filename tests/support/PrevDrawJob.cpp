/*
 * Writes the layer file, configuration and exchange file of one sheet arrangement job into a
 * folder. The two public writers only prepare the configuration and pick the profile kind; both
 * then go through WriteJobFolder, which returns false as soon as the layer file cannot be opened
 * or the configuration cannot be written. PrevDrawCross builds blocks to pass to them.
 */
#include "PrevDrawJob.h"

#include "ExchangeFileWriter.h"
#include "ProfCfgFile.h"

#include <QFile>

namespace {

// The layer file, the configuration and the exchange file of a job that
// selects the profiles of one kind.
bool WriteJobFolder(const QString& folder, TProfCfgFile& cfg, int TipSelProf,
                    const std::vector<ProfileDataBlock>& blocks) {
    QFile layers(folder + QStringLiteral("/Sorvan.lay"));
    if (!layers.open(QIODevice::WriteOnly))
        return false;
    layers.write("PRF_TAB,Y,PROFILE_TABLES,7,Y,Y\r\nPRF_CODES,Y,PROFILE_CODES,2,Y,Y\r\n"
                 "PRF_PAGE,Y,SHEETS,1,Y,Y\r\nPAGE,Y,SHEET_MARKS,3,Y,Y\r\n");
    layers.close();
    // Set before the configuration is written, since the saved file has to name the layer file
    // just made.
    cfg.CfgFile.DFlay = folder + QStringLiteral("/Sorvan.lay");
    cfg.CfgPlan.IsOrdQDraw = false;
    if (!cfg.WriteCfgToFile(folder + QStringLiteral("/Sorvan.cfg")))
        return false;
    ProfileDataJobValues job = SampleJobValues();
    job.TipSelProf = TipSelProf;
    job.IsDrawPages = true;
    // Whatever the sample values hold in these three lists is dropped before the job is written.
    job.AllValidBlkDecliv.clear();
    job.AllValidBlkCartPL.clear();
    job.AllValidBlkCartPT.clear();
    UseArialAndContinuous(job);
    job.PinsX = 1000;
    job.PinsY = 500;
    return WriteExchangeFile(folder + QStringLiteral("/Entities.lsp"),
                             ExchangeFileLines(job, blocks));
}

} // namespace

bool WritePrevDrawFolder(const QString& folder, const std::vector<ProfileDataBlock>& blocks,
                         bool longitudinal) {
    TProfCfgFile cfg;
    cfg.CfgPT.NumeProf = QStringLiteral("Cross");
    return WriteJobFolder(folder, cfg, longitudinal ? 0 : 1, blocks);
}

bool WritePrevDrawLongFolder(const QString& folder, const std::vector<ProfileDataBlock>& blocks,
                             double splitLength) {
    TProfCfgFile cfg;
    cfg.CfgPL.IsSplitLng = true;
    cfg.CfgPL.DimSplitLng = splitLength;
    return WriteJobFolder(folder, cfg, 0, blocks);
}

ProfileDataBlock PrevDrawCross(const QString& number, double width) {
    ProfileDataBlock block;
    block.Hnd = QStringLiteral("2B") + number;
    block.NrProfil = number;
    // The middle values add up to the width: 12 gives 6, 6 and 0.
    block.Rows = {ExchangeRow(100, width / 2, "S1"), ExchangeRow(100.5, width / 2, "AX"),
                  ExchangeRow(100.2, 0, "S3")};
    block.EndReached = true;
    return block;
}
