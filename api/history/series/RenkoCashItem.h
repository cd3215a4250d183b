#pragma once

#include "history/TFAggregationModeRenko.h"
#include "history/series/BaseAggregationCashItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// The direction of the last brick the close-based builder made.
enum class RenkoTrend { unknown, up, down };

// The bar series of a Renko chart: the instrument's ordinary history (time
// bars or ticks) turned into bricks of a fixed height in ticks, each starting
// where the one before ended. The close styles build from closes, the
// high-low styles from highs and lows; the advanced styles shift a brick that
// continues the direction by deltaExtension ticks and one that reverses it by
// deltaInversion ticks. The last brick may be the one still forming
// (incomplete), moved by the live bar.
//
// Threads: as CashItem; everything below runs on the series' queue and takes
// no lock.
class RenkoCashItem final : public BaseAggregationCashItem {
public:
    // Compared with a tolerance: within it a price reaches a level.
    static constexpr double epsilon = 0.000000001;

    // A series subscribed to the live data of its symbol.
    static std::shared_ptr<RenkoCashItem> make(const TimeFrameInfo& timeFrameInfo, const SymbolID& symbolID,
                                               bool showExtendedSession,
                                               std::shared_ptr<const CashItemEnvironment> environment);

    // ---- On the queue
    const TFAggregationModeRenko& aggregationMode() const { return aggregationMode_; }
    RenkoTrend prevTrend() const { return prevTrend_; }
    double totalVolume() const { return totalVolume_; }
    double totalTicks() const { return totalTicks_; }
    double deltaInversion() const { return deltaInversion_; }
    double deltaExtension() const { return deltaExtension_; }
    double upWick() const { return upWick_; }
    double dnWick() const { return dnWick_; }

    void resetAggregation() override;
    void aggregateBar(const std::shared_ptr<BaseInterval>& bar) override;
    void aggregateUnfinishedBar(const std::shared_ptr<BaseInterval>& bar) override;

    void buildHighLowBricks(const BaseInterval& bar, std::uint8_t notify, bool complete);
    void buildCloseBricks(const BaseInterval& bar, std::uint8_t notify, bool complete);
    // Moves the forming brick to the close of the live bar.
    void updateCurrentBrick(const BaseInterval& bar, std::uint8_t notify);
    // Up or down when a price makes a brick beyond the reference brick's top
    // or bottom; unknown when it makes none (or without a symbol).
    RenkoTrend brickDirection(double price, double top, double bottom);
    // On a tick series: the newest brick of a base bar takes the volume and
    // the count of the ticks since the last brick that got them.
    void applyTickTotals(std::int64_t bricksBefore);
    BaseInterval makeBrick(std::int64_t time, TradeSessionPeriodType sessionPeriodType, double open,
                           double close, double high, double low, double volume);
    // The brick the next one is measured from: the last complete one (or the
    // seed while there is none).
    std::shared_ptr<BaseInterval> referenceBrick() const;
    // The same, for the builders' loops.
    const BaseInterval* referenceBrickAddress() const;
    // "17t/13t": ticks from the latest close to the next up and down brick.
    std::string timeToNextBarText() override;

protected:
    void onBarOpened(const std::shared_ptr<BaseInterval>& bar) override;
    void onBarUpdated(const std::shared_ptr<BaseInterval>& bar) override;
    void onBarOutOfRange(const std::shared_ptr<BaseInterval>& bar) override;

private:
    RenkoCashItem(const TimeFrameInfo& timeFrameInfo, const SymbolID& symbolID, bool showExtendedSession,
                  std::shared_ptr<const CashItemEnvironment> environment);

    // n: the distance in ticks that makes a brick.
    double boxDistance() const;
    bool isTickSeries() const { return period() == 0; }
    void buildBricks(const BaseInterval& bar, std::uint8_t notify, bool complete);
    // Seeds the first brick while there is none complete; true when it did.
    bool seedFirstBrick(double price, std::int64_t time, const BaseInterval& bar, bool complete);
    // brickDirection with the series' instrument record.
    RenkoTrend brickDirection(const SymbolInfo& symbol, double price, double top, double bottom);
    bool movedUp(double open, double high, double low) const;
    std::int64_t bricksBeforeForming() const;
    // The newest complete brick; nullptr when none.
    const BaseInterval* lastCompleteBrick() const;
    double downDelta() const;
    double upDelta() const;
    // Adds the bricks down from the bottom (or up from the top) while the
    // bar's low (high) gets there; false when the series refused one.
    bool buildDownBricks(const BaseInterval& bar, double low, std::int64_t& time, double& top, double& bottom,
                         std::uint8_t notify, bool complete);
    bool buildUpBricks(const BaseInterval& bar, double high, std::int64_t& time, double& top, double& bottom,
                       std::uint8_t notify, bool complete);
    void moveFormingBrick(const BaseInterval& bar, const BaseInterval& source, std::uint8_t notify);
    // The price `ticks` away on the instrument's grid. Base bars ask for the
    // same few levels until a brick moves them: the last answers are kept.
    double priceByAddingTicks(const SymbolInfo& symbol, double price, double ticks) const;

    TFAggregationModeRenko aggregationMode_;
    RenkoTrend prevTrend_ = RenkoTrend::unknown;
    double totalVolume_ = 0;
    double totalTicks_ = 0;
    double deltaInversion_ = 0;
    double deltaExtension_ = 0;
    double upWick_ = 0;
    double dnWick_ = 9223372036854775808.0;
    // The last levels asked for, by instrument, price and distance (the
    // series holds its instrument record for its whole life).
    struct LevelMemo {
        const SymbolInfo* symbol = nullptr;
        double price = 0;
        double ticks = 0;
        double level = 0;
    };
    static constexpr std::size_t kLevelMemos = 2;
    // The close builder's two levels, by the reference brick's top and
    // bottom and the distances (exact matches; a NaN never matches).
    struct DirectionLevels {
        const SymbolInfo* symbol = nullptr;
        double top = 0;
        double bottom = 0;
        double up = 0;
        double down = 0;
        double upper = 0;
        double lower = 0;
    };
    DirectionLevels directionLevels_;
    // The high-low builders' first levels, in the same form (up: the
    // distance up from the top, down: the distance down from the bottom).
    DirectionLevels highLowLevels_;
    mutable LevelMemo levelMemos_[kLevelMemos];
    mutable std::size_t nextLevelMemo_ = 0;
};

} // namespace quantelo
