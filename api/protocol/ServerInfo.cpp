#include "protocol/ServerInfo.h"

#include <nlohmann/json.hpp>

#include <string_view>

#include "protocol/IdentifierCoding.h"
#include "protocol/IdentifierHash.h"

namespace quantelo {

namespace {

// Every part between separators, empty ones included ("a::b" gives three).
std::vector<std::string_view> components(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

// An unsigned decimal number up to `max`: an optional "+" (or "-" before a
// zero value), then digits only.
std::optional<unsigned> parseUnsigned(std::string_view text, unsigned max) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > max) {
            return std::nullopt;
        }
    }
    if (negative && value != 0) {
        return std::nullopt;
    }
    return value;
}

} // namespace

ServerInfo::ServerInfo(std::optional<std::string> serverStr, bool secure,
                       std::vector<SupportedAggregation> supportedAggregations)
    : serverStr_(std::move(serverStr)), secure_(secure),
      supportedAggregations_(std::move(supportedAggregations)) {
    parseServers();
}

void ServerInfo::parseServers() {
    if (!serverStr_) {
        return;
    }
    currentIndex_ = 0;
    servers_.clear();
    for (std::string_view part : components(*serverStr_, ",")) {
        servers_.emplace_back(part);
    }
    activeServerStr_ = servers_.front();
}

bool ServerInfo::nextServer() {
    const std::int64_t next = currentIndex_ + 1;
    if (next < 0 || next >= static_cast<std::int64_t>(servers_.size())) {
        return false;
    }
    currentIndex_ = next;
    activeServerStr_ = servers_[static_cast<std::size_t>(next)];
    return true;
}

std::optional<std::string> ServerInfo::host() const {
    if (!activeServerStr_) {
        return std::nullopt;
    }
    return std::string(components(*activeServerStr_, hostPortSeparator_).front());
}

int ServerInfo::port() const {
    constexpr int defaultPort = 80;
    if (!activeServerStr_) {
        return defaultPort;
    }
    const auto parts = components(*activeServerStr_, hostPortSeparator_);
    if (parts.size() < 2) {
        return defaultPort;
    }
    const auto port = parseUnsigned(parts[1], 65535);
    return port ? static_cast<int>(*port) : defaultPort;
}

bool ServerInfo::isIPAddress() const {
    const auto address = host();
    if (!address) {
        return false;
    }
    int numeric = 0;
    for (std::string_view part : components(*address, ".")) {
        if (parseUnsigned(part, 255)) {
            ++numeric;
        }
    }
    return numeric == 4;
}

bool ServerInfo::isAggregationSupported(ExtChartDataType aggregationType, TimePeriods period,
                                        std::int32_t value) const {
    for (const SupportedAggregation& aggregation : supportedAggregations_) {
        if (aggregation.aggregationType == aggregationType && aggregation.period == period &&
            aggregation.value == value) {
            return true;
        }
    }
    return false;
}

std::optional<SupportedAggregation> ServerInfo::aggregationForPeriod(TimePeriods unit,
                                                                     std::int64_t count) const {
    const ExtChartDataType kind = unit == TimePeriods::tick ? ExtChartDataType::tick : ExtChartDataType::time;
    for (const SupportedAggregation& aggregation : supportedAggregations_) {
        if (aggregation.aggregationType == kind && aggregation.period == unit && aggregation.value == count) {
            return aggregation;
        }
    }
    return std::nullopt;
}

std::string ServerInfo::description() const {
    return (serverStr_ ? *serverStr_ : std::string("nil")) + "; SSL=" + (secure_ ? "true" : "false");
}

std::size_t ServerInfo::hash() const {
    std::uint64_t seed = 0;
    for (const std::string& server : servers_) {
        identifierhash::combine(seed, std::hash<std::string>{}(server));
    }
    return static_cast<std::size_t>(seed);
}

void to_json(nlohmann::json& json, const ServerInfo& info) {
    json = nlohmann::json::object();
    json["servers"] = info.servers();
    if (info.serverStr()) {
        json["serverStr"] = *info.serverStr();
    }
    if (info.activeServerStr()) {
        json["activeServerStr"] = *info.activeServerStr();
    }
    json["secure"] = info.secure();
    json["currentIndex"] = info.currentIndex();
}

void from_json(const nlohmann::json& json, ServerInfo& info) {
    coding::requireObject(json, "ServerInfo");
    ServerInfo decoded;
    decoded.servers_ = coding::requiredTexts(json, "servers");
    decoded.serverStr_ = coding::optionalText(json, "serverStr");
    decoded.activeServerStr_ = coding::optionalText(json, "activeServerStr");
    decoded.secure_ = coding::requiredBool(json, "secure");
    const auto index = coding::requiredInteger<std::int64_t>(json, "currentIndex");
    // A damaged or hand-edited file may hold any index; keep it inside the list
    // so that it never reaches past either end of it.
    const auto count = static_cast<std::int64_t>(decoded.servers_.size());
    decoded.currentIndex_ = index < 0 || count == 0 ? 0 : (index >= count ? count - 1 : index);
    info = std::move(decoded);
}

} // namespace quantelo
