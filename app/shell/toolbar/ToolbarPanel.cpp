/*
 * Lets the user pick the toolbar's account and asset, lists that account's figures and serves as
 * the source for dragging a figure out. A choice is first written to the toolbar preferences, then
 * account and asset are read back from the toolbar widget, pushed into its details adapter, and
 * the table and the widget are refreshed from there. The table's cells and group adapters hold
 * references into data owned by the adapter and by the panel, so the table has to be rebuilt
 * whenever that data is replaced. An event monitor closes the panel on presses elsewhere.
 */
#include "shell/toolbar/ToolbarPanel.h"

#include "account/AccountDetailsTableAdapter.h"
#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "controls/views/ColoredView.h"
#include "controls/views/ToolbarDraggingView.h"
#include "controls/views/ToolbarTableGroup.h"
#include "controls/views/ToolbarTableView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/DisclosureArrow.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "settings/Settings.h"
#include "shell/toolbar/ToolbarWidgetControl.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "workspace/PanelContext.h"
#include "workspace/records/ToolbarPreferences.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace quantelo {

namespace {

void setLabelColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

void setWindowColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    // Both roles are set because an ordinary widget fills its background from Window, while the
    // viewport of an item view uses Base.
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A group of the account's figures as the table sees it: its title and, as
// objects, its rows' keys.
class AccountGroupRows final : public ToolbarTableGroup {
public:
    // Keeps a reference and no copy: the group lives in the panel's groups_, which must neither be
    // changed in size nor cleared while this adapter is in use. Opening or closing a group through
    // the adapter writes straight into that element.
    explicit AccountGroupRows(TableGroup& group) : group_(group) {}
    QString title() const override { return group_.name; }
    bool isOpen() const override { return group_.isOpen; }
    void setOpen(bool open) override { group_.isOpen = open; }
    bool isExpandable() const override { return group_.isExpandable; }
    std::vector<QString> objects() const override {
        std::vector<QString> keys;
        for (const RowItemPtr& row : group_.objects) {
            // Null rows and rows without a name/value line are left out, so the result can be
            // shorter than the group's own list, and its positions must not be used as indexes
            // into it.
            if (const DualRow* line = row ? row->dualRowObject() : nullptr) {
                keys.push_back(QString::fromStdString(line->key));
            }
        }
        return keys;
    }
    TableGroup& group() const { return group_; }

private:
    TableGroup& group_;
};

// A group row: its arrow and title on the group band.
class ToolbarPanelGroupCell final : public ColoredView {
public:
    // Arrow and title are read once, at construction. A group that opens or closes gets its new
    // arrow from the new cell rebuildRows makes.
    ToolbarPanelGroupCell(const TableGroup& group, QWidget* parent) : ColoredView(parent) {
        setBackgroundColor(Colors::shared().color(ColorEntry::groupByRowBackgroundColor));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 0, 4, 0);
        auto* arrow = new QLabel(this);
        arrow->setObjectName(QStringLiteral("group_") + group.name);
        arrow->setPixmap(QPixmap::fromImage(disclosureArrow(group.isOpen)));
        auto* title = new QLabel(group.name, this);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        setLabelColor(title, Colors::shared().color(ColorEntry::columnTextColor));
        row->addWidget(arrow);
        row->addWidget(title, 1);
        // The cell lies on top of the list's row, so without this it would take the clicks meant
        // for the table underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

// A name/value row: the caption at the left, the value at the right.
class ToolbarDualCellsView final : public QWidget {
public:
    // The item is held by reference and read again on each configure, which is how new values show
    // up without a new cell. It has to outlive the cell.
    ToolbarDualCellsView(DualRowItem& item, QWidget* parent) : QWidget(parent), item_(item) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 8, 0);
        firstTextField = new QLabel(this);
        secondTextField = new QLabel(this);
        secondTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(firstTextField, 1);
        row->addWidget(secondTextField);
        // Presses must reach the table below, which starts the drag of a row from its own mouse
        // handlers.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        configure();
    }

