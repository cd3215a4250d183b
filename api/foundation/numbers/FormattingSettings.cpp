#include "foundation/numbers/FormattingSettings.h"

#include "foundation/concurrency/InstalledObject.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/AppLocale.h"

#include <atomic>
#include <cstdint>
#include <cstring>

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

// Raised after every change to what the installed settings' numberLocale()
// answers, but for the current locale, which FormatType counts itself. A
// thread's kept answer counts while both counts are the ones it was taken at:
// a change is made before its count is raised (release) and a thread reads
// both counts (acquire) before it asks the settings, so an answer asked
// across a change is kept under the count before it, and is asked again.
constinit std::atomic<std::uint64_t> numberLocaleGeneration{1};

// A thread's last answer, trivially destructible (formatting may run while
// the thread's other objects go away). Generation 0: nothing kept.
struct KeptNumberLocale {
    std::uint64_t generation = 0;
    std::uint64_t localeChanges = 0;
    bool hasLocale = false;
    std::uint8_t length = 0;
    char identifier[64] = {};
};
constinit thread_local KeptNumberLocale keptNumberLocale;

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
    std::shared_ptr<const FormattingSettings> before = formattingSettingsSlot().exchange(std::move(settings));
    numberLocaleChanged();
    return before;
}

std::optional<std::string> FormattingSettings::installedNumberLocale() {
    KeptNumberLocale& kept = keptNumberLocale;
    const std::uint64_t now = numberLocaleGeneration.load(std::memory_order_acquire);
    const std::uint64_t localeChanges = FormatType::currentLocaleChanges();
    if (kept.generation == now && kept.localeChanges == localeChanges) {
        if (!kept.hasLocale) {
            return std::nullopt;
        }
        return std::optional<std::string>(std::in_place, kept.identifier, kept.length);
    }
    std::optional<std::string> locale = installed()->numberLocale();
    if (!locale) {
        kept.hasLocale = false;
        kept.generation = now;
        kept.localeChanges = localeChanges;
    } else if (locale->size() <= sizeof kept.identifier) {
        std::memcpy(kept.identifier, locale->data(), locale->size());
        kept.length = static_cast<std::uint8_t>(locale->size());
        kept.hasLocale = true;
        kept.generation = now;
        kept.localeChanges = localeChanges;
    } else {
        kept.generation = 0; // too long to keep: asked on every call
    }
    return locale;
}

void FormattingSettings::numberLocaleChanged() noexcept {
    numberLocaleGeneration.fetch_add(1, std::memory_order_release);
}

} // namespace quantelo
