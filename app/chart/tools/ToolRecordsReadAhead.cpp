/*
 * Decodes drawing records early and swaps each for a marker whose binary subtype is its index in
 * reads_; entries are never removed, so an index stays valid.
 */
#include "chart/tools/ToolRecordsReadAhead.h"

#include "platform/JsonFileStore.h"

namespace quantelo {

nlohmann::json ToolRecordsReadAhead::take(nlohmann::json&& record) {
    Read read;
    try {
        read.record = ToolViewEncoder::fromJson(record);
    } catch (...) {
        // The failure is kept, not thrown, so it surfaces only when this record is claimed.
        read.error = std::current_exception();
    }
    releaseJson(record);
    const auto index = static_cast<nlohmann::json::binary_t::subtype_type>(reads_.size());
    reads_.push_back(std::move(read));
    return nlohmann::json::binary({}, index);
}

std::optional<ToolViewEncoder> ToolRecordsReadAhead::claim(const nlohmann::json& value) {
    if (!value.is_binary() || !value.get_binary().has_subtype()) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(value.get_binary().subtype());
    if (index >= reads_.size() || reads_[index].claimed) {
        return std::nullopt;
    }
    Read& read = reads_[index];
    // Marked before the rethrow, so a failed record also reports its error just once.
    read.claimed = true;
    if (read.error) {
        std::rethrow_exception(read.error);
    }
    return std::move(read.record);
}

} // namespace quantelo
