#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <cstddef>
#include <optional>

namespace quantelo {

class SymbolInfo;

// The memo key of initialsImage: the requested size, the full text (not its
// initials) and both colours. Equal when all five are.
struct InitialsImageKey {
    double width = 0;
    double height = 0;
    QString text;
    QColor backgroundColor;
    QColor textColor;

    bool operator==(const InitialsImageKey& other) const = default;
};

struct InitialsImageKeyHash {
    std::size_t operator()(const InitialsImageKey& key) const noexcept;
};

// How many letter logos the memo keeps; the least recently used goes first.
inline constexpr std::size_t kInitialsImageMemoLimit = 256;

// A letter logo: a square of the size with rounded corners (radius 6/32 of the
// width) in the background colour, and the initials of the text (initials())
// centred in it in the text colour, in the application's face at two thirds of
// the smaller side. The image's "Description" text is the full text. Images
// are kept by key (shared, so a repeated request answers the stored image).
// Nothing for a size that is empty, not finite or too large. Main thread only.
std::optional<QImage> initialsImage(const QString& text, const QColor& textColor,
                                    const QColor& backgroundColor, QSizeF size);

// The letter logo of an instrument: the first character of its localised
// description; without one, of its full symbol name (the second character
// for a continuous contract, the first when the name has only one); without
// a symbol the first character of the name, else "S". The background is the
// palette's defaultLogoSymbolBack when none is given.
std::optional<QImage> defaultSymbolLogo(const SymbolInfo* symbol, const std::optional<QString>& name,
                                        const QColor& textColor, const std::optional<QColor>& backgroundColor,
                                        QSizeF size);

// Entries the memo holds now (tests).
std::size_t initialsImageMemoCount();

} // namespace quantelo
