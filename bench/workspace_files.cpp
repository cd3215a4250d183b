// Saving and restoring a workspace of 40 panels whose files hold about 4 KB
// each, through the workspace manager's own routine (every file into
// "Workspace.new", then the swap) and the panel registry. The anchor writes
// the same bytes with QSaveFile into a folder and parses them back with
// nlohmann-json: what the files cost at the least.
// Target: save and restore at most 1.5x the anchor.
// The restore is also run in its two parts, to show where its time goes: the
// files alone (the manager's file and every panel's document read and parsed
// by the restore's own routines, no panel made), and the 40 panels made from
// documents already parsed (a panel is a widget with its header's buttons).

#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/JsonFileStore.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WorkspaceManager.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QApplication>
#include <QSaveFile>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kPanels = 40;
constexpr const char* kKind = "ChartPanelViewController";

// Reads its document into fields and writes them back, as the application's
// panels do: none keeps the document it was decoded from (the restore frees
// it just after).
class WorkspaceFilesBenchPanel : public BaseViewController {
public:
    explicit WorkspaceFilesBenchPanel(const nlohmann::json& state)
        : index_(state.at("index").get<int>()), symbol_(state.at("symbol").get<std::string>()) {
        const nlohmann::json& columns = state.at("columns");
        columns_.reserve(columns.size());
        for (const nlohmann::json& column : columns) {
            columns_.push_back({column.at("key").get<std::string>(), column.at("width").get<int>(),
                                column.at("visible").get<bool>()});
        }
    }
    std::string_view holderClassName() const override { return kKind; }
    // The members in the order the document had them (a plain json object
    // sorts its names), so the saved bytes are those it was read from.
    void encode(nlohmann::ordered_json& object) override {
        nlohmann::ordered_json columns = nlohmann::ordered_json::array();
        for (const Column& column : columns_) {
            columns.push_back({{"key", column.key}, {"visible", column.visible}, {"width", column.width}});
        }
        object = {{"columns", std::move(columns)}, {"index", index_}, {"panel", kKind}, {"symbol", symbol_}};
    }

private:
    struct Column {
        std::string key;
        int width = 0;
        bool visible = false;
    };
    int index_ = 0;
    std::string symbol_;
    std::vector<Column> columns_;
};

// About 4 KB of settings once pretty-printed.
nlohmann::json panelState(int index) {
    nlohmann::json columns = nlohmann::json::array();
    for (int column = 0; column < 40; ++column) {
        columns.push_back(
            {{"key", "column." + std::to_string(column)}, {"width", 80 + column}, {"visible", true}});
    }
    return {{"panel", kKind}, {"index", index}, {"symbol", "EUR/USD"}, {"columns", columns}};
}

QApplication& workspaceFilesBenchApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // One program runs this benchmark beside others: take the application
    // one of them made rather than make a second.
    static QApplication* app = [] {
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            return existing;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct WorkspaceFilesFolders {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("quantelo-bench-workspace-" + std::to_string(::getpid()));
    std::optional<ScopedDataFolder> data;
    std::optional<ScopedBundleResourceFolder> bundle;
    std::vector<std::unique_ptr<WorkspaceFilesBenchPanel>> panels;
    // The panel kinds a restore makes its panels from.
    PanelRegistry registry;

    WorkspaceFilesFolders() {
        workspaceFilesBenchApplication();
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "bundle");
        data.emplace((root / "data").string());
        bundle.emplace(root / "bundle");
        PanelFactory factory;
        factory.decode = [](const PanelContext&,
                            const nlohmann::json& json) -> std::unique_ptr<BaseViewController> {
            return std::make_unique<WorkspaceFilesBenchPanel>(json);
        };
        registry.registerPanel(kKind, std::move(factory));
        for (int index = 0; index < kPanels; ++index) {
            panels.push_back(std::make_unique<WorkspaceFilesBenchPanel>(panelState(index)));
        }
    }
    ~WorkspaceFilesFolders() {
        bundle.reset();
        data.reset();
        std::filesystem::remove_all(root);
    }

    bool save(WorkspaceManager& manager) {
        return manager.save([&](Workspace& current, const std::string& folder) {
            current.mainWindow = std::make_shared<WindowObject>();
            bool written = true;
            for (const auto& panel : panels) {
                auto tab = std::make_shared<WindowObject>();
                written = saveController(*tab, *panel, manager, folder) && written;
                current.mainWindow->tabs.push_back(tab);
            }
            return written;
        });
    }
};

std::shared_ptr<WorkspaceManager> oneWorkspace() {
    auto manager = std::make_shared<WorkspaceManager>();
    manager->workspaces = {std::make_shared<Workspace>()};
    return manager;
}

