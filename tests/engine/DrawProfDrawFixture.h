#pragma once

#include "DisplayListDump.h"
#include "DrawProfList.h"
#include "DrawProfModel.h"
#include "DrawProfModule.h"
#include "EngineMessages.h"
#include "FisLsp.h"
#include "HeadlessPreviewView.h"
#include "SystemQueries.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

// A profile whose protected parts the tests reach.
class ExposedDrawProf : public TDrawProf {
public:
    using TDrawProf::AddObjArc;
    using TDrawProf::AddObjChen;
    using TDrawProf::AddObjCircle;
    using TDrawProf::AddObjInsert;
    static double Fit(const QString& Txt, double Htxt, double W, const QString& Font, double MaxW) {
        return GetWtxtFit(Txt, Htxt, W, Font, MaxW);
    }
};

struct Station {
    double Z;
    double Dnext;
    double Zref = 0; // taken only when a case gives reference levels
    bool IsAxis = false;
};

// Profiles at 1:1000 horizontally, so a paper millimetre is one drawing unit,
// and 1:100 vertically (a level unit is drawn 10 units high), drawn into a
// view without a screen; the engine's messages are recorded.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPointDecimalSeparator();
        ResetDrawProfModuleValues();
        AcquireLstDrawProfSplit();
        PrfTabColor = TabColor;
        PrfTabLayer = QStringLiteral("PRF_TAB");
        SetEngineMessageHook(
            [this](int nr, const QString& text) { messages.emplace_back(nr, text); });
        ResetProfile();
    }
    void TearDown() override {
        SetEngineMessageHook({});
        ReleaseLstDrawProfSplit();
        ResetDrawProfModuleValues();
    }

    // A new profile bound to the view, without bands.
    void ResetProfile() {
        prof.emplace();
        bands.Clear();
        view.Container2D().ClearAll();
        prof->SetDraw2D(&view);
        prof->LstTabRub = &bands;
        prof->ScLung = 1000;
        prof->ScCote = 100;
        prof->DimCapTab = 20;
    }

    // Stations in order; with Zrefs their reference levels are kept.
    void Load(const std::vector<Station>& stations, bool longitudinal, bool zrefs = false) {
        prof->IsProfLong = longitudinal;
        TLstDateProf& list = prof->LstDateProf();
        int number = 0;
        for (const Station& st : stations) {
            const QString name = QStringLiteral("P%1").arg(++number);
            if (longitudinal)
                list.AddDateProfLong(st.Z, st.Dnext, name, QString(), QString(), false, QString(),
                                     0);
            else
                list.AddDateProfTran(st.Z, st.Dnext, name, QString(), st.IsAxis);
            if (zrefs)
                list.SetZref(list.Count() - 1, st.Zref);
        }
        list.SetHasZref(zrefs);
    }

    // Three stations 30 and 40 apart, levels 100.5, 102 and 101.2 over the
    // reference level 100; a names band 10 high with ticks and a distance
    // band 8 high with full lines; the title "Profile" and the number "L1".
    void LoadGoldenProfile() {
        bands.AddLstRub(10, 2.5, 1, 2, 1, 0, QStringLiteral("Names"), QStringLiteral("Nume"),
                        lmNoLines);
        bands.AddLstRub(8, 2, 1, 2, 1, 4, QStringLiteral("Distances"), QStringLiteral("Distante"),
                        lmNoLines);
        prof->NumeProf = QStringLiteral("Profile");
        prof->NrProfil = QStringLiteral("L1");
        Load({{100.5, 30}, {102, 40}, {101.2, 0}}, true);
    }

    TLstTabRub bands;
    THeadlessPreviewView view;
    std::optional<ExposedDrawProf> prof;
    std::optional<TLspContainer> lsp;
    std::vector<std::pair<int, QString>> messages;
};
