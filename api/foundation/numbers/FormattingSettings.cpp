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
// or showQuantityInLots() answers, but for the current locale, which
// FormatType counts itself. A thread's kept answers count while both counts
// are the ones they were taken at: a change is made before its count is
// raised (release) and a thread reads both counts (acquire) before it asks
// the settings, so an answer asked across a change is kept under the count
// before it, and is asked again.
constinit std::atomic<std::uint64_t> numberLocaleGeneration{1};

// A thread's last answers, trivially destructible (formatting may run while
// the thread's other objects go away). Generation 0: nothing kept.
struct KeptAnswers {
    std::uint64_t generation = 0;
    std::uint64_t localeChanges = 0;
    bool hasLocale = false;
    bool inLots = false;
    std::uint8_t length = 0;
    char identifier[64] = {};
};
constinit thread_local KeptAnswers keptAnswers;

// The installed settings' answers, asked together.
struct AskedAnswers {
    std::optional<std::string> locale;
    bool inLots = false;
};

// Takes the thread's answers again when a change was reported since they
// were kept. Answers them when they cannot be kept (a locale too long), so
// that they are asked on every call; none when the kept ones hold.
std::optional<AskedAnswers> renewKeptAnswers(KeptAnswers& kept) {
    const std::uint64_t now = numberLocaleGeneration.load(std::memory_order_acquire);
    const std::uint64_t localeChanges = FormatType::currentLocaleChanges();
    if (kept.generation == now && kept.localeChanges == localeChanges) {
        return std::nullopt;
    }
    const std::shared_ptr<const FormattingSettings> settings = FormattingSettings::installed();
    AskedAnswers asked{settings->numberLocale(), settings->showQuantityInLots()};
    if (asked.locale && asked.locale->size() > sizeof kept.identifier) {
        kept.generation = 0; // too long to keep: asked on every call
        return asked;
    }
    kept.hasLocale = asked.locale.has_value();
    if (asked.locale) {
        std::memcpy(kept.identifier, asked.locale->data(), asked.locale->size());
        kept.length = static_cast<std::uint8_t>(asked.locale->size());
    }
    kept.inLots = asked.inLots;
    kept.generation = now;
    kept.localeChanges = localeChanges;
    return std::nullopt;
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
    std::shared_ptr<const FormattingSettings> before = formattingSettingsSlot().exchange(std::move(settings));
    numberLocaleChanged();
    return before;
}

std::optional<std::string> FormattingSettings::installedNumberLocale() {
    KeptAnswers& kept = keptAnswers;
    if (std::optional<AskedAnswers> asked = renewKeptAnswers(kept)) {
        return std::move(asked->locale);
    }
    if (!kept.hasLocale) {
        return std::nullopt;
    }
    return std::optional<std::string>(std::in_place, kept.identifier, kept.length);
}

bool FormattingSettings::installedShowsQuantityInLots() {
    KeptAnswers& kept = keptAnswers;
    if (std::optional<AskedAnswers> asked = renewKeptAnswers(kept)) {
        return asked->inLots;
    }
    return kept.inLots;
}

void FormattingSettings::numberLocaleChanged() noexcept {
    numberLocaleGeneration.fetch_add(1, std::memory_order_release);
}

} // namespace quantelo
