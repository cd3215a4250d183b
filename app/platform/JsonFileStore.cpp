#include "platform/JsonFileStore.h"

#include "foundation/concurrency/Mutex.h"
#include "platform/BundleResources.h"
#include "platform/FileManager.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace quantelo {

bool jsonNestsWithin(const nlohmann::json& value, int limit) {
    if (!value.is_structured()) {
        return true;
    }
    if (limit < 1) {
        return false;
    }
    // Containers still to look into, each with its level.
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [container, level] = pending.back();
        pending.pop_back();
        for (const nlohmann::json& member : *container) {
            if (!member.is_structured()) {
                continue;
            }
            if (level + 1 > limit) {
                return false;
            }
            pending.emplace_back(&member, level + 1);
        }
    }
    return true;
}

namespace {

// Empties the containers below `value` (`levels` more of them at most), then
// `value`'s own.
void releaseMembers(nlohmann::json& value, int levels) noexcept {
    if (levels < 1) {
        return;
    }
    if (value.is_array()) {
        auto& members = value.get_ref<nlohmann::json::array_t&>();
        for (nlohmann::json& member : members) {
            if (member.is_structured()) {
                releaseMembers(member, levels - 1);
            }
        }
        members.clear();
    } else if (value.is_object()) {
        auto& members = value.get_ref<nlohmann::json::object_t&>();
        for (auto& [name, member] : members) {
            if (member.is_structured()) {
                releaseMembers(member, levels - 1);
            }
        }
        members.clear();
    }
}

} // namespace

void releaseJson(nlohmann::json& document) noexcept {
    releaseMembers(document, kMaxJsonDepth);
    document = nullptr;
}

std::optional<nlohmann::json> parseJsonText(std::string_view text) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !jsonNestsWithin(parsed, kMaxJsonDepth)) {
        return std::nullopt;
    }
    return parsed;
}

std::string jsonFilePath(const std::string& directory, const std::string& name) {
    const bool separated = !directory.empty() && directory.back() == '/';
    return directory + (separated ? "" : "/") + name + ".json";
}

std::optional<std::string> readFileData(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (path.empty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes.toStdString();
}

bool writeJsonFile(const std::string& data, const std::string& directory, const std::string& name) {
    if (directory.empty()) {
        return false;
    }
    FileManager::createDirectory(directory);
    QSaveFile file(QString::fromStdString(jsonFilePath(directory, name)));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(data.data(), static_cast<qint64>(data.size())) != static_cast<qint64>(data.size())) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

void removeStaleSaveFiles(const std::string& path) {
    if (path.empty()) {
        return;
    }
    const QFileInfo file(QString::fromStdString(path));
    const QString prefix = file.fileName() + QLatin1Char('.');
    QDir folder = file.dir();
    const QStringList names =
        folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QStringView tail = QStringView(name).mid(prefix.size());
        const bool saveName = std::all_of(
            tail.begin(), tail.end(), [](QChar c) { return c.unicode() < 128 && (c.isLetterOrNumber()); });
        if (saveName && tail.size() == 6) {
            folder.remove(name);
        }
    }
}

bool keepJsonFileAside(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    const QString from = QString::fromStdString(path);
    const QString to = from + QStringLiteral(".bad");
    QFile::remove(to);
    if (!QFile::rename(from, to)) {
        return false;
    }
    std::printf("The unreadable file is kept as %s\n", to.toStdString().c_str());
    std::fflush(stdout);
    return true;
}

namespace {

// The files whose left-over save files this process has removed.
struct SweptFiles {
    Mutex mutex;
    std::set<std::string> paths GUARDED_BY(mutex);
};

SweptFiles& sweptFiles() {
    static SweptFiles swept;
    return swept;
}

} // namespace

namespace json_store_detail {

RawRead readJson(const std::string& path, const std::string& directory, const std::string& name) {
    RawRead out;
    out.path = path.empty() ? (directory.empty() ? std::string{} : jsonFilePath(directory, name)) : path;
    if (!out.path.empty()) {
        // Once a process: afterwards this process's own saves are the only ones.
        SweptFiles& swept = sweptFiles();
        MutexLock lock(swept.mutex);
        if (swept.paths.insert(out.path).second) {
            removeStaleSaveFiles(out.path);
        }
    }
    std::optional<std::string> data = readFileData(out.path);
    if (!data) {
        out.path = bundleResourcePath(name, "json");
        out.fromBundle = true;
        data = readFileData(out.path);
        if (!data) {
            out.path.clear();
            return out;
        }
    }
    std::optional<nlohmann::json> parsed = parseJsonText(*data);
    if (!parsed) {
        out.state = JsonFileState::undecodable;
        return out;
    }
    out.json = std::move(parsed);
    out.state = JsonFileState::loaded;
    return out;
}

void printDecodeFailure(const std::string& typeText, const std::string& path) {
    std::printf("value %s\n### DECODE FAILED 🤬 %s\n", typeText.c_str(), path.c_str());
    std::fflush(stdout);
}

void printSaveFailure() {
    std::printf("### Save failed\n");
    std::fflush(stdout);
}

} // namespace json_store_detail

} // namespace quantelo
