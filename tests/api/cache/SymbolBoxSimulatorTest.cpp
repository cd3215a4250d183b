// The symbol store end to end against the simulated trade node: the symbols of
// the initial transfer, instruments and routes that arrive afterwards with
// their notifications, and instrument searches answered, refused and replayed.

#include "cache/SymbolBox.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "messages/InstrumentMessages.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"
#include "support/ManualMainQueue.h"
#include "support/Patience.h"
#include "support/SessionFakes.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// What the completions of searches handed over, on "trade_queue".
struct SearchAnswers {
    struct Answer {
        std::vector<SymbolID> ids;
        std::optional<std::string> error;
    };
    std::mutex mutex;
    std::vector<Answer> answers;

    SymbolBox::ListCompletion completion() {
        return [this](const auto& symbols, const auto&, const auto& error) {
            Answer answer;
            for (const auto& symbol : symbols) {
                answer.ids.push_back(symbol->symbolID());
            }
            answer.error = error;
            std::lock_guard lock(mutex);
            answers.push_back(std::move(answer));
        };
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return answers.size();
    }
};

class SymbolBoxSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("symbols.json"));
    }

    void logOn() { SimulatorFixture::logOn("symbols", "symbols-test"); }

    static InstrumentListRequestParams search(const std::string& text, const std::string& dateFormat) {
        return InstrumentListRequestParams(text, std::nullopt, std::nullopt, dateFormat, false, "/", false,
                                           false, std::nullopt, std::nullopt, true);
    }
};

TEST_F(SymbolBoxSimulatorTest, TheTransferBecomesSymbolsAndLiveInstrumentsAndRoutesAreAnnounced) {
    test::NotificationLog log({StoreNotification::instrumentNew(), StoreNotification::instrumentUpdated(),
                               StoreNotification::routeUpdate()});
    ASSERT_NO_FATAL_FAILURE(logOn());
    auto& session = test::session();
    const auto cache = session.dataCache();
    const auto box = std::dynamic_pointer_cast<SymbolBox>(test::session().symbolBox());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->dataCache(), cache);
    // Nothing was announced during the transfer.
    EXPECT_TRUE(log.names().empty());

    // Route 2 trades through the quote-only route 1: one symbol, named without a route.
    const auto pair = SymbolBox::symbolsOfTradableID(*cache, 1010);
    ASSERT_EQ(pair.size(), 1u);
    EXPECT_EQ(pair[0]->symbolID(), SymbolID(2, 1010));
    EXPECT_EQ(pair[0]->fields().defaultFullSymbolName, "EURUSD");
    EXPECT_EQ(box->marketDataSymbolID(pair[0]->symbolID()), SymbolID(1, 1010));
    ASSERT_TRUE(SymbolBox::symbolNamed(*cache, "GOLD:TRADE"));
    ASSERT_TRUE(SymbolBox::symbolNamed(*cache, "GOLD:ALT"));
    const auto continuous = SymbolBox::symbol(*cache, SymbolID(2, 2001, true, 20));
    ASSERT_TRUE(continuous);
    EXPECT_EQ(continuous->fields().defaultFullSymbolName, "[FDAX H7]");
    EXPECT_TRUE(SymbolBox::symbol(*cache, SymbolID(2, 2001)));
    EXPECT_EQ(cache->routeByInfoRouteDictionary.get().at(1), (std::vector<std::int32_t>{1, 2}));

    // A new instrument and a changed route after the transfer.
    box->requestInstrument(30);
    ASSERT_TRUE(waitFor([&] { return log.names().size() >= 3; }, 10s)) << log.names().size();
    EXPECT_EQ(log.names(), (std::vector<std::string>{StoreNotification::instrumentNew(),
                                                     StoreNotification::instrumentUpdated(),
                                                     StoreNotification::routeUpdate()}));
    const auto announced = std::any_cast<std::shared_ptr<const Instrument>>(log.entries()[0].object);
    EXPECT_EQ(announced->instrumentID, 30);
    const auto route = std::any_cast<std::shared_ptr<const Route>>(log.entries()[2].object);
    EXPECT_EQ(route->name, "ALT2");
    EXPECT_EQ(cache->routeByNameDictionary.get().at("ALT2"), route);
    const auto sap = box->symbolForInstrument(30, 3);
    ASSERT_TRUE(sap);
    EXPECT_EQ(sap->fields().defaultFullSymbolName, "SAP");

    // A known instrument changes: only an update, and its symbol is republished.
    log.clear();
    box->requestInstrumentsByTradableID(1010);
    ASSERT_TRUE(waitFor([&] { return !log.names().empty(); }, 10s));
    EXPECT_EQ(log.names(), (std::vector<std::string>{StoreNotification::instrumentUpdated()}));
    const auto updated = box->symbol(SymbolID(2, 1010));
    ASSERT_TRUE(updated);
    EXPECT_NE(updated, pair[0]);
    EXPECT_EQ(updated->fields().priceHighLimit, 1.5);
    EXPECT_EQ(updated->fields().defaultFullSymbolName, "EURUSD");
    EXPECT_EQ(SymbolBox::symbolsOfTradableID(*cache, 1010), (std::vector<SymbolBox::SymbolPtr>{updated}));

    // The indices chart names the symbols it has; a missing one is asked for once.
    CustomListMessage chart;
    chart.id = 5;
    chart.name = "Indices";
    chart.type = CustomInstrumentListType::indicesChart;
    chart.tradableIDs = std::vector<std::int64_t>{1011, 9999};
    test::session().queues().tradeQueue().sync([&] { box->processCustomListMessage(chart); });
    for (int read = 0; read < 3; ++read) {
        const auto [title, names] = box->indicesChartSymbols();
        EXPECT_EQ(title, "Indices");
        EXPECT_EQ(names, (std::vector<std::string>{"GOLD:TRADE", "GOLD:ALT"}));
    }
    sim::MessageMatch request = sim::MessageMatch::ofType(MessageID::instrumentRequest);
    request.fields.push_back(Field(FieldID::tradableInstrumentId, std::int64_t{9999}));
    ASSERT_TRUE(sim_->waitForMessage(request, test::patience(5s)));
    std::this_thread::sleep_for(test::patience(100ms));
    std::size_t asked = 0;
    for (const auto& received : sim_->received()) {
        const auto* id = received.message->getIf<std::int64_t>(FieldID::tradableInstrumentId);
        if (received.message->type() == static_cast<std::int16_t>(MessageID::instrumentRequest) && id &&
            *id == 9999) {
            ++asked;
        }
    }
    EXPECT_EQ(asked, 1u);
}

