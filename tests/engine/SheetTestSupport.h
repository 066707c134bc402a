#pragma once

#include "DrawPage.h"

#include <FisLay.h>
#include <SystemQueries.h>
#include <TempProgramFolder.h>

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

// Sheet lists over a layer file whose "PRF_PAGE" layer is PROFILE_SHEETS
// (colour 8) and whose "PAGE" layer is SHEETS (colour 3).
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPointDecimalSeparator();
        QFile file(LayFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream(&file) << "PRF_PAGE,Y,PROFILE_SHEETS,8,Y,Y\nPAGE,Y,SHEETS,3,Y,Y\n";
    }
    void TearDown() override {
        PageFrameLayer.clear();
        PageMarkLayer.clear();
        PageFrameColor = PageMarkColor = 0;
    }

    QString LayFile() const { return folder.filePath(QStringLiteral("Sorvan.lay")); }

    // A page of 200 by 300 mm with printer margins of 5 mm and no correction;
    // a frame 20 mm from the left edge and 10 mm from the others, 0.5 mm
    // wide; a title block 100 by 40 mm to the left and up from the frame's
    // bottom-right corner, with the attributes NRPAG, SCL and SCH.
    static TCfgPlanseRec Settings() {
        TCfgPlanseRec cfg;
        TPrnPaper& paper = cfg.PrnPaperPlansa;
        paper.WpagInch = 200 / 25.4;
        paper.HpagInch = 300 / 25.4;
        paper.MgPrinStgInch = paper.MgPrinDreInch = 5 / 25.4;
        paper.MgPrinSusInch = paper.MgPrinJosInch = 5 / 25.4;
        paper.CorAreaInch = 0;
        paper.MgChenStg = 20;
        paper.MgChenDre = paper.MgChenSus = paper.MgChenJos = 10;
        paper.GrChen = 0.5;
        cfg.BlocCartus = QStringLiteral("UNUSED");
        cfg.PozInsCartus = 4;
        cfg.DimXcart = -100;
        cfg.DimYcart = 40;
        cfg.AtribNoPage = QStringLiteral("NRPAG");
        cfg.AtribScLung = QStringLiteral("SCL");
        cfg.AtribScCote = QStringLiteral("SCH");
        return cfg;
    }

    // The settings at 1:scale, first sheet's corner at (100, 500).
    static void SetUpSheets(TLstDrawPage& list, const TCfgPlanseRec& cfg, double scale) {
        list.SetCfgPln(cfg);
        list.SetScara(scale);
        list.SetPinsX(100);
        list.SetPinsY(500);
    }

    TempProgramFolder folder;
    TLayTable layers; // the layer table the sheet lists load
};
