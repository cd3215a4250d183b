#include "indicators/IndDataSource.h"

#include "foundation/numbers/NotANumber.h"
#include "history/series/CashItem.h"

namespace quantelo {

IndDataSource::IndDataSource(const std::shared_ptr<CashItem>& series, std::int64_t period)
    : period_(period), cashItem_(series) {}

std::shared_ptr<CashItem> IndDataSource::cashItem() const {
    MutexLock lock(mutex_);
    return cashItem_.lock();
}

void IndDataSource::setCashItem(const std::shared_ptr<CashItem>& series) {
    MutexLock lock(mutex_);
    cashItem_ = series;
}

std::shared_ptr<ArrayMath> IndDataSource::dataSet(std::size_t index) const {
    MutexLock lock(mutex_);
    return index < dataSets_.size() ? dataSets_[index] : nullptr;
}

std::vector<std::shared_ptr<ArrayMath>> IndDataSource::dataSets() const {
    MutexLock lock(mutex_);
    return dataSets_;
}

void IndDataSource::addDataSet(std::int64_t count) {
    auto values = std::make_shared<ArrayMath>(count);
    MutexLock lock(mutex_);
    dataSets_.push_back(std::move(values));
}

void IndDataSource::resetDataSets(std::int64_t count) {
    MutexLock lock(mutex_);
    for (auto& values : dataSets_)
        values = std::make_shared<ArrayMath>(count);
}

void IndDataSource::replaceDataSet(std::size_t index, std::shared_ptr<ArrayMath> values) {
    MutexLock lock(mutex_);
    if (index < dataSets_.size())
        dataSets_[index] = std::move(values);
}

void IndDataSource::installDataSets(std::vector<std::shared_ptr<ArrayMath>> outputs) {
    MutexLock lock(mutex_);
    dataSets_ = std::move(outputs);
}

void IndDataSource::installDataSets(std::vector<std::vector<double>> outputs) {
    std::vector<std::shared_ptr<ArrayMath>> made;
    made.reserve(outputs.size());
    for (auto& values : outputs)
        made.push_back(std::make_shared<ArrayMath>(std::move(values)));
    installDataSets(std::move(made));
}

void IndDataSource::startOnQueue(const std::function<void()>& task) {
    if (const auto series = cashItem())
        series->perform(task);
    else
        task();
}

void IndDataSource::registerWithCashItem() {
    if (const auto series = cashItem())
        series->perform([&] { series->addIndicator(shared_from_this()); });
}

void IndDataSource::build() {
    const auto series = cashItem();
    if (!series)
        return;
    setFinishBuild(false);
    const auto count = series->count();
    resetDataSets(count);
    if (period() - 1 < count) {
        for (std::int64_t i = 0; i < count; ++i) {
            onNextBar();
            if (i >= period() - 1)
                calculate(i);
        }
    }
    setFinishBuild(true);
}

void IndDataSource::rebuild() {
    if (const auto series = cashItem())
        series->perform([this] { build(); });
}

void IndDataSource::changeCashItem(const std::shared_ptr<CashItem>& series) {
    const auto current = cashItem();
    if (current == series)
        return;
    if (current)
        current->perform([&] { current->removeIndicator(*this); });
    setCashItem(series);
    registerWithCashItem();
}

void IndDataSource::detachFromCashItem() {
    if (const auto series = cashItem())
        series->perform([&] { series->removeIndicator(*this); });
}

void IndDataSource::addNewBar() {
    if (!finishBuild())
        return;
    for (const auto& values : dataSets())
        values->append(kNaN);
    onNextBar();
}

} // namespace quantelo
