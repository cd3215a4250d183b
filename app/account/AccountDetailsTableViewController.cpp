/*
 * Shows one account's figures in a grouped table, with a toolbar that holds an account selector
 * and a drop-down of the account's assets. A choice in either one ends in the adapter's
 * setAccount; store and session notifications later refresh the values through updateValues. Rows
 * reach the table through regroup, which asks the adapter for its filled groups and hands them
 * over. The adapter's account and asset account are the state that decides which asset a refresh
 * reads. Notification handlers and both choices run on the main thread.
 */
#include "account/AccountDetailsTableViewController.h"

#include "account/AccountDetailsTableAdapter.h"
#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/inputs/KXPopUpButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"

#include <QAction>
#include <QCollator>
#include <QInputEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace quantelo {

namespace {

// Builds the text from the language in use at the call, so a caller that stores the result keeps
// that wording.
QString accountDetailsText(std::string_view key) { return QString::fromStdString(localized(key)); }

// Both conditions must hold: a multi-asset account with two assets offers a choice, one with a
// single asset does not, and neither does another account type holding three.
bool hasAssetChoice(const Account& account) {
    return account.assetAccounts.size() >= 2 && account.accountType == AccountType::multiAsset;
}

} // namespace

// The drop-down is made here and not in viewDidLoad, so methods that use popupButton_ need no null
// check. The account selector is made only during set-up, hence the checks on it elsewhere.
AccountDetailsTableViewController::AccountDetailsTableViewController(const PanelContext& context)
    : TableViewController(context) {
    popupButton_ = new KXPopUpButton(this);
    popupButton_->setGeometry(0, 0, 150, 22);
    popupButton_->setObjectName(QStringLiteral("AccountDetailsAssetPopUp"));
}

// The observers capture this as a raw pointer, so they are dropped first, while the panel's other
// members still exist.
AccountDetailsTableViewController::~AccountDetailsTableViewController() { observers_.clear(); }

// Registers two ways to make the panel under one name: a fresh one is marked as new, a saved one
// is filled from its JSON by decodedPanel. The result is the registry's own answer.
bool AccountDetailsTableViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.makeNew = [](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<AccountDetailsTableViewController>(context);
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<AccountDetailsTableViewController>(context), object);
    };
    return registry.registerPanel(kRegistryName, std::move(factory));
}

// ---- Set-up

