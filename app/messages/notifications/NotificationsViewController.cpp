/*
 * Shows broker notifications as a strip of tabs, a list of rows and a reading pane with reply
 * buttons. Feed notifications hop to the main queue and run reloadTabs, which rebuilds the tab
 * items, picks the selected one and passes on to reloadList and then showSelectedNotification. A
 * click on a row enters through selectRow, a click on a tab through didSelectUnderlinedItem. The
 * selected tab and notification live in the shared selection_ as ids, not pointers, so they
 * survive a rebuild. List rows match the selected tab's items by index, and that order has to stay
 * the same in both.
 */
#include "messages/notifications/NotificationsViewController.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/QLButton.h"
#include "controls/tabs/ScrollUnderlinedButtonGroup.h"
#include "controls/tabs/UnderlinedButton.h"
#include "controls/views/ColoredView.h"
#include "controls/views/EmptyContentView.h"
#include "controls/web/HtmlLinkPolicy.h"
#include "controls/web/TextHtmlView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/notifications/NotificationsTableCellView.h"
#include "platform/MainQueue.h"
#include "platform/NamedImage.h"
#include "services/NotificationEntry.h"
#include "services/NotificationsFeed.h"
#include "session/connection/SessionNotification.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "trading/Product.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace quantelo {

namespace {

constexpr int kNotificationsStripHeight = 34;

// The body's page sets a light text of its own; on a light theme the body
// keeps a dark ground so that the text stays readable.
QColor notificationsBodyBackground() {
    // Lightness runs from 0 to 255, so the fixed dark ground takes over for themed colours in the
    // upper half.
    const QColor themed = Colors::shared().color(ColorEntry::darkBackgroundColor);
    return themed.lightness() > 128 ? QColor(0x33, 0x37, 0x3F) : themed;
}

QString notificationsText(const char* key) { return QString::fromStdString(localized(key)); }

// Entries with equal times keep the order they came in. The comparison reads through each pointer,
// so the vector must hold no null entry.
void sortNewestFirst(std::vector<std::shared_ptr<const NotificationEntry>>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& left, const auto& right) { return left->time > right->time; });
}

// Reads back the id that the strip carries as text. The whole text must be a number that fits 32
// bits: "12" gives 12, while "12a", an empty text or an overflowing number gives -1.
std::int32_t tabIDOfText(const QString& text) {
    const std::string digits = text.toStdString();
    std::int32_t value = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty() ? value : -1;
}

// Sets both roles because plain widgets paint with Window while item views and other scroll areas
// use Base. Without autoFillBackground a plain child widget would not paint its palette colour.
void setColoredBackground(QWidget& widget, const QColor& color) {
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    widget.setPalette(palette);
}

void styleEmptyView(EmptyContentView& view, const char* key) {
    view.emptyLabel()->setText(notificationsText(key));
    view.emptyImage()->setPixmap(QPixmap::fromImage(namedImage(QStringLiteral("noNotifications"))));
    setColoredBackground(view, Colors::shared().color(ColorEntry::notificationPanelBackground));
}

} // namespace

// Returns items.size() when the id is not in the tab, not -1. Callers must compare the result with
// the size before they index.
int NotificationTabItem::rowOf(std::int64_t notifID) const {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [notifID](const auto& entry) { return entry->notifID == notifID; });
    return static_cast<int>(found - items.begin());
}

std::shared_ptr<const NotificationEntry> NotificationTabItem::entry(std::int64_t notifID) const {
    const int row = rowOf(notifID);
    return row < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(row)] : nullptr;
}

const QString& NotificationsViewController::textPagePrefix() {
    static const QString prefix = QStringLiteral(
        "    <html><header><meta name='viewport' content='width=device-width, initial-scale=1.0, "
        "maximum-scale=1.0, minimum-scale=1.0'></header> <body style=\"font-weight: 400; font-size: 12; "
        "font-family:'Trebuchet MS'; color: #E3E1E2; margin: 5px 20px;\">");
    return prefix;
}

const QString& NotificationsViewController::textPageSuffix() {
    static const QString suffix = QStringLiteral("</body> </html>");
    return suffix;
}

// A body marked html is shown as a page of its own. Any other body is placed between the prefix
// and suffix, which supply the font, the margins and the light text colour that
// notificationsBodyBackground is chosen for.
QString NotificationsViewController::pageFor(const NotificationEntry& entry) {
    const QString text = QString::fromStdString(entry.text());
    return entry.displayMethod == DisplayMethod::html ? text : textPagePrefix() + text + textPageSuffix();
}

