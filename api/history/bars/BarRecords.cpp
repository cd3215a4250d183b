/*
 * Packs bars into 8-byte little-endian fields in one malloc block and decodes them again on
 * request. Appending goes through extend(), which makes room and returns the place where the
 * fields are written; leftTime() and bar() find a record by multiplying its index by the record
 * size. For quote ticks extend() and keep() also change the list of ask volumes, so that it has
 * one entry per record. Indexes are not checked here, so callers must stay below size().
 */
#include "history/bars/BarRecords.h"

#include "protocol/EnumForm.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace quantelo {

namespace {

// Swapping twice restores the value, so the same function serves writing and reading.
std::uint64_t recordToLittleEndian(std::uint64_t value) {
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
    value = recordToLittleEndian(value);
    std::memcpy(p, &value, 8);
    p += 8;
}
// A negative number keeps its two's complement bits: -1 is stored as eight 0xff bytes and reads
// back as -1.
void putRecordInt(char*& p, std::int64_t value) { putRecordWord(p, static_cast<std::uint64_t>(value)); }
void putRecordDouble(char*& p, double value) { putRecordWord(p, std::bit_cast<std::uint64_t>(value)); }

// Copying the bytes instead of casting the pointer puts no alignment demand on `p`.
std::uint64_t recordWordAt(const char* p) {
    std::uint64_t value = 0;
    std::memcpy(&value, p, 8);
    return recordToLittleEndian(value);
}
// `field` counts 8-byte fields, not bytes: field 4 starts at byte 32.
std::int64_t recordIntAt(const char* p, int field) {
    return static_cast<std::int64_t>(recordWordAt(p + 8 * field));
}
double recordDoubleAt(const char* p, int field) { return std::bit_cast<double>(recordWordAt(p + 8 * field)); }

// Raw session periods below this bound are read through a table made once
// from the cases, instead of a search of the cases per record.
constexpr std::int64_t kSessionPeriodTableEnd = 63;
using SessionPeriodTable = std::array<bool, kSessionPeriodTableEnd + 1>;

// Slot i stands for raw value i - 1, so -1 lies in slot 0 and 62 in slot 63, the last. The table
// is filled on the first call; the language makes that initialization happen once even when
// threads race for it.
const SessionPeriodTable& sessionPeriodCases() {
    static const SessionPeriodTable table = [] {
        SessionPeriodTable isCase{};
        for (const auto& known : enumCases<TradeSessionPeriodType>()) {
            const std::int64_t value = rawValue(known.value);
            // Cases outside the table are left out here; recordSessionPeriod() finds them through
            // fromRaw.
            if (value >= -1 && value < kSessionPeriodTableEnd)
                isCase[static_cast<std::size_t>(value + 1)] = true;
        }
        return isCase;
    }();
    return table;
}

// A raw value that is no case becomes mainContinuous1 on both paths, so the cast to the enum is
// reached only for values the table has marked.
TradeSessionPeriodType recordSessionPeriod(std::int64_t raw) {
    if (raw >= -1 && raw < kSessionPeriodTableEnd)
        return sessionPeriodCases()[static_cast<std::size_t>(raw + 1)]
                   ? static_cast<TradeSessionPeriodType>(raw)
                   : TradeSessionPeriodType::mainContinuous1;
    return fromRaw<TradeSessionPeriodType>(raw).value_or(TradeSessionPeriodType::mainContinuous1);
}

std::int16_t recordPartyID(std::int64_t raw) {
    // Only a damaged file holds an id outside 16 bits: read it as none.
    if (raw < std::numeric_limits<std::int16_t>::min() || raw > std::numeric_limits<std::int16_t>::max())
        return -1;
    // The check above has to come first: a bare cast would turn 65541 into 5, the id of some other
    // party.
    return static_cast<std::int16_t>(raw);
}

TradeOperation recordTradeOperation(std::int64_t raw) {
    if (raw < -1 || raw > 4)
        return TradeOperation::null;
    // A value within -1 to 4 is still looked up, so one that is no case reads as null too.
    return fromRaw<TradeOperation>(raw).value_or(TradeOperation::null);
}

// The first block a growing list of records takes.
constexpr std::size_t kFirstRecords = 1024;

// The offset of the left time in a record of each kind.
constexpr int recordLeftTimeField(BarRecords::Kind kind) { return kind == BarRecords::Kind::bar ? 4 : 2; }

} // namespace

// Ticks get length 0, which makes bar() return a right time equal to the left time.
BarRecords::BarRecords(std::int64_t period, QuoteBarType barType)
    : length_(period > 0 ? BaseInterval::periodLength(period) : 0), kind_(kindOf(period, barType)) {}

