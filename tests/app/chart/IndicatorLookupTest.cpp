// The indicator lookup: filtering after the last change on its own queue,
// the grouped outline, the Add button and adding to the chart.
#include "ChartTestApplication.h"
#include "support/ManualMainQueue.h"

#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/IndicatorsBox.h"
#include "chart/indicators/lookup/IndicatorLookupViewController.h"
#include "chart/view/Chart.h"
#include "controls/inputs/KXTextEdit.h"
#include "controls/views/EmptyContentView.h"
#include "lookup/highlight/HighlightedLabel.h"
#include "tables/small/KXOutlineView.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace quantelo {
namespace {

// Every catalogue key outside the moving averages: the lookup below is shown
// with these forbidden, so that it lists one group.
std::vector<std::string> lookupKeysBesideAverages() {
    std::vector<std::string> others;
    for (const std::string& key : IndicatorsBox::catalogueKeys()) {
        if (IndicatorsBox::groupOfKey(key) != EIndicatorType::movingAvarages) {
            others.push_back(key);
        }
    }
    return others;
}

// Time and threads are replaced by hand-run queues. The lookup gives its delayed filter jobs to
// the fixture, which stores them until runJobs() is called, and what those jobs post to the main
// thread waits in mainQueue_. A test therefore decides exactly when a filtering happens, without
// sleeping.
class IndicatorLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        chart_ = std::make_unique<Chart>();
        // The callback writes into delays_ and jobs_. Both are declared before lookup_, so they
        // exist before the lookup is made and outlive it on destruction.
        lookup_ = std::make_unique<IndicatorLookupViewController>(
            chart_.get(), nullptr, lookupKeysBesideAverages(), nullptr,
            [this](std::chrono::milliseconds delay, Task task) {
                delays_.push_back(delay);
                jobs_.push_back(std::move(task));
            });
        lookup_->resize(360, 440);
        lookup_->show();
    }
    void TearDown() override { lookup_.reset(); }

    // Runs the jobs that are due, then what they handed to the main thread.
    void runJobs() {
        // The list is taken out first because a job may schedule another one; pushing into the
        // vector being walked would invalidate the loop. New jobs wait for the next call.
        std::vector<Task> due = std::move(jobs_);
        jobs_.clear();
        for (const Task& job : due) {
            job();
        }
        // The results arrive through the main queue, so without this step the groups would still
        // show the previous filtering.
        mainQueue_.queue().drain();
    }
    void type(const QString& text) { lookup_->filterView->searchField()->setText(text); }
    // Flattens the groups in display order, so a comparison checks order as well as content.
    std::vector<std::string> shownKeys() const {
        std::vector<std::string> keys;
        for (const auto& group : lookup_->indicatorGroups) {
            for (const auto& indicator : group->indicators) {
                keys.push_back(indicator->nameKey());
            }
        }
        return keys;
    }

    test::ScopedManualMainQueue mainQueue_;
    std::unique_ptr<Chart> chart_;
    std::vector<std::chrono::milliseconds> delays_;
    std::vector<Task> jobs_;
    std::unique_ptr<IndicatorLookupViewController> lookup_;
};

TEST_F(IndicatorLookupTest, ThreeKeysWithinTheDelayFilterOnceForTheLastText) {
    // Opening the lookup already schedules a filtering; it is run first so that the counts below
    // start from 1.
    runJobs();
    EXPECT_EQ(lookup_->filteringsRun(), 1);
    type(QStringLiteral("l"));
    type(QStringLiteral("lw"));
    type(QStringLiteral("lwm"));
    // The text is kept in upper case, which is what makes matching independent of case.
    EXPECT_EQ(lookup_->filterString(), "LWM");
    // Every change schedules its own job and none is cancelled. The two outdated jobs still run
    // later but must not filter, so three jobs raise the count by one, from 1 to 2.
    ASSERT_EQ(jobs_.size(), 3U);
    // The delays are never cleared, so this also covers the job scheduled while the lookup was
    // opened.
    for (const auto delay : delays_) {
        EXPECT_EQ(delay, std::chrono::milliseconds(300));
    }
    runJobs();
    EXPECT_EQ(lookup_->filteringsRun(), 2);
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{"indicators.name.LWMA"}));
    // A job that runs after its lookup has gone does nothing.
    type(QStringLiteral("e"));
    lookup_.reset();
    runJobs();
}

