/*
 * Checks an order-validity row together with the picker view it presents. The tests build a row,
 * push choices or dates into the row or its picker, and compare the widget state with what the
 * row's two callbacks received. Picks flow from the picker into the row and out to `picked`, and
 * dates flow out to `dates`. Focus moves leave by another path, as delayed notifications, so those
 * tests pump the event loop before looking at the result.
 */
#include "properties/kinds/FullTifDynProperty.h"

#include "controls/inputs/FocusNotification.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "support/TestApplication.h"
#include "trading/TifPickerView.h"
#include "trading/TradingPropertyEditors.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

QApplication& validityRowApplication() { return test::testApplication(); }

class FullTifDynPropertyTest : public ::testing::Test {
protected:
    // Qt widgets need an application object first, so it is obtained before a row is asked for its
    // editor.
    void SetUp() override {
        validityRowApplication();
        installTradingPropertyEditors();
    }

    // Builds a row whose callbacks append to the fixture's vectors. They capture `this`, so a row
    // must not be used after the fixture is gone. The start date, 1'700'000'000'000 ms, is
    // 2023-11-14 22:13:20 UTC.
    std::shared_ptr<FullTifDynProperty> row(OrderValidity value, std::vector<OrderValidity> list) {
        return std::make_shared<FullTifDynProperty>(
            value, Date(std::chrono::milliseconds(1'700'000'000'000)), std::move(list),
            "panel.newOrderEntry.tifPanel", "", std::nullopt,
            [this](OrderValidity validity) { picked.push_back(validity); },
            [this](const Date& date) { dates.push_back(date); });
    }

    // Googletest creates a new fixture object for each test, so both logs start empty and hold one
    // test's calls in order.
    std::vector<OrderValidity> picked;
    std::vector<Date> dates;
};

TEST_F(FullTifDynPropertyTest, TheDateButtonShowsOnlyAtGoodTillDate) {
    auto property = row(OrderValidity::gtc, {OrderValidity::day, OrderValidity::gtc, OrderValidity::gtd});
    auto* picker = dynamic_cast<TifPickerView*>(property->presentationView());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->popUp->objectName(), "panel.newOrderEntry.tifPanel_picker");
    EXPECT_EQ(picker->popUp->count(), 3);
    // gtc stands second in the list, hence index 1.
    EXPECT_EQ(picker->popUp->currentIndex(), 1);
    EXPECT_TRUE(picker->dateButton->isHidden());
    EXPECT_TRUE(picked.empty()) << "building the editor picks nothing";

    // Position 2 is gtd in this list. The pick lands in `orderValidity` and in the callback, while
    // `value` keeps what the row was built with.
    picker->applySelection(2, true);
    EXPECT_FALSE(picker->dateButton->isHidden());
    EXPECT_EQ(property->orderValidity, OrderValidity::gtd);
    EXPECT_EQ(picked, std::vector<OrderValidity>{OrderValidity::gtd});
    EXPECT_EQ(property->value, OrderValidity::gtc) << "the built value stays";
    picker->applySelection(0, true);
    EXPECT_TRUE(picker->dateButton->isHidden());

    // Without good-till-date no position shows the button; a value not in
    // the list selects nothing.
    auto plain = row(OrderValidity::gtd, {OrderValidity::day, OrderValidity::gtc});
    auto* plainPicker = dynamic_cast<TifPickerView*>(plain->presentationView());
    ASSERT_NE(plainPicker, nullptr);
    EXPECT_EQ(plainPicker->popUp->currentIndex(), -1);
    for (int position : {0, 1}) {
        plainPicker->applySelection(position, true);
        EXPECT_TRUE(plainPicker->dateButton->isHidden()) << position;
    }
}

TEST_F(FullTifDynPropertyTest, OnlyALaterDateReachesTheDateCallback) {
    auto property = row(OrderValidity::gtd, {OrderValidity::gtd});
    EXPECT_EQ(property->gtd(), Date(std::chrono::milliseconds(1'700'000'000'000)));
    EXPECT_TRUE(dates.empty());
    // One day after the start date: 1'700'000'000'000 + 86'400'000 ms. The log is empty before
    // this call, so the date given at construction was not reported as a change.
    const Date later(std::chrono::milliseconds(1'700'086'400'000));
    property->setGtd(later);
    EXPECT_EQ(dates, std::vector<Date>{later});
    EXPECT_EQ(property->gtd(), later);
}

