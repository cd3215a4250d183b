#pragma once

#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// The preferences that number formatting reads on every call: how the process
// prints numbers, as it has one display language and one current locale. The
// application's shell installs the user's settings (CommonSettingsValues) at
// launch; tests install their own; a session installs nothing. With nothing
// installed every preference is off: numbers print in SystemLocale's locale.
//
// Number formatting keeps the installed settings' number locale and lots
// preference per thread until numberLocaleChanged() reports a change or the
// current locale is set (FormatType::currentLocaleChanges): whatever else can
// change what numberLocale() or showQuantityInLots() answers (installing
// settings) calls it after the change. Settings whose own answers change call
// it too.
class FormattingSettings {
public:
    virtual ~FormattingSettings() = default;

    // Print numbers without the regional format: no locale, "." and no grouping.
    virtual bool disableRegionalFormattingNumbers() const = 0;
    // Show quantities in lots rather than in units.
    virtual bool showQuantityInLots() const = 0;
    // The locale numbers print in while regional formatting is on: the system's
    // current locale (SystemLocale::identifier()) unless overridden.
    virtual std::string localeIdentifier() const;

    // The number locale of a call: no locale when regional formatting is off,
    // else localeIdentifier(). The one source of NumberFormatting and Decimal.
    std::optional<std::string> numberLocale() const;

    // The installed settings; never null.
    static std::shared_ptr<const FormattingSettings> installed();
    // Installs the settings (nullptr goes back to the defaults) and answers the
    // one installed before, null when that was the default.
    static std::shared_ptr<const FormattingSettings>
    install(std::shared_ptr<const FormattingSettings> settings);

    // numberLocale() of the installed settings, asked again on a thread only
    // after a change was reported: a formatted number reads it, often several
    // times. Safe from any thread.
    static std::optional<std::string> installedNumberLocale();
    // showQuantityInLots() of the installed settings, kept the same way: a
    // quantity cell reads it on every assignment. Safe from any thread.
    static bool installedShowsQuantityInLots();
    // Reports that numberLocale() or showQuantityInLots() of the installed
    // settings may answer otherwise now; called after the change is made.
    // Safe from any thread.
    static void numberLocaleChanged() noexcept;
};

} // namespace quantelo
