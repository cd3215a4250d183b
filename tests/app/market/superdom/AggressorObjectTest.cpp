#include "market/superdom/AggressorObject.h"

#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

std::shared_ptr<const SymbolInfo> symbolOf(KXInstrumentType type, InstrumentQuotingType quoting,
                                           std::optional<VariableTickGroup> group) {
    auto instrument = std::make_shared<Instrument>();
    instrument->type = type;
    instrument->quotingType = quoting;
    return test::SymbolBuilder().id(SymbolID(1, 7)).instrument(instrument).tickGroup(group).shared();
}

TEST(AggressorObjectTest, MoneyIsCountedInTickCostsWhereTheInstrumentSaysSo) {
    const VariableTickGroup costly(0, 0.5, 10);
    struct Case {
        const char* name;
        std::shared_ptr<const SymbolInfo> symbol;
        double multiplier;
    };
    const Case cases[] = {
        {"spread bet", symbolOf(KXInstrumentType::spteadbet, InstrumentQuotingType::lotSize, costly), 20},
        {"future", symbolOf(KXInstrumentType::futures, InstrumentQuotingType::tickCostSize, costly), 20},
        {"future in lots", symbolOf(KXInstrumentType::futures, InstrumentQuotingType::lotSize, costly), 1},
        {"equity", symbolOf(KXInstrumentType::equities, InstrumentQuotingType::tickCostSize, costly), 1},
        {"no tick group", symbolOf(KXInstrumentType::spteadbet, InstrumentQuotingType::lotSize, std::nullopt),
         1},
        {"no symbol", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AggressorObject object;
        object.symbol = c.symbol;
        EXPECT_DOUBLE_EQ(object.volumeMultiplier(), c.multiplier);
    }
}

TEST(AggressorObjectTest, TheBalanceMeanIsTheHeavierSidesMean) {
    struct Case {
        const char* name;
        double buyQty, buySum, sellQty, sellSum;
        std::optional<double> mean;
    };
    const Case cases[] = {
        {"only sold", 0, 0, 4, 400, 100},
        {"only bought", 2, 300, 0, 0, 150},
        {"equal money: the bought mean", 2, 400, 4, 400, 200},
        {"nothing counted", 0, 0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AggressorObject object;
        object.buyerQty = c.buyQty;
        object.buyerPriceToSizeSum = c.buySum;
        object.sellerQty = c.sellQty;
        object.sellerPriceToSizeSum = c.sellSum;
        const double mean = object.balanceMidPrice();
        if (c.mean) {
            EXPECT_DOUBLE_EQ(mean, *c.mean);
        } else {
            EXPECT_TRUE(std::isnan(mean));
        }
    }
}

TEST(AggressorObjectTest, OrderingsAreDescendingAndKeepEqualKeysInPlace) {
    const auto made = [](const char* name, double buyerShare, double buyers, double sellers) {
        AggressorObject object;
        object.brokerName = name;
        object.buyerPercents = buyerShare;
        object.buyerQty = buyers;
        object.sellerQty = sellers;
        return object;
    };
    const auto names = [](const std::vector<AggressorObject>& objects) {
        std::string out;
        for (const AggressorObject& object : objects) {
            out += object.brokerName;
        }
        return out;
    };
    std::vector<AggressorObject> objects = {made("a", 10, 0, 50), made("b", 40, 100, 0), made("c", 10, 5, 5),
                                            made("d", std::nan(""), 0, 0)};
    AggressorObject::sortByShare(objects, AggressorObject::Share::buyers);
    EXPECT_EQ(names(objects), "bacd");
    AggressorObject::sortByBalance(objects);
    EXPECT_EQ(names(objects), "bcda");
}

} // namespace
} // namespace quantelo
