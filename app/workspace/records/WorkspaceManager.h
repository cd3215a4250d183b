#pragma once

// The list of workspaces and the index of the current one, and the workspace
// folder's files: "WorkspaceManager.json" (the index and one workspace) and
// one file per panel, named by the panel's registry name and id. The
// application root owns the run's manager (empty until first used) and hands
// it to the windows and panels through their context; restoring reloads that
// same manager, so whoever holds it keeps a live one.
//
// Main thread only.

#include "platform/NotificationCenter.h"
#include "workspace/records/Workspace.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// Posted on the manager's notification centre, with no object, when the
// current workspace changes.
inline constexpr std::string_view didChangeCurrentWorkspaceNotification = "didChangeCurrentWorkspace";

class WorkspaceManager {
public:
    static constexpr std::string_view jsonTypeText = "WorkspaceManager";

    std::vector<WorkspacePtr> workspaces;
    // The id the next stored panel takes; never stored, so each process
    // numbers from 0 and never reuses an id.
    std::int64_t maxID = 0;
    // Where the change of current workspace is posted (the owner's centre);
    // none: nothing is posted. Never stored; kept when the list is loaded
    // into this manager.
    std::shared_ptr<NotificationCenter> notifications;

    // Loads the workspace folder's list into this manager while it has no
    // workspace (the run's first use); answers this manager.
    WorkspaceManager& ensureLoaded();

    int currentWorkspaceIndex() const { return currentWorkspaceIndex_; }
    // A value outside the list (negative included) is refused; a new valid
    // value posts "didChangeCurrentWorkspace", the same value posts nothing.
    void setCurrentWorkspaceIndex(int index);
    // Sets the index as read from a file, unchecked.
    void restoreCurrentWorkspaceIndex(int index) { currentWorkspaceIndex_ = index; }

    // The workspace at the current index, or nothing.
    WorkspacePtr currentWorkspace() const;

    // The folder of the workspace files, without a trailing "/", and its two
    // siblings of a save and the first copy of an unreadable folder (later
    // ones: "Workspace.2.bad"…).
    static std::string folderPath();
    static std::string newFolderPath();
    static std::string badFolderPath();

    // Reads "WorkspaceManager.json" from the workspace folder, else the bundle's
    // default. A file that does not decode prints the two decode-failure lines,
    // its folder is copied aside as "Workspace.bad" (or the next free
    // "Workspace.N.bad": no older copy is replaced) and the bundle's
    // default is used. Nothing readable (no folder on a first start, an
    // unreadable file without a default) gives one fresh workspace, current.
    static std::shared_ptr<WorkspaceManager> load();

    // Loads afresh into this manager and answers its current workspace when
    // that has a main window; otherwise prints "Workspace restore failed" and
    // answers nothing.
    WorkspacePtr restore();

    // Writes the current workspace: `storeLayout` rebuilds its mainWindow and
    // opendWindows and writes every panel's file into the folder it is given
    // (saveController of the panel registry), then "WorkspaceManager.json"
    // follows. All of it goes into "Workspace.new"; only when every write
    // succeeded does it replace "Workspace" (the old folder is moved aside
    // first and removed last).
    //
    // Nothing of the old folder is dropped that this run did not read: every
    // file or folder in it that no noteFileRead named is carried into the new
    // folder first, linked where the file system allows (else copied), so a
    // save killed on the way leaves the old folder whole. A panel file ("*.json")
    // no tab read is carried as "<file>.bad" (the next free "<file>.N.bad"),
    // anything else under its own name unless the save wrote that name.
    //
    // A failed write or carry, or no current workspace, leaves "Workspace" as
    // it was (a failure is reported, reportSaveFailure). Answers whether the
    // layout was replaced.
    bool save(const std::function<bool(Workspace& current, const std::string& folder)>& storeLayout);

    // Tells the manager that this run read the file at `path` of the
    // workspace folder (a panel's file, made into its panel or held unmade
    // for it): its state is the run's now, and the next save writes it or
    // leaves it out. Paths outside the folder are passed over. After a save,
    // the files it wrote count as read. Main thread.
    void noteFileRead(const std::string& path);
    // Whether this run read the file at `path` (noteFileRead).
    bool fileWasRead(const std::string& path) const;

private:
    // Loads the stored list into this manager, keeping its centre.
    void loadInPlace();

    int currentWorkspaceIndex_ = 0;
    // The names of the workspace folder's files this run read; kept when the
    // list is loaded again.
    std::set<std::string> filesRead_;
};

// {"currentWorkspaceIndex": index, "workspace": the first workspace}; a
// manager without a workspace cannot be written. An index that no integer
// holds (1e300, a fraction) reads as 0.
void to_json(nlohmann::json& json, const WorkspaceManager& manager);
void from_json(const nlohmann::json& json, WorkspaceManager& manager);

} // namespace quantelo
