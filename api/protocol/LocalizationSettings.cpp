#include "protocol/LocalizationSettings.h"

#include "foundation/concurrency/InstalledObject.h"

namespace quantelo {

namespace {

class DefaultLocalizationSettings final : public LocalizationSettings {
public:
    bool futuresInsteadOfSpot() const override { return false; }
    bool showPasswordNotValidAttempt() const override { return false; }
    bool plainProtectiveOrderTypes() const override { return false; }
};

// Never destroyed: texts may be made on a library queue while the process exits.
InstalledObject<const LocalizationSettings>& localizationSettingsSlot() {
    static auto* installed =
        new InstalledObject<const LocalizationSettings>(std::make_shared<DefaultLocalizationSettings>());
    return *installed;
}

} // namespace

std::shared_ptr<const LocalizationSettings> LocalizationSettings::installed() {
    return localizationSettingsSlot().get();
}

std::shared_ptr<const LocalizationSettings>
LocalizationSettings::install(std::shared_ptr<const LocalizationSettings> settings) {
    return localizationSettingsSlot().exchange(std::move(settings));
}

} // namespace quantelo
