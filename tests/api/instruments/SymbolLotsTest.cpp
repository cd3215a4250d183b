/*
 * Checks how a symbol converts between lots and quantities, and how it finds precisions, point
 * cost and the smallest quantity allowed. The fixture installs switchable settings as the current
 * formatting settings and passes fake risk plans to its forex symbols through a SymbolEnvironment.
 * Symbols read both when a method is called, so tests change the settings or the plans after
 * building a symbol and expect the next call to follow. Risk entries are cached per account, so a
 * changed plan also needs a higher revision.
 */
#include "api/instruments/TickBands.h"
#include "foundation/numbers/FormattingSettings.h"
#include "instruments/SymbolEnvironment.h"
#include "instruments/SymbolInfo.h"
#include "support/DecimalLiteral.h"
#include "support/ScopedInstall.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

using test::dec;

// Settings whose lots preference changes in place, reported as the
// application's settings report it.
class LotsSettings final : public FormattingSettings {
public:
    // The value is stored before numberLocaleChanged() runs, so whatever rereads the settings on
    // that call sees the new choice. Tests should switch through this setter and not write the
    // field directly.
    void setInLots(bool value) {
        inLots_ = value;
        numberLocaleChanged();
    }
    // Regional formatting is off so that expected texts such as "25000" and "1.50" do not vary
    // with the machine's locale.
    bool disableRegionalFormattingNumbers() const override { return true; }
    bool showQuantityInLots() const override { return inLots_; }

private:
    bool inLots_ = false;
};

// Answers the same minimum for whatever symbol is passed, so any difference from it in a result
// comes from the symbol's own rules, such as the lot step.
class FixedRiskEntry final : public IRiskPlanEntry {
public:
    explicit FixedRiskEntry(Decimal minimal) : minimal_(minimal) {}
    Decimal minimalLotBDForSymbol(const SymbolInfo&) const override { return minimal_; }

private:
    Decimal minimal_;
};

// Entries per account, with a revision the test raises; counts the look-ups.
class FakeRiskPlans final : public RiskPlanSource {
public:
    std::int64_t revision = 1;
    std::map<std::int64_t, RiskPlanEntries> entries;
    // Mutable because the look-up is const. It counts the calls that reach the plan, so a request
    // served from the symbol's cache leaves it unchanged.
    mutable int lookUps = 0;

    std::int64_t riskPlanUpdate() const override { return revision; }
    RiskPlanEntries entriesForSymbol(const SymbolInfo&, std::int64_t accountID) const override {
        ++lookUps;
        const auto found = entries.find(accountID);
        // An account without a plan gets an empty set of entries, not an error. Account 3 below
        // uses this to reach the default minimum of 1.
        return found == entries.end() ? RiskPlanEntries{} : found->second;
    }
};

// The entry is keyed by the integer value of ProductType::general and nothing else is listed, so a
// request for delivery finds no entry and has to fall back.
RiskPlanEntries generalMinimal(const char* minimal) {
    return {
        {static_cast<std::int64_t>(ProductType::general), std::make_shared<FixedRiskEntry>(dec(minimal))}};
}

std::shared_ptr<Instrument>
instrumentOf(KXInstrumentType type, InstrumentQuotingType quoting = InstrumentQuotingType::tickCostSize) {
    auto instrument = std::make_shared<Instrument>();
    instrument->type = type;
    instrument->quotingType = quoting;
    return instrument;
}

class SymbolLotsTest : public ::testing::Test {
protected:
    // These members are built in the order written. The settings must exist before they are
    // installed, and the plans before the environment's initialiser reads them, so the order must
    // not be changed.
    std::shared_ptr<LotsSettings> settings = std::make_shared<LotsSettings>();
    ScopedInstall<FormattingSettings> installSettings{settings};
    std::shared_ptr<FakeRiskPlans> plans = std::make_shared<FakeRiskPlans>();
    // What the fixture's forex symbols read of their session: the plans above.
    std::shared_ptr<SymbolEnvironment> environment = [this] {
        auto made = std::make_shared<SymbolEnvironment>();
        made->setRiskPlans(plans);
        return made;
    }();

