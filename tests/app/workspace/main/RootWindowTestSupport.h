#pragma once

// The main window's tests: their own data, bundle and defaults, a logged-in
// user whose rules the test sets, the test kinds registered (chart, report,
// watchlist, order entry, SuperDOM), and the workspace files written from
// records.

#include "../KindPanels.h"
#include "../WorkspaceTestSupport.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "platform/UserDefaults.h"
#include "support/ManualMainQueue.h"
#include "workspace/main/IEventLogFile.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/WorkspaceManager.h"

#include <QMainWindow>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace quantelo::test {

class SuperDOMViewController : public FakePanel {
public:
    explicit SuperDOMViewController(nlohmann::json state = nlohmann::json::object())
        : FakePanel("SuperDOMViewController", {}, std::move(state)) {}
};

// A panel of a kind no rule names.
class PlainTestPanel : public FakePanel {
public:
    explicit PlainTestPanel(nlohmann::json state = nlohmann::json::object())
        : FakePanel("AccountDetailsTableViewController", {}, std::move(state)) {}
};

class RecordingEventLogFile : public IEventLogFile {
public:
    void appendEvent(const std::vector<std::shared_ptr<const EventItem>>& items) override {
        appended.push_back(items.size());
    }
    std::vector<std::size_t> appended;
};

class RootWindowFixture {
public:
    RootWindowFixture();
    ~RootWindowFixture();

    WorkspaceFolders& folders() { return folders_; }
    // The windows' panel kinds, with the context over the fixture's session.
    PanelRegistry& registry() { return folders_.registry; }
    UserDefaults& defaults() { return *defaults_; }
    // The logged-in user's rules; allowChart and allowReports on, no limits.
    Account& account() { return *account_; }
    void logOut();
    void logIn();
    std::vector<QString>& limitMessages() { return limitMessages_; }
    RecordingEventLogFile& eventLog() { return *eventLog_; }
    // Runs what was posted to the main queue.
    void drain() { mainQueue_.queue().drain(); }

    // A panel record of the kind with its file written (ids from 1).
    std::shared_ptr<WindowObject> panelRecord(const std::string& kind);
    // A tab container record of the kinds.
    std::shared_ptr<WindowObject> tabsRecord(const std::vector<std::string>& kinds);
    // Writes "WorkspaceManager.json" with one workspace of the layout.
    void writeWorkspace(std::shared_ptr<WindowObject> mainWindow,
                        std::vector<std::shared_ptr<WindowObject>> detached = {});
    // The stored workspace list as JSON.
    nlohmann::json storedWorkspace() const;

private:
    ScopedManualMainQueue mainQueue_;
    WorkspaceFolders folders_;
    std::unique_ptr<UserDefaults> defaults_;
    std::shared_ptr<Account> account_;
    // The session data the windows' panels see, through the registry's context.
    std::shared_ptr<DataCache> cache_;
    // The windows' workspace list, in the registry's context.
    std::shared_ptr<WorkspaceManager> workspaces_;
    std::vector<QString> limitMessages_;
    // The quit path's file, in the registry's context.
    std::shared_ptr<RecordingEventLogFile> eventLog_ = std::make_shared<RecordingEventLogFile>();
    std::int64_t lastID_ = 0;
};

} // namespace quantelo::test
