#pragma once

#include "history/series/CashItem.h"
#include "indicators/IndDataSource.h"
#include "indicators/IndFormulaInputs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quantelo {

// Prices of the bars a step reads, by their place in the calculator's list
// of inputs: read into vectors for a build, in place for the live step. The
// vectors are the series' columns (BarColumns), shared by its calculators: a
// build reads again only the bars that may have changed since any of them
// last read those prices.
class IndBuiltPriceSet {
public:
    // Brings the set to the series' bars as they stand (with `times`, the
    // bars' left times too). On the series' queue.
    void renew(CashItem& series, const std::vector<EPriceType>& types, bool volumes, bool times = false) {
        columns_ = series.barColumns();
        columns_->renew(series.nonEmptyCashArray(), types, volumes, times);
        values_.clear();
        values_.reserve(types.size());
        for (const auto type : types)
            values_.push_back(columns_->prices(type));
        volumes_ = volumes ? columns_->volumes().data() : nullptr;
        times_ = times ? columns_->times().data() : nullptr;
    }
    // The prices of one input, one a bar, as read.
    std::span<const double> values(std::size_t input) const { return values_[input]; }
    // The volume of an existing bar.
    double volume(std::int64_t index) const { return volumes_[static_cast<std::size_t>(index)]; }
    const double* volumes() const { return volumes_; }
    // The left times, one a bar, when read.
    const std::int64_t* times() const { return times_; }
    // The prices of one input, one a bar: for a window known to lie inside
    // the bars, read without the bounds check of operator().
    const double* data(std::size_t input) const { return values_[input].data(); }
    double operator()(std::size_t input, std::int64_t index) const {
        const auto& values = values_[input];
        return index >= 0 && index < static_cast<std::int64_t>(values.size())
                   ? values[static_cast<std::size_t>(index)]
                   : 0.0;
    }

private:
    // Held between builds, so that the series keeps its columns while one
    // of its calculators lives.
    std::shared_ptr<BarColumns> columns_;
    std::vector<std::span<const double>> values_;
    const double* volumes_ = nullptr;
    const std::int64_t* times_ = nullptr;
};

class IndLivePriceSet {
public:
    IndLivePriceSet(const BaseIntervalHolder& bars, std::vector<EPriceType> types)
        : bars_(bars), types_(std::move(types)) {}
    double operator()(std::size_t input, std::int64_t index) const {
        return bars_.price(index, types_[input]);
    }
    double volume(std::int64_t index) const { return bars_.bar(index).volume; }

private:
    const BaseIntervalHolder& bars_;
    std::vector<EPriceType> types_;
};

// A calculator whose outputs at bar i come from one step over prices of the
// bars and its own earlier outputs: `Derived::step(prices, out, i)`, with
// `inputs()` the prices it reads, `outputCount` outputs and `firstIndex()`
// the first index a build steps, `readsVolume` whether it reads the bars'
// volumes. A build runs the step over the prices read
// once and installs each output whole; calculate(i) runs the same step over
// the bars and the live outputs. A formula may give its build a loop of its
// own, `buildSteps(prices, out, count)`, giving what the steps from
// `firstIndex()` give: one tight loop over the vectors, where the steps
// check every index and read the settings again at every bar.
template <typename Derived>
class IndBarFormulaOf : public IndDataSource {
public:
    void build() override {
        const auto series = cashItem();
        if (!series)
            return;
        setFinishBuild(false);
        const auto& self = static_cast<const Derived&>(*this);
        const auto& bars = series->nonEmptyCashArray();
        keptPrices_.renew(*series, self.inputs(), Derived::readsVolume);
        const IndBuiltPriceSet& prices = keptPrices_;
        IndBuiltOutputs out(Derived::outputCount, bars.count());
        if constexpr (requires { self.buildSteps(prices, out, bars.count()); }) {
            self.buildSteps(prices, out, bars.count());
        } else {
            for (auto i = std::max<std::int64_t>(self.firstIndex(), 0); i < bars.count(); ++i)
                self.step(prices, out, i);
        }
        installDataSets(std::move(out.values()));
        setFinishBuild(true);
    }
    void calculate(std::int64_t index) override {
        const auto series = cashItem();
        IndLiveOutputs out(dataSets());
        const auto& self = static_cast<const Derived&>(*this);
        if (!series || !out.complete(Derived::outputCount) ||
            index < std::max<std::int64_t>(self.firstIndex(), 0))
            return;
        self.step(IndLivePriceSet(series->nonEmptyCashArray(), self.inputs()), out, index);
    }

protected:
    using IndDataSource::IndDataSource;

    // The factories' common end: joins the series, makes the outputs, builds.
    static std::shared_ptr<Derived> started(Derived* made) {
        std::shared_ptr<Derived> calculator(made);
        calculator->startOnQueue([&] {
            calculator->registerWithCashItem();
            // Empty until the build installs them whole: outputs of NaN
            // made here would only be dropped.
            for (std::size_t k = 0; k < Derived::outputCount; ++k)
                calculator->addDataSet(0);
            calculator->build();
        });
        return calculator;
    }

private:
    // The bars' prices of the last build (builds run on the series' queue).
    IndBuiltPriceSet keptPrices_;
};

} // namespace quantelo
