/*
 * Keeps a selection of account ids and shows it as text in a field with suggestions, a list button
 * and stepping. Picks, suggestions, steps and the chooser's answer all meet in
 * selectAccountsAndReport, which goes through showAccount to update the text and then
 * notifyDelegate. allAvailableObjects_ holds the admitted accounts in display order and serves
 * searching, stepping and the wording for a full selection, so it must be rebuilt after a change
 * of subtype. A finished transfer rebuilds it and, like the end of a reconnection, reports the
 * selection again.
 */
#include "lookup/SelectAccountView.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/inputs/NumericControlServices.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/QueueAffinity.h"
#include "session/connection/SessionNotification.h"

#include <QAbstractButton>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

constexpr int kAccountStepPauseMs = 300;

QString selectorText(const char* key) { return QString::fromStdString(localized(key)); }

} // namespace

// Leaves the other services empty: such a view observes no notifications and has no trading
// account to fall back on.
SelectAccountView::SelectAccountView(SessionLookups lookups, QWidget* parent)
    : SelectAccountView(AccountSelectorServices{std::move(lookups), nullptr, {}}, parent) {}

SelectAccountView::SelectAccountView(AccountSelectorServices services, QWidget* parent)
    : IntellisenseView(parent), services_(std::move(services)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(kAccountStepPauseMs);
    // A QTimer also runs inside a modal dialog's event loop.
    connect(timer_, &QTimer::timeout, this, [this] { applySteppedAccount(); });
    setToolTip(selectorText("panel.newOrderEntry.usersLookup.ToolTip"));
    if (services_.notifications) {
        QPointer<SelectAccountView> self(this);
        // Wraps a member function as a notification callback that runs on the main thread:
        // directly when posted there, queued otherwise. The pointer is checked again inside
        // because the view may be destroyed while the call waits in the queue; qApp merely stands
        // in as receiver for a view already gone.
        const auto onMain = [self](void (SelectAccountView::*action)()) {
            return [self, action](const Notification&) {
                QMetaObject::invokeMethod(
                    self.data() != nullptr ? static_cast<QObject*>(self.data()) : qApp,
                    [self, action] {
                        assertOnMainThread();
                        if (self) {
                            ((*self).*action)();
                        }
                    },
                    Qt::AutoConnection);
            };
        };
        observers_.push_back(observe(services_.notifications, SessionNotification::didFinishTransfer(),
                                     onMain(&SelectAccountView::didFinishTransfer)));
        observers_.push_back(observe(services_.notifications, SessionNotification::endOfReconnect(),
                                     onMain(&SelectAccountView::refreshAccount)));
    }
    // Runs with the default subtype, as callers can set another only after construction; they then
    // have to call makeAccountItems again. The first account in display order becomes the initial
    // selection.
    makeAccountItems();
    if (!allAvailableObjects_.empty()) {
        if (const std::int64_t* id = allAvailableObjects_.front()->id()) {
            // No delegate yet: only the text is set.
            selectAccountsAndReport(std::vector<std::int64_t>{*id}, true);
        }
    }
}

// Observers go first, so no new notification is taken while the rest is torn down.
SelectAccountView::~SelectAccountView() {
    observers_.clear();
    timer_->stop();
}

bool SelectAccountView::currenciesMixed() const {
    const auto data = cache();
    if (!data) {
        return false;
    }
    // Two single-currency accounts differ in currency, an account without one
    // counting as a currency of its own; multi-asset accounts take no part.
    // Decided on the whole set, so the dictionary's order does not matter.
    std::optional<std::string> reference;
    // A separate flag is needed because an empty reference is a valid value, the account without a
    // currency. With USD, USD and none, the third differs from the reference and the result is
    // mixed; with none and none it is not.
    bool first = true;
    for (const auto& account : data->accountsDictionary.allValues()) {
        if (!account || account->isMultiAsset()) {
            continue;
        }
        const std::string currency = AccountLookupTree::currency(*account);
        const std::optional<std::string> own =
            currency.empty() ? std::nullopt : std::optional<std::string>(currency);
        if (first) {
            reference = own;
            first = false;
        } else if (own != reference) {
            return true;
        }
    }
    return false;
}

