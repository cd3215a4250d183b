#include "../../TableTestSupport.h"

#include "foundation/numbers/FormattingSettings.h"
#include "instruments/SymbolInfo.h"
#include "support/ScopedInstall.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/model/QuantityCellItem.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class FixedFormatting : public FormattingSettings {
public:
    explicit FixedFormatting(bool lots) : lots_(lots) {}
    bool disableRegionalFormattingNumbers() const override { return true; }
    bool showQuantityInLots() const override { return lots_; }

private:
    bool lots_;
};

std::shared_ptr<SymbolInfo> lotSymbol() {
    auto symbol = test::SymbolBuilder().id(SymbolID(1, 1, false, 1)).tickSize(0.01, 2).shared();
    symbol->setLotSize(Decimal::fromString("100000"));
    symbol->setLotStep(Decimal::fromString("1"));
    return symbol;
}

TEST(QuantityCellItemTest, SellsAreSignedUnlessAbsoluteAndUnitsMultiplyByTheLotSize) {
    struct Case {
        const char* name;
        bool lots;
        bool absolute;
        double shown;
        const char* text;
    };
    const Case cases[] = {
        {"lots, signed", true, false, -3, "-3"},
        {"lots, absolute", true, true, 3, "3"},
        {"units, signed", false, false, -300000, "-300000"},
        {"units, absolute", false, true, 300000, "300000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedInstall<FormattingSettings> settings(std::make_shared<FixedFormatting>(c.lots));
        const auto symbol = lotSymbol();
        ASSERT_TRUE(symbol->isLotBased());
        QuantityCellItem cell({}, {});
        cell.setQuantity(3, MarketOperationType::sell, symbol, c.absolute);
        EXPECT_EQ(cell.realValue(), c.shown);
        EXPECT_EQ(cell.value, 3);
        EXPECT_EQ(cell.stringValue(), c.text);
    }
}

TEST(QuantityCellItemTest, TheSameWayOfShowingKeepsTheChangeTrackingAndNoInstrumentKeepsTheText) {
    ScopedInstall<FormattingSettings> settings(std::make_shared<FixedFormatting>(true));
    const auto symbol = lotSymbol();
    QuantityCellItem cell({}, {});
    cell.setQuantity(3, MarketOperationType::buy, symbol, false);
    cell.setQuantity(5, MarketOperationType::buy, symbol, false);
    EXPECT_EQ(cell.oldValue, 3);
    cell.setQuantity(4, MarketOperationType::buy, symbol, false);
    EXPECT_EQ(cell.direction, 1);
    EXPECT_EQ(cell.oldValue, 5);
    // The same side, flag and lots setting again: the tracking goes on.
    cell.setQuantity(4, MarketOperationType::buy, symbol, false);
    EXPECT_EQ(cell.direction, 1);
    EXPECT_EQ(cell.oldValue, 5);
    EXPECT_EQ(cell.stringValue(), "4");

    // The same quantity again leaves the text; one that changes back is shown again.
    cell.setQuantity(4, MarketOperationType::buy, symbol, false);
    EXPECT_FALSE(cell.isNeedUpdate);
    cell.setQuantity(6, MarketOperationType::buy, symbol, false);
    EXPECT_EQ(cell.stringValue(), "6");
    cell.setQuantity(4, MarketOperationType::buy, symbol, false);
    EXPECT_TRUE(cell.isNeedUpdate);
    EXPECT_EQ(cell.stringValue(), "4");
    // The step recorded is the one before (4 to 6), as the next value arrives.
    EXPECT_EQ(cell.direction, 1);
    EXPECT_EQ(cell.oldValue, 6);

    // A new side is a new way of showing: the jump is no step of the quantity.
    cell.setQuantity(4, MarketOperationType::sell, symbol, false);
    EXPECT_FALSE(cell.oldValue.has_value());
    EXPECT_EQ(cell.stringValue(), "-4");

    cell.setQuantity(9, MarketOperationType::sell, nullptr, false);
    EXPECT_EQ(cell.value, 4);
    EXPECT_EQ(cell.realValue(), -4);
    EXPECT_EQ(cell.stringValue(), "-4");

    // Without a side the cell's own number formatting applies.
    QuantityCellItem plain({}, {});
    plain.setQuantity(2, std::nullopt, symbol, false);
    EXPECT_EQ(plain.stringValue(), "2");
    // Its format is kept as given, even after it was changed between.
    plain.editOwnFormat().suffix = "lots";
    plain.setQuantity(3, std::nullopt, symbol, false);
    EXPECT_EQ(plain.stringValue(), "3");
}

// What an assignment leaves out is gone from the cell, not kept from the one
// before: the quantity (no number, no text), the side (the cell's own
// formatting again, unsigned), and the tracking passes through the gap.
TEST(QuantityCellItemTest, AQuantityOrASideThatGoesAwayIsGoneFromTheCell) {
    ScopedInstall<FormattingSettings> settings(std::make_shared<FixedFormatting>(false));
    const auto symbol = lotSymbol();
    QuantityCellItem cell({}, {});
    cell.setQuantity(2, MarketOperationType::sell, symbol, false);
    EXPECT_EQ(cell.realValue(), -200000);
    EXPECT_EQ(cell.stringValue(), "-200000");

    cell.setQuantity(std::nullopt, MarketOperationType::sell, symbol, false);
    EXPECT_FALSE(cell.value.has_value());
    EXPECT_FALSE(cell.realValue().has_value());
    EXPECT_EQ(cell.oldValue, -200000);

    cell.setQuantity(3, MarketOperationType::sell, symbol, false);
    EXPECT_EQ(cell.value, 3);
    EXPECT_EQ(cell.realValue(), -300000);
    EXPECT_EQ(cell.stringValue(), "-300000");
    EXPECT_FALSE(cell.oldValue.has_value()) << "the gap was the step before";

    cell.setQuantity(3, std::nullopt, symbol, false);
    EXPECT_FALSE(cell.operationType.has_value());
    EXPECT_EQ(cell.realValue(), 300000) << "no side: not signed";
    EXPECT_EQ(cell.stringValue(), "300000");
}

} // namespace
} // namespace quantelo