TEST_F(SymbolBoxSimulatorTest, SearchesAreRememberedPerRequestAndRefusalsAreNot) {
    ASSERT_NO_FATAL_FAILURE(logOn());
    const auto box = std::dynamic_pointer_cast<SymbolBox>(test::session().symbolBox());
    ASSERT_TRUE(box);
    SearchAnswers answers;

    box->requestInstrumentList(search("DAX", "yyyyMMdd"), answers.completion());
    ASSERT_TRUE(waitFor([&] { return answers.count() == 1; }, 10s));
    // The same search in another date format is answered from the cache.
    box->requestInstrumentList(search("DAX", "MMM yy"), answers.completion());
    ASSERT_TRUE(waitFor([&] { return answers.count() == 2; }, 10s));
    EXPECT_EQ(receivedCount(MessageID::instrumentListRequest), 1u);

    box->requestInstrumentList(search("REFUSED", "yyyyMMdd"), answers.completion());
    ASSERT_TRUE(waitFor([&] { return answers.count() == 3; }, 10s));
    box->requestInstrumentList(search("REFUSED", "yyyyMMdd"), answers.completion());
    ASSERT_TRUE(waitFor([&] { return answers.count() == 4; }, 10s));
    EXPECT_EQ(receivedCount(MessageID::instrumentListRequest), 3u);

    std::lock_guard lock(answers.mutex);
    const auto& got = answers.answers;
    EXPECT_EQ(got[0].ids, (std::vector<SymbolID>{SymbolID(3, 4000)}));
    EXPECT_FALSE(got[0].error);
    EXPECT_EQ(got[1].ids, got[0].ids);
    EXPECT_FALSE(got[1].error);
    for (const auto& refused : {got[2], got[3]}) {
        EXPECT_TRUE(refused.ids.empty());
        ASSERT_TRUE(refused.error);
        EXPECT_EQ(*refused.error, "search refused");
    }
    // Demo symbols stay out of the regular symbols.
    EXPECT_FALSE(SymbolBox::symbol(*test::session().dataCache(), SymbolID(3, 4000)));
}

} // namespace
} // namespace quantelo
