#pragma once

#include "platform/mvc/MVCModelDelegate.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace quantelo {

// The listeners of one model, held weakly: a listener that goes away is not
// called any more and never kept alive. Listeners may be added or removed
// while a change is announced; one removed then is not called for it.
// Main thread only.
template <typename Kind>
class MVCModelItemChangedHandler {
public:
    using Delegate = MVCModelDelegate<Kind>;

    // A listener owned by shared pointers.
    void add(const std::shared_ptr<Delegate>& listener) {
        if (!listener || contains(listener.get())) {
            return;
        }
        std::weak_ptr<Delegate> weak = listener;
        append(listener.get(), [weak]() -> std::shared_ptr<Delegate> { return weak.lock(); });
    }
    // A Qt object that listens; one that is no listener is never called.
    void add(QObject* listener) {
        auto* delegate = dynamic_cast<Delegate*>(listener);
        if (delegate == nullptr || contains(delegate)) {
            return;
        }
        QPointer<QObject> weak(listener);
        append(delegate, [weak, delegate]() -> std::shared_ptr<Delegate> {
            // Not owning: the pointer lives only for the call.
            return weak ? std::shared_ptr<Delegate>(delegate, [](Delegate*) {}) : nullptr;
        });
    }
    void remove(const Delegate* listener) {
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [listener](const auto& entry) { return entry->identity == listener; });
        if (it != entries_.end()) {
            (*it)->active = false;
            entries_.erase(it);
        }
    }
    // Listeners still alive.
    std::size_t count() const {
        return static_cast<std::size_t>(std::count_if(
            entries_.begin(), entries_.end(), [](const auto& entry) { return entry->resolve() != nullptr; }));
    }

    // Announces one change to the listeners registered now.
    void notifyChanged(const MVCModelItemBase<Kind>& item) {
        std::erase_if(entries_, [](const auto& entry) { return entry->resolve() == nullptr; });
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (!entry->active) {
                continue;
            }
            if (const std::shared_ptr<Delegate> listener = entry->resolve()) {
                listener->modelItemDidChange(item);
            }
        }
    }

private:
    struct Entry {
        const Delegate* identity = nullptr;
        std::function<std::shared_ptr<Delegate>()> resolve;
        bool active = true;
    };

    bool contains(const Delegate* listener) const {
        return std::any_of(entries_.begin(), entries_.end(), [listener](const auto& entry) {
            return entry->identity == listener && entry->resolve() != nullptr;
        });
    }
    void append(const Delegate* identity, std::function<std::shared_ptr<Delegate>()> resolve) {
        std::erase_if(entries_, [](const auto& entry) { return entry->resolve() == nullptr; });
        entries_.push_back(std::make_shared<Entry>(Entry{identity, std::move(resolve), true}));
    }

    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace quantelo
