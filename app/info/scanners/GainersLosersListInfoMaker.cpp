/*
 * Turns one scanner result into cell texts by handing it to the scannerCells helpers together with
 * the stored services; the price helper also receives the whole result, not just the number.
 */
#include "info/scanners/GainersLosersListInfoMaker.h"

#include "info/scanners/ScannerCellTexts.h"

namespace quantelo {

std::optional<std::string> GainersLosersListInfoMaker::instrumentName(const AlgorithmInfo& info) const {
    return scannerCells::instrumentName(info, services_);
}

std::string GainersLosersListInfoMaker::changeInPercent(const AlgorithmInfo& info) const {
    return scannerCells::twoDecimals(info.changeInPercent, services_);
}

std::string GainersLosersListInfoMaker::lastPrice(const AlgorithmInfo& info) const {
    return scannerCells::priceDecimals(info.lastPrice, info, services_);
}

} // namespace quantelo
