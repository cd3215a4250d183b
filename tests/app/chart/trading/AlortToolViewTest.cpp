// The alert line: its importance colours, its buttons, and the alert a drag
// builds.
#include "OrderLinesFixture.h"

#include "chart/trading/ButtonTradingToolBlock.h"
#include "services/AlortUtils.h"
#include "theme/Colors.h"

namespace quantelo {
namespace {

// Each test makes an alert line from a small AlortModel and reads back what the line itself
// reports. A drag is played by setting tempPrice and asking for modifiedAlort(), which answers
// with a new model and leaves the line's own one as it was. Button taps are run through the
// blocks' actions and checked in the delegate's log. The symbol, account, renderer and delegate
// come from the fixture underneath.
class AlortToolViewTest : public test::OrderLinesFixture {
protected:
    // The condition and the message are starting values that a drag is expected to replace, so a
    // test can tell a rebuilt alert from a copied one. The ID turns up in the delegate log, as in
    // "edit 31".
    AlortModel alort(AlortImportance importance, double value) const {
        AlortModel made;
        made.alortID = 31;
        made.accountID = test::kOrderLinesAccount;
        made.setSymbol(symbol_);
        made.type = AlortType::ask;
        made.condition = AlortCondition::equalOrLess;
        made.value = Decimal::fromDouble(value);
        made.importance = importance;
        made.message = "old message";
        return made;
    }
};

TEST_F(AlortToolViewTest, ImportanceColoursTheLabel) {
    struct Case {
        AlortImportance importance;
        QColor text;
        QColor background;
        QColor divider;
    };
    const Colors& colors = Colors::shared();
    const std::vector<Case> cases = {
        {AlortImportance::low, Qt::black, colors.chart_AlortImportanceLowBkg(),
         colors.chart_AlortImportanceLowDivider()},
        {AlortImportance::medium, Qt::black, colors.chart_AlortImportanceMediumBkg(),
         colors.chart_AlortImportanceMediumDivider()},
        {AlortImportance::high, Qt::white, colors.chart_AlortImportanceHighBkg(),
         colors.chart_AlortImportanceHighDivider()},
    };
    for (const Case& c : cases) {
        const auto line = AlortToolView::make(alort(c.importance, 38), renderer_);
        EXPECT_EQ(line->textColor(), c.text) << static_cast<int>(c.importance);
        EXPECT_EQ(line->importanceColor(), c.background);
        EXPECT_EQ(line->dividerColor(), c.divider);
        EXPECT_FALSE(line->isPriceInvalid());
        EXPECT_EQ(line->price(), 38);
        line->isHovered = true;
        EXPECT_EQ(line->pen().color, c.background);
    }
    // A line made without an alert still has a usable label colour: black, as for low and medium
    // importance.
    EXPECT_EQ(AlortToolView::make(std::nullopt, renderer_)->textColor(), QColor(Qt::black));
}

TEST_F(AlortToolViewTest, ADragAboveTheAskWaitsForTheRise) {
    renderer_->chart.account = [this]() -> std::shared_ptr<const Account> { return account_; };
    const auto line = AlortToolView::make(alort(AlortImportance::medium, 38), renderer_);
    // The dragged price is rounded to the tick before it goes into the alert: with a tick of 0.25,
    // 41.1 is 164.4 ticks, which gives 164 ticks, or 41.
    line->tempPrice = 41.1;
    const std::optional<AlortModel> sent = line->modifiedAlort();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->value.doubleValue(), 41);
    EXPECT_EQ(sent->condition, AlortCondition::equalOrMore);
    // The expected text is built from the sent alert, so the message has to describe the new value
    // and condition, not those the line started with.
    EXPECT_EQ(sent->message, AlortUtils::alortDescription(*sent, *symbol_, account_.get()));
    EXPECT_NE(sent->message, "old message");
    // Below the ask: waits for the fall; the stored alert is untouched.
    line->tempPrice = 39;
    EXPECT_EQ(line->modifiedAlort()->condition, AlortCondition::equalOrLess);
    EXPECT_EQ(line->alortModel->value.doubleValue(), 38);
    // No account on the chart: nothing to send.
    renderer_->chart.account = nullptr;
    EXPECT_FALSE(line->modifiedAlort());
}

TEST_F(AlortToolViewTest, EditFlipsTheSelectionRemoveDoesNot) {
    const auto line = AlortToolView::make(alort(AlortImportance::high, 38), renderer_);
    EXPECT_FALSE(line->editToolBlock->isVisible());
    line->setActive(true);
    ASSERT_TRUE(line->editToolBlock->isVisible());
    // The first call fetches the block's action and the second runs it. The two buttons differ in
    // the result: false from edit, true from remove.
    EXPECT_FALSE(line->editToolBlock->tapAction()());
    EXPECT_TRUE(line->closeToolBlock->tapAction()());
    EXPECT_EQ(delegate_.log, (std::vector<std::string>{"edit 31", "remove 31"}));
    // While its change is pending: no remove, indefinite button content.
    line->isModifying = true;
    EXPECT_TRUE(line->editToolBlock->isVisible());
    EXPECT_FALSE(line->closeToolBlock->isVisible());
    const auto* edit = dynamic_cast<const CommonTradingToolBlock*>(line->editToolBlock.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(line->lineBackground(), line->noHoveredIndefinedBkg);
}

} // namespace
} // namespace quantelo
