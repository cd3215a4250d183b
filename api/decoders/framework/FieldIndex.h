#pragma once

// Typed decoders read the fields they know by index. The ids a decoder reads
// are listed once, at compile time, as a table from wire id to place in the
// list; one pass over a message or group (FieldOwner::collectFields) finds
// every record, and the reads take them by place instead of searching the
// container once per id. The reads follow DecoderSupport.h: a field of
// another width or kind reads as absent, and the record added last counts.

#include "codec/wire/FieldIDFwd.h"
#include "codec/wire/FieldOwner.h"
#include "codec/wire/IField.h"
#include "protocol/EnumForm.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace quantelo::decoding {

template <FieldID... Ids>
class FieldIndex {
public:
    static constexpr std::size_t kCount = sizeof...(Ids);
    static_assert(kCount > 0 && kCount < FieldOwner::kNoSlot);

    // The records of the listed ids found in one container.
    class Records {
    public:
        template <FieldID Id, class T>
        const T* getIf() const noexcept {
            const IField* record = records_[place<Id>()];
            return record ? record->getIf<T>() : nullptr;
        }
        template <FieldID Id, class T>
        std::optional<T> read() const {
            if (const T* value = getIf<Id, T>())
                return *value;
            return std::nullopt;
        }
        template <FieldID Id, class T>
        T readOr(T absent) const {
            const T* value = getIf<Id, T>();
            return value ? *value : std::move(absent);
        }
        // For an enumeration stored only when its field is present (as
        // readEnumIfPresent).
        template <FieldID Id, IntegerProtocolEnum E, class Raw>
        void readEnumIfPresent(std::optional<E>& target) const {
            if (const Raw* raw = getIf<Id, Raw>())
                target = fromRaw<E>(*raw);
        }
        template <FieldID Id, IntegerProtocolEnum E, class Raw>
        std::optional<E> readEnum() const {
            const Raw* raw = getIf<Id, Raw>();
            return raw ? fromRaw<E>(*raw) : std::nullopt;
        }

    private:
        friend class FieldIndex;
        std::array<const IField*, kCount> records_{};
    };

    static Records of(const FieldOwner& owner) noexcept {
        Records found;
        owner.collectFields(kSlots.data(), kSlots.size(), found.records_.data());
        return found;
    }

private:
    static constexpr std::array<FieldID, kCount> kIds{Ids...};

    template <FieldID Id>
    static constexpr std::size_t place() noexcept {
        constexpr std::size_t at = [] {
            for (std::size_t i = 0; i < kCount; ++i)
                if (kIds[i] == Id)
                    return i;
            return kCount;
        }();
        static_assert(at < kCount, "the id is not in the index");
        return at;
    }

    static constexpr std::size_t kSlotCount = static_cast<std::size_t>(std::max({rawValue(Ids)...})) + 1;
    static constexpr std::array<std::uint8_t, kSlotCount> kSlots = [] {
        std::array<std::uint8_t, kSlotCount> slots{};
        slots.fill(FieldOwner::kNoSlot);
        for (std::size_t i = 0; i < kCount; ++i)
            slots[static_cast<std::size_t>(rawValue(kIds[i]))] = static_cast<std::uint8_t>(i);
        return slots;
    }();
};

} // namespace quantelo::decoding
