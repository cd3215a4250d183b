#include "protocol/SearchCriteria.h"

#include "foundation/dates/DateFormatter.h"
#include "foundation/dates/FormatType.h"

namespace quantelo {

namespace {

constexpr const char* kDatePattern = "dd.MM.yyyy HH:mm:ss";

} // namespace

SearchCriteria::SearchCriteria(std::string serverTimeZone)
    : criteria_{
          {std::string(searchCriteriaInstrumentID), std::string(searchCriteriaDefaultValue)},
          {std::string(searchCriteriaAccountID), std::string(searchCriteriaDefaultValue)},
          {std::string(searchCriteriaOrderId), std::string(searchCriteriaDefaultValue)},
          {std::string(searchCriteriaReportType), "99"},
          {std::string(searchCriteriaShowLots), std::string(searchCriteriaTrueValue)},
          {std::string(searchCriteriaUseLanguageAliases), std::string(searchCriteriaFalseValue)},
      },
      serverTimeZone_(std::move(serverTimeZone))
{
    // The server reads these texts: Latin digits and the Gregorian calendar
    // whatever the user's locale (a Thai or Arabic locale would write another
    // calendar's year in other digits).
    dateFormatter_ = FormatType::makeDateFormatter(
        FormatType(std::nullopt, std::string(kDatePattern), FormatType::Style::none, FormatType::Style::none,
                   FormatType::posixLocale, serverTimeZone_));
}

void SearchCriteria::setCriteria(std::optional<std::string_view> value, std::string_view key) {
    criteria_.insert_or_assign(std::string(key), std::string(value.value_or(searchCriteriaDefaultValue)));
}

void SearchCriteria::setDate(std::optional<Date> date, std::string_view key) {
    std::optional<std::string> text;
    if (date && dateFormatter_)
        text = dateFormatter_->string(*date);
    setCriteria(text ? std::optional<std::string_view>(*text) : std::nullopt, key);
}

std::string SearchCriteria::text(std::string_view key) const {
    const auto it = criteria_.find(key);
    return it == criteria_.end() ? std::string(searchCriteriaDefaultValue) : it->second;
}

std::optional<Date> SearchCriteria::date(std::string_view key) const {
    const std::string value = text(key);
    if (value.empty() || !dateFormatter_)
        return std::nullopt;
    return dateFormatter_->date(value);
}

std::string SearchCriteria::types() const { return text(searchCriteriaTypes); }
void SearchCriteria::setTypes(std::string_view value) { setCriteria(value, searchCriteriaTypes); }
std::string SearchCriteria::login() const { return text(searchCriteriaLogin); }
void SearchCriteria::setLogin(std::string_view value) { setCriteria(value, searchCriteriaLogin); }

std::optional<Date> SearchCriteria::fromDate() const { return date(searchCriteriaFromDate); }

void SearchCriteria::setFromDate(std::optional<Date> date) {
    fromDateLocal_ = date;
    setDate(date, searchCriteriaFromDate);
    setDate(date, searchCriteriaBegin);
}

std::optional<Date> SearchCriteria::toDate() const { return date(searchCriteriaToDate); }

void SearchCriteria::setToDate(std::optional<Date> date) {
    toDateLocal_ = date;
    setDate(date, searchCriteriaToDate);
    setDate(date, searchCriteriaEnd);
}

} // namespace quantelo
