/*
 * Shows the account tree in an outline and reports the chosen account ids to a delegate. load sets
 * the view up once and calls buildTree, which reruns on each change of the filter text: it takes a
 * new copy of the cache, builds tree_ and fills the model from it. Each model item carries a
 * number that indexes rowNodes_, whose entries point into tree_, so the tree, the numbers and the
 * rows must always be replaced together. Selection changes go through nodeAt to collect ids in
 * selectAccountIDs_, which the button hands over; a double click uses the clicked row alone.
 */
#include "lookup/accounts/AccountLookupViewController.h"

#include "accounts/Account.h"
#include "accounts/User.h"
#include "accounts/UserGroup.h"
#include "cache/DataCache.h"
#include "controls/inputs/FilterView.h"
#include "controls/inputs/KXTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "workspace/containers/ModalWindowController.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace quantelo {

namespace {

// The item data role that holds a row's index in rowNodes_.
constexpr int kNodeRole = Qt::UserRole + 1;

QString accountLookupText(const char* key) { return QString::fromStdString(localized(key)); }

} // namespace

AccountLookupViewController::AccountLookupViewController(
    std::function<std::shared_ptr<DataCache>()> dataCache, QWidget* parent)
    : QWidget(parent), dataCache_(std::move(dataCache)) {
    userGroupImage_ = namedImage(QStringLiteral("userGroup"));
    userImage_ = namedImage(QStringLiteral("user"));
    accountImage_ = namedImage(QStringLiteral("userLoginInfo"));
    closeFunds_ = namedImage(QStringLiteral("closeFundsIcon"));
    openFunds_ = namedImage(QStringLiteral("openFundsIcon"));
    linkedAccounts_ = namedImage(QStringLiteral("linkedAccountsIcon"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    filterView = new FilterView(this);
    filterView->searchField()->setObjectName("AccountLookupFilterField");
    filterView->closeButton()->hide();
    // Key presses in the field go to the field first, so Escape is caught by eventFilter rather
    // than by keyPressEvent.
    filterView->searchField()->installEventFilter(this);
    layout->addWidget(filterView);

    model_ = new QStandardItemModel(this);
    outlineView = new QTreeView(this);
    outlineView->setObjectName("AccountLookupOutline");
    outlineView->setModel(model_);
    outlineView->setHeaderHidden(true);
    outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outlineView->setUniformRowHeights(true);
    layout->addWidget(outlineView, 1);
    // A child of the viewport, so the text lies over the empty outline instead of taking a place
    // in the layout.
    emptyLabel = new QLabel(accountLookupText("AccountLookup.NoAccountsToDisplay"), outlineView->viewport());
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLabel->hide();

    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    selectButton = new QPushButton(this);
    selectButton->setObjectName("AccountLookupSelectButton");
    bottom->addWidget(selectButton);
    layout->addLayout(bottom);
    resize(360, 420);

    connect(filterView->searchField(), &QLineEdit::textChanged, this, [this] { buildTree(); });
    connect(selectButton, &QPushButton::clicked, this, [this] { selectBtnAction(); });
    connect(outlineView, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { doubleClicked(index); });
    // The selection model exists only once setModel has run, so this connection has to come after
    // it. Later builds clear and refill the same model, which keeps the connection alive.
    connect(outlineView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
}

AccountLookupViewController::~AccountLookupViewController() = default;

// Each palette is copied, changed in one role and set again, which leaves its other colors as they
// were. Without the automatic background fill, a widget placed inside another would not paint its
// window color.
void AccountLookupViewController::applyColors() {
    const Colors& colors = Colors::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.darkBackgroundColor());
    setPalette(palette);
    setAutoFillBackground(true);
    QPalette outline = outlineView->palette();
    outline.setColor(QPalette::Base, colors.windowsBackground());
    outlineView->setPalette(outline);
    QPalette button = selectButton->palette();
    button.setColor(QPalette::ButtonText, colors.buttonTextColor());
    selectButton->setPalette(button);
}

// Only the first call has an effect, so runModal can follow an explicit load without rebuilding
// the tree. The mode is applied to the button and the outline here, so a later change of type
// would not reach them.
void AccountLookupViewController::load() {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    applyColors();
    ThemeFollower::follow(*this, [this] { applyColors(); });
    const bool multi = type == AccountLookupType::multiSelect;
    selectButton->setVisible(multi);
    outlineView->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
    buildTree();
    if (tree_.entryPoint) {
        // Needs the rows to exist, so it follows buildTree. It runs only on loading; a rebuild
        // after a filter change starts with nothing selected.
        selectAdvisedAccounts(*tree_.entryPoint);
    }
}

// With currencies shown, an account "Main" in USD reads "Main [USD]". Multi-asset accounts and
// those without a currency keep the bare name. The flag comes from tree_, so the tree has to be
// assigned before any row is made.
QString AccountLookupViewController::accountText(const Account& account) const {
    const QString name = QString::fromStdString(account.name);
    const std::string currency = AccountLookupTree::currency(account);
    if (tree_.showCurrency && !account.isMultiAsset() && !currency.empty()) {
        return name + " [" + QString::fromStdString(currency) + "]";
    }
    return name;
}

// Makes the item for a node and, by recursion through appendRows, everything below it. The caller
// takes ownership by appending the item to a parent.
QStandardItem* AccountLookupViewController::makeItem(const AccountLookupNode& node) {
    auto* item = new QStandardItem();
    item->setEditable(false);
    // The number is the size before the push, which is the index the node is about to get. A
    // parent is numbered before its children: a group with one user and two accounts takes 0, 1, 2
    // and 3. The node must not be a reference into rowNodes_, because the recursion grows that
    // vector.
    item->setData(static_cast<qulonglong>(rowNodes_.size()), kNodeRole);
    rowNodes_.push_back(node);
    QImage image;
    if (const auto* group = std::get_if<FilteredUserGroup*>(&node)) {
        image = (*group)->isLinkedGroup ? linkedAccounts_ : userGroupImage_;
        item->setText(QString::fromStdString((*group)->userGroup->groupName));
        appendRows(*item, (*group)->sortedArray);
    } else if (const auto* user = std::get_if<FilteredUser*>(&node)) {
        image = userImage_;
        item->setText(QString::fromStdString((*user)->user->name));
        // The user owns its accounts through unique pointers, so a temporary list of plain
        // pointers is made in the form appendRows takes. Only the list is temporary; the nodes it
        // points to stay in tree_.
        std::vector<AccountLookupNode> accounts;
        for (const auto& account : (*user)->accounts) {
            accounts.emplace_back(account.get());
        }
        appendRows(*item, accounts);
    } else {
        const Account& account = *std::get<FilteredAccount*>(node)->account;
        image = account.accountType == AccountType::openFund     ? openFunds_
                : account.accountType == AccountType::closedFund ? closeFunds_
                                                                 : accountImage_;
        item->setText(accountText(account));
    }
    if (!image.isNull()) {
        item->setIcon(QIcon(QPixmap::fromImage(image)));
    }
    return item;
}

void AccountLookupViewController::appendRows(QStandardItem& parent,
                                             const std::vector<AccountLookupNode>& nodes) {
    for (const auto& node : nodes) {
        parent.appendRow(makeItem(node));
    }
}

// Rebuilds everything from the current cache and filter text. Pointers obtained from nodeAt or
// entryPoint before the call are dangling afterwards.
void AccountLookupViewController::buildTree() {
    // The selection belongs to the old rows. The signals are blocked below, so the ids and the
    // button have to be reset by hand.
    selectAccountIDs_.clear();
    updateSelectButton();
    const std::string filter = filterView->searchField()->text().toUpper().toStdString();
    const auto cache = dataCache_ ? dataCache_() : nullptr;
    // Without a cache the source is empty, but build still makes a root node, so entryPoint can be
    // dereferenced below.
    const AccountLookupSource source = cache ? AccountLookupSource::fromCache(*cache) : AccountLookupSource{};
    tree_ = AccountLookupTree::build(source, subtype, filter, localized("AccountLookup.Linked accounts"));
    // The old nodes are already gone while rowNodes_ still points to them. Blocking the selection
    // signals keeps selectionChanged from looking up such a node before both the model and
    // rowNodes_ are cleared.
    const QSignalBlocker quiet(outlineView->selectionModel());
    model_->clear();
    rowNodes_.clear();
    appendRows(*model_->invisibleRootItem(), tree_.entryPoint->sortedArray);
    outlineView->expandAll();
    const bool empty = tree_.entryPoint->sortedArray.empty();
    emptyLabel->setVisible(empty);
    emptyLabel->setGeometry(outlineView->viewport()->rect());
}

// The result points into tree_ and is good only until the next build. An invalid index or a number
// beyond the list gives no node.
std::optional<AccountLookupNode> AccountLookupViewController::nodeAt(const QModelIndex& index) const {
    if (!index.isValid()) {
        return std::nullopt;
    }
    const auto number = index.data(kNodeRole).toULongLong();
    if (number >= rowNodes_.size()) {
        return std::nullopt;
    }
    return rowNodes_[number];
}

QModelIndex AccountLookupViewController::indexOfRow(std::size_t number) const {
    // The search starts at the first top-level row, descends into all children and stops at the
    // first hit, as numbers are unique. The value is cast to the type makeItem stored, so the
    // exact comparison is between like types.
    const auto found = model_->match(model_->index(0, 0), kNodeRole, static_cast<qulonglong>(number), 1,
                                     Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.front();
}

// Returns the first match in row order. An account listed both in its own group and among the
// linked ones gives the row in its group, because the linked group is appended last.
QModelIndex AccountLookupViewController::indexOfAccount(std::int64_t accountID) const {
    for (std::size_t i = 0; i < rowNodes_.size(); ++i) {
        const auto* account = std::get_if<FilteredAccount*>(&rowNodes_[i]);
        if (account != nullptr && (*account)->account->accountID == accountID) {
            return indexOfRow(i);
        }
    }
    return {};
}

// Walks the group's own accounts, then those of its users, then its subgroups, which include the
// linked group. Ids that are not in the tree are passed over silently.
void AccountLookupViewController::selectAdvisedAccounts(const FilteredUserGroup& group) {
    if (!advisedAccountIDs || advisedAccountIDs->empty()) {
        return;
    }
    const std::set<std::int64_t> advised(advisedAccountIDs->begin(), advisedAccountIDs->end());
    const auto select = [this, &advised](const std::vector<std::unique_ptr<FilteredAccount>>& accounts) {
        for (const auto& node : accounts) {
            if (!advised.count(node->account->accountID)) {
                continue;
            }
            for (std::size_t i = 0; i < rowNodes_.size(); ++i) {
                const auto* account = std::get_if<FilteredAccount*>(&rowNodes_[i]);
                // Compares node addresses, not account ids, so an account that appears twice has
                // each of its rows selected once, by its own node.
                if (account == nullptr || *account != node.get()) {
                    continue;
                }
                if (const QModelIndex row = indexOfRow(i); row.isValid()) {
                    outlineView->scrollTo(row);
                    // Select adds to what is already selected, so earlier advised rows stay. Each
                    // call also triggers selectionChanged, which keeps the ids and the button up
                    // to date.
                    outlineView->selectionModel()->select(row, QItemSelectionModel::Select);
                }
            }
        }
    };
    select(group.accounts);
    for (const auto& user : group.users) {
        select(user->accounts);
    }
    for (const auto& subgroup : group.userGroups) {
        selectAdvisedAccounts(*subgroup);
    }
}

// Collects the ids anew from the whole selection instead of applying the difference. The set
// removes duplicates: a group of three accounts selected together with one of those accounts
// counts as three.
void AccountLookupViewController::selectionChanged() {
    selectAccountIDs_.clear();
    for (const QModelIndex& index : outlineView->selectionModel()->selectedRows()) {
        if (const auto node = nodeAt(index)) {
            const auto ids = accountIDsOfNode(*node);
            selectAccountIDs_.insert(ids.begin(), ids.end());
        }
    }
    updateSelectButton();
}

// With three ids the title ends in " [3]"; with none it has no number and the button is disabled.
void AccountLookupViewController::updateSelectButton() {
    const std::size_t count = selectAccountIDs_.size();
    QString title = accountLookupText("AccountLookup.Select");
    if (count >= 1) {
        title += QStringLiteral(" [%1]").arg(count);
    }
    selectButton->setText(title);
    selectButton->setEnabled(count >= 1);
}

void AccountLookupViewController::selectBtnAction() {
    if (auto* host = delegate_.get()) {
        // The ids come out of the set in ascending order, not in the order of the rows or of the
        // clicks.
        host->didSelectAccounts(std::vector<std::int64_t>(selectAccountIDs_.begin(), selectAccountIDs_.end()),
                                true);
    }
    closeWindow();
}

void AccountLookupViewController::doubleClicked(const QModelIndex& index) {
    const auto node = nodeAt(index);
    if (!node) {
        return;
    }
    std::vector<std::int64_t> ids = accountIDsOfNode(*node);
    // Single selection keeps only the first id, so a double click on a group with accounts 7, 9
    // and 12 reports 7. With multiple selection all of the row's accounts are reported, whatever
    // else is selected.
    if (type == AccountLookupType::singleSelect && ids.size() > 1) {
        ids.erase(ids.begin() + 1, ids.end());
    }
    if (auto* host = delegate_.get()) {
        host->didSelectAccounts(ids, true);
    }
    closeWindow();
}

void AccountLookupViewController::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closeWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AccountLookupViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filterView->searchField() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeWindow();
        // Returning true consumes the key, so the field does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AccountLookupViewController::closeWindow() {
    // A widget that is not inside another window is its own window(), and then nothing is closed.
    if (QWidget* shown = window(); shown != this) {
        shown->close();
    }
}

int AccountLookupViewController::runModal(const QWidget* control) {
    load();
    // The controller lives on the stack and refers to this widget, so it lasts exactly as long as
    // the modal run.
    ModalWindowController controller(*this);
    controller.setWindowTitle(accountLookupText("AccountLookup.accountLookup"));
    // The object name is derived from the title and the accessible name from the object name, so
    // these three calls must keep their order.
    controller.setObjectName(controller.windowTitle() + "_windowID");
    controller.setAccessibleName(controller.objectName());
    return controller.runModal(control);
}

} // namespace quantelo
