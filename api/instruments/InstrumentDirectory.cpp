/*
 * Supplies the one shared directory whose look-ups all come back null or empty, so a caller can
 * query it without first testing for a directory.
 */
#include "instruments/InstrumentDirectory.h"

namespace quantelo {

namespace {

// The look-ups for trading sessions and sources are not overridden because the base class already
// answers nullptr for both. A new pure virtual look-up needs an override here, or make_shared
// below no longer compiles.
class EmptyDirectory final : public InstrumentDirectory {
public:
    std::shared_ptr<const Route> route(std::int32_t) const override { return nullptr; }
    std::shared_ptr<const Route> setupRoute(std::int32_t) const override { return nullptr; }
    std::shared_ptr<const Instrument> instrument(std::int32_t) const override { return nullptr; }
    std::shared_ptr<const CustomInstrumentList> customInstrumentList(std::int64_t) const override {
        return nullptr;
    }
    std::shared_ptr<const TradeSessionStatus> tradeSessionStatus(std::int64_t) const override {
        return nullptr;
    }
    std::shared_ptr<const PriceLimitsMessage> priceLimits(std::int64_t) const override { return nullptr; }
    std::vector<std::shared_ptr<const SymbolInfo>> setupSymbolsByTradableID(std::int64_t) const override {
        return {};
    }
};

} // namespace

// Never destroyed: look-ups may run on a library queue while the process exits.
const std::shared_ptr<const InstrumentDirectory>& InstrumentDirectory::empty() {
    // A local static is initialised once even when threads race on the first call.
    static const auto* empty =
        new std::shared_ptr<const InstrumentDirectory>(std::make_shared<EmptyDirectory>());
    return *empty;
}

} // namespace quantelo
