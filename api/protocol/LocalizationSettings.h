#pragma once

#include <memory>

namespace quantelo {

// The preferences that the texts of protocol values read on every call. A
// session answers from its common settings and its own flags
// (Session::localizationSettings) and hands that to whoever names values for
// it; LocalizationDefaults answers fixed values.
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

    // Whether an order that protects another (isSLTP) is named with the
    // stop-loss and take-profit wording.
    bool protectiveWording(bool isSLTP) const { return isSLTP && !plainProtectiveOrderTypes(); }
};

// Fixed answers, every preference off unless set: the wording of code that
// names values without a session.
class LocalizationDefaults final : public LocalizationSettings {
public:
    bool futuresInsteadOfSpot() const override { return futures; }
    bool showPasswordNotValidAttempt() const override { return passwordAttempt; }
    bool plainProtectiveOrderTypes() const override { return plainProtective; }

    bool futures = false;
    bool passwordAttempt = false;
    bool plainProtective = false;
};

// The settings handed in, or every preference off when none were.
const LocalizationSettings& wordingOrDefaults(const std::shared_ptr<const LocalizationSettings>& wording);

} // namespace quantelo
