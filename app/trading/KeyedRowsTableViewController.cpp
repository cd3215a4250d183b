/*
 * Gathers change notices for a table of keyed rows and applies them in passes on the main queue.
 * The note methods only record keys or a wanted reload and post one pass; applyPendingUpdates()
 * then updates those rows or reloads the table, redraws it and may run buttonPass(). Button passes
 * can also be scheduled alone, and a row pass takes over one that is due. The banner's not-live
 * state holds back trading presses, drawing and menu items, and the reasons appear on the message
 * line.
 */
#include "trading/KeyedRowsTableViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "trading/KeyedRowsTableAdapter.h"
#include "trading/NotLiveBanner.h"
#include "trading/NotLiveControls.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelDecoding.h"

#include <QAction>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace quantelo {

KeyedRowsTableViewController::KeyedRowsTableViewController(const PanelContext& context)
    : TableViewController(context),
      roads_([this](std::int64_t key, const TradeAnswer& answer) { roadEnded(key, answer); }) {}

void KeyedRowsTableViewController::roadEnded(std::int64_t, const TradeAnswer& answer) {
    if (!answer.isAccepted() && messageLine_) {
        messageLine_->showMessage(answer.text);
    }
}

// A panel that never added the banner counts as live.
bool KeyedRowsTableViewController::isNotLive() const {
    return notLiveBanner_ != nullptr && notLiveBanner_->isNotLive();
}

std::string KeyedRowsTableViewController::notLiveText() const {
    return notLiveBanner_ ? notLiveBanner_->noOrderTextNow() : NotLiveBanner::noOrderText();
}

bool KeyedRowsTableViewController::quickTableTradingAllowed(QuickTable& table) {
    return !isNotLive() && TableViewController::quickTableTradingAllowed(table);
}

void KeyedRowsTableViewController::addNotLiveBanner(const std::vector<QLButton*>& buttons) {
    assertOnMainThread();
    // A second call changes nothing, and its buttons are not added.
    if (notLiveBanner_ != nullptr) {
        return;
    }
    notLiveBanner_ = new NotLiveBanner(panelContext(), this);
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
        column->insertWidget(0, notLiveBanner_);
    }
    notLiveControls_ = new NotLiveControls(this);
    for (QLButton* button : buttons) {
        notLiveControls_->add(button);
    }
    notLiveBanner_->follow([this](bool notLive) {
        // The buttons are held or given back before notLiveChanged() runs, so an override finds
        // them in their new state.
        notLiveControls_->setNotLive(notLive);
        // Once live again, the reason a press gave no longer holds.
        if (!notLive && messageLine_ && NotLiveBanner::isNoOrderText(messageLine_->message())) {
            messageLine_->clearMessage();
        }
        quickTable()->update();
        notLiveChanged(notLive);
        // A check that enabled a held button meanwhile went unseen (it was
        // enabled already): live again, the checks run anew.
        if (!notLive) {
            scheduleButtonPass();
        }
    });
}

bool KeyedRowsTableViewController::tellsNotLive() {
    if (!isNotLive()) {
        return false;
    }
    // Without a message line the answer is still true, so the press is stopped even when no reason
    // can be shown.
    if (messageLine_) {
        messageLine_->showMessage(notLiveBanner_->noOrderTextNow());
    }
    return true;
}

void KeyedRowsTableViewController::explainNotLive(std::initializer_list<QAction*> items) const {
    if (!isNotLive()) {
        return;
    }
    const QString why = QString::fromStdString(notLiveBanner_->noOrderTextNow());
    // Null items are skipped, so a caller may pass an item its menu lacks.
    for (QAction* item : items) {
        if (item != nullptr) {
            item->setEnabled(false);
            item->setToolTip(why);
        }
    }
}

PanelFactory KeyedRowsTableViewController::panelFactory(Maker make) {
    PanelFactory factory;
    // Both closures hold their own copy of `make`, since the factory outlives this call.
    factory.makeNew = [make](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        return make(context);
    };
    factory.decode = [make](const PanelContext& context,
                            const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(make(context), object);
    };
    return factory;
}

void KeyedRowsTableViewController::observeNotification(std::string name,
                                                       std::function<void(const Notification&)> handler) {
    const std::shared_ptr<NotificationCenter>& center = panelContext().notifications;
    if (!center) {
        return;
    }
    // Keeping the registration keeps the observation alive; stopObserving() ends it by clearing
    // the list.
    observers_.emplace_back(center, center->addObserver(std::move(name), std::move(handler)));
}

void KeyedRowsTableViewController::noteRow(std::int64_t key) {
    assertOnMainThread();
    // A set, so a key noted twice is updated once: notes of 7, 3, 7 give one pass over 3 and then
    // 7.
    notedRows_.insert(key);
    postRowsPass();
}

