#include "instruments/DefaultValueList.h"

#include "foundation/concurrency/Mutex.h"

#include <algorithm>

namespace quantelo {

namespace {

std::vector<OrderType> fullDefaultValueList() {
    return {OrderType::market,    OrderType::limit,        OrderType::stop, OrderType::stopLimitInsteadStop,
            OrderType::stopLimit, OrderType::trailingStop, OrderType::OCO};
}

class DefaultValueListState {
public:
    std::vector<OrderType> copy() const {
        MutexLock lock(mutex_);
        return types_;
    }

    void remove(OrderType type) {
        MutexLock lock(mutex_);
        const auto found = std::find(types_.begin(), types_.end(), type);
        if (found != types_.end()) {
            types_.erase(found);
        }
    }

    void reset() {
        MutexLock lock(mutex_);
        types_ = fullDefaultValueList();
    }

private:
    mutable Mutex mutex_;
    std::vector<OrderType> types_ GUARDED_BY(mutex_) = fullDefaultValueList();
};

DefaultValueListState& defaultValueListState() {
    static auto* state = new DefaultValueListState();
    return *state;
}

} // namespace

namespace Utils {

std::vector<OrderType> defaultValueList() { return defaultValueListState().copy(); }

void removeFromDefaultValueList(OrderType type) { defaultValueListState().remove(type); }

void resetDefaultValueList() { defaultValueListState().reset(); }

} // namespace Utils

} // namespace quantelo
