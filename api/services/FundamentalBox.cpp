#include "services/FundamentalBox.h"

#include "cache/StoreContext.h"
#include "codec/wire/Message.h"
#include "decoders/information/SignalMessageDecoders.h"
#include "messages/SignalMessages.h"
#include "session/connection/Api.h"
#include "session/requests/ServerRequests.h"

namespace quantelo {

FundamentalBox::FundamentalBox(std::shared_ptr<const StoreContext> context) : context_(std::move(context)) {}

FundamentalBox::Completion FundamentalBox::takeCompletion(Pending& pending, std::int32_t requestID) {
    MutexLock lock(pending.mutex);
    const auto found = pending.fundamentalDoneDictionary.find(requestID);
    if (found == pending.fundamentalDoneDictionary.end())
        return {};
    Completion completion = std::move(found->second);
    pending.fundamentalDoneDictionary.erase(found);
    return completion;
}

void FundamentalBox::requestIPOs(std::int32_t userID, std::int64_t start, std::int64_t end,
                                 Completion completion) {
    const auto requests = context_->requests();
    if (!requests)
        return;
    const std::int32_t requestID = Api::nextRequestId();
    if (completion) {
        MutexLock lock(pending_->mutex);
        pending_->fundamentalDoneDictionary.emplace(requestID, std::move(completion));
    }
    // The connection numbers the request afresh for its reply handler, so the
    // reply is matched here by the box's own number, not by the one it carries.
    requests->requestIPOs(requestID, userID, start, end,
                          [pending = pending_, requestID](const std::shared_ptr<Message>& reply,
                                                          const std::optional<RequestError>& error) {
                              const auto done = takeCompletion(*pending, requestID);
                              if (error || !reply || !done)
                                  return;
                              const auto message = IPOsMessageDecoder::decode(*reply);
                              if (message)
                                  done(listings(*message));
                          });
}

void FundamentalBox::processIPOsMessage(const IPOsMessage& message) {
    if (const auto done = takeCompletion(*pending_, message.requestID))
        done(listings(message));
}

std::vector<FundamentalInfo> FundamentalBox::listings(const IPOsMessage& message) {
    std::vector<FundamentalInfo> list;
    for (const auto& group : message.generalGroups) {
        if (!group.tradableID || !group.listingDate || !group.exchangeName)
            continue;
        const auto fill = [&](FundamentalInfo info) {
            info.listingDate = dateFromMilliseconds(*group.listingDate);
            info.exchangeName = *group.exchangeName;
            info.extName = group.extName;
            info.overview = group.description;
            info.high = group.high;
            info.low = group.low;
            info.currency = group.currency;
            list.push_back(std::move(info));
        };
        if (group.rankingGroups.empty()) {
            fill(FundamentalInfo(*group.tradableID, std::nullopt));
            continue;
        }
        for (const auto& ranking : group.rankingGroups) {
            if (!ranking.routeID)
                continue;
            FundamentalInfo info(*group.tradableID, ranking.routeID);
            info.firstDayChange = ranking.firstDayChange;
            fill(std::move(info));
        }
    }
    return list;
}

std::size_t FundamentalBox::pendingCompletions() const {
    MutexLock lock(pending_->mutex);
    return pending_->fundamentalDoneDictionary.size();
}

} // namespace quantelo
