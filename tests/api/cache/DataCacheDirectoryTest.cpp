// The instrument model's look-ups over the session's two caches.

#include "cache/DataCacheDirectory.h"

#include "cache/DataCache.h"
#include "instruments/CustomInstrumentList.h"
#include "instruments/TradeSessionStatus.h"
#include "messages/InstrumentMessages.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(DataCacheDirectoryTest, RoutesAndInstrumentsFallBackToTheSetupCacheWhileTheTransferRuns) {
    auto data = std::make_shared<DataCache>();
    auto setup = std::make_shared<DataCache>();
    const DataCacheDirectory directory([data] { return data; }, [setup] { return setup; });

    auto route = std::make_shared<Route>();
    route->routeID = 2;
    setup->routesDictionary.modify([&](auto& all) { all[2] = route; });
    auto instrument = std::make_shared<Instrument>();
    instrument->instrumentID = 10;
    setup->instrumentsDictionary.modify([&](auto& all) { all[10] = instrument; });
    auto symbol =
        std::make_shared<const SymbolInfo>(SymbolInfo::make("X", std::nullopt, SymbolID(2, 1010), 10));
    setup->symbolsByTradableID.modify([&](auto& all) { all[1010] = {symbol}; });
    auto status = std::make_shared<TradeSessionStatus>();
    data->tradeSessionStatuses.setValue(status, 4);
    auto list = std::make_shared<CustomListMessage>();
    list->id = 7;
    list->name = "Indices";
    list->type = CustomInstrumentListType::indicesChart;
    list->tradableIDs = std::vector<std::int64_t>{1010};
    data->customInstrumentsDictionary.get()->setValue(list, 7);

    EXPECT_FALSE(directory.route(2));
    EXPECT_EQ(directory.setupRoute(2), route);
    EXPECT_EQ(directory.instrument(10), instrument);
    EXPECT_FALSE(directory.instrument(11));
    EXPECT_EQ(directory.setupSymbolsByTradableID(1010),
              (std::vector<std::shared_ptr<const SymbolInfo>>{symbol}));
    EXPECT_TRUE(directory.setupSymbolsByTradableID(1).empty());
    EXPECT_EQ(directory.tradeSessionStatus(4), status);
    EXPECT_FALSE(directory.tradeSessionStatus(5));
    const auto found = directory.customInstrumentList(7);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "Indices");
    EXPECT_EQ(found->type, CustomInstrumentListType::indicesChart);
    EXPECT_EQ(found->tradableIDs, (std::vector<std::int64_t>{1010}));
    EXPECT_FALSE(directory.customInstrumentList(8));
    EXPECT_FALSE(directory.priceLimits(1010));
}

} // namespace
} // namespace quantelo
