#pragma once

#include "DrawAllProf.h"
#include "DrawProfModule.h"
#include "EngineMessages.h"
#include "ExchangeFileWriter.h"
#include "SystemQueries.h"
#include "TempProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

// A block that reached its "END".
inline ProfileDataBlock ExchangeBlock(bool IsProfLong, const char* NrProfil,
                                      std::vector<ProfileDataRow> Rows) {
    ProfileDataBlock block;
    block.Hnd = QStringLiteral("H") + QString::fromLatin1(NrProfil);
    block.IsProfLong = IsProfLong;
    block.NrProfil = QString::fromLatin1(NrProfil);
    block.IsDrawObj = true;
    block.Rows = std::move(Rows);
    block.EndReached = true;
    return block;
}

// The band table of the tests: every predefined band with an English and a
// Romanian caption.
inline QStringList TestBandTableLines() {
    return {QStringLiteral("Names;Nume;0"),       QStringLiteral("Codes;Coduri;0"),
            QStringLiteral("Slopes;Pante;0"),     QStringLiteral("Levels;Cote;0"),
            QStringLiteral("Partial;Partiale;0"), QStringLiteral("Cumulative;Cumulate;0"),
            QStringLiteral("Partial 3D;;0"),      QStringLiteral("Cumulative 3D;;0"),
            QStringLiteral("Sections;;0"),        QStringLiteral("Chainage;;0"),
            QStringLiteral("Objects;;0"),         QStringLiteral("Object sums;;0")};
}

// Job values that admit both kinds, insert at (0, 0) and draw no sheets.
inline ProfileDataJobValues TestJobValues() {
    ProfileDataJobValues values;
    values.TipSelProf = 2;
    UseArialAndContinuous(values);
    values.AllGenLTscale = 1;
    return values;
}

// A job over a band table of the folder, the engine's messages recorded.
class DrawAllProfTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPointDecimalSeparator();
        ResetDrawProfModuleValues();
        SetEngineMessageHook(
            [this](int nr, const QString& text) { messages.emplace_back(nr, text); });
        rtbFile = folder.writeTextFile(QStringLiteral("Test.rtb"), TestBandTableLines());
        job.emplace(rtbFile, QString(), QString());
    }
    void TearDown() override {
        job.reset();
        SetEngineMessageHook({});
        ResetDrawProfModuleValues();
    }

    // Writes the exchange file with the job values.
    QString WriteExchange(const std::vector<ProfileDataBlock>& Blocks,
                          const ProfileDataJobValues& Values = TestJobValues()) {
        const QString path = folder.filePath(QStringLiteral("Entities.lsp"));
        EXPECT_TRUE(WriteExchangeFile(path, ExchangeFileLines(Values, Blocks)));
        return path;
    }

    TempProgramFolder folder;
    QString rtbFile;
    std::optional<TDrawAllProf> job;
    std::vector<std::pair<int, QString>> messages;
};
