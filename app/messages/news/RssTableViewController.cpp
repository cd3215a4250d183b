/*
 * Turns the user's feed list into a filtered news table. The list comes from the stored file or a
 * settings announcement, its addresses go to the loader, and the answers become rows in
 * localArrayRowItems. A delayed hand-over then gives the adapter the rows whose feed is ticked.
 * The map activeRssPropertiesFeeds feeds the pick list and limits the refresh, while
 * checkedRssFeeds decides which rows show. Newly active names are found by comparison with the old
 * map, so ticks are set before the map is rebuilt. Delayed work and answers reach the panel
 * through the weak alive_ handle.
 */
#include "messages/news/RssTableViewController.h"

#include "cache/DataCache.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/StringUtilities.h"
#include "controls/web/HtmlLinkPolicy.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/news/RssFeedLoader.h"
#include "messages/news/RssItem.h"
#include "messages/news/RssNotification.h"
#include "messages/news/RssPropertiesTableAdapter.h"
#include "messages/news/RssPropertyRowItem.h"
#include "messages/news/RssRowItem.h"
#include "messages/news/RssTableAdapter.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "properties/model/DynProperty.h"
#include "session/connection/SessionNotification.h"
#include "settings/PreferencesOpener.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "theme/ColorTheme.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"

#include <QAction>
#include <QCursor>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace quantelo {

namespace {

QString rssPanelText(std::string_view key) { return QString::fromStdString(localized(key)); }

// The picture is chosen for the theme at the time of the call, so changeColorTheme has to ask for
// it again.
QImage rssSettingsImage() {
    return namedImage(currentColorTheme() == ColorTheme::dark ? QStringLiteral("rssSettingsBtnDark")
                                                              : QStringLiteral("rssSettingsBtn"));
}

// The addresses of a feed's url: split at every ", ".
std::vector<std::string> rssAddresses(const std::string& url) {
    // "x, y" is cut at index 1: "x" is added, start moves to 3 and the rest, "y", is added after
    // the loop. A comma without a space does not split. An empty url gives one empty string, which
    // requestFeeds skips.
    std::vector<std::string> addresses;
    std::size_t start = 0;
    for (std::size_t at = url.find(", "); at != std::string::npos; at = url.find(", ", start)) {
        addresses.push_back(url.substr(start, at - start));
        start = at + 2;
    }
    addresses.push_back(url.substr(start));
    return addresses;
}

// The map is keyed by list position, so a name has to be looked for among the values.
bool rssNameTaken(const std::map<int, std::string>& feeds, const std::string& name) {
    return std::any_of(feeds.begin(), feeds.end(),
                       [&name](const auto& entry) { return entry.second == name; });
}

// A notification with another kind of object and one with a null adapter both end as null, which
// the callers take as nothing to do.
std::shared_ptr<const RssPropertiesTableAdapter> rssFeedsOf(const Notification& notification) {
    const auto* adapter = notification.objectAs<std::shared_ptr<const RssPropertiesTableAdapter>>();
    return adapter != nullptr ? *adapter : nullptr;
}

} // namespace

