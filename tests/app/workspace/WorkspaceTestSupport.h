#pragma once

#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"

#include <nlohmann/json.hpp>

#include <QImage>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QApplication;
class QWidget;

namespace quantelo::test {

// The one application of the workspace tests (offscreen).
QApplication& workspaceApplication();

// Saves the widget's picture under artefacts/workspace and answers it.
QImage saveWorkspacePicture(QWidget& widget, const std::string& file);

// A panel whose names and encoding a test chooses.
class FakePanel : public BaseViewController {
public:
    FakePanel(std::string holder, std::string table = {}, nlohmann::json state = nlohmann::json::object())
        : holder_(std::move(holder)), table_(std::move(table)), state_(std::move(state)) {}
    // Over a context (its notification centre, say).
    FakePanel(const PanelContext& context, std::string holder)
        : BaseViewController(context), holder_(std::move(holder)), state_(nlohmann::json::object()) {}

    std::string_view holderClassName() const override { return holder_; }
    std::string tableControllerName() const override { return table_; }
    void encode(nlohmann::ordered_json& object) override { object = nlohmann::ordered_json(state_); }
    const nlohmann::json& state() const { return state_; }

private:
    std::string holder_;
    std::string table_;
    nlohmann::json state_;
};

// Files by name (relative path) and their bytes; empty when the folder is missing.
std::map<std::string, std::string> folderContents(const std::filesystem::path& folder);

void writeTextFile(const std::filesystem::path& path, const std::string& text);

// A data folder and a bundle folder of their own (the bundle inside a folder
// of its own too: a test's file beside the bundle stays the test's), a panel
// registry of their own and the console captured on demand.
class WorkspaceFolders {
public:
    WorkspaceFolders();
    ~WorkspaceFolders();

    std::filesystem::path data() const { return data_; }
    std::filesystem::path bundle() const { return bundle_; }
    std::filesystem::path workspace() const { return data_ / "Workspace"; }

    // Decodes {"panel": "<name>", ...} as a FakePanel of the name; anything
    // else refuses. Counts the calls.
    void registerFakeKind(const std::string& name);
    int decodeCalls = 0;
    // The test's panel kinds, empty at the start.
    PanelRegistry registry;

private:
    std::filesystem::path data_;
    std::filesystem::path bundleParent_;
    std::filesystem::path bundle_;
    std::optional<ScopedDataFolder> dataGuard_;
    std::optional<ScopedBundleResourceFolder> bundleGuard_;
};

} // namespace quantelo::test