// A selection passed in is shared with the caller, so the chosen ids can outlast this controller;
// a null one is replaced by a private one. It is set before the view loads because viewDidLoad
// copies it into the cells' source.
NotificationsViewController::NotificationsViewController(const PanelContext& context,
                                                         std::shared_ptr<NotificationsSelection> selection,
                                                         QWidget* parent)
    : BaseViewController(context, parent),
      selection_(selection ? std::move(selection) : std::make_shared<NotificationsSelection>()) {
    loadViewIfNeeded();
}

// The observers go first, while the members still exist, since the read handler holds a bare this.
NotificationsViewController::~NotificationsViewController() { observers_.clear(); }

// Reaches into the strip, the list, the divider, the reading pane and both empty views, so it may
// run only once viewDidLoad has created them all. It runs there once and again on each call from
// ThemeFollower.
void NotificationsViewController::applyThemeColors() {
    const Colors& colors = Colors::shared();
    setColoredBackground(*this, colors.color(ColorEntry::notificationPanelBackground));
    strip_->setTextColors(colors.color(ColorEntry::notificationTimeColor),
                          colors.color(ColorEntry::notificationContentColor));
    setColoredBackground(*strip_, colors.color(ColorEntry::notificationUnderlinedScrollViewBackground));
    strip_->update();
    setColoredBackground(*list_->viewport(), colors.color(ColorEntry::notificationTableBackground));
    setColoredBackground(*list_, colors.color(ColorEntry::notificationTableBackground));
    divider_->setBackgroundColor(colors.color(ColorEntry::notificationDividerColor));
    QPalette titlePalette = rightTitle_->palette();
    titlePalette.setColor(QPalette::WindowText, colors.color(ColorEntry::notificationContentColor));
    rightTitle_->setPalette(titlePalette);
    setColoredBackground(*webView_->viewport(), notificationsBodyBackground());
    for (EmptyContentView* empty : {rightEmpty_, mainEmpty_}) {
        setColoredBackground(*empty, colors.color(ColorEntry::notificationPanelBackground));
    }
    // The cells look up their colours while painting, so the rows need a repaint besides the new
    // palettes.
    list_->viewport()->update();
}

