#include "properties/kinds/FullTifDynProperty.h"

#include "support/TestApplication.h"
#include "trading/TifPickerView.h"
#include "trading/TradingPropertyEditors.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

QApplication& validityRowApplication() { return test::testApplication(); }

class FullTifDynPropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        validityRowApplication();
        installTradingPropertyEditors();
    }

    std::shared_ptr<FullTifDynProperty> row(OrderValidity value, std::vector<OrderValidity> list) {
        return std::make_shared<FullTifDynProperty>(
            value, Date(std::chrono::milliseconds(1'700'000'000'000)), std::move(list),
            "panel.newOrderEntry.tifPanel", "", std::nullopt,
            [this](OrderValidity validity) { picked.push_back(validity); },
            [this](const Date& date) { dates.push_back(date); });
    }

    std::vector<OrderValidity> picked;
    std::vector<Date> dates;
};

TEST_F(FullTifDynPropertyTest, TheDateButtonShowsOnlyAtGoodTillDate) {
    auto property = row(OrderValidity::gtc, {OrderValidity::day, OrderValidity::gtc, OrderValidity::gtd});
    auto* picker = dynamic_cast<TifPickerView*>(property->presentationView());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->popUp->objectName(), "panel.newOrderEntry.tifPanel_picker");
    EXPECT_EQ(picker->popUp->count(), 3);
    EXPECT_EQ(picker->popUp->currentIndex(), 1);
    EXPECT_TRUE(picker->dateButton->isHidden());
    EXPECT_TRUE(picked.empty()) << "building the editor picks nothing";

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
    const Date later(std::chrono::milliseconds(1'700'086'400'000));
    property->setGtd(later);
    EXPECT_EQ(dates, std::vector<Date>{later});
    EXPECT_EQ(property->gtd(), later);
}

} // namespace
} // namespace quantelo
