#include "workspace/records/WorkspaceManager.h"

#include "foundation/numbers/StoredInteger.h"

#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/FileManager.h"
#include "platform/FileTroubles.h"
#include "platform/JsonFileStore.h"
#include "platform/NotificationCenter.h"
#include "platform/QueueAffinity.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

namespace quantelo {

namespace {

std::string workspaceSibling(std::string_view suffix) {
    const std::string& base = dataFolder();
    return base.empty() ? std::string() : base + "/Workspace" + std::string(suffix);
}

bool workspacePathExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

bool renameWorkspaceFolder(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
        std::printf("Cannot move file: %s\n", error.message().c_str());
        return false;
    }
    return true;
}

// A save killed between its two renames leaves only "Workspace.old": it is
// the last complete layout, so it becomes "Workspace" again.
void recoverInterruptedSave() {
    const std::string folder = WorkspaceManager::folderPath();
    const std::string old = workspaceSibling(".old");
    if (!folder.empty() && !workspacePathExists(folder) && workspacePathExists(old)) {
        renameWorkspaceFolder(old, folder);
    }
}

// Copied whole, under a name of its own: an older copy stays.
void keepUnreadableFolder() { copyFolderAside(WorkspaceManager::folderPath()); }

// Puts `from` (a file, a link or a folder with everything in it) at `to`,
// where nothing is yet: files are linked where the file system allows, else
// copied. The source is never changed. Answers whether all of it is there;
// why not in `reason`.
bool linkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to, std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(from, error);
    if (fs::is_symlink(status)) {
        fs::copy_symlink(from, to, error);
    } else if (fs::is_directory(status)) {
        if (!fs::create_directory(to, error) || error) {
            reason = error ? error.message() : "the name is taken";
            return false;
        }
        fs::directory_iterator entries(from, error);
        for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
            if (!linkOrCopy(entries->path(), to / entries->path().filename(), reason)) {
                return false;
            }
        }
    } else {
        fs::create_hard_link(from, to, error);
        if (error) {
            error.clear();
            fs::copy_file(from, to, fs::copy_options::none, error);
        }
    }
    if (error) {
        reason = from.string() + ": " + error.message();
        return false;
    }
    return true;
}

// Carries what the old folder holds and this run did not read into the new
// one (WorkspaceManager::save). Reports what cannot be carried and answers
// whether everything was.
bool carryUnreadFiles(const std::string& from, const std::string& to, const std::set<std::string>& read) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(from, error)) {
        return true;
    }
    std::vector<fs::path> entries;
    fs::directory_iterator listing(from, error);
    for (; !error && listing != fs::directory_iterator(); listing.increment(error)) {
        entries.push_back(listing->path());
    }
    if (error) {
        reportSaveFailure(from, error.message());
        return false;
    }
    // What keeps its own name first, so a panel file's kept name never takes
    // the name of a copy kept earlier.
    const auto panelFile = [](const fs::path& path) { return path.extension() == ".json"; };
    std::sort(entries.begin(), entries.end(), [&](const fs::path& a, const fs::path& b) {
        return std::pair(panelFile(a), a.filename()) < std::pair(panelFile(b), b.filename());
    });
    const auto taken = [](const fs::path& path) {
        std::error_code ignored;
        return fs::exists(fs::symlink_status(path, ignored));
    };
    for (const fs::path& path : entries) {
        const std::string name = path.filename().string();
        if (read.contains(name)) {
            continue;
        }
        fs::path target = fs::path(to) / name;
        // Linked by the save itself (a tab not made yet): carried already.
        std::error_code ignored;
        if (taken(target) && fs::equivalent(path, target, ignored)) {
            continue;
        }
        if (panelFile(path) || taken(target)) {
            int copy = 1;
            do {
                target = keptAsideName((fs::path(to) / name).string(), copy++);
            } while (taken(target));
        }
        std::string reason;
        if (!linkOrCopy(path, target, reason)) {
            reportSaveFailure(path.string(),
                              "it could not be carried into the new workspace folder: " + reason);
            return false;
        }
        if (target.filename() != path.filename()) {
            std::printf("A workspace file no panel read is kept as %s\n", target.filename().c_str());
            std::fflush(stdout);
        }
    }
    return true;
}

// The names of the files in `folder`.
std::set<std::string> fileNamesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        names.insert(entries->path().filename().string());
    }
    return names;
}

} // namespace

void WorkspaceManager::loadInPlace() {
    std::shared_ptr<NotificationCenter> center = std::move(notifications);
    std::set<std::string> read = std::move(filesRead_);
    *this = std::move(*load());
    notifications = std::move(center);
    filesRead_.merge(read);
}

void WorkspaceManager::noteFileRead(const std::string& path) {
    const std::filesystem::path file = std::filesystem::path(path).lexically_normal();
    const std::string folder = folderPath();
    if (!folder.empty() && file.parent_path() == std::filesystem::path(folder).lexically_normal()) {
        filesRead_.insert(file.filename().string());
    }
}

bool WorkspaceManager::fileWasRead(const std::string& path) const {
    const std::filesystem::path file = std::filesystem::path(path).lexically_normal();
    const std::string folder = folderPath();
    return !folder.empty() && file.parent_path() == std::filesystem::path(folder).lexically_normal() &&
           filesRead_.contains(file.filename().string());
}

WorkspaceManager& WorkspaceManager::ensureLoaded() {
    if (workspaces.empty()) {
        loadInPlace();
    }
    return *this;
}

