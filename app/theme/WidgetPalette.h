#pragma once

#include <QPalette>

namespace quantelo {

class Colors;

// The widget palette of the theme in force: the roles every standard widget
// draws with (windows, fields, buttons, selections, tool tips, links), taken
// from the theme's colour entries. Every window, dialog, pop-up and editor that
// sets only some roles of its own (a background, say) inherits the others from
// it, so its text stays readable on its background under either theme.
class WidgetPalette {
public:
    WidgetPalette() = delete;

    // The roles of the active, inactive and disabled groups from `colors`;
    // an entry no theme has named yet leaves the role of `base`.
    static QPalette fromColors(const Colors& colors, const QPalette& base = QPalette());

    // Makes the palette of the shared colours the application's, so open
    // widgets repaint with it and new ones start from it. Nothing without a
    // widget application. Main thread only.
    static void applyToApplication();
};

} // namespace quantelo
