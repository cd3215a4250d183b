#include "services/TradingCentralItems.h"

#include "foundation/dates/DateFormatter.h"
#include "foundation/dates/FormatType.h"

#include <chrono>

namespace quantelo {

Date TCCommon::nowDate() {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

void TCCommon::updateFullDate() {
    if (!date || !hour) {
        return;
    }
    // The service's fixed pattern is read with fixed digits, whatever the
    // user's language.
    const FormatType pattern(std::nullopt, std::string("yyyyMMdd HH:mm"), FormatType::Style::none,
                             FormatType::Style::none, FormatType::posixLocale, "UTC");
    const auto formatter = FormatType::makeDateFormatter(pattern);
    const std::optional<Date> read = formatter ? formatter->date(*date + " " + *hour) : std::nullopt;
    fullDate = read ? *read : nowDate();
}

} // namespace quantelo
