#pragma once

// The steps of a workspace restore (one restored tab each, or a container's
// last touch), made a few in each turn of the main loop. Qt keeps every event
// posted on the main thread in one list that only a whole turn of the loop
// empties, and each panel made posts its own: a workspace made in one go
// would walk a list that grows with every tab already made. The first turn
// runs in the caller's turn, so a workspace of a few tabs is whole when its
// restore returns. A save during a restore makes nothing: it writes the
// tabs not made yet as they were read, and the restore goes on after it; a
// quit drops what is left. Main thread only.

#include <QTimer>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace quantelo {

class PanelRestoreQueue {
public:
    // The restored tabs made in one turn.
    static constexpr std::size_t kTabsPerTurn = 20;
    // The longest a turn of the loop goes on making tabs (it makes one at
    // least).
    static constexpr std::chrono::milliseconds kTurnTime{10};

    PanelRestoreQueue();
    PanelRestoreQueue(const PanelRestoreQueue&) = delete;
    PanelRestoreQueue& operator=(const PanelRestoreQueue&) = delete;

    // Appends a step; `makesTab` counts it in the turn's tabs. Steps run in
    // the order they were added.
    void append(std::function<void()> step, bool makesTab);
    // Runs a turn now when none is waiting for the loop: steps appended while
    // one waits join its turns, after the steps before them.
    void start();
    // Drops every step left and what waits for their end, making nothing:
    // the workspace closes (a quit during a restore).
    void drop();
    // Whether steps are left.
    bool pending() const { return !steps_.empty(); }
    // Called once nothing is left: now when nothing is.
    void whenDone(std::function<void()> done);

    // Notes the id of a tab (of its file) a step will make.
    void noteTabId(std::int64_t id);
    // While steps are left, one above the highest id noted since the queue
    // was last empty: a save numbers what it stores from there, so that no
    // panel takes the id of a tab not made yet, which keeps its own. 0 when
    // nothing is left.
    std::int64_t firstFreeTabId() const;

private:
    struct Step {
        std::function<void()> run;
        bool makesTab = false;
    };

    // `timed`: a turn of the loop, which also ends at kTurnTime.
    void runTurn(bool timed);
    void runOne();
    void tellDone();

    std::deque<Step> steps_;
    std::vector<std::function<void()>> done_;
    std::int64_t firstFreeTabId_ = 0;
    QTimer turn_;
};

} // namespace quantelo