void AccountDetailsTableViewController::viewDidLoad() {
    availableAllowAutoResortingDynProperty = false;
    availableShowTotalDynProperty = false;
    // The adapter has to exist before the selector reports its account further down:
    // accountSelected returns at once without one, and the table would start without an account.
    // The panel is both the delegate and the lifetime object, so the adapter stops using it once
    // it is destroyed.
    adapter_ = AccountDetailsTableAdapter::initWithRowDelegate(this, this, panelContext().lookups);
    quickTable()->setAdapter(adapter_);

    TableViewController::viewDidLoad();

    groupByItem->setVisible(false);
    needFilter = false;
    applyFilterAvailability();

    needCount = false;
    setName(accountDetailsText(kIdentifier));
    updateTitle();
    identifierPanel = kIdentifier;
    tableIdentifierPanel = kIdentifier;

    // The account selector: disabled when the main account's workspace is
    // bound to accounts; the choice below runs now, inside the set-up.
    AccountSelectorServices services;
    services.lookups = panelContext().lookups;
    services.notifications = panelContext().notifications;
    selectAccountView_ = new SelectAccountView(std::move(services), toolBar());
    selectAccountView_->setObjectName(QStringLiteral("AccountDetailsAccountSelector"));
    selectAccountView_->setFixedSize(150, 22);
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::shared_ptr<const Account> mainAccount = cache ? cache->mainUsersAccount() : nullptr;
    // A missing cache or main account leaves the selector enabled; only a main account whose rules
    // link the workspace to accounts disables it.
    const bool selectorEnabled = !(mainAccount && mainAccount->rules.allowAccountLinkedWorkspace);
    // Set before the selection is reported, since the report reaches accountSelected through the
    // delegate.
    selectAccountView_->setDelegate(this);
    selectAccountView_->type = AccountLookupType::singleSelect;
    selectAccountView_->makeAccountItems();
    selectAccountView_->subtype = AccountLookupSubType::all;
    selectAccountView_->makeAccountItems();
    selectAccountView_->setAccessibilityPrefix(QString::fromLatin1(kRegistryName));
    selectAccountView_->selectAccountsAndReport(std::vector<std::int64_t>{selectedAccountID}, true);
    // Making the items and showing the account enable the selector: the rule
    // is applied after them.
    selectAccountView_->setIsEnabled(selectorEnabled);

    // Exactly one selectable account hides the selector, as there is nothing to choose. An empty
    // list has size 0 and keeps it shown.
    const bool selectorHidden = selectAccountView_->allAvailableObjects().size() == 1;
    selectorShown_ = !selectorHidden;
    if (linkControl() != nullptr) {
        // The instrument link goes in either case; the account link stays only while the selector
        // is shown.
        linkControl()->styleMask.remove(LinkStyleMask::instrumentLink);
        if (selectorHidden) {
            linkControl()->styleMask.remove(LinkStyleMask::accountLink);
            linkControl()->allowAccountLink = false;
        } else {
            linkControl()->styleMask.insert(LinkStyleMask::accountLink);
        }
    }
    if (selectorHidden) {
        // This can be reversed a moment later: when the account offers several assets, the step
        // posted by setPopupAndToolbarShown shows the toolbar again for the drop-down.
        toolBar()->setToolBarShown(false);
        toolBar()->editable = false;
    } else {
        toolBar()->setToolBarShown(true);
    }

    // Qt hides a widget when its parent changes, so the drop-down appears only if the layout below
    // or a later one includes it.
    popupButton_->setParent(toolBar());
    popupButton_->setFixedSize(150, 22);
    toolBar()->hiddenAble = false;
    // QComboBox emits activated for a choice made by the user and not for setCurrentIndex, so
    // changing the index from code does not come back here as a choice.
    connect(popupButton_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { didSelectItem(index); });
    layoutToolbar();

    QuickTable& table = *quickTable();
    table.setIsGrouped(true);
    table.setShowHeader(false);
    table.setShowTotal(false);
    // The label is added only while the empty view has no layout, so a view that already has
    // content is left as it is.
    if (QWidget* empty = table.emptyContentView(); empty != nullptr && empty->layout() == nullptr) {
        auto* layout = new QVBoxLayout(empty);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(accountDetailsText("panel.emptyText"), empty);
        label->setObjectName(QStringLiteral("AccountDetailsEmptyLabel"));
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    table.setAccessibleName(QStringLiteral("AccountDetailsTableViewController_tableID"));
    table.update();

    buildContextMenu();

    const std::shared_ptr<NotificationCenter>& center = panelContext().notifications;
    // These four events change figures only: the values are refreshed in place and the groups stay
    // as they are.
    for (const std::string& name : {SessionNotification::profitsUpdated(), StoreNotification::orderChange(),
                                    StoreNotification::orderRemoved(), StoreNotification::positionChange()}) {
        observers_.push_back(observe(center, name, [this](const Notification&) {
            assertOnMainThread();
            updateProfitsNotification();
        }));
    }
    // These two can change which rows exist, such as the custom fields, so their handler rebuilds
    // the groups as well.
    for (const std::string& name :
         {StoreNotification::customAccountDataAvailable(), StoreNotification::accountUpdate()}) {
        observers_.push_back(observe(center, name, [this](const Notification&) {
            assertOnMainThread();
            customAccountInfoAvailable();
        }));
    }
    applyBackgroundColor();
}

void AccountDetailsTableViewController::showEvent(QShowEvent* event) {
    TableViewController::showEvent(event);
    showCurrentAssetTitle();
}

// Takes the name from the newest record of the selected account. If the account, its current asset
// or the asset type is absent, the title stays as it was.
void AccountDetailsTableViewController::showCurrentAssetTitle() {
    const std::shared_ptr<const Account> account = panelContext().lookups.account(selectedAccountID);
    if (account && account->currentAsset && account->currentAsset->assetType) {
        setPopupTitle(QString::fromStdString(account->currentAsset->assetType->name));
    }
}

// Can be called again: deleting the old menu also deletes its actions, which are its children. The
// entry is a separate action with the settings item's text that triggers the original, so the
// original keeps its own place and handler.
void AccountDetailsTableViewController::buildContextMenu() {
    delete contextMenu_;
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("AccountDetailsContextMenu"));
    if (QAction* settings = settingsMenuItem()) {
        auto* copy = new QAction(settings->text(), contextMenu_);
        connect(copy, &QAction::triggered, settings, &QAction::trigger);
        contextMenu_->addAction(copy);
    }
}

