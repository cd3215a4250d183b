// The chart's model through its commands: the notices each posts and in what
// order, the time frame's normalisation, the styles and ranges it allows, and
// the history window.
#include "support/SymbolBuilder.h"

#include "accounts/Account.h"
#include "chart/core/ChartMVCCommand.h"
#include "chart/core/ChartMVCController.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartMVCModelItem.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "history/TFAggregationMode.h"
#include "history/TimeFrameInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using Notices = std::vector<std::string>;

const char* kindName(ModelDataType type) {
    switch (type) {
    case ModelDataType::tfi: return "tfi";
    case ModelDataType::range: return "range";
    case ModelDataType::style: return "style";
    case ModelDataType::instrument: return "instrument";
    case ModelDataType::account: return "account";
    case ModelDataType::historyType: return "historyType";
    case ModelDataType::showAllSessions: return "showAllSessions";
    case ModelDataType::showEmptyBars: return "showEmptyBars";
    case ModelDataType::lastDate: return "lastDate";
    }
    return "?";
}

// Notes each notice as "kind" or, for a notice that reloads nothing, "kind-".
class Recorder : public MVCModelDelegate<ModelDataType> {
public:
    Notices notices;
    std::function<void()> onNotice;

    void modelItemDidChange(const MVCModelItemBase<ModelDataType>& item) override {
        const auto* chartItem = dynamic_cast<const ChartMVCModelItem*>(&item);
        std::string name = kindName(item.itemType);
        if (chartItem != nullptr && !chartItem->allowRefreshChart) {
            name += "-";
        }
        notices.push_back(name);
        if (onNotice) {
            onNotice();
        }
    }
};

// A mode of a data type or a trade analysis the library makes no mode for.
class ModeOf : public TFAggregationMode {
public:
    ModeOf(ChartDataType type, TradeAnalysisType analysis) : type_(type), analysis_(analysis) {}
    ChartDataType chartDataType() const override { return type_; }
    TradeAnalysisType tradeAnalysisType() const override { return analysis_; }

private:
    ChartDataType type_;
    TradeAnalysisType analysis_;
};

class ChartMVCModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(setSystemTimeZone("Europe/Berlin"));
        model_->modelItemChanged.add(recorder_);
    }

    static std::shared_ptr<const SymbolInfo> symbol(QuoteBarType chartBarType, std::int64_t route = 1001) {
        auto instrument = std::make_shared<Instrument>();
        instrument->chartBarType = chartBarType;
        return test::SymbolBuilder().id(SymbolID(7, route)).name("ACME").instrument(instrument).shared();
    }
    static std::shared_ptr<const Account> account(std::int64_t spreadPlan = 4) {
        auto out = std::make_shared<Account>();
        out->accountID = 11;
        out->spreadPlanID = spreadPlan;
        return out;
    }
    static TimeFrameInfo frame(std::int64_t period, ChartDataType type = ChartDataType::default_,
                               TradeAnalysisType analysis = TradeAnalysisType::none) {
        std::shared_ptr<const TFAggregationMode> mode = type == ChartDataType::renko
                                                            ? TFAggregationMode::make(type, "")
                                                            : std::make_shared<ModeOf>(type, analysis);
        return TimeFrameInfo(SymbolID(7, 1001), period, QuoteBarType::bid, mode, 4);
    }
    void run(ModelDataType type, const std::any& value) {
        controller_.runCommand(ChartMVCCommand(type), value);
    }
    Notices take() { return std::exchange(recorder_->notices, {}); }
    // Symbol and account set, notices cleared.
    void ready(QuoteBarType chartBarType = QuoteBarType::bid) {
        run(ModelDataType::instrument, symbol(chartBarType));
        run(ModelDataType::account, account());
        take();
    }

    std::shared_ptr<ChartMVCModel> model_ = std::make_shared<ChartMVCModel>();
    std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
    int recalculations_ = 0;
    ChartMVCController controller_{{[this] { return model_.get(); }, [this] { ++recalculations_; }}};
};

TEST_F(ChartMVCModelTest, TimeFrameCommandsAndTheirNotices) {
    // No frame yet: a command without a frame posts no range notice.
    run(ModelDataType::tfi, std::any());
    EXPECT_EQ(take(), (Notices{"tfi"}));
    EXPECT_FALSE(model_->timeFrameInfo());

    // Without a symbol the frame is stored as given.
    run(ModelDataType::tfi, frame(5));
    EXPECT_EQ(take(), (Notices{"style", "range-", "tfi"}));
    ASSERT_TRUE(model_->timeFrameInfo());
    EXPECT_EQ(model_->timeFrameInfo()->period, 5);

    // A value of the wrong type keeps the frame and still posts range and tfi.
    run(ModelDataType::tfi, std::string("not a frame"));
    EXPECT_EQ(take(), (Notices{"range-", "tfi"}));
    EXPECT_EQ(model_->timeFrameInfo()->period, 5);

    // The same frame again while the account is missing stores nothing new.
    run(ModelDataType::tfi, frame(5));
    EXPECT_EQ(take(), (Notices{"range-", "tfi"}));
}

