/*
 * Keeps the trades and order events of the run and adds them to the scripted answers of two
 * reports. The constructor collects display names from the initial transfer, addTrade() and
 * addOrderEvent() append entries as they happen, and completeReport() works on the replies to one
 * request. It reads the column names from the scripted header, removes scripted lines outside the
 * requested period, then appends the login's own entries as lines in that column order. Cells are
 * therefore built as maps from column name to text, and the header alone decides which of them
 * appear and where.
 */
#include "sim/TradingJournal.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/GroupsHolder.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/dates/DateUtils.h"
#include "protocol/SearchCriteria.h"
#include "sim/OrderCodes.h"

#include <algorithm>
#include <charconv>
#include <ctime>

namespace quantelo::sim {

namespace {

int32_t raw(MessageID type) { return static_cast<int32_t>(rawValue(type)); }
int32_t raw(GroupType type) { return static_cast<int32_t>(rawValue(type)); }

// The shortest text that reads back as the number.
std::string numberText(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The event's name in the order book report; none for an event it does not list.
std::optional<std::string> eventText(int32_t status) {
    switch (status) {
    case kNew: return "Created";
    case kAccepted: return "Accepted";
    case kReplaced: return "Modified";
    case kPartFilled: return "Partially filled";
    case kFilled: return "Filled";
    case kCancelled: return "Cancelled";
    case kRefused: return "Rejected";
    case kRestated: return "Restated";
    case kActivated: return "Activated";
    default: return std::nullopt;
    }
}

// A closing order's stop or limit protects its position.
std::string orderTypeText(int8_t type, bool opens) {
    switch (type) {
    case kMarket: return "Market";
    case kStop: return opens ? "Stop" : "Stop loss";
    case kLimit: return opens ? "Limit" : "Take profit";
    case kStopLimit: return "Stop Limit";
    case kTrailingStop: return opens ? "Trailing Stop" : "Trailing Stop Loss";
    default: return "Market";
    }
}

// "GTD dd.MM.yyyy" for a good-till-date order with its day (UTC).
std::string validityText(int8_t validity, const std::optional<int64_t>& expireAt) {
    switch (validity) {
    case 1: return "Day";
    case 2: return "GTC";
    case 3: return "IOC";
    case 5: return "FOK";
    case 6: return "MOO";
    case 7: return "MOC";
    case 9: return "GTS";
    case 4: {
        // A good-till-date order without a date still shows its validity, just without the day.
        if (!expireAt)
            return "GTD";
        // The expiry is in milliseconds and gmtime_r takes seconds: 86400000 becomes 86400, which
        // prints as "GTD 02.01.1970".
        const std::time_t seconds = static_cast<std::time_t>(*expireAt / 1000);
        std::tm day{};
        gmtime_r(&seconds, &day);
        char buffer[32];
        std::strftime(buffer, sizeof buffer, "GTD %d.%m.%Y", &day);
        return buffer;
    }
    default: return "Day";
    }
}

// Request parameters travel as key and value groups. The first group with the key decides, even
// when it carries no value; a group without a key matches nothing.
std::optional<std::string> parameter(const Message& request, std::string_view key) {
    const auto* beans = request.groupsForType(GroupType::keyValueBean);
    if (!beans)
        return std::nullopt;
    for (const auto& bean : *beans) {
        if (bean && getString(*bean, FieldID::key) == std::string(key))
            return getString(*bean, FieldID::value);
    }
    return std::nullopt;
}

// The period's bounds in milliseconds: the end takes its whole last second.
struct Period {
    std::optional<int64_t> from;
    std::optional<int64_t> to;
    // A missing bound leaves its side open. With to at 20000 a time of 20999 is inside and 21000
    // is outside, so a bound given to the second covers that whole second.
    bool holds(int64_t time) const { return (!from || time >= *from) && (!to || time < *to + 1000); }
};

// SearchCriteria turns the request's texts into dates, using the journal's time zone. A bound that
// is absent from the request, or that yields no date, stays empty and so does not limit the
// period.
Period periodOf(const Message& request, const std::string& timeZone) {
    SearchCriteria criteria(timeZone);
    Period period;
    if (const auto text = parameter(request, SearchCriteria::searchCriteriaFromDate)) {
        criteria.setCriteria(*text, SearchCriteria::searchCriteriaFromDate);
        if (const auto date = criteria.fromDate())
            period.from = millisecondsSince1970(*date);
    }
    if (const auto text = parameter(request, SearchCriteria::searchCriteriaToDate)) {
        criteria.setCriteria(*text, SearchCriteria::searchCriteriaToDate);
        if (const auto date = criteria.toDate())
            period.to = millisecondsSince1970(*date);
    }
    return period;
}

// Walks report, header and column groups of the parts in order, so a name's position in the result
// is the position of its cell in a line's content. The caller passes no null parts.
std::vector<std::string> headerOf(const std::vector<std::shared_ptr<Message>>& parts) {
    std::vector<std::string> names;
    for (const auto& part : parts) {
        const auto* reports = part->groupsForType(GroupType::reportGroup);
        // A part without report groups gives an empty loop. Otherwise the conditional copies the
        // vector, but its elements are shared pointers to the message's own groups.
        for (const auto& report : reports ? *reports : std::vector<std::shared_ptr<Group>>{}) {
            const auto* headers = report->groupsForType(GroupType::reportHeaderGroup);
            for (const auto& header : headers ? *headers : std::vector<std::shared_ptr<Group>>{}) {
                const auto* columns = header->groupsForType(GroupType::reportColumnGroup);
                for (const auto& column : columns ? *columns : std::vector<std::shared_ptr<Group>>{}) {
                    if (const auto name = getString(*column, FieldID::name))
                        names.push_back(*name);
                }
            }
        }
    }
    return names;
}

// The column that dates a report's lines.
std::string_view timeColumnOf(int32_t reportId) {
    return reportId == TradingJournal::kTradesReport ? "time" : "order_book_datetime";
}

// Takes out of the scripted parts the lines whose time (milliseconds since
// 1970 under the header's `column`) lies outside the period; a line without
// a readable time stays.
void keepLinesOfPeriod(const std::vector<std::shared_ptr<Message>>& parts,
                       const std::vector<std::string>& header, std::string_view column,
                       const Period& period) {
    const auto at = std::find(header.begin(), header.end(), column);
    // Without the time column no line can be dated, so the scripted lines all stay.
    if (at == header.end())
        return;
    const auto index = static_cast<std::size_t>(at - header.begin());
    const auto outside = [&](const std::shared_ptr<Group>& line) {
        const auto cells = line ? getStringArray(*line, FieldID::content) : std::nullopt;
        // A null line, one without content, or one too short to reach the time column counts as
        // having no readable time and is kept.
        if (!cells || cells->size() <= index)
            return false;
        const std::string& text = (*cells)[index];
        int64_t time = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), time);
        // The whole cell must be a number: "1200" is compared with the period, while "1200x" stops
        // before its end and an empty cell fails to parse, so both of those lines stay.
        return error == std::errc() && end == text.data() + text.size() && !period.holds(time);
    };
    for (const auto& part : parts) {
        const auto* reports = part->groupsForType(GroupType::reportGroup);
        for (const auto& report : reports ? *reports : std::vector<std::shared_ptr<Group>>{}) {
            // The holders are edited in a local vector and handed back below. Groups of other
            // types, such as the header, pass through unchanged.
            std::vector<GroupsHolder> holders = report->groupByID();
            for (GroupsHolder& holder : holders) {
                if (holder.type() == raw(GroupType::reportLineGroup))
                    std::erase_if(holder.groups(), outside);
            }
            report->setGroupByID(std::move(holders));
        }
    }
}

} // namespace

