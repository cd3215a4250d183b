// Chart actions: equality by command and details beside identity, details of
// the wrong kind read as missing, and a processor's state shown on a control.
#include "ChartTestApplication.h"

#include "chart/core/ChartAction.h"
#include "chart/core/IChartActionProcessor.h"
#include "foundation/locale/LanguageSwitch.h"

#include <QAction>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// Equality compares the command and its details; the table holds one pair for each way in which
// two actions can differ.
TEST(ChartActionTest, ActionsAreEqualByCommandAndDetailsAndDistinctByIdentity) {
    struct Case {
        ChartAction a, b;
        bool equal;
    };
    // Missing details differ from an explicit esc, although cancelContext reads both as esc. The
    // last pair shows that the third constructor argument takes no part in the comparison.
    const Case cases[] = {
        {{ChartActionEnum::refresh}, {ChartActionEnum::refresh}, true},
        {{ChartActionEnum::refresh}, {ChartActionEnum::settings}, false},
        {{ChartActionEnum::cancel, QVariant::fromValue(CancelActionContext::esc)},
         {ChartActionEnum::cancel, QVariant::fromValue(CancelActionContext::esc)},
         true},
        {{ChartActionEnum::cancel, QVariant::fromValue(CancelActionContext::esc)},
         {ChartActionEnum::cancel, QVariant::fromValue(CancelActionContext::rightButton)},
         false},
        {{ChartActionEnum::cancel},
         {ChartActionEnum::cancel, QVariant::fromValue(CancelActionContext::esc)},
         false},
        {{ChartActionEnum::zoom, 2, true}, {ChartActionEnum::zoom, 2, false}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << static_cast<int>(c.a.type());
    }
    // Two equal actions are still two actions: a control finds its own by identity.
    const ChartActionPtr mine = std::make_shared<ChartAction>(ChartActionEnum::snapToCandle);
    const ChartActionPtr other = std::make_shared<ChartAction>(ChartActionEnum::snapToCandle);
    EXPECT_TRUE(*mine == *other);
    EXPECT_NE(mine, other);
}

TEST(ChartActionTest, DetailsOfAnotherKindCountAsMissing) {
    const ChartAction bare(ChartActionEnum::cancel);
    EXPECT_EQ(bare.cancelContext(), CancelActionContext::esc);
    // The text names a real context but is not parsed: a string is another type than the enum, so
    // the fallback esc applies.
    const ChartAction wrongKind(ChartActionEnum::cancel, QString("rightButton"));
    EXPECT_EQ(wrongKind.cancelContext(), CancelActionContext::esc);
    // cancelContext hides a missing value behind its default. Code that has to tell "missing" from
    // "esc" must ask detailsAs, which comes back empty.
    EXPECT_FALSE(wrongKind.detailsAs<CancelActionContext>());
    const ChartAction right(ChartActionEnum::cancel, QVariant::fromValue(CancelActionContext::rightButton));
    EXPECT_EQ(right.cancelContext(), CancelActionContext::rightButton);
    // The stored enum is not offered as its underlying number either; the type has to match
    // exactly.
    EXPECT_FALSE(right.detailsAs<int>());
}

// Derives the state from the command alone: refresh is the one disabled command, snapToCandle the
// one active, and the tool tip is the same for all. Execute only remembers the command.
class FakeProcessor : public IChartActionProcessor {
public:
    bool execute(const ChartAction& action) override {
        executed = action.type();
        return true;
    }
    ChartActionState getState(const ChartAction& action) override {
        ChartActionState state;
        state.enabled = action.type() != ChartActionEnum::refresh;
        state.active = action.type() == ChartActionEnum::snapToCandle;
        state.toolTipLocKey = "panel.chart";
        return state;
    }
    ChartActionEnum executed = ChartActionEnum::none;
};

TEST(ChartActionTest, AProcessorsStateReachesTheControl) {
    test::chartApplication();
    FakeProcessor processor;
    QAction snap;
    // The action was never made checkable, and Qt lets only checkable actions be checked, so
    // applyTo has to arrange that as well.
    processor.getState(ChartAction(ChartActionEnum::snapToCandle)).applyTo(snap);
    EXPECT_TRUE(snap.isEnabled());
    EXPECT_TRUE(snap.isChecked());
    // The state holds a key, not a text; the translation happens on the way to the control. The
    // next check fixes the English result, so a key returned unchanged would not pass.
    EXPECT_EQ(snap.toolTip().toStdString(), localized("panel.chart"));
    EXPECT_EQ(snap.toolTip(), "Chart");

    QAction refresh;
    refresh.setCheckable(true);
    // Starts checked on purpose: applying an inactive state must clear an existing check mark and
    // not just leave it alone.
    refresh.setChecked(true);
    processor.getState(ChartAction(ChartActionEnum::refresh)).applyTo(refresh);
    EXPECT_FALSE(refresh.isEnabled());
    EXPECT_FALSE(refresh.isChecked());
    EXPECT_TRUE(processor.execute(ChartAction(ChartActionEnum::zoom)));
    EXPECT_EQ(processor.executed, ChartActionEnum::zoom);
}

TEST(ChartActionTest, ANewStateIsPlainAndTheTitleKeyCarriesTheToolTipKey) {
    const ChartActionState fresh;
    EXPECT_TRUE(fresh.visible && fresh.enabled && !fresh.active);
    EXPECT_TRUE(fresh.imageKey.empty() && fresh.imageCheckedKey.empty() && fresh.toolTipLocKey.empty() &&
                fresh.locKey().empty());
    // The details are optional, and a new state has none at all, which is different from holding
    // an empty value.
    EXPECT_FALSE(fresh.details.has_value());

    ChartActionState state;
    state.toolTipLocKey = "chart.refresh";
    // Sets the title and overwrites the tool tip key, so "chart.refresh" from the line above is
    // lost. A separate tool tip set before the title would not survive.
    state.setLocKey("chart.tools.default");
    EXPECT_EQ(state.locKey(), "chart.tools.default");
    EXPECT_EQ(state.toolTipLocKey, "chart.tools.default");
    // A tool tip of its own is set after the title.
    state.toolTipLocKey = "chart.chartScroll.toBegin";
    EXPECT_EQ(state.toolTipLocKey, "chart.chartScroll.toBegin");
    EXPECT_EQ(state.locKey(), "chart.tools.default");
}

} // namespace
} // namespace quantelo