// The same bytes: each panel's text and the manager's, written with QSaveFile.
void writeAnchorFiles(const std::filesystem::path& folder,
                      const std::vector<std::pair<std::string, std::string>>& files) {
    std::filesystem::create_directories(folder);
    for (const auto& [name, text] : files) {
        QSaveFile file(QString::fromStdString((folder / name).string()));
        file.open(QIODevice::WriteOnly);
        file.write(text.data(), static_cast<qint64>(text.size()));
        file.commit();
    }
}

std::vector<std::pair<std::string, std::string>> anchorFiles(const WorkspaceFilesFolders& folders) {
    std::vector<std::pair<std::string, std::string>> files;
    auto manager = oneWorkspace();
    manager->workspaces.front()->mainWindow = std::make_shared<WindowObject>();
    for (int index = 0; index < kPanels; ++index) {
        auto tab = std::make_shared<WindowObject>();
        tab->contentClassName = kKind;
        tab->id = index;
        manager->workspaces.front()->mainWindow->tabs.push_back(tab);
        files.emplace_back(tab->panelFileName() + ".json", folders.panels[index]->encoded().dump(4));
    }
    files.emplace_back("WorkspaceManager.json", nlohmann::json(*manager).dump(4));
    return files;
}

void Anchor_Write(benchmark::State& state) {
    WorkspaceFilesFolders folders;
    const auto files = anchorFiles(folders);
    const auto folder = folders.root / "anchor";
    std::size_t bytes = 0;
    for (const auto& file : files) {
        bytes += file.second.size();
    }
    for (auto _ : state) {
        writeAnchorFiles(folder, files);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(Anchor_Write)->Unit(benchmark::kMicrosecond);

void Anchor_Parse(benchmark::State& state) {
    WorkspaceFilesFolders folders;
    const auto files = anchorFiles(folders);
    const auto folder = folders.root / "anchor";
    writeAnchorFiles(folder, files);
    for (auto _ : state) {
        for (const auto& [name, text] : files) {
            (void)text;
            nlohmann::json json = nlohmann::json::parse(readFileData((folder / name).string()).value_or(""));
            benchmark::DoNotOptimize(json);
        }
    }
}
BENCHMARK(Anchor_Parse)->Unit(benchmark::kMicrosecond);

void WorkspaceFilesSave(benchmark::State& state) {
    WorkspaceFilesFolders folders;
    auto manager = oneWorkspace();
    for (auto _ : state) {
        if (!folders.save(*manager)) {
            state.SkipWithError("save failed");
        }
    }
}
BENCHMARK(WorkspaceFilesSave)->Name("Save")->Unit(benchmark::kMicrosecond);

// Restores the saved workspace each iteration and hands every tab to `each`,
// which answers whether it got the tab's panel (or its document).
template <typename Each>
void restoreEach(benchmark::State& state, Each each) {
    WorkspaceFilesFolders folders;
    auto manager = oneWorkspace();
    folders.save(*manager);
    WorkspaceManager restored;
    for (auto _ : state) {
        WorkspacePtr current = restored.restore();
        std::size_t got = 0;
        for (const WindowObjectPtr& tab : current->mainWindow->tabs) {
            got += each(folders, *tab) ? 1 : 0;
        }
        if (got != kPanels) {
            state.SkipWithError("a panel was lost");
        }
    }
}

void WorkspaceFilesRestore(benchmark::State& state) {
    restoreEach(state, [](const WorkspaceFilesFolders& folders, const WindowObject& tab) {
        return makeController(folders.registry, tab) != nullptr;
    });
}
BENCHMARK(WorkspaceFilesRestore)->Name("Restore")->Unit(benchmark::kMicrosecond);

void RestoreFiles(benchmark::State& state) {
    restoreEach(state, [](const WorkspaceFilesFolders&, const WindowObject& tab) {
        const auto data = readFileData(jsonFilePath(workspaceFolder(), tab.panelFileName()));
        std::optional<nlohmann::json> json = data ? parseJsonText(*data) : std::nullopt;
        if (!json) {
            return false;
        }
        releaseJson(*json);
        return true;
    });
}
BENCHMARK(RestoreFiles)->Unit(benchmark::kMicrosecond);

void RestorePanels(benchmark::State& state) {
    WorkspaceFilesFolders folders;
    std::vector<nlohmann::json> documents;
    for (int index = 0; index < kPanels; ++index) {
        documents.push_back(panelState(index));
    }
    const PanelFactory* factory = folders.registry.factory(kKind);
    for (auto _ : state) {
        for (const nlohmann::json& document : documents) {
            benchmark::DoNotOptimize(factory->decode(folders.registry.context(), document));
        }
    }
}
BENCHMARK(RestorePanels)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kWorkspaceFilesRatios = {
    {"Save", "Anchor_Write", 1.5},
    {"Restore", "Anchor_Parse", 1.5},
    {"RestoreFiles", "Anchor_Parse", 1.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kWorkspaceFilesRatios)
