#pragma once

#include "chart/view/ChartWindowContainer.h"

#include <algorithm>
#include <vector>

namespace quantelo {

// The renderers of a chart's panes that adopt an interface (a symbol or an
// account to follow, a range to set). Main thread only, like the panes.
class ChartAdopters {
public:
    // Adds the pane's renderers that adopt `Interface` to `out`, each once.
    template <class Interface>
    static void collect(const ChartWindow& window, std::vector<Interface*>& out) {
        for (ChartBaseRenderer* renderer : window.allRenderers()) {
            auto* adopter = dynamic_cast<Interface*>(renderer);
            if (adopter != nullptr && std::find(out.begin(), out.end(), adopter) == out.end()) {
                out.push_back(adopter);
            }
        }
    }

    // Calls `apply` on every renderer of every pane of the container that
    // adopts `Interface` (once per renderer, in pane order).
    template <class Interface, class Apply>
    static void each(const ChartWindowContainer* container, Apply apply) {
        if (container == nullptr) {
            return;
        }
        std::vector<Interface*> adopters;
        for (const auto& window : container->windows) {
            if (window) {
                collect(*window, adopters);
            }
        }
        for (Interface* adopter : adopters) {
            apply(*adopter);
        }
    }
};

} // namespace quantelo
