#include "workspace/panel/PanelRegistry.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/JsonFileStore.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/LockPanelViewController.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/WorkspaceManager.h"

#include <algorithm>
#include <cstdio>

namespace quantelo {

const std::array<std::string_view, PanelRegistry::registryNameCount>& PanelRegistry::panelRegistryNames() {
    return workspacePanelRegistryNames();
}

const std::array<std::string_view, PanelRegistry::panelNameCount>& PanelRegistry::panelNames() {
    return workspacePanelNames();
}

bool PanelRegistry::isPanelName(std::string_view name) { return isWorkspacePanelName(name); }

std::string PanelRegistry::displayName(std::string_view name) {
    const std::string_view key = workspacePanelDisplayNameKey(name);
    return key.empty() ? std::string(name) : localized(key);
}

bool PanelRegistry::registerPanel(std::string_view name, PanelFactory factory) {
    if (!isPanelName(name)) {
        return false;
    }
    factories_.insert_or_assign(std::string(name), std::move(factory));
    return true;
}

const PanelFactory* PanelRegistry::factory(std::string_view name) const {
    const auto found = factories_.find(name);
    return found == factories_.end() ? nullptr : &found->second;
}

void PanelRegistry::clear() { factories_.clear(); }

void PanelRegistry::setContext(std::shared_ptr<const PanelContext> context) { context_ = std::move(context); }

const PanelContext& PanelRegistry::context() const {
    static const PanelContext empty;
    return context_ ? *context_ : empty;
}

std::optional<std::string> registryName(const BaseViewController* panel) {
    if (panel == nullptr) {
        return std::nullopt;
    }
    const auto& names = PanelRegistry::panelRegistryNames();
    const std::string_view holder = panel->holderClassName();
    if (std::find(names.begin(), names.end(), holder) != names.end()) {
        return std::string(holder);
    }
    const std::string table = panel->tableControllerName();
    if (std::find(names.begin(), names.end(), table) != names.end()) {
        return table;
    }
    return std::nullopt;
}

std::unique_ptr<BaseViewController> decodePanelController(const PanelRegistry& registry,
                                                          std::string_view name, const std::string& data) {
    const PanelFactory* factory = PanelRegistry::isPanelName(name) ? registry.factory(name) : nullptr;
    if (factory == nullptr || !factory->decode) {
        return nullptr;
    }
    if (factory->decodeText) {
        try {
            return factory->decodeText(registry.context(), data);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    // As deep as any other stored file may be: the panels' decoders recurse.
    std::optional<nlohmann::json> json = parseJsonText(data);
    if (!json) {
        return nullptr;
    }
    std::unique_ptr<BaseViewController> panel;
    try {
        panel = factory->decode(registry.context(), *json);
    } catch (const std::exception&) {
        panel = nullptr;
    }
    releaseJson(*json);
    return panel;
}

std::unique_ptr<BaseViewController> makePanelController(const PanelRegistry& registry,
                                                        std::string_view name) {
    const PanelFactory* factory = PanelRegistry::isPanelName(name) ? registry.factory(name) : nullptr;
    if (factory == nullptr || !factory->decode) {
        return nullptr;
    }
    const std::string templatePath = bundleResourcePath(name, "json");
    if (templatePath.empty()) {
        return nullptr;
    }
    const std::optional<std::string> data = readFileData(templatePath);
    if (!data) {
        std::printf("### CONTROLLER NO LOCAL DATA\n");
        return nullptr;
    }
    std::unique_ptr<BaseViewController> panel = decodePanelController(registry, name, *data);
    if (!panel) {
        std::printf("### CONTROLLER DECODE FAILED 🤬\n");
        return nullptr;
    }
    panel->isNewController = true;
    return panel;
}

std::unique_ptr<BaseViewController> makeModalController(const PanelRegistry& registry,
                                                        std::string_view name) {
    static const std::array<std::pair<std::string_view, std::string_view>, 5> modal = {{
        {"WithdrawalViewController", "WithdrawalViewController"},
        {"ReportViewController", "ReportViewController"},
        {"ChangePasswordViewController", "ChangePasswordViewController"},
        {"ChangeTradingPasswordViewController", "ChangePasswordViewController"},
        {"ProductsViewController", "ProductsViewController"},
    }};
    const auto entry =
        std::find_if(modal.begin(), modal.end(), [&](const auto& pair) { return pair.first == name; });
    if (entry == modal.end()) {
        return nullptr;
    }
    const PanelFactory* factory = registry.factory(entry->second);
    if (factory == nullptr) {
        return nullptr;
    }
    const PanelContext& context = registry.context();
    if (factory->makeModal) {
        return factory->makeModal(context, name);
    }
    return factory->makeNew ? factory->makeNew(context) : nullptr;
}

std::optional<std::string> storedPanelName(const BaseViewController* panel) {
    if (std::optional<std::string> name = registryName(panel)) {
        return name;
    }
    // The notifications panel is left out of the registry's list, yet is
    // restored from its file by its class name like every panel.
    if (panel != nullptr && panel->holderClassName() == kNotificationsPanelName) {
        return std::string(kNotificationsPanelName);
    }
    return std::nullopt;
}

namespace {

// Levels written indented: the panel, its lists, their members and their
// lists (a chart's panes, each pane's drawings). Deeper values are written
// whole on one line.
constexpr int kIndentedLevels = 4;
constexpr int kIndent = 4;

void appendPanelText(std::string& out, const nlohmann::ordered_json& value, int depth) {
    if (depth >= kIndentedLevels || !value.is_structured() || value.empty()) {
        out += value.dump();
        return;
    }
    const bool object = value.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (auto member = value.begin(); member != value.end(); ++member) {
        out += first ? "\n" : ",\n";
        first = false;
        out.append(static_cast<std::size_t>(kIndent * (depth + 1)), ' ');
        if (object) {
            out += nlohmann::ordered_json(member.key()).dump();
            out += ": ";
        }
        appendPanelText(out, *member, depth + 1);
    }
    out += '\n';
    out.append(static_cast<std::size_t>(kIndent * depth), ' ');
    out += object ? '}' : ']';
}

} // namespace

std::string panelFileText(const nlohmann::ordered_json& panel) {
    std::string out;
    appendPanelText(out, panel, 0);
    return out;
}

bool saveController(WindowObject& node, BaseViewController& panel, WorkspaceManager& manager,
                    const std::string& folder) {
    const std::optional<std::string> name = storedPanelName(&panel);
    if (!name) {
        return true;
    }
    node.contentClassName = *name;
    node.id = manager.maxID;
    panel.id = node.id;
    ++manager.maxID;
    // A lock placeholder writes the locked panel's bytes back as they were.
    if (const auto* placeholder = dynamic_cast<const LockPanelViewController*>(&panel);
        placeholder != nullptr && placeholder->lockedControllerData) {
        return writeJsonFile(*placeholder->lockedControllerData, folder, node.panelFileName());
    }
    std::string data;
    try {
        data = panelFileText(panel.encoded());
    } catch (const std::exception&) {
        json_store_detail::printSaveFailure();
        return false;
    }
    return writeJsonFile(data, folder, node.panelFileName());
}

std::unique_ptr<BaseViewController> makeController(const PanelRegistry& registry, const WindowObject& node,
                                                   const std::string& folder, std::string* keptAside,
                                                   std::vector<std::string>* leftOut) {
    const std::string fileName = node.panelFileName();
    const PanelFactory* factory = fileName.empty() ? nullptr : registry.factory(node.contentClassName);
    if (factory == nullptr || !factory->decode) {
        return nullptr;
    }
    const std::string path = jsonFilePath(folder, fileName);
    const std::optional<std::string> data = readFileData(path);
    if (!data) {
        std::printf("### CONTROLLER NO LOCAL DATA\n");
        return makePanelController(registry, node.contentClassName);
    }
    std::unique_ptr<BaseViewController> panel = decodePanelController(registry, node.contentClassName, *data);
    if (panel) {
        std::vector<std::string> undecoded = panel->undecodedRecords();
        // The next save writes the panel without them: the file as it was
        // stays beside it.
        if (std::string copy = undecoded.empty() ? std::string() : copyJsonFileAside(path); !copy.empty()) {
            if (keptAside != nullptr) {
                *keptAside = std::move(copy);
            }
            if (leftOut != nullptr) {
                *leftOut = std::move(undecoded);
            }
        }
        return panel;
    }
    std::printf("### CONTROLLER DECODE FAILED 🤬\n");
    panel = makePanelController(registry, node.contentClassName);
    // What the template's panel would write over at the next save is kept.
    if (panel) {
        const std::string kept = keepFileAside(path);
        if (!kept.empty()) {
            std::printf("The unreadable file is kept as %s\n", kept.c_str());
            std::fflush(stdout);
            if (keptAside != nullptr) {
                *keptAside = kept;
            }
        }
    }
    return panel;
}

std::unique_ptr<BaseViewController> makeController(const PanelRegistry& registry, const WindowObject& node) {
    return makeController(registry, node, workspaceFolder());
}

} // namespace quantelo
