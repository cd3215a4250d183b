#pragma once

#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// The preferences that number formatting reads on every call. The session
// installs an object that answers from its common settings when it starts;
// tests install their own. With nothing installed every preference is off and
// numbers print in the system's current locale (SystemLocale).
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
};

} // namespace quantelo
