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
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
        // read() into `target`.
        template <FieldID Id, class T>
        void readInto(std::optional<T>& target) const {
            target = read<Id, T>();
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

    // The fields of the listed ids found in a kept body. Each id's layout is
    // known at compile time (wire::wireKind): a read checks no kind.
    class WireRecords {
    public:
        template <FieldID Id, class T>
        std::optional<T> read() const {
            return wire::wireValue<T>(kKind<Id>, value<Id>());
        }
        template <FieldID Id, class T>
        T readOr(T absent) const {
            if constexpr (kHoldsNumber<Id, T>) {
                const std::uint32_t at = at_[place<Id>()];
                const T number = wire::wireNumber<T>(numberAt(at));
                return at != 0 ? number : absent;
            } else {
                std::optional<T> value = read<Id, T>();
                return value ? std::move(*value) : std::move(absent);
            }
        }
        // read() into `target`. A number of the id's own layout is read
        // without a branch on whether the field is there: the fields of a
        // stream's quotes come and go from one quote to the next, which no
        // branch predictor follows.
        template <FieldID Id, class T>
        void readInto(std::optional<T>& target) const {
            if constexpr (kHoldsNumber<Id, T>) {
                const std::uint32_t at = at_[place<Id>()];
                target.emplace(wire::wireNumber<T>(numberAt(at)));
                if (at == 0)
                    target.reset();
            } else {
                target = read<Id, T>();
            }
        }
        template <FieldID Id>
        std::optional<std::string_view> readText() const {
            return wire::wireText(kKind<Id>, value<Id>());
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
        template <FieldID Id>
        static constexpr CoderKind kKind = wire::wireKind(static_cast<std::uint16_t>(Id));

        template <FieldID Id, class T>
        static constexpr bool kHoldsNumber = wire::wireHoldsNumber<T>(kKind<Id>);

        // The value bytes of the last field of `Id`; null when absent.
        template <FieldID Id>
        const std::uint8_t* value() const noexcept {
            const std::uint32_t at = at_[place<Id>()];
            return at == 0 ? nullptr : body_ + at;
        }
        // The value bytes at `at`, or eight zero bytes when the field is
        // absent (0): readable either way. Chosen by arithmetic, which the
        // compiler keeps free of branches (a choice between two pointers it
        // turns back into one).
        const std::uint8_t* numberAt(std::uint32_t at) const noexcept {
            alignas(8) static constexpr std::uint8_t kZeros[8] = {};
            const auto body = reinterpret_cast<std::uintptr_t>(body_);
            const std::uintptr_t toZeros = reinterpret_cast<std::uintptr_t>(kZeros) - body;
            return reinterpret_cast<const std::uint8_t*>(body + at +
                                                         (toZeros & -static_cast<std::uintptr_t>(at == 0)));
        }
        // Where the value bytes of each listed id's last field begin in the
        // body, 0 when absent (a value never begins a body: its id does).
        // Offsets rather than pointers, so that a kept layout gives them in
        // one copy.
        const std::uint8_t* body_ = nullptr;
        std::array<std::uint32_t, kCount> at_{};
    };

    static WireRecords ofView(std::span<const std::uint8_t> body) noexcept {
        WireRecords found;
        found.body_ = body.data();
        wire::forEachWireField(body, [&found, begin = body.data()](const wire::WireField& field) {
            if (field.id < kSlotCount && kSlots[field.id] != FieldOwner::kNoSlot)
                found.at_[kSlots[field.id]] = static_cast<std::uint32_t>(field.value - begin);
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
    // are kept, per decoding thread, a few per body length (bodies of
    // Layout::kMinLength to kMaxLength bytes, as quotes are): a body of the
    // same length with the same ids and text lengths at the same places walks
    // the same way and passes too; those words alone are compared.
    static bool ofCheckedBody(std::span<const std::uint8_t> body, FieldIDCoders::BodyScan& scan,
                              WireRecords& found) noexcept {
        // Made on a thread's first body: only the decoding threads hold one.
        thread_local std::unique_ptr<Layouts> kept;
        if (!kept)
            kept.reset(new (std::nothrow) Layouts);
        if (kept && kept->find(body, scan, found))
            return true;
        std::array<const std::uint8_t*, kCount> values{};
        FieldIDCoders::BodyLayout layout;
        if (!FieldIDCoders::shared().scanViewCollecting(body.data(), body.size(), scan, kSlots.data(),
                                                        kSlots.size(), values.data(), &layout))
            return false;
        found.body_ = body.data();
        for (std::size_t i = 0; i < kCount; ++i)
            found.at_[i] = values[i] == nullptr ? 0 : static_cast<std::uint32_t>(values[i] - body.data());
        if (kept && layout.words != 0 && Layout::keeps(body.size()))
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
    // length: the bytes of its words (each id, each text's length word) as a
    // mask over the body and their values, compared 16 bytes at a time (the
    // last chunk ends with the body, overlapping the one before).
    // Each layout begins a cache line of its own.
    class alignas(64) Layout {
    public:
        // The lengths of the bodies a layout is kept for.
        static constexpr std::size_t kChunkBytes = 16;
        static constexpr std::size_t kMinLength = kChunkBytes;
        static constexpr std::size_t kMaxLength = 128;
        static constexpr bool keeps(std::size_t length) noexcept {
            return length >= kMinLength && length <= kMaxLength;
        }

        // The first half of the chunks is compared always, those past the
        // body's with no mask (at the body's start): a loop of a fixed count,
        // which a stream of bodies of many lengths does not mispredict. The
        // second half only for a body longer than the first half covers (a
        // branch fixed per layout): the layout of a short body, as most quotes
        // are, is read from its first cache lines alone.
        bool matches(const std::uint8_t* body) const noexcept {
            Chunk differs{};
            for (std::size_t i = 0; i < kChunks / 2; ++i)
                differs |= (load(body + chunkAt_[i]) & chunks_[i].mask) ^ chunks_[i].word;
            if (long_) {
                for (std::size_t i = kChunks / 2; i < kChunks; ++i)
                    differs |= (load(body + chunkAt_[i]) & chunks_[i].mask) ^ chunks_[i].word;
            }
            return (differs[0] | differs[1]) == 0;
        }
        void apply(const std::uint8_t* body, FieldIDCoders::BodyScan& scan,
                   WireRecords& found) const noexcept {
            scan.records = records_;
            scan.ids = ids_;
            scan.type = typeAt_ == 0
                            ? std::int16_t{-1}
                            : static_cast<std::int16_t>(wire::detail::loadBig<std::uint16_t>(body + typeAt_));
            found.body_ = body;
            found.at_ = valueAt_;
        }
        // Keeps the layout of a body that passed, as its scan recorded it
        // (a body of kMinLength ... kMaxLength bytes).
        void learn(std::span<const std::uint8_t> body, const FieldIDCoders::BodyScan& scan,
                   const WireRecords& found, const FieldIDCoders::BodyLayout& layout) noexcept {
            std::array<std::uint8_t, kMaxLength> mask{};
            std::array<std::uint8_t, kMaxLength> word{};
            for (std::size_t i = 0; i < layout.words; ++i) {
                const std::size_t at = layout.at[i];
                mask[at] = mask[at + 1] = 0xFF;
                word[at] = static_cast<std::uint8_t>(layout.word[i] >> 8);
                word[at + 1] = static_cast<std::uint8_t>(layout.word[i]);
            }
            const std::size_t length = body.size();
            const std::size_t used = (length + kChunkBytes - 1) / kChunkBytes;
            for (std::size_t i = 0; i < kChunks; ++i) {
                const std::size_t at = i + 1 < used    ? i * kChunkBytes
                                       : i + 1 == used ? length - kChunkBytes
                                                       : 0;
                chunkAt_[i] = static_cast<std::uint8_t>(at);
                chunks_[i].mask = i < used ? load(mask.data() + at) : Chunk{};
                chunks_[i].word = i < used ? load(word.data() + at) : Chunk{};
            }
            valueAt_ = found.at_;
            words_ = static_cast<std::uint8_t>(layout.words);
            for (std::size_t i = 0; i < layout.words; ++i) {
                wordAt_[i] = static_cast<std::uint8_t>(layout.at[i]);
                wordValue_[i] = layout.word[i];
            }
            long_ = used > kChunks / 2;
            records_ = static_cast<std::uint16_t>(scan.records);
            ids_ = scan.ids;
            typeAt_ = layout.typeAt;
        }

        // The words the layout compares (ids and text lengths), by place.
        std::size_t words() const noexcept { return words_; }
        std::size_t wordAt(std::size_t i) const noexcept { return wordAt_[i]; }
        std::uint16_t wordValue(std::size_t i) const noexcept { return wordValue_[i]; }
        bool hasWord(std::size_t at, std::uint16_t value) const noexcept {
            for (std::size_t i = 0; i < words_; ++i)
                if (wordAt_[i] == at && wordValue_[i] == value)
                    return true;
            return false;
        }

    private:
        using Chunk = std::uint64_t __attribute__((vector_size(kChunkBytes)));
        static Chunk load(const std::uint8_t* p) noexcept {
            Chunk chunk;
            std::memcpy(&chunk, p, sizeof chunk);
            return chunk;
        }
        struct Masked {
            Chunk mask;
            Chunk word;
        };
        static constexpr std::size_t kChunks = kMaxLength / kChunkBytes;
        static_assert(kMaxLength - kChunkBytes <= 0xFF);
        // What a match and its use read besides the chunks first: with the
        // first chunks, the first cache lines of the layout.
        std::array<std::uint8_t, kChunks> chunkAt_{}; // where each chunk begins in the body
        std::uint64_t ids_ = 0;
        std::uint16_t records_ = 0;
        std::uint16_t typeAt_ = 0; // 0: no messageType
        bool long_ = false;        // the second half of the chunks is compared too
        std::array<std::uint32_t, kCount> valueAt_{};
        std::array<Masked, kChunks> chunks_{};
        // Read when layouts are learned only, after the chunks.
        std::uint8_t words_ = 0;
        std::array<std::uint8_t, FieldIDCoders::BodyLayout::kMaxWords> wordAt_{};
        std::array<std::uint16_t, FieldIDCoders::BodyLayout::kMaxWords> wordValue_{};
    };

    // The kept layouts: a set of ways chosen by the body's length, their
    // lengths side by side, the oldest replaced first.
    class Layouts {
    public:
        bool find(std::span<const std::uint8_t> body, FieldIDCoders::BodyScan& scan,
                  WireRecords& found) const noexcept {
            if (!Layout::keeps(body.size()))
                return false;
            const Set& set = sets_[setIndex(body.size())];
            // The ways of the body's length, found without a branch per way:
            // which way a stream's body meets varies from body to body.
            unsigned candidates = set.waysOf(static_cast<std::uint16_t>(body.size()));
            while (candidates != 0) {
                const auto way = static_cast<std::size_t>(std::countr_zero(candidates));
                // The way's mark, in the set's own line, refuses most bodies of
                // another layout of the same length without reading the way.
                std::uint16_t marked;
                std::memcpy(&marked, body.data() + set.markAt[way], sizeof marked);
                if (marked == set.mark[way] && set.ways[way].matches(body.data())) {
                    set.ways[way].apply(body.data(), scan, found);
                    return true;
                }
                candidates &= candidates - 1;
            }
            return false;
        }
        void learn(std::span<const std::uint8_t> body, const FieldIDCoders::BodyScan& scan,
                   const WireRecords& found, const FieldIDCoders::BodyLayout& layout) noexcept {
            Set& set = sets_[setIndex(body.size())];
            const std::size_t way = set.next;
            set.next = static_cast<std::uint8_t>((way + 1) % kWays);
            set.ways[way].learn(body, scan, found, layout);
            set.length[way] = static_cast<std::uint16_t>(body.size());
            set.remark(static_cast<std::uint16_t>(body.size()));
        }

    private:
        static constexpr std::size_t kSetBits = 4;
        static constexpr std::size_t kWays = 8; // waysOf gathers eight lanes
        static_assert(Layout::kMaxLength <= FieldIDCoders::BodyLayout::kMaxLength);

        static std::size_t setIndex(std::size_t length) noexcept {
            return (static_cast<std::uint32_t>(length) * 0x9E3779B1u) >> (32 - kSetBits);
        }

        using Lengths = std::uint16_t __attribute__((vector_size(2 * kWays)));
        struct Set {
            // The ways whose length is `length`, a bit each: the lengths are
            // compared at once, and each lane's low bit is gathered into the
            // top bits of one product.
            unsigned waysOf(std::uint16_t length) const noexcept {
                const Lengths same = static_cast<Lengths>(this->length == length);
                if constexpr (std::endian::native != std::endian::little) {
                    unsigned ways = 0;
                    for (std::size_t way = 0; way < kWays; ++way)
                        ways |= static_cast<unsigned>(same[way] & 1u) << way;
                    return ways;
                }
                std::uint64_t lanes[2];
                std::memcpy(lanes, &same, sizeof lanes);
                constexpr std::uint64_t kLowBits = 0x0001000100010001u;
                constexpr std::uint64_t kGather = 0x0001000200040008u;
                return static_cast<unsigned>(((lanes[0] & kLowBits) * kGather) >> 48 |
                                             (((lanes[1] & kLowBits) * kGather) >> 48) << 4);
            }
            // Chooses the mark of each way of `length`: a word of its layout
            // (an id or a text's length, which a matching body holds at that
            // place) that no other way of the length holds at the same place;
            // its first word when every word is shared.
            void remark(std::uint16_t length) noexcept {
                const unsigned same = waysOf(length);
                for (unsigned left = same; left != 0; left &= left - 1) {
                    const auto way = static_cast<std::size_t>(std::countr_zero(left));
                    const Layout& layout = this->ways[way];
                    std::size_t chosen = 0;
                    for (std::size_t i = 0; i < layout.words(); ++i) {
                        bool shared = false;
                        for (unsigned others = same & ~(1u << way); others != 0 && !shared;
                             others &= others - 1) {
                            shared = this->ways[static_cast<std::size_t>(std::countr_zero(others))].hasWord(
                                layout.wordAt(i), layout.wordValue(i));
                        }
                        if (!shared) {
                            chosen = i;
                            break;
                        }
                    }
                    const std::uint16_t value = layout.wordValue(chosen);
                    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value >> 8),
                                                   static_cast<std::uint8_t>(value)};
                    markAt[way] = static_cast<std::uint8_t>(layout.wordAt(chosen));
                    std::memcpy(&mark[way], bytes, sizeof bytes);
                }
            }

            // 0: an empty way (no body of that length is looked up).
            Lengths length{};
            std::uint8_t next = 0;
            // Each way's mark: the two bytes a body of its layout holds at
            // markAt, as they lie in the body.
            std::array<std::uint8_t, kWays> markAt{};
            std::array<std::uint16_t, kWays> mark{};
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
    // An id listed twice would leave its first place empty for good.
    static_assert(
        [] {
            for (std::size_t i = 0; i < kCount; ++i)
                if (kSlots[static_cast<std::size_t>(rawValue(kIds[i]))] != i)
                    return false;
            return true;
        }(),
        "an id is listed twice");
};

} // namespace quantelo::decoding
