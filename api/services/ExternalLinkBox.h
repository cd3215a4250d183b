#pragma once

#include "foundation/concurrency/Mutex.h"
#include "foundation/dates/DateUtils.h"
#include "instruments/LockedValue.h"
#include "platform/HttpClient.h"
#include "platform/QueueChecker.h"
#include "session/stores/SessionStores.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class AutochartistIFrameTool;
class RepeatingTimer;
class AutochartistTool;
class LinkNoneTool;
class LinkTokenLangTool;
class StoreContext;
class TradingCentralTool;
class WebConLinkTool;
class YoutubeLinkTool;
struct LinkContext;

// The broker's outside tools, one record per link id in the data cache
// (DataCache::linkTools). The message handlers run on "trade_queue" and write
// the setup cache; a changed tool is a new record (a message of another kind
// makes a record of the other class). The lists read the cache the
// application reads, from any thread, and hand out the published records.
//
// Posts "EXTERNAL_LINK_UPDATE" with the message after each link message once
// the initial transfer has ended (also for a message without a kind), and
// "EXTERNAL_LINK_REMOVE" with the message after each removal (also when no
// tool had the id, and during the transfer).
//
// Once the initial transfer has ended, the watch pages of the video tools are
// read every ten minutes (the first batch at once) through the box's own HTTP
// client and fed to their entries; "EXTERNAL_YT_LINK_UPDATE" follows the last
// completion of a batch. Until a batch has completed, every video tool with
// an address is loaded; after that only those whose page may have changed
// today. The timer, the page loads and their completions reach the box only
// through a handle of its own, held weakly, so they never keep it alive: the
// release by its last owner (a reset of the session's data) waits for a load
// or a completion under way, and from then on nothing is loaded or posted.
class ExternalLinkBox final : public IExternalLinkBox {
public:
    using Clock = std::function<Date()>;

    // The largest watch page read, and the time a page may take.
    static constexpr std::size_t maxPageBytes = 4 * 1024 * 1024;
    static constexpr std::chrono::seconds pageTimeout{60};
    static constexpr double youtubeUpdateInterval = 600.0;

    explicit ExternalLinkBox(std::shared_ptr<const StoreContext> context, Clock now = dateNow);
    ~ExternalLinkBox() override;

    void processExternalLinkMessage(const std::shared_ptr<const ExternalLinkMessage>& message) override;
    void processExternalLinkRemoveMessage(
        const std::shared_ptr<const ExternalLinkRemoveMessage>& message) override;

    // Each list by id, ascending.
    std::vector<std::shared_ptr<const WebConLinkTool>> webConLinkTools() const;
    std::vector<std::shared_ptr<const AutochartistIFrameTool>> autochartistIFrameTools() const;
    std::vector<std::shared_ptr<const LinkNoneTool>> linkNoneTools() const;
    std::vector<std::shared_ptr<const LinkTokenLangTool>> linkTokenLangTools() const;
    // The video tools still available now, in the store's order.
    std::vector<std::shared_ptr<const YoutubeLinkTool>> youtubeLinkTools() const;
    // The first tool of that kind in the store's order, when it has the kind's class.
    std::shared_ptr<const AutochartistTool> autochartistTool() const;
    std::shared_ptr<const TradingCentralTool> tradingCentralTool() const;

    // What a tool's address is built with now: the current logon's access
    // token, the application's language, the main account's user, the held
    // Autochartist tool and the configured stylesheet.
    LinkContext linkContext() const;

    // The stylesheet address the Autochartist iframe asks for; empty unless
    // the application sets one.
    void setAutochartistCss(std::string address) { autochartistCss_.set(std::move(address)); }
    // The host of the videos' thumbnail images; empty unless the application
    // sets one.
    void setVideoThumbnailHost(std::string host) { thumbnailHost_.set(std::move(host)); }

    // Starts the page refresh anew: a batch at once, then one every ten
    // minutes. A timer started before stops.
    void startYoutubeTimer() override;
    // The video tools whose pages are due now, in the store's order.
    std::vector<std::shared_ptr<const YoutubeLinkTool>> youtubeToolsToRefresh() const;
    // One batch: a page load for each tool, each on the global pool.
    void requestYoutubePages(const std::vector<std::shared_ptr<const YoutubeLinkTool>>& tools);

private:
    // The box for the background work, while it has not been released.
    std::weak_ptr<ExternalLinkBox> backgroundHandle() const { return weakHandle_; }
    void loadPage(const std::shared_ptr<const YoutubeLinkTool>& tool);
    void pageLoaded(std::int64_t id, const std::string* body);
    // The tool's watch page address, when it is an http or https one.
    std::optional<std::string> pageAddress(const YoutubeLinkTool& tool) const;

    const std::shared_ptr<const StoreContext> context_;
    const Clock now_;
    LockedValue<std::string> autochartistCss_;
    LockedValue<std::string> thumbnailHost_;
    HttpClient http_{"quantelo.http.videos"};

    mutable Mutex refreshMutex_;
    std::unique_ptr<RepeatingTimer> ytTimer_ GUARDED_BY(refreshMutex_);
    // The page loads of the current batch still outstanding.
    std::int64_t ytRequestCount_ GUARDED_BY(refreshMutex_) = 0;
    // No batch has completed yet.
    bool ytFirstRequest_ GUARDED_BY(refreshMutex_) = true;
    // The box has been released: nothing more is posted.
    bool released_ GUARDED_BY(refreshMutex_) = false;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;

    // Owns nothing: what the background work locks to use the box. The
    // destructor drops it and waits until no background work holds it. The
    // work reads only the weak copy, which never changes.
    std::future<void> handleDropped_;
    std::shared_ptr<ExternalLinkBox> handle_;
    const std::weak_ptr<ExternalLinkBox> weakHandle_;
};

} // namespace quantelo
