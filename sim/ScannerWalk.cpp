/*
 * Steps the numbers inside prepared scanner answers so that they look like a moving market. The
 * constructor searches the answers, nested groups included, for priced rows and notes a pointer, a
 * running price and a reference price for each. Each step then rewrites the records in place:
 * first the priced rows, then the long and short percentages. Both draw on one seeded generator,
 * so the order of the draws is part of the result. Running prices live in the rows, while highs,
 * lows, volumes and percentages are read back from the answers.
 */
#include "sim/ScannerWalk.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/IField.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace quantelo::sim {

namespace {

// One standard deviation of a step; with the clamp at three, a price moves by at most 0.24 percent
// per step.
constexpr double kScannerStepFraction = 0.0008;
constexpr int32_t kScannerGainersLosersRow = rawValue(GroupType::algorithmGainersLosersInstrument);
constexpr int32_t kScannerHighLowRow = rawValue(GroupType::algorithmHighLowInstrument);
constexpr int32_t kScannerConsensusRow = rawValue(GroupType::algorithmTopLongShortInstrumentGroup);
// Raw high and low events.
constexpr int32_t kScannerTouchHigh = 1;
constexpr int32_t kScannerTouchLow = 2;
constexpr int32_t kScannerBreakingHigh = 3;
constexpr int32_t kScannerBreakingLow = 4;

// The last record of the id, as WireTemplate::field reads it.
IField* scannerField(WireTemplate& item, FieldID id) {
    // Searched from the back, so that with duplicate ids the writer changes the same record the
    // reader sees.
    for (auto it = item.fields.rbegin(); it != item.fields.rend(); ++it) {
        if (it->id() == id)
            return &*it;
    }
    return nullptr;
}

// A numeric record's value, whatever its coder's type.
std::optional<double> scannerNumber(const WireTemplate& item, FieldID id) {
    const IField* field = item.field(id);
    if (!field)
        return std::nullopt;
    return std::visit(
        [](const auto& value) -> std::optional<double> {
            using T = std::decay_t<decltype(value)>;
            // bool counts as arithmetic in C++, so it has to be excluded by name.
            if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
                return static_cast<double>(value);
            else
                return std::nullopt;
        },
        field->value());
}

// Sets a numeric record the item has, in its coder's type; an item without
// the record stays without it.
void setScannerNumber(WireTemplate& item, FieldID id, double number) {
    IField* field = scannerField(item, id);
    if (!field)
        return;
    // The new value is built first and assigned after the visit, since assigning inside it would
    // replace the value being visited. Integer records get the nearest whole number.
    std::optional<FieldValue> next = std::visit(
        [number](const auto& value) -> std::optional<FieldValue> {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_floating_point_v<T>)
                return FieldValue(static_cast<T>(number));
            else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
                return FieldValue(static_cast<T>(std::llround(number)));
            else
                return std::nullopt;
        },
        field->value());
    if (next)
        *field = IField(field->id(), std::move(*next), field->kind());
}

double scannerRounded(double value, double quantum) { return std::round(value / quantum) * quantum; }

} // namespace

ScannerWalk::ScannerWalk(std::vector<WireTemplate> answers, uint32_t seed)
    : answers_(std::move(answers)), random_(seed) {
    // Collects from the member, not the parameter: rows_ points into answers_, so no answer or
    // group may be added or removed afterwards.
    for (WireTemplate& answer : answers_)
        collect(answer);
}

void ScannerWalk::collect(WireTemplate& item) {
    if (item.type == kScannerGainersLosersRow || item.type == kScannerHighLowRow) {
        const std::optional<double> price = scannerNumber(item, FieldID::lastPrice);
        if (price && *price > 0) {
            double reference = *price;
            const std::optional<double> change = scannerNumber(item, FieldID::interestChange);
            const std::optional<double> absolute = scannerNumber(item, FieldID::absoluteChange);
            // Works back to the price the change is measured from: 110 with a change of 10 percent
            // gives 100. At -100 or below the divisor would be zero or negative, so the absolute
            // change is tried next. With neither usable, the current price is the reference and
            // the change starts from 0.
            if (change && *change > -100)
                reference = *price / (1 + *change / 100);
            else if (absolute && *price - *absolute > 0)
                reference = *price - *absolute;
            rows_.push_back(Row{&item, *price, reference});
        }
    }
    for (WireTemplate& group : item.groups)
        collect(group);
}

double ScannerWalk::roundedPrice(double price) {
    if (price <= 0 || !std::isfinite(price))
        return price;
    // Keeps five significant digits: 123.456 has the quantum 0.01 and becomes 123.46.
    const double quantum = std::pow(10.0, std::floor(std::log10(price)) - 4);
    return scannerRounded(price, quantum);
}

