#pragma once

#include "info/scanners/ScannerCellServices.h"
#include "instruments/AlgorithmInfo.h"

#include <optional>
#include <string>

namespace quantelo {

// The cell texts of the gainers and losers tables, from one result.
class GainersLosersListInfoMaker {
public:
    explicit GainersLosersListInfoMaker(ScannerCellServices services) : services_(std::move(services)) {}

    // The result's instrument name, else the cached symbol's; none without either.
    std::optional<std::string> instrumentName(const AlgorithmInfo& info) const;
    // Two decimals in the formatting locale; "-" without a number.
    std::string changeInPercent(const AlgorithmInfo& info) const;
    std::string lastPrice(const AlgorithmInfo& info) const;

    const ScannerCellServices& services() const { return services_; }

private:
    ScannerCellServices services_;
};

} // namespace quantelo