// The currency is added only where it helps to tell accounts apart: "Main" in USD reads "Main
// [USD]" in a mixed set and "Main" otherwise.
QString SelectAccountView::accountText(const Account& account, bool mixed) const {
    const QString name = QString::fromStdString(account.name);
    const std::string currency = AccountLookupTree::currency(account);
    if (mixed && !account.isMultiAsset() && !currency.empty()) {
        return name + " [" + QString::fromStdString(currency) + "]";
    }
    return name;
}

// Rebuilds the list from nothing; without a cache it stays empty. Indexes into the old list, such
// as currentIndex_, may then point to another account.
void SelectAccountView::makeAccountItems() {
    allAvailableObjects_.clear();
    const auto data = cache();
    if (!data) {
        return;
    }
    const bool mixed = currenciesMixed();
    const auto investors = data->portfolioInvestors.get();
    for (const auto& account : data->accountsDictionary.allValues()) {
        if (account && AccountLookupTree::admits(subtype, *account, investors)) {
            allAvailableObjects_.push_back(
                std::make_shared<IntellisenseObject>(account->accountID, accountText(*account, mixed)));
        }
    }
    // Sorted by the shown text, including a currency suffix. Stepping follows this order.
    std::stable_sort(allAvailableObjects_.begin(), allAvailableObjects_.end(),
                     [](const auto& a, const auto& b) { return a->string() < b->string(); });
}

// Chooses by the number of ids: none gives empty text, one the account's name, as many as there
// are items the word for all, and the rest a count with names. The single case comes first, so the
// sole available account shows its name and not the word for all.
QString SelectAccountView::selectionText() const {
    if (!selectedIDs_ || selectedIDs_->empty()) {
        return {};
    }
    const auto data = cache();
    const auto lookUp = [&data](std::int64_t id) -> std::shared_ptr<const Account> {
        return data ? data->accountsDictionary.valueForKey(id).value_or(nullptr) : nullptr;
    };
    if (selectedIDs_->size() == 1) {
        const auto account = lookUp(selectedIDs_->front());
        return account ? accountText(*account, currenciesMixed()) : QString();
    }
    if (selectedIDs_->size() == allAvailableObjects_.size()) {
        return selectorText("panel.SymbolLookupDropDownForm.All");
    }
    QString summary = selectorText("panel.SymbolLookupDropDownForm.Showing x items");
    const QString count = QString::number(selectedIDs_->size());
    // The localized text may carry one of several number placeholders, so each form is tried. None
    // of them contains another, so their order does not matter.
    for (const char* specifier : {"%ld", "%lld", "%d", "%i", "%@"}) {
        summary.replace(QLatin1String(specifier), count);
    }
    QStringList names;
    for (const std::int64_t id : *selectedIDs_) {
        // An id the cache does not know is left out of the names but still counted: three ids with
        // one unknown show 3 and two names.
        if (const auto account = lookUp(id)) {
            names.push_back(QString::fromStdString(account->name));
        }
    }
    return summary + " (" + names.join(", ") + ")";
}

// With ids, silent updates the view without telling the delegate. Without ids the selection and
// text are cleared and the delegate is told whatever silent says.
void SelectAccountView::showAccount(const std::optional<std::vector<std::int64_t>>& ids, bool silent,
                                    bool flag) {
    if (ids) {
        selectedIDs_ = ids;
        textEdit->setText(selectionText());
        textEdit->end(false);
        errorText.reset();
        update();
        infoPopover.reset();
        update();
        if (silent) {
            return;
        }
    } else {
        // The argument may be selectedIDs_ itself, as in focusLost, so ids must not be read after
        // this reset.
        selectedIDs_.reset();
        textEdit->setText(QString());
    }
    notifyDelegate(flag);
}

