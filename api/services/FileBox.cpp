#include "services/FileBox.h"

#include "cache/StoreContext.h"
#include "messages/ReplyMessages.h"
#include "session/connection/Api.h"
#include "session/requests/ServerRequests.h"

namespace quantelo {

FileBox::FileBox(std::shared_ptr<const StoreContext> context) : context_(std::move(context)) {}

void FileBox::requestFile(const std::string& name, Completion completion) {
    const std::int32_t requestID = Api::nextRequestId();
    {
        MutexLock lock(pending_->mutex);
        if (completion)
            pending_->FileDoneDictionary.insert_or_assign(requestID, std::move(completion));
        else
            pending_->FileDoneDictionary.erase(requestID);
    }
    const auto requests = context_->requests();
    if (!requests)
        return;
    // The request keeps this number: the answers come as messages under it.
    // A refusal is not reported; nothing waits for the request itself.
    requests->requestFile(name, requestID,
                          [](const std::shared_ptr<Message>&, const std::optional<RequestError>&) {});
}

void FileBox::processFileMessage(const std::shared_ptr<const FileMessage>& file) {
    queueChecker_.check();
    if (!file)
        return;
    Completion completion;
    {
        MutexLock lock(pending_->mutex);
        const auto found = pending_->FileDoneDictionary.find(file->requestID);
        if (found == pending_->FileDoneDictionary.end())
            return;
        completion = found->second;
    }
    completion(file);
}

std::size_t FileBox::registeredCompletions() const {
    MutexLock lock(pending_->mutex);
    return pending_->FileDoneDictionary.size();
}

} // namespace quantelo
