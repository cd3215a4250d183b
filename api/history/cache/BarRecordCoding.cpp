/*
 * Turns bars into fixed-size records of 8-byte little-endian fields and back. The constructor
 * picks one of three record kinds, and both directions then follow that kind's field order, which
 * encode and decodeAppending must keep identical. What a record does not hold is derived on
 * reading: the period comes from the coder and the end time from the start time. Session,
 * operation and party values are checked, and an unknown one becomes a default instead of failing
 * the read.
 */
#include "history/cache/BarRecordCoding.h"

#include "history/cache/BarBlocks.h"
#include "protocol/EnumForm.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace quantelo {

namespace {

// Reversing the bytes is its own inverse, so writing and reading share this function. On a
// big-endian machine 1 becomes 0x0100000000000000, whose first byte in memory is the 1.
std::uint64_t toLittleEndian(std::uint64_t value) {
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i)
            swapped |= ((value >> (8 * i)) & 0xffu) << (8 * (7 - i));
        return swapped;
    }
    return value;
}

// Writes one 8-byte field at `p` and moves past it.
void putRecordWord(char*& p, std::uint64_t value) {
    value = toLittleEndian(value);
    // memcpy works at any alignment: a record may start at any byte of the buffer.
    std::memcpy(p, &value, 8);
    p += 8;
}
void putRecordInt(char*& p, std::int64_t value) { putRecordWord(p, static_cast<std::uint64_t>(value)); }
void putRecordDouble(char*& p, double value) { putRecordWord(p, std::bit_cast<std::uint64_t>(value)); }

std::uint64_t recordWordAt(const char* p) {
    std::uint64_t value = 0;
    std::memcpy(&value, p, 8);
    return toLittleEndian(value);
}
// `field` counts 8-byte words from the record's start: field 7 lies at byte 56, the last word of a
// 64-byte record.
std::int64_t recordIntAt(const char* p, int field) {
    return static_cast<std::int64_t>(recordWordAt(p + 8 * field));
}
double recordDoubleAt(const char* p, int field) { return std::bit_cast<double>(recordWordAt(p + 8 * field)); }

// Raw session periods below this bound are read through a table made once
// from the cases, instead of a search of the cases per record.
constexpr std::int64_t kSessionPeriodTableEnd = 63;
using SessionPeriodTable = std::array<bool, kSessionPeriodTableEnd + 1>;

// Slots are shifted by one so that -1 fits: raw -1 uses slot 0 and raw 62 the last slot, 63. Cases
// outside that range are left out here and found by recordSessionPeriod through fromRaw.
const SessionPeriodTable& sessionPeriodCases() {
    static const SessionPeriodTable table = [] {
        SessionPeriodTable isCase{};
        for (const auto& known : enumCases<TradeSessionPeriodType>()) {
            const std::int64_t value = rawValue(known.value);
            if (value >= -1 && value < kSessionPeriodTableEnd)
                isCase[static_cast<std::size_t>(value + 1)] = true;
        }
        return isCase;
    }();
    return table;
}

TradeSessionPeriodType recordSessionPeriod(const SessionPeriodTable& isCase, std::int64_t raw) {
    if (raw >= -1 && raw < kSessionPeriodTableEnd)
        return isCase[static_cast<std::size_t>(raw + 1)] ? static_cast<TradeSessionPeriodType>(raw)
                                                         : TradeSessionPeriodType::mainContinuous1;
    return fromRaw<TradeSessionPeriodType>(raw).value_or(TradeSessionPeriodType::mainContinuous1);
}

// A bare cast would wrap: 40000 would turn into -25536 and pass for an id.
std::int16_t recordPartyID(std::int64_t raw) {
    // Only a damaged file holds an id outside 16 bits: read it as none.
    if (raw < std::numeric_limits<std::int16_t>::min() || raw > std::numeric_limits<std::int16_t>::max())
        return -1;
    return static_cast<std::int16_t>(raw);
}

TradeOperation recordTradeOperation(std::int64_t raw) {
    if (raw < -1 || raw > 4)
        return TradeOperation::null;
    // A number inside the bounds still goes through fromRaw, so one that names no case also reads
    // as null.
    return fromRaw<TradeOperation>(raw).value_or(TradeOperation::null);
}

} // namespace

// The bar type matters only for periods of 0 and below: period 60 with trade is still a bar.
BarRecordCoding::BarRecordCoding(std::int64_t period, QuoteBarType barType)
    : period_(period), kind_(period > 0                       ? Kind::bar
                             : barType == QuoteBarType::trade ? Kind::tradeTick
                                                              : Kind::quoteTick) {}

void BarRecordCoding::encode(std::span<const std::shared_ptr<BaseInterval>> bars, std::string& out) const {
    const std::size_t start = out.size();
    // Grows the string once and writes in place: three 64-byte records after 10 existing bytes
    // make 202, and writing starts at byte 10.
    out.resize(start + bars.size() * recordSize());
    encode(bars, out.data() + start);
}