void AccountDetailsTableViewController::quickTableRowsRightClicked(QuickTable& table, const Rows& rows,
                                                                   const QInputEvent* event) {
    TableViewController::quickTableRowsRightClicked(table, rows, event);
    if (contextMenu_ == nullptr || event == nullptr) {
        return;
    }
    // The cursor position is the fallback for events that are not mouse events; a mouse event
    // gives the exact point of the click.
    QPoint at = QCursor::pos();
    if (const auto* mouse = dynamic_cast<const QMouseEvent*>(event)) {
        at = mouse->globalPosition().toPoint();
    }
    contextMenu_->popup(at);
}

// ---- Colours

void AccountDetailsTableViewController::changeColorTheme() {
    TableViewController::changeColorTheme();
    applyBackgroundColor();
}

void AccountDetailsTableViewController::applyBackgroundColor() {
    // The selector is null until viewDidLoad has made it, and a theme change may come earlier.
    // Set-up calls this method at its end to catch up.
    if (selectAccountView_ != nullptr) {
        QPalette palette = selectAccountView_->palette();
        palette.setColor(QPalette::Window, Colors::shared().color(ColorEntry::ecBackgroundColor));
        selectAccountView_->setPalette(palette);
        selectAccountView_->update();
    }
    popupButton_->changeColorTheme();
}

// ---- Settings

std::optional<GroupPriorities> AccountDetailsTableViewController::groupPriorities() const {
    return GroupPriorities{{EPropertyGroupID::view, 1000},
                           {EPropertyGroupID::colors, 999},
                           {EPropertyGroupID::column, 998},
                           {EPropertyGroupID::row, 997}};
}

// Joins the table's own settings with those of the adapter's rows, in the order of
// propertyHolders, then takes out the ones that have no use in this panel, which shows neither a
// header nor a total.
DynPropertyList AccountDetailsTableViewController::getProperties() {
    DynPropertyList properties = tableProperties(false);
    if (adapter_) {
        for (const auto& holder : adapter_->propertyHolders) {
            for (auto& property : AccountDetailsTableAdapter::propertiesOf(holder)) {
                properties.push_back(std::move(property));
            }
        }
    }
    std::vector<const DynProperty*> removed;
    // With the selector hidden, the user gets no switch for the toolbar's visibility.
    if (selectAccountView_ != nullptr && !selectorShown_) {
        removed.push_back(toolBar()->showToolBarDynProperty().get());
    }
    const QuickTable& table = *quickTable();
    removed.push_back(table.selectedRowDynProperty.get());
    removed.push_back(table.columnsHeaderColorsDynProperty.get());
    removed.push_back(table.rightClickColorsDynProperty.get());
    removed.push_back(table.totalColorsDynProperty.get());
    // Compares addresses, not names or kinds, so exactly the listed objects go and a similar
    // property of a row stays.
    std::erase_if(properties, [&removed](const std::shared_ptr<DynProperty>& property) {
        return property && std::find(removed.begin(), removed.end(), property.get()) != removed.end();
    });
    return properties;
}

// ---- Account and asset

bool AccountDetailsTableViewController::showsAssetChoice() const {
    // Judges by the account the adapter holds, not by the newest record in the cache, so the
    // answer matches what the table shows.
    return adapter_ && adapter_->account && hasAssetChoice(*adapter_->account);
}

