/*
 * Converts the index to JSON and back and moves it between memory and disk. Reading goes through
 * from_json, whose exceptions for a wrong shape or type become an empty result in read; writing
 * fills a sibling file and renames it into place. The protocol version is decoded but not compared
 * here, so a successful read does not mean the version is current.
 */
#include "history/cache/FilesMap.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

namespace quantelo {

void to_json(nlohmann::json& json, const FilesMap& map) {
    json = nlohmann::json{{"protocolVersion", map.protocolVersion},
                          {"lastHistoryChangeSequenceNumber", map.lastHistoryChangeSequenceNumber},
                          {"files", map.files},
                          {"lastFileNum", map.lastFileNum}};
}

namespace {
// Stricter than a plain get, which would take 2.5 and cut it to 2. A missing key throws too.
std::int64_t strictFilesMapInteger(const nlohmann::json& json, const char* key) {
    const auto& value = json.at(key);
    if (!value.is_number_integer())
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not an integer", &value);
    return value.get<std::int64_t>();
}
} // namespace

void from_json(const nlohmann::json& json, FilesMap& map) {
    map.protocolVersion = strictFilesMapInteger(json, "protocolVersion");
    map.lastHistoryChangeSequenceNumber = strictFilesMapInteger(json, "lastHistoryChangeSequenceNumber");
    const auto& files = json.at("files");
    if (!files.is_array())
        throw nlohmann::json::type_error::create(302, "files is not an array", &files);
    map.files = files.get<std::vector<FileDescription>>();
    map.lastFileNum = strictFilesMapInteger(json, "lastFileNum");
}

std::optional<FilesMap> FilesMap::read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    try {
        // An empty file fails in parse, so it ends up like a missing one.
        return nlohmann::json::parse(text.str()).get<FilesMap>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

bool FilesMap::write(const std::filesystem::path& path) const {
    auto temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << nlohmann::json(*this).dump();
        out.flush();
        if (!out)
            return false;
    }
    std::error_code error;
    // The inner block has closed the stream by now. On POSIX the rename replaces an older index in
    // one step.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace quantelo
