/*
 * Builds a period selector over a table, turns history answers and status notifications into rows,
 * and sends cancel requests for rows that can still be cancelled. A period change ends in
 * loadRequests, which numbers the request; its answer is moved to the main queue, fills items_ and
 * is shown by showItems. Notifications take the same hop and may end in handleStatusUpdate, which
 * sets updates aside while a load is out. The adapter and the selector exist only after
 * loadViewIfNeeded, which viewWillAppear, reloadDefaultPeriod and loadRequests call first.
 * parentController has to be set before that, or the menus are built without its items.
 */
#include "messages/products/ProductRequestViewController.h"

#include "cache/DataCache.h"
#include "controls/buttons/Alert.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/views/EmptyContentView.h"
#include "messages/ProductMessages.h"
#include "messages/products/ProductTexts.h"
#include "messages/products/ProductsRequestRowItem.h"
#include "messages/products/ProductsRequestTableAdapter.h"
#include "platform/MainQueue.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/Colors.h"
#include "theme/KXColor.h"
#include "trading/Product.h"
#include "workspace/panel/BaseViewController.h"

#include <QAction>
#include <QHBoxLayout>
#include <QInputEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

const QColor& requestPaletteColor(ColorEntry entry) { return Colors::shared().color(entry); }

} // namespace

ProductRequestViewController::ProductRequestViewController(const PanelContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QString::fromLatin1(registryName));
    // Made without a parent, so until viewDidLoad puts it in the holder this object owns it by
    // hand; the destructor relies on that.
    quickTable_ = new QuickTable(nullptr);
}

ProductRequestViewController::~ProductRequestViewController() {
    // The observers go first, so no notification is delivered to a page that is half destroyed.
    // The table is deleted here only if the view was never loaded; once it has a parent, Qt
    // deletes it with the holder.
    observers_.clear();
    if (quickTable_ != nullptr && quickTable_->parent() == nullptr) {
        delete quickTable_;
    }
}

// Defined here and not in the header because reading a QPointer needs the complete Alert type. The
// result is null before the first confirmation and again once that alert has been destroyed.
Alert* ProductRequestViewController::confirmationAlert() const { return confirmationAlert_; }

void ProductRequestViewController::loadViewIfNeeded() {
    if (viewLoaded_) {
        return;
    }
    // Set before the build, so a call that comes back here during viewDidLoad returns at once and
    // the layouts and observers are not made twice.
    viewLoaded_ = true;
    viewDidLoad();
}

