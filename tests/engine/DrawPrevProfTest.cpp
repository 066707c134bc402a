// The sample profiles of the profile options, previewed and written as LISP.
#include "DrawPrevProf.h"
#include "DisplayListDump.h"

#include "DrawProfList.h"
#include "DrawProfModule.h"
#include "FctStrEscapes.h"
#include "FisLay.h"
#include "FisLsp.h"
#include "GoldenFile.h"
#include "HeadlessPreviewView.h"
#include "LispTestHost.h"
#include "SystemQueries.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <map>
#include <optional>
#include <set>

namespace {

constexpr double FeetPerMetre = 1 / 0.3048;

std::set<QString> TextsShown(const TContainer2D& list) {
    std::set<QString> texts;
    for (const Shown& s : DisplayList(list))
        if (s.Kind == otText)
            texts.insert(s.Text);
    return texts;
}

// A band of each kind in Ridx, 10 millimetres high.
void AddBands(TLstTabRub& bands, int Count) {
    for (int ridx = 0; ridx < Count; ++ridx)
        bands.AddLstRub(10, 2.5, 1, 2, 0.85, ridx, QStringLiteral("Band %1").arg(ridx), {},
                        lmNoLines);
}

} // namespace

class DrawPrevProfTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPointDecimalSeparator();
        ResetDrawProfModuleValues();
        LayLoaded = false;
        layFile = dir.filePath(QStringLiteral("Sorvan.lay"));
        QFile file(layFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream(&file) << "PRF_TAB,Y,PRF_TAB,7,Y,Y\nPRF_CODES,Y,PRF_CODES,6,Y,Y\n";
        file.close();
        prev.emplace();
        prev->SetDraw2D_PL(&viewPL);
        prev->SetDraw2D_PT(&viewPT);
        TCfgPLRec pl;
        pl.BlocDecliv.clear(); // no grade-break block in a drawing of the test host
        prev->SetPrevCfgPL(pl);
    }
    void TearDown() override {
        prev.reset();
        ResetDrawProfModuleValues();
        LayLoaded = false;
    }

    void Imperial() {
        prev->SetCfgValUM(0, QStringLiteral("ft"), 3, 7, QStringLiteral("Mi"), 5280, false,
                          QStringLiteral("h"), 100, 0, 2, 1);
    }

    QTemporaryDir dir;
    QString layFile;
    THeadlessPreviewView viewPL;
    THeadlessPreviewView viewPT;
    std::optional<TDrawPrevProf> prev;
};

// The scale factor multiplies the distances only; the object code numbers
// the six objects.
TEST_F(DrawPrevProfTest, LongitudinalSampleScalesAndNumbersItsObjects) {
    TCfgPLRec pl = prev->PrevCfgPL();
    pl.CodIdObj = QStringLiteral("P");
    prev->SetPrevCfgPL(pl);
    AddBands(prev->LstTabRubPL(), 12);
    prev->LoadDataToDrawPL(0.5, layFile, QStringLiteral("Arial;arial.ttf"));

    const TLstDateProf& stations = prev->DrawProfPL().LstDateProf();
    ASSERT_EQ(stations.Count(), 21);
    EXPECT_DOUBLE_EQ(stations.GetItemDate(0).Dnext, 24.528 * 0.5);
    EXPECT_DOUBLE_EQ(stations.GetItemDate(0).Z, 153.65);
    QStringList numbers;
    for (int i = 0; i < stations.Count(); ++i)
        if (stations.GetItemDate(i).IsObj)
            numbers.append(stations.GetItemDate(i).NrObj());
    EXPECT_EQ(numbers, (QStringList{"P1", "P2", "P3", "P4", "P5", "P6"}));
    EXPECT_EQ(prev->DrawProfPL().KMM, 7954.321);
    const std::set<QString> shown = TextsShown(viewPL.Container2D());
    EXPECT_TRUE(shown.contains(QStringLiteral("P6")));
    EXPECT_TRUE(shown.contains(QStringLiteral("1121")));
}

// Imperial units: levels and distances in feet and the chainage 41944.32.
TEST_F(DrawPrevProfTest, ImperialSamplesAreInFeet) {
    Imperial();
    prev->LoadDataToDrawPL(1, layFile, QStringLiteral("Arial;arial.ttf"));
    prev->LoadDataToDrawPT(1, layFile, QStringLiteral("Arial;arial.ttf"));
    for (TDrawProf* prof : {&prev->DrawProfPL(), &prev->DrawProfPT()}) {
        SCOPED_TRACE(prof->IsProfLong ? "longitudinal" : "cross section");
        const DateProfRec first = prof->LstDateProf().GetItemDate(0);
        EXPECT_DOUBLE_EQ(first.Z, (prof->IsProfLong ? 153.65 : 152.65) * FeetPerMetre);
        EXPECT_DOUBLE_EQ(first.Dnext, (prof->IsProfLong ? 24.528 : 8.76) * FeetPerMetre);
        EXPECT_EQ(prof->KMM, 41944.32);
        EXPECT_EQ(prof->SysUnits, 1);
    }
}