    // Serves both the first fill and later refreshes. The item must have a line, which is
    // dereferenced unchecked; a missing overview gives an empty tooltip, and a missing value an
    // empty text.
    void configure() {
        const DualRow& line = *item_.line();
        const QString overview = line.overview ? QString::fromStdString(*line.overview) : QString();
        firstTextField->setText(QString::fromStdString(line.name));
        setLabelColor(firstTextField, Colors::shared().color(ColorEntry::columnTextColor));
        firstTextField->setToolTip(overview);
        firstTextField->setObjectName(QStringLiteral("header_") + QString::fromStdString(line.key));
        const std::optional<std::string>& value = item_.value() ? item_.value()->stringValue() : std::nullopt;
        secondTextField->setText(value ? QString::fromStdString(*value) : QString());
        setLabelColor(secondTextField, item_.valueColor());
        secondTextField->setToolTip(overview);
        // The names are built from the row's key, so they stay the same when the caption is
        // translated: the key "abc" gives "header_abc" and "value_abc".
        secondTextField->setObjectName(QStringLiteral("value_") + QString::fromStdString(line.key));
    }

    QLabel* firstTextField = nullptr;
    QLabel* secondTextField = nullptr;

private:
    DualRowItem& item_;
};

// The table of the panel: groups and rows dressed in their cells, rows
// dragged out with their key.
class ToolbarPanelTable final : public ToolbarTableView {
public:
    ToolbarPanelTable(ToolbarPanel& panel, QWidget* parent) : ToolbarTableView(parent), panel_(panel) {
        setSelectionMode(QAbstractItemView::NoSelection);
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
    }

    // Owns the adapters; the groups list of the table holds plain pointers to them, so they may go
    // only once that list is replaced or no longer read.
    std::vector<std::unique_ptr<AccountGroupRows>> adapters;
    std::vector<DualRowItem*> rowItems; // per row; null for a group row

    // The base class first turns the open and closed groups into list rows; this pass then puts a
    // cell on each and records its item. Afterwards rowItems has one entry for each list row, an
    // invariant that refreshValues and mimeDataForRow index by.
    void rebuildRows() override {
        ToolbarTableView::rebuildRows();
        rowItems.assign(innerObjects().size(), nullptr);
        for (std::size_t index = 0; index < innerObjects().size(); ++index) {
            const ToolbarTableRow& row = innerObjects()[index];
            QListWidgetItem* listItem = item(int(index));
            listItem->setText(QString());
            // Only the height matters here; it comes from the panel.
            listItem->setSizeHint(QSize(0, int(panel_.cellHeight)));
            if (row.group != nullptr) {
                listItem->setFlags(Qt::ItemIsEnabled);
                // The downcast holds because reloadTable fills the table's groups with nothing but
                // AccountGroupRows.
                setItemWidget(listItem, new ToolbarPanelGroupCell(
                                            static_cast<AccountGroupRows*>(row.group)->group(), this));
                continue;
            }
            // The row carries just a key. If the adapter has no item for it, the row stays blank
            // and its entry stays null, and mimeDataForRow then refuses to drag it.
            DualRowItem* found = rowFor(row.object);
            rowItems[index] = found;
            listItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
            if (found != nullptr) {
                setItemWidget(listItem, new ToolbarDualCellsView(*found, this));
            }
        }
    }

