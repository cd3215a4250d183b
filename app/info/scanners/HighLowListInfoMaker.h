#pragma once

#include "info/scanners/ScannerCellServices.h"
#include "instruments/AlgorithmInfo.h"

#include <optional>
#include <string>

namespace quantelo {

// The cell texts of the high and low tables, from one result.
class HighLowListInfoMaker {
public:
    explicit HighLowListInfoMaker(ScannerCellServices services) : services_(std::move(services)) {}

    // The result's instrument name, else the cached symbol's; none without either.
    std::optional<std::string> symbol(const AlgorithmInfo& info) const;
    // Two decimals in the formatting locale; "-" without a number.
    std::string change(const AlgorithmInfo& info) const;
    std::string changePercent(const AlgorithmInfo& info) const;
    std::string price(const AlgorithmInfo& info) const;
    // The last trade's time (medium style) in the application's time zone.
    std::string time(const AlgorithmInfo& info) const;
    // A positive total as its shortest exact text ("2500.0"); else the cached
    // symbol's quantity text of the last size (empty without one); none
    // without the symbol.
    std::optional<std::string> volume(const AlgorithmInfo& info) const;

    const ScannerCellServices& services() const { return services_; }

private:
    ScannerCellServices services_;
};

} // namespace quantelo
