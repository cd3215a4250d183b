// End to end: the sound alerts of a session logged on to the simulated
// platform. The library posts its sound notifications on the main queue; the
// sound manager plays those its table maps (a closed position) and leaves the
// rest silent (the logon, the order placed and the position opened, whose
// sounds the login window, the order entry and the panels play themselves).

#include "settings/SoundManager.h"

#include "cache/DataCache.h"
#include "foundation/numbers/Decimal.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/ISoundPlayer.h"
#include "stores/MarketOperationExecutor.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int64_t kSoundAccount = 1001;
constexpr std::int64_t kSoundEurUsd = 1001;
// The first position the trade node opens.
constexpr std::int64_t kSoundFirstPosition = 800001;

class SimulatorRecordingSoundPlayer final : public ISoundPlayer {
public:
    void play(const std::string& resource) override { played.push_back(resource); }
    std::vector<std::string> played;
};

class SoundManagerSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(test::scenario(
            "demo.json", [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, kSoundAccount); }));
        SessionParts parts;
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        composeSession(test::session(), std::move(parts));
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    static std::shared_ptr<const Position> cachedPosition(std::int64_t id) {
        return test::session().dataCache()->allPositionDictionary.valueForKey(id).value_or(nullptr);
    }

    // A limit order on EUR/USD beyond the still market: it fills at once.
    void trade(MarketOperationType side) {
        Order order;
        order.symbolID = SymbolID(1, kSoundEurUsd);
        order.accountID = kSoundAccount;
        order.operationType = side;
        order.orderType = OrderType::limit;
        order.validity = OrderValidity::gtc;
        order.setAmount(Decimal(1));
        order.setPrice(Decimal::fromDouble(side == MarketOperationType::buy ? 1.0900 : 1.0800));
        executor_->placeOrder(order);
    }

    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
    std::shared_ptr<SimulatorRecordingSoundPlayer> player_ =
        std::make_shared<SimulatorRecordingSoundPlayer>();
};

TEST_F(SoundManagerSimulatorTest, AFillThatClosesAPositionPlaysThePositionSoundOnly) {
    SoundManager sounds(SoundManager::Branding{true, false}, NotificationCenter::defaultCenter(), player_);
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "sound-test"));
    test::session().setIsTradingUnlocked(true);
    main_->drain();
    // The logon, its transfer and the session updates play nothing.
    EXPECT_EQ(player_->played, std::vector<std::string>{});

    // Each round opens a position with a buy and closes it with a sell.
    std::int64_t position = kSoundFirstPosition;
    for (const bool allOff : {false, true}) {
        SCOPED_TRACE(allOff ? "all sounds off" : "sounds on");
        sounds.shouldDisableAllSounds = allOff;
        player_->played.clear();
        trade(MarketOperationType::buy);
        ASSERT_TRUE(waitFor([&] { return cachedPosition(position) != nullptr; }));
        main_->drain();
        // "SOUND_ORDER" and "SOUND_POSITION_OPENED" have no sound here.
        EXPECT_EQ(player_->played, std::vector<std::string>{});

        trade(MarketOperationType::sell);
        ASSERT_TRUE(waitFor([&] { return cachedPosition(position) == nullptr; }));
        main_->drain();
        EXPECT_EQ(player_->played,
                  allOff ? std::vector<std::string>{} : std::vector<std::string>{"position"});
        ++position;
    }
}

} // namespace
} // namespace quantelo