// Multi-select hands over the id list as it is, without the flag. Otherwise the first id is
// resolved to an account, and no selection is reported as a null account.
void SelectAccountView::notifyDelegate(bool flag) {
    auto* host = delegate_.get();
    if (host == nullptr) {
        return;
    }
    if (type == AccountLookupType::multiSelect) {
        host->accountsSelected(selectedIDs_);
        return;
    }
    std::shared_ptr<const Account> account;
    if (selectedIDs_ && !selectedIDs_->empty()) {
        account = services_.lookups.account(selectedIDs_->front());
    }
    host->accountSelected(account, flag);
}

void SelectAccountView::selectAccountsAndReport(const std::optional<std::vector<std::int64_t>>& ids,
                                                bool flag) {
    showAccount(ids, false, flag);
}

void SelectAccountView::setAccessibilityPrefix(const QString& registryName) {
    textEdit->setObjectName(registryName + "_selectAccountField");
    textEdit->setAccessibleName(textEdit->objectName());
    rightBtn->setObjectName(registryName + "_selectAccountBtn");
    rightBtn->setAccessibleName(rightBtn->objectName());
}

// A null account clears the selection, and the delegate is told of that too.
void SelectAccountView::pick(const std::shared_ptr<const Account>& account) {
    selectAccountsAndReport(
        account ? std::optional<std::vector<std::int64_t>>(std::vector<std::int64_t>{account->accountID})
                : std::nullopt,
        true);
}

// Moves a pending index and leaves the selection alone until the timer fires, so fast stepping
// reports one account. From index 1 of 5, two steps of +1 within 300 ms go to 2, then 3, and only
// 3 is applied.
void SelectAccountView::stepAccount(int step) {
    if (allAvailableObjects_.empty()) {
        makeAccountItems();
        if (allAvailableObjects_.empty()) {
            return;
        }
    }
    const int count = static_cast<int>(allAvailableObjects_.size());
    int start = 0;
    if (timer_->isActive()) {
        // Steps within the pause go on from the pending account.
        start = currentIndex_;
    } else if (selectedIDs_ && !selectedIDs_->empty()) {
        // Stays at count when the selected id is not in the list. With 5 items, a step of -1 gives
        // 4, the last one, and +1 gives 6, which is clamped to 4.
        start = count;
        for (int i = 0; i < count; ++i) {
            const std::int64_t* id = allAvailableObjects_[static_cast<std::size_t>(i)]->id();
            if (id != nullptr && *id == selectedIDs_->front()) {
                start = i;
                break;
            }
        }
    }
    currentIndex_ = std::clamp(start + step, 0, count - 1);
    // Starting a running timer restarts it, so the pause counts from the latest step.
    timer_->start();
}

void SelectAccountView::applySteppedAccount() {
    // The list may have been rebuilt shorter during the pause, so the pending index is checked
    // before use.
    if (currentIndex_ < 0 || currentIndex_ >= static_cast<int>(allAvailableObjects_.size())) {
        return;
    }
    if (const std::int64_t* id = allAvailableObjects_[static_cast<std::size_t>(currentIndex_)]->id()) {
        selectAccountsAndReport(std::vector<std::int64_t>{*id}, true);
    }
}

// Finds the typed text anywhere in the shown name, ignoring case. Empty input matches every item
// and so offers the whole list.
void SelectAccountView::search(const QString& typed) {
    const QString upper = typed.toUpper();
    std::vector<IntellisenseObjectPtr> found;
    for (const auto& item : allAvailableObjects_) {
        if (item->string().toUpper().contains(upper)) {
            found.push_back(item);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a->string() < b->string(); });
    showIntellisense(found);
}

// Drops the typed text and shows the selection again; the selection and the delegate are not
// touched.
void SelectAccountView::cancelIntellisense() {
    hideIntellisense();
    textEdit->setText(selectedIDs_ && !selectedIDs_->empty() ? selectionText() : QString());
    textEdit->end(false);
}

