#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "history/periods/SupportedAggregation.h"

namespace quantelo {

// Where one connection goes: alternative addresses "host:port", which one is
// tried now, whether the link uses TLS, and for a history node the chart
// aggregations it can build. Read and advanced only by the one server object
// or connection that holds it; no lock of its own.
class ServerInfo {
public:
    ServerInfo() = default;
    // Stores the arguments and parses `serverStr` (comma-separated addresses).
    ServerInfo(std::optional<std::string> serverStr, bool secure,
               std::vector<SupportedAggregation> supportedAggregations = {});

    const std::string& hostPortSeparator() const { return hostPortSeparator_; }
    const std::vector<std::string>& servers() const { return servers_; }
    const std::optional<std::string>& serverStr() const { return serverStr_; }
    const std::optional<std::string>& activeServerStr() const { return activeServerStr_; }
    bool secure() const { return secure_; }
    std::int64_t currentIndex() const { return currentIndex_; }
    const std::vector<SupportedAggregation>& supportedAggregations() const { return supportedAggregations_; }

    // A new address list takes effect through parseServers().
    void setServerStr(std::optional<std::string> serverStr) { serverStr_ = std::move(serverStr); }
    void setSecure(bool secure) { secure_ = secure; }
    void setSupportedAggregations(std::vector<SupportedAggregation> aggregations) {
        supportedAggregations_ = std::move(aggregations);
    }

    // Splits `serverStr` at every "," (no trimming; empty parts stay) and makes
    // the first address current. Does nothing when `serverStr` is absent.
    void parseServers();
    // Moves to the next address; false, changing nothing, after the last one.
    bool nextServer();

    // The part of the current address before the first ":"; the whole address
    // when it has no ":"; absent without a current address.
    std::optional<std::string> host() const;
    // The decimal port after the first ":"; 80 when missing or unreadable.
    int port() const;
    // Whether the host is a dotted IPv4 address: exactly four of its
    // "."-separated parts read as numbers 0 to 255.
    bool isIPAddress() const;

    bool isAggregationSupported(ExtChartDataType aggregationType, TimePeriods period,
                                std::int32_t value) const;
    // The first aggregation that builds `count` units of `unit` (a period's
    // TimeFrameInfo::basePeriodType and periodCount): a tick aggregation for
    // ticks, a time aggregation otherwise.
    std::optional<SupportedAggregation> aggregationForPeriod(TimePeriods unit, std::int64_t count) const;

    // "alpha:443,beta:8443; SSL=true" (nil for no address list); for logs.
    std::string description() const;

    // Equal when the address lists are equal; nothing else counts.
    friend bool operator==(const ServerInfo& a, const ServerInfo& b) { return a.servers_ == b.servers_; }
    std::size_t hash() const;

private:
    friend void from_json(const nlohmann::json& json, ServerInfo& info);

    std::string hostPortSeparator_ = ":";
    std::vector<std::string> servers_;
    std::optional<std::string> serverStr_;
    std::optional<std::string> activeServerStr_;
    bool secure_ = false;
    std::int64_t currentIndex_ = 0;
    std::vector<SupportedAggregation> supportedAggregations_;
};

// Keyed coding: "servers", "serverStr" and "activeServerStr" (only when
// present), "secure", "currentIndex". Decoding does not re-parse the list; a
// stored index outside the list is brought back into it.
void to_json(nlohmann::json& json, const ServerInfo& info);
void from_json(const nlohmann::json& json, ServerInfo& info);

} // namespace quantelo

template <>
struct std::hash<quantelo::ServerInfo> {
    std::size_t operator()(const quantelo::ServerInfo& info) const noexcept { return info.hash(); }
};