// Builds the tab strip on top and, below it, two widgets that take turns: body_ with list and
// reading pane, and mainEmpty_ for when there are no tabs. No tabs are built here; reloadTabs does
// that when a feed notification arrives.
void NotificationsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (linkControl() != nullptr) {
        linkControl()->hide();
    }
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    strip_ = new ScrollUnderlinedButtonGroup(this);
    strip_->buttonOverSpace = 8.0;
    strip_->setFixedHeight(kNotificationsStripHeight);
    strip_->setSelectionDelegate(this);
    root->addWidget(strip_);

    body_ = new QWidget(this);
    QWidget* body = body_;
    auto* split = new QHBoxLayout(body);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    list_ = new QListView(body);
    list_->setFixedWidth(300);
    list_->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one row and use that size for all, which holds as long as each row has
    // the same rowHeight.
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    model_ = new QStandardItemModel(this);
    list_->setModel(model_);
    NotificationsTableCellView::Source source;
    // Captures the shared selection itself, so the cells read the current id at each paint and
    // need no word of a change.
    source.selectedID = [selection = selection_] { return selection->selectedNotificationID; };
    source.productColor = [this](std::int32_t productID) { return productColor(productID); };
    cells_ = new NotificationsTableCellView(std::move(source), this);
    list_->setItemDelegate(cells_);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) { selectRow(index.row()); });
    split->addWidget(list_);
    divider_ = new ColoredView(body);
    divider_->setFixedWidth(1);
    split->addWidget(divider_);

    auto* right = new QWidget(body);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(12, 8, 12, 8);
    content_ = new QWidget(right);
    auto* contentLayout = new QVBoxLayout(content_);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    rightTitle_ = new QLabel(content_);
    QFont titleFont = rightTitle_->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(15);
    rightTitle_->setFont(titleFont);
    contentLayout->addWidget(rightTitle_);
    webView_ = new TextHtmlView(content_);
    contentLayout->addWidget(webView_, 1);
    buttonsView_ = new QWidget(content_);
    buttonsStack_ = new QHBoxLayout(buttonsView_);
    buttonsStack_->setContentsMargins(0, 8, 0, 0);
    buttonsStack_->setSpacing(8);
    // The stretch stays the last item of the row. Buttons are inserted before it, which keeps them
    // packed to the left.
    buttonsStack_->addStretch(1);
    contentLayout->addWidget(buttonsView_);
    rightLayout->addWidget(content_, 1);
    rightEmpty_ = new EmptyContentView(right);
    styleEmptyView(*rightEmpty_, "panel.notifications.rightPlaceholder");
    rightLayout->addWidget(rightEmpty_, 1);
    content_->hide();
    split->addWidget(right, 1);
    root->addWidget(body, 1);

    mainEmpty_ = new EmptyContentView(this);
    styleEmptyView(*mainEmpty_, "panel.notifications.placeholder");
    root->addWidget(mainEmpty_, 1);
    // The body starts hidden and the placeholder visible; reloadTabs swaps them once there is a
    // tab.
    body->hide();

    setName(notificationsText("panel.notifications.title"));
    applyThemeColors();
    ThemeFollower::follow(*this, [this] { applyThemeColors(); });

    // The queued block may run after the controller is gone. The QPointer is null by then, where a
    // bare this would dangle.
    const QPointer<NotificationsViewController> self(this);
    const auto hop = [self](const Notification&) {
        MainQueue::async([self] {
            if (self) {
                self->reloadTabs();
            }
        });
    };
    observers_.push_back(
        observe(panelContext().notifications, StoreNotification::brokerHistoryResponse(), hop));
    observers_.push_back(observe(panelContext().notifications, StoreNotification::brokerMail(), hop));
    observers_.push_back(observe(
        panelContext().notifications, StoreNotification::readNotifications(),
        [this](const Notification& notification) {
            // The pointer form of any_cast gives null for an object of another type instead of
            // throwing, so such a notification is ignored.
            const auto* entry = std::any_cast<std::shared_ptr<const NotificationEntry>>(&notification.object);
            if (entry == nullptr || !*entry || !selectedFeed_) {
                return;
            }
            // The entry may belong to a tab that is not selected; rowOf then gives the size and
            // nothing is replaced.
            const int row = selectedFeed_->rowOf((*entry)->notifID);
            if (row < static_cast<int>(selectedFeed_->items.size())) {
                selectedFeed_->items[static_cast<std::size_t>(row)] = *entry;
                list_->update(model_->index(row, 0));
            }
        }));
    requestHistory();
}

// No cache, an unknown id and a null product all give no colour text, which pointerColor turns
// into the default colour.
std::optional<std::string> NotificationsViewController::productColor(std::int32_t productID) const {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (!cache) {
        return std::nullopt;
    }
    const auto products = cache->productByID.get();
    const auto found = products.find(productID);
    if (found == products.end() || !found->second) {
        return std::nullopt;
    }
    return found->second->frontColor();
}