TEST_F(ChartMVCModelTest, SymbolAndAccountBuildTheFirstFrameAndAnnounceLast) {
    run(ModelDataType::instrument, symbol(QuoteBarType::trade));
    EXPECT_EQ(take(), (Notices{"instrument"})); // no account yet: no frame
    run(ModelDataType::account, account(9));
    EXPECT_EQ(take(), (Notices{"style", "range-", "tfi", "account"}));
    ASSERT_TRUE(model_->timeFrameInfo());
    EXPECT_EQ(model_->timeFrameInfo()->period, 123);
    EXPECT_EQ(model_->timeFrameInfo()->historyType, QuoteBarType::trade);
    EXPECT_EQ(model_->timeFrameInfo()->spreadPlanID, 9);

    // Another symbol: the frame is rebuilt for it, the symbol notice last.
    run(ModelDataType::instrument, symbol(QuoteBarType::trade, 2002));
    EXPECT_EQ(take(), (Notices{"style", "range-", "tfi", "instrument"}));
    EXPECT_EQ(model_->timeFrameInfo()->symbolId, SymbolID(7, 2002));
    EXPECT_EQ(model_->prevSymbol()->symbolID(), SymbolID(7, 1001));
    // The same symbol again changes nothing but the previous one.
    run(ModelDataType::instrument, symbol(QuoteBarType::trade, 2002));
    EXPECT_EQ(take(), Notices{});
    EXPECT_EQ(model_->prevSymbol()->symbolID(), SymbolID(7, 2002));
    // A value of the wrong type clears the symbol.
    run(ModelDataType::instrument, 42);
    EXPECT_EQ(model_->symbol(), nullptr);
}

TEST_F(ChartMVCModelTest, TheBarTypeFollowsThePeriodHeldBefore) {
    ready(QuoteBarType::ask);
    run(ModelDataType::tfi, frame(0));
    // From the first frame (period 123) to ticks: the minute rule, the
    // instrument's own type.
    EXPECT_EQ(model_->timeFrameInfo()->historyType, QuoteBarType::ask);
    // From ticks to minutes: the tick rule (trade or bid only) decides.
    run(ModelDataType::tfi, frame(1));
    EXPECT_EQ(model_->timeFrameInfo()->historyType, QuoteBarType::bid);
    // A chosen type holds whatever the period.
    run(ModelDataType::historyType, ChartHistoryTypeEnum::byAsk);
    EXPECT_EQ(model_->timeFrameInfo()->historyType, QuoteBarType::ask);
    EXPECT_EQ(take().back(), "historyType");
}

TEST_F(ChartMVCModelTest, ClusterFramesDrawFromTradesAndGiveItBack) {
    ready();
    run(ModelDataType::tfi, frame(5, ChartDataType::default_, TradeAnalysisType::cluster));
    EXPECT_EQ(model_->chartHistoryType, ChartHistoryTypeEnum::byTrades);
    EXPECT_EQ(model_->timeFrameInfo()->historyType, QuoteBarType::trade);
    EXPECT_EQ(model_->chartDrawingType, ChartDrawingType::cluster);
    // The nested assignment's notices and the history-type notice come
    // between the style and the range notices.
    EXPECT_EQ(take(), (Notices{"style", "style", "range-", "tfi", "historyType", "range-", "tfi"}));
    run(ModelDataType::tfi, frame(5));
    EXPECT_EQ(model_->chartHistoryType, ChartHistoryTypeEnum::default_);
    EXPECT_EQ(model_->timeFrameInfo()->historyType, QuoteBarType::bid);
}

TEST_F(ChartMVCModelTest, StylesAreRememberedByTheKindOfFrame) {
    struct Step {
        const char* name;
        ModelDataType kind;
        std::any value;
        ChartDrawingType expected;
    };
    ready();
    const Step steps[] = {
        {"a time frame starts as candles", ModelDataType::tfi, frame(5), ChartDrawingType::candle},
        {"bars chosen", ModelDataType::style, ChartDrawingType::bar, ChartDrawingType::bar},
        {"renko offers no bars: candles", ModelDataType::tfi, frame(5, ChartDataType::renko),
         ChartDrawingType::candle},
        {"back to time: bars again", ModelDataType::tfi, frame(5), ChartDrawingType::bar},
        {"a wrong style value changes nothing", ModelDataType::style, std::string("x"),
         ChartDrawingType::bar},
        {"ticks offer lines only", ModelDataType::tfi, frame(0), ChartDrawingType::line},
        {"a style not offered falls back", ModelDataType::style, ChartDrawingType::kagi,
         ChartDrawingType::line},
        {"tic-tac without a remembered style: tic-tac", ModelDataType::tfi, frame(5, ChartDataType::ticTac),
         ChartDrawingType::ticTac},
    };
    for (const Step& step : steps) {
        run(step.kind, step.value);
        EXPECT_EQ(model_->chartDrawingType, step.expected) << step.name;
    }
    EXPECT_EQ(ChartMVCModel::timeFrameTypeKey(frame(2011 * 3)), "Range");
    EXPECT_EQ(ChartMVCModel::timeFrameTypeKey(frame(0)), "1Tick");
    EXPECT_EQ(ChartMVCModel::timeFrameTypeKey(std::nullopt), std::nullopt);
}

