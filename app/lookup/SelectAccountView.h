#pragma once

#include "controls/WeakDelegate.h"
#include "lookup/accounts/AccountLookupViewController.h"
#include "lookup/suggest/IntellisenseView.h"
#include "platform/NotificationCenter.h"
#include "properties/model/AccountLookupSubType.h"
#include "properties/model/SessionLookups.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace quantelo {

struct Account;

// The host of an account selector (held weakly). One requirement is told per
// mode; a host implements the other empty.
class SelectAccountViewDelegate {
public:
    virtual ~SelectAccountViewDelegate() = default;
    // singleSelect: the cache's account of the first selected id, or none.
    virtual void accountSelected(const std::shared_ptr<const Account>& account, bool flag) = 0;
    // multiSelect: the selected ids as they are.
    virtual void accountsSelected(const std::optional<std::vector<std::int64_t>>& accountIDs) = 0;
};

// What an account selector reaches of the session and the settings.
struct AccountSelectorServices {
    SessionLookups lookups;
    // Carries "DID_FINISH_TRANSFER" and "END_OF_RECONNECT"; none: the selector does not refresh.
    std::shared_ptr<NotificationCenter> notifications;
    // The settings' trading account, selected when a refresh finds no known selection.
    std::function<std::int64_t()> tradingAccount;
};

// The account field of the panels and forms: the selected account (its name,
// with its currency when the offered accounts mix currencies) or a summary of
// several ("All", "Showing n items (…)"), suggestions of the offered accounts
// as the user types, the arrows to step through them (reported once, 0.3 s
// after the last step) and a list button that opens the account lookup.
// Offers the accounts of one subtype. Main thread only.
class SelectAccountView : public IntellisenseView, public AccountLookupViewControllerDelegate {
    Q_OBJECT
public:
    explicit SelectAccountView(AccountSelectorServices services, QWidget* parent = nullptr);
    // Over the session's look-ups only (no refresh, no trading account).
    explicit SelectAccountView(SessionLookups lookups, QWidget* parent = nullptr);
    ~SelectAccountView() override;

    // `delegate` must implement SelectAccountViewDelegate; nullptr unsets it.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }
    SelectAccountViewDelegate* delegate() const { return delegate_.get(); }

    AccountLookupType type = AccountLookupType::multiSelect;
    AccountLookupSubType subtype = AccountLookupSubType::noMam;

    const std::optional<std::vector<std::int64_t>>& selectedIDs() const { return selectedIDs_; }
    const std::vector<IntellisenseObjectPtr>& allAvailableObjects() const { return allAvailableObjects_; }
    int currentIndex() const { return currentIndex_; }

    // Rebuilds the offered accounts from the cache (by subtype), sorted by text.
    void makeAccountItems();
    // Shows the ids; unless silent, reports them. No ids always reports none.
    void showAccount(const std::optional<std::vector<std::int64_t>>& ids, bool silent, bool flag = true);
    // Selects the ids and reports them.
    void selectAccountsAndReport(const std::optional<std::vector<std::int64_t>>& ids, bool flag);
    // Names the text edit and the list button after the host panel's registry name.
    void setAccessibilityPrefix(const QString& registryName);
    // The user picked an account (or none): shown and reported.
    void pick(const std::shared_ptr<const Account>& account);
    void stepAccount(int step);
    void refreshAccount();
    QString selectionText() const;
    // The lookup the list button runs, set up with the mode, the subtype and the selection.
    std::unique_ptr<AccountLookupViewController> makeAccountLookup();

    // IntellisenseView
    double intellisenseRowHeight() const override { return 25.0; }
    void search(const QString& text) override;
    void selectNextItem() override { stepAccount(1); }
    void selectPreviousItem() override { stepAccount(-1); }
    void cancelIntellisense() override;
    void commitInput() override;
    void didSelectIntellisenseObject(IntellisensePanel& panel,
                                     const IntellisenseObjectPtr& suggestion) override;
    QString itemNotExistMessage() const override;
    void focusLost(KXTextEdit& sender) override;
    void rightButtonPressed() override;

    // AccountLookupViewControllerDelegate
    void didSelectAccounts(const std::vector<std::int64_t>& accountIDs, bool flag) override;

private:
    std::shared_ptr<DataCache> cache() const { return services_.lookups.dataCache(); }
    void notifyDelegate(bool flag);
    void didFinishTransfer();
    void applySteppedAccount();
    // The offered accounts mix currencies.
    bool currenciesMixed() const;
    QString accountText(const Account& account, bool mixed) const;

    AccountSelectorServices services_;
    WeakDelegate<SelectAccountViewDelegate> delegate_;
    std::optional<std::vector<std::int64_t>> selectedIDs_;
    std::vector<IntellisenseObjectPtr> allAvailableObjects_;
    int currentIndex_ = 0;
    QTimer* timer_ = nullptr;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