// Rebuilds the tabs from the current feeds: one for each known product with entries, ordered by
// name, and in front of them, where it adds something, a tab of all entries. That tab is the one
// without a feed, and the code below tells it apart by this alone.
void NotificationsViewController::reloadTabs() {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const auto feeds = panelContext().brokerMessages.feeds
                           ? panelContext().brokerMessages.feeds()
                           : std::unordered_map<std::int32_t, std::shared_ptr<const NotificationsFeed>>{};
    auto all = std::make_unique<NotificationTabItem>();
    std::int64_t totalUnread = 0;
    std::vector<std::unique_ptr<NotificationTabItem>> productTabs;
    std::vector<std::string> titles;
    for (const auto& [productID, feed] : feeds) {
        if (!feed || feed->allNotifications().empty()) {
            continue;
        }
        auto tab = std::make_unique<NotificationTabItem>();
        tab->id = feed->productID();
        tab->feed = feed;
        // Each entry goes to both lists as the same shared record, so one notification can be held
        // by two tabs.
        for (const auto& [id, entry] : feed->allNotifications()) {
            all->items.push_back(entry);
            tab->items.push_back(entry);
        }
        // Added before the product check: entries of a product the cache does not know still count
        // and still appear in the tab of all entries, but get no tab of their own.
        totalUnread += feed->unreadCount();
        if (cache && feed->product(*cache)) {
            sortNewestFirst(tab->items);
            productTabs.push_back(std::move(tab));
        }
    }
    // Composes the name first, so that an accented letter sorts the same whether it is stored as
    // one code point or as letter plus accent. An unresolved product gives an empty name.
    const auto titleOf = [&cache](const NotificationTabItem& tab) {
        const auto product = cache ? tab.feed->product(*cache) : nullptr;
        return product ? QString::fromStdString(product->name()).normalized(QString::NormalizationForm_C)
                       : QString();
    };
    std::stable_sort(productTabs.begin(), productTabs.end(), [&titleOf](const auto& left, const auto& right) {
        // Compares by code point. QString's own order goes by UTF-16 units, which would put
        // U+1F600, stored as D83D DE00, before U+FF01.
        return titleOf(*left).toUcs4() < titleOf(*right).toUcs4();
    });
    // Destroys the old tab items. selectedFeed_ referred to one of them and must not be used until
    // it is set again below.
    tabItems_.clear();
    const long long firstCount =
        productTabs.empty() ? -1 : static_cast<long long>(productTabs.front()->items.size());
    // The tab of all entries is left out when it would repeat the only product tab. Five entries
    // in one product: 5 equals 5, no such tab. Products with 3 and 2: 3 differs from 5, so it is
    // added. With no product tab the count is -1, which differs from any size, so the entries
    // still have a place.
    if (firstCount != static_cast<long long>(all->items.size()) && !all->items.empty()) {
        sortNewestFirst(all->items);
        tabItems_.push_back(std::move(all));
    }
    for (auto& tab : productTabs) {
        tabItems_.push_back(std::move(tab));
    }

    std::vector<std::shared_ptr<UnderlinedItem>> items;
    NotificationTabItem* chosen = nullptr;
    for (const auto& tab : tabItems_) {
        auto item = std::make_shared<UnderlinedItem>();
        // The tab items are held by unique_ptr, so this address stays valid until the next
        // rebuild. didSelectUnderlinedItem gets it back from the strip.
        item->object = tab.get();
        item->id = QString::number(tab->id);
        if (!tab->feed) {
            item->name = notificationsText("panel.notifications.all");
            item->count = static_cast<int>(totalUnread);
        } else {
            const auto product = cache ? tab->feed->product(*cache) : nullptr;
            item->name = product ? QString::fromStdString(product->name()) : QString();
            item->count = static_cast<int>(tab->feed->unreadCount());
            item->pointColor = NotificationsTableCellView::pointerColor(
                product ? std::optional<std::string>(product->frontColor()) : std::nullopt);
        }
        if (tab->id == selection_->selectedTabID) {
            chosen = tab.get();
        }
        items.push_back(std::move(item));
    }
    // The earlier tab may have gone, for instance when its product is no longer known; the first
    // tab then takes over and its id is stored as the selection.
    if (chosen == nullptr && !tabItems_.empty()) {
        chosen = tabItems_.front().get();
    }
    selectedFeed_ = chosen;
    selection_->selectedTabID = chosen ? chosen->id : -1;
    strip_->selectedID = QString::number(selection_->selectedTabID);
    strip_->setItems(items);
    strip_->scrollToSelected();
    const bool any = !tabItems_.empty();
    mainEmpty_->setVisible(!any);
    body_->setVisible(any);
    // A strip with nothing but the tab of all entries offers no choice and is hidden. A lone
    // product tab keeps it, as it names the product.
    strip_->setVisible(!(tabItems_.size() == 1 && !tabItems_.front()->feed));
    reloadList();
}

// Refills the model in the order of the selected tab's items, which lets selectRow use the clicked
// row as an index into them. With no selected tab the list stays empty.
void NotificationsViewController::reloadList() {
    model_->clear();
    if (selectedFeed_) {
        for (const auto& entry : selectedFeed_->items) {
            auto* row = new QStandardItem;
            row->setData(QVariant::fromValue(entry), NotificationsTableCellView::entryRole);
            row->setSizeHint(QSize(list_->width(), NotificationsTableCellView::rowHeight));
            model_->appendRow(row);
        }
        const int row = selectedFeed_->rowOf(selection_->selectedNotificationID);
        // If this tab does not hold the selected notification, rowOf gives the item count, which
        // equals the row count, and the list does not scroll. The selected id is kept, so a tab
        // that does hold it shows it again.
        if (row < model_->rowCount()) {
            list_->scrollTo(model_->index(row, 0));
        }
    }
    showSelectedNotification();
}