RssTableViewController::RssTableViewController(const PanelContext& context, Services services)
    : TableViewController(context), services_(std::move(services)),
      alive_(std::make_shared<RssTableViewController*>(this)) {
    if (!services_.openLink) {
        services_.openLink = [](const QUrl& link) { QDesktopServices::openUrl(link); };
    }
    // The panel is the context object of the single shot, so Qt drops the work if the panel is
    // destroyed before the delay ends.
    if (!services_.after) {
        services_.after = [this](std::chrono::milliseconds delay, std::function<void()> work) {
            QTimer::singleShot(delay, this, std::move(work));
        };
    }
    if (!services_.repeat) {
        services_.repeat = [](std::chrono::milliseconds first, std::chrono::milliseconds interval,
                              std::function<void()> tick) -> std::shared_ptr<void> {
            // One timer serves both intervals: it starts with the first and changes to the regular
            // one at its first timeout. With 1000 and 60000 ms the ticks fall at about 1 s, 61 s
            // and 121 s. The closure holds the plain pointer, since a shared one would make the
            // timer own itself; dropping the returned handle stops the ticks.
            auto timer = std::make_shared<QTimer>();
            QTimer* held = timer.get();
            held->setInterval(first);
            QObject::connect(held, &QTimer::timeout, held, [held, interval, tick = std::move(tick)] {
                held->setInterval(interval);
                tick();
            });
            held->start();
            return timer;
        };
    }
    if (!services_.makeLoader) {
        services_.makeLoader = [] { return std::make_unique<RssFeedLoader>(); };
    }
    viewNewsStoryMenuItem = new QAction(rssPanelText("panel.rss.menu.viewNewsStory"), this);
    viewNewsStoryMenuItem->setObjectName(QStringLiteral("RssViewNewsStoryItem"));
    connect(viewNewsStoryMenuItem, &QAction::triggered, this, [this] { viewNewsStory(); });
    // The adapter is made as a shared pointer before it is set up, because its createColumns takes
    // a weak pointer to itself. It exists from construction on, so addLoadedItems can use its
    // columns dictionary.
    adapter_ = std::make_shared<RssTableAdapter>();
    adapter_->setUp(false);
    quickTable()->setAdapter(adapter_);
}

RssTableViewController::~RssTableViewController() {
    // The order matters. Observers go first, as their handlers hold the plain panel pointer, and
    // then the timer. The alive handle goes before the loader, so that an answer delivered while
    // the loader is being destroyed no longer finds the panel.
    observers_.clear();
    timer_.reset();
    alive_.reset();
    loader_.reset();
}

bool RssTableViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.makeNew = [](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<RssTableViewController>(context);
        // This marks a panel that has no saved ticks. loadStoredFeeds then ticks the active feeds
        // itself, whereas a decoded panel keeps the ticks it was saved with.
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<RssTableViewController>(context), object);
    };
    return registry.registerPanel(kRegistryName, std::move(factory));
}

// ---- View set-up

void RssTableViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    setName(rssPanelText(kIdentifier));
    updateTitle();
    identifierPanel = kIdentifier;
    tableIdentifierPanel = kIdentifier;
    if (linkControl() != nullptr) {
        linkControl()->styleMask.remove(LinkStyleMask::accountLink | LinkStyleMask::instrumentLink);
        linkControl()->allowAccountLink = false;
    }
    availableShowTotalDynProperty = false;
    showTotalsItem->setVisible(false);
    quickTable()->setShowTotal(false);
    quickTable()->allowAlternativeRows = false;
    // The label is added only while the empty view has no layout, since a widget can hold just
    // one.
    if (QWidget* empty = quickTable()->emptyContentView(); empty != nullptr && empty->layout() == nullptr) {
        auto* layout = new QVBoxLayout(empty);
        emptyLabel_ = new QLabel(rssPanelText("panel.emptyText"), empty);
        emptyLabel_->setAlignment(Qt::AlignCenter);
        emptyLabel_->setObjectName(QStringLiteral("RssEmptyLabel"));
        layout->addWidget(emptyLabel_);
    }

    rssPicker = new CheckedPopUpButton(toolBar());
    rssPicker->setObjectName(QStringLiteral("RssPicker"));
    rssPicker->setFixedSize(150, 20);
    rssPicker->constantWidth = true;
    rssPicker->titleAll = rssPanelText("panel.rss.rssComboBox.allRss");
    rssPicker->titleSome = rssPanelText("panel.rss.rssComboBox.exchanges");
    rssPicker->titleNo = rssPanelText("panel.rss.noRss");
    rssPicker->setDelegate(this);
    // The picker stays disabled until updateRssPicker finds at least two feeds to choose from.
    rssPicker->setEnabled(false);
    toolBar()->allViews.push_back(rssPicker);

    rssSettingsButton = new QLButton(QString(), toolBar());
    rssSettingsButton->setObjectName(QStringLiteral("rssSettingsBtn_btn"));
    rssSettingsButton->setFixedSize(20, 20);
    rssSettingsButton->setImage(rssSettingsImage());
    rssSettingsButton->setDisabledTooltip(rssPanelText("general.settings.logging.unable.error"));
    connect(rssSettingsButton, &QAbstractButton::clicked, this, [this] { rssSettingsButtonAction(); });
    toolBar()->allViews.push_back(rssSettingsButton);
    toolBar()->layoutItems();

    addPanelItemsToHeaderMenu();
    // The command goes to the top of the menu. With an empty menu the null position makes
    // insertAction append it instead.
    QAction* first = tableViewMenu->actions().isEmpty() ? nullptr : tableViewMenu->actions().front();
    tableViewMenu->insertAction(first, viewNewsStoryMenuItem);
    addGroupByItem(RssTableAdapter::feedColumn);
    addGroupByItem(RssTableAdapter::sourceColumn);
    addGroupByItem(RssTableAdapter::categoryColumn);
    if (accessControl() != nullptr) {
        accessControl()->setAccessibleName(QString::fromLatin1(kRegistryName));
    }
    quickTable()->setAccessibleName(QStringLiteral("RssTableViewController_tableID"));

    // The handlers capture the plain panel pointer, so their registrations are kept in observers_,
    // which the destructor clears before anything else. The panel's state has no lock, hence the
    // main thread check in each handler.
    const std::shared_ptr<NotificationCenter>& center = panelContext().notifications;
    observers_.push_back(observe(center, RssNotification::rssArrayChanged(), [this](const Notification& n) {
        assertOnMainThread();
        rssArrayChanged(n);
    }));
    observers_.push_back(observe(center, RssNotification::requestRss(), [this](const Notification& n) {
        assertOnMainThread();
        requestRss(n);
    }));
    observers_.push_back(
        observe(center, SessionNotification::connectionStatusDidChanged(), [this](const Notification&) {
            assertOnMainThread();
            connectionStatusChanged();
        }));
}

void RssTableViewController::addPanelItemsToHeaderMenu() {
    QMenu* header = quickTable()->headerMenu();
    if (header == nullptr) {
        return;
    }
    for (QAction* item : {restoreMenuItem(), settingsMenuItem()}) {
        if (item == nullptr) {
            continue;
        }
        // The actions are read again for each item, so a copy added in the first round counts in
        // the second. Items are matched by their text, and one already in the header menu is not
        // added twice.
        const QList<QAction*> heldItems = header->actions();
        const bool present = std::any_of(heldItems.begin(), heldItems.end(), [item](const QAction* held) {
            return held->text() == item->text();
        });
        if (present) {
            continue;
        }
        auto* copy = new QAction(item->text(), header);
        // The copy has no behaviour of its own: it triggers the panel's item, so both menus run
        // the same command.
        connect(copy, &QAction::triggered, item, &QAction::trigger);
        header->addAction(copy);
    }
}

void RssTableViewController::changeColorTheme() {
    TableViewController::changeColorTheme();
    // The theme can change before viewDidLoad has made the button. The button then gets the right
    // picture when it is made.
    if (rssSettingsButton != nullptr) {
        rssSettingsButton->setImage(rssSettingsImage());
    }
}

void RssTableViewController::showEvent(QShowEvent* event) {
    TableViewController::showEvent(event);
    // The window system's own shows (a window restored) are no new appearance.
    if (event != nullptr && event->spontaneous()) {
        return;
    }
    toolBar()->showFilter = false;
    toolBar()->updateFilterVisibility();
    // For an appearance at 0 s, new addresses are requested at once, and both their hand-over and
    // the first refresh tick fall due at about 1 s. Rows from that refresh are handed over about a
    // second later. The picker is updated last because it reads the map that loadStoredFeeds
    // rebuilds.
    startRefreshTimer();
    loadStoredFeeds();
    updateRssPicker();
}

