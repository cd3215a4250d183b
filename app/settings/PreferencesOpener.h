#pragma once

// Opens the preferences window on a chosen tab and, for the hot keys tab, a
// chosen hot key group (none: the window's own default). The run's root makes
// one and hands it to the panels in their context; the shell sets what opens
// the window once it can show it. Until it does, open() does nothing and
// whoever offers an entry for it hides the entry. Main thread.

#include "properties/model/EPropertyGroupID.h"
#include "properties/model/EPropertySubGroupID.h"

#include <functional>
#include <optional>

namespace quantelo {

class PreferencesOpener {
public:
    using Opener = std::function<void(EPropertyGroupID tab, std::optional<EPropertySubGroupID> group)>;

    // None: nothing opens again.
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    bool canOpen() const { return static_cast<bool>(opener_); }
    void open(EPropertyGroupID tab, std::optional<EPropertySubGroupID> group = std::nullopt) const {
        if (opener_) {
            opener_(tab, group);
        }
    }

private:
    Opener opener_;
};

} // namespace quantelo