// The copy takes just the bytes in use, not the spare capacity. Empty records allocate nothing,
// which also keeps memcpy away from null pointers.
BarRecords::BarRecords(const BarRecords& other)
    : length_(other.length_), kind_(other.kind_), askVolumes_(other.askVolumes_) {
    if (other.bytes_ > 0) {
        grow(other.bytes_);
        std::memcpy(data_.get(), other.data_.get(), other.bytes_);
        bytes_ = other.bytes_;
    }
}

// The copy is complete before this object changes, so running out of memory leaves the old records
// in place.
BarRecords& BarRecords::operator=(const BarRecords& other) {
    if (this != &other) {
        BarRecords copy(other);
        *this = std::move(copy);
    }
    return *this;
}

BarRecords::BarRecords(BarRecords&& other) noexcept
    : length_(other.length_), kind_(other.kind_), data_(std::move(other.data_)), bytes_(other.bytes_),
      capacity_(other.capacity_), askVolumes_(std::move(other.askVolumes_)) {
    // The moved-from object has lost its block, so its sizes must become 0 or it would claim
    // records at a null pointer. It keeps its kind and can be filled again.
    other.bytes_ = other.capacity_ = 0;
    other.askVolumes_.clear();
}

BarRecords& BarRecords::operator=(BarRecords&& other) noexcept {
    // Without this check a self-move would reach the resets below and drop its own records.
    if (this == &other)
        return *this;
    length_ = other.length_;
    kind_ = other.kind_;
    data_ = std::move(other.data_);
    bytes_ = other.bytes_;
    capacity_ = other.capacity_;
    askVolumes_ = std::move(other.askVolumes_);
    other.bytes_ = other.capacity_ = 0;
    other.askVolumes_.clear();
    return *this;
}

BarRecords BarRecords::emptyLike() const {
    BarRecords empty;
    empty.length_ = length_;
    empty.kind_ = kind_;
    return empty;
}

// The block comes from realloc, so it has to go back through free; delete would be undefined.
void BarRecords::FreeRecords::operator()(char* data) const noexcept { std::free(data); }

void BarRecords::grow(std::size_t bytes) {
    if (bytes <= capacity_)
        return;
    // The storage is left unwritten: every record is written whole before it is read.
    void* bigger = std::realloc(data_.get(), bytes);
    // A failed realloc leaves the old block valid and data_ still owns it, so the records survive
    // the exception.
    if (!bigger)
        throw std::bad_alloc();
    (void)data_.release();
    // realloc has already disposed of the old pointer. data_ had to let go of it first, or reset()
    // would free it a second time.
    data_.reset(static_cast<char*>(bigger));
    capacity_ = bytes;
}

// `records` is the total to hold, not the number to add.
void BarRecords::reserve(std::size_t records) {
    grow(records * recordSize());
    if (kind_ == Kind::quoteTick)
        askVolumes_.reserve(records);
}

// The returned pointer holds until the block next grows. The first bar takes 1024 * 64 = 65536
// bytes; when those are full, one more bar needs 65600 and the block doubles to 131072.
char* BarRecords::extend(std::size_t count) {
    const std::size_t needed = bytes_ + count * recordSize();
    // Doubling: a block filled record by record is copied about once in all.
    if (needed > capacity_)
        grow(std::max({needed, 2 * capacity_, kFirstRecords * recordSize()}));
    char* start = data_.get() + bytes_;
    bytes_ = needed;
    // The zeros stand for callers that write raw records and know no ask volume; the append
    // methods overwrite them.
    if (kind_ == Kind::quoteTick)
        askVolumes_.resize(askVolumes_.size() + count, 0.0);
    return start;
}

// Requires first + count to be at most size(). The ranges may overlap, hence memmove: keep(2, 5)
// on bars moves bytes 128 to 447 down to 0. The capacity stays for later appends.
void BarRecords::keep(std::size_t first, std::size_t count) {
    const std::size_t size = recordSize();
    if (first > 0 && count > 0)
        std::memmove(data_.get(), data_.get() + first * size, count * size);
    bytes_ = count * size;
    if (kind_ == Kind::quoteTick) {
        askVolumes_.erase(askVolumes_.begin(), askVolumes_.begin() + static_cast<std::ptrdiff_t>(first));
        askVolumes_.resize(count);
    }
}

void BarRecords::append(const BaseInterval& bar, double askVolume) {
    append(bar);
    if (kind_ == Kind::quoteTick)
        askVolumes_.back() = askVolume;
}

