#include "instruments/InstrumentDirectory.h"

#include "foundation/concurrency/InstalledObject.h"

namespace quantelo {

namespace {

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

// Never destroyed: look-ups may run on a library queue while the process exits.
const std::shared_ptr<const InstrumentDirectory>& emptyDirectory() {
    static const auto* empty =
        new std::shared_ptr<const InstrumentDirectory>(std::make_shared<EmptyDirectory>());
    return *empty;
}

InstalledObject<const InstrumentDirectory>& instrumentDirectorySlot() {
    static auto* installed = new InstalledObject<const InstrumentDirectory>(emptyDirectory());
    return *installed;
}

} // namespace

std::shared_ptr<const InstrumentDirectory> InstrumentDirectory::installed() {
    return instrumentDirectorySlot().get();
}

bool InstrumentDirectory::nothingInstalled() { return instrumentDirectorySlot().get() == emptyDirectory(); }

void InstrumentDirectory::install(std::shared_ptr<const InstrumentDirectory> directory) {
    instrumentDirectorySlot().install(std::move(directory));
}

} // namespace quantelo
