#pragma once

// The texts the products panel shares between its card, its page and its
// request table: looked-up keys, "%@" formats and a request's time and type.

#include "protocol/PortfolioEnums.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string_view>

namespace quantelo {

// The key's text in the current language.
QString productsText(std::string_view key);
// The key's text with each "%@" (or "%n$@") replaced by the arguments in
// order; an argument without a place is left out.
QString productsFormat(std::string_view key, const QStringList& arguments);
// A request time (milliseconds since 1970; 0 when absent) as the short date
// and medium time of the library's time zone.
QString productRequestTimeText(std::optional<std::int64_t> milliseconds);
// The localized name of the request type; empty when absent.
QString productRequestTypeText(std::optional<ProductRequestType> type);
// The localized name of the request status; empty when absent.
QString productRequestStatusText(std::optional<ProductRequestStatus> status);

} // namespace quantelo
