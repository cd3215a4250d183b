#pragma once

#include <memory>

namespace quantelo {

// The preferences that the texts of protocol values read on every call. The
// session installs an object that answers from its common settings and its own
// flags when it starts; tests install their own. With nothing installed every
// preference is off.
class LocalizationSettings {
public:
    virtual ~LocalizationSettings() = default;

    // Spot instruments are named with the futures wording.
    virtual bool futuresInsteadOfSpot() const = 0;
    // A logon failure reply that carries an attempt number shows that number.
    virtual bool showPasswordNotValidAttempt() const = 0;
    // Protective orders are named by their plain order types, without the
    // stop-loss and take-profit wording.
    virtual bool plainProtectiveOrderTypes() const = 0;

    // The installed settings; never null.
    static std::shared_ptr<const LocalizationSettings> installed();
    // Installs the settings (nullptr goes back to the defaults) and answers the
    // one installed before, null when that was the default.
    static std::shared_ptr<const LocalizationSettings>
    install(std::shared_ptr<const LocalizationSettings> settings);
};

} // namespace quantelo
