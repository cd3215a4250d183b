#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace quantelo {

// One market-data source (venue) of a route, as the server's source list names
// it; depth records take their source name from it. Fixed once made.
class SourceInfo {
public:
    SourceInfo(std::int16_t id, std::string extID, std::string name)
        : id_(id), extID_(std::move(extID)), name_(std::move(name)) {}

    // The source's id within its route, as depth messages carry it.
    std::int16_t id() const { return id_; }
    const std::string& extID() const { return extID_; }
    const std::string& name() const { return name_; }

private:
    std::int16_t id_;
    std::string extID_;
    std::string name_;
};

} // namespace quantelo
