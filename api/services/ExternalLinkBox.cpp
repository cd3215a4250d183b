#include "services/ExternalLinkBox.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "messages/NewsMessages.h"
#include "platform/NotificationPosting.h"
#include "services/BrandingToolParams.h"
#include "services/LinkTool.h"
#include "session/connection/SessionNotification.h"

#include <algorithm>
#include <chrono>

namespace quantelo {

namespace {

template <typename Tool>
std::vector<std::shared_ptr<const Tool>> toolsOfClass(const DataCache& cache) {
    std::vector<std::shared_ptr<const Tool>> tools;
    cache.linkTools.read([&](const auto& byID) {
        for (const auto& [id, tool] : byID) {
            if (auto typed = std::dynamic_pointer_cast<const Tool>(tool)) {
                tools.push_back(std::move(typed));
            }
        }
    });
    std::sort(tools.begin(), tools.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    return tools;
}

template <typename Tool>
std::shared_ptr<const Tool> firstOfKind(const DataCache& cache, BrandingToolExtResource kind) {
    return cache.linkTools.read([&](const auto& byID) -> std::shared_ptr<const Tool> {
        for (const auto& [id, tool] : byID) {
            if (tool && tool->brandingToolExtResource == kind) {
                return std::dynamic_pointer_cast<const Tool>(tool);
            }
        }
        return nullptr;
    });
}

} // namespace

ExternalLinkBox::ExternalLinkBox(std::shared_ptr<const StoreContext> context)
    : context_(std::move(context)) {}

LinkContext ExternalLinkBox::linkContext() const {
    LinkContext link;
    link.accessToken = context_->accessToken().value_or(std::string());
    link.language = AppLocale::current();
    if (const auto cache = context_->dataCache()) {
        if (const auto account = cache->mainUsersAccount()) {
            link.userID = account->userID;
        }
    }
    link.autochartistTool = autochartistTool();
    link.autochartistCss = autochartistCss_.get();
    return link;
}

void ExternalLinkBox::processExternalLinkMessage(const std::shared_ptr<const ExternalLinkMessage>& message) {
    queueChecker_.check();
    if (!message || !message->linkID) {
        return;
    }
    const std::int64_t id = *message->linkID;
    if (const auto kind = message->externalResource) {
        std::optional<BrandingToolParams> params;
        if (message->externalLinkParameters) {
            params = BrandingToolParams::decode(*message->externalLinkParameters);
        }
        const LinkContext context = linkContext();
        context_->setupDataCache()->linkTools.modify([&](auto& byID) {
            const auto found = byID.find(id);
            // A tool of the same kind is changed as a copy; another kind gets
            // a new tool of its own class.
            std::shared_ptr<LinkTool> tool =
                found != byID.end() && found->second && found->second->brandingToolExtResource == *kind
                    ? found->second->clone()
                    : LinkTool::make(*kind);
            if (!tool) {
                return;
            }
            tool->update(params ? &*params : nullptr, *message, context);
            byID.insert_or_assign(id, std::move(tool));
        });
    }
    if (context_->finishLoading()) {
        postNotificationWithObject(context_->notifications(), SessionNotification::externalLinkUpdate(),
                                   message);
    }
}

void ExternalLinkBox::processExternalLinkRemoveMessage(
    const std::shared_ptr<const ExternalLinkRemoveMessage>& message) {
    queueChecker_.check();
    if (!message || !message->linkID) {
        return;
    }
    // The cache in use, also during a transfer: a tool the transfer is
    // making stays.
    if (const auto cache = context_->dataCache()) {
        cache->linkTools.modify([&](auto& byID) { byID.erase(*message->linkID); });
    }
    postNotificationWithObject(context_->notifications(), SessionNotification::externalLinkRemove(), message);
}

std::vector<std::shared_ptr<const WebConLinkTool>> ExternalLinkBox::webConLinkTools() const {
    return toolsOfClass<WebConLinkTool>(*context_->dataCache());
}

std::vector<std::shared_ptr<const AutochartistIFrameTool>> ExternalLinkBox::autochartistIFrameTools() const {
    return toolsOfClass<AutochartistIFrameTool>(*context_->dataCache());
}

std::vector<std::shared_ptr<const LinkNoneTool>> ExternalLinkBox::linkNoneTools() const {
    return toolsOfClass<LinkNoneTool>(*context_->dataCache());
}

std::vector<std::shared_ptr<const LinkTokenLangTool>> ExternalLinkBox::linkTokenLangTools() const {
    return toolsOfClass<LinkTokenLangTool>(*context_->dataCache());
}

std::vector<std::shared_ptr<const YoutubeLinkTool>> ExternalLinkBox::youtubeLinkTools() const {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    std::vector<std::shared_ptr<const YoutubeLinkTool>> tools;
    context_->dataCache()->linkTools.read([&](const auto& byID) {
        for (const auto& [id, tool] : byID) {
            auto video = std::dynamic_pointer_cast<const YoutubeLinkTool>(tool);
            if (video && video->availUntilDate >= now) {
                tools.push_back(std::move(video));
            }
        }
    });
    return tools;
}

std::shared_ptr<const AutochartistTool> ExternalLinkBox::autochartistTool() const {
    return firstOfKind<AutochartistTool>(*context_->dataCache(), BrandingToolExtResource::autochartist);
}

std::shared_ptr<const TradingCentralTool> ExternalLinkBox::tradingCentralTool() const {
    return firstOfKind<TradingCentralTool>(*context_->dataCache(), BrandingToolExtResource::tradingCentral);
}

} // namespace quantelo
