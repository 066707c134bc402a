/*
 * Checks which controls the options form enables and which controls redraw its samples, using
 * plain value maps and tables with no form behind them. The first test passes tick states to
 * CfgEnabledControls and reads the map it returns. The second walks the refresh, enable and field
 * tables and checks them against each other through FindCfgField, FindCfgRefresh and
 * CfgSectionHeading, so a control renamed in one table alone shows up here.
 */
#include <core/CfgProfFields.h>
#include <core/CfgProfPageRules.h>

#include <QStringPrintTo.h>

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace {

// The value map holds just the boxes named by the caller and is built anew for each call, so no
// tick carries over from an earlier check.
QHash<QString, bool> EnabledWith(std::initializer_list<std::pair<const char*, bool>> ticks) {
    TCfgControlValues values;
    for (const auto& [check, ticked] : ticks)
        values.insert(QString::fromLatin1(check), ticked);
    return CfgEnabledControls(values);
}

TEST(CfgProfPageRulesTest, CheckBoxesEnableTheirPartners) {
    // One tick drives two partners in opposite directions: set, it enables the inclined distance
    // box; cleared, the horizontal one.
    auto enabled = EnabledWith({{"CheckBoxPL_DateTabKm3D", true}});
    EXPECT_TRUE(enabled.value(QStringLiteral("CheckBoxPL_DateTabOrgDistCumIncl")));
    EXPECT_FALSE(enabled.value(QStringLiteral("CheckBoxPL_DateTabOrgDistCumOriz")));
    enabled = EnabledWith({{"CheckBoxPL_DateTabKm3D", false}});
    EXPECT_FALSE(enabled.value(QStringLiteral("CheckBoxPL_DateTabOrgDistCumIncl")));
    EXPECT_TRUE(enabled.value(QStringLiteral("CheckBoxPL_DateTabOrgDistCumOriz")));

    // A fixed length disables the cut length whatever its box holds.
    for (const bool cut : {false, true}) {
        enabled =
            EnabledWith({{"CheckBoxPT_OptAranjLngFix", true}, {"CheckBoxPT_OptAranjTaieLng", cut}});
        EXPECT_TRUE(enabled.value(QStringLiteral("EditRealPT_OptAranjLngFix")));
        EXPECT_FALSE(enabled.value(QStringLiteral("CheckBoxPT_OptAranjTaieLng")));
        EXPECT_FALSE(enabled.value(QStringLiteral("EditRealPT_OptAranjTaieLng")));
        // Without a fixed length the cut box can be used again, and its edit follows the tick:
        // disabled for cut = false, enabled for cut = true.
        enabled = EnabledWith(
            {{"CheckBoxPT_OptAranjLngFix", false}, {"CheckBoxPT_OptAranjTaieLng", cut}});
        EXPECT_TRUE(enabled.value(QStringLiteral("CheckBoxPT_OptAranjTaieLng")));
        EXPECT_EQ(enabled.value(QStringLiteral("EditRealPT_OptAranjTaieLng")), cut);
    }

    // The mark section follows its box.
    enabled = EnabledWith({{"CheckBoxPL_DrawMark", false}});
    // The default of true makes a control that is absent from the map fail as well.
    for (const char* control : {"ColorBoxPL_DrawMarkCul", "ComboBoxPL_DrawMarkFont",
                                "EditPL_DrawMarkTxtStart", "EditRealPL_DrawMarkDist"})
        EXPECT_FALSE(enabled.value(QString::fromLatin1(control), true)) << control;
}

TEST(CfgProfPageRulesTest, TablesNameControlsOfTheProfilePagesOnce) {
    // Filled by the first loop, where it catches duplicates, and read again further down to prove
    // that no check box was left out.
    std::set<std::string_view> refreshed;
    for (const TCfgRefreshRule& rule : CfgRefreshMatrix()) {
        const CfgFieldBinding* field = FindCfgField(rule.control);
        ASSERT_NE(field, nullptr) << rule.control;
        EXPECT_TRUE(field->page == 1 || field->page == 2) << rule.control;
        // Comparing two truth values tests both directions: page 1 must have the longitudinal
        // sample, and page 2 must not.
        EXPECT_EQ(field->page == 1, rule.sample == TCfgSample::Longitudinal) << rule.control;
        EXPECT_TRUE(refreshed.insert(rule.control).second) << rule.control;
    }
    // Each section opens at a control of the pages, the table's first there.
    EXPECT_STREQ(CfgSectionHeading("EditRealPL_ScLng"), "Scara profile longitudinale");
    EXPECT_STREQ(CfgSectionHeading("ComboBoxPT_EtiFont"), "Etichete in plan");
    // A control inside a section, not at its start, has no heading.
    EXPECT_EQ(CfgSectionHeading("EditRealPT_ScCote"), nullptr);
    for (const TCfgEnableRule& rule : CfgEnableRules()) {
        EXPECT_NE(FindCfgField(rule.control), nullptr) << rule.control;
        EXPECT_NE(FindCfgField(rule.check), nullptr) << rule.check;
    }
    // Every check box and alignment of the pages refreshes its sample.
    for (const CfgFieldBinding& field : CfgFieldTable()) {
        if ((field.page == 1 || field.page == 2) &&
            (field.kind == CfgControlKind::Check || field.control.starts_with("RadioGroup"))) {
            EXPECT_TRUE(refreshed.contains(field.control)) << field.control;
        }
    }
    // These reach the samples with the next refresh only.
    for (std::string_view quiet :
         {"SpinEditPL_OptAranjNrCol", "EditRealPL_OptAranjDistProfV", "EditRealPL_DrawMarkDist",
          "EditRealPL_DateHtxt", "EditRealPL_DateWtxt", "EditPL_TipLinPolyPlan",
          "EditRealPT_OptAranjDistProfO", "EditRealPT_EtiHtxt"})
        EXPECT_EQ(FindCfgRefresh(quiet), nullptr) << quiet;

    const TCfgRefreshRule* banda = FindCfgRefresh("CheckBoxPL_OptAranjIsBanda");
    ASSERT_NE(banda, nullptr);
    EXPECT_TRUE(banda->dependencies && banda->zoomToExtents);
    EXPECT_TRUE(FindCfgRefresh("ComboBoxPT_CapTabLimba")->recaptionBands);
    EXPECT_TRUE(FindCfgRefresh("EditPT_TipLinCnxProf")->onLeave);
    EXPECT_EQ(FindCfgRefresh("CheckBoxPT_EtiDrawKm")->sample, TCfgSample::CrossSectionLabels);
}

} // namespace
