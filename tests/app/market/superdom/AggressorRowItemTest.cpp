#include "market/superdom/AggressorRowItem.h"

#include "../MarketTestApplication.h"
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

// Sums set by the test.
struct Sums : AggressorObject {
    std::shared_ptr<const SymbolInfo> instrument;
    bool checked = false;
    std::string name = "Broker A";
    std::string id = "BA";
    double totalQty = 0, totalVolume = 0, buyerShare = 0, sellerShare = 0, totalShare = 0;
    double buyers = 0, sellers = 0, buyerSum = 0, sellerSum = 0, multiplier = 1, balanceMid = 0;

    std::shared_ptr<const SymbolInfo> symbol() const override { return instrument; }
    bool isChecked() const override { return checked; }
    std::string brokerName() const override { return name; }
    std::string extBrokerID() const override { return id; }
    double sumTotalQty() const override { return totalQty; }
    double sumTotalVolume() const override { return totalVolume; }
    double buyerPercents() const override { return buyerShare; }
    double sellerPercents() const override { return sellerShare; }
    double totalPercents() const override { return totalShare; }
    double buyerQty() const override { return buyers; }
    double sellerQty() const override { return sellers; }
    double buyerPriceToSizeSum() const override { return buyerSum; }
    double sellerPriceToSizeSum() const override { return sellerSum; }
    double volumeMultiplier() const override { return multiplier; }
    double balanceMidPrice() const override { return balanceMid; }
};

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
    std::shared_ptr<Sums> sums() const {
        auto made = std::make_shared<Sums>();
        made->instrument = symbol;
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
    broker->name = "Broker B";
    broker->id = "BB";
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
        {"balance", AggressorCalculationType::balance, false, "20.00 %", -200, 30000 * 2 - 40000 * 2,
         "101.50"},
        {"buyers", AggressorCalculationType::buyers, false, "60.00 %", 300, 60000, "100.00"},
        {"sellers", AggressorCalculationType::sellers, false, "40.00 %", 500, 80000, "80.00"},
        {"total", AggressorCalculationType::total, false, "100.00 %", 800, 140000, "87.50"},
        {"totals row", AggressorCalculationType::total, true, "0.00 %", 900, 123456, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto broker = sums();
        broker->buyerShare = 60;
        broker->sellerShare = 40;
        broker->totalShare = 100;
        broker->buyers = 300;
        broker->sellers = 500;
        broker->buyerSum = 30000;
        broker->sellerSum = 40000;
        broker->multiplier = 2;
        broker->balanceMid = 101.5;
        broker->totalQty = 900;
        broker->totalVolume = 123456;
        broker->checked = true;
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
    broker->buyerSum = 1000;
    broker->buyers = 10;
    const auto row = AggressorRowItem::make(broker, columns, false, AggressorCalculationType::buyers, false);
    ASSERT_TRUE(row->updateCells());
    EXPECT_EQ(text(*row->midPrice), "100.00");
    broker->buyers = 0;
    ASSERT_TRUE(row->updateCells());
    EXPECT_FALSE(row->midPrice->realValue());
    EXPECT_EQ(row->midPrice->formattedText().value_or(""), "");
}

TEST_F(AggressorRowItemTest, WithoutAnInstrumentNothingChanges) {
    auto broker = sums();
    broker->buyerShare = 60;
    const auto row = AggressorRowItem::make(broker, columns, false, AggressorCalculationType::buyers, false);
    ASSERT_TRUE(row->updateCells());
    const std::string before = text(*row->percent);
    broker->instrument.reset();
    broker->buyerShare = 10;
    EXPECT_FALSE(row->updateCells());
    EXPECT_EQ(text(*row->percent), before);
}

} // namespace
} // namespace quantelo