    // The step comes first and the size second. Both are strings, so swapped arguments would still
    // compile.
    SymbolInfo forex(const char* step, const char* size) const {
        SymbolInfo symbol = test::SymbolBuilder()
                                .instrument(instrumentOf(KXInstrumentType::forex))
                                .environment(environment)
                                .build();
        // The size is set before the step because setting a step replaces a zero lot size with 1.
        // A test that needs a real zero has to set the size again afterwards.
        symbol.setLotSize(dec(size));
        symbol.setLotStep(dec(step));
        return symbol;
    }
};

// The lot precision is the number of decimals in the step. The quantity precision is that of step
// times size: 0.01 times 100 is 1 and needs none, while 0.5 times 1 is 0.5 and needs one.
TEST_F(SymbolLotsTest, PrecisionsFollowStepAndSize) {
    auto symbol = forex("0.01", "100");
    EXPECT_EQ(symbol.lotStepPrecision(), 2);
    EXPECT_EQ(symbol.qtyStepPrecision(), 0);
    EXPECT_EQ(symbol.lotSizeDoubleValue(), 100);

    symbol.setLotSize(std::nullopt);
    EXPECT_EQ(symbol.lotSizeDoubleValue(), 100) << "none keeps the old value";
    EXPECT_EQ(symbol.qtyStepPrecision(), 0);

    auto zeroSize = forex("0.5", "0");
    EXPECT_EQ(zeroSize.lotSize(), Decimal::one()) << "a step turns a zero lot size into 1";
    EXPECT_EQ(zeroSize.lotSizeDoubleValue(), 1);
    EXPECT_EQ(zeroSize.qtyStepPrecision(), 1);
}

// Futures show that the quoting type can decide: the same type is lot based with lotSize and not
// with tickCostSize. For other types the instrument type wins: spot stays out of lots even with
// lotSize quoting, and forex and equities are in lots with tickCostSize.
TEST_F(SymbolLotsTest, LotBasedByInstrumentType) {
    struct Case {
        KXInstrumentType type;
        InstrumentQuotingType quoting;
        bool lotBased;
    };
    const std::vector<Case> cases = {
        {KXInstrumentType::spteadbet, InstrumentQuotingType::lotSize, false},
        {KXInstrumentType::spot, InstrumentQuotingType::lotSize, false},
        {KXInstrumentType::futures, InstrumentQuotingType::tickCostSize, false},
        {KXInstrumentType::futures, InstrumentQuotingType::lotSize, true},
        {KXInstrumentType::crypto, InstrumentQuotingType::tickCostSize, false},
        {KXInstrumentType::options, InstrumentQuotingType::lotSize, true},
        {KXInstrumentType::forex, InstrumentQuotingType::tickCostSize, true},
        {KXInstrumentType::equities, InstrumentQuotingType::tickCostSize, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::SymbolBuilder().instrument(instrumentOf(c.type, c.quoting)).build().isLotBased(),
                  c.lotBased)
            << static_cast<int>(c.type);
    }
}

// The multiplier turns lots into the quantity shown, so it is the lot size for absolute quantities
// and 1 once the settings ask for lots. The point cost of a forex symbol is its lot size and
// ignores that choice, which is why it is read while lots are switched on.
TEST_F(SymbolLotsTest, MultipliersAndPointCost) {
    const auto symbol = forex("0.01", "100000");
    EXPECT_EQ(symbol.quantityMultiplier(), 100000);
    EXPECT_EQ(symbol.quantityMultiplierDecimal(), dec("100000"));
    settings->setInLots(true);
    EXPECT_EQ(symbol.quantityMultiplier(), 1.0);
    EXPECT_EQ(symbol.quantityMultiplierDecimal(), Decimal::one());
    EXPECT_EQ(symbol.pointCost(), 100000);

    // For futures the point cost is the tick's cost divided by its size: 12.5 / 0.25 = 50. A tick
    // size of zero cannot divide and gives 0 in both the double and the decimal form.
    auto futures = test::SymbolBuilder().instrument(instrumentOf(KXInstrumentType::futures));
    const auto ticked = futures.tickGroup(testing_bands::tickBand(0, 0.25, 12.5)).build();
    EXPECT_EQ(ticked.pointCost(), 50);
    EXPECT_EQ(ticked.pointCostDecimal(), Decimal(50));
    const auto noTick = futures.tickGroup(testing_bands::tickBand(0, 0, 12.5)).build();
    EXPECT_EQ(noTick.pointCost(), 0);
    EXPECT_EQ(noTick.pointCostDecimal(), Decimal::zero());
}

