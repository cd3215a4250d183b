#pragma once

// A set of bit flags over an unsigned mask, for the protocol fields that hold
// combinations of bits. Any mask is a valid value; the predefined members of a
// set are single bits. Use by deriving:
//
//   struct RouteFlag : OptionSet<RouteFlag> {
//       using OptionSet::OptionSet;
//       static const RouteFlag first;
//   };
//   inline constexpr RouteFlag RouteFlag::first{1};

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

namespace quantelo {

template <class Self>
class OptionSet {
public:
    using RawValue = std::uint64_t;

    constexpr OptionSet() noexcept = default;
    // Keeps the bits as they are: every mask is accepted.
    constexpr explicit OptionSet(RawValue raw) noexcept : raw_(raw) {}
    // The union of the members' bits.
    constexpr OptionSet(std::initializer_list<Self> members) noexcept {
        for (const auto& m : members)
            raw_ |= m.rawValue();
    }

    constexpr RawValue rawValue() const noexcept { return raw_; }
    constexpr bool isEmpty() const noexcept { return raw_ == 0; }

    // True when every bit of `member` is set.
    constexpr bool contains(Self member) const noexcept {
        return (raw_ & member.rawValue()) == member.rawValue();
    }
    constexpr bool isSubset(Self other) const noexcept { return (raw_ & ~other.rawValue()) == 0; }
    constexpr bool isSuperset(Self other) const noexcept { return (other.rawValue() & ~raw_) == 0; }
    constexpr bool isDisjoint(Self other) const noexcept { return (raw_ & other.rawValue()) == 0; }

    constexpr Self unionWith(Self other) const noexcept { return Self(raw_ | other.rawValue()); }
    constexpr Self intersection(Self other) const noexcept { return Self(raw_ & other.rawValue()); }
    constexpr Self symmetricDifference(Self other) const noexcept { return Self(raw_ ^ other.rawValue()); }
    constexpr Self subtracting(Self other) const noexcept { return Self(raw_ & ~other.rawValue()); }

    struct InsertResult {
        bool inserted;          // some bit of the member was missing before
        Self memberAfterInsert; // the member's bits as they are now in the set
    };

    // Adds the member's bits; reports whether any of them was missing.
    constexpr InsertResult insert(Self member) noexcept {
        const bool missing = !contains(member);
        raw_ |= member.rawValue();
        return {missing, member};
    }

    // Clears the member's bits; answers the bits that were set, or no value when
    // none of them was.
    constexpr std::optional<Self> remove(Self member) noexcept {
        const RawValue removed = raw_ & member.rawValue();
        raw_ &= ~member.rawValue();
        if (removed == 0)
            return std::nullopt;
        return Self(removed);
    }

    friend constexpr Self operator|(Self a, Self b) noexcept { return a.unionWith(b); }
    friend constexpr Self operator&(Self a, Self b) noexcept { return a.intersection(b); }
    friend constexpr Self operator^(Self a, Self b) noexcept { return a.symmetricDifference(b); }
    friend constexpr Self operator-(Self a, Self b) noexcept { return a.subtracting(b); }
    friend constexpr bool operator==(const OptionSet& a, const OptionSet& b) noexcept {
        return a.raw_ == b.raw_;
    }

private:
    RawValue raw_ = 0;
};

// Hashing over the mask, for sets used as keys.
template <class Self>
struct OptionSetHash {
    std::size_t operator()(const OptionSet<Self>& set) const noexcept {
        return std::hash<std::uint64_t>{}(set.rawValue());
    }
};

} // namespace quantelo