    void refreshValues() {
        for (std::size_t index = 0; index < rowItems.size(); ++index) {
            // Group rows carry another kind of cell and rows without an item carry none; the cast
            // gives null for both, so they are skipped. Rows are neither added nor removed, which
            // makes this the cheap path for new values.
            if (auto* cell = dynamic_cast<ToolbarDualCellsView*>(itemWidget(item(int(index))))) {
                cell->configure();
            }
        }
    }

protected:
    // A row leaves the table once the pointer moved far enough with the
    // button held; a group row stays.
    void mousePressEvent(QMouseEvent* event) override {
        // Both another button and a press below the last row give -1, since an invalid index has
        // row -1. The move handler takes -1 as nothing to drag.
        pressRow_ = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()).row() : -1;
        pressPoint_ = event->position().toPoint();
        ToolbarTableView::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        // The distance is the sum of both axes: with a start distance of 10, moving 6 across and 4
        // down starts the drag, while 6 and 3 does not. The base handler is not called, so the
        // list view does not begin a drag of its own.
        if (pressRow_ < 0 || !(event->buttons() & Qt::LeftButton) ||
            (event->position().toPoint() - pressPoint_).manhattanLength() <
                QApplication::startDragDistance()) {
            return;
        }
        const int row = pressRow_;
        // Cleared before the drag begins, so that further moves of the same press cannot start a
        // second one. A group row also ends here: it yields no data, and the press is spent.
        pressRow_ = -1;
        std::unique_ptr<QMimeData> data = panel_.mimeDataForRow(row);
        if (!data) {
            return;
        }
        auto* drag = new QDrag(this);
        // The drag takes ownership of the data, hence the release.
        drag->setMimeData(data.release());
        const QPixmap picture = panel_.dragPicture(row);
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
        // exec returns only when the drag has ended, whether by a drop or by cancelling, so the
        // start and end notifications come in pairs. The reload follows last, since it destroys
        // the cells, including the one the picture was taken from.
        panel_.postDragging(true);
        drag->exec(Qt::CopyAction);
        panel_.postDragging(false);
        panel_.reloadTable();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        pressRow_ = -1;
        ToolbarTableView::mouseReleaseEvent(event);
    }

private:
    // The pointer returned belongs to the widget's adapter and is kept in rowItems and in the
    // cell. An adapter that replaces its items therefore calls for a rebuild of the table before
    // the next refresh. Without a widget or adapter the result is null.
    DualRowItem* rowFor(const QString& key) const {
        ToolbarWidgetControl* widget = panel_.toolbarWidget;
        if (widget == nullptr || !widget->accountDetailsTableAdapter) {
            return nullptr;
        }
        const auto& rows = widget->accountDetailsTableAdapter->accountRowItemsDictionary;
        const auto found = rows.find(key.toStdString());
        return found == rows.end() ? nullptr : found->second.get();
    }

    ToolbarPanel& panel_;
    int pressRow_ = -1;
    QPoint pressPoint_;
};

QString panelText(const char* key, const char* english) {
    return QString::fromStdString(LanguageSwitch::localizedString(key, english));
}

} // namespace

