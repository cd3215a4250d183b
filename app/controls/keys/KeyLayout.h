#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// The characters a keyboard layout puts on the hardware key codes, as typed
// with Caps Lock on and no other modifier (letters upper case). Keys that type
// white space or a control character have none. The built-in table is the
// U.S. layout; it is what the running system is read as (this platform hands
// the application no ASCII-capable layout of its own).
class KeyLayout {
public:
    virtual ~KeyLayout() = default;
    virtual std::optional<std::string> character(std::uint16_t keyCode) const;

    // The U.S. layout, built in.
    static const KeyLayout& usLayout();
};

} // namespace quantelo
