/*
 * Holds the settings as one immutable record behind a mutex, and publish swaps the whole record.
 * Each getter fetches the record in force on its own, so two getter calls may straddle a publish;
 * a caller that needs values that belong together takes record() once and reads them from it.
 */
#include "settings/CommonSettingsValues.h"

namespace quantelo {

// The new record is built before the lock and the formatting call comes after it, because reading
// the regional flag back through record() takes the same mutex.
void CommonSettingsValues::publish(CommonSettingsRecord record) {
    auto published = std::make_shared<const CommonSettingsRecord>(std::move(record));
    {
        MutexLock lock(mutex_);
        record_ = std::move(published);
    }
    // The regional flag may have changed: number formatting asks again.
    FormattingSettings::numberLocaleChanged();
}

std::shared_ptr<const CommonSettingsRecord> CommonSettingsValues::record() const {
    MutexLock lock(mutex_);
    return record_;
}

bool CommonSettingsValues::disableRegionalFormattingNumbers() const {
    return record()->disableRegionalFormattingNumbers;
}
bool CommonSettingsValues::showQuantityInLots() const { return record()->showQuantityInLots; }
bool CommonSettingsValues::showQuantityInAbsolute() const { return record()->showQuantityInAbsolute; }
bool CommonSettingsValues::priceInOffset() const { return record()->priceInOffset; }
bool CommonSettingsValues::futuresInsteadOfSpot() const { return record()->futuresInsteadOfSpot; }
bool CommonSettingsValues::useStopLimitInsteadStop() const { return record()->useStopLimitInsteadStop; }
std::string CommonSettingsValues::uniqueFingerprint() const { return record()->uniqueFingerprint; }
double CommonSettingsValues::serverCheckDuration() const { return record()->serverCheckDuration; }
OffsetType CommonSettingsValues::offsetType() const { return record()->offsetType; }
bool CommonSettingsValues::allowLackOfMargin() const { return record()->allowLackOfMargin; }
Decimal CommonSettingsValues::limitOffsetTicks() const { return record()->limitOffsetTicks; }

} // namespace quantelo
