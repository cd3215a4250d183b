#pragma once

#include "session/settings/ICommonSettings.h"

#include <atomic>
#include <string>

namespace quantelo {

// The library's default settings, the terminal's values until the application
// installs its own: quantities in lots and absolute, offsets in ticks, a limit
// offset of 1000 ticks, a server check after 30 seconds, lack of margin shown,
// the attempts left after a refused password shown, fast reconnect off and
// regional number formatting on. The setters are for tests.
class PlugSettings final : public ICommonSettings {
public:
    bool showQuantityInLots() const override { return quantityInLots_.load(); }
    bool showQuantityInAbsolute() const override { return quantityInAbsolute_.load(); }
    bool priceInOffset() const override { return priceInOffset_.load(); }
    OffsetType offsetType() const override { return offsetType_.load(); }
    bool useStopLimitInsteadStop() const override { return useStopLimitInsteadStop_.load(); }
    Decimal limitOffsetTicks() const override { return limitOffsetTicks_; }
    double serverCheckDuration() const override { return serverCheckDuration_.load(); }
    std::string uniqueFingerprint() const override { return uniqueFingerprint_; }
    bool futuresInsteadOfSpot() const override { return futuresInsteadOfSpot_.load(); }
    bool allowLackOfMargin() const override { return allowLackOfMargin_.load(); }
    bool allowFastReconnect() const override { return allowFastReconnect_.load(); }
    bool showPasswordNotValidAttempt() const override { return passwordAttempt_.load(); }
    bool disableRegionalFormattingNumbers() const override { return disableRegional_.load(); }

    void setShowQuantityInLots(bool v) { quantityInLots_.store(v); }
    void setShowQuantityInAbsolute(bool v) { quantityInAbsolute_.store(v); }
    void setPriceInOffset(bool v) { priceInOffset_.store(v); }
    void setOffsetType(OffsetType type) { offsetType_.store(type); }
    void setUseStopLimitInsteadStop(bool v) { useStopLimitInsteadStop_.store(v); }
    void setServerCheckDuration(double seconds) { serverCheckDuration_.store(seconds); }
    void setFuturesInsteadOfSpot(bool v) { futuresInsteadOfSpot_.store(v); }
    void setAllowLackOfMargin(bool v) { allowLackOfMargin_.store(v); }
    void setAllowFastReconnect(bool v) { allowFastReconnect_.store(v); }
    void setShowPasswordNotValidAttempt(bool v) { passwordAttempt_.store(v); }
    void setDisableRegionalFormattingNumbers(bool v) { disableRegional_.store(v); }

private:
    std::atomic<bool> quantityInLots_{true};
    std::atomic<bool> quantityInAbsolute_{true};
    std::atomic<bool> priceInOffset_{false};
    std::atomic<OffsetType> offsetType_{OffsetType::ticks};
    std::atomic<bool> useStopLimitInsteadStop_{false};
    const Decimal limitOffsetTicks_{1000};
    std::atomic<double> serverCheckDuration_{30.0};
    const std::string uniqueFingerprint_;
    std::atomic<bool> futuresInsteadOfSpot_{false};
    std::atomic<bool> allowLackOfMargin_{true};
    std::atomic<bool> allowFastReconnect_{false};
    std::atomic<bool> passwordAttempt_{true};
    std::atomic<bool> disableRegional_{false};
};

} // namespace quantelo
