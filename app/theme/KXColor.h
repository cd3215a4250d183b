#pragma once

#include <QColor>

namespace quantelo {

// A colour per theme, kept wherever a colour may be chosen per theme (settings,
// table columns, renderers). Holders share one pair by reference
// (std::shared_ptr<KXColor>), so a change made through any holder is seen by all.
// Main thread only.
class KXColor {
public:
    // Both sides take the colour; a pair made from a palette entry keeps the
    // colour the entry had at that moment.
    explicit KXColor(const QColor& color);

    QColor light;
    QColor dark;

    // `dark` while the theme in force (currentColorTheme) is dark, otherwise
    // `light`; the theme is read at every call, never cached.
    const QColor& currentColor() const;
};

} // namespace quantelo
