#pragma once

// The session data, workspace and recording stores the panel base's tests
// share: instruments of a visible and a hidden group on route 7, accounts that
// see the visible group, one current workspace, a quote store and order
// commands that record what panels ask of them, and a main queue drained by
// hand.

#include "cache/DataCache.h"
#include "properties/model/CheckListDynProperty.h"
#include "support/ManualMainQueue.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/LinkManager.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/records/WorkspaceManager.h"

#include "WorkspaceTestSupport.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo::test {

// "+1@2": a subscription of kind 1 for tradable 2; "-" for its removal.
class RecordingQuoteStore : public PanelQuoteStore {
public:
    void subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                   const std::shared_ptr<IQuoteListener>& listener) override;
    void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                     const std::shared_ptr<IQuoteListener>& listener) override;
    void scheduleSubscriptionUpdate() override { ++updates; }

    std::vector<std::string> calls;
    int updates = 0;
};

// Names the commands given: "cancelOrders(all)", "closePositions(all)",
// "cancelOrders(filter)", "cancelLastOrder".
class RecordingOrderCommands : public PanelOrderCommands {
public:
    void cancelLastOrder(std::int64_t accountID, const std::optional<SymbolID>& symbolID) override;
    void cancelOrders(std::function<bool(const Order&)> filter) override;
    void cancelLastPriceOrders(MarketOperationType side, std::shared_ptr<const SymbolInfo> symbol,
                               std::shared_ptr<const Account> account) override;
    void closePositions(std::function<bool(const Position&)> filter) override;

    std::vector<std::string> calls;
    std::function<bool(const Order&)> lastOrderFilter;
    // Runs at each close, after it is recorded: what the platform reports
    // while the closes go.
    std::function<void()> whileClosing;
};

// A panel of a test kind that listens to quotes and records the base's calls.
class ProbePanel : public BaseViewController, public IQuoteListener {
public:
    QUANTELO_PROPERTY_HOLDER(ProbePanel)

    // Over the live PanelSession's context (an empty one without a session).
    ProbePanel();
    explicit ProbePanel(const PanelContext& context);
    ~ProbePanel() override { stopQuoteUpdates(); }

    std::vector<KXSubscriptionType> kinds;
    std::vector<KXSubscriptionType> subscriptionTypes() const override { return kinds; }
    void willUpdateSubscriptions() override { ++willUpdate; }
    void didUpdateSubscriptions() override { ++didUpdate; }
    void updateSymbolSelector(const SymbolID& symbolID) override { selectorShown.push_back(symbolID); }
    void updateAfterReconnect() override {
        ++reconnects;
        BaseViewController::updateAfterReconnect();
    }
    DynPropertyList getProperties() override {
        return withProperties ? DynPropertyList{flag} : DynPropertyList{};
    }

    int willUpdate = 0;
    int didUpdate = 0;
    int reconnects = 0;
    std::vector<SymbolID> selectorShown;
    std::vector<std::string> logLines;
    bool withProperties = true;
    std::shared_ptr<CheckListDynProperty> flag;

protected:
    void logSystemLine(std::string_view text) override { logLines.emplace_back(text); }
};

// A data cache of its own, the shared workspace for one test, and the
// context its panels get: look-ups over that cache, the recording stores and
// a link manager of its own.
class PanelSession {
public:
    static constexpr std::int32_t kRoute = 7;
    static constexpr std::int64_t kSeenGroup = 10;
    static constexpr std::int64_t kHiddenGroup = 20;

    PanelSession();
    ~PanelSession();
    PanelSession(const PanelSession&) = delete;
    PanelSession& operator=(const PanelSession&) = delete;

    // Tradables 1 and 2 in the visible group, 3 in the hidden one.
    static SymbolID symbol(std::int64_t tradable) { return SymbolID(kRoute, tradable); }
    std::shared_ptr<const SymbolInfo> symbolInfo(std::int64_t tradable) const;
    std::shared_ptr<const Account> addAccount(std::int64_t id, bool main = false,
                                              bool linkedWorkspace = false);

    DataCache& cache() { return *cache_; }
    Workspace& workspace() { return *manager_->workspaces.front(); }
    WorkspaceManager& manager() { return *manager_; }
    LinkManager& links() { return *context.links; }

    // The context of the session made last that is still alive; an empty one
    // without any.
    static const PanelContext& activeContext();

    ScopedManualMainQueue main;
    std::shared_ptr<RecordingQuoteStore> quotes = std::make_shared<RecordingQuoteStore>();
    std::shared_ptr<RecordingOrderCommands> orders = std::make_shared<RecordingOrderCommands>();
    PanelContext context;

private:
    void addSymbol(std::int64_t tradable, std::int64_t group);
    void clear();

    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<WorkspaceManager> manager_;
    PanelSession* previous_ = nullptr;
};

} // namespace quantelo::test
