#pragma once

// Opens the preferences window on a chosen tab and, for the hot keys tab, a
// chosen hot key group (none: the window's own default). The shell installs
// the opener once it can show the window; until it does, open() does nothing
// and whoever offers an entry for it hides the entry. Main thread.

#include "properties/model/EPropertyGroupID.h"
#include "properties/model/EPropertySubGroupID.h"

#include <functional>
#include <optional>

namespace quantelo {

class PreferencesOpener {
public:
    using Opener = std::function<void(EPropertyGroupID tab, std::optional<EPropertySubGroupID> group)>;

    static void install(Opener opener) { slot() = std::move(opener); }
    static const Opener& installed() { return slot(); }
    static void open(EPropertyGroupID tab, std::optional<EPropertySubGroupID> group = std::nullopt) {
        if (const Opener& opener = slot()) {
            opener(tab, group);
        }
    }

private:
    static Opener& slot() {
        static Opener opener;
        return opener;
    }
};

} // namespace quantelo