// With the suggestion list open, the marked row is taken and reported, then the base class
// finishes the input. Otherwise the typed text is looked up as an exact account name.
void SelectAccountView::commitInput() {
    if (intellisencePanel && intellisencePanel->isVisible()) {
        const auto selected = intellisencePanel->selectedObject();
        if (!selected) {
            // No row marked: the list stays open.
            return;
        }
        if (const std::int64_t* id = selected->id()) {
            selectAccountsAndReport(std::vector<std::int64_t>{*id}, true);
        }
        IntellisenseView::commitInput();
        return;
    }
    IntellisenseView::commitInput();
    if (const auto data = cache()) {
        // Keeps the dictionary in a local because found points into it and must not outlive it.
        const auto byName = data->accountsByNameDictionary.get();
        const auto found = byName.find(textEdit->text().toStdString());
        if (found != byName.end() && found->second) {
            selectedIDs_ = std::vector<std::int64_t>{found->second->accountID};
        }
    }
}

void SelectAccountView::didSelectIntellisenseObject(IntellisensePanel& panel,
                                                    const IntellisenseObjectPtr& suggestion) {
    IntellisenseView::didSelectIntellisenseObject(panel, suggestion);
    // A missing suggestion or one without an id leaves the selection as it is.
    if (const std::int64_t* id = suggestion ? suggestion->id() : nullptr) {
        selectAccountsAndReport(std::vector<std::int64_t>{*id}, true);
    }
}

QString SelectAccountView::itemNotExistMessage() const {
    return selectorText("AccountLookup.AccountNotExist");
}

void SelectAccountView::focusLost(KXTextEdit& sender) {
    IntellisenseView::focusLost(sender);
    // A click into the suggestion list also takes the focus from the field; resetting the text
    // then would disturb a choice still being made.
    if (focusWentToSuggestions()) {
        return;
    }
    // Replaces unfinished typing with the text of the selection, without a report. If nothing is
    // selected, the field is cleared and the delegate hears of it with the flag false.
    showAccount(selectedIDs_, true, false);
}

// Hands the chooser the current mode, filter and selection. Its data source holds its own copy of
// the lookups, but the delegate is this view, which therefore has to outlive the chooser's use.
std::unique_ptr<AccountLookupViewController> SelectAccountView::makeAccountLookup() {
    auto lookup = std::make_unique<AccountLookupViewController>(
        [lookups = services_.lookups] { return lookups.dataCache(); });
    lookup->type = type;
    lookup->subtype = subtype;
    lookup->advisedAccountIDs = selectedIDs_;
    lookup->setDelegate(this);
    return lookup;
}

void SelectAccountView::rightButtonPressed() {
    const auto lookup = makeAccountLookup();
    // The chooser opens at the field that asked, not wherever the screen's middle is.
    lookup->runModal(this);
}

void SelectAccountView::didSelectAccounts(const std::vector<std::int64_t>& accountIDs, bool flag) {
    selectAccountsAndReport(accountIDs, flag);
}

void SelectAccountView::didFinishTransfer() {
    // The list comes first, so that a fallback selection made by refreshAccount is worded against
    // the new accounts.
    makeAccountItems();
    refreshAccount();
}

// Reports the first selected account again if it can still be found, leaving the text alone. If
// nothing is selected or that account is gone, the trading account is selected and reported,
// provided there is a source for it.
void SelectAccountView::refreshAccount() {
    if (!needRefreshAfterReconnect) {
        return;
    }
    if (selectedIDs_ && !selectedIDs_->empty()) {
        if (const auto account = services_.lookups.account(selectedIDs_->front())) {
            if (auto* host = delegate_.get()) {
                host->accountSelected(account, true);
            }
            return;
        }
    }
    if (services_.tradingAccount) {
        selectAccountsAndReport(std::vector<std::int64_t>{services_.tradingAccount()}, true);
    }
}

} // namespace quantelo
