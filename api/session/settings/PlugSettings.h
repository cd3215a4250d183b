#pragma once

#include "session/settings/ICommonSettings.h"

#include <atomic>

namespace quantelo {

// The library's default settings: answers from stored flags, all off at start.
class PlugSettings final : public ICommonSettings {
public:
    bool disableRegionalFormattingNumbers() const override { return disableRegional_.load(); }
    bool showQuantityInLots() const override { return quantityInLots_.load(); }
    bool futuresInsteadOfSpot() const override { return futuresInsteadOfSpot_.load(); }
    bool showPasswordNotValidAttempt() const override { return passwordAttempt_.load(); }
    double serverCheckDuration() const override { return serverCheckDuration_.load(); }
    bool allowFastReconnect() const override { return allowFastReconnect_.load(); }

    void setDisableRegionalFormattingNumbers(bool v) { disableRegional_.store(v); }
    void setShowQuantityInLots(bool v) { quantityInLots_.store(v); }
    void setFuturesInsteadOfSpot(bool v) { futuresInsteadOfSpot_.store(v); }
    void setShowPasswordNotValidAttempt(bool v) { passwordAttempt_.store(v); }
    void setServerCheckDuration(double seconds) { serverCheckDuration_.store(seconds); }
    void setAllowFastReconnect(bool v) { allowFastReconnect_.store(v); }

private:
    std::atomic<bool> disableRegional_{false};
    std::atomic<bool> quantityInLots_{false};
    std::atomic<bool> futuresInsteadOfSpot_{false};
    std::atomic<bool> passwordAttempt_{false};
    std::atomic<double> serverCheckDuration_{30.0};
    std::atomic<bool> allowFastReconnect_{false};
};

} // namespace quantelo
