#pragma once

// Opens the preferences window on its hot keys tab with a chosen group (none:
// the window's own default). The preferences window installs the opener;
// until it does, open() does nothing. Main thread.

#include "properties/model/EPropertySubGroupID.h"

#include <functional>
#include <optional>

namespace quantelo {

class HotKeysPreferencesOpener {
public:
    using Opener = std::function<void(std::optional<EPropertySubGroupID> group)>;

    static void install(Opener opener) { slot() = std::move(opener); }
    static const Opener& installed() { return slot(); }
    static void open(std::optional<EPropertySubGroupID> group) {
        if (const Opener& opener = slot()) {
            opener(group);
        }
    }

private:
    static Opener& slot() {
        static Opener opener;
        return opener;
    }
};

} // namespace quantelo
