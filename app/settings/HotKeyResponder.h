#pragma once

#include "controls/keys/HotKeyAction.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// A panel hot keys act in. Implemented by the panel base; panels add their
// own actions. Main thread.
class HotKeyResponder {
public:
    virtual ~HotKeyResponder() = default;
    // The registered panel class name, which chooses the panel's own group;
    // none for a responder of no registered kind.
    virtual std::optional<std::string> hotKeyRegistryName() const = 0;
    // Runs `action` with the hot key's value (−1 unless it is a quantity).
    // False when the responder does not answer the action.
    virtual bool performHotKeyAction(HotKeyAction action, std::optional<std::int64_t> value) = 0;
    // The responder became, or stopped being, the one the user works in.
    virtual void becomeHotKeyFirstResponder() {}
    virtual void resignHotKeyFirstResponder() {}
};

} // namespace quantelo
