#pragma once

#include "foundation/concurrency/Mutex.h"
#include "platform/QueueChecker.h"
#include "session/stores/SessionStores.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace quantelo {

class FileMessage;
class StoreContext;

// The named files the server delivers: a request goes out on the cluster
// entry point under a fresh number, and every file message carrying that
// number reaches the request's completion, as long as the box lives. The
// session makes a new, empty box at every data reset.
//
// Threads: requests from any thread; the file messages and the completions on
// "trade_queue". The completions sit under a lock; they run outside it.
class FileBox final : public IFileBox {
public:
    using Completion = std::function<void(const std::shared_ptr<const FileMessage>& file)>;

    explicit FileBox(std::shared_ptr<const StoreContext> context);
    FileBox(const FileBox&) = delete;
    FileBox& operator=(const FileBox&) = delete;

    // Registers the completion under a new number and sends the request. A
    // request that cannot be sent (no server, no entry point connection, one
    // that is down) tells nothing; its completion stays registered.
    void requestFile(const std::string& name, Completion completion);

    // A file message: to the completion of its number, if any; the
    // completion stays for further messages of that number.
    void processFileMessage(const std::shared_ptr<const FileMessage>& file) override;

    // Registered completions.
    std::size_t registeredCompletions() const;

private:
    struct Pending {
        Mutex mutex;
        std::unordered_map<std::int32_t, Completion> FileDoneDictionary GUARDED_BY(mutex);
    };

    const std::shared_ptr<const StoreContext> context_;
    const std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
    QueueChecker queueChecker_;
};

} // namespace quantelo
