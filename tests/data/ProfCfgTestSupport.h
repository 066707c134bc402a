#pragma once

#include "LangSharedTexts.h"
#include "ProfCfgFile.h"
#include "TempProgramFolder.h"
#include "UnitSizes.h"
#include "UnitSystems.h"
#include <TextFileTestSupport.h>

#include <gtest/gtest.h>

// Configuration tests run with known language defaults and put the global
// unit state (sizes, drawing units per ground unit) and the language defaults
// back to metric and built-in afterwards.
class ProfCfgTest : public ::testing::Test {
protected:
    void SetUp() override {
        TCfgDefaultTexts& texts = CfgDefaultTexts();
        texts.pointBlock = QStringLiteral("P647");
        texts.titleBlockLong = QStringLiteral("P648");
        texts.titleBlockCross = QStringLiteral("P649");
        texts.nameLong = QStringLiteral("P650");
        texts.nameCross = QStringLiteral("P651");
        texts.objectNameLang1 = QStringLiteral("P652");
        texts.objectNameLang2 = QStringLiteral("P653");
        texts.startMark = QStringLiteral("P654");
        texts.endMark = QStringLiteral("P655");
        texts.captionLanguage = 2;
    }
    void TearDown() override {
        CfgDefaultTexts() = FSavedTexts;
        SetUnitSizes(UnitSystemMetric, UnitSystemMetric);
        FactRedLaScPl = 1000;
    }

    // Writes the lines as the program writes a configuration; its path.
    QString WriteCfg(const QStringList& lines, const QString& name = QStringLiteral("test.cfg")) {
        return folder_.writeTextFile(name, lines);
    }

    // The 15 lines of a configuration file of the initial values.
    QStringList InitialLines() {
        TProfCfgFile cfg;
        const QString name = folder_.filePath(QStringLiteral("initial.cfg"));
        EXPECT_TRUE(cfg.WriteCfgToFile(name));
        QStringList lines;
        EXPECT_TRUE(LoadListFromFileForTest(name, lines));
        return lines;
    }
    // The same with `line` replaced by `text`.
    QStringList InitialLinesWith(int line, const QString& text) {
        QStringList lines = InitialLines();
        lines[line] = text;
        return lines;
    }

    static bool LoadListFromFileForTest(const QString& fileName, QStringList& lines);

    TempProgramFolder folder_;

private:
    TCfgDefaultTexts FSavedTexts = CfgDefaultTexts();
};

inline bool ProfCfgTest::LoadListFromFileForTest(const QString& fileName, QStringList& lines) {
    const QByteArray bytes = FileBytes(fileName);
    const platform::TextLines text = platform::decodeTextLines(bytes.toStdString());
    lines.clear();
    for (const std::u16string& line : text.lines)
        lines.append(platform::toQString(line));
    return !bytes.isEmpty();
}
