#pragma once

#include "platform/NotificationCenter.h"
#include "tables/panel/TableViewController.h"
#include "trading/OrderRoads.h"
#include "trading/TradingMessageLine.h"
#include "workspace/panel/PanelRegistry.h"

#include <QPointer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QTimer;

namespace quantelo {

class KeyedRowsTableAdapter;
class NotLiveBanner;
class NotLiveControls;
class QLButton;

// The base of the trading panels whose table keeps one row per operation
// under its key (KeyedRowsTableAdapter): the notifications of one turn of the
// main queue are taken in together, row by row (or as a reload), followed by
// one pass over the panel's buttons; the operations on their road to the
// server, with the message line that shows a refusal; the trading
// permission the buttons follow. Main thread only.
class KeyedRowsTableViewController : public TableViewController {
public:
    explicit KeyedRowsTableViewController(const PanelContext& context);

    // The panel registry's factory of a keyed-row panel: new panels and
    // decoded ones are made by `make`; a decoded one whose encoding does not
    // decode is nothing.
    using Maker = std::function<std::unique_ptr<KeyedRowsTableViewController>(const PanelContext&)>;
    static PanelFactory panelFactory(Maker make);

    // The operations on their road, and the panel's message line (tests).
    OrderRoads& roads() { return roads_; }
    TradingMessageLine* messageLine() const { return messageLine_; }
    bool allowTrading() const { return allowTrading_.load(); }

    // Runs the pending row and button passes now (tests; otherwise once a turn).
    void applyPendingUpdates();
    // Empties the selection; the selection controls are off until the next.
    void resetSelection();

    // Renews the table's subscriptions; the roads start anew.
    void updateSubscriptions() override;

    // Whether what the panel shows is not live (after a logout, until the
    // next logon is ready): its banner says so.
    bool isNotLive() const;
    // What a press says while not live, for the reason now.
    std::string notLiveText() const;

protected:
    // While not live, a row's cells draw their trading images disabled.
    bool quickTableTradingAllowed(QuickTable& table) override;
    // The panel's table.
    virtual KeyedRowsTableAdapter& keyedRows() = 0;
    // The controls that depend on the shown rows and the selection.
    virtual void buttonPass() = 0;
    // The selection was emptied: the controls that act on it go off.
    virtual void selectionCleared() = 0;

    // A road ended with its first answer or time-out: a refusal or no answer
    // shows in the message line.
    virtual void roadEnded(std::int64_t key, const TradeAnswer& answer);

    // Whether the rules of the user's main account allow trading.
    bool mainAccountAllowsTrading() const;

    // The not-live banner at the top of the panel, followed from now on; the
    // buttons stay pressable and drawn disabled while not live (a press of
    // one is to say why: tellsNotLive). Once, from viewDidLoad.
    void addNotLiveBanner(const std::vector<QLButton*>& buttons);
    // While not live: says why on the message line and answers true, for a
    // trading control's press to do nothing else. Live: false.
    bool tellsNotLive();
    // A trading hot key pressed while not live says why on the line.
    bool refusesTradingNow() override { return tellsNotLive(); }
    // On the panel's message line.
    bool tellTradeRefusal(const std::string& text) override;
    // While not live the menu's trading items are off, their tool tip
    // saying why; live, nothing changes.
    void explainNotLive(std::initializer_list<QAction*> items) const;
    // Runs after each change of the not-live state (the banner already
    // shown or hidden, the buttons held or given back).
    virtual void notLiveChanged(bool /*notLive*/) {}
    // The reset 100 ms after a context-menu close.
    void resetSelectionLater();

    // The row of the key changed; a reload of the whole table.
    void noteRow(std::int64_t key);
    void noteRows(const std::vector<std::int64_t>& keys);
    void noteReload();
    // One button pass per turn of the main queue however many ask for it.
    void scheduleButtonPass();
    // Observes the notification of the panel context's centre while the
    // panel lives.
    void observeNotification(std::string name, std::function<void(const Notification&)> handler);
    // Ends the observations: the first thing a panel's destructor does.
    void stopObserving() { observers_.clear(); }

    std::atomic<bool> allowTrading_{false};
    OrderRoads roads_;
    TradingMessageLine* messageLine_ = nullptr;

private:
    NotLiveBanner* notLiveBanner_ = nullptr;
    NotLiveControls* notLiveControls_ = nullptr;
    void postRowsPass();

    std::vector<ObserverRegistration> observers_;
    QPointer<QTimer> resetTimer_;
    std::set<std::int64_t> notedRows_;
    bool reloadNoted_ = false;
    bool rowsPassPosted_ = false;
    bool buttonPassPosted_ = false;
    bool buttonPassDue_ = false;
};

} // namespace quantelo