// ---- Notifications

void RssTableViewController::rssArrayChanged(const Notification& notification) {
    // This announcement changes the picker at once but loads nothing; requestRss does the loading.
    if (const auto feeds = rssFeedsOf(notification)) {
        updateActiveFeeds(*feeds);
        updateRssPicker();
    }
}

void RssTableViewController::requestRss(const Notification& notification) {
    if (const auto feeds = rssFeedsOf(notification)) {
        updateActiveFeeds(*feeds);
        // The request is not a refresh, so only addresses missing from allUrls are loaded. The
        // picker is not updated here but in showLoadedRows, when the hand-over comes.
        requestFeeds(rssPropertyItems, false);
    }
}

void RssTableViewController::connectionStatusChanged() {
    if (rssSettingsButton == nullptr) {
        return;
    }
    // The session status decides the button's state only if the main account may change its
    // logging. Without a cache, an account or that right, the button keeps the state it has.
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    if (main && main->rules.allowChangesLogging) {
        rssSettingsButton->setEnabled(panelContext().sessionStatus() == SessionStatus::ready);
    }
}

void RssTableViewController::rssSettingsButtonAction() {
    if (panelContext().preferences) {
        panelContext().preferences->open(EPropertyGroupID::rss);
    }
}

// ---- Feeds

void RssTableViewController::updateActiveFeeds(const RssPropertiesTableAdapter& feeds) {
    // This loop compares with the map of the previous list, so only newly active names are ticked.
    // If the map holds A and the list now has A and B active, B gets a tick and A keeps whatever
    // the user chose. Clearing the map first would tick A again.
    for (const RowItemPtr& row : feeds.arrayRowItems) {
        const RssPropertyItem* feed = row ? RssPropertyRowItem::itemOf(*row) : nullptr;
        if (feed != nullptr && feed->active && !feed->url.empty() &&
            !rssNameTaken(activeRssPropertiesFeeds, feed->name)) {
            checkedRssFeeds.insert(feed->name);
        }
    }
    activeRssPropertiesFeeds.clear();
    RssPropertyItems list;
    // The position counts rows without a feed too, so a key is the row's place in the settings
    // table and not its index in the copied list.
    int position = 0;
    for (const RowItemPtr& row : feeds.arrayRowItems) {
        const RssPropertyItem* feed = row ? RssPropertyRowItem::itemOf(*row) : nullptr;
        if (feed != nullptr) {
            list.push_back(*feed);
            // Here the name is checked against the map being built, so the first of two feeds with
            // one name keeps the entry. Rows A (on), B (off), A (on) give the single entry 0: A.
            if (feed->active && !feed->url.empty() && !rssNameTaken(activeRssPropertiesFeeds, feed->name)) {
                activeRssPropertiesFeeds[position] = feed->name;
            }
        }
        ++position;
    }
    // The copied list includes feeds that are switched off; requestFeeds skips those itself.
    rssPropertyItems = std::move(list);
}

void RssTableViewController::loadStoredFeeds() {
    const std::optional<RssPropertyItems> stored = loadRssPropertiesFile();
    // Without a readable list the feeds and ticks already in the panel stay as they are.
    if (!stored) {
        return;
    }
    // On the first appearance the map is empty, so all active feeds are ticked. On a later one the
    // map still holds the earlier names, so a feed the user has unticked stays unticked. This must
    // come before the map is cleared.
    if (isNewController) {
        for (const RssPropertyItem& feed : *stored) {
            if (feed.active && !rssNameTaken(activeRssPropertiesFeeds, feed.name)) {
                checkedRssFeeds.insert(feed.name);
            }
        }
    }
    activeRssPropertiesFeeds.clear();
    for (std::size_t at = 0; at < stored->size(); ++at) {
        const RssPropertyItem& feed = (*stored)[at];
        if (feed.active && !rssNameTaken(activeRssPropertiesFeeds, feed.name)) {
            activeRssPropertiesFeeds[static_cast<int>(at)] = feed.name;
        }
    }
    // This runs at each appearance. As the request is not a refresh, addresses asked for earlier
    // are left out and only newly added ones are loaded.
    requestFeeds(*stored, false);
}

