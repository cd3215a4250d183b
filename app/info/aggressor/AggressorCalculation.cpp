/*
 * Turns trades into per-broker sums of quantity and money, shares in percent and chart points.
 * beginLoad records a request id, countHistory accepts only the answer carrying it, and
 * countHistory and countLiveTrade both feed the inline processTrade in the header. That calls back
 * here for a broker without an object, for the chart's restart on a new day and for points. The
 * lock is re-entrant because countHistory calls colorForBroker, which takes it again.
 */
#include "info/aggressor/AggressorCalculation.h"

#include "history/bars/LoadedHistory.h"
#include "info/aggressor/SimpleQtyTimeStore.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "messages/QuoteMessages.h"

#include <cmath>
#include <utility>

namespace quantelo {

namespace {

constexpr std::int64_t kCalculationDayMs = 86'400'000;

} // namespace

AggressorCalculation::AggressorCalculation(AggressorSources sources)
    : sources_(std::move(sources)), chart_(std::make_unique<SimpleQtyTimeStore>()) {}

AggressorCalculation::~AggressorCalculation() = default;

void AggressorCalculation::setSymbol(std::shared_ptr<const SymbolInfo> symbol) {
    {
        // Released before lockObject is taken, so symbolID() can answer while a long history count
        // holds the other lock.
        MutexLock idLock(symbolIDMutex_);
        symbolID_ = symbol ? std::optional<SymbolID>(symbol->symbolID()) : std::nullopt;
    }
    RecursiveMutexLock lock(lockObject);
    quoteRouteID_ = symbol && symbol->route() ? symbol->route()->quoteRouteID : 0;
    symbol_ = std::move(symbol);
    // With the flag down, the next counted trade later than startOfSession runs switchDay again.
    containCurrentDayData = false;
}

std::shared_ptr<const SymbolInfo> AggressorCalculation::symbol() const {
    RecursiveMutexLock lock(lockObject);
    return symbol_;
}

std::optional<SymbolID> AggressorCalculation::symbolID() const {
    MutexLock lock(symbolIDMutex_);
    return symbolID_;
}

void AggressorCalculation::setSessionStart(std::int64_t start) {
    RecursiveMutexLock lock(lockObject);
    startOfSession = start;
    // A start of 100'000'000 gives 13'600'000. Until a trade of the current day arrives,
    // processTrade charts only trades later than this.
    prevDay = start - kCalculationDayMs;
}

void AggressorCalculation::beginLoad(std::int64_t requestID) {
    lastRequestID = requestID;
    RecursiveMutexLock lock(lockObject);
    chart_->clear();
    aggressorObjects.clear();
    volumeSum = 0;
}

bool AggressorCalculation::countHistory(std::int64_t requestID, const LoadedHistory& history) {
    if (requestID != lastRequestID.load()) {
        return false;
    }
    RecursiveMutexLock lock(lockObject);
    if (!symbol_) {
        return false;
    }
    // Emptied here, on this queue, under the lock the chart's readers take.
    chart_->clear();
    aggressorObjects.clear();
    for (const std::string& extID : selectedObjects) {
        const std::optional<SourceInfo> source =
            sources_.byExtID ? sources_.byExtID(quoteRouteID_, extID) : std::nullopt;
        if (!source) {
            continue;
        }
        // Made before the bars are counted, so a checked broker has an object even without trades,
        // and objectFor finds it instead of calling newObject, which sets neither check nor
        // colour.
        auto object = std::make_shared<AggressorObject>();
        object->brokerName = source->name();
        object->brokerID = source->id();
        object->symbol = symbol_;
        object->extBrokerID = source->extID();
        object->isChecked = true;
        object->color = colorForBroker(extID);
        aggressorObjects[source->id()] = std::move(object);
    }
    for (std::size_t index = 0; index < history.size(); ++index) {
        const std::optional<BaseInterval> bar = history.info(index);
        if (!bar) {
            continue;
        }
        processTrade(bar->buyerID, bar->sellerID, bar->leftTimeTicks, bar->tradeOperationtype, bar->open,
                     bar->volume);
    }
    return true;
}

void AggressorCalculation::countLiveTrade(const AggressorTrade& trade) {
    RecursiveMutexLock lock(lockObject);
    processTrade(trade.buyer, trade.seller, trade.time, trade.type, trade.price, trade.size);
    needUpdate = true;
}

AggressorTrade AggressorCalculation::liveTrade(const Quote& quote, const Level3QuoteMessage& message) {
    AggressorTrade trade;
    // processTrade reads -1 as no broker: that side gets no sums, but the trade still adds to
    // volumeSum.
    trade.buyer = message.buyerID.value_or(-1);
    trade.seller = message.sellerID.value_or(-1);
    trade.price = message.price.value_or(quote.tradePrice);
    trade.size = message.size.value_or(quote.tradeSize);
    trade.time = message.date.value_or(quote.tradeDate);
    trade.type = message.side.value_or(TradeOperation::buy);
    return trade;
}

// Reached from objectFor when the id has no entry. A broker the directory cannot name is still
// counted, as "other" with an empty external id.
AggressorObject& AggressorCalculation::newObject(std::int16_t id) {
    auto made = std::make_shared<AggressorObject>();
    const std::optional<SourceInfo> source =
        sources_.byID && quoteRouteID_ != 0 ? sources_.byID(quoteRouteID_, id) : std::nullopt;
    made->brokerName = source ? source->name() : std::string("other");
    made->brokerID = id;
    made->symbol = symbol_;
    made->extBrokerID = source ? source->extID() : std::string();
    AggressorObject& object = *made;
    aggressorObjects[id] = std::move(made);
    return object;
}

// processTrade calls this before it adds the trade's point, so the trade that opens the day is the
// first point of the emptied chart. The brokers' sums and volumeSum run on across the switch.
void AggressorCalculation::switchDay() {
    chart_->clear();
    containCurrentDayData = true;
    if (onDaySwitch) {
        onDaySwitch();
    }
}

void AggressorCalculation::addChartPoint(std::int16_t lineID, std::int64_t time, double delta) {
    chart_->addPoint(lineID, time, delta);
}

void AggressorCalculation::recalculatePercents() {
    RecursiveMutexLock lock(lockObject);
    for (auto& [id, object] : aggressorObjects) {
        (void)id;
        // Over nothing counted the shares are no value (NaN).
        object->buyerPercents = object->buyerPriceToSizeSum * 100 / volumeSum;
        object->sellerPercents = object->sellerPriceToSizeSum * 100 / volumeSum;
        // A trade adds its value once to volumeSum but can add it to a buyer and a seller, hence
        // the doubled divisor. With 300 bought, 100 sold and a volumeSum of 1000 the shares are
        // 30, 10 and 20.
        object->totalPercents =
            (object->buyerPriceToSizeSum + object->sellerPriceToSizeSum) * 100 / (volumeSum + volumeSum);
    }
}

void AggressorCalculation::buildDefaultColors(const std::vector<QColor>& colors) {
    RecursiveMutexLock lock(lockObject);
    defalutColors.clear();
    for (const QColor& color : colors) {
        defalutColors.push_back(ColorHolder{color, {}});
    }
}

QColor AggressorCalculation::colorForBroker(const std::string& extID) {
    RecursiveMutexLock lock(lockObject);
    if (defalutColors.empty()) {
        return QColor(Qt::white);
    }
    for (const ColorHolder& holder : defalutColors) {
        if (holder.selectedObjects.count(extID) != 0) {
            return holder.color;
        }
    }
    ColorHolder* least = &defalutColors.front();
    for (ColorHolder& holder : defalutColors) {
        // Strictly fewer, so a tie stays with the earlier colour: lists of 1, 0 and 0 brokers give
        // the second colour.
        if (holder.selectedObjects.size() < least->selectedObjects.size()) {
            least = &holder;
        }
    }
    least->selectedObjects.insert(extID);
    return least->color;
}

void AggressorCalculation::releaseColorForBroker(const std::string& extID) {
    RecursiveMutexLock lock(lockObject);
    for (ColorHolder& holder : defalutColors) {
        holder.selectedObjects.erase(extID);
    }
}

void AggressorCalculation::updateSelectedBroker(bool checked, const std::string& extID) {
    RecursiveMutexLock lock(lockObject);
    if (checked) {
        // countHistory makes the checked objects from this set, so a check outlives the emptying
        // of aggressorObjects.
        selectedObjects.insert(extID);
    } else {
        selectedObjects.erase(extID);
    }
}

std::vector<AggressorObject> AggressorCalculation::checkedObjects() const {
    RecursiveMutexLock lock(lockObject);
    std::vector<AggressorObject> out;
    for (const auto& [id, object] : aggressorObjects) {
        (void)id;
        if (object->isChecked) {
            // Copied by value, so the caller can read the results without the lock while trades
            // change the originals.
            out.push_back(*object);
        }
    }
    return out;
}

} // namespace quantelo