// Runs the event loop for the time given.
void waitMilliseconds(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        // Queued events and timers run only while events are processed, so a plain sleep would
        // never let the delayed focus post happen. The short sleep below keeps the loop from
        // spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// Records the "focusNextView" posts of one picker with their titles.
struct FocusPosts {
    explicit FocusPosts(TifPickerView* picker) {
        // The picker gets a private notification center, and the observer listens only to posts
        // sent for this picker's `popUp`.
        picker->setNotifications(center);
        token = center->addObserver(
            FocusNotification::focusNextView(), static_cast<const QWidget*>(picker->popUp),
            [this](const Notification& n) {
                // A post without user info is recorded as an empty title, so it still counts in
                // tests that expect no posts.
                titles.push_back(n.userInfo ? std::any_cast<std::string>(n.userInfo->at(std::string())) : "");
            });
    }
    // The observer captures `this`, so it has to be removed before `titles` is destroyed.
    ~FocusPosts() { center->removeObserver(token); }
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    ObserverToken token = 0;
    std::vector<std::string> titles;
};

TEST_F(FullTifDynPropertyTest, PickingMovesTheFocusOnlyAfterAMousePick) {
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    auto property = row(OrderValidity::gtd, {OrderValidity::day, OrderValidity::gtc, OrderValidity::gtd});
    auto* picker = dynamic_cast<TifPickerView*>(property->presentationView());
    ASSERT_NE(picker, nullptr);
    FocusPosts posts(picker);
    EXPECT_EQ(picker->popUp->currentIndex(), 2);
    EXPECT_FALSE(picker->dateButton->isHidden());
    picker->openDatePopover();
    ASSERT_TRUE(picker->popover);

    // A mouse pick of day: the button hides, the popover closes, the row
    // hears day, and the focus moves on 200 ms later with the title.
    picker->applySelection(0, true);
    EXPECT_TRUE(picker->dateButton->isHidden());
    EXPECT_FALSE(picker->popover);
    EXPECT_EQ(picked, std::vector<OrderValidity>{OrderValidity::day});
    EXPECT_TRUE(posts.titles.empty());
    // The two waits bracket the 200 ms delay: nothing may have arrived after about 100 ms, and the
    // post must be there after at least 350 ms. Keep the first wait well below the delay.
    waitMilliseconds(100);
    EXPECT_TRUE(posts.titles.empty());
    waitMilliseconds(250);
    EXPECT_EQ(posts.titles, std::vector<std::string>{"Day"});

    // Building and picking without moving the focus posts nothing.
    picker->applySelection(2, false);
    // 250 ms would be enough for a delayed post to arrive, so a count still at 1 means only the
    // earlier pick of day moved the focus.
    waitMilliseconds(250);
    EXPECT_EQ(posts.titles.size(), 1u);
}

TEST_F(FullTifDynPropertyTest, APickedDateClosesThePopoverAndReopensOnIt) {
    auto property = row(OrderValidity::gtd, {OrderValidity::day, OrderValidity::gtd});
    auto* picker = dynamic_cast<TifPickerView*>(property->presentationView());
    ASSERT_NE(picker, nullptr);
    FocusPosts posts(picker);
    picker->openDatePopover();
    // Must stop the test on failure, because the popover is dereferenced just below.
    ASSERT_TRUE(picker->popover);
    // 500'000'000 ms after the row's start date, so it is a later date and reaches the date
    // callback.
    const QDateTime chosen = QDateTime::fromMSecsSinceEpoch(1'700'500'000'000, Qt::UTC);
    picker->dateChosen(*picker->popover, chosen);
    EXPECT_FALSE(picker->popover);
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(millisecondsSince1970(dates.front()), 1'700'500'000'000);
    EXPECT_TRUE(picked.empty()) << "the validity stays";
    picker->openDatePopover();
    ASSERT_TRUE(picker->popover);
    EXPECT_EQ(picker->popover->dateValue, chosen);
    waitMilliseconds(250);
    EXPECT_TRUE(posts.titles.empty());
}

TEST_F(FullTifDynPropertyTest, TheEarliestExpiryIsTheCurrentUtcDay) {
    auto property = row(OrderValidity::day, {OrderValidity::day, OrderValidity::gtc});
    auto* picker = dynamic_cast<TifPickerView*>(property->presentationView());
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->gtdPosiiton);
    // -1 means no selection. With `gtdPosiiton` unset, it must not be taken for the good-till-date
    // position and show the button.
    for (int position : {0, 1, -1}) {
        picker->applySelection(position, false);
        EXPECT_TRUE(picker->dateButton->isHidden()) << position;
    }
    // One second after midnight UTC of 2023-11-15.
    constexpr std::int64_t midnight = 1'700'006'400'000;
    // The clock is replaced before the popover opens, so its minimum comes from this time.
    // 00:00:01 UTC is cut back to 00:00:00 of the same day; the row's start date lies on the day
    // before.
    picker->nowMilliseconds = [] { return midnight + 1000; };
    EXPECT_EQ(millisecondsSince1970(picker->minimumGtdDate()), midnight);
    picker->openDatePopover();
    ASSERT_TRUE(picker->popover);
    EXPECT_EQ(picker->popover->minDate, QDateTime::fromMSecsSinceEpoch(midnight, Qt::UTC));
}

} // namespace
} // namespace quantelo
