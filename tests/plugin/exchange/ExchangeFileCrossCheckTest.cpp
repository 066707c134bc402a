// The reviewed exchange file of the plug-in's tests (qvwp on road.dxf), read
// with the main program's reader: the job values, the profiles and their
// stations as the plug-in wrote them.
#include "ProfileDataFile.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

struct Blocks : TProfileDataReceiver {
    void JobValues(const ProfileDataJobValues& values) override { job = values; }
    void Block(const ProfileDataBlock& block) override { read.push_back(block); }

    std::optional<ProfileDataJobValues> job;
    std::vector<ProfileDataBlock> read;
};

QStringList names(const ProfileDataBlock& block) {
    QStringList list;
    for (const ProfileDataRow& row : block.Rows)
        list << row.PtName;
    return list;
}

TEST(ExchangeFileCrossCheck, MainProgramReadsTheProfilesAndStationsWritten) {
    Blocks blocks;
    const QString file = QStringLiteral(PLUGIN_TEST_DATA "/exchange/Entities.lsp");
    ASSERT_EQ(ReadProfileDataFile(file, blocks), ProfileDataResult::Read);
    ASSERT_TRUE(blocks.job);
    EXPECT_TRUE(blocks.job->IsDrawPages);
    EXPECT_EQ(blocks.job->TipSelProf, 2);
    EXPECT_EQ(blocks.job->PinsY, -250.5);
    EXPECT_EQ(blocks.job->TipLinCnxProfPT, QStringLiteral("HIDDEN"));
    EXPECT_EQ(blocks.job->AllGenLTscale, 0.5);
    ASSERT_EQ(blocks.read.size(), 3u);

    const ProfileDataBlock& l1 = blocks.read[0];
    EXPECT_TRUE(l1.EndReached);
    EXPECT_TRUE(l1.IsProfLong);
    EXPECT_EQ(l1.NrProfil, QStringLiteral("L1"));
    EXPECT_FALSE(l1.HasZref);
    EXPECT_EQ(names(l1), QStringList({"A1", "A2", "A3"}));
    ASSERT_EQ(l1.Rows.size(), 3u);
    EXPECT_EQ(l1.Rows[0].Dnext, 40.0);
    EXPECT_EQ(l1.Rows[1].Dnext, 50.0);
    EXPECT_EQ(l1.Rows[1].NrSect, QStringLiteral("S1"));
    EXPECT_EQ(l1.Rows[2].Z, 103.25);

    const ProfileDataBlock& l2 = blocks.read[1];
    EXPECT_EQ(l2.NrProfil, QStringLiteral("L2"));
    EXPECT_EQ(l2.KMM, 120.0);
    EXPECT_TRUE(l2.HasZref);
    EXPECT_EQ(l2.Zref, 95.5);
    ASSERT_EQ(l2.Rows.size(), 3u);
    // Along the chord from the first to the last point.
    EXPECT_EQ(l2.Rows[0].Dnext, 30.0);
    EXPECT_EQ(l2.Rows[0].PtCod, QStringLiteral("RD"));

    const ProfileDataBlock& s1 = blocks.read[2];
    EXPECT_FALSE(s1.IsProfLong);
    EXPECT_TRUE(s1.IsConectedPT);
    EXPECT_EQ(s1.HndPL1, l1.Hnd);
    // Written from its other end; the axis point stays the connection.
    EXPECT_EQ(names(s1), QStringList({"C1", "A2", "C2", "C3"}));
    ASSERT_EQ(s1.Rows.size(), 4u);
    EXPECT_TRUE(s1.Rows[1].IsPntCnx);
    EXPECT_NEAR(s1.Rows[1].Dnext, 4.0 * std::sqrt(0.9), 1e-9);
    EXPECT_FALSE(s1.Rows[2].IsPntCnx);
}

} // namespace
