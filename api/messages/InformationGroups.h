#pragma once

// The information the server sends besides trading data: broker messages and
// their buttons, news, dividend and IPO calendars, product documents and report
// parameters. Each record is created with these defaults, then filled by its
// group decoder. Time stamps are milliseconds since 1970 (UTC), as received.

#include "messages/IMessage.h"
#include "messages/InstrumentLocalizationGroup.h"
#include "protocol/MessageEnums.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One button that a broker message carries.
struct CustomButtonsGroup {
    std::string title;
    std::optional<std::string> tooltip;
    std::optional<std::string> url;
    std::int32_t number = -1;
    // Caption (name) and tooltip (owerview) by two-letter language code.
    std::map<std::string, InstrumentLocalizationGroup> localizationMap;

    // The caption in the application's current language: the entry of that
    // language when there is one (even an empty one), else `title`.
    std::string localizedTitle() const;
    // The tooltip likewise, falling back to `tooltip` or the empty text.
    std::string localizedTooltip() const;
};

// One broker message from the message history; a message record of its own.
class HistoryBrokerMessageGroup : public IMessage {
public:
    std::int64_t id = -1;
    std::optional<std::int64_t> brokerMessageID;
    std::int64_t timestamp = -1;
    // The market-data product the message concerns.
    std::int32_t productID = -1;
    std::string subjectName;
    std::string messageName;
    bool isUnread = false;
    // The answers offered to the user.
    std::vector<std::string> brokerMessageCases;
    std::vector<CustomButtonsGroup> customButtonsGroups;
    // Whether the text is plain text or HTML.
    DisplayMethod displayMethod = DisplayMethod::text;
};

struct NewsGroup {
    std::optional<std::int64_t> newsID;
    std::optional<std::int32_t> priority;
    std::optional<std::int32_t> routeID;
    std::optional<std::string> category;
    std::optional<std::int64_t> time;
    std::optional<std::string> theme;
    std::optional<std::string> source;
    std::optional<std::string> symbol;
    std::optional<std::string> link;
    std::optional<std::string> content;
};

struct DividendCalendarGroup {
    std::optional<std::int64_t> announcementDate;
    std::optional<std::int64_t> declarationDate;
    std::optional<std::int64_t> recordDate;
    std::optional<std::int64_t> exDividendDate;
    std::optional<std::int64_t> paymentDate;
    std::optional<double> amount;
    std::optional<std::string> unit;
    std::optional<std::string> instrumentName;
    std::optional<std::string> description;
    std::optional<std::int64_t> tradableInstrumentId;
    std::optional<std::string> exchange;
    std::optional<std::int32_t> country;
    std::optional<double> taxationDetailRate;
};

// The price performance of an IPO on one route.
struct IPORankingGroup {
    std::optional<std::int32_t> routeID;
    std::optional<double> firstDayChange;
    std::optional<double> ranking30Day;
    std::optional<double> ranking60Day;
    std::optional<double> ranking120Day;
};

struct IPOGeneralGroup {
    std::optional<std::string> description;
    std::optional<std::string> extName;
    std::optional<std::int64_t> tradableID;
    std::optional<std::string> exchangeName;
    std::optional<double> high;
    std::optional<double> low;
    std::optional<std::string> currency;
    std::optional<std::int64_t> listingDate;
    std::vector<IPORankingGroup> rankingGroups;
};

// One document of a market-data product that the user reads before subscribing.
struct DocumentGroup {
    std::optional<std::int32_t> documentID;
    std::optional<std::string> name;
    std::optional<std::string> documentContent;
    bool allowNext = false;

    // An independent record with the same values.
    DocumentGroup copy() const { return *this; }
};

// One parameter of a report kind ("fromDate", "toDate", "login",
// "instruments", "Types"; for "Types" `params` lists the report kinds).
struct ReportParamGroup {
    std::string name;
    std::int8_t type = 0;
    std::optional<std::map<std::string, std::string>> params;
};

} // namespace quantelo
