// Menu entries of the chart: block entries, their validation each time the
// menu opens, and entries the branding forbids.
#include "ChartTestApplication.h"

#include "chart/core/ChartContextMenuItem.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

// Builds menu entries with withBlock and drives them without a visible menu: trigger stands for a
// click, and an emitted aboutToShow for opening. Validate blocks read the test's local flags by
// reference, so a flag changed between two openings must show up in the entry's check mark and
// enabled state. The last test edits the shared branding settings and puts them back itself.
class ChartContextMenuItemTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }
};

TEST_F(ChartContextMenuItemTest, ABlockEntryRunsItsBlockAndStandsForNoAction) {
    int runs = 0;
    QMenu menu;
    auto* item = ChartContextMenuItem::withBlock(
        "Grid", [&runs] { ++runs; }, {}, &menu);
    ASSERT_TRUE(item->chartAction);
    EXPECT_EQ(item->chartAction->type(), ChartActionEnum::none);
    EXPECT_TRUE(item->chartAction->closeOnClick());
    EXPECT_EQ(item->text(), "Grid");
    EXPECT_TRUE(item->validate()) << "no validate block";
    item->trigger();
    EXPECT_EQ(runs, 1);

    auto* empty = ChartContextMenuItem::withBlock("Nothing", {}, {}, &menu);
    empty->trigger(); // no block: nothing happens, no crash
}

TEST_F(ChartContextMenuItemTest, BlockEntriesFollowAChangeMadeWhileTheMenuWasClosed) {
    bool shown = false;
    bool available = true;
    QMenu menu;
    // Both flags are read at each call: shown becomes the check mark, and the returned available
    // decides whether the entry is enabled.
    const auto validate = [&](ChartContextMenuItem& item) {
        item.setChecked(shown);
        return available;
    };
    auto* grid = ChartContextMenuItem::withBlock(
        "Grid", [&shown] { shown = !shown; }, validate, &menu);
    menu.addAction(grid);
    ChartContextMenuItem::validateOnShow(menu);
    EXPECT_FALSE(grid->isChecked());

    grid->trigger(); // flips the switch the check mark follows
    shown = true;
    available = false;
    // Added after validateOnShow ran, so it is validated only if the entries are looked up at each
    // opening.
    auto* later = ChartContextMenuItem::withBlock("Later", {}, validate, &menu);
    menu.addAction(later);
    Q_EMIT menu.aboutToShow();
    EXPECT_TRUE(grid->isChecked());
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_TRUE(later->isChecked()) << "an entry added after the hook-up";
    EXPECT_FALSE(later->isEnabled());

    shown = false;
    available = true;
    Q_EMIT menu.aboutToShow();
    EXPECT_FALSE(grid->isChecked());
    EXPECT_TRUE(grid->isEnabled());
}

TEST_F(ChartContextMenuItemTest, AForbiddenEntryStaysHidden) {
    auto& forbidden = KXBrandingSettings::shared().forbiddenViews;
    // A copy, since forbidden refers to the shared list itself and the next line overwrites it.
    const std::vector<ViewInfoData> saved = forbidden;
    forbidden = {ViewInfoData::chartBuyAskSellBid};

    QMenu menu;
    auto* banned = ChartContextMenuItem::withBlock("Ask/bid", {}, {}, &menu);
    banned->setViewInfo(ViewInfoData::chartBuyAskSellBid);
    auto* allowed = ChartContextMenuItem::withBlock("Bid/ask", {}, {}, &menu);
    allowed->setViewInfo(ViewInfoData::chartBuyBidSellAsk);
    EXPECT_TRUE(banned->isHidden());
    EXPECT_FALSE(banned->isVisible());

    // Neither way of showing an entry, setHidden(false) or a state with visible set, may lift the
    // ban.
    banned->setHidden(false);
    ChartActionState state;
    state.visible = true;
    banned->applyState(state);
    EXPECT_TRUE(banned->isHidden());
    EXPECT_FALSE(banned->isVisible());

    allowed->setHidden(true);
    EXPECT_FALSE(allowed->isVisible());
    allowed->setHidden(false);
    EXPECT_TRUE(allowed->isVisible());
    // The EXPECT checks above don't leave the test on failure, so the list is restored even then.
    forbidden = saved;
}

} // namespace
} // namespace quantelo
