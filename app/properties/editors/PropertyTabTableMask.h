#pragma once

#include <cstdint>
#include <initializer_list>

namespace quantelo {

// Which bars and abilities a settings table has: the select-all bar, the
// add/remove bar and reordering by drag. A set over a 64-bit raw value.
struct PropertyTabTableMask {
    std::uint64_t rawValue = 0;

    constexpr PropertyTabTableMask() = default;
    constexpr explicit PropertyTabTableMask(std::uint64_t raw) : rawValue(raw) {}
    constexpr PropertyTabTableMask(std::initializer_list<PropertyTabTableMask> members) {
        for (PropertyTabTableMask member : members) {
            rawValue |= member.rawValue;
        }
    }

    // The select-all bar is shown; a drag that starts at row 0 is refused.
    static const PropertyTabTableMask selectAll;
    // The add and remove bar is shown.
    static const PropertyTabTableMask tableControls;
    // Rows can be dragged to a new position.
    static const PropertyTabTableMask dragAndDrop;

    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr bool contains(PropertyTabTableMask other) const {
        return (rawValue & other.rawValue) == other.rawValue;
    }
    constexpr bool isSubset(PropertyTabTableMask of) const { return of.contains(*this); }
    constexpr bool isSuperset(PropertyTabTableMask of) const { return contains(of); }
    constexpr void insert(PropertyTabTableMask member) { rawValue |= member.rawValue; }
    constexpr void remove(PropertyTabTableMask member) { rawValue &= ~member.rawValue; }

    friend constexpr PropertyTabTableMask operator|(PropertyTabTableMask a, PropertyTabTableMask b) {
        return PropertyTabTableMask(a.rawValue | b.rawValue);
    }
    friend constexpr PropertyTabTableMask operator&(PropertyTabTableMask a, PropertyTabTableMask b) {
        return PropertyTabTableMask(a.rawValue & b.rawValue);
    }
    friend constexpr PropertyTabTableMask operator^(PropertyTabTableMask a, PropertyTabTableMask b) {
        return PropertyTabTableMask(a.rawValue ^ b.rawValue);
    }
    friend constexpr PropertyTabTableMask operator-(PropertyTabTableMask a, PropertyTabTableMask b) {
        return PropertyTabTableMask(a.rawValue & ~b.rawValue);
    }
    friend constexpr bool operator==(PropertyTabTableMask a, PropertyTabTableMask b) = default;
};

inline constexpr PropertyTabTableMask PropertyTabTableMask::selectAll{std::uint64_t{1}};
inline constexpr PropertyTabTableMask PropertyTabTableMask::tableControls{std::uint64_t{2}};
inline constexpr PropertyTabTableMask PropertyTabTableMask::dragAndDrop{std::uint64_t{4}};

} // namespace quantelo
