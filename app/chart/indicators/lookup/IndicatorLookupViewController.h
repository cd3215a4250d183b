#pragma once

// Qt's headers first: moc reads the settings headers only after them.
#include <QDialog>
#include <QPointer>

#include "chart/indicators/FilteredIndicatorsGroup.h"
#include "controls/inputs/FilterView.h"
#include "foundation/concurrency/Mutex.h"
#include "platform/SerialQueue.h"
#include "tables/small/KXOutlineDelegate.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPushButton;

namespace quantelo {

class BaseIndicator;
class Chart;
class KXOutlineView;
class PropertyManager;

// The window in which the user picks indicators for a chart: a filter bar
// over an outline of the catalogue's indicators under their groups, and an
// Add button. Typing narrows the list: 0.3 s after the last change a job on
// the lookup's own queue matches the catalogue's name and description texts
// (upper-cased) against the filter; the main thread then makes the matching
// indicators and shows them, groups sorted by their names. Adding (the
// button, or a double click on an indicator) adds the chosen indicators to
// the chart and closes the window.
//
// Threads: everything on the main thread but the matching job; the filter
// text is shared with the job under a mutex. The job reads only a copy of
// the catalogue's texts, made on the main thread; it builds no indicator.
class IndicatorLookupViewController : public QDialog, public FilterViewDelegate, public KXOutlineDelegate {
    Q_OBJECT

public:
    // Runs a task on the lookup's queue after a delay; the default submits
    // it to `queue` with SerialQueue::after.
    using Scheduler = std::function<void(std::chrono::milliseconds, Task)>;

    // `chart`: where the indicators go (held weakly); `manager`: whose class
    // defaults new indicators take (none: their own); `forbidden`: the name
    // keys the branding forbids.
    IndicatorLookupViewController(Chart* chart, PropertyManager* manager, std::vector<std::string> forbidden,
                                  QWidget* parent = nullptr, Scheduler scheduler = {});
    ~IndicatorLookupViewController() override;

    static constexpr std::chrono::milliseconds filterDelay{300};

    QPointer<FilterView> filterView;
    QPointer<KXOutlineView> outlineView;
    QPointer<QPushButton> addButton;
    QPointer<Chart> chart;
    std::vector<std::shared_ptr<FilteredIndicatorsGroup>> indicatorGroups;
    std::vector<std::shared_ptr<BaseIndicator>> selectedIndicators;

    // The filter text as the job compares it (upper-cased).
    std::string filterString() const;
    // How many matching jobs have run to their end (for tests).
    int filteringsRun() const { return filteringsRun_; }

    // The filter field's text changed: a new job in 0.3 s.
    void filterTextChanged();
    void addButtonAction();
    void updateAddButton();

    // ---- KXOutlineDelegate
    bool outlineShouldSelectItem(KXOutlineView& view, OutlineItem item) override;
    void outlineSelectionDidChange(KXOutlineView& view) override;
    int outlineNumberOfChildren(KXOutlineView& view, OutlineItem item) override;
    OutlineItem outlineChild(KXOutlineView& view, int index, OutlineItem parent) override;
    bool outlineIsItemExpandable(KXOutlineView& view, OutlineItem item) override;
    QWidget* outlineViewForItem(KXOutlineView& view, ColumnItem* column, OutlineItem item) override;
    void outlineWillDisplayView(KXOutlineView& view, QWidget* cellView, ColumnItem* column,
                                OutlineItem item) override;
    void outlineDoubleClicked(KXOutlineView& view, OutlineItem item) override;
    double outlineHeightOfRow(KXOutlineView& view, OutlineItem item) override;

    // The group a row item is, or null for an indicator row.
    FilteredIndicatorsGroup* groupOf(OutlineItem item) const;
    BaseIndicator* indicatorOf(OutlineItem item) const;

private:
    // One catalogue entry as the job reads it.
    struct Entry {
        std::string key;
        EIndicatorType group;
        std::string name;
        std::string description;
    };
    void scheduleFiltering();
    // The job: the keys that match `text`, grouped and sorted.
    static std::vector<std::pair<EIndicatorType, std::vector<std::string>>>
    match(const std::vector<Entry>& entries, const std::string& text);
    void showMatches(const std::vector<std::pair<EIndicatorType, std::vector<std::string>>>& matches);
    void add(const std::vector<std::shared_ptr<BaseIndicator>>& indicators);

    PropertyManager* manager_ = nullptr;
    std::shared_ptr<SerialQueue> queue_;
    Scheduler scheduler_;
    std::shared_ptr<const std::vector<Entry>> entries_;
    // The filter text, shared with the jobs (held weakly by them, so a job
    // that runs after the lookup has gone does nothing).
    struct FilterState {
        mutable Mutex mutex;
        std::string text GUARDED_BY(mutex);
    };
    std::shared_ptr<FilterState> filter_ = std::make_shared<FilterState>();
    int filteringsRun_ = 0;
};

// Opens the indicator lookup for a chart as a modal window (the chart
// panel's "add indicator" calls this); returns when it closes.
void openIndicatorLookup(Chart& chart, PropertyManager* manager, const std::vector<std::string>& forbidden,
                         QWidget* parent);

} // namespace quantelo