// The panel is a window of its own, with the toolbar's window as its parent, so it is destroyed
// along with that window at the latest. The widget is not its parent, which is why later methods
// check toolbarWidget for null.
ToolbarPanel::ToolbarPanel(ToolbarWidgetControl& widget)
    : QWidget(widget.window(), Qt::Tool | Qt::FramelessWindowHint), toolbarWidget(&widget) {
    assertOnMainThread();
    setObjectName(QStringLiteral("ToolbarWidgetWindowAccessibilityID"));
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    const PanelContext& context = widget.context();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);

    auto* accountRow = new QHBoxLayout;
    AccountSelectorServices services;
    services.lookups = context.lookups;
    services.notifications = context.notifications;
    const std::shared_ptr<Settings> settings = context.settings;
    // The cache of the session logged in when it is asked (a reconnect
    // brings a fresh one).
    services.tradingAccount = [settings, lookups = context.lookups]() -> std::int64_t {
        const std::shared_ptr<DataCache> cache = lookups.dataCache();
        // Without settings or a cache the answer is -1, the same value that stands for no stored
        // account further down.
        return settings && cache ? settings->tradingAccount(*cache) : -1;
    };
    selectAccountControl = new SelectAccountView(std::move(services), this);
    selectAccountControl->setObjectName(QStringLiteral("widgetSelectedAccountAccessibilityID"));
    selectAccountControl->type = AccountLookupType::singleSelect;
    selectAccountControl->subtype = AccountLookupSubType::all;
    selectAccountControl->makeAccountItems();
    accountLinkButton = new QPushButton(this);
    accountLinkButton->setObjectName(QStringLiteral("AccountWidgetAccountLinkBtn"));
    accountLinkButton->setFlat(true);
    accountLinkButton->setFixedSize(28, 28);
    accountLinkButton->setToolTip(
        panelText("toolbarAccountLinkTooltip", "Link panels to the toolbar account"));
    connect(accountLinkButton, &QPushButton::clicked, this, [this] { accountButtonClicked(); });
    accountRow->addWidget(selectAccountControl, 1);
    accountRow->addWidget(accountLinkButton);
    column->addLayout(accountRow);

    selectAsset = new QComboBox(this);
    selectAsset->setObjectName(QStringLiteral("widgetSelectedAssetAccessibilityID"));
    // The activated signal comes only from the user's choice. The clearing, filling and selecting
    // in reloadAssets does not emit it, so rebuilding the list never writes to the preferences.
    connect(selectAsset, &QComboBox::activated, this, [this] { changeAsset(); });
    column->addWidget(selectAsset);

    auto* table = new ToolbarPanelTable(*this, this);
    tableView = table;
    column->addWidget(table, 1);

    updateAccountLinkButton();
    reloadTable();
    // Set only now because accountSelected reloads the table and the asset list, and both must
    // exist by the time the selection below is reported.
    selectAccountControl->setDelegate(this);
    // The stored toolbar account when the cache knows it, else the settings'
    // trading account; either is reported back and bound.
    const ToolbarPreferences* toolbar = widget.preferences();
    const std::shared_ptr<DataCache> cache = context.lookups.dataCache();
    std::int64_t shown = -1;
    bool flag = true;
    // With a stored account 7 that the cache knows, 7 is shown. If nothing is stored (-1) or the
    // cache lacks it, the settings' account is used, and without settings or a cache -1 remains.
    if (toolbar != nullptr && toolbar->widgetAccountID != -1 && cache &&
        cache->accountsDictionary.valueForKey(toolbar->widgetAccountID)) {
        shown = toolbar->widgetAccountID;
        flag = false;
    } else if (settings && cache) {
        shown = settings->tradingAccount(*cache);
    }
    selectAccountControl->selectAccountsAndReport(std::vector<std::int64_t>{shown}, flag);
    // accountSelected can return before it reaches the asset list, so the list and the visibility
    // of the account controls are settled here in any case.
    reloadAssets();
    themeObserver_ = observeColorTheme([this](const Notification&) { applyTheme(); });
    applyTheme();
}

// The monitor goes first, so its handlers are gone before the panel's members and child widgets
// are.
ToolbarPanel::~ToolbarPanel() { eventMonitor_.reset(); }

// Each showing installs a new monitor in place of the former one. Its handlers hold the panel
// weakly and do nothing to it once it is gone.
void ToolbarPanel::showPanel() {
    applyTheme();
    QPointer<ToolbarPanel> weak(this);
    eventMonitor_ = std::make_unique<EventMonitor>(
        EventMask::leftMouseDown | EventMask::rightMouseDown,
        // The application went inactive: the panel closes (unless it may not).
        [weak](QEvent*) {
            if (weak && weak->canClose()) {
                weak->close();
            }
        },
        [weak](QEvent* event) -> QEvent* {
            if (!weak) {
                return event;
            }
            // Finds the top-level widget whose native window received the press. With no match the
            // owner stays null and the press counts as outside.
            QWindow* window = EventMonitor::eventWindow();
            const QWidget* owner = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->windowHandle() == window) {
                    owner = top;
                    break;
                }
            }
            // Its own window, a modal window or a pop-up (the asset list, the
            // account lookup) keeps the panel.
            if (owner == weak.data() ||
                (owner != nullptr && (owner->isModal() || owner->windowModality() != Qt::NonModal ||
                                      (owner->windowFlags() & Qt::Popup) == Qt::Popup))) {
                return event;
            }
            if (weak->canClose()) {
                weak->close();
            }
            // The event is passed on even when it closes the panel, so the same click still
            // reaches the button or view it was aimed at.
            return event;
        });
    eventMonitor_->start();
    show();
    raise();
}