void AccountDetailsTableViewController::accountSelected(const std::shared_ptr<const Account>& account,
                                                        bool /*flag*/) {
    assertOnMainThread();
    // An account without a current asset is ignored entirely: the previous account stays in the
    // table and in the drop-down.
    if (!account || !account->currentAsset || !adapter_) {
        return;
    }
    setSelectedAccount(account);
    QStringList titles;
    // Without a choice the titles stay empty, and that emptiness is what hides the drop-down
    // below.
    if (hasAssetChoice(*account)) {
        for (const auto& [assetID, asset] : account->assetAccounts) {
            (void)assetID;
            if (asset && asset->assetType) {
                const QString title = QString::fromStdString(asset->assetType->name);
                // Two assets of the same name give one entry, because a choice is later resolved
                // by name.
                if (!titles.contains(title)) {
                    titles.push_back(title);
                }
            }
        }
        // As a file browser orders names; the C locale would order by code
        // points alone, so it borrows English rules.
        QLocale locale;
        if (locale.language() == QLocale::C) {
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        }
        QCollator collator(locale);
        // Digits compare as numbers, so "Asset 2" comes before "Asset 10"; plain text order would
        // put "Asset 10" first.
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(titles.begin(), titles.end(),
                  [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    }
    popupButton_->clear();
    popupButton_->addItems(titles);
    setPopupAndToolbarShown(!titles.isEmpty());
    const std::shared_ptr<const AssetType>& type = account->currentAsset->assetType;
    // Comes after the entries are filled, because setPopupTitle looks the name up among them. An
    // asset without a type shows the fixed text "errorType".
    setPopupTitle(type ? QString::fromStdString(type->name) : QStringLiteral("errorType"));

    // The groups again once the posted values are in: the risk limits and the
    // day-trading rows are placed by their values.
    QPointer<AccountDetailsTableViewController> weak(this);
    adapter_->setAccount(account, account->currentAsset, [weak] {
        if (weak) {
            weak->regroup();
        }
    });
    // Places the rows at once with cleared values, so the table does not wait for the posted
    // update; the callback above then places them again by the real values.
    regroup();
}

// Posted because accountSelected also runs in the middle of viewDidLoad: the change then comes
// after the set-up has decided on the toolbar and is not overwritten by it. The weak pointer
// covers a panel closed before the step runs. A false value hides the drop-down but leaves the
// toolbar as it is.
void AccountDetailsTableViewController::setPopupAndToolbarShown(bool shown) {
    QPointer<AccountDetailsTableViewController> weak(this);
    MainQueue::async([weak, shown] {
        if (!weak) {
            return;
        }
        weak->popupShown_ = shown;
        if (shown) {
            weak->toolBar()->setToolBarShown(true);
        }
        weak->layoutToolbar();
    });
}

void AccountDetailsTableViewController::layoutToolbar() {
    // The toolbar shows every view it lays out: only the shown ones are given.
    ToolBarView& bar = *toolBar();
    bar.allViews.clear();
    // The order of the pairs is the order in the bar: selector first, then the drop-down. A view
    // left out of allViews has to be hidden by hand, or it would stay visible where it last was.
    for (const auto& [view, shown] : {std::pair<QWidget*, bool>{selectAccountView_, selectorShown_},
                                      std::pair<QWidget*, bool>{popupButton_, popupShown_}}) {
        if (view == nullptr) {
            continue;
        }
        if (shown) {
            bar.allViews.push_back(view);
        } else {
            view->hide();
        }
    }
    bar.layoutItems();
}

// An entry with exactly this text is selected; otherwise the text becomes the placeholder with no
// entry selected. With "EUR" and "USD" listed, "USD" selects index 1, while "GBP" gives -1 and is
// shown as the placeholder. An account without a choice has no entries, so its asset name takes
// the second way.
void AccountDetailsTableViewController::setPopupTitle(const QString& title) {
    const int index = popupButton_->findText(title);
    if (index >= 0) {
        popupButton_->selectItemAtIndex(index);
        return;
    }
    popupButton_->setCurrentIndex(-1);
    popupButton_->setPlaceholderText(title);
}

// The counterpart of setPopupTitle: index -1 means the title is held in the placeholder.
QString AccountDetailsTableViewController::popupTitle() const {
    return popupButton_->currentIndex() >= 0 ? popupButton_->currentText() : popupButton_->placeholderText();
}

void AccountDetailsTableViewController::didSelectItem(int index) {
    assertOnMainThread();
    if (index < 0 || index >= popupButton_->count() || !adapter_) {
        return;
    }
    popupButton_->selectItemAtIndex(index);
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::shared_ptr<const Account> account = panelContext().lookups.account(selectedAccountID);
    if (!cache || !account) {
        return;
    }
    // The entry holds only a name, so it goes from name to asset type through the cache, and from
    // the type's ID to the asset account of this account. A failed step leaves the adapter on its
    // present asset.
    const auto type =
        cache->assetTypeByNameDictionary.valueForKey(popupButton_->itemText(index).toStdString());
    if (!type || !*type) {
        return;
    }
    const auto asset = account->assetAccounts.find((*type)->assetID);
    if (asset == account->assetAccounts.end() || !asset->second) {
        return;
    }
    adapter_->setAccount(account, asset->second);
    quickTable()->update();
}

// ---- Refreshes

void AccountDetailsTableViewController::updateProfitsNotification() {
    if (!adapter_ || !adapter_->account) {
        return;
    }
    // Reads the account anew by its ID, as the adapter's own record may be older than the event.
    const std::shared_ptr<const Account> account = panelContext().lookups.account(selectedAccountID);
    if (!account) {
        return;
    }
    const std::shared_ptr<const AssetAccount> asset = shownAssetOf(*account);
    if (!asset) {
        return;
    }
    adapter_->updateValues(account, asset);
    quickTable()->update();
}

std::shared_ptr<const AssetAccount>
AccountDetailsTableViewController::shownAssetOf(const Account& account) const {
    if (!showsAssetChoice()) {
        return account.currentAsset;
    }
    // The chosen asset in the account's newest record.
    if (!adapter_->assetAccount) {
        return nullptr;
    }
    // Looks up by asset ID, so a refresh stays on the asset the user chose and does not jump to
    // the current one. If the newest record no longer has that asset, the result is null and the
    // callers leave the values unchanged.
    const auto found = account.assetAccounts.find(adapter_->assetAccount->assetID);
    return found != account.assetAccounts.end() ? found->second : nullptr;
}

void AccountDetailsTableViewController::customAccountInfoAvailable() {
    if (!adapter_ || !adapter_->account) {
        return;
    }
    const std::shared_ptr<const Account> account = panelContext().lookups.account(selectedAccountID);
    // With a choice, a missing asset ends the call before the groups are touched. Without one, the
    // groups are rebuilt even if no new values could be read.
    if (showsAssetChoice()) {
        const std::shared_ptr<const AssetAccount> asset = account ? shownAssetOf(*account) : nullptr;
        if (!asset) {
            return;
        }
        adapter_->updateValues(account, asset);
    } else if (account && account->currentAsset) {
        adapter_->updateValues(account, account->currentAsset);
    }
    // Follows updateValues because rows such as the risk limits are placed according to the values
    // just set.
    regroup();
}

// The adapter leaves hidden rows out while it fills the groups, so a switch takes effect only
// through a rebuild.
void AccountDetailsTableViewController::dualRowVisibilityChanged(DualRow& /*row*/) { regroup(); }

void AccountDetailsTableViewController::regroup() {
    if (!adapter_) {
        return;
    }
    QuickTable& table = *quickTable();
    std::vector<TableGroup> groups = adapter_->rebuildRows();
    // Read before the groups are moved into the table, since the vector's content is not to be
    // relied on after the move. No groups, as when no account is set or every row is hidden,
    // brings up the empty text.
    table.setEmptyContentIsHidden(!groups.empty());
    // Sets the row count by the grouped rule and marks the selection for
    // recalculation when the count changed.
    table.setTableGroups(std::move(groups));
    table.layoutColumns();
    table.update();
}

} // namespace quantelo
