#pragma once

#include "instruments/LockedValue.h"
#include "platform/QueueChecker.h"
#include "session/stores/SessionStores.h"

#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class AutochartistIFrameTool;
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
class ExternalLinkBox final : public IExternalLinkBox {
public:
    explicit ExternalLinkBox(std::shared_ptr<const StoreContext> context);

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

private:
    const std::shared_ptr<const StoreContext> context_;
    LockedValue<std::string> autochartistCss_;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