void ProductRequestViewController::viewDidLoad() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 4, 8, 4);
    datePeriodControl_ =
        new DatePeriodControl(DatePeriodControl::defaultPeriods(), displayTimeZone(), header);
    datePeriodControl_->setAlertEnvironment(context_.alertEnvironment);
    headerLayout->addWidget(datePeriodControl_);
    headerLayout->addStretch(1);
    root->addWidget(header);
    quickTableHolder_ = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(quickTableHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    root->addWidget(quickTableHolder_, 1);

    quickTable_->setParent(quickTableHolder_);
    holderLayout->addWidget(quickTable_);
    quickTable_->setNotifications(context_.notifications);
    // The adapter gets its own copy of the lookups and asks for the cache at every call, so it
    // depends neither on this page's lifetime nor on the cache that was current when the view was
    // built.
    const SessionLookups lookups = context_.lookups;
    const auto cancelable = context_.products.isRequestCancelable;
    adapter_ =
        std::make_shared<ProductsRequestTableAdapter>([lookups] { return lookups.dataCache(); }, cancelable);
    adapter_->setUp(false);
    quickTable_->setAdapter(adapter_);
    quickTable_->backgroundColor = KXColor(requestPaletteColor(ColorEntry::productRequestBackgroundColor));
    // Placed under the table's own empty view, because resetEmptyState finds it by type among the
    // table's descendants.
    auto* empty = new EmptyContentView(quickTable_->emptyContentView());
    auto* emptyLayout = new QVBoxLayout(quickTable_->emptyContentView());
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    emptyLayout->addWidget(empty);
    empty->setObjectName(QStringLiteral("ProductRequestEmptyContentView"));
    empty->emptyLabel()->setText(productsText("products.noDataAvailable"));
    quickTable_->setAccessibleName(QStringLiteral("ProductRequestViewController_tableID"));

    const QPointer<ProductRequestViewController> self(this);
    // Wraps a page method as an observer. The notification is copied into a main queue task, so
    // the method runs on the main thread whichever thread posted it, and the QPointer is tested
    // only when the task runs, since the page may be gone by then.
    const auto hop = [self](auto work) {
        return [self, work](const Notification& notification) {
            MainQueue::async([self, work, notification] {
                if (self) {
                    work(*self, notification);
                }
            });
        };
    };
    const auto reconnect =
        hop([](ProductRequestViewController& page, const Notification&) { page.resetEmptyState(); });
    observers_.push_back(
        observe(context_.notifications, SessionNotification::connectionPostpondedReconnect(), reconnect));
    observers_.push_back(
        observe(context_.notifications, SessionNotification::connectionStartReconnect(), reconnect));
    observers_.push_back(
        observe(context_.notifications, SessionNotification::productStatusUpdate(),
                hop([](ProductRequestViewController& page, const Notification& notification) {
                    // The payload is read as a pointer to a shared pointer, so either level can be
                    // null; both cases reach handleStatusUpdate as a null answer, which it
                    // ignores.
                    const auto* answer = notification.objectAs<Answer>();
                    page.handleStatusUpdate(answer != nullptr ? *answer : nullptr);
                })));

    // Qt paints a plain child widget's palette background only with auto fill on; without it the
    // window colour set below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, requestPaletteColor(ColorEntry::productRequestBackgroundColor));
    setPalette(palette);

    quickTable_->setDelegate(this, this);
    quickTable_->setShowTotal(false);
    quickTable_->update();
    quickTable_->menuItemTitles.clear();
    // The header menu is built from the adapter's columns in their order, so the adapter must be
    // set up by now. addPanelMenuItems has to come after buildHeaderMenu, as it appends to that
    // menu and does nothing while there is none.
    for (const auto& column : adapter_->columnsDictionary.orderedColumns()) {
        quickTable_->menuItemTitles.push_back(column->identifier);
    }
    quickTable_->buildHeaderMenu(quickTable_->menuItemTitles);
    quickTable_->update();
    tableViewMenu_ = new QMenu(this);
    addPanelMenuItems();
    quickTable_->sortByColumn(ProductsRequestTableAdapter::dateTimeColumn, false);
    quickTable_->gridColor = KXColor(requestPaletteColor(ColorEntry::productRequestGridColor));
    // With no parent controller or no settings item this menu stays empty, and a right click on
    // the rows then opens nothing.
    if (parentController && parentController->settingsMenuItem() != nullptr) {
        tableViewMenu_->addAction(parentController->settingsMenuItem());
    }
    // Attached last, so nothing the selector reports while the page is being built can start a
    // load.
    datePeriodControl_->setDelegate(this);
}

void ProductRequestViewController::addPanelMenuItems() {
    if (!parentController || quickTable_->headerMenu() == nullptr) {
        return;
    }
    QMenu* menu = quickTable_->headerMenu();
    // The two actions belong to the parent controller and are only borrowed. The contains test
    // keeps a repeated call from listing one twice.
    for (QAction* item : {parentController->restoreMenuItem(), parentController->settingsMenuItem()}) {
        if (item != nullptr && !menu->actions().contains(item)) {
            menu->addAction(item);
        }
    }
}

void ProductRequestViewController::viewWillAppear() {
    loadViewIfNeeded();
    // Only sets the selector's state; no request is sent from here. The load for the daily period
    // comes from reloadDefaultPeriod.
    datePeriodControl_->periodType = DatePeriodControl::PeriodType::daily;
    datePeriodControl_->updateButtonsVisibility();
}

void ProductRequestViewController::reloadDefaultPeriod() {
    loadViewIfNeeded();
    const auto& periods = datePeriodControl_->availablePeriods;
    const auto daily = std::find(periods.begin(), periods.end(), DatePeriodControl::PeriodType::daily);
    // The position of the daily period in the selector's list, or 0 when the list has none. With
    // daily in third place the index is 2. With an empty list it is 0, the size check below fails,
    // periodType keeps its value, and the interval falls back to daily if that value is absent.
    const int index = daily == periods.end() ? 0 : static_cast<int>(daily - periods.begin());
    if (datePeriodControl_->popupButton != nullptr) {
        // Chosen here, not by the user: the selector tells no one.
        const QSignalBlocker blocker(datePeriodControl_->popupButton);
        datePeriodControl_->popupButton->selectItemAtIndex(index);
    }
    if (index < static_cast<int>(periods.size())) {
        datePeriodControl_->periodType = periods[static_cast<std::size_t>(index)];
    }
    datePeriodControl_->updateButtonsVisibility();
    const auto [from, to] = datePeriodControl_->dateInterval(
        datePeriodControl_->periodType.value_or(DatePeriodControl::PeriodType::daily));
    // Called directly because the blocked selector has reported no change; without this line the
    // new period would be shown but not fetched.
    loadRequests(from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch());
}

