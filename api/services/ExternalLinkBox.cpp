#include "services/ExternalLinkBox.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "foundation/text/Utf8.h"
#include "messages/NewsMessages.h"
#include "platform/GlobalPool.h"
#include "platform/NotificationPosting.h"
#include "platform/RepeatingTimer.h"
#include "services/BrandingToolParams.h"
#include "services/LinkTool.h"
#include "services/YoutubeEntry.h"
#include "session/connection/SessionNotification.h"

#include <algorithm>
#include <chrono>
#include <utility>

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

// Both dates on the same day of the current calendar.
bool sameDay(Date a, Date b) {
    return startOfDayPlusDaysMilliseconds(0, a) == startOfDayPlusDaysMilliseconds(0, b);
}

// A reference to the box that does not own it; the future is ready once the
// last copy of it is gone.
std::shared_ptr<ExternalLinkBox> ownerlessHandle(ExternalLinkBox* box, std::future<void>& dropped) {
    auto promise = std::make_shared<std::promise<void>>();
    dropped = promise->get_future();
    return std::shared_ptr<ExternalLinkBox>(box, [promise](ExternalLinkBox*) { promise->set_value(); });
}

} // namespace

ExternalLinkBox::ExternalLinkBox(std::shared_ptr<const StoreContext> context, Clock now)
    : context_(std::move(context)), now_(now ? std::move(now) : Clock(dateNow)),
      handle_(ownerlessHandle(this, handleDropped_)), weakHandle_(handle_) {}

ExternalLinkBox::~ExternalLinkBox() {
    {
        MutexLock lock(refreshMutex_);
        released_ = true;
    }
    // A load or a completion under way still uses the box; none starts after.
    handle_.reset();
    handleDropped_.wait();
}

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
    const std::int64_t now = millisecondsSince1970(now_());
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

void ExternalLinkBox::startYoutubeTimer() {
    auto timer = std::make_unique<RepeatingTimer>(youtubeUpdateInterval);
    timer->setEventHandler([weakBox = backgroundHandle()] {
        if (const auto box = weakBox.lock()) {
            box->requestYoutubePages(box->youtubeToolsToRefresh());
        }
    });
    std::unique_ptr<RepeatingTimer> previous;
    {
        MutexLock lock(refreshMutex_);
        previous = std::exchange(ytTimer_, std::move(timer));
        ytTimer_->resume();
    }
    // Stopped outside the lock: its destructor waits for a tick under way.
}

std::optional<std::string> ExternalLinkBox::pageAddress(const YoutubeLinkTool& tool) const {
    auto address = tool.currentURL(linkContext());
    if (!address || !HttpClient::isAllowedScheme(*address)) {
        return std::nullopt;
    }
    return address;
}

std::vector<std::shared_ptr<const YoutubeLinkTool>> ExternalLinkBox::youtubeToolsToRefresh() const {
    bool firstRequest = false;
    {
        MutexLock lock(refreshMutex_);
        firstRequest = ytFirstRequest_;
    }
    const Date now = now_();
    std::vector<std::shared_ptr<const YoutubeLinkTool>> due;
    for (auto& tool : youtubeLinkTools()) {
        if (!pageAddress(*tool)) {
            continue;
        }
        if (firstRequest || !tool->entry) {
            due.push_back(std::move(tool));
            continue;
        }
        const YoutubeEntry& entry = *tool->entry;
        const YoutubeEntry::Fields fields = entry.fields();
        if (!fields.sourceHtml) {
            due.push_back(std::move(tool));
            continue;
        }
        if (const auto videoDate = entry.videoDate(now); videoDate && sameDay(*videoDate, now)) {
            due.push_back(std::move(tool));
            continue;
        }
        // A broadcast that started today and has not ended.
        const auto start = entry.streamStartTime(now);
        if (start && sameDay(*start, now) && !dateFromISO8601String(fields.streamEndDate)) {
            due.push_back(std::move(tool));
        }
    }
    return due;
}

void ExternalLinkBox::requestYoutubePages(const std::vector<std::shared_ptr<const YoutubeLinkTool>>& tools) {
    {
        MutexLock lock(refreshMutex_);
        ytRequestCount_ = static_cast<std::int64_t>(tools.size());
    }
    for (const auto& tool : tools) {
        dispatchGlobal([weakBox = backgroundHandle(), tool = tool]() mutable {
            if (const auto box = weakBox.lock()) {
                // The tool goes before the box, which may be released meanwhile.
                box->loadPage(std::exchange(tool, nullptr));
            }
        });
    }
}

void ExternalLinkBox::loadPage(const std::shared_ptr<const YoutubeLinkTool>& tool) {
    const std::int64_t id = tool ? tool->id : -1;
    const auto address = tool ? pageAddress(*tool) : std::nullopt;
    if (!address) {
        // Counted as done, so that the batch still completes.
        pageLoaded(id, nullptr);
        return;
    }
    auto body = std::make_shared<std::string>();
    HttpHandlers handlers;
    handlers.onData = [body](std::string_view bytes) { body->append(bytes); };
    handlers.onComplete = [weakBox = backgroundHandle(), id, body](long, std::optional<HttpError> error) {
        const auto box = weakBox.lock();
        if (!box) {
            return;
        }
        // A failed transfer leaves the entry as it was; an error page is read
        // like any other page.
        const bool read = !error && !body->empty() && isValidUtf8(*body);
        box->pageLoaded(id, read ? body.get() : nullptr);
    };
    HttpRequest request(*address, maxPageBytes);
    request.timeout = pageTimeout;
    http_.dataTask(std::move(request), std::move(handlers))->resume();
}

void ExternalLinkBox::pageLoaded(std::int64_t id, const std::string* body) {
    if (body) {
        std::shared_ptr<const LinkTool> tool;
        if (const auto cache = context_->dataCache()) {
            tool = cache->linkTools.read([&](const auto& byID) -> std::shared_ptr<const LinkTool> {
                const auto found = byID.find(id);
                return found != byID.end() ? found->second : nullptr;
            });
        }
        const auto video = std::dynamic_pointer_cast<const YoutubeLinkTool>(tool);
        if (video && video->entry) {
            video->entry->parseHtml(*body, thumbnailHost_.get());
        }
    }
    // Posted under the lock, so that a release that begins meanwhile finds
    // the notification out already or sees to it that it never goes.
    MutexLock lock(refreshMutex_);
    if (released_) {
        return;
    }
    --ytRequestCount_;
    if (ytRequestCount_ == 0) {
        ytFirstRequest_ = false;
        postNotification(context_->notifications(), SessionNotification::externalYtLinkUpdate());
    }
}

} // namespace quantelo
