#pragma once

// The steps of a workspace restore (one restored tab each, or a container's
// last touch), made a few in each turn of the main loop. Qt keeps every event
// posted on the main thread in one list that only a whole turn of the loop
// empties, and each panel made posts its own: a workspace made in one go
// would walk a list that grows with every tab already made. The first turn
// runs in the caller's turn, so a workspace of a few tabs is whole when its
// restore returns. Main thread only.

#include <QTimer>

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

namespace quantelo {

class PanelRestoreQueue {
public:
    // The restored tabs made in one turn.
    static constexpr std::size_t kTabsPerTurn = 20;

    PanelRestoreQueue();
    PanelRestoreQueue(const PanelRestoreQueue&) = delete;
    PanelRestoreQueue& operator=(const PanelRestoreQueue&) = delete;

    // Appends a step; `makesTab` counts it in the turn's tabs. Steps run in
    // the order they were added.
    void append(std::function<void()> step, bool makesTab);
    // Runs a turn now when none is waiting for the loop: steps appended while
    // one waits join its turns, after the steps before them.
    void start();
    // Runs every step left now (a save or a quit during a restore).
    void finish();
    // Whether steps are left.
    bool pending() const { return !steps_.empty(); }
    // Called once nothing is left: now when nothing is.
    void whenDone(std::function<void()> done);

private:
    struct Step {
        std::function<void()> run;
        bool makesTab = false;
    };

    void runTurn();
    void runOne();
    void tellDone();

    std::deque<Step> steps_;
    std::vector<std::function<void()>> done_;
    QTimer turn_;
};

} // namespace quantelo
