#pragma once

#include <memory>

namespace quantelo {

// The terminal preference that decides which stop order types a symbol and a
// route offer. The session answers it from its common settings through the
// environment of its symbols (SymbolEnvironment); tests hand their own. Safe
// from any thread.
class OrderTypeSettings {
public:
    virtual ~OrderTypeSettings() = default;

    // Offer stop-limit in place of stop (and in the stop leg of OCO orders).
    virtual bool useStopLimitInsteadStop() const = 0;
};

} // namespace quantelo
