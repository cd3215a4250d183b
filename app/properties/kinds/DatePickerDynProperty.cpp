/*
 * Holds one instant for a date field and turns it into a number of seconds for storage and back.
 * Stored changes go through applyValue, which updates the built editor before telling closure,
 * while a proposed date reaches closure alone. focusLost ends an edit by settling the value, and
 * closure runs then even if nothing changed.
 */
#include "properties/kinds/DatePickerDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"

#include <QTimeZone>

#include <cmath>

namespace quantelo {

namespace {

// 2001-01-01 00:00:00 UTC in milliseconds since 1970.
constexpr qint64 kReferenceDateMs = 978307200000;

DynProperty::Init datePickerInit(std::string key, const std::string& descriptionKey,
                                 std::optional<std::string> tooltip) {
    return DynProperty::localizedInit(std::move(key), descriptionKey, std::move(tooltip));
}

} // namespace

DatePickerDynProperty::DatePickerDynProperty(std::optional<QDateTime> date, bool needMinDate, std::string key,
                                             const std::string& descriptionKey,
                                             std::optional<std::string> tooltip,
                                             std::function<void(const QDateTime&)> closure)
    : DynProperty(datePickerInit(std::move(key), descriptionKey, std::move(tooltip))),
      closure(std::move(closure)), needMinDate(needMinDate),
      value_(date ? *date : QDateTime::currentDateTimeUtc()) {
    allowResizeContentWidth = true;
    title = label();
}

double DatePickerDynProperty::secondsSince2001(const QDateTime& date) {
    // Whole milliseconds are subtracted before the division, which keeps the fraction: a day and
    // half a second after the reference gives 86400.5. Earlier dates come out negative.
    return static_cast<double>(date.toMSecsSinceEpoch() - kReferenceDateMs) / 1000.0;
}

QDateTime DatePickerDynProperty::fromSecondsSince2001(double seconds) {
    // Rounds to the nearest millisecond: 1.0006 seconds gives 1001 ms, where a plain cast would
    // cut it to 1000. The argument must be finite.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0) + kReferenceDateMs,
                                          QTimeZone::utc());
}

QDateTime DatePickerDynProperty::startOfCurrentUtcDay() {
    constexpr qint64 dayMs = 86400000;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Multiples of dayMs since 1970 are UTC midnights, so cutting the remainder leaves the day's
    // start: 3 days and 5000 ms becomes 3 days.
    return QDateTime::fromMSecsSinceEpoch(now - now % dayMs, QTimeZone::utc());
}

void DatePickerDynProperty::applyValue() {
    announceValueToBuiltEditor();
    if (closure) {
        closure(value_);
    }
}

// Equal dates are not filtered out, so setting the same one again still runs closure. A closure
// that always calls setValue would re-enter itself without end.
void DatePickerDynProperty::setValue(const QDateTime& date) {
    value_ = date;
    applyValue();
}

void DatePickerDynProperty::validateProposedDate(const QDateTime& proposed) {
    if (closure) {
        closure(proposed);
    }
}

void DatePickerDynProperty::focusLost() {
    // Without a replacement the stored date stays, not the one last proposed.
    if (updateAfterResignClosure) {
        if (std::optional<QDateTime> replacement = updateAfterResignClosure(value_)) {
            value_ = *replacement;
        }
    }
    applyValue();
    announceValueToBuiltEditor();
}

void DatePickerDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const DatePickerDynProperty*>(&other)) {
        setValue(source->value_);
    }
}

void DatePickerDynProperty::encode(nlohmann::json& out) const {
    out["value"] = secondsSince2001(value_);
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> DatePickerDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = in.find("value");
    // The type is tested before the value is read as a double, since that read throws for a text.
    if (value == in.end() || !value->is_number() || !std::isfinite(value->get<double>())) {
        return nullptr;
    }
    auto property =
        std::make_shared<DatePickerDynProperty>(fromSecondsSince2001(value->get<double>()), false, "", "");
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