// An open pop-up keeps the panel, as closing it would take the asset list away while the user is
// choosing. So does a toolbar widget that reports isHovered, so a press on it does not close the
// panel from here. If the widget is gone, only the pop-up counts.
bool ToolbarPanel::canClose() const {
    if (QApplication::activePopupWidget() != nullptr) {
        return false;
    }
    return !toolbarWidget || !toolbarWidget->isHovered;
}

void ToolbarPanel::closeEvent(QCloseEvent* event) {
    if (eventMonitor_) {
        // Stopped but not destroyed: close can be called from inside one of the monitor's own
        // handlers, and deleting the monitor here would destroy the function that is still
        // running. showPanel or the destructor replaces it later.
        eventMonitor_->stop();
    }
    QWidget::closeEvent(event);
}

void ToolbarPanel::applyTheme() {
    const Colors& colors = Colors::shared();
    setWindowColor(this, colors.color(ColorEntry::alertBackground));
    setWindowColor(tableView, colors.color(ColorEntry::tableBackgroundColor));
    // The viewport covers the table and has a palette of its own, so colouring the table alone
    // might not show.
    setWindowColor(tableView->viewport(), colors.color(ColorEntry::tableBackgroundColor));
}

void ToolbarPanel::updateAccountLinkButton() {
    const ToolbarWidgetControl* widget = toolbarWidget;
    const std::shared_ptr<DataCache> cache = widget ? widget->context().lookups.dataCache() : nullptr;
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    if (main && main->rules.allowAccountLinkedWorkspace) {
        accountLinkButton->setEnabled(false);
    }
    const ToolbarPreferences* toolbar = widget ? widget->preferences() : nullptr;
    // The state drawn is the effective one that linkActive works out with the cache, which can
    // differ from the stored flag. Without preferences the link shows as inactive.
    const bool active = toolbar != nullptr && toolbar->linkActive(cache.get());
    accountLinkButton->setIcon(QIcon(QPixmap::fromImage(namedImage(
        active ? QStringLiteral("linkAccountActiveHoverDark") : QStringLiteral("linkAccountHoverDark")))));
    accountLinkButton->setProperty("linkActive", active);
}

void ToolbarPanel::accountButtonClicked() {
    ToolbarWidgetControl* widget = toolbarWidget;
    ToolbarPreferences* toolbar = widget ? widget->preferences() : nullptr;
    if (toolbar == nullptr) {
        return;
    }
    const std::shared_ptr<DataCache> cache = widget->context().lookups.dataCache();
    // Only a link the rule and the number of accounts leave to the user
    // changes.
    if (toolbar->linkActive(cache.get()) == toolbar->storedLinkActive) {
        toolbar->storedLinkActive = !toolbar->storedLinkActive;
        if (widget->context().notifications) {
            // Posted after the flag is stored, so that observers reading the preferences find the
            // new value.
            widget->context().notifications->post(accountLinkChangedNotification);
        }
    }
    updateAccountLinkButton();
}

// Reached both from the user's choice and from the selection made in the constructor. A null
// account is ignored and the previous one stays.
void ToolbarPanel::accountSelected(const std::shared_ptr<const Account>& account, bool) {
    ToolbarWidgetControl* widget = toolbarWidget;
    if (!account || widget == nullptr) {
        return;
    }
    currentAccount = account;
    if (ToolbarPreferences* toolbar = widget->preferences()) {
        toolbar->setWidgetAccountID(account->accountID, true, widget->context().lookups.dataCache().get(),
                                    widget->context().notifications);
    }
    // Read back only after the preference is stored, so that account and asset reflect the new
    // choice. If either is missing, the table and the asset list stay as they are.
    const std::shared_ptr<const Account> shown = widget->toolbarAccount();
    const std::shared_ptr<const AssetAccount> asset = widget->toolbarAsset();
    if (!shown || !asset) {
        return;
    }
    if (widget->accountDetailsTableAdapter) {
        // The adapter needs the new account and its values before reloadTable, which asks it for
        // its rows.
        widget->accountDetailsTableAdapter->setAccount(shown, asset);
        widget->accountDetailsTableAdapter->updateValues(shown, asset);
    }
    reloadTable();
    reloadAssets();
    widget->refreshValues(shown, asset, false);
}