// The plan's minimum counts only down to the lot step. With a step of 0.1, account 1 gets its 0.5,
// while account 2's 0.01 is raised to 0.1.
TEST_F(SymbolLotsTest, MinimalQuantityFromTheRiskPlan) {
    const auto symbol = forex("0.1", "1");
    plans->entries[1] = generalMinimal("0.5");
    plans->entries[2] = generalMinimal("0.01");
    EXPECT_EQ(symbol.minimalQuantity(1, std::nullopt), dec("0.5"));
    EXPECT_EQ(symbol.minimalQuantity(2, ProductType::general), dec("0.1")) << "never below the lot step";
    EXPECT_EQ(symbol.minimalQuantity(3, std::nullopt), Decimal::one()) << "no entries";
    // A given quantity takes the place of the minimum, which would be 1 for this account, and is
    // brought onto the lot step: 0.25 becomes 0.3. Without one, as in the next check, the plain
    // minimal quantity is returned.
    EXPECT_EQ(symbol.adjustedMinimalQuantity(3, std::nullopt, dec("0.25")), dec("0.3"));
    EXPECT_EQ(symbol.adjustedMinimalQuantity(1, std::nullopt, std::nullopt), dec("0.5"));
}

// A product type the plan has no entry for falls back to the instrument's own
// minimal lot, not to whichever entry the plan happens to list.
TEST_F(SymbolLotsTest, MissingProductTypeUsesTheSymbolsMinimalLot) {
    auto symbol = forex("0.1", "1");
    plans->entries[1] = generalMinimal("5");
    // No minimal lot has been set on the symbol yet, so the fallback itself falls back to 1.
    EXPECT_EQ(symbol.minimalQuantity(1, ProductType::delivery), Decimal::one());
    symbol.setMinimalLot(0.7);
    EXPECT_EQ(symbol.minimalQuantity(1, ProductType::delivery), dec("0.7"));
    // The symbol's own minimal lot does not override a type the plan does list.
    EXPECT_EQ(symbol.minimalQuantity(1, ProductType::general), dec("5"));
}

// Entries are kept per account for one revision; a new revision rebuilds every
// account's entries on its next request.
TEST_F(SymbolLotsTest, RiskEntriesFollowTheRevision) {
    const auto symbol = forex("0.1", "1");
    plans->entries[1] = generalMinimal("0.5");
    plans->entries[2] = generalMinimal("0.6");
    EXPECT_EQ(symbol.minimalQuantity(1, std::nullopt), dec("0.5"));
    EXPECT_EQ(symbol.minimalQuantity(2, std::nullopt), dec("0.6"));
    // Account 2 was asked in between, so the cache has to hold both accounts side by side and not
    // just the last one used.
    EXPECT_EQ(symbol.minimalQuantity(1, std::nullopt), dec("0.5"));
    EXPECT_EQ(plans->lookUps, 2) << "the second request of account 1 is served from the cache";

    // Account 2 is asked after account 1 has already met revision 2. Refreshing one account must
    // not mark the other as current, or account 2 would still answer 0.6.
    plans->revision = 2;
    plans->entries[1] = generalMinimal("0.8");
    plans->entries[2] = generalMinimal("0.9");
    EXPECT_EQ(symbol.minimalQuantity(1, std::nullopt), dec("0.8"));
    EXPECT_EQ(symbol.minimalQuantity(2, std::nullopt), dec("0.9"));
}

