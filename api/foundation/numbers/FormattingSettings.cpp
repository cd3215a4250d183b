#include "foundation/numbers/FormattingSettings.h"

#include "foundation/concurrency/InstalledObject.h"
#include "foundation/locale/AppLocale.h"

namespace quantelo {

namespace {

class DefaultFormattingSettings final : public FormattingSettings {
public:
    bool disableRegionalFormattingNumbers() const override { return false; }
    bool showQuantityInLots() const override { return false; }
};

// Never destroyed: formatting may run on a library queue while the process exits.
InstalledObject<const FormattingSettings>& formattingSettingsSlot() {
    static auto* installed =
        new InstalledObject<const FormattingSettings>(std::make_shared<DefaultFormattingSettings>());
    return *installed;
}

} // namespace

std::string FormattingSettings::localeIdentifier() const { return SystemLocale::identifier(); }

std::optional<std::string> FormattingSettings::numberLocale() const {
    if (disableRegionalFormattingNumbers()) {
        return std::nullopt;
    }
    return localeIdentifier();
}

std::shared_ptr<const FormattingSettings> FormattingSettings::installed() {
    return formattingSettingsSlot().get();
}

std::shared_ptr<const FormattingSettings>
FormattingSettings::install(std::shared_ptr<const FormattingSettings> settings) {
    return formattingSettingsSlot().exchange(std::move(settings));
}

} // namespace quantelo
