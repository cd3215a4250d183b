#pragma once

#include "foundation/locale/LibraryEnums.h"
#include "foundation/numbers/Decimal.h"

#include <string>

namespace quantelo {

// The common settings of the terminal as the library reads them. The application
// installs its settings object on the session; the library's own default is
// PlugSettings. Callers read the flags on every use and never cache them.
// Number formatting does not read them through the session: it reads the
// process's FormattingSettings, which the application's shell installs over
// its own settings object.
class ICommonSettings {
public:
    virtual ~ICommonSettings() = default;

    // Print numbers without the regional format: no locale, "." and no grouping.
    virtual bool disableRegionalFormattingNumbers() const = 0;
    // Show quantities in lots rather than in units.
    virtual bool showQuantityInLots() const = 0;
    // Show quantities as absolute amounts (no sign for the side).
    virtual bool showQuantityInAbsolute() const { return true; }
    // Prices of protective orders are entered as offsets from the price.
    virtual bool priceInOffset() const { return false; }
    // Show spot instruments with the futures wording.
    virtual bool futuresInsteadOfSpot() const = 0;
    // A logon failure reply that carries an attempt number shows that number.
    virtual bool showPasswordNotValidAttempt() const = 0;
    // One-cancels-other pairs are written with a stop-limit stop leg.
    virtual bool useStopLimitInsteadStop() const { return false; }
    // The fingerprint of this installation that some logons carry.
    virtual std::string uniqueFingerprint() const { return {}; }
    // Seconds of silence after which a server connection counts as lost.
    virtual double serverCheckDuration() const { return 30.0; }
    // A reconnect asks the server to leave out what the session already holds
    // (instruments, risk and commission plans, properties).
    virtual bool allowFastReconnect() const { return false; }
    // How offsets from a price are shown: in ticks or in points.
    virtual OffsetType offsetType() const { return OffsetType::ticks; }
    // Order reports show the margin an order lacks.
    virtual bool allowLackOfMargin() const { return true; }
    // The default offset of a limit price, in ticks.
    virtual Decimal limitOffsetTicks() const { return Decimal(std::int64_t{1000}); }
};

} // namespace quantelo
