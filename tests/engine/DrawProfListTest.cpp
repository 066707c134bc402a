/*
 * Exercises a profile list in memory: its sort order, the name keys, lookup by handle and number,
 * and the binding of profiles to a view and an Lsp program. The sort cases fill a list through
 * Fill, sort it and compare the names read back by Numbers, while the key cases check the prefix,
 * number and suffix of single names directly. The binding test is one long sequence whose steps
 * depend on the profiles and indices left by the steps before.
 */
#include "DrawProfList.h"
#include "FisLsp.h"
#include "HeadlessPreviewView.h"

#include <gtest/gtest.h>

namespace {

// The defaults describe a plain longitudinal profile, so {"PL10"} is enough for one, while {"C1",
// false, true, 5} is a cross section connected at chainage 5.
struct ProfSpec {
    const char* nr;
    bool isLong = true;
    bool connected = false;
    double kmm = 0;
    bool splited = false;
};

// Appends in the given order, which matters where two names tie in the sort. The list owns the new
// profiles; the pointer is only borrowed to set their fields.
void Fill(TLstDrawProf& list, const std::vector<ProfSpec>& specs) {
    for (const ProfSpec& spec : specs) {
        TDrawProf* prof = list.AddItemProf();
        prof->NrProfil = QString::fromUtf8(spec.nr);
        prof->IsProfLong = spec.isLong;
        prof->IsConectedPT = spec.connected;
        prof->KMM = spec.kmm;
        prof->IsSplited = spec.splited;
    }
}

QStringList Numbers(const TLstDrawProf& list) {
    QStringList numbers;
    for (int i = 0; i < list.Count(); ++i)
        numbers << list.GetItem(i)->NrProfil;
    return numbers;
}

} // namespace

