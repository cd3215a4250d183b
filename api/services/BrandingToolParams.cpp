#include "services/BrandingToolParams.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace quantelo {

namespace {

using Json = nlohmann::json;

std::string stringOr(const Json& object, const char* key, std::string fallback = {}) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return fallback;
    }
    return found->get<std::string>();
}

// The whole array, or nothing when any element lacks one of its three texts.
std::map<std::string, BrandingAlias> aliasesOf(const Json& object) {
    const auto found = object.find("aliases");
    if (found == object.end() || !found->is_array()) {
        return {};
    }
    std::map<std::string, BrandingAlias> aliases;
    for (const Json& element : *found) {
        if (!element.is_object()) {
            return {};
        }
        const auto lang = element.find("lang");
        const auto toolName = element.find("toolName");
        const auto tabName = element.find("tabName");
        if (lang == element.end() || !lang->is_string() || toolName == element.end() ||
            !toolName->is_string() || tabName == element.end() || !tabName->is_string()) {
            return {};
        }
        BrandingAlias alias{lang->get<std::string>(), toolName->get<std::string>(),
                            tabName->get<std::string>()};
        aliases.insert_or_assign(alias.language, std::move(alias));
    }
    return aliases;
}

std::string brokerIdOf(const Json& object) {
    const auto found = object.find("brokerId");
    if (found == object.end() || !found->is_number_integer()) {
        return "-1";
    }
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                   ? std::to_string(value)
                   : "-1";
    }
    const auto value = found->get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return "-1";
    }
    return std::to_string(value);
}

std::optional<std::int64_t> int64Of(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    if (found->is_number_unsigned() &&
        found->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    return found->get<std::int64_t>();
}

} // namespace

std::optional<BrandingToolParams> BrandingToolParams::decode(std::string_view text) {
    const Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        return std::nullopt;
    }
    BrandingToolParams params;
    params.clientTabName = stringOr(object, "clientTab", "Custom");
    params.clientTab = clientTabFromRawValue(params.clientTabName).value_or(ClientTab::customTab);
    params.clientIcon = stringOr(object, "clientIcon");
    params.aliases = aliasesOf(object);
    params.token = stringOr(object, "token");
    params.partnerID = stringOr(object, "partnerID");
    params.technicalAnalysis = stringOr(object, "technicalAnalysis");
    params.alerts = stringOr(object, "alerts");
    params.candlestick = stringOr(object, "candlestick");
    params.tcrpPartnerID = stringOr(object, "tcrpPartnerID");
    params.tcrpUrl = stringOr(object, "tcrpUrl");
    params.tcrpEncryptionKey = stringOr(object, "tcrpEncryptionKey");
    params.brokerId = brokerIdOf(object);
    params.secretKey = stringOr(object, "secretKey");
    params.accountType = stringOr(object, "accountType");
    params.ssoDNS = stringOr(object, "ssoDNS");
    params.ssoEndPoint = stringOr(object, "ssoEndPoint");
    params.availableUntil = int64Of(object, "availableUntil");
    const auto live = object.find("liveStream");
    if (live != object.end() && live->is_boolean()) {
        params.liveStream = live->get<bool>();
    }
    return params;
}

} // namespace quantelo