void NotificationsViewController::didSelectUnderlinedItem(const std::shared_ptr<UnderlinedItem>& item) {
    if (!item) {
        return;
    }
    selection_->selectedTabID = tabIDOfText(item->id);
    // The cast gives null when the object is gone or of another type. reloadList then empties the
    // list and the reading pane falls back to its placeholder.
    selectedFeed_ = qobject_cast<NotificationTabItem*>(item->object.data());
    reloadList();
}

void NotificationsViewController::selectRow(int row) {
    if (!selectedFeed_ || selectedFeed_->items.empty() || row < 0 ||
        row >= static_cast<int>(selectedFeed_->items.size())) {
        return;
    }
    // A copy of the shared pointer, not a reference into items: the loop below overwrites that
    // slot, and the entry must live through the call to markAsRead.
    const auto entry = selectedFeed_->items[static_cast<std::size_t>(row)];
    // Looked up before the id changes, since afterwards the row that loses its selected look could
    // no longer be found. It equals the row count when nothing was selected in this tab.
    const int previous = selectedFeed_->rowOf(selection_->selectedNotificationID);
    selection_->selectedNotificationID = entry->notifID;
    if (previous < model_->rowCount()) {
        list_->update(model_->index(previous, 0));
    }
    list_->update(model_->index(row, 0));
    // Comes before the entry is marked as read, so the reading pane is filled whether or not the
    // context offers markAsRead.
    showSelectedNotification();
    if (panelContext().brokerMessages.markAsRead) {
        if (auto updated = panelContext().brokerMessages.markAsRead(entry)) {
            // The stored record replaces the shown one in every tab.
            for (const auto& tab : tabItems_) {
                for (auto& held : tab->items) {
                    if (held->notifID == updated->notifID) {
                        held = updated;
                    }
                }
            }
        }
    }
    updateTabCounts();
}

// Gives the strip new items while leaving the tab items, the list and its scroll position alone.
// The counts come from the records the tabs hold, which selectRow has just replaced, and not from
// the feed's unreadCount as in reloadTabs.
void NotificationsViewController::updateTabCounts() {
    std::vector<std::shared_ptr<UnderlinedItem>> items;
    for (const auto& tab : tabItems_) {
        auto item = std::make_shared<UnderlinedItem>();
        const auto unread = std::count_if(tab->items.begin(), tab->items.end(),
                                          [](const auto& entry) { return entry->isUnread; });
        item->object = tab.get();
        item->id = QString::number(tab->id);
        item->count = static_cast<int>(unread);
        const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
        const auto product = tab->feed && cache ? tab->feed->product(*cache) : nullptr;
        if (!tab->feed) {
            item->name = notificationsText("panel.notifications.all");
        } else {
            item->name = product ? QString::fromStdString(product->name()) : QString();
            item->pointColor = NotificationsTableCellView::pointerColor(
                product ? std::optional<std::string>(product->frontColor()) : std::nullopt);
        }
        items.push_back(std::move(item));
    }
    // The selected id is set ahead of the items, in the same order as in reloadTabs.
    strip_->selectedID = QString::number(selection_->selectedTabID);
    strip_->setItems(items);
}

// Fills the reading pane from the ids in selection_. Without a matching entry in the selected tab
// it shows the placeholder and returns early; the previous buttons then stay in the hidden
// content_ until the next entry is shown.
void NotificationsViewController::showSelectedNotification() {
    const auto entry = selectedFeed_ ? selectedFeed_->entry(selection_->selectedNotificationID) : nullptr;
    if (!entry) {
        rightEmpty_->show();
        content_->hide();
        return;
    }
    rightEmpty_->hide();
    content_->show();
    rightTitle_->setText(QString::fromStdString(entry->title));
    shownPage_ = pageFor(*entry);
    webView_->showHtml(shownPage_);
    // The old buttons are deleted here and the vector is cleared right after, so that it never
    // keeps pointers to them for the next call.
    for (QLButton* button : customButtons_) {
        buttonsStack_->removeWidget(button);
        delete button;
    }
    customButtons_.clear();
    if (entry->type == ChatMessageType::brokerNotification && !entry->customButtonsGroups.empty()) {
        customButtons_ = makeCustomButtons(entry->customButtonsGroups);
        for (QLButton* button : customButtons_) {
            // count() - 1 is the place just before the stretch. With the stretch alone that is 0,
            // after one button it is 1, so the buttons keep the order of their groups.
            buttonsStack_->insertWidget(buttonsStack_->count() - 1, button);
        }
    }
    // Hiding the empty row gives its height, with the margin above it, to the page.
    buttonsView_->setVisible(!customButtons_.empty());
}

