#include "instruments/OrderTypeSettings.h"

#include "foundation/concurrency/InstalledObject.h"

namespace quantelo {

namespace {

class DefaultSettings final : public OrderTypeSettings {
public:
    bool useStopLimitInsteadStop() const override { return false; }
};

// Never destroyed: symbols may be read on a library queue while the process exits.
InstalledObject<const OrderTypeSettings>& orderTypeSettingsSlot() {
    static auto* installed =
        new InstalledObject<const OrderTypeSettings>(std::make_shared<DefaultSettings>());
    return *installed;
}

} // namespace

std::shared_ptr<const OrderTypeSettings> OrderTypeSettings::installed() {
    return orderTypeSettingsSlot().get();
}

std::shared_ptr<const OrderTypeSettings>
OrderTypeSettings::install(std::shared_ptr<const OrderTypeSettings> settings) {
    return orderTypeSettingsSlot().exchange(std::move(settings));
}

} // namespace quantelo