void WorkspaceManager::setCurrentWorkspaceIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= workspaces.size() ||
        index == currentWorkspaceIndex_) {
        return;
    }
    currentWorkspaceIndex_ = index;
    if (notifications) {
        notifications->post(std::string(didChangeCurrentWorkspaceNotification));
    }
}

WorkspacePtr WorkspaceManager::currentWorkspace() const {
    if (currentWorkspaceIndex_ < 0 || static_cast<std::size_t>(currentWorkspaceIndex_) >= workspaces.size()) {
        return nullptr;
    }
    return workspaces[static_cast<std::size_t>(currentWorkspaceIndex_)];
}

std::string WorkspaceManager::folderPath() { return workspaceSibling(""); }
std::string WorkspaceManager::newFolderPath() { return workspaceSibling(".new"); }
std::string WorkspaceManager::badFolderPath() { return workspaceSibling(".bad"); }

std::shared_ptr<WorkspaceManager> WorkspaceManager::load() {
    recoverInterruptedSave();
    const std::string name(jsonTypeText);
    JsonFileRead<WorkspaceManager> read = readJsonFile<WorkspaceManager>({}, folderPath(), name);
    // Only a folder that is there is kept aside: a first start has none.
    if (((read.state == JsonFileState::undecodable && !read.fromBundle) || read.unreadable) &&
        workspacePathExists(folderPath())) {
        keepUnreadableFolder();
        const std::string bundled = bundleResourcePath(name, "json");
        if (!bundled.empty()) {
            read = readJsonFile<WorkspaceManager>(bundled, {}, name);
        }
    }
    auto manager = read.value ? std::make_shared<WorkspaceManager>(std::move(*read.value))
                              : std::make_shared<WorkspaceManager>();
    if (read.state == JsonFileState::loaded && !read.fromBundle) {
        manager->noteFileRead(read.path);
    }
    // Nothing readable (a first start, an unreadable file): a fresh workspace,
    // which the next save writes.
    if (manager->workspaces.empty()) {
        auto fresh = std::make_shared<Workspace>();
        fresh->title = "Workspace";
        manager->workspaces.push_back(std::move(fresh));
    }
    return manager;
}

WorkspacePtr WorkspaceManager::restore() {
    loadInPlace();
    WorkspacePtr current = currentWorkspace();
    if (!current || !current->mainWindow) {
        // A first start (no folder yet) has nothing to restore: no failure.
        if (!current || workspacePathExists(folderPath())) {
            std::printf("Workspace restore failed\n");
        }
        return nullptr;
    }
    return current;
}

bool WorkspaceManager::save(
    const std::function<bool(Workspace& current, const std::string& folder)>& storeLayout) {
    assertOnMainThread();
    const WorkspacePtr current = currentWorkspace();
    const std::string folder = folderPath();
    const std::string fresh = newFolderPath();
    if (!current || folder.empty()) {
        return false;
    }
    FileManager::removeFile(fresh);
    // A first start in a fresh home may lack the data folder's parents too.
    std::error_code made;
    std::filesystem::create_directories(dataFolder(), made);
    FileManager::createDirectory(fresh);
    if (!workspacePathExists(fresh)) {
        reportSaveFailure(fresh, "the folder could not be made");
        return false;
    }
    bool written = storeLayout(*current, fresh + "/");
    written = written && saveJsonFile(*this, fresh, std::string(jsonTypeText));
    const std::set<std::string> wrote = written ? fileNamesIn(fresh) : std::set<std::string>();
    written = written && carryUnreadFiles(folder, fresh, filesRead_);
    if (!written) {
        // The new folder goes whole: the files refused in it are not kept
        // anywhere to be written again. What stays unsaved is the layout,
        // whose next save makes the folder afresh.
        FileManager::removeFile(fresh);
        reportFolderSaved(fresh);
        return false;
    }
    const std::string old = workspaceSibling(".old");
    FileManager::removeFile(old);
    const bool hadFolder = workspacePathExists(folder);
    if (hadFolder && !renameWorkspaceFolder(folder, old)) {
        reportSaveFailure(folder, "the old folder could not be moved aside");
        FileManager::removeFile(fresh);
        return false;
    }
    if (!renameWorkspaceFolder(fresh, folder)) {
        reportSaveFailure(folder, "the new folder could not take its place");
        if (hadFolder) {
            renameWorkspaceFolder(old, folder);
        }
        FileManager::removeFile(fresh);
        return false;
    }
    FileManager::removeFile(old);
    filesRead_ = wrote;
    // Every file of the layout is on the disk: what a save refused before,
    // in the new folder or the old, is written now.
    reportFolderSaved(fresh);
    reportFolderSaved(folder);
    return true;
}

void to_json(nlohmann::json& json, const WorkspaceManager& manager) {
    if (manager.workspaces.empty() || !manager.workspaces.front()) {
        throw nlohmann::json::other_error::create(501, "a workspace manager without a workspace", nullptr);
    }
    json = nlohmann::json{{"currentWorkspaceIndex", manager.currentWorkspaceIndex()},
                          {"workspace", *manager.workspaces.front()}};
}

void from_json(const nlohmann::json& json, WorkspaceManager& manager) {
    const nlohmann::json& index = json.at("currentWorkspaceIndex");
    if (!index.is_number()) {
        throw nlohmann::json::type_error::create(302, "currentWorkspaceIndex is not an integer", &index);
    }
    WorkspaceManager read;
    read.workspaces.push_back(std::make_shared<Workspace>(json.at("workspace").get<Workspace>()));
    // A number no index holds (1e300, a fraction): the first workspace.
    read.restoreCurrentWorkspaceIndex(storedIntegerOr<int>(index, 0));
    manager = std::move(read);
}

} // namespace quantelo
