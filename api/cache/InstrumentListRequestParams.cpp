#include "cache/InstrumentListRequestParams.h"

namespace quantelo {

namespace {

void combineParamsHash(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

InstrumentListRequestParams::InstrumentListRequestParams(
    std::string searchText, std::optional<std::set<KXInstrumentType>> instrumentTypeList,
    std::optional<std::set<std::string>> exchangeList, std::string dateFormat, bool useLongCP,
    std::string optionSeparator, bool optionUseDesk, bool allowFakeOptionSeries,
    std::optional<std::string> assetName, std::optional<RequestIdentifier> requestIdentifier,
    bool checkDataCache)
    : allowFakeOptionSeries(allowFakeOptionSeries), searchText(std::move(searchText)),
      assetName(std::move(assetName)), requestIdentifier(std::move(requestIdentifier)),
      instrumentTypeList(std::move(instrumentTypeList)), exchangeList(std::move(exchangeList)),
      dateFormat(std::move(dateFormat)), useLongCP(useLongCP), optionSeparator(std::move(optionSeparator)),
      optionUseDesk(optionUseDesk), checkDataCache(checkDataCache) {}

const std::vector<std::int8_t>& InstrumentListRequestParams::allInstrumentTypeCodes() {
    static const std::vector<std::int8_t> codes = [] {
        std::vector<std::int8_t> all;
        for (std::int8_t code = 0; code <= 16; ++code) {
            all.push_back(code);
        }
        return all;
    }();
    return codes;
}

bool operator==(const InstrumentListRequestParams& a, const InstrumentListRequestParams& b) {
    // The two flags change what the answer holds, so they tell requests apart.
    return a.searchText == b.searchText && a.exchangeList == b.exchangeList &&
           a.instrumentTypeList == b.instrumentTypeList && a.assetName == b.assetName &&
           a.checkDataCache == b.checkDataCache && a.allowFakeOptionSeries == b.allowFakeOptionSeries;
}

std::size_t InstrumentListRequestParams::hash() const {
    std::size_t seed = std::hash<std::string>{}(searchText);
    combineParamsHash(seed, instrumentTypeList ? 1 : 0);
    if (instrumentTypeList) {
        for (const auto type : *instrumentTypeList) {
            combineParamsHash(seed, static_cast<std::size_t>(type));
        }
    }
    combineParamsHash(seed, exchangeList ? 1 : 0);
    if (exchangeList) {
        for (const auto& exchange : *exchangeList) {
            combineParamsHash(seed, std::hash<std::string>{}(exchange));
        }
    }
    combineParamsHash(seed, assetName ? 1 : 0);
    if (assetName) {
        combineParamsHash(seed, std::hash<std::string>{}(*assetName));
    }
    combineParamsHash(seed, checkDataCache ? 1 : 0);
    combineParamsHash(seed, allowFakeOptionSeries ? 1 : 0);
    return seed;
}

} // namespace quantelo