// With no text the whole group is listed in catalogue order. The rows then type one text after
// another, each replacing the last, so a match has to be sought in the full list: "exponential"
// finds EMA although the list had just been narrowed to SMMA.
TEST_F(IndicatorLookupTest, AnEmptyFilterListsEveryGroupExpandedAndMatchesIgnoreCase) {
    runJobs();
    ASSERT_EQ(lookup_->indicatorGroups.size(), 1U);
    EXPECT_EQ(lookup_->indicatorGroups[0]->indicatorType, EIndicatorType::movingAvarages);
    EXPECT_EQ(shownKeys(),
              (std::vector<std::string>{"indicators.name.SMA", "indicators.name.MMA", "indicators.name.LWMA",
                                        "indicators.name.EMA", "indicators.name.SMMA"}));
    EXPECT_TRUE(lookup_->outlineView->isItemExpanded(lookup_->indicatorGroups[0].get()));

    struct Row {
        const char* typed;
        std::vector<std::string> keys;
    };
    const std::vector<Row> rows{
        {"sMmA", {"indicators.name.SMMA"}},
        {"exponential", {"indicators.name.EMA"}},
        {"WEIGHTED", {"indicators.name.LWMA"}},
        {"zzz", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        type(QString::fromLatin1(row.typed));
        runJobs();
        EXPECT_EQ(shownKeys(), row.keys);
        // The placeholder appears exactly when nothing matches, as with "zzz", and must go away
        // again otherwise.
        EXPECT_EQ(lookup_->outlineView->emptyContentView()->isVisible(), row.keys.empty());
    }
}

TEST_F(IndicatorLookupTest, TheAddButtonCountsSelectedIndicatorsAndAddsThemInRowOrder) {
    runJobs();
    KXOutlineView& outline = *lookup_->outlineView;
    const auto& group = lookup_->indicatorGroups[0];
    // A selected group row does not count as an indicator, so the button stays disabled and shows
    // no number.
    outline.selectItem(group.get());
    EXPECT_TRUE(lookup_->selectedIndicators.empty());
    EXPECT_FALSE(lookup_->addButton->isEnabled());
    EXPECT_EQ(lookup_->addButton->text(), QStringLiteral("Add"));

    // Selected in reverse, row 3 before row 1. The chart must still receive MMA (row 1) before EMA
    // (row 3), so the order of adding follows the rows and not the clicks.
    outline.selectItem(group->indicators[3].get());
    outline.selectItem(group->indicators[1].get());
    ASSERT_EQ(lookup_->selectedIndicators.size(), 2U);
    EXPECT_TRUE(lookup_->addButton->isEnabled());
    EXPECT_EQ(lookup_->addButton->text(), QStringLiteral("Add [2]"));
    lookup_->addButton->click();
    const auto renderers = chart_->indicatorRenderers();
    ASSERT_EQ(renderers.size(), 2U);
    EXPECT_EQ(renderers[0]->indicator->nameKey(), "indicators.name.MMA");
    EXPECT_EQ(renderers[1]->indicator->nameKey(), "indicators.name.EMA");
    EXPECT_EQ(lookup_->result(), QDialog::Accepted);
}

TEST_F(IndicatorLookupTest, ADoubleClickAddsOnlyThatIndicatorAndAGroupRowNothing) {
    runJobs();
    KXOutlineView& outline = *lookup_->outlineView;
    const auto& group = lookup_->indicatorGroups[0];
    outline.selectItem(group->indicators[0].get());
    outline.selectItem(group->indicators[1].get());
    // Two indicators are selected at this point, yet a double click on the group row must not add
    // them.
    lookup_->outlineDoubleClicked(outline, group.get());
    EXPECT_TRUE(chart_->indicatorRenderers().empty());
    lookup_->outlineDoubleClicked(outline, group->indicators[4].get());
    const auto renderers = chart_->indicatorRenderers();
    ASSERT_EQ(renderers.size(), 1U);
    // Compares pointers: the chart holds the very object listed in the lookup, not a copy.
    EXPECT_EQ(renderers[0]->indicator, group->indicators[4]);
}

TEST_F(IndicatorLookupTest, RowsShowTheGroupCountAndTheHighlightedTitle) {
    // Typed before any job has run, so the opening job and this one are both run by the single
    // runJobs() below.
    type(QStringLiteral("ema"));
    runJobs();
    KXOutlineView& outline = *lookup_->outlineView;
    const auto& group = lookup_->indicatorGroups[0];
    auto* heading = qobject_cast<QLabel*>(outline.cellViewForItem(group.get()));
    // The cast gives null for another kind of view, so this stops the test before the pointer is
    // used.
    ASSERT_NE(heading, nullptr);
    // The number counts the matching indicators, here 1, and not the five in the whole group.
    EXPECT_EQ(heading->text(), QStringLiteral("Moving averages  (1)"));
    auto* row = qobject_cast<HighlightedLabel*>(outline.cellViewForItem(group->indicators[0].get()));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(), QStringLiteral("EMA (Exponential moving average)"));
    EXPECT_FALSE(row->highlightedText()->matchRanges().isEmpty());
}

} // namespace
} // namespace quantelo