// Picks account, route and instrument names out of the transfer's messages; one without a name or
// an id adds nothing. emplace keeps the first name when an id occurs again.
TradingJournal::TradingJournal(const std::vector<WireTemplate>& transfer, std::string timeZone)
    : timeZone_(std::move(timeZone)) {
    for (const WireTemplate& message : transfer) {
        const auto name = message.value<std::string>(FieldID::name);
        if (!name)
            continue;
        if (message.type == raw(MessageID::accountStatus)) {
            if (const auto id = message.value<int32_t>(FieldID::accountId))
                accounts_.emplace(*id, *name);
        } else if (message.type == raw(MessageID::route)) {
            if (const auto id = message.value<int32_t>(FieldID::routeId))
                routes_.emplace(*id, *name);
        } else if (message.type == raw(MessageID::instrument)) {
            if (const auto id = message.value<int64_t>(FieldID::tradableInstrumentId))
                instruments_.emplace(*id, *name);
        }
    }
}

void TradingJournal::addTrade(TradeEntry trade) { trades_.push_back(std::move(trade)); }

// Events are filtered when they arrive rather than when a report is made, so the stored ones have
// a text for their event cell.
void TradingJournal::addOrderEvent(OrderEntry event) {
    if (eventText(event.status))
        orders_.push_back(std::move(event));
}

// An account without a known name is shown by its number, and an entry without an account gives a
// blank cell. Unknown routes and instruments are blank instead.
std::string TradingJournal::accountName(const std::optional<int32_t>& accountId) const {
    if (!accountId)
        return {};
    const auto found = accounts_.find(*accountId);
    return found == accounts_.end() ? std::to_string(*accountId) : found->second;
}

std::string TradingJournal::routeName(int32_t route) const {
    const auto found = routes_.find(route);
    return found == routes_.end() ? std::string() : found->second;
}

std::string TradingJournal::instrumentName(int64_t tradable) const {
    const auto found = instruments_.find(tradable);
    return found == instruments_.end() ? std::string() : found->second;
}