void RssTableViewController::updateRssPicker() {
    // The picker does not exist before viewDidLoad.
    if (rssPicker == nullptr) {
        return;
    }
    rssPicker->setEnabled(true);
    SelectorObjects choices;
    // The feed nearest the end of the list first.
    for (auto entry = activeRssPropertiesFeeds.rbegin(); entry != activeRssPropertiesFeeds.rend(); ++entry) {
        auto choice = std::make_shared<SelectorObject>();
        // The feed's name serves as key and title alike, so the keys that selectionChanged
        // receives can be stored directly as the ticked names.
        choice->key = entry->second;
        choice->title = entry->second;
        choice->selected = checkedRssFeeds.count(entry->second) > 0;
        choices.push_back(std::move(choice));
    }
    rssPicker->values = choices;
    rssPicker->showCheckTable(choices);
    rssPicker->setValues(choices);
    // With fewer than two feeds there is nothing to choose between, so the enabling above is taken
    // back.
    if (choices.size() < 2) {
        rssPicker->setEnabled(false);
    }
}

void RssTableViewController::selectionChanged(CheckedPopUpButton& /*popUp*/,
                                              const std::vector<std::string>& keys) {
    // The keys replace the whole set instead of being merged, so a name missing from them counts
    // as unticked. The rows are then filtered anew from those already loaded, without a request.
    checkedRssFeeds = std::set<std::string>(keys.begin(), keys.end());
    adapter_->arrayRowItems = shownRows();
    adapter_->applyFilter();
}

std::vector<RowItemPtr> RssTableViewController::shownRows() const {
    // The result shares its rows with localArrayRowItems, which is left unchanged. Ticking a feed
    // again therefore brings back the same rows. The match is by feed name, which requestFeeds
    // gives to the parser.
    std::vector<RowItemPtr> rows;
    rows.reserve(localArrayRowItems.size());
    for (const RowItemPtr& row : localArrayRowItems) {
        const RssItem* item = row ? RssRowItem::itemOf(*row) : nullptr;
        if (item != nullptr && checkedRssFeeds.count(item->rssFeed) > 0) {
            rows.push_back(row);
        }
    }
    return rows;
}

// ---- Loading

void RssTableViewController::requestFeeds(const RssPropertyItems& feeds, bool isRefresh) {
    if (!quickTable()->adapter()) {
        return;
    }
    const std::string noDate = localized("panel.rss.noDate");
    const std::weak_ptr<RssTableViewController*> alive = alive_;
    for (const RssPropertyItem& feed : feeds) {
        if (!feed.active) {
            continue;
        }
        for (const std::string& address : rssAddresses(feed.url)) {
            if (address.empty()) {
                continue;
            }
            if (!isRefresh) {
                // The address is noted when it is requested, not when it is answered, so showing
                // the panel again during a slow load does not ask twice. A refresh skips this
                // check and leaves the set alone; otherwise it would load nothing.
                if (allUrls.count(address) > 0) {
                    continue;
                }
                allUrls.insert(address);
            }
            // The loader is made at the first address that needs it and kept for later requests.
            if (!loader_) {
                loader_ = services_.makeLoader();
            }
            if (!loader_) {
                continue;
            }
            // The callback has its own copy of the address, because the loop's string is gone by
            // the time a later answer arrives. The address is needed again as part of the key that
            // recognises listed items.
            loader_->load(address, RssFeedParser(feed.name, noDate),
                          [alive, address](std::vector<RssItem> items) {
                              if (const auto panel = alive.lock()) {
                                  (*panel)->addLoadedItems(address, std::move(items));
                              }
                          });
        }
    }
    // There is one hand-over per call, however many addresses were requested. It does not wait for
    // the answers: if one takes 3 s, its rows are stored but appear with the next hand-over, such
    // as the one after the next refresh, or when the ticks change.
    services_.after(handOverDelay, [alive] {
        if (const auto panel = alive.lock()) {
            (*panel)->showLoadedRows();
        }
    });
}

