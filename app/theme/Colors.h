#pragma once

#include "theme/ColorEntries.h"

#include <QColor>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quantelo {

#define QUANTELO_COLOR_SKIP_GROUP(id, title)
#define QUANTELO_COLOR_SKIP_ENTRY(name, Name)

// One case per palette entry, in declaration order; the case is the entry's
// index in the palette.
enum class ColorEntry : std::uint16_t {
#define QUANTELO_COLOR_ENTRY_CASE(name, Name) name,
    QUANTELO_COLOR_TABLE(QUANTELO_COLOR_SKIP_GROUP, QUANTELO_COLOR_ENTRY_CASE)
#undef QUANTELO_COLOR_ENTRY_CASE
};

// The areas of use the entries are grouped by, in declaration order.
enum class ColorGroup : std::uint8_t {
#define QUANTELO_COLOR_GROUP_CASE(id, title) id,
    QUANTELO_COLOR_TABLE(QUANTELO_COLOR_GROUP_CASE, QUANTELO_COLOR_SKIP_ENTRY)
#undef QUANTELO_COLOR_GROUP_CASE
};

#define QUANTELO_COLOR_COUNT_ONE(...) +1
inline constexpr std::size_t kColorEntryCount =
    0 QUANTELO_COLOR_TABLE(QUANTELO_COLOR_SKIP_GROUP, QUANTELO_COLOR_COUNT_ONE);
inline constexpr std::size_t kColorGroupCount =
    0 QUANTELO_COLOR_TABLE(QUANTELO_COLOR_COUNT_ONE, QUANTELO_COLOR_SKIP_ENTRY);
#undef QUANTELO_COLOR_COUNT_ONE
static_assert(kColorEntryCount == 518, "the palette has 518 entries");

constexpr std::size_t colorIndex(ColorEntry entry) noexcept { return static_cast<std::size_t>(entry); }

// Every entry in declaration order.
std::span<const ColorEntry> allColorEntries() noexcept;

// The entry's name: the key of its rows in the colour tables (UTF-8).
std::string_view colorEntryName(ColorEntry entry) noexcept;

// The entry of exactly this name (case and letters as they stand: only the
// Cyrillic spelling finds `symbolСolumnTextColor`); nothing otherwise.
std::optional<ColorEntry> colorEntryFromName(std::string_view name) noexcept;

// A group of entries: its title and its entries, consecutive in the palette.
struct ColorGroupInfo {
    ColorGroup group;
    std::string_view title;
    std::span<const ColorEntry> entries;
};

// Every group in declaration order.
std::span<const ColorGroupInfo> colorGroups() noexcept;
ColorGroup colorGroupOf(ColorEntry entry) noexcept;

// The palette: the colour every named entry has under the theme now applied.
// One instance, Colors::shared(); the theme manager (ColorManager::applyTheme)
// writes the entries by name, views read them as plain accessors when they
// build, draw or re-theme themselves. Every entry starts as the empty colour
// (an invalid QColor) until a theme names it. Main thread only: no lock.
class Colors {
public:
    // Made on first use (thread-safe once), lives until the process ends.
    // Reachable from anywhere by design: the theme's colours are one for the
    // whole process, read-mostly, and follow the theme the shell applies.
    static Colors& shared();

    Colors(const Colors&) = delete;
    Colors& operator=(const Colors&) = delete;

    // Look-up by case: an array read.
    const QColor& color(ColorEntry entry) const noexcept { return entries_[colorIndex(entry)]; }
    void setColor(ColorEntry entry, const QColor& color) noexcept { entries_[colorIndex(entry)] = color; }

    // Access by name, as the theme manager writes: nothing / false for a name
    // that is no entry.
    std::optional<QColor> value(std::string_view name) const;
    bool setValue(const QColor& color, std::string_view name);

    // A getter named as each entry and a setter "set" + the name with its first
    // letter in upper case (chart_BarsUpColor, setChart_BarsUpColor).
#define QUANTELO_COLOR_ACCESSORS(name, Name)                                                                 \
    const QColor& name() const noexcept { return entries_[colorIndex(ColorEntry::name)]; }                   \
    void set##Name(const QColor& color) noexcept { entries_[colorIndex(ColorEntry::name)] = color; }
    QUANTELO_COLOR_TABLE(QUANTELO_COLOR_SKIP_GROUP, QUANTELO_COLOR_ACCESSORS)
#undef QUANTELO_COLOR_ACCESSORS

private:
    Colors() = default;

    std::array<QColor, kColorEntryCount> entries_{};
};

#undef QUANTELO_COLOR_SKIP_GROUP
#undef QUANTELO_COLOR_SKIP_ENTRY

} // namespace quantelo
