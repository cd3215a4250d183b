#include "info/aggressor/SimpleQtyTimeStore.h"

namespace quantelo {

void SimpleQtyTimeStore::addPoint(std::int16_t lineID, std::int64_t time, double delta) {
    std::shared_ptr<SimpleQtyTimeLine>& line = dataStore[lineID];
    if (!line) {
        line = std::make_shared<SimpleQtyTimeLine>();
        line->lineID = lineID;
    }
    const double previous = line->lineData.empty() ? 0 : line->lineData.back().data;
    line->appendPoint(time, previous + delta);
}

void SimpleQtyTimeStore::clear() {
    dataStore.clear();
    needUpdate = true;
}

} // namespace quantelo
