#include "RootWindowTestSupport.h"

#include "cache/DataCache.h"
#include "platform/JsonFileStore.h"
#include "settings/Settings.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <fstream>

namespace quantelo::test {

namespace {

template <class Panel>
void registerRootTestKind(PanelRegistry& registry, const std::string& name) {
    PanelFactory factory;
    factory.decode = [](const PanelContext&,
                        const nlohmann::json& state) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<Panel>(state);
        panel->isNewController = false;
        return panel;
    };
    registry.registerPanel(name, std::move(factory));
}

} // namespace

RootWindowFixture::RootWindowFixture()
    : defaults_(std::make_unique<UserDefaults>((folders_.data() / "defaults.json").string())),
      account_(std::make_shared<Account>()), cache_(std::make_shared<DataCache>()),
      workspaces_(WorkspaceManager::load()) {
    auto context = std::make_shared<PanelContext>();
    context->lookups = SessionLookups::over(cache_);
    context->workspaces = workspaces_;
    context->settings = Settings::makeForTesting();
    context->eventLog = eventLog_;
    folders_.registry.setContext(std::move(context));
    registerRootTestKind<ChartPanelViewController>(folders_.registry, "ChartPanelViewController");
    registerRootTestKind<ReportViewController>(folders_.registry, "ReportViewController");
    registerRootTestKind<WatchListTableViewController>(folders_.registry, "WatchListTableViewController");
    registerRootTestKind<SuperDOMViewController>(folders_.registry, "SuperDOMViewController");
    registerRootTestKind<PlainTestPanel>(folders_.registry, "AccountDetailsTableViewController");
    account_->accountID = 1;
    account_->rules.allowChart = true;
    account_->rules.allowReports = true;
    account_->rules.allowWatchlist = true;
    account_->rules.allowSuperDOM = true;
    account_->rules.chartPanelCount = {-1};
    account_->rules.watchlistPanelCount = {-1};
    account_->rules.superDOMPanelCount = {-1};
    cache_->setMainUsersAccount(account_);
}

RootWindowFixture::~RootWindowFixture() = default;

void RootWindowFixture::logOut() { cache_->setMainUsersAccount(nullptr); }

void RootWindowFixture::logIn() { cache_->setMainUsersAccount(account_); }

std::shared_ptr<WindowObject> RootWindowFixture::panelRecord(const std::string& kind) {
    auto record = std::make_shared<WindowObject>();
    record->contentClassName = kind;
    record->id = ++lastID_;
    writeTextFile(folders_.workspace() / (record->panelFileName() + ".json"),
                  "{\"panel\": \"" + kind + "\", \"n\": " + std::to_string(lastID_) + "}");
    return record;
}

std::shared_ptr<WindowObject> RootWindowFixture::tabsRecord(const std::vector<std::string>& kinds) {
    auto record = std::make_shared<WindowObject>();
    for (const std::string& kind : kinds) {
        record->tabs.push_back(panelRecord(kind));
    }
    return record;
}

void RootWindowFixture::writeWorkspace(std::shared_ptr<WindowObject> mainWindow,
                                       std::vector<std::shared_ptr<WindowObject>> detached) {
    WorkspaceManager manager;
    auto workspace = std::make_shared<Workspace>();
    workspace->title = "Main";
    workspace->mainWindow = std::move(mainWindow);
    workspace->opendWindows = std::move(detached);
    manager.workspaces = {workspace};
    saveJsonFile(manager, folders_.workspace().string(), "WorkspaceManager");
    *workspaces_ = std::move(*WorkspaceManager::load());
}

nlohmann::json RootWindowFixture::storedWorkspace() const {
    std::ifstream in(folders_.workspace() / "WorkspaceManager.json");
    return nlohmann::json::parse(in, nullptr, false);
}

} // namespace quantelo::test