// The keys are the column names of the trades report. A key the scripted header does not list is
// left out of the line, so extra cells here do no harm, while a misspelt one would leave its
// column blank.
std::map<std::string, std::string> TradingJournal::tradeCells(const TradeEntry& trade) const {
    return {
        {"tradeid", std::to_string(trade.tradeId)},
        {"time", std::to_string(trade.time)},
        {"account", accountName(trade.accountId)},
        {"instrumentname", instrumentName(trade.tradable)},
        {"tradableinstrumentid", std::to_string(trade.tradable)},
        {"routename", routeName(trade.route)},
        {"operation", trade.buy ? "Buy" : "Sell"},
        {"type", orderTypeText(trade.orderType, trade.opens)},
        {"amount", numberText(trade.amount)},
        {"price", numberText(trade.price)},
        {"orderid", std::to_string(trade.orderId)},
        // The report lists the fee charged as a negative amount.
        {"executionfee", numberText(trade.commission == 0 ? 0.0 : -trade.commission)},
        {"profit", numberText(trade.profit)},
        {"rebates", numberText(trade.rebates)},
    };
}

std::map<std::string, std::string> TradingJournal::orderCells(const OrderEntry& event) const {
    // Keys follow the order book report's columns and are matched by name in completeReport(), so
    // their order here does not matter.
    std::map<std::string, std::string> cells = {
        {"order_book_orderid", std::to_string(event.orderId)},
        {"order_book_datetime", std::to_string(event.time)},
        {"order_book_account", accountName(event.accountId)},
        {"order_book_symbol", instrumentName(event.tradable)},
        {"tradableinstrumentid", std::to_string(event.tradable)},
        {"order_book_route", routeName(event.route)},
        {"order_book_side", event.buy ? "Buy" : "Sell"},
        {"order_book_type", orderTypeText(event.orderType, event.opens)},
        {"order_book_quantity", numberText(event.amount)},
        // An event without a price (a market order's, a close's) leaves its
        // cell blank, as the scenario's own lines do.
        {"order_book_price", event.price ? numberText(*event.price) : std::string()},
        {"order_book_event", eventText(event.status).value_or(std::string())},
        {"order_book_tif", validityText(event.validity, event.expireAt)},
    };
    // An order without a stop price gets no such cell, and completeReport() then fills the column,
    // if the header has it, with an empty text.
    if (event.stopPrice)
        cells.emplace("order_book_stop_price", numberText(*event.stopPrice));
    return cells;
}

// Changes the reply messages in place and adds none to the list. Each early return before the
// filtering leaves the scripted answer exactly as it was.
void TradingJournal::completeReport(const std::string& login, const Message& request,
                                    std::vector<std::shared_ptr<Message>>& replies) const {
    if (request.type() != static_cast<int16_t>(raw(MessageID::reportGroupRequest)))
        return;
    const auto reportId = getInt32(request, FieldID::reportId);
    // A request without a report id differs from both constants and returns here too, so reportId
    // holds a value from here on.
    if (reportId != kTradesReport && reportId != kOrderBookReport)
        return;
    std::vector<std::shared_ptr<Message>> parts;
    // The parts share their messages with replies, which is how changes to them reach the answer.
    // Null replies and those of other types are passed over.
    for (const auto& reply : replies) {
        if (reply && reply->type() == static_cast<int16_t>(raw(MessageID::reportGroupResponse)))
            parts.push_back(reply);
    }
    // Lines are added to the last part, so that part must be marked as the end of the answer; a
    // missing mark counts as not ended.
    if (parts.empty() || !getBool(*parts.back(), FieldID::responceEnd).value_or(false))
        return;
    const std::vector<std::string> header = headerOf(parts);
    // The cells are laid out by the scripted header, so without column names there is nothing to
    // place them by.
    if (header.empty())
        return;
    const Period period = periodOf(request, timeZone_);
    // The platform answers the lines of the period only, the scenario's as its own.
    keepLinesOfPeriod(parts, header, timeColumnOf(*reportId), period);

    std::vector<std::map<std::string, std::string>> lines;
    if (*reportId == kTradesReport) {
        for (const TradeEntry& trade : trades_) {
            // Entries of every login share one list, so each report picks out its own. Lines come
            // in the order the entries were recorded, after the scripted ones.
            if (trade.login == login && period.holds(trade.time))
                lines.push_back(tradeCells(trade));
        }
    } else {
        for (const OrderEntry& event : orders_) {
            if (event.login == login && period.holds(event.time))
                lines.push_back(orderCells(event));
        }
    }
    // Checked after the filtering, so a period without own entries still trims the scripted lines
    // but adds no empty report group.
    if (lines.empty())
        return;
    // The new lines get a report group of their own without a header; their cells follow the one
    // already sent.
    Group& report = *parts.back()->addGroup(raw(GroupType::reportGroup));
    for (const auto& cells : lines) {
        std::vector<std::string> content;
        content.reserve(header.size());
        // Each line gets exactly one cell per header column, blank where the entry has none,
        // because a skipped cell would shift all later ones. With the columns "time", "note" and
        // "price", a trade at 1200 for 0.25 gives "1200", an empty text and "0.25".
        for (const std::string& column : header) {
            const auto found = cells.find(column);
            content.push_back(found == cells.end() ? std::string() : found->second);
        }
        Group& line = *report.addGroup(raw(GroupType::reportLineGroup));
        setStringArray(line, FieldID::content, std::move(content));
    }
}

} // namespace quantelo::sim