void KeyedRowsTableViewController::noteRows(const std::vector<std::int64_t>& keys) {
    assertOnMainThread();
    if (keys.empty()) {
        return;
    }
    notedRows_.insert(keys.begin(), keys.end());
    postRowsPass();
}

void KeyedRowsTableViewController::noteReload() {
    assertOnMainThread();
    reloadNoted_ = true;
    postRowsPass();
}

void KeyedRowsTableViewController::postRowsPass() {
    // exchange() answers the earlier value: of three notes in one turn the first posts the pass
    // and the other two return here.
    if (std::exchange(rowsPassPosted_, true)) {
        return;
    }
    // Notifications posted together are taken in together.
    const QPointer<KeyedRowsTableViewController> weak(this);
    // The panel may be destroyed before the block runs, hence the guarded pointer.
    MainQueue::async([weak] {
        if (weak) {
            weak->applyPendingUpdates();
        }
    });
}

void KeyedRowsTableViewController::updateSubscriptions() {
    TableViewController::updateSubscriptions();
    roads_.clear();
    scheduleButtonPass();
}

void KeyedRowsTableViewController::applyPendingUpdates() {
    assertOnMainThread();
    // Cleared before the work, so a note made during this pass posts another one.
    rowsPassPosted_ = false;
    std::set<std::int64_t> noted;
    // Swapped out so that a key noted during an update waits for the next pass and does not alter
    // the set being walked.
    noted.swap(notedRows_);
    // A reload reads every stored operation again, so the noted keys need no update of their own.
    if (std::exchange(reloadNoted_, false)) {
        keyedRows().loadRows();
        quickTable()->reloadData(true, false, true);
    } else if (!noted.empty()) {
        std::vector<RowItemPtr> rows;
        bool rowsChanged = false;
        for (const std::int64_t key : noted) {
            // Called on its own line and not inside the || below, which would skip the remaining
            // keys once one had changed the rows.
            const auto change = keyedRows().updateRow(key);
            rowsChanged = rowsChanged || change.rowsChanged;
            if (change.row) {
                rows.push_back(change.row);
            }
        }
        // One change beyond a row's own cells is enough for a full reload: if key 3 only has new
        // figures but key 7 lost its row, the whole table is reloaded.
        if (rowsChanged) {
            quickTable()->reloadData(true, false, true);
        } else {
            quickTable()->reloadRowsIfNeeded(std::move(rows));
            quickTable()->update();
        }
    }
    // Runs after the rows are updated, so the buttons are set from the new rows. The exchange
    // stands first so that the due mark is always cleared; a button block still waiting in the
    // queue then finds nothing to do.
    if (std::exchange(buttonPassDue_, false) || !noted.empty()) {
        buttonPass();
    }
}

bool KeyedRowsTableViewController::mainAccountAllowsTrading() const {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    // No cache or no main account counts as not allowed.
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    return main && main->rules.allowTrading;
}

void KeyedRowsTableViewController::resetSelection() {
    // The selection is held both in the rows' flags and in the renderer, so both are emptied
    // before selectionCleared() is told.
    for (const auto& row : keyedRows().filteredArrayRowItems) {
        if (row) {
            row->isSelected = false;
        }
    }
    quickTable()->renderer().clearSelection();
    quickTable()->renderer().clearRightSelection();
    quickTable()->update();
    selectionCleared();
}

void KeyedRowsTableViewController::resetSelectionLater() {
    if (!resetTimer_) {
        resetTimer_ = new QTimer(this);
        resetTimer_->setSingleShot(true);
        resetTimer_->setInterval(100);
        QObject::connect(resetTimer_, &QTimer::timeout, this, [this] { resetSelection(); });
    }
    // Starting a running timer begins its wait again: calls at 0 and 60 ms give one reset, at 160
    // ms.
    resetTimer_->start();
}

void KeyedRowsTableViewController::scheduleButtonPass() {
    // Two marks are kept: due says a pass is wanted, posted says a block is in the queue. After
    // applyPendingUpdates() has cleared only the first, a new request in the same turn sets it
    // again and uses the block already posted.
    buttonPassDue_ = true;
    if (std::exchange(buttonPassPosted_, true)) {
        return;
    }
    // One pass per turn of the main queue however many notifications came.
    const QPointer<KeyedRowsTableViewController> weak(this);
    MainQueue::async([weak] {
        if (!weak) {
            return;
        }
        // Cleared before buttonPass(), so a request made from within it posts a new block.
        weak->buttonPassPosted_ = false;
        if (std::exchange(weak->buttonPassDue_, false)) {
            weak->buttonPass();
        }
    });
}

bool KeyedRowsTableViewController::tellTradeRefusal(const std::string& text) {
    // False tells the caller that the text was not shown.
    if (messageLine_ == nullptr) {
        return false;
    }
    messageLine_->showMessage(text);
    return true;
}

} // namespace quantelo
