#pragma once

#include "controls/WeakDelegate.h"
#include "lookup/accounts/AccountLookupTree.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QLabel;
class QModelIndex;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace quantelo {

class DataCache;
class FilterView;

// The account lookup's modes.
enum class AccountLookupType : int { singleSelect = 0, multiSelect = 1 };

// The client of an account lookup (held weakly); told before the window closes.
class AccountLookupViewControllerDelegate {
public:
    virtual ~AccountLookupViewControllerDelegate() = default;
    virtual void didSelectAccounts(const std::vector<std::int64_t>& accountIDs, bool flag) = 0;
};

// The account lookup window's content: a filter bar, the account tree (groups,
// users and accounts, fully expanded) and, with several accounts to pick, a
// Select button that reads the number of distinct accounts under the selected
// rows. A double click hands over a row's accounts (only the first with one
// to pick); Escape closes without an answer. Every change of the filter text
// rebuilds the tree at once. Shown in a ModalWindowController. Main thread only.
class AccountLookupViewController : public QWidget {
    Q_OBJECT
public:
    // `dataCache` is asked at every build; none gives an empty tree.
    explicit AccountLookupViewController(std::function<std::shared_ptr<DataCache>()> dataCache,
                                         QWidget* parent = nullptr);
    ~AccountLookupViewController() override;

    // Set before load(): the mode, the kind of accounts and the accounts to select.
    AccountLookupType type = AccountLookupType::singleSelect;
    AccountLookupSubType subtype = AccountLookupSubType::all;
    std::optional<std::vector<std::int64_t>> advisedAccountIDs;

    // `delegate` must implement AccountLookupViewControllerDelegate; nullptr unsets it.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }

    // Lays out the view for the mode, builds the tree and selects the advised accounts.
    void load();
    // Loads (when not yet), then runs the window modally until it closes;
    // the window opens at the control when there is one.
    int runModal(const QWidget* control = nullptr);

    void buildTree();
    void updateSelectButton();
    void selectionChanged();
    void selectBtnAction();
    // The double click on a row.
    void doubleClicked(const QModelIndex& index);
    // The text of an account row.
    QString accountText(const Account& account) const;

    const FilteredUserGroup* entryPoint() const { return tree_.entryPoint.get(); }
    bool showCurrency() const { return tree_.showCurrency; }
    const std::set<std::int64_t>& selectAccountIDs() const { return selectAccountIDs_; }
    // The node of a row of the outline.
    std::optional<AccountLookupNode> nodeAt(const QModelIndex& index) const;
    // The row of an account node, invalid when it has none.
    QModelIndex indexOfAccount(std::int64_t accountID) const;

    FilterView* filterView = nullptr;
    QTreeView* outlineView = nullptr;
    QPushButton* selectButton = nullptr;
    QLabel* emptyLabel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColors();
    void appendRows(QStandardItem& parent, const std::vector<AccountLookupNode>& nodes);
    QStandardItem* makeItem(const AccountLookupNode& node);
    void selectAdvisedAccounts(const FilteredUserGroup& group);
    QModelIndex indexOfRow(std::size_t number) const;
    void closeWindow();

    std::function<std::shared_ptr<DataCache>()> dataCache_;
    WeakDelegate<AccountLookupViewControllerDelegate> delegate_;
    AccountLookupTree tree_;
    std::set<std::int64_t> selectAccountIDs_;
    // The node of each row, by the number the row's item carries.
    std::vector<AccountLookupNode> rowNodes_;
    QStandardItemModel* model_ = nullptr;
    bool loaded_ = false;
    QImage userGroupImage_, userImage_, accountImage_, closeFunds_, openFunds_, linkedAccounts_;
};

} // namespace quantelo
