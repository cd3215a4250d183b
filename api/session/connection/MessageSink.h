#pragma once

#include "foundation/concurrency/Mutex.h"
#include "messages/IMessage.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace quantelo {

// Where the connections hand every typed message they receive: a table from
// message class to the one handler that takes it. The owner of the stores
// fills a table when it makes its store set and installs it whole; a message
// of a class the installed table does not list is dropped. Typed messages are
// plain data, filled once by the connection and only read after.
//
// Threads: deliver() runs on the connections' queue ("trade_queue"); a table
// may be installed from any thread and replaces the earlier one for the next
// message. A handler runs without the sink's lock held.
class MessageSink {
public:
    using Handler = std::function<void(const std::shared_ptr<IMessage>&)>;

    // The handlers of one store set, by the exact class of the message.
    class Table {
    public:
        // Registers the handler of messages of class T (replacing an earlier one).
        template <class T, class F>
        Table& on(F&& handler) {
            handlers_[std::type_index(typeid(T))] =
                [handler = std::forward<F>(handler)](const std::shared_ptr<IMessage>& message) {
                    handler(std::static_pointer_cast<T>(message));
                };
            return *this;
        }
        // The handler of messages of every class the table does not list.
        Table& otherwise(Handler handler) {
            otherwise_ = std::move(handler);
            return *this;
        }
        // Answers whether a handler took the message.
        bool deliver(const std::shared_ptr<IMessage>& message) const;

    private:
        std::unordered_map<std::type_index, Handler> handlers_;
        Handler otherwise_;
    };

    void install(Table table);
    // Answers whether a handler took the message; nullptr is dropped.
    bool deliver(const std::shared_ptr<IMessage>& message) const;

private:
    mutable Mutex mutex_;
    std::shared_ptr<const Table> table_ GUARDED_BY(mutex_) = std::make_shared<const Table>();
};

} // namespace quantelo