void RssTableViewController::addLoadedItems(const std::string& address, std::vector<RssItem> items) {
    for (RssItem& item : items) {
        // The zero character keeps the two parts of the key apart. Without it, address "ab" with
        // text "c" and address "a" with text "bc" would give the same key.
        std::string key = address;
        key.push_back('\0');
        key += item.content;
        // A refresh brings known items again, and insert answers false for those. The item is
        // moved into its row only after this check, since the key is built from its content. An
        // item with a new title but the same content counts as known.
        if (!listed_.insert(std::move(key)).second) {
            continue;
        }
        localArrayRowItems.push_back(
            RssRowItem::make(std::make_shared<const RssItem>(std::move(item)), adapter_->columnsDictionary));
    }
}

void RssTableViewController::showLoadedRows() {
    // The picker is brought up to date here because requestRss changes the active feeds without
    // touching it.
    updateRssPicker();
    if (quickTable()->adapter()) {
        adapter_->arrayRowItems = shownRows();
        adapter_->applyFilter();
    }
}

void RssTableViewController::startRefreshTimer() {
    // The old handle is dropped first, so repeated appearances do not leave two timers ticking
    // side by side.
    timer_.reset();
    const std::weak_ptr<RssTableViewController*> alive = alive_;
    timer_ = services_.repeat(handOverDelay, refreshInterval, [alive] {
        if (const auto panel = alive.lock()) {
            (*panel)->refreshActiveFeeds();
        }
    });
}

void RssTableViewController::refreshActiveFeeds() {
    // The list is read from the file at each tick, so an edited address takes effect without an
    // announcement. A feed must also be in the active map: one switched on in the file alone waits
    // until an appearance or an announcement adds it.
    const std::optional<RssPropertyItems> stored = loadRssPropertiesFile();
    if (!stored) {
        return;
    }
    RssPropertyItems feeds;
    for (const RssPropertyItem& feed : *stored) {
        if (feed.active && rssNameTaken(activeRssPropertiesFeeds, feed.name)) {
            feeds.push_back(feed);
        }
    }
    requestFeeds(feeds, true);
}

// ---- Links

std::optional<QUrl> RssTableViewController::linkAddress(const std::string& link) {
    if (link.empty()) {
        return std::nullopt;
    }
    const QString encoded = urlEncodedIfNeeded(QString::fromStdString(link));
    const QUrl address(encoded);
    if (!address.isValid()) {
        return std::nullopt;
    }
    const QString scheme = address.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        return HtmlLinkPolicy::outsideAddress(address);
    }
    // A host and a path without a scheme ("example.com:8080/a" reads as the
    // scheme "example.com"); any other scheme opens nothing.
    if (!scheme.isEmpty() && !scheme.contains(QLatin1Char('.'))) {
        return std::nullopt;
    }
    // The encoded text is used and not the parsed address, which may have taken the host for a
    // scheme.
    return HtmlLinkPolicy::outsideAddress(QUrl(QStringLiteral("http://") + encoded));
}

void RssTableViewController::openLink(const std::string& link) {
    if (const std::optional<QUrl> address = linkAddress(link)) {
        services_.openLink(*address);
    }
}