// In units the text is lots times lot size, so 0.25 becomes 25000. In lots it keeps the step's two
// decimals. A sell gets a minus sign unless the third argument is true, a zero gets none, and a
// missing amount gives no text at all.
TEST_F(SymbolLotsTest, LotsText) {
    const auto symbol = forex("0.01", "100000");
    EXPECT_EQ(symbol.formatLots(0.25, MarketOperationType::buy, false, std::nullopt), "25000");
    EXPECT_EQ(symbol.formatLots(1.5, MarketOperationType::sell, false, std::nullopt), "-150000");
    settings->setInLots(true);
    EXPECT_EQ(symbol.formatLots(1.5, MarketOperationType::sell, false, std::nullopt), "-1.50");
    EXPECT_EQ(symbol.formatLots(1.5, MarketOperationType::sell, true, std::nullopt), "1.50");
    EXPECT_EQ(symbol.formatLots(0, MarketOperationType::sell, false, std::nullopt), "0.00");
    EXPECT_EQ(symbol.formatLots(std::nullopt, MarketOperationType::buy, false, std::nullopt), std::nullopt);
}

TEST_F(SymbolLotsTest, QuantityTextIsInLotsOrAbsoluteAsTheSettingsSay) {
    const auto lotBased = forex("0.01", "100000");
    SymbolInfo spot = test::SymbolBuilder().instrument(instrumentOf(KXInstrumentType::spot)).build();
    spot.setLotSize(dec("1"));
    // The step of 0.001 at a lot size of 1 gives three decimals, hence "2.500" for 2.5.
    spot.setLotStep(dec("0.001"));
    // A lot size of zero cannot divide: the quantity stays in units.
    SymbolInfo zeroLots = forex("0.01", "100000");
    zeroLots.setLotSize(dec("0"));
    struct Case {
        const char* name;
        // A reference, so the symbols must outlive the table. They are locals declared ahead of
        // it.
        const SymbolInfo& symbol;
        bool inLots;
        std::optional<double> quantity;
        std::optional<std::string> text;
    };
    // In lots the quantity is divided by the lot size: 25000 / 100000 = 0.25. Zero is a valid
    // quantity and has a text, while a negative one and a NaN give none even though a value was
    // passed.
    const Case cases[] = {
        {"in lots", lotBased, true, 25000.0, "0.25"},
        {"absolute", lotBased, false, 25000.0, "25000"},
        {"a symbol not counted in lots stays absolute", spot, true, 2.5, "2.500"},
        {"zero", lotBased, true, 0.0, "0.00"},
        {"a lot size of zero keeps units", zeroLots, true, 25000.0, "25000"},
        {"no quantity", lotBased, true, std::nullopt, std::nullopt},
        {"negative", lotBased, false, -1.0, std::nullopt},
        {"not a number", lotBased, true, std::nan(""), std::nullopt},
    };
    // The form writing into a caller's buffer takes the lots choice as read
    // by the caller and leaves the buffer as it was for a missing quantity.
    std::string reused = "a longer text left by an earlier quantity";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings->setInLots(c.inLots);
        EXPECT_EQ(c.symbol.formatQuantity(c.quantity), c.text);
        if (!c.quantity) {
            continue;
        }
        settings->setInLots(!c.inLots); // the argument decides, not the settings
        // The buffer is carried from case to case, so each call must replace the earlier text and
        // not append to it. When no text can be made the call returns false and the earlier text
        // has to survive.
        const std::string before = reused;
        const bool made = c.symbol.formatQuantityInto(reused, *c.quantity, std::nullopt, c.inLots);
        EXPECT_EQ(made, c.text.has_value());
        EXPECT_EQ(reused, c.text.value_or(before));
    }
}

} // namespace
} // namespace quantelo
