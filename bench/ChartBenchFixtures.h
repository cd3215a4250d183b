#pragma once

// Bar series and indicators the chart benchmarks draw over: minute bars set
// directly (no session behind them) and a three-line indicator whose values
// are read from the bars.

#include "chart/indicators/BaseIndicator.h"
#include "history/TimeFrameInfo.h"
#include "history/bars/BaseInterval.h"
#include "history/bars/BaseIntervalHolder.h"
#include "history/series/CashItem.h"

#include <QColor>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace quantelo::bench {

constexpr std::int64_t kBarMinute = 60'000;
// 2027-01-15 00:00 UTC.
constexpr std::int64_t kBarStart = 1'800'000'000'000 / 86'400'000 * 86'400'000;

inline double barPrice(int i) { return 100 + 10 * std::sin(i * 0.01) + (i % 7) * 0.1; }

// `count` one-minute bars from kBarStart, each opening at the last close.
inline std::vector<std::shared_ptr<BaseInterval>> minuteBars(int count) {
    std::vector<std::shared_ptr<BaseInterval>> bars;
    bars.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto bar = BaseInterval::withRange(kBarStart + i * kBarMinute, kBarStart + (i + 1) * kBarMinute, 1);
        const double open = barPrice(i);
        const double close = barPrice(i + 1);
        bar->open = open;
        bar->close = close;
        bar->high = std::max(open, close) + 0.3;
        bar->low = std::min(open, close) - 0.3;
        bar->volume = 1;
        bar->ticks = 1;
        bars.push_back(std::move(bar));
    }
    return bars;
}

// A one-minute bid series of instrument (1, 7) whose bars are set directly.
class GivenBars : public CashItem {
public:
    static std::shared_ptr<GivenBars> make(int count) {
        const TimeFrameInfo info(SymbolID(1, 7), 1, QuoteBarType::bid, nullptr);
        std::shared_ptr<GivenBars> made(new GivenBars(info));
        made->perform([&] {
            BaseIntervalHolder holder(1);
            holder.setArray(minuteBars(count));
            made->setBars(std::move(holder));
        });
        return made;
    }

private:
    explicit GivenBars(const TimeFrameInfo& info) : CashItem(info, SymbolID(1, 7), false, nullptr) {}
};

// Three lines whose values are read from the bar series (on its queue), as
// an indicator's outputs are; no calculator is built.
class ThreeLineIndicator : public BaseIndicator {
public:
    ThreeLineIndicator(QString name, bool ownPane) : title_(std::move(name)) {
        separatedWindow = ownPane;
        onTop = true;
    }
    QString shortName() const override { return title_; }
    int linesCount() const override { return 3; }
    QColor lineColor(int line) const override { return QColor(40 + 60 * line, 110, 200); }
    QString valueText(std::int64_t bar, int line, const ChartCashItemSeriesSettings*) const override {
        const std::shared_ptr<CashItem> series = cashItem();
        const std::shared_ptr<BaseInterval> at = series ? series->barAt(bar) : nullptr;
        if (!at) {
            return QStringLiteral("---");
        }
        return QString::number(at->close + line * 0.5, 'f', 5);
    }

private:
    QString title_;
};

} // namespace quantelo::bench
