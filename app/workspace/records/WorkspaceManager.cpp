#include "workspace/records/WorkspaceManager.h"

#include "foundation/numbers/StoredInteger.h"

#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/FileManager.h"
#include "platform/JsonFileStore.h"
#include "platform/NotificationCenter.h"
#include "platform/QueueAffinity.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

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

// Panel files that did not decode were kept aside in the folder as
// "<file>.bad": they travel into the new folder, so a save replacing the
// folder does not take them away from the user.
void carryKeptAsideFiles(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::directory_iterator entries(from, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path& path = entries->path();
        std::error_code ignored;
        if (path.extension() == ".bad" && entries->is_regular_file(ignored)) {
            std::filesystem::copy_file(path, std::filesystem::path(to) / path.filename(),
                                       std::filesystem::copy_options::skip_existing, ignored);
        }
    }
}

} // namespace

void WorkspaceManager::loadInPlace() {
    std::shared_ptr<NotificationCenter> center = std::move(notifications);
    *this = std::move(*load());
    notifications = std::move(center);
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
    if (read.state == JsonFileState::undecodable && !read.fromBundle && workspacePathExists(folderPath())) {
        keepUnreadableFolder();
        const std::string bundled = bundleResourcePath(name, "json");
        if (!bundled.empty()) {
            read = readJsonFile<WorkspaceManager>(bundled, {}, name);
        }
    }
    auto manager = read.value ? std::make_shared<WorkspaceManager>(std::move(*read.value))
                              : std::make_shared<WorkspaceManager>();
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
    bool written = workspacePathExists(fresh) && storeLayout(*current, fresh + "/");
    written = written && saveJsonFile(*this, fresh, std::string(jsonTypeText));
    if (written) {
        carryKeptAsideFiles(folder, fresh);
    }
    if (!written) {
        FileManager::removeFile(fresh);
        return false;
    }
    const std::string old = workspaceSibling(".old");
    FileManager::removeFile(old);
    const bool hadFolder = workspacePathExists(folder);
    if (hadFolder && !renameWorkspaceFolder(folder, old)) {
        FileManager::removeFile(fresh);
        return false;
    }
    if (!renameWorkspaceFolder(fresh, folder)) {
        if (hadFolder) {
            renameWorkspaceFolder(old, folder);
        }
        FileManager::removeFile(fresh);
        return false;
    }
    FileManager::removeFile(old);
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