// The order of the writes is the record format: bar() reads the same positions, and
// recordLeftTimeField() relies on where the left time stands. A change here must be made in all
// three.
void BarRecords::append(const BaseInterval& bar) {
    char* p = extend(1);
    switch (kind_) {
    case Kind::bar:
        putRecordDouble(p, bar.open);
        putRecordDouble(p, bar.high);
        putRecordDouble(p, bar.low);
        putRecordDouble(p, bar.close);
        putRecordInt(p, bar.leftTimeTicks);
        putRecordDouble(p, bar.volume);
        putRecordInt(p, bar.ticks);
        putRecordInt(p, rawValue(bar.sessionPeriodType));
        break;
    case Kind::tradeTick:
        // The open of a trade tick is not stored; bar() gives the one price to both open and
        // close.
        putRecordDouble(p, bar.close);
        putRecordDouble(p, bar.volume);
        putRecordInt(p, bar.leftTimeTicks);
        putRecordInt(p, bar.openInterest);
        putRecordInt(p, bar.buyerID);
        putRecordInt(p, bar.sellerID);
        putRecordInt(p, rawValue(bar.tradeOperationtype));
        putRecordInt(p, rawValue(bar.sessionPeriodType));
        break;
    case Kind::quoteTick:
        putRecordDouble(p, bar.open);
        putRecordDouble(p, bar.close);
        putRecordInt(p, bar.leftTimeTicks);
        putRecordDouble(p, bar.volume);
        putRecordInt(p, rawValue(bar.sessionPeriodType));
        askVolumes_.back() = bar.askVolume();
        break;
    }
}

void BarRecords::append(const BarRecords& other, std::size_t first, std::size_t count) {
    // The kind is compared but not the period: bar() gives appended records the length of this
    // list.
    if (other.kind_ != kind_)
        throw std::invalid_argument("history records of another kind cannot be appended");
    if (count == 0)
        return;
    // The room first: growing may move this block, and `other` may be this
    // block, so its records are found only once the room is made.
    char* to = extend(count);
    // With `other` being this list of 3 records, append(other, 0, 3) reads records 0 to 2 and
    // writes 3 to 5, so source and target do not overlap.
    const std::string_view records = other.bytes(first, count);
    std::memcpy(to, records.data(), records.size());
    if (kind_ == Kind::quoteTick) {
        // By index: `other` may be these records, whose list extend() has grown.
        const std::size_t start = askVolumes_.size() - count;
        for (std::size_t i = 0; i < count; ++i)
            askVolumes_[start + i] = other.askVolumes_[first + i];
    }
}

double BarRecords::askVolume(std::size_t index) const {
    if (kind_ == Kind::quoteTick)
        return askVolumes_[index];
    return bar(index).volume;
}

// Decodes one field instead of the whole bar, which keeps the search in indexAfter() cheap.
std::int64_t BarRecords::leftTime(std::size_t index) const {
    return recordIntAt(data_.get() + index * recordSize(), recordLeftTimeField(kind_));
}

BaseInterval BarRecords::bar(std::size_t index) const {
    BaseInterval into(0);
    const char* p = data_.get() + index * recordSize();
    switch (kind_) {
    case Kind::bar:
        into.open = recordDoubleAt(p, 0);
        into.high = recordDoubleAt(p, 1);
        into.low = recordDoubleAt(p, 2);
        into.close = recordDoubleAt(p, 3);
        into.leftTimeTicks = recordIntAt(p, 4);
        into.volume = recordDoubleAt(p, 5);
        into.ticks = recordIntAt(p, 6);
        into.sessionPeriodType = recordSessionPeriod(recordIntAt(p, 7));
        break;
    case Kind::tradeTick:
        into.open = into.close = recordDoubleAt(p, 0);
        into.volume = recordDoubleAt(p, 1);
        into.leftTimeTicks = recordIntAt(p, 2);
        into.openInterest = recordIntAt(p, 3);
        into.buyerID = recordPartyID(recordIntAt(p, 4));
        into.sellerID = recordPartyID(recordIntAt(p, 5));
        into.tradeOperationtype = recordTradeOperation(recordIntAt(p, 6));
        into.sessionPeriodType = recordSessionPeriod(recordIntAt(p, 7));
        into.ticks = 1;
        break;
    case Kind::quoteTick:
        into.open = recordDoubleAt(p, 0);
        into.close = recordDoubleAt(p, 1);
        into.leftTimeTicks = recordIntAt(p, 2);
        into.volume = recordDoubleAt(p, 3);
        into.sessionPeriodType = recordSessionPeriod(recordIntAt(p, 4));
        into.ticks = 1;
        break;
    }
    // The length is the nominal one: a month bar (43200 minutes) spans 30 days here, whatever its
    // calendar month.
    into.rightTimeTicks = into.leftTimeTicks + length_;
    return into;
}

// Binary search for the first left time not below `time`. With left times 10, 20, 20, 30, the time
// 20 gives index 1 and 31 gives 4, which is size() and no record.
std::size_t BarRecords::indexAfter(std::int64_t time) const {
    std::size_t low = 0;
    std::size_t high = size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (leftTime(middle) < time)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace quantelo
