#pragma once

#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/ThreadAnnotations.h"
#include "foundation/numbers/FormattingSettings.h"
#include "session/settings/ICommonSettings.h"

#include <memory>
#include <string>

namespace quantelo {

// The values of the application settings the library reads, as one record.
struct CommonSettingsRecord {
    bool showQuantityInLots = true;
    bool showQuantityInAbsolute = true;
    bool priceInOffset = false;
    OffsetType offsetType = OffsetType::ticks;
    bool useStopLimitInsteadStop = false;
    Decimal limitOffsetTicks = Decimal(std::int64_t{1000});
    double serverCheckDuration = 30.0;
    std::string uniqueFingerprint;
    bool futuresInsteadOfSpot = false;
    bool allowLackOfMargin = true;
    bool disableRegionalFormattingNumbers = false;
};

// The library's view of the application settings. The main thread publishes a
// whole new record after every change; the library's queues read the record in
// force at that moment, never the settings object itself. The same values are
// the process's number formatting settings, which the shell installs at launch.
class CommonSettingsValues : public ICommonSettings, public FormattingSettings {
public:
    void publish(CommonSettingsRecord record);
    std::shared_ptr<const CommonSettingsRecord> record() const;

    bool disableRegionalFormattingNumbers() const override;
    bool showQuantityInLots() const override;
    bool showQuantityInAbsolute() const override;
    bool priceInOffset() const override;
    bool futuresInsteadOfSpot() const override;
    bool showPasswordNotValidAttempt() const override { return true; }
    bool useStopLimitInsteadStop() const override;
    std::string uniqueFingerprint() const override;
    double serverCheckDuration() const override;
    bool allowFastReconnect() const override { return false; }
    OffsetType offsetType() const override;
    bool allowLackOfMargin() const override;
    Decimal limitOffsetTicks() const override;

private:
    mutable Mutex mutex_;
    std::shared_ptr<const CommonSettingsRecord>
        record_ GUARDED_BY(mutex_) = std::make_shared<const CommonSettingsRecord>();
};

} // namespace quantelo
