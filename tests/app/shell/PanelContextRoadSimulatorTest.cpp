// The look-ups the shell hands panels and property rows reach the session's
// symbol store: a selector built over them searches the server's list.
#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/InstrumentListRequestParams.h"
#include "instruments/SymbolInfo.h"
#include "lookup/SelectInstrumentView.h"
#include "session/Session.h"
#include "settings/Settings.h"
#include "shell/PanelContextRoad.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Every test here begins with a session logged on to a simulator that runs the accounts scenario.
// The tests reach that session through test::session().
class PanelContextRoadSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("accounts.json"));
        // A fatal assertion inside logOn only returns from logOn. The macro makes SetUp return as
        // well, and GoogleTest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(logOn("accounts", "context-road-test"));
    }
};

TEST_F(PanelContextRoadSimulatorTest, TheSessionLookupsSearchTheServersListAndLoadSeries) {
    const SessionLookups lookups = makeSessionLookups(test::session());
    // An unset look-up ends the test here, before the first one is called below. The other two are
    // only checked for being set.
    ASSERT_TRUE(lookups.requests.requestInstrumentList);
    ASSERT_TRUE(lookups.requests.loadOptionSeries);
    ASSERT_TRUE(lookups.requests.requestInstrument);

    // The answer may arrive on another thread, so names is filled and read under this mutex. The
    // flag is atomic because the wait polls it without the lock.
    std::mutex mutex;
    std::vector<std::string> names;
    std::atomic<bool> answered{false};
    InstrumentListRequestParams params;
    params.searchText = "OPTX";
    lookups.requests.requestInstrumentList(params, [&](const SessionLookups::SymbolRequests::Symbols& symbols,
                                                       const InstrumentListRequestParams&,
                                                       const std::optional<std::string>& error) {
        std::lock_guard lock(mutex);
        // The message is streamed only when the expectation fails, so error is dereferenced only
        // when it holds a value.
        EXPECT_FALSE(error) << *error;
        for (const auto& symbol : symbols) {
            names.push_back(symbol->fullSymbolName());
        }
        // Set last, so whoever sees true finds the names complete.
        answered = true;
    });
    ASSERT_TRUE(waitFor([&] { return answered.load(); }));
    std::lock_guard lock(mutex);
    EXPECT_FALSE(names.empty()) << "the catalogue's OPTX rows";

    // A selector over the same look-ups (a property row's) searches the
    // server's list when the user types.
    const std::size_t before = receivedCount(MessageID::instrumentListRequest);
    SelectInstrumentView selector(lookups);
    selector.search(QStringLiteral("OPT"));
    // The direct request above may already be counted, so the total must rise past the earlier
    // count, not merely be above zero.
    EXPECT_TRUE(waitFor([&] { return receivedCount(MessageID::instrumentListRequest) > before; }));
}

TEST_F(PanelContextRoadSimulatorTest, ASelectorOfTheShellsContextSearchesWithTheStoredSeriesSettings) {
    // The strike format both ways: the selector carries it as it stands.
    for (const bool shortStrikes : {true, false}) {
        SCOPED_TRACE(shortStrikes ? "short strikes" : "long strikes");
        PanelContextParts parts;
        parts.settings = std::make_shared<Settings>();
        parts.settings->seriesFormat = "MMyy";
        parts.settings->separator = "-";
        parts.settings->strikeFormatIsShort = shortStrikes;
        PanelContext context = makePanelContext(test::session(), std::move(parts));
        std::vector<InstrumentListRequestParams> sent;
        // Records the parameters instead of asking the server, and never answers. It is put in
        // place before the selector is built from these look-ups.
        context.lookups.requests.requestInstrumentList = [&sent](const InstrumentListRequestParams& params,
                                                                 auto) { sent.push_back(params); };
        SelectInstrumentView selector(context.lookups);
        selector.search(QStringLiteral("OPT"));
        // There is no wait, so search must make its request before it returns. Stopping on a wrong
        // count also protects the sent[0] reads below.
        ASSERT_EQ(sent.size(), 1u) << "the user's list is searched on the server";
        EXPECT_EQ(sent[0].dateFormat, "MMyy");
        EXPECT_EQ(sent[0].optionSeparator, "-");
        // The flag arrives uninverted, despite the two names: strikeFormatIsShort true gives
        // useLongCP true, and false gives false.
        EXPECT_EQ(sent[0].useLongCP, shortStrikes);
    }
}
} // namespace
} // namespace quantelo
