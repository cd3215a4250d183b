#include "workspace/containers/PanelRestoreQueue.h"

#include <chrono>
#include <utility>

namespace quantelo {

PanelRestoreQueue::PanelRestoreQueue() {
    // A timer, not a posted call: the loop delivers (and clears) the events
    // the last turn posted before the next turn runs.
    turn_.setSingleShot(true);
    turn_.setInterval(0);
    QObject::connect(&turn_, &QTimer::timeout, [this] { runTurn(true); });
}

void PanelRestoreQueue::append(std::function<void()> step, bool makesTab) {
    steps_.push_back(Step{std::move(step), makesTab});
}

void PanelRestoreQueue::start() {
    if (!turn_.isActive()) {
        runTurn(false);
    }
}

void PanelRestoreQueue::drop() {
    turn_.stop();
    steps_.clear();
    done_.clear();
    firstFreeTabId_ = 0;
}

void PanelRestoreQueue::noteTabId(std::int64_t id) {
    if (id >= firstFreeTabId_) {
        firstFreeTabId_ = id + 1;
    }
}

std::int64_t PanelRestoreQueue::firstFreeTabId() const { return steps_.empty() ? 0 : firstFreeTabId_; }

void PanelRestoreQueue::whenDone(std::function<void()> done) {
    if (!done) {
        return;
    }
    if (steps_.empty()) {
        done();
        return;
    }
    done_.push_back(std::move(done));
}

void PanelRestoreQueue::runTurn(bool timed) {
    // A turn of the loop ends at its tabs or its time, whichever comes
    // first: input and paints wait for no more than one short turn, on a
    // slow or busy machine too. The caller's turn makes its tabs whole.
    const auto start = std::chrono::steady_clock::now();
    std::size_t tabs = 0;
    while (!steps_.empty() && tabs < kTabsPerTurn &&
           (!timed || tabs == 0 || std::chrono::steady_clock::now() - start < kTurnTime)) {
        tabs += steps_.front().makesTab ? 1 : 0;
        runOne();
    }
    if (!steps_.empty()) {
        turn_.start();
        return;
    }
    tellDone();
}

void PanelRestoreQueue::runOne() {
    Step step = std::move(steps_.front());
    steps_.pop_front();
    if (step.run) {
        step.run();
    }
}

void PanelRestoreQueue::tellDone() {
    if (!steps_.empty()) {
        return;
    }
    firstFreeTabId_ = 0;
    std::vector<std::function<void()>> done;
    done.swap(done_);
    for (const std::function<void()>& call : done) {
        call();
    }
}

} // namespace quantelo
