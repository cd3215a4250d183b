#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "history/ChartDataType.h"

namespace quantelo {

// How the bars of a time frame are aggregated. A mode is identified by its
// data type, trade analysis type and additional key alone: two modes with
// equal values are equal whatever their classes, and these values tell two
// series of one instrument and period apart. Modes are immutable and shared
// whole (shared_ptr<const TFAggregationMode>).
class TFAggregationMode {
public:
    virtual ~TFAggregationMode() = default;

    virtual ChartDataType chartDataType() const { return ChartDataType::default_; }
    virtual TradeAnalysisType tradeAnalysisType() const { return TradeAnalysisType::none; }
    // Tells modes of one data type apart; empty in the base.
    virtual std::string additionalKey() const { return {}; }

    std::size_t hashValue() const;

    // A Renko mode read from the key for `renko`; a TFAgregationModeDefault
    // holding the key for every other type.
    static std::shared_ptr<const TFAggregationMode> make(ChartDataType chartDataType,
                                                         std::string_view additionalKey);

    friend bool operator==(const TFAggregationMode& a, const TFAggregationMode& b);
};

// The mode of every data type other than Renko: it reports `default` and keeps
// the key by which the application tells its aggregations apart (empty for
// plain time bars).
class TFAgregationModeDefault final : public TFAggregationMode {
public:
    explicit TFAgregationModeDefault(std::string additionalKey = {})
        : additionalKey_(std::move(additionalKey)) {}
    std::string additionalKey() const override { return additionalKey_; }

private:
    std::string additionalKey_;
};

} // namespace quantelo