// The order of the put calls is the record layout: a change here needs the same change in
// decodeAppending, and files already written would then be misread. No pointer in `bars` may be
// null, as each is dereferenced.
std::size_t BarRecordCoding::encode(std::span<const std::shared_ptr<BaseInterval>> bars, char* out) const {
    char* p = out;
    // One loop per kind: the kind is the same for every record.
    switch (kind_) {
    case Kind::bar:
        for (const auto& shared : bars) {
            const BaseInterval& bar = *shared;
            putRecordDouble(p, bar.open);
            putRecordDouble(p, bar.high);
            putRecordDouble(p, bar.low);
            putRecordDouble(p, bar.close);
            putRecordInt(p, bar.leftTimeTicks);
            putRecordDouble(p, bar.volume);
            putRecordInt(p, bar.ticks);
            putRecordInt(p, rawValue(bar.sessionPeriodType));
        }
        break;
    case Kind::tradeTick:
        for (const auto& shared : bars) {
            const BaseInterval& bar = *shared;
            putRecordDouble(p, bar.close);
            putRecordDouble(p, bar.volume);
            putRecordInt(p, bar.leftTimeTicks);
            putRecordInt(p, bar.openInterest);
            putRecordInt(p, bar.buyerID);
            putRecordInt(p, bar.sellerID);
            putRecordInt(p, rawValue(bar.tradeOperationtype));
            putRecordInt(p, rawValue(bar.sessionPeriodType));
        }
        break;
    case Kind::quoteTick:
        for (const auto& shared : bars) {
            const BaseInterval& bar = *shared;
            putRecordDouble(p, bar.open);
            putRecordDouble(p, bar.close);
            putRecordInt(p, bar.leftTimeTicks);
            putRecordDouble(p, bar.volume);
            putRecordInt(p, rawValue(bar.sessionPeriodType));
        }
        break;
    }
    return static_cast<std::size_t>(p - out);
}

std::optional<std::vector<std::shared_ptr<BaseInterval>>>
BarRecordCoding::decode(std::string_view bytes) const {
    std::vector<std::shared_ptr<BaseInterval>> bars;
    bars.reserve(bytes.size() / recordSize());
    if (!decodeAppending(bytes, bars))
        return std::nullopt;
    return bars;
}

bool BarRecordCoding::decodeAppending(std::string_view bytes,
                                      std::vector<std::shared_ptr<BaseInterval>>& bars) const {
    const std::size_t size = recordSize();
    // Checked before any bar is built, which keeps the list untouched on failure: 130 bytes of
    // 64-byte records leave 2 over. Empty input passes and appends nothing.
    if (bytes.size() % size != 0)
        return false;
    const std::int64_t length = kind_ == Kind::bar ? BaseInterval::periodLength(period_) : 0;
    const SessionPeriodTable& sessionCases = sessionPeriodCases();
    BarBlocks blocks(bars);
    for (std::size_t offset = 0; offset < bytes.size(); offset += size) {
        const char* p = bytes.data() + offset;
        // The bar can be filled in place after add returns, because a full block is handed out
        // only by the next add or the final flush.
        BaseInterval* bar = &blocks.add(kind_ == Kind::bar ? period_ : 0);
        switch (kind_) {
        case Kind::bar:
            bar->open = recordDoubleAt(p, 0);
            bar->high = recordDoubleAt(p, 1);
            bar->low = recordDoubleAt(p, 2);
            bar->close = recordDoubleAt(p, 3);
            bar->leftTimeTicks = recordIntAt(p, 4);
            bar->volume = recordDoubleAt(p, 5);
            bar->ticks = recordIntAt(p, 6);
            bar->sessionPeriodType = recordSessionPeriod(sessionCases, recordIntAt(p, 7));
            break;
        case Kind::tradeTick:
            // A trade tick stores one price, which serves as both open and close.
            bar->open = bar->close = recordDoubleAt(p, 0);
            bar->volume = recordDoubleAt(p, 1);
            bar->leftTimeTicks = recordIntAt(p, 2);
            bar->openInterest = recordIntAt(p, 3);
            bar->buyerID = recordPartyID(recordIntAt(p, 4));
            bar->sellerID = recordPartyID(recordIntAt(p, 5));
            bar->tradeOperationtype = recordTradeOperation(recordIntAt(p, 6));
            bar->sessionPeriodType = recordSessionPeriod(sessionCases, recordIntAt(p, 7));
            break;
        case Kind::quoteTick:
            bar->open = recordDoubleAt(p, 0);
            bar->close = recordDoubleAt(p, 1);
            bar->leftTimeTicks = recordIntAt(p, 2);
            bar->volume = recordDoubleAt(p, 3);
            bar->sessionPeriodType = recordSessionPeriod(sessionCases, recordIntAt(p, 4));
            break;
        }
        // Ticks have length 0 and end when they start.
        bar->rightTimeTicks = bar->leftTimeTicks + length;
    }
    // Hands over the last block: of 300 bars, 256 arrived when the 257th was added and 44 arrive
    // here.
    blocks.flush();
    return true;
}

} // namespace quantelo