// Fills the combo box and assetIDs side by side, so that an entry's index finds its asset in
// changeAsset. Both are emptied first, so an early return leaves no stale pairs behind the hidden
// box.
void ToolbarPanel::reloadAssets() {
    selectAsset->clear();
    assetIDs.clear();
    const ToolbarWidgetControl* widget = toolbarWidget;
    const std::shared_ptr<const Account> account = widget ? widget->toolbarAccount() : nullptr;
    const std::shared_ptr<const AssetAccount> asset = widget ? widget->toolbarAsset() : nullptr;
    const std::shared_ptr<DataCache> cache = widget ? widget->context().lookups.dataCache() : nullptr;
    // With fewer than two accounts there is nothing to choose or link, so the selector and the
    // link button are both hidden.
    const bool several = cache && cache->accountsDictionary.allValues().size() >= 2;
    selectAccountControl->setVisible(several);
    accountLinkButton->setVisible(several);
    if (!account || !asset) {
        selectAsset->setVisible(false);
        return;
    }
    if (account->assetAccounts.size() < 2 || !account->isMultiAsset()) {
        selectAsset->setVisible(false);
        return;
    }
    std::vector<std::shared_ptr<const AssetAccount>> sorted;
    for (const auto& entry : account->assetAccounts) {
        if (entry.second) {
            sorted.push_back(entry.second);
        }
    }
    // Typed assets first, by name descending; equal names keep their order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        // Names Z, A and M come out as Z, M, A, with assets without a type behind them. Two
        // untyped assets compare as equal, which keeps the ordering valid for the sort.
        if (!a->assetType || !b->assetType) {
            return a->assetType != nullptr && b->assetType == nullptr;
        }
        return a->assetType->name > b->assetType->name;
    });
    int selected = 0;
    for (const std::shared_ptr<const AssetAccount>& entry : sorted) {
        if (entry->assetType) {
            selectAsset->addItem(QString::fromStdString(entry->assetType->name));
        }
        // The ID is added even for an asset without a type, which gets no entry in the box. The
        // indexes still match because the sort put those assets last: two typed and one untyped
        // give two entries and three IDs. Sorting untyped assets elsewhere would shift the pairs.
        assetIDs.push_back(entry->assetID);
        if (entry->assetID == asset->assetID) {
            selected = int(assetIDs.size()) - 1;
        }
    }
    // The limit keeps the index within the box: with two entries, 2 becomes 1. In an empty box it
    // becomes -1, which means no selection.
    selectAsset->setCurrentIndex(std::min(selected, selectAsset->count() - 1));
    selectAsset->setVisible(true);
}

void ToolbarPanel::changeAsset() {
    const int index = selectAsset->currentIndex();
    ToolbarWidgetControl* widget = toolbarWidget;
    // An index of -1 stands for no selection. The upper check protects the lookup in assetIDs.
    if (index < 0 || std::size_t(index) >= assetIDs.size() || widget == nullptr) {
        return;
    }
    if (ToolbarPreferences* toolbar = widget->preferences()) {
        toolbar->assetID = assetIDs[std::size_t(index)];
    }
    // As with a new account, the choice is stored first and then read back through the widget. The
    // asset list is not rebuilt, since the account and so its assets stay the same.
    const std::shared_ptr<const Account> account = widget->toolbarAccount();
    const std::shared_ptr<const AssetAccount> asset = widget->toolbarAsset();
    if (!account || !asset) {
        return;
    }
    if (widget->accountDetailsTableAdapter) {
        widget->accountDetailsTableAdapter->setAccount(account, asset);
        widget->accountDetailsTableAdapter->updateValues(account, asset);
    }
    reloadTable();
    widget->refreshValues(account, asset, false);
}

