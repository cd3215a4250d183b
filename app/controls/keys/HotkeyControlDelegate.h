#pragma once

#include <memory>

namespace quantelo {

class HotKey;

// The owner of a hot-key editor: told after each change the user makes (an
// accepted key combination, a click of the check box, a new tooltip text),
// with the hot key the editor now holds.
class HotkeyControlDelegate {
public:
    virtual ~HotkeyControlDelegate() = default;
    virtual void hotkeyEdited(const std::shared_ptr<HotKey>& hotkey) = 0;
};

} // namespace quantelo
