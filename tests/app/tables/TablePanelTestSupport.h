#pragma once

// A table panel over plain records (name, price, group, account) and the
// session data, workspace and quote store its tests share.

#include "cache/DataCache.h"
#include "support/ManualMainQueue.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/panel/TableViewController.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/records/WorkspaceManager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo::test {

struct PanelRecord {
    std::string name;
    double price = 0;
    std::string group;
    std::int64_t account = 0;
    // Milliseconds since 1970.
    double time = 0;
};

// Columns "panel.name" (quick filter), "panel.price" (numeric range filter),
// "panel.group" (value list filter) and "panel.time" (date filter); loadRows
// makes a row per record and counts its calls.
class RecordsAdapter : public QuickTableAdapter {
public:
    void createColumns() override;
    void loadRows() override;

    std::vector<PanelRecord> records;
    int loads = 0;
};

// "+1@2": a subscription of kind 1 for tradable 2; "-" for its removal.
class SubscriptionLog : public PanelQuoteStore {
public:
    void subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                   const std::shared_ptr<IQuoteListener>& listener) override;
    void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                     const std::shared_ptr<IQuoteListener>& listener) override;
    void scheduleSubscriptionUpdate() override {}

    std::vector<std::string> calls;
};

// A table panel over a RecordsAdapter; the traits are switches.
class RecordsPanel : public TableViewController, public IQuoteListener {
public:
    QUANTELO_PROPERTY_HOLDER(RecordsPanel)

    // Over the live TablePanelSession's context (an empty one without one).
    explicit RecordsPanel(std::vector<PanelRecord> records = {});
    RecordsPanel(const PanelContext& context, std::vector<PanelRecord> records);
    ~RecordsPanel() override { stopQuoteUpdates(); }

    std::shared_ptr<RecordsAdapter> adapter;
    std::vector<KXSubscriptionType> kinds;
    bool watchlist = false;
    int instrumentsNotAvailable = 0;

    std::vector<KXSubscriptionType> subscriptionTypes() const override { return kinds; }
    bool showsTotalsInContextMenu() const override { return !watchlist; }
    bool countsFilteredWithSearchClosed() const override { return !watchlist; }
    void showInstrumentNotAvailable() override { ++instrumentsNotAvailable; }
};

// A data cache of its own, one current workspace, a recording quote store, a
// main queue drained by hand and the context its panels get over them.
class TablePanelSession {
public:
    static constexpr std::int32_t kRoute = 7;

    TablePanelSession();
    ~TablePanelSession();
    TablePanelSession(const TablePanelSession&) = delete;
    TablePanelSession& operator=(const TablePanelSession&) = delete;

    std::shared_ptr<const SymbolInfo> addSymbol(std::int64_t tradable, std::uint64_t tradeMode = 2);
    std::shared_ptr<const Account> addAccount(std::int64_t id);
    DataCache& cache() { return *cache_; }
    Workspace& workspace() { return *manager_->workspaces.front(); }
    void drain();

    // The context of the session made last that is still alive; an empty one
    // without any.
    static const PanelContext& activeContext();

    ScopedManualMainQueue main;
    std::shared_ptr<SubscriptionLog> quotes = std::make_shared<SubscriptionLog>();
    PanelContext context;

private:
    void clear();

    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<WorkspaceManager> manager_;
    TablePanelSession* previous_ = nullptr;
};

} // namespace quantelo::test
