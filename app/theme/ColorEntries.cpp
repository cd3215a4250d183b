/*
 * Expands one macro table of group and entry rows into parallel arrays of entries, names and
 * groups, indexed by the entry's number, and answers look-ups from them. As the arrays come from
 * the same rows in the same order, a new row reaches all of them together. The name order and the
 * group spans are built on the first call that needs them and then kept.
 */
#include "theme/Colors.h"

#include <algorithm>
#include <string_view>

namespace quantelo {

namespace {

// The table takes one macro for group rows and one for entry rows; these empty ones drop the kind
// of row an expansion does not want.
#define QUANTELO_COLOR_SKIP_GROUP(id, title)
#define QUANTELO_COLOR_SKIP_ENTRY(name, Name)

constexpr std::array<ColorEntry, kColorEntryCount> kColorEntries = {
#define QUANTELO_COLOR_ENTRY_VALUE(name, Name) ColorEntry::name,
    QUANTELO_COLOR_TABLE(QUANTELO_COLOR_SKIP_GROUP, QUANTELO_COLOR_ENTRY_VALUE)
#undef QUANTELO_COLOR_ENTRY_VALUE
};

constexpr std::array<std::string_view, kColorEntryCount> kColorEntryNames = {
#define QUANTELO_COLOR_ENTRY_NAME(name, Name) std::string_view(#name),
    QUANTELO_COLOR_TABLE(QUANTELO_COLOR_SKIP_GROUP, QUANTELO_COLOR_ENTRY_NAME)
#undef QUANTELO_COLOR_ENTRY_NAME
};

// The group of every entry: each GROUP row sets the group the ENTRY rows after
// it fall in.
constexpr std::array<ColorGroup, kColorEntryCount> makeEntryGroups() {
    std::array<ColorGroup, kColorEntryCount> groups{};
    ColorGroup current{};
    std::size_t next = 0;
#define QUANTELO_COLOR_GROUP_OPEN(id, title) current = ColorGroup::id;
#define QUANTELO_COLOR_ENTRY_GROUP(name, Name) groups[next++] = current;
    // Rows group a, entry x, entry y, group b, entry z expand to assignments that leave groups as
    // {a, a, b}.
    QUANTELO_COLOR_TABLE(QUANTELO_COLOR_GROUP_OPEN, QUANTELO_COLOR_ENTRY_GROUP)
#undef QUANTELO_COLOR_GROUP_OPEN
#undef QUANTELO_COLOR_ENTRY_GROUP
    return groups;
}
constexpr std::array<ColorGroup, kColorEntryCount> kEntryGroups = makeEntryGroups();

constexpr std::array<std::string_view, kColorGroupCount> kColorGroupTitles = {
#define QUANTELO_COLOR_GROUP_TITLE(id, title) std::string_view(title),
    QUANTELO_COLOR_TABLE(QUANTELO_COLOR_GROUP_TITLE, QUANTELO_COLOR_SKIP_ENTRY)
#undef QUANTELO_COLOR_GROUP_TITLE
};

#undef QUANTELO_COLOR_SKIP_GROUP
#undef QUANTELO_COLOR_SKIP_ENTRY

std::array<ColorGroupInfo, kColorGroupCount> makeColorGroupInfos() {
    std::array<ColorGroupInfo, kColorGroupCount> infos{};
    std::size_t first = 0;
    // Gives each group the run that starts where the previous one ended: runs of 3 and 2 entries
    // become subspans (0, 3) and (3, 2). It relies on the groups being numbered in row order; a
    // group without entries gets an empty span.
    for (std::size_t g = 0; g < kColorGroupCount; ++g) {
        std::size_t end = first;
        while (end < kColorEntryCount && kEntryGroups[end] == static_cast<ColorGroup>(g)) {
            ++end;
        }
        infos[g] = ColorGroupInfo{static_cast<ColorGroup>(g), kColorGroupTitles[g],
                                  std::span<const ColorEntry>(kColorEntries).subspan(first, end - first)};
        first = end;
    }
    return infos;
}

// Entry indices ordered by name, for the look-up by name.
std::array<std::uint16_t, kColorEntryCount> makeEntriesByName() {
    std::array<std::uint16_t, kColorEntryCount> order{};
    for (std::size_t i = 0; i < kColorEntryCount; ++i) {
        order[i] = static_cast<std::uint16_t>(i);
    }
    // colorEntryFromName searches with this same comparison; changing one without the other breaks
    // the binary search.
    std::sort(order.begin(), order.end(),
              [](std::uint16_t a, std::uint16_t b) { return kColorEntryNames[a] < kColorEntryNames[b]; });
    return order;
}

} // namespace

std::span<const ColorEntry> allColorEntries() noexcept { return kColorEntries; }

std::string_view colorEntryName(ColorEntry entry) noexcept {
    const std::size_t i = colorIndex(entry);
    return i < kColorEntryCount ? kColorEntryNames[i] : std::string_view();
}

std::optional<ColorEntry> colorEntryFromName(std::string_view name) noexcept {
    static const std::array<std::uint16_t, kColorEntryCount> byName = makeEntriesByName();
    const auto found =
        std::lower_bound(byName.begin(), byName.end(), name,
                         [](std::uint16_t i, std::string_view n) { return kColorEntryNames[i] < n; });
    // lower_bound stops at the first name not less than the one sought, which may be a different
    // name, so equality is checked too.
    if (found == byName.end() || kColorEntryNames[*found] != name) {
        return std::nullopt;
    }
    return static_cast<ColorEntry>(*found);
}

std::span<const ColorGroupInfo> colorGroups() noexcept {
    static const std::array<ColorGroupInfo, kColorGroupCount> infos = makeColorGroupInfos();
    return infos;
}

// The entry must be a palette entry: unlike colorEntryName, this does not check the index.
ColorGroup colorGroupOf(ColorEntry entry) noexcept { return kEntryGroups[colorIndex(entry)]; }

} // namespace quantelo
