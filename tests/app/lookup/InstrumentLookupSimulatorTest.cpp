// End to end over the demo scenario: after the logon a panel's instrument
// selector shows the first instrument the user may see, the lookup window
// lists the demo's exchanges, types and futures contracts, and Add of an
// instrument the cache does not hold asks the trade node for it and still
// hands back its symbol id.

#include "LookupTestSupport.h"

#include "cache/DataCache.h"
#include "cache/SymbolBox.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "lookup/SelectInstrumentView.h"
#include "lookup/window/InstrumentLookupViewController.h"
#include "messages/LogonMessage.h"
#include "session/Session.h"
#include "sim/MessageMatch.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "tables/small/KXOutlineView.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

constexpr std::int32_t kEurUsd = 101;
constexpr std::int32_t kEsFutures = 201;

class AnswerRecorder final : public QObject, public InstrumentLookupViewControllerDelegate {
public:
    void didSelectSymbols(InstrumentLookupViewController&, const std::unordered_set<SymbolID>& symbols,
                          bool) override {
        sets.push_back(symbols);
    }
    void didSelectSymbol(InstrumentLookupViewController&, const SymbolID&) override {}
    std::vector<std::unordered_set<SymbolID>> sets;
};

class InstrumentLookupSimulatorTest : public test::SimulatorFixture {};

// The names of the exchange rows, or the number of rows under one.
std::vector<std::string> exchangeRows(InstrumentLookupViewController& lookup) {
    std::vector<std::string> names;
    const QAbstractItemModel& model = *lookup.outlineView->outlineView()->model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto* exchange =
            static_cast<const FilteredExchange*>(lookup.outlineView->itemAtIndex(model.index(row, 0)));
        names.push_back(exchange->name);
    }
    return names;
}

std::size_t rowsUnder(InstrumentLookupViewController& lookup, int exchange) {
    const QAbstractItemModel& model = *lookup.outlineView->outlineView()->model();
    return static_cast<std::size_t>(model.rowCount(model.index(exchange, 0)));
}

TEST_F(InstrumentLookupSimulatorTest, TheSelectorAndTheLookupWorkOverTheDemoSession) {
    test::lookupApplication();
    // An account that sees every route and group; instruments the cache does
    // not hold are asked for only with an unfixed list.
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, 1001);
        json["logonReply"]["fields"]["unfixedList"] = true;
        json["nodeLogonReply"]["fields"]["unfixedList"] = true;
    }));
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "lookup-test"));
    const auto cache = test::session().dataCache();
    const auto box = std::dynamic_pointer_cast<SymbolBox>(test::session().symbolBox());
    ASSERT_TRUE(box);
    ASSERT_TRUE(cache->user.get() && cache->user.get()->isUseUnfixedList);

    // The selector of a panel: the first visible instrument in name order.
    InstrumentSelectorServices selectorServices;
    selectorServices.dataCache = [] { return test::session().dataCache(); };
    selectorServices.requestInstrument = [box](std::int32_t id) { box->requestInstrument(id); };
    SelectInstrumentView selector(selectorServices);
    ASSERT_FALSE(selector.allAvailableObjects().empty());
    const auto& first = selector.allAvailableObjects().front();
    for (const auto& symbol : selector.allAvailableObjects()) {
        EXPECT_LE(first->fullSymbolName(), symbol->fullSymbolName());
    }
    EXPECT_EQ(selector.selectedSymbol(), first);
    EXPECT_EQ(selector.textEdit->text().toStdString(), first->fullSymbolName());

    // The lookup over a copy of the session's cache, so that the test can
    // take a symbol out of it without touching the session.
    auto shown = std::make_shared<DataCache>();
    auto symbols = std::make_shared<DataCache::SymbolDictionary>();
    for (const auto& [id, symbol] : cache->symbolsDictionary.get()->elements()) {
        symbols->setValue(symbol, id);
    }
    shown->symbolsDictionary.set(symbols);
    shown->availableExchanges.set(cache->availableExchanges.get());
    shown->availableInstrumentTypes.set(cache->availableInstrumentTypes.get());
    shown->user.set(cache->user.get());
    InstrumentLookupServices services;
    services.dataCache = shown;
    services.requestInstrument = [box](std::int32_t id) { box->requestInstrument(id); };
    std::shared_ptr<const SymbolInfo> eurUsd;
    std::set<const SymbolInfo*> esContracts;
    for (const auto& symbol : symbols->allValues()) {
        if (symbol->instrument() && symbol->instrument()->instrumentID == kEurUsd) {
            eurUsd = symbol;
        }
        if (symbol->instrument() && symbol->instrument()->instrumentID == kEsFutures) {
            esContracts.insert(symbol.get());
        }
    }
    ASSERT_TRUE(eurUsd);
    ASSERT_GE(esContracts.size(), 3U);
    InstrumentLookupViewController lookup(services, InstrumentLookupType::multiSelect, {eurUsd});
    AnswerRecorder client;
    lookup.setDelegate(&client);

    // Exchanges in plain order, each with its lookup types.
    EXPECT_EQ(exchangeRows(lookup), (std::vector<std::string>{"CME", "NASDAQ", "SIM", "XETRA"}));
    EXPECT_EQ(rowsUnder(lookup, 0), 2U) << "CME: futures and options";
    EXPECT_EQ(rowsUnder(lookup, 1), 1U) << "NASDAQ: the stock";
    EXPECT_EQ(rowsUnder(lookup, 2), 2U) << "SIM: forex and the bond";
    EXPECT_EQ(rowsUnder(lookup, 3), 1U) << "XETRA: the quote-only index";
    // Every contract of the ES future (the continuous one included) under its instrument.
    const auto& cme = *lookup.mainFilteredObject().exchangeDictionary.at("CME");
    std::size_t dates = 0;
    for (const auto& [kind, type] : cme.instrumentTypeDictionary) {
        for (const auto& [groupID, group] : type->instrumentGroupDictionary) {
            for (const auto& [key, instrument] : group->instrumentDictionary) {
                if (instrument->instrumentID == kEsFutures) {
                    dates += instrument->expDateDictionary.size();
                }
            }
        }
    }
    EXPECT_EQ(dates, esContracts.size());

    // The symbol handed in is revealed and selected; once the cache no longer
    // holds it, Add asks the trade node for the instrument and hands back its id.
    EXPECT_EQ(lookup.addSymbolBtn->text(), "Add [1]");
    symbols->removeValue(eurUsd->symbolID());
    lookup.addSymbolAction();
    ASSERT_EQ(client.sets.size(), 1U);
    EXPECT_EQ(client.sets.front(), (std::unordered_set<SymbolID>{eurUsd->symbolID()}));
    sim::MessageMatch request = sim::MessageMatch::ofType(MessageID::instrumentRequest);
    request.fields.push_back(Field(FieldID::instrumentId, std::int32_t{kEurUsd}));
    EXPECT_TRUE(sim_->waitForMessage(request, test::patience(5s)));
}

} // namespace
} // namespace quantelo
