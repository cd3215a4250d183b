/*
 * Renders the parameters of a history load as one line of text, passing optional fields through a
 * shared helper that marks them as present or absent.
 */
#include "history/ReloadHistoryParams.h"

namespace quantelo {

namespace {
// The callback runs only when a value is present, so it may take its argument as a plain
// reference.
template <class T, class Text>
std::string optionalReloadText(const std::optional<T>& value, Text text) {
    return value ? "Optional(" + text(*value) + ")" : "nil";
}
const char* reloadFlagText(bool value) { return value ? "true" : "false"; }
} // namespace

// Covers only some of the fields: loads differing just in requestID or realPeriod give the same
// text.
std::string ReloadHistoryParams::description() const {
    std::string text =
        "symbolID: " + optionalReloadText(symbolID, [](const SymbolID& s) { return s.description(); });
    text += "; fromTime: " + std::to_string(fromTime);
    text += "; toTime: " + std::to_string(toTime);
    text += std::string("; forceReload: ") + reloadFlagText(forceReload);
    text +=
        std::string(";  useDefaltInstrumentHistoryType: ") + reloadFlagText(useDefaultInstrumentHistoryType);
    text += "; timeFrameInfo: " +
            optionalReloadText(timeFrameInfo, [](const TimeFrameInfo& t) { return t.description(); });
    text += "; accountID: " + std::to_string(accountId);
    // The quotes keep an empty user ID, Optional(""), apart from a missing one, nil.
    text += "; userID: " + optionalReloadText(userId, [](const std::string& u) { return "\"" + u + "\""; });
    return text;
}

} // namespace quantelo