void RssTableViewController::viewNewsStory() {
    QuickTableRenderer& renderer = quickTable()->renderer();
    // The renderer works out its selection lazily, so a pending change has to be applied before
    // the selection is read. Otherwise the story of an earlier selection could open.
    if (renderer.needRecalcSelectedItems) {
        renderer.recalcSelectedItems();
        renderer.needRecalcSelectedItems = false;
    }
    for (const RowItemPtr& row : renderer.selectedRowItems()) {
        if (const RssItem* item = row ? RssRowItem::itemOf(*row) : nullptr) {
            openLink(item->link);
            // With several rows selected only the first news row is opened, even if its link turns
            // out to open nothing.
            return;
        }
    }
}

void RssTableViewController::openLinkOfCell(CellItem& cell) {
    // The cell refers to its row weakly, so the row may already be gone; the click then does
    // nothing.
    const RowItemPtr row = cell.rowItem.lock();
    if (const RssItem* item = row ? RssRowItem::itemOf(*row) : nullptr) {
        openLink(item->link);
    }
}

// ---- Table hooks

void RssTableViewController::quickTableRowClicked(QuickTable& /*table*/, RowItem& /*row*/) {
    // The clicked row is not looked at. The story comes from the table's selection, just as it
    // does for the menu command.
    viewNewsStory();
}

void RssTableViewController::quickTableRowsRightClicked(QuickTable& table, const Rows& rows,
                                                        const QInputEvent* event) {
    updateMenuItemsVisibility(table, rows);
    // The cursor position serves when the event is null or carries no point; otherwise the menu
    // opens where the event happened.
    QPoint at = QCursor::pos();
    if (const auto* pointer = dynamic_cast<const QSinglePointEvent*>(event)) {
        at = pointer->globalPosition().toPoint();
    }
    tableViewMenu->popup(at);
}

void RssTableViewController::quickTableCellImageClicked(const QInputEvent* /*event*/, CellItem& cell) {
    openLinkOfCell(cell);
}

void RssTableViewController::quickTableComboBoxCellClicked(QuickTable& /*table*/, CellItem& cell,
                                                           const QRectF& /*rect*/) {
    openLinkOfCell(cell);
}

// ---- Saved state and settings

void RssTableViewController::encode(nlohmann::ordered_json& object) {
    TableViewController::encode(object);
    // The set is sorted, so the names are saved in alphabetical byte order whatever order they
    // were ticked in.
    object["checkedRssFeeds"] = std::vector<std::string>(checkedRssFeeds.begin(), checkedRssFeeds.end());
}

void RssTableViewController::initFromDecoder(const nlohmann::json& object) {
    TableViewController::initFromDecoder(object);
    checkedRssFeeds.clear();
    const auto ticks = object.find("checkedRssFeeds");
    // A saved state without the key leaves no feed ticked, whereas a value that is no array, or an
    // entry that is no string, throws.
    if (ticks == object.end()) {
        return;
    }
    if (!ticks->is_array()) {
        throw std::invalid_argument("the panel's ticked feeds cannot be read");
    }
    for (const auto& name : *ticks) {
        if (!name.is_string()) {
            throw std::invalid_argument("the panel's ticked feeds cannot be read");
        }
        checkedRssFeeds.insert(name.get<std::string>());
    }
}

DynPropertyList RssTableViewController::tableProperties(bool isDefault) {
    DynPropertyList properties = TableViewController::tableProperties(isDefault);
    // The news table has no totals and no alternating rows, which viewDidLoad switches off, so
    // their settings are taken out of the base class's list. The search starts afresh for each key
    // because erasing makes earlier iterators invalid; a key that is not there is passed over.
    for (const char* key :
         {"property.ShowTotals", "property.alternativeBackColors", "property.totalColors"}) {
        const auto found = std::find_if(properties.begin(), properties.end(), [key](const auto& property) {
            return property && property->key == key;
        });
        if (found != properties.end()) {
            properties.erase(found);
        }
    }
    return properties;
}

} // namespace quantelo
