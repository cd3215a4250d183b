#include "market/superdom/AggressorRowItem.h"

#include "../MarketTestApplication.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "market/superdom/AggressorObject.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/ColumnsDictionary.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

namespace quantelo {
namespace {

struct AggressorRowItemTest : ::testing::Test {
    void SetUp() override { test::marketApplication(); }

    std::shared_ptr<SymbolInfo> symbol = test::SymbolBuilder()
                                             .id(SymbolID(7, 1001))
                                             .name("ES")
                                             .tickSize(0.25, 2)
                                             .with([](SymbolInfo::Fields& f) { f.qtyStepPrecision = 0; })
                                             .shared();
    ColumnsDictionary columns;

    AggressorRowItemTest() {
        for (const char* key :
             {AggressorRowItem::checkBoxKey, AggressorRowItem::brokerKey, AggressorRowItem::brokerIDKey,
              AggressorRowItem::percentKey, AggressorRowItem::financialVolumeKey,
              AggressorRowItem::quantityKey, AggressorRowItem::midPriceKey}) {
            columns.append(std::make_shared<ColumnItem>(key, key, 80));
        }
    }
    std::shared_ptr<AggressorObject> sums() const {
        auto made = std::make_shared<AggressorObject>();
        made->symbol = symbol;
        made->brokerName = "Broker A";
        made->extBrokerID = "BA";
        return made;
    }
    static std::string text(CellItem& cell) { return cell.formattedText().value_or("<none>"); }
};

TEST_F(AggressorRowItemTest, CellsAreFiledOnlyUnderTheColumnsPresent) {
    ColumnsDictionary two;
    const auto brokers = std::make_shared<ColumnItem>(AggressorRowItem::brokerKey, "", 80);
    const auto quantities = std::make_shared<ColumnItem>(AggressorRowItem::quantityKey, "", 80);
    two.append(brokers);
    two.append(quantities);
    const auto absent = std::make_shared<ColumnItem>(AggressorRowItem::percentKey, "", 80);
    absent->tag = 2;
    const auto row = AggressorRowItem::make(sums(), two, false, AggressorCalculationType::buyers, true);
    EXPECT_EQ(row->cellItem(*brokers), row->broker);
    EXPECT_EQ(row->cellItem(*quantities), row->quantity);
    EXPECT_EQ(row->cellItem(*absent), nullptr);
    EXPECT_EQ(row->checkBox->state, CellState::active);
    const auto unchecked =
        AggressorRowItem::make(sums(), two, false, AggressorCalculationType::buyers, false);
    EXPECT_EQ(unchecked->checkBox->state, CellState::notActive);
}

TEST_F(AggressorRowItemTest, TheBrokerCellsReadTheCurrentNames) {
    const auto broker = sums();
    const auto row = AggressorRowItem::make(broker, columns, false, AggressorCalculationType::balance, false);
    EXPECT_EQ(text(*row->broker), "Broker A");
    broker->brokerName = "Broker B";
    broker->extBrokerID = "BB";
    EXPECT_EQ(text(*row->broker), "Broker B");
    EXPECT_EQ(text(*row->brokerID), "BB");
}

TEST_F(AggressorRowItemTest, EachCalculationShowsItsFigures) {
    struct Case {
        const char* name;
        AggressorCalculationType type;
        bool total;
        std::string percent;
        double quantity;
        double money;
        std::string mid;
    };
    const Case cases[] = {
        // The sold money outweighs: the balance's mean is the sold one.
        {"balance", AggressorCalculationType::balance, false, "20.00 %", -200, 30000 - 40000, "80.00"},
        {"buyers", AggressorCalculationType::buyers, false, "60.00 %", 300, 30000, "100.00"},
        {"sellers", AggressorCalculationType::sellers, false, "40.00 %", 500, 40000, "80.00"},
        {"total", AggressorCalculationType::total, false, "100.00 %", 800, 70000, "87.50"},
        {"totals row", AggressorCalculationType::total, true, "0.00 %", 900, 123456, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto broker = sums();
        broker->buyerPercents = 60;
        broker->sellerPercents = 40;
        broker->totalPercents = 100;
        broker->buyerQty = 300;
        broker->sellerQty = 500;
        broker->buyerPriceToSizeSum = 30000;
        broker->sellerPriceToSizeSum = 40000;
        broker->sumTotalQty = 900;
        broker->sumTotalVolume = 123456;
        broker->isChecked = true;
        const auto row = AggressorRowItem::make(broker, columns, c.total, c.type, false);
        ASSERT_TRUE(row->updateCells());
        EXPECT_EQ(std::any_cast<int>(row->checkBox->objectValue()), 1);
        EXPECT_EQ(text(*row->percent), c.percent);
        EXPECT_DOUBLE_EQ(row->quantity->realValue().value_or(-1), c.quantity);
        EXPECT_DOUBLE_EQ(row->financialVolume->realValue().value_or(-1), c.money);
        EXPECT_EQ(text(*row->midPrice), c.mid);
    }
}

TEST_F(AggressorRowItemTest, AMidPriceOverNoQuantityIsNoValue) {
    auto broker = sums();
    broker->buyerPriceToSizeSum = 1000;
    broker->buyerQty = 10;
    const auto row = AggressorRowItem::make(broker, columns, false, AggressorCalculationType::buyers, false);
    ASSERT_TRUE(row->updateCells());
    EXPECT_EQ(text(*row->midPrice), "100.00");
    broker->buyerQty = 0;
    ASSERT_TRUE(row->updateCells());
    EXPECT_FALSE(row->midPrice->realValue());
    EXPECT_EQ(row->midPrice->formattedText().value_or(""), localized("nothing"));
}

TEST_F(AggressorRowItemTest, WithoutAnInstrumentNothingChanges) {
    auto broker = sums();
    broker->buyerPercents = 60;
    const auto row = AggressorRowItem::make(broker, columns, false, AggressorCalculationType::buyers, false);
    ASSERT_TRUE(row->updateCells());
    const std::string before = text(*row->percent);
    broker->symbol.reset();
    broker->buyerPercents = 10;
    EXPECT_FALSE(row->updateCells());
    EXPECT_EQ(text(*row->percent), before);
}

} // namespace
} // namespace quantelo
