#pragma once

namespace quantelo {

class CashItem;

// The owner of a bar series (a chart). Every call comes on the series' queue;
// a delegate that changes views moves that work to the main thread itself,
// asynchronously (the series' queue never waits for the main thread).
class CashItemDelegate {
public:
    virtual ~CashItemDelegate() = default;
    // Every load ends with exactly one call; `failed` when the history could
    // not be loaded (the series keeps the bars it had).
    virtual void historyDidLoad(CashItem& series, bool failed) = 0;
    // The bars changed: a build after a load, or a live update of the last bar.
    virtual void barsDidUpdate() = 0;
    // A live quote opened a bar; the indicators are told next.
    virtual void barDidOpen() = 0;
};

} // namespace quantelo
