#pragma once

#include "history/cache/FileDescription.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace quantelo {

// The index of one series' disk cache, kept as a JSON file ending in ".map".
struct FilesMap {
    static constexpr std::int64_t kProtocolVersion = 4;

    std::int64_t protocolVersion = kProtocolVersion;
    std::int64_t lastHistoryChangeSequenceNumber = -1;
    std::vector<FileDescription> files;
    std::int64_t lastFileNum = 0;

    // The index in a file; nothing when it cannot be read or decoded.
    static std::optional<FilesMap> read(const std::filesystem::path& path);
    // Writes the index as JSON (through a temporary file, so a reader never
    // sees half an index). False when it could not be written.
    bool write(const std::filesystem::path& path) const;
};

void to_json(nlohmann::json& json, const FilesMap& map);
void from_json(const nlohmann::json& json, FilesMap& map);

} // namespace quantelo
