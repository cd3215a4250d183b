#pragma once

// Typed decoders read the fields they know by index. The ids a decoder reads
// are listed once, at compile time, as a table from wire id to place in the
// list; one pass over a message or group (FieldOwner::collectFields) finds
// every record, and the reads take them by place instead of searching the
// container once per id. The reads follow DecoderSupport.h: a field of
// another width or kind reads as absent, and the record added last counts.
//
// A received message that kept its body (FieldOwner::viewBody) is read in
// place instead (ofView): the same reads, with the same answers, from the
// bytes. Decoders written over the reads take either (readFrom).

#include "codec/wire/FieldID.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/FieldIDFwd.h"
#include "codec/wire/FieldOwner.h"
#include "codec/wire/IField.h"
#include "codec/wire/WireFields.h"
#include "protocol/EnumForm.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
        // A text field's value, viewed; nothing when absent or not a text.
        template <FieldID Id>
        std::optional<std::string_view> readText() const {
            const std::string* text = getIf<Id, std::string>();
            return text ? std::optional<std::string_view>(*text) : std::nullopt;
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

    // The fields of the listed ids found in a kept body.
    class WireRecords {
    public:
        template <FieldID Id, class T>
        std::optional<T> read() const {
            return wire::wireValue<T>(wire::wireKind(static_cast<std::uint16_t>(Id)), values_[place<Id>()]);
        }
        template <FieldID Id, class T>
        T readOr(T absent) const {
            std::optional<T> value = read<Id, T>();
            return value ? std::move(*value) : std::move(absent);
        }
        template <FieldID Id>
        std::optional<std::string_view> readText() const {
            return wire::wireText(wire::wireKind(static_cast<std::uint16_t>(Id)), values_[place<Id>()]);
        }
        template <FieldID Id, IntegerProtocolEnum E, class Raw>
        void readEnumIfPresent(std::optional<E>& target) const {
            if (const std::optional<Raw> raw = read<Id, Raw>())
                target = fromRaw<E>(*raw);
        }
        template <FieldID Id, IntegerProtocolEnum E, class Raw>
        std::optional<E> readEnum() const {
            const std::optional<Raw> raw = read<Id, Raw>();
            return raw ? fromRaw<E>(*raw) : std::nullopt;
        }

    private:
        friend class FieldIndex;
        // The value bytes of each listed id's last field; null when absent.
        std::array<const std::uint8_t*, kCount> values_{};
    };

    static WireRecords ofView(std::span<const std::uint8_t> body) noexcept {
        WireRecords found;
        wire::forEachWireField(body, [&found](const wire::WireField& field) {
            if (field.id < kSlotCount && kSlots[field.id] != FieldOwner::kNoSlot)
                found.values_[kSlots[field.id]] = field.value;
        });
        return found;
    }

    // The fields of the listed ids in the body of a received frame, found in
    // the pass that checks the body as MessageDecoder checks a body it keeps
    // (FieldIDCoders::scanView, whose findings go to `scan`): the same reads
    // as ofView of the message that kept it. False when the body is not one a
    // message would keep (reading it record by record may fail).
    //
    // A stream repeats its frames' layouts (a quote shaped like an earlier
    // one), so the layouts of recent bodies of numbers and texts that passed
    // are kept, per decoding thread, a few per body length: a body of the same
    // length with the same ids and text lengths at the same places walks the
    // same way and passes too; those words alone are compared.
    static bool ofCheckedBody(std::span<const std::uint8_t> body, FieldIDCoders::BodyScan& scan,
                              WireRecords& found) noexcept {
        // Made on a thread's first body: only the decoding threads hold one.
        thread_local std::unique_ptr<Layouts> kept;
        if (!kept)
            kept.reset(new (std::nothrow) Layouts);
        if (kept && kept->find(body, scan, found))
            return true;
        found = WireRecords{};
        FieldIDCoders::BodyLayout layout;
        if (!FieldIDCoders::shared().scanViewCollecting(body.data(), body.size(), scan, kSlots.data(),
                                                        kSlots.size(), found.values_.data(), &layout))
            return false;
        if (kept && layout.words != 0)
            kept->learn(body, scan, found, layout);
        return true;
    }

    // Runs read(records) over the owner's kept body when it has one, else
    // over its records.
    template <class Read>
    static decltype(auto) readFrom(const FieldOwner& owner, Read&& read) {
        if (owner.hasView())
            return read(ofView(owner.viewBody()));
        return read(of(owner));
    }

    static Records of(const FieldOwner& owner) noexcept {
        Records found;
        owner.collectFields(kSlots.data(), kSlots.size(), found.records_.data());
        return found;
    }

private:
    static constexpr std::array<FieldID, kCount> kIds{Ids...};

    // The layout of a checked body of numbers and texts, for bodies of its
    // length.
    class Layout {
    public:
        bool matches(const std::uint8_t* body) const noexcept {
            unsigned differs = 0;
            for (std::size_t i = 0; i < count_; ++i)
                differs |= static_cast<unsigned>(wire::detail::loadBig<std::uint16_t>(body + words_[i].at) ^
                                                 words_[i].value);
            return differs == 0;
        }
        void apply(const std::uint8_t* body, FieldIDCoders::BodyScan& scan,
                   WireRecords& found) const noexcept {
            scan.records = records_;
            scan.ids = ids_;
            scan.type = typeAt_ == 0
                            ? std::int16_t{-1}
                            : static_cast<std::int16_t>(wire::detail::loadBig<std::uint16_t>(body + typeAt_));
            for (std::size_t i = 0; i < kCount; ++i)
                found.values_[i] = valueAt_[i] == 0 ? nullptr : body + valueAt_[i];
        }
        // Keeps the layout of a body that passed, as its scan recorded it.
        void learn(const std::uint8_t* body, const FieldIDCoders::BodyScan& scan, const WireRecords& found,
                   const FieldIDCoders::BodyLayout& layout) noexcept {
            for (std::size_t i = 0; i < layout.words; ++i)
                words_[i] = Word{layout.at[i], layout.word[i]};
            for (std::size_t i = 0; i < kCount; ++i)
                valueAt_[i] = found.values_[i] == nullptr
                                  ? std::uint16_t{0}
                                  : static_cast<std::uint16_t>(found.values_[i] - body);
            records_ = static_cast<std::uint16_t>(scan.records);
            ids_ = scan.ids;
            typeAt_ = layout.typeAt;
            count_ = static_cast<std::uint8_t>(layout.words);
        }

    private:
        static constexpr std::size_t kMaxWords = FieldIDCoders::BodyLayout::kMaxWords;
        static_assert(kMaxWords <= 0xFF);

        struct Word {
            std::uint16_t at = 0;
            std::uint16_t value = 0;
        };
        std::uint64_t ids_ = 0;
        std::uint16_t records_ = 0;
        std::uint16_t typeAt_ = 0; // 0: no messageType
        std::uint8_t count_ = 0;
        std::array<Word, kMaxWords> words_{};
        std::array<std::uint16_t, kCount> valueAt_{};
    };

    // The kept layouts: a set of ways chosen by the body's length, their
    // lengths side by side, the oldest replaced first.
    class Layouts {
    public:
        bool find(std::span<const std::uint8_t> body, FieldIDCoders::BodyScan& scan,
                  WireRecords& found) const noexcept {
            const Set& set = sets_[setIndex(body.size())];
            for (std::size_t way = 0; way < kWays; ++way) {
                if (set.length[way] == body.size() && set.ways[way].matches(body.data())) {
                    set.ways[way].apply(body.data(), scan, found);
                    return true;
                }
            }
            return false;
        }
        void learn(std::span<const std::uint8_t> body, const FieldIDCoders::BodyScan& scan,
                   const WireRecords& found, const FieldIDCoders::BodyLayout& layout) noexcept {
            Set& set = sets_[setIndex(body.size())];
            const std::size_t way = set.next;
            set.next = static_cast<std::uint8_t>((way + 1) % kWays);
            set.ways[way].learn(body.data(), scan, found, layout);
            set.length[way] = static_cast<std::uint16_t>(body.size());
        }

    private:
        static constexpr std::size_t kSetBits = 4;
        static constexpr std::size_t kWays = 8;
        static_assert(FieldIDCoders::BodyLayout::kMaxLength <= 0xFFFF);

        static std::size_t setIndex(std::size_t length) noexcept {
            return (static_cast<std::uint32_t>(length) * 0x9E3779B1u) >> (32 - kSetBits);
        }

        struct Set {
            // 0: an empty way. No layout is kept for an empty body; one read
            // from an empty way reads as its scan would: no field, no type.
            std::array<std::uint16_t, kWays> length{};
            std::uint8_t next = 0;
            std::array<Layout, kWays> ways{};
        };
        std::array<Set, std::size_t{1} << kSetBits> sets_{};
    };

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