// Replaces groups, adapters and cells together, in that order, as each refers to the one before.
// Without a widget or adapter the table ends up with no groups.
void ToolbarPanel::reloadTable() {
    auto* table = static_cast<ToolbarPanelTable*>(tableView.data());
    ToolbarWidgetControl* widget = toolbarWidget;
    groups_.clear();
    if (widget != nullptr && widget->accountDetailsTableAdapter) {
        groups_ = widget->accountDetailsTableAdapter->rebuildRows();
    }
    table->adapters.clear();
    std::vector<ToolbarTableGroup*> pointers;
    for (TableGroup& group : groups_) {
        // Taken only once groups_ is complete, as the adapter refers to the element itself. The
        // adapters are allocated one by one, so the pointers collected here stay valid while the
        // vector of adapters grows.
        table->adapters.push_back(std::make_unique<AccountGroupRows>(group));
        pointers.push_back(table->adapters.back().get());
    }
    // From the clearing of the adapters up to this line the table's old pointers lead nowhere, so
    // nothing in between may read its groups or rebuild its rows.
    table->groups = std::move(pointers);
    table->rebuildRows();
}

void ToolbarPanel::clearTable() {
    auto* table = static_cast<ToolbarPanelTable*>(tableView.data());
    // Takes things down in the opposite order: the table drops its pointers and cells first, then
    // the adapters go, and last the groups they refer to.
    table->groups = std::nullopt;
    table->rebuildRows();
    table->adapters.clear();
    groups_.clear();
}

void ToolbarPanel::refreshVisibleRows() {
    // Refills the cells of all rows, including those scrolled out of view, from the items they
    // already refer to. A change in which rows exist needs reloadTable.
    static_cast<ToolbarPanelTable*>(tableView.data())->refreshValues();
}

// Null means the row cannot be dragged: it is out of range, a group row, or one whose key had no
// item. The data holds only the key and not the value, so whoever receives it must look up the
// figure.
std::unique_ptr<QMimeData> ToolbarPanel::mimeDataForRow(int row) const {
    const auto* table = static_cast<const ToolbarPanelTable*>(tableView.data());
    if (row < 0 || std::size_t(row) >= table->rowItems.size() ||
        table->rowItems[std::size_t(row)] == nullptr) {
        return nullptr;
    }
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kPasteboardType),
                  QByteArray::fromStdString(table->rowItems[std::size_t(row)]->line()->key));
    return data;
}

QPixmap ToolbarPanel::dragPicture(int row) const {
    const auto* table = static_cast<const ToolbarPanelTable*>(tableView.data());
    const auto* cell =
        row >= 0 ? dynamic_cast<const ToolbarDualCellsView*>(table->itemWidget(table->item(row))) : nullptr;
    if (cell == nullptr) {
        return {};
    }
    // A temporary view that is never shown: it takes texts and palettes from the row's labels, so
    // the picture has the value's current colour, and grab renders it before it is destroyed.
    ToolbarDraggingView picture;
    picture.resize(130, 52);
    picture.header()->setText(cell->firstTextField->text());
    picture.header()->setPalette(cell->firstTextField->palette());
    picture.content()->setText(cell->secondTextField->text());
    picture.content()->setPalette(cell->secondTextField->palette());
    const Colors& colors = Colors::shared();
    picture.setStyleSheet(QStringLiteral("ToolbarDraggingView { background: %1; border: 1px solid %2; }")
                              .arg(colors.color(ColorEntry::toolbarDraggingObjectBackground).name(),
                                   colors.color(ColorEntry::toolbarDraggingObjectBorder).name()));
    setWindowColor(&picture, colors.color(ColorEntry::toolbarDraggingObjectBackground));
    return picture.grab();
}

// Tells observers when a figure starts and stops being dragged. The widget is checked on each call
// because it may have gone while the drag was running.
void ToolbarPanel::postDragging(bool started) {
    const ToolbarWidgetControl* widget = toolbarWidget;
    if (widget != nullptr && widget->context().notifications) {
        widget->context().notifications->post(started ? WidgetElementView::kStartDraggingNotification
                                                      : WidgetElementView::kEndDraggingNotification);
    }
}

} // namespace quantelo