void ProductRequestViewController::datePeriodChanged(DatePeriodControl&, const QDateTime& from,
                                                     const QDateTime& to) {
    loadRequests(from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch());
}

void ProductRequestViewController::loadRequests(std::int64_t from, std::int64_t to) {
    loadViewIfNeeded();
    // The bounds are stored before the request goes out, since handleStatusUpdate tests against
    // them when the waiting updates are replayed.
    fromDate_ = from;
    toDate_ = to;
    resetEmptyState();
    quickTable_->removeAllRows();
    // Each load takes the next number and its answer carries it back. If the period changes twice
    // quickly, the loads get 1 and 2; whenever answer 1 arrives it no longer equals
    // loadGeneration_ and is dropped, so it cannot fill the table with the wrong period.
    const std::uint64_t generation = ++loadGeneration_;
    loading_ = true;
    // Updates that were waiting for the replaced load are discarded with it.
    waitingUpdates_.clear();
    if (!context_.products.requestSubscriptionHistory) {
        return;
    }
    const QPointer<ProductRequestViewController> self(this);
    context_.products.requestSubscriptionHistory(
        from, to, [self, generation](const std::vector<Answer>& answers, const std::optional<std::string>&) {
            // The answers are copied into the task, so the caller's vector need not outlive the
            // callback. The page, the adapter and the generation are checked inside the task,
            // because each can change before it runs.
            MainQueue::async([self, generation, answers] {
                if (!self || !self->adapter_ || generation != self->loadGeneration_) {
                    return;
                }
                self->resetEmptyState();
                // Must be cleared before the replay below; otherwise handleStatusUpdate would put
                // every update back in the waiting list and none would become a row.
                self->loading_ = false;
                self->items_.clear();
                for (const Answer& answer : answers) {
                    if (answer) {
                        self->items_.push_back(ProductsRequestRowItem::make(
                            std::make_shared<const ProductSubscriptionManagementResponse>(*answer),
                            self->adapter_->columnsDictionary));
                    }
                }
                std::vector<Answer> waiting;
                // The list is swapped out first, so the loop walks a local vector that no call
                // inside it can change.
                waiting.swap(self->waitingUpdates_);
                for (const Answer& update : waiting) {
                    self->handleStatusUpdate(update);
                }
                // Needed even though a replayed update may already have shown the rows: with
                // nothing waiting, this is the call that puts the history on screen.
                self->showItems();
            });
        });
}

void ProductRequestViewController::showItems() {
    // Hands the table a fresh vector of base pointers; the row objects are shared with items_,
    // which stays the page's own list.
    quickTable_->scheduleRowsChange(std::vector<RowItemPtr>(items_.begin(), items_.end()), true);
}

void ProductRequestViewController::handleStatusUpdate(const Answer& answer) {
    // A record without a time cannot be placed in a period, so it is dropped even while a load is
    // out.
    if (!answer || !adapter_ || !answer->productRequestTime) {
        return;
    }
    if (loading_) {
        waitingUpdates_.push_back(answer);
        return;
    }
    const std::int64_t time = *answer->productRequestTime;
    // Both ends count: with a period of 1000 to 2000, a time of 2000 becomes a row and 2001 does
    // not. Before the first load both bounds are -1, so an ordinary time adds nothing.
    if (fromDate_ <= time && time <= toDate_) {
        items_.push_back(ProductsRequestRowItem::make(
            std::make_shared<const ProductSubscriptionManagementResponse>(*answer),
            adapter_->columnsDictionary));
        showItems();
        return;
    }
    // No row is added, but the rows on screen are repainted.
    quickTable_->update();
}

void ProductRequestViewController::resetEmptyState() {
    if (auto* empty = quickTable_->findChild<EmptyContentView*>()) {
        empty->emptyLabel()->show();
        empty->setLoading(false);
    }
    // Only hides the empty view when there are rows; this method does not bring it back for an
    // empty table.
    if (quickTable_->rowsCount() >= 1) {
        quickTable_->setEmptyContentIsHidden(true);
    }
}

void ProductRequestViewController::quickTableRowsRightClicked(QuickTable&, const Rows&,
                                                              const QInputEvent* event) {
    if (tableViewMenu_ == nullptr || tableViewMenu_->isEmpty()) {
        return;
    }
    // The cast gives null for a missing event as well as for one that is not a mouse event, and
    // the menu then opens at the cursor.
    const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
    tableViewMenu_->popup(mouse != nullptr ? mouse->globalPosition().toPoint() : QCursor::pos());
}