// The buttons are children of buttonsView_, so Qt deletes them with it if showSelectedNotification
// has not done so before. Each one's place in the result is the index of its group.
std::vector<QLButton*>
NotificationsViewController::makeCustomButtons(const std::vector<CustomButtonsGroup>& groups) {
    std::vector<QLButton*> buttons;
    const Colors& colors = Colors::shared();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        auto* button = new QLButton(QString::fromStdString(groups[i].localizedTitle()), buttonsView_);
        button->setToolTip(QString::fromStdString(groups[i].localizedTooltip()));
        button->cornerRadius = 4.0;
        button->borderColor = colors.color(ColorEntry::darkGrayColor1);
        // White on the dark theme; the theme's text on the light one.
        button->buttonTextColor = colors.color(ColorEntry::notificationContentColor);
        button->backgroundColor = Qt::transparent;
        QFont font = button->font();
        font.setPixelSize(14);
        button->setFont(font);
        button->setFixedSize(270, 20);
        button->setProperty("tag", static_cast<int>(i));
        const int tag = static_cast<int>(i);
        // The handler keeps only the index, not the group: the record that holds the groups may be
        // replaced while the button is on screen, so customButtonAction looks it up again at the
        // click.
        connect(button, &QAbstractButton::clicked, this, [this, tag] { customButtonAction(tag); });
        buttons.push_back(button);
    }
    return buttons;
}

// Works on the selected entry as it is at the click. The index dates from when the buttons were
// made, so it is checked against the current groups. The local shared pointer keeps the entry, and
// with it the group reference, alive even if sendResponse leads to the record being replaced.
void NotificationsViewController::customButtonAction(int tag) {
    const auto entry = selectedFeed_ ? selectedFeed_->entry(selection_->selectedNotificationID) : nullptr;
    if (!entry || tag < 0 || tag >= static_cast<int>(entry->customButtonsGroups.size())) {
        return;
    }
    const CustomButtonsGroup& group = entry->customButtonsGroups[static_cast<std::size_t>(tag)];
    if (panelContext().brokerMessages.sendResponse) {
        panelContext().brokerMessages.sendResponse(entry->notifID, group.title,
                                                   BrokerMessageResponseType::reaction);
    }
    // The response goes out first and does not depend on the link; a group without a url only
    // sends. Strict parsing makes a malformed address an invalid QUrl instead of repairing it, and
    // the link is opened only if HtmlLinkPolicy accepts it.
    if (group.url) {
        const QUrl url(QString::fromStdString(*group.url), QUrl::StrictMode);
        if (HtmlLinkPolicy::opensOutside(url) && webView_->openOutside) {
            webView_->openOutside(url);
        }
    }
}

// Asks for the history only when the session is ready and a user id is available, and otherwise
// returns before the loading state is set, so it cannot get stuck there. The entries do not come
// through this callback, which just ends the loading state; reloadTabs picks them up from the
// feeds.
void NotificationsViewController::requestHistory() {
    const PanelContext::BrokerMessages& messages = panelContext().brokerMessages;
    if (panelContext().sessionStatus() != SessionStatus::ready || !messages.requestHistory ||
        !messages.userID) {
        return;
    }
    const std::optional<std::int64_t> userID = messages.userID();
    if (!userID) {
        return;
    }
    mainEmpty_->setLoading(true);
    const QPointer<NotificationsViewController> self(this);
    messages.requestHistory(*userID, [self] {
        // Hops to the main queue before touching the widget, and checks there that the controller
        // still exists, as the reply may come after the panel is closed.
        MainQueue::async([self] {
            if (self) {
                self->mainEmpty_->setLoading(false);
            }
        });
    });
}

// Runs the same request as at load. The tabs on show are left as they are until a feed
// notification rebuilds them.
void NotificationsViewController::updateAfterReconnect() { requestHistory(); }

} // namespace quantelo
