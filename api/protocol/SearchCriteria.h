#pragma once

// The parameters of one report request: named text parameters that the
// server's report service reads, with the dates written as text in the
// server's time zone.
//
// Each instance has one owner (the report panel or formatter that made it) and
// takes no lock.

#include "foundation/dates/DateUtils.h"
#include "protocol/ReportsType.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

class DateFormatter;

class SearchCriteria {
public:
    // The parameter names and the fixed values the class writes.
    static constexpr std::string_view searchCriteriaDefaultValue = "";
    static constexpr std::string_view searchCriteriaTrueValue = "true";
    static constexpr std::string_view searchCriteriaFalseValue = "false";
    static constexpr std::string_view searchCriteriaFromDate = "fromDate";
    static constexpr std::string_view searchCriteriaToDate = "toDate";
    static constexpr std::string_view searchCriteriaBegin = "begin";
    static constexpr std::string_view searchCriteriaEnd = "end";
    static constexpr std::string_view searchCriteriaLogin = "login";
    static constexpr std::string_view searchCriteriaUserId = "userid";
    static constexpr std::string_view searchCriteriaInstruments = "instruments";
    static constexpr std::string_view searchCriteriaInstrumentID = "InstrumentId";
    static constexpr std::string_view searchCriteriaAccountID = "AccountId";
    static constexpr std::string_view searchCriteriaOrderId = "OrderId";
    static constexpr std::string_view searchCriteriaPositionId = "PositionId";
    static constexpr std::string_view searchCriteriaShowLots = "IsShowLots";
    static constexpr std::string_view searchCriteriaReportType = "reporttype";
    static constexpr std::string_view searchCriteriaAsset = "asset";
    static constexpr std::string_view searchCriteriaTypes = "Types";
    static constexpr std::string_view searchCriteriaUseLanguageAliases = "useLenguageAliases";

    // The dates are written as "dd.MM.yyyy HH:mm:ss" in the given zone id, with
    // Latin digits and the Gregorian calendar.
    explicit SearchCriteria(std::string serverTimeZone);

    const std::map<std::string, std::string, std::less<>>& criteria() const { return criteria_; }

    // Stores the value under the key (replacing an existing entry); no value
    // stores the empty text.
    void setCriteria(std::optional<std::string_view> value, std::string_view key);
    // Writes the date as text under the key; no date stores the empty text.
    void setDate(std::optional<Date> date, std::string_view key);

    std::string types() const;
    void setTypes(std::string_view value);
    std::string login() const;
    void setLogin(std::string_view value);

    // Written under "fromDate" and "begin"; read back from "fromDate". A text
    // that does not parse reads as no date.
    std::optional<Date> fromDate() const;
    void setFromDate(std::optional<Date> date);
    // Written under "toDate" and "end"; read back from "toDate".
    std::optional<Date> toDate() const;
    void setToDate(std::optional<Date> date);

    const std::optional<Date>& fromDateLocal() const { return fromDateLocal_; }
    const std::optional<Date>& toDateLocal() const { return toDateLocal_; }
    const std::string& serverTimeZone() const { return serverTimeZone_; }

    ReportsType reportsType{-1, {}};
    bool isCanceled = false;

private:
    std::string text(std::string_view key) const;
    std::optional<Date> date(std::string_view key) const;

    std::map<std::string, std::string, std::less<>> criteria_;
    std::shared_ptr<DateFormatter> dateFormatter_;
    std::string serverTimeZone_;
    std::optional<Date> fromDateLocal_;
    std::optional<Date> toDateLocal_;
};

} // namespace quantelo