TEST(DrawProfListLstDrawProf, SortsInTheProductsOrder) {
    struct Case {
        const char* name;
        std::vector<ProfSpec> profs;
        QStringList sorted;
    };
    // By its bare name key PL9/2 would have the prefix PL9/ and land behind PL10, so the split
    // flag has to bring a piece directly behind its parent PL9.
    const Case cases[] = {
        {"longitudinal names and pieces",
         {{"PL10"}, {"PL9a"}, {"PL9/2", true, false, 0, true}, {"PL9"}},
         {"PL9", "PL9/2", "PL9a", "PL10"}},
        {"pieces by their number",
         {{"PL3/10", true, false, 0, true}, {"PL3/2", true, false, 0, true}, {"PL2"}},
         {"PL2", "PL3/2", "PL3/10"}},
        {"longitudinal, connected, unconnected",
         {{"T1", false}, {"C1", false, true, 5}, {"PL1"}},
         {"PL1", "C1", "T1"}},
        {"connected cross sections by chainage whatever their names",
         {{"A", false, true, 120.5}, {"B", false, true, 80}},
         {"B", "A"}},
        {"unconnected by prefix, number, suffix",
         {{"T10", false},
          {"T2b", false},
          {"T2", false},
          {"S9", false},
          {"x", false},
          {"T2a", false}},
         {"S9", "T2", "T2a", "T2b", "T10", "x"}},
        {"blanks, case and names without digits",
         {{" b ", false}, {"a", false}, {"B", false}},
         {"B", "a", " b "}},
        {"a number beyond 64 bits counts as 0",
         {{"P5", false}, {"P99999999999999999999", false}, {"P", false}},
         {"P99999999999999999999", "P", "P5"}},
        {"Unicode decimal digits", {{"P١٠", false}, {"P9", false}}, {"P9", "P١٠"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLstDrawProf list;
        Fill(list, c.profs);
        list.SortProfs();
        // P99999999999999999999 and P tie at number 0 and are expected in insertion order. B
        // before a before " b " shows a case-sensitive comparison that ignores outer blanks.
        EXPECT_EQ(Numbers(list), c.sorted);
    }
}

TEST(DrawProfListLstDrawProf, NameKeys) {
    struct Case {
        const char* name;
        const char* prefix;
        quint64 number;
        const char* suffix;
    };
    // The last run of digits is the number, so PL3/2 keeps 3 in its prefix. Blanks before the
    // number are dropped, but "A 7 b" keeps the one that opens its suffix.
    const Case cases[] = {
        {"PL9a", "PL", 9, "a"}, {" PL 12 ", "PL", 12, ""}, {"abc", "abc", 0, ""},
        {"12", "", 12, ""},     {"12b", "", 12, "b"},      {"PL3/2", "PL3/", 2, ""},
        {"", "", 0, ""},        {"A 7 b", "A", 7, " b"},   {"007", "", 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfNameKey key = GetProfNameKey(QString::fromUtf8(c.name));
        EXPECT_EQ(key.Prefix, QString::fromUtf8(c.prefix));
        EXPECT_EQ(key.Number, c.number);
        EXPECT_EQ(key.Suffix, QString::fromUtf8(c.suffix));
    }
}

TEST(DrawProfListLstDrawProf, FindProfByHandleAndNumber) {
    TLstDrawProf list;
    EXPECT_EQ(list.FindProf(QStringLiteral("A1"), QStringLiteral("1")), nullptr);
    Fill(list, {{"1"}, {"2"}, {"3"}, {"4"}});
    const QString handles[] = {QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("B2"),
                               QStringLiteral("A1")};
    for (int i = 0; i < 4; ++i)
        list.GetItem(i)->Hnd = handles[i];

    EXPECT_EQ(list.FindProf(QStringLiteral("A1"), QStringLiteral("2")), list.GetItem(1));
    // No A1 profile has number 9, so the handle alone decides, and the last A1 wins: index 3, not
    // 0.
    EXPECT_EQ(list.FindProf(QStringLiteral("A1"), QStringLiteral("9")), list.GetItem(3));
    EXPECT_EQ(list.FindProf(QStringLiteral("B2"), QStringLiteral("1")), list.GetItem(2));
    EXPECT_EQ(list.FindProf(QStringLiteral("a1"), QStringLiteral("1")), nullptr);
    EXPECT_EQ(list.FindProf(QString(), QStringLiteral("1")), nullptr);
}

TEST(DrawProfListLstDrawProf, BindsProfilesToItsViewAndProgram) {
    // Declared before the list, which holds plain pointers to them, so they are destroyed after
    // it.
    THeadlessPreviewView view, other;
    TLspContainer lsp;
    TLstDrawProf list;
    // The empty extent is inverted, minimum huge and maximum hugely negative, so real coordinates
    // can replace both.
    EXPECT_EQ(list.XZoomMin, 1.6e306);
    EXPECT_EQ(list.YZoomMax, -1.6e306);
    list.SetDraw2D(&view);
    list.LspContainer = &lsp;
    list.IsLspContainer = true;

    TDrawProf* added = list.AddItemProf();
    EXPECT_EQ(added->Draw2D(), &view);
    EXPECT_EQ(added->Container2D, &view.Container2D());
    EXPECT_EQ(added->LspContainer, &lsp);
    EXPECT_TRUE(added->IsLspContainer);

    auto unbound = std::make_unique<TDrawProf>();
    TDrawProf* inserted = unbound.get();
    // With one profile in the list, index 2 is out of range. The refused insert must leave
    // ownership with the caller, which the next insert relies on.
    EXPECT_FALSE(list.InsertItemProf(2, std::move(unbound)));
    ASSERT_TRUE(unbound);
    EXPECT_TRUE(list.InsertItemProf(0, std::move(unbound)));
    EXPECT_EQ(list.GetItem(0), inserted);
    // Inserting does not bind a profile to the list's view, unlike both forms of AddItemProf; the
    // later SetDraw2D reaches this one too.
    EXPECT_EQ(inserted->Draw2D(), nullptr);
    EXPECT_EQ(list.AddItemProf(std::make_unique<TDrawProf>())->Draw2D(), &view);

    list.SetDraw2D(&other);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.GetItem(i)->Draw2D(), &other);
    EXPECT_EQ(list.GetItem(3), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);

    list.DeleteItemProf(5);
    // This destroys the inserted profile, so its pointer must not be used from here on. Index 5
    // before it is ignored.
    list.DeleteItemProf(0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0), added);

    list.XZoomMin = 1;
    list.YZoomMin = 2;
    list.XZoomMax = 3;
    list.YZoomMax = 4;
    list.ZoomAll();
    ASSERT_EQ(other.ZoomBoxes.size(), 1u);
    EXPECT_EQ(other.ZoomBoxes[0], (THeadlessPreviewView::ZoomBox{1, 2, 3, 4}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Clearing also puts the extent back to its empty, inverted state.
    EXPECT_EQ(list.XZoomMax, -1.6e306);
}
