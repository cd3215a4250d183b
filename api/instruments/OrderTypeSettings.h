#pragma once

#include <memory>

namespace quantelo {

// The terminal preference that decides which stop order types a symbol and a
// route offer. The session installs an object that answers from its common
// settings when it starts; tests install their own. With nothing installed the
// preference is off. Safe from any thread.
class OrderTypeSettings {
public:
    virtual ~OrderTypeSettings() = default;

    // Offer stop-limit in place of stop (and in the stop leg of OCO orders).
    virtual bool useStopLimitInsteadStop() const = 0;

    // The installed settings; never null.
    static std::shared_ptr<const OrderTypeSettings> installed();
    // Installs the settings (nullptr goes back to the defaults) and answers
    // the ones installed before, null when those were the defaults.
    static std::shared_ptr<const OrderTypeSettings>
    install(std::shared_ptr<const OrderTypeSettings> settings);
};

} // namespace quantelo
