#pragma once

// The news panel: the items of the user's active feeds in a table, one row per
// item in arrival order, with a pick list of the active feeds (the ticked
// ones are shown) and a button that opens the feed settings. Every
// appearance loads the stored feed list, requests the addresses not yet
// requested and restarts the refresh timer (a first tick one second later,
// then one a minute), which requests every active feed again. An item already
// listed (the same feed address and description) is not added again. The
// rows reach the table one second after each batch of requests. A double
// click, the menu's command or a click on the link opens the item's link in
// the browser, for http and https only. The ticks are saved with the panel
// ("checkedRssFeeds"). Main thread only.

#include "controls/inputs/CheckedPopUpButton.h"
#include "messages/news/RssPropertyItem.h"
#include "tables/engine/model/RowItem.h"
#include "tables/panel/TableViewController.h"

#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

class QAction;
class QLabel;

namespace quantelo {

class PanelRegistry;
class QLButton;
class RssFeedLoader;
class RssItem;
class RssPropertiesTableAdapter;
class RssTableAdapter;

class RssTableViewController : public TableViewController, public CheckedPopUpButtonDelegate {
public:
    QUANTELO_PROPERTY_HOLDER(RssTableViewController)

    static constexpr const char* kRegistryName = "RssTableViewController";
    static constexpr const char* kIdentifier = "panel.rss";
    static constexpr std::chrono::milliseconds handOverDelay{1000};
    static constexpr std::chrono::milliseconds refreshInterval{60'000};

    // What the panel does outside itself; each member left empty takes the
    // application's own (the browser, Qt's timers, the HTTP loader).
    struct Services {
        std::function<void(const QUrl& link)> openLink;
        // Runs `work` on the main thread after the delay.
        std::function<void(std::chrono::milliseconds delay, std::function<void()> work)> after;
        // Runs `tick` after `first`, then every `interval`, until the answered
        // handle goes.
        std::function<std::shared_ptr<void>(std::chrono::milliseconds first,
                                            std::chrono::milliseconds interval, std::function<void()> tick)>
            repeat;
        std::function<std::unique_ptr<RssFeedLoader>()> makeLoader;
    };

    explicit RssTableViewController(const PanelContext& context, Services services = {});
    ~RssTableViewController() override;

    // Fills the registry's "RssTableViewController" slot.
    static bool registerIn(PanelRegistry& registry);

    // ---- Fields
    CheckedPopUpButton* rssPicker = nullptr;
    QLButton* rssSettingsButton = nullptr;
    // The active feeds by their place in the feed list; a name stands once.
    std::map<int, std::string> activeRssPropertiesFeeds;
    // The names ticked in the pick list.
    std::set<std::string> checkedRssFeeds;
    // Every news row since the panel was made, in arrival order.
    std::vector<RowItemPtr> localArrayRowItems;
    // The addresses requested by a load that was not a refresh.
    std::set<std::string> allUrls;
    // The whole feed list as the settings page last announced it.
    RssPropertyItems rssPropertyItems;
    QAction* viewNewsStoryMenuItem = nullptr;

    std::shared_ptr<RssTableAdapter> adapter() const { return adapter_; }
    QLabel* emptyLabel() const { return emptyLabel_; }
    bool hasRefreshTimer() const { return static_cast<bool>(timer_); }

    // ---- Own operations
    // The settings page's announcements; any other object is ignored.
    virtual void rssArrayChanged(const Notification& notification);
    virtual void requestRss(const Notification& notification);
    virtual void connectionStatusChanged();
    virtual void startRefreshTimer();
    virtual void updateActiveFeeds(const RssPropertiesTableAdapter& feeds);
    virtual void viewNewsStory();
    virtual void updateRssPicker();
    virtual void loadStoredFeeds();
    virtual void requestFeeds(const RssPropertyItems& feeds, bool isRefresh);
    virtual void refreshActiveFeeds();
    virtual void showLoadedRows();
    virtual void rssSettingsButtonAction();
    // Opens the item's link by the link rule.
    void openLink(const std::string& link);
    // The address a link opens: encoded when it does not read as one, with
    // "http://" before it when it has no scheme; none for an empty link or
    // any scheme but http and https.
    static std::optional<QUrl> linkAddress(const std::string& link);
    // An answer of the address on the main thread: a row for each item not
    // listed yet (by address and description), shown at the next hand-over.
    void addLoadedItems(const std::string& address, std::vector<RssItem> items);
    // The rows of the ticked feeds, in arrival order.
    std::vector<RowItemPtr> shownRows() const;

    // ---- CheckedPopUpButtonDelegate
    void selectionChanged(CheckedPopUpButton& popUp, const std::vector<std::string>& keys) override;

    // ---- TableViewController
    // The settings button's picture follows the theme too.
    void changeColorTheme() override;
    void encode(nlohmann::ordered_json& object) override;
    void initFromDecoder(const nlohmann::json& object) override;
    DynPropertyList tableProperties(bool isDefault) override;
    void quickTableRowClicked(QuickTable& table, RowItem& row) override;
    void quickTableRowsRightClicked(QuickTable& table, const Rows& rows, const QInputEvent* event) override;
    void quickTableCellImageClicked(const QInputEvent* event, CellItem& cell) override;
    void quickTableComboBoxCellClicked(QuickTable& table, CellItem& cell, const QRectF& rect) override;

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;

private:
    void addPanelItemsToHeaderMenu();
    void openLinkOfCell(CellItem& cell);

    Services services_;
    std::shared_ptr<RssTableAdapter> adapter_;
    std::unique_ptr<RssFeedLoader> loader_;
    std::shared_ptr<void> timer_;
    QLabel* emptyLabel_ = nullptr;
    // What is listed: each row's feed address and description.
    std::unordered_set<std::string> listed_;
    // Held by the panel alone; delayed work and answers hold it weakly.
    std::shared_ptr<RssTableViewController*> alive_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
