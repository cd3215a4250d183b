#pragma once

#include "history/series/CashItem.h"
#include "indicators/IndDataSource.h"
#include "indicators/IndFormulaInputs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quantelo {

// Prices of the bars a step reads, by their place in the calculator's list
// of inputs: read once into vectors for a build, in place for the live step.
class IndBuiltPriceSet {
public:
    IndBuiltPriceSet(const BaseIntervalHolder& bars, const std::vector<EPriceType>& types, bool volumes) {
        values_ = readIndPriceSet(bars, types, volumes ? &volumes_ : nullptr);
    }
    // The volume of an existing bar.
    double volume(std::int64_t index) const { return volumes_[static_cast<std::size_t>(index)]; }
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
    std::vector<std::vector<double>> values_;
    std::vector<double> volumes_;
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
// the bars and the live outputs.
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
        const IndBuiltPriceSet prices(bars, self.inputs(), Derived::readsVolume);
        IndBuiltOutputs out(Derived::outputCount, bars.count());
        for (auto i = std::max<std::int64_t>(self.firstIndex(), 0); i < bars.count(); ++i)
            self.step(prices, out, i);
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
};

} // namespace quantelo