QuickTableDelegate::CellColors
ProductRequestViewController::quickTableCellColors(QuickTable&, ColumnItem& column, RowItem& row) {
    const ProductSubscriptionManagementResponse* response = ProductsRequestTableAdapter::responseOf(row);
    if (response == nullptr) {
        return {};
    }
    // A row is coloured only in its status and type columns, and only when the record carries that
    // value; other cells return an empty result. A status outside the four cases leaves the switch
    // and ends there too.
    if (column.identifier == ProductsRequestTableAdapter::requestStatusColumn &&
        response->productRequestStatus) {
        switch (*response->productRequestStatus) {
        case ProductRequestStatus::processing:
            return {requestPaletteColor(ColorEntry::productStatusNew), std::nullopt};
        case ProductRequestStatus::approved:
            return {requestPaletteColor(ColorEntry::productStatusApproved), std::nullopt};
        case ProductRequestStatus::rejected:
            return {requestPaletteColor(ColorEntry::productStatusRejected), std::nullopt};
        case ProductRequestStatus::canceled:
            return {requestPaletteColor(ColorEntry::productStatusCanceled), std::nullopt};
        }
    }
    if (column.identifier == ProductsRequestTableAdapter::requestTypeColumn && response->productRequestType) {
        // Everything but subscribe takes the unsubscribe colour, a cancel record included.
        return {requestPaletteColor(*response->productRequestType == ProductRequestType::subscribe
                                        ? ColorEntry::productRequestTypeSubscribe
                                        : ColorEntry::productRequestTypeUnsubscribe),
                std::nullopt};
    }
    return {};
}

// The cell holds its row weakly, so a toggle that arrives after the row was removed is ignored. A
// live row goes the same way as a button click, to confirmCancel.
void ProductRequestViewController::quickTableDidToggleCheckBox(const QInputEvent*, CellItem& cell) {
    if (const auto row = cell.rowItem.lock()) {
        quickTableButtonCellClicked(*row);
    }
}

void ProductRequestViewController::quickTableButtonCellClicked(RowItem& row) {
    if (const auto* request = dynamic_cast<const ProductsRequestRowItem*>(&row)) {
        confirmCancel(*request);
    }
}

void ProductRequestViewController::confirmCancel(const ProductsRequestRowItem& row) {
    const ProductSubscriptionManagementResponse* response = row.response();
    // Cancelability is asked again at the click, since the request may have been settled after the
    // cell was drawn.
    if (response == nullptr || !response->productID || !adapter_ || !adapter_->isCancelable(row)) {
        return;
    }
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    if (!cache) {
        return;
    }
    // The local copy of the map keeps the product alive while the message is put together. Time,
    // type and name come from this cached product, not from the clicked row.
    const auto products = cache->productByID.get();
    const auto found = products.find(*response->productID);
    if (found == products.end() || !found->second) {
        return;
    }
    const Product& product = *found->second;
    auto* alert = new Alert(AlertStyle::confirmationStyle, context_.alertEnvironment);
    confirmationAlert_ = alert;
    alert->setMessage(productsFormat("products.request.doYouWantCancel",
                                     {productRequestTimeText(product.productRequestTime()),
                                      productRequestTypeText(product.productRequestType()),
                                      QString::fromStdString(product.name())}));
    // Copied out because the confirmation is answered later, when the product reference is no
    // longer valid; the QPointer covers a page closed in the meantime.
    const std::int32_t productID = product.productID();
    const QPointer<ProductRequestViewController> self(this);
    auto confirm = [self, productID] {
        if (self) {
            self->sendCancelRequest(productID);
        }
    };
    // With a presenter set, the alert is handed over with its buttons already wired, so the
    // presenter only has to show it. The early return also keeps confirm from being moved twice.
    if (presentConfirmation) {
        alert->configureButtons(std::move(confirm), [] {}, {});
        presentConfirmation(*alert);
        return;
    }
    alert->present(this, std::move(confirm), [] {});
}

void ProductRequestViewController::sendCancelRequest(std::int32_t productID) {
    if (context_.products.manage) {
        // Names the product, not the request ID. Nothing in the table changes here; a new row
        // comes only from a later status update or load.
        context_.products.manage(productID, ProductRequestType::cancel, std::nullopt, {});
    }
}

} // namespace quantelo
