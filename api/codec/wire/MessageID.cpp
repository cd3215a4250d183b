/*
 * Turns type numbers into enumerators and names by way of three generated tables that share one
 * position index. A number is first bounds-checked and looked up for its position, which then
 * selects the name; a number without a position becomes an empty optional or the name "none",
 * depending on the caller. The list of all cases and the map by name are built from the same
 * tables on first use and live until the program ends, so views and references to them stay valid.
 */
#include "codec/wire/MessageID.h"

#include "codec/wire/MessageIDTableData.h"

#include <array>

namespace quantelo {

namespace {

// Takes the wide signed type so that a negative or oversized number reaches the range check
// unchanged instead of being narrowed into a valid one. Answers -1 both for numbers outside the
// table and for gaps inside it: 13 gives 4, while 4 and 517 give -1.
int messagePositionOfRaw(int64_t raw) noexcept {
    // Must come before the lookup, since the number is used directly as an array index.
    if (raw < 0 || raw >= messagetable::kRawLimit)
        return -1;
    return messagetable::kPositionByRaw[raw];
}

} // namespace

// The two counts are defined separately, and allMessageIDs sizes its array by one while reading a
// table sized by the other. A mismatch stops the build here instead of reading past the table or
// leaving cases out.
static_assert(messagetable::kCaseCount == kMessageIDCaseCount);

std::optional<MessageID> messageIDFromRaw(uint16_t raw) noexcept {
    // Number 0 has position 0 and so passes as a case of its own; only -1 means that no case has
    // the number. The cast below therefore never makes an enumerator that the tables do not list.
    if (messagePositionOfRaw(raw) < 0)
        return std::nullopt;
    return static_cast<MessageID>(raw);
}

std::string_view toString(MessageID id) noexcept { return messageIDNameOrNone(rawValue(id)); }

std::string_view messageIDNameOrNone(int64_t raw) noexcept {
    const int position = messagePositionOfRaw(raw);
    // Position 0 holds "none", so an unknown number and the real number 0 give the same text: -5,
    // 4 and 0 all answer "none". A caller that must tell them apart needs messageIDFromRaw. The
    // view points at a string literal and never dangles.
    return messagetable::kCaseNames[position < 0 ? 0 : position];
}

std::span<const MessageID> allMessageIDs() noexcept {
    // Static because the returned span only points at the array. The language runs the initializer
    // once, even when several threads make the first call together.
    static const std::array<MessageID, kMessageIDCaseCount> cases = [] {
        std::array<MessageID, kMessageIDCaseCount> list{};
        for (size_t k = 0; k < list.size(); ++k)
            list[k] = static_cast<MessageID>(messagetable::kRawValues[k]);
        return list;
    }();
    return cases;
}

const std::map<std::string, int64_t>& messageIDAllTypesByName() {
    static const std::map<std::string, int64_t> byName = [] {
        std::map<std::string, int64_t> map;
        // Names are the keys, so two cases with the same name would leave one entry, holding the
        // number of the later one.
        for (MessageID id : allMessageIDs())
            map[std::string(toString(id))] = rawValue(id);
        return map;
    }();
    return byName;
}

} // namespace quantelo
