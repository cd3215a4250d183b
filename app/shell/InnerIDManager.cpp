#include "shell/InnerIDManager.h"

#include "foundation/numbers/StoredInteger.h"

#include "platform/AppFolders.h"
#include "platform/FileManager.h"
#include "platform/JsonFileStore.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>

namespace quantelo {

namespace {

void printInnerVersionLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// A JSON object from string to integer, as the file is stored; nothing for
// anything else (a value of another type, or an integer beyond 64 bits, makes
// the whole file unusable: its one version says what the data folder is).
std::optional<std::map<std::string, std::int64_t>> decodeUserInfo(const std::string& data) {
    const nlohmann::json json = nlohmann::json::parse(data, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    std::map<std::string, std::int64_t> values;
    for (const auto& [key, value] : json.items()) {
        const std::optional<std::int64_t> read =
            value.is_number_integer() ? storedIntegerIfFits<std::int64_t>(value) : std::nullopt;
        if (read) {
            values.emplace(key, *read);
        } else {
            return std::nullopt;
        }
    }
    return values;
}

int& startInnerVersion() {
    static int version = InnerIDManager::kUnreadable;
    return version;
}

} // namespace

int InnerIDManager::startUserInnerVersionNumber() { return startInnerVersion(); }

void InnerIDManager::setStartUserInnerVersionNumber(int version) { startInnerVersion() = version; }

std::string InnerIDManager::filePath() {
    return dataFolder().empty() ? std::string{} : jsonFilePath(dataFolder(), kFileName);
}

int InnerIDManager::innerVersion() {
    const std::string path = filePath();
    if (path.empty()) {
        return kUnreadable;
    }
    FileContent content = readFileContent(path);
    if (content.unreadable && !isHeldUnreadable(path)) {
        setUnreadableFileAside(path, content.error);
    }
    const std::optional<std::string> data = std::move(content.data);
    if (!data) {
        return kUnreadable;
    }
    const auto values = decodeUserInfo(*data);
    if (!values) {
        printInnerVersionLine("Cannot read the inner version in " + path + ": the file is replaced");
        return kUnreadable;
    }
    const auto found = values->find("innerVersion");
    if (found == values->end()) {
        return kUnreadable;
    }
    // Any negative version reads as unreadable; one past int's range as the largest.
    return static_cast<int>(
        std::clamp<std::int64_t>(found->second, kUnreadable, std::numeric_limits<int>::max()));
}

void InnerIDManager::resetOutdatedData(int version) {
    if (version >= kCurrentInnerVersion || dataFolder().empty()) {
        return;
    }
    if (version == kUnreadable) {
        // Nothing says the data is of an older layout: only the file is
        // replaced, and a damaged one is kept.
        if (QFile::exists(QString::fromStdString(filePath()))) {
            keepJsonFileAside(filePath());
        }
    } else {
        FileManager::removeFiles(dataFolder());
    }
    // The whole chain at once: the store's writer creates one level only.
    QDir().mkpath(QString::fromStdString(dataFolder()));
    saveJsonFile(std::map<std::string, std::int64_t>{{"innerVersion", kCurrentInnerVersion}}, dataFolder(),
                 kFileName);
}

} // namespace quantelo
