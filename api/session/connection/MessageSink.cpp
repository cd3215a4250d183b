#include "session/connection/MessageSink.h"

namespace quantelo {

bool MessageSink::Table::deliver(const std::shared_ptr<IMessage>& message) const {
    if (!message)
        return false;
    const IMessage& received = *message;
    const auto found = handlers_.find(std::type_index(typeid(received)));
    if (found != handlers_.end()) {
        found->second(message);
        return true;
    }
    if (!otherwise_)
        return false;
    otherwise_(message);
    return true;
}

void MessageSink::install(Table table) {
    auto installed = std::make_shared<const Table>(std::move(table));
    {
        MutexLock lock(mutex_);
        table_.swap(installed);
    }
    // `installed` holds the replaced table now: its handlers (and the stores
    // they hold) go outside the lock.
}

bool MessageSink::deliver(const std::shared_ptr<IMessage>& message) const {
    std::shared_ptr<const Table> table;
    {
        MutexLock lock(mutex_);
        table = table_;
    }
    return table->deliver(message);
}

} // namespace quantelo