TEST_F(ChartMVCModelTest, SessionsEmptyBarsAndReentrantCommands) {
    ready();
    run(ModelDataType::tfi, frame(5));
    take();
    run(ModelDataType::showAllSessions, false);
    EXPECT_FALSE(model_->showAllSessions);
    EXPECT_TRUE(model_->timeFrameInfo()->onlyMainSession);
    EXPECT_EQ(take().back(), "showAllSessions");
    run(ModelDataType::showAllSessions, std::any());
    EXPECT_TRUE(model_->showAllSessions);
    take();

    // A non-Bool value: the series is recalculated, nothing else changes.
    run(ModelDataType::showEmptyBars, 3);
    EXPECT_EQ(recalculations_, 1);
    EXPECT_FALSE(model_->showZeroes);
    EXPECT_EQ(take(), Notices{});
    run(ModelDataType::showEmptyBars, true);
    EXPECT_EQ(recalculations_, 2);
    EXPECT_TRUE(model_->showZeroes);
    EXPECT_EQ(take(), (Notices{"showEmptyBars"}));

    // A command given from a notice of a running one is dropped.
    recorder_->onNotice = [this] { run(ModelDataType::style, ChartDrawingType::line); };
    run(ModelDataType::style, ChartDrawingType::bar);
    recorder_->onNotice = nullptr;
    EXPECT_EQ(model_->chartDrawingType, ChartDrawingType::bar);

    // A chart that is gone runs nothing.
    ChartMVCController orphan({[] { return static_cast<ChartMVCModel*>(nullptr); }, nullptr});
    orphan.runCommand(ChartMVCCommand(ModelDataType::style), ChartDrawingType::line);
    EXPECT_EQ(model_->chartDrawingType, ChartDrawingType::bar);
}

Date berlin(int year, int month, int day, int hour = 0, int minute = 0) {
    return FormatType::dateFromComponents(year, month, day) + std::chrono::hours(hour) +
           std::chrono::minutes(minute);
}

TEST_F(ChartMVCModelTest, TheHistoryWindow) {
    Date clock = berlin(2025, 1, 5, 10);
    model_->now = [&clock] { return clock; };
    model_->storedHistoryTo = berlin(2025, 1, 5, 10);
    // The same day: the stored end as it is.
    EXPECT_EQ(model_->historyTo(), berlin(2025, 1, 5, 10));
    // The next day: that day's end.
    clock = berlin(2025, 1, 6, 9);
    EXPECT_EQ(model_->historyTo(), berlin(2025, 1, 6, 23, 59) + std::chrono::seconds(59));
    // A month later on the same day number it still moves on.
    model_->storedHistoryTo = berlin(2025, 1, 6, 12);
    clock = berlin(2025, 2, 6, 9);
    EXPECT_EQ(model_->historyTo(), berlin(2025, 2, 6, 23, 59) + std::chrono::seconds(59));

    struct Case {
        const char* name;
        PeriodDesc range;
        Date expectedFrom;
    };
    // Monday 10 February 2025 ends the window.
    clock = berlin(2025, 2, 10, 15);
    model_->storedHistoryTo = berlin(2025, 2, 10, 23, 59) + std::chrono::seconds(59);
    const Date end = model_->storedHistoryTo;
    const Case cases[] = {
        {"3 working days back from Monday: Wednesday",
         {1440, 3},
         berlin(2025, 2, 5, 23, 59) + std::chrono::seconds(59)},
        {"a month", {43200, 1}, berlin(2025, 1, 10, 23, 59) + std::chrono::seconds(59)},
        {"a year", {525960, 1}, berlin(2024, 2, 10, 23, 59) + std::chrono::seconds(59)},
        {"minutes count from now", {1, 30}, berlin(2025, 2, 10, 14, 30)},
    };
    for (const Case& c : cases) {
        run(ModelDataType::range, c.range);
        EXPECT_EQ(model_->historyFrom, c.expectedFrom) << c.name;
        EXPECT_EQ(model_->historyTo(), end) << c.name;
    }
    // An hour range leaves the start where it was.
    const Date before = model_->historyFrom;
    run(ModelDataType::range, PeriodDesc{60, 1});
    EXPECT_EQ(model_->historyFrom, before);
    // A wrong value clears the range and moves nothing.
    run(ModelDataType::range, 5);
    EXPECT_FALSE(model_->periodDesc);
    EXPECT_EQ(model_->historyFrom, before);
    // lastDate sets the stored end alone.
    run(ModelDataType::lastDate, berlin(2025, 2, 12));
    EXPECT_EQ(model_->storedHistoryTo, berlin(2025, 2, 12));
    EXPECT_EQ(model_->historyFrom, before);
}

} // namespace
} // namespace quantelo