// A split length shorter than the sample draws its pieces in the
// longitudinal view.
TEST_F(DrawPrevProfTest, SplitSampleIsDrawnInPieces) {
    TCfgPLRec pl = prev->PrevCfgPL();
    pl.IsSplitLng = true;
    pl.DimSplitLng = 300;
    prev->SetPrevCfgPL(pl);
    AddBands(prev->LstTabRubPL(), 4);
    prev->LoadDataToDrawPL(1, layFile, QStringLiteral("Arial;arial.ttf"));
    ASSERT_GT(LstDrawProfSplit()->Count(), 1);
    const std::set<QString> shown = TextsShown(viewPL.Container2D());
    EXPECT_TRUE(shown.contains(QStringLiteral("PL1/1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("PL1/2")));
}

// Without an object band the stations' objects are not drawn.
TEST_F(DrawPrevProfTest, ObjectsOnlyWithAnObjectBand) {
    for (const int count : {10, 11}) {
        SCOPED_TRACE(count);
        prev->LstTabRubPL().Clear();
        AddBands(prev->LstTabRubPL(), count);
        prev->LoadDataToDrawPL(1, layFile, QStringLiteral("Arial;arial.ttf"));
        EXPECT_EQ(prev->DrawProfPL().IsDrawObj, count == 11);
        EXPECT_EQ(TextsShown(viewPL.Container2D()).contains(QStringLiteral("STL1")), count == 11);
    }
}

namespace {

// The texts of a program run in the host, by layer.
std::map<std::string, std::set<std::string>> TextsByLayer(cadhost::lisp::LispTestHost& host) {
    std::map<std::string, std::set<std::string>> texts;
    for (const auto& text : host.entities("TEXT"))
        texts[*cadhost::findString(text.groups, 8)].insert(*cadhost::findString(text.groups, 1));
    return texts;
}

QString ProgramOf(TDrawProf& prof) {
    TLspContainer lsp;
    lsp.MakeTextStyle(QStringLiteral("ARIAL"), QStringLiteral("arial.ttf"));
    prof.LspContainer = &lsp;
    prof.IsLspContainer = true;
    prof.IsDrawBlkAnon = false;
    prof.LoadObjToContainer(false);
    QString text;
    for (int i = 0; i < lsp.CountLines(); ++i)
        text += lsp.ItemLsp(i) + u'\n';
    return text;
}

} // namespace

// The longitudinal sample with a band of every kind, as LISP: the reviewed
// program runs in the host and every band's texts stand on the table layer,
// the codes above the table on the codes layer.
TEST_F(DrawPrevProfTest, LongitudinalSampleAsLisp) {
    AddBands(prev->LstTabRubPL(), 12);
    prev->LoadDataToDrawPL(1, layFile, QStringLiteral("Arial;arial.ttf"));
    const QString program = ProgramOf(prev->DrawProfPL());
    ExpectGoldenBytes(program.toUtf8(), QStringLiteral("sample-longitudinal.lsp"));

    cadhost::lisp::LispTestHost host;
    const auto result = host.run(EncodeUnicodeEscapes(program).toStdString());
    ASSERT_TRUE(result.ok) << host.describeFailure();
    const auto texts = TextsByLayer(host);
    const std::set<std::string>& table = texts.at("PRF_TAB");
    for (const char* expected : {
             "1101", "1121",             // names
             "AX",                       // codes
             "153.65", "150.62",         // levels
             "24.53", "0.00", "497.80",  // distances and their sums
             "2.87%", "-0.19%",          // slopes
             "1", "11",                  // section numbers
             "Km8", "hm1",               // chainage marks
             "STL1", "STL6", "H=153.65", // objects
         }) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(table.contains(expected));
    }
    EXPECT_EQ(texts.at("PRF_CODES"), std::set<std::string>{"AX"});
}

// The cross section: names, codes, levels and distances from its axis.
TEST_F(DrawPrevProfTest, CrossSectionSampleAsLisp) {
    TCfgPTRec pt = prev->PrevCfgPT();
    pt.IsOrgDstCumAx = true;
    prev->SetPrevCfgPT(pt);
    AddBands(prev->LstTabRubPT(), 8);
    prev->LoadDataToDrawPT(1, layFile, QStringLiteral("Arial;arial.ttf"));
    const QString program = ProgramOf(prev->DrawProfPT());
    ExpectGoldenBytes(program.toUtf8(), QStringLiteral("sample-cross-section.lsp"));

    cadhost::lisp::LispTestHost host;
    const auto result = host.run(EncodeUnicodeEscapes(program).toStdString());
    ASSERT_TRUE(result.ok) << host.describeFailure();
    const auto texts = TextsByLayer(host);
    const std::set<std::string>& table = texts.at("PRF_TAB");
    for (const char* expected : {"1001", "1015", "RS", "MD", "152.65", "153.65", "8.76", "-8.76",
                                 "0.00", "3.43", "18.12"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(table.contains(expected));
    }
    EXPECT_TRUE(texts.at("PRF_CODES").contains("AX"));
}