void ScannerWalk::step(int64_t nowMilliseconds) {
    for (Row& row : rows_)
        stepPriced(row, nowMilliseconds);
    for (WireTemplate& answer : answers_)
        stepConsensus(answer);
}

void ScannerWalk::stepPriced(Row& row, int64_t nowMilliseconds) {
    std::normal_distribution<double> normal(0.0, 1.0);
    const double move = std::clamp(normal(random_), -3.0, 3.0) * kScannerStepFraction;
    // The running price stays unrounded, so rounding errors do not add up from step to step.
    row.price *= 1 + move;
    WireTemplate& item = *row.item;
    const double price = roundedPrice(row.price);
    const double change = scannerRounded((price / row.reference - 1) * 100, 0.01);
    setScannerNumber(item, FieldID::lastPrice, price);
    setScannerNumber(item, FieldID::interestChange, change);
    if (item.type == kScannerGainersLosersRow) {
        setScannerNumber(item, FieldID::behavior, change < 0 ? 1 : 0);
        return;
    }
    // The absolute change in the price's own digits.
    const double quantum = price > 0 ? std::pow(10.0, std::floor(std::log10(price)) - 4) : 1;
    // The reference is unrounded, so the difference needs rounding too: 123.46 less 120.004 is
    // told as 3.46.
    setScannerNumber(item, FieldID::absoluteChange, scannerRounded(price - row.reference, quantum));
    const std::optional<double> high = scannerNumber(item, FieldID::high);
    const std::optional<double> low = scannerNumber(item, FieldID::low);
    // `high` and `low` are copies taken before the update, so the event still compares with the
    // old extreme: equal is a touch, beyond it a break. Between the two, the previous event stays.
    if (high && price >= *high) {
        setScannerNumber(item, FieldID::high, price);
        setScannerNumber(item, FieldID::highLowEvent,
                         price > *high ? kScannerBreakingHigh : kScannerTouchHigh);
    } else if (low && price <= *low) {
        setScannerNumber(item, FieldID::low, price);
        setScannerNumber(item, FieldID::highLowEvent, price < *low ? kScannerBreakingLow : kScannerTouchLow);
    }
    if (const std::optional<double> size = scannerNumber(item, FieldID::lastSize)) {
        std::uniform_int_distribution<int> lots(1, 5);
        // Adds one to five times the last size: 200 with three lots adds 600.
        setScannerNumber(item, FieldID::volumeTotal,
                         scannerNumber(item, FieldID::volumeTotal).value_or(0) + *size * lots(random_));
    }
    setScannerNumber(item, FieldID::lastTradeDate, static_cast<double>(nowMilliseconds));
}

void ScannerWalk::stepConsensus(WireTemplate& answer) {
    // The consensus rows of the answer by instrument: the long share (type
    // 0) and the short one (type 1).
    std::map<int64_t, std::pair<WireTemplate*, WireTemplate*>> instruments;
    // Instruments draw in the order they first appear in the answer, not in the map's order by id.
    std::vector<int64_t> order;
    for (WireTemplate& group : answer.groups) {
        // Rows without a percentage are left out here, which is what allows the unchecked
        // dereference below.
        if (group.type != kScannerConsensusRow || !scannerNumber(group, FieldID::percent))
            continue;
        const auto id = static_cast<int64_t>(scannerNumber(group, FieldID::tradableInstrumentId).value_or(0));
        auto [it, added] = instruments.try_emplace(id);
        if (added)
            order.push_back(id);
        const bool isShort = scannerNumber(group, FieldID::marketConsensusPercentType).value_or(0) == 1;
        (isShort ? it->second.second : it->second.first) = &group;
    }
    std::uniform_int_distribution<int> quarters(-6, 6);
    for (const int64_t id : order) {
        auto [longs, shorts] = instruments[id];
        // Each entry holds at least one row, so this is not null; a short row without a long one
        // walks by itself.
        WireTemplate* moved = longs ? longs : shorts;
        // Moves by up to 1.5 points in quarters: a long share of 60 with a draw of 6 becomes 61.5,
        // and the short one 38.5. The clamp leaves each side at least 1.
        const double share =
            std::clamp(*scannerNumber(*moved, FieldID::percent) + 0.25 * quarters(random_), 1.0, 99.0);
        setScannerNumber(*moved, FieldID::percent, share);
        if (longs && shorts)
            setScannerNumber(*shorts, FieldID::percent, 100 - share);
    }
}

} // namespace quantelo::sim
