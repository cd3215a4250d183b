// The Trading Central client: the request addresses (the configured query
// first, then the service's items in order), the requests it refuses to make,
// one delegate call per load with the three lists and the gathered errors,
// and late replies of an earlier load dropped.

#include "services/TradingCentralLoader.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "messages/NewsMessages.h"
#include "platform/SerialQueue.h"
#include "services/ExternalLinkBox.h"
#include "services/TradingCentralDelegate.h"
#include "support/Patience.h"
#include "support/SymbolBuilder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The three differ in what SetUp stores for them: this one has a ticker, the second is in the
// dictionary without one, and the third is not in the dictionary at all.
const SymbolID instrument(7, 1001);
const SymbolID withoutTicker(7, 1002);
const SymbolID unknown(7, 1003);

// Wraps the content in the root element, so an empty argument still gives a well-formed document
// with nothing in it.
std::string reply(const std::string& inner) { return "<?xml version=\"1.0\"?><reply>" + inner + "</reply>"; }

// Records the delegate's calls.
class RecordingDelegate final : public TradingCentralDelegate {
public:
    struct Call {
        std::size_t technicalAnalysis = 0;
        std::size_t alerts = 0;
        std::size_t candlesticks = 0;
        std::vector<TradingCentralType> errors;
        std::vector<std::string> titles;
    };

    void didLoad(std::vector<std::shared_ptr<TCTechnicalAnalysis>> technicalAnalysis,
                 std::vector<std::shared_ptr<TCAlert>> alerts,
                 std::vector<std::shared_ptr<TCCandlestick>> candlesticks,
                 std::vector<std::shared_ptr<TradingCentralError>> errors) override {
        // The lists are reduced to counts before the lock is taken, so the mutex covers just the
        // append and the wake-up.
        Call call{technicalAnalysis.size(), alerts.size(), candlesticks.size(), {}, {}};
        for (const auto& error : errors) {
            call.errors.push_back(error->type);
        }
        for (const auto& item : technicalAnalysis) {
            // An analysis without a title is noted as an empty string, which keeps one entry for
            // each item.
            call.titles.push_back(item->title.value_or(""));
        }
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        changed_.notify_all();
    }

    // Returns a copy of the calls when there are enough or when the time is up, so callers have to
    // check the size. A count of 0 is met at once and gives the present state without waiting,
    // which is how the tests check that nothing has been called yet.
    std::vector<Call> waitForCalls(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, test::patience(std::chrono::seconds(5)),
                          [&] { return calls_.size() >= count; });
        return calls_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
};

// Requests kept until the test answers them.
class HeldTransport {
public:
    // The function holds a pointer to this object, which therefore has to outlive the sending of
    // requests. Address and completion are added under one lock, so the same index in both vectors
    // means the same request.
    TradingCentralLoader::Transport transport() {
        return [this](const std::string& url, TradingCentralLoader::Completion completion) {
            std::lock_guard lock(mutex_);
            urls_.push_back(url);
            completions_.push_back(std::move(completion));
        };
    }
    std::vector<std::string> urls() {
        std::lock_guard lock(mutex_);
        return urls_;
    }
    // Answers the request whose address holds the text.
    void answer(const std::string& part, std::optional<std::string> body, std::size_t from = 0) {
        TradingCentralLoader::Completion completion;
        {
            std::lock_guard lock(mutex_);
            // Starting at from passes over earlier loads: a load makes three requests, so 3 is the
            // first of the second load. Requests already answered have an empty completion and are
            // skipped.
            for (std::size_t i = from; i < urls_.size(); ++i) {
                if (urls_[i].find(part) != std::string::npos && completions_[i]) {
                    // Takes the completion out of its slot, so one request cannot be answered
                    // twice and a later search moves on to the next match.
                    completion = std::exchange(completions_[i], nullptr);
                    break;
                }
            }
        }
        ASSERT_TRUE(completion) << part;
        // Called with the mutex released. A completion that led to another request would come back
        // into transport() on this thread and lock the same mutex again. An empty optional stands
        // for a failed transfer.
        completion(std::move(body));
    }

private:
    std::mutex mutex_;
    std::vector<std::string> urls_;
    std::vector<TradingCentralLoader::Completion> completions_;
};

class TradingCentralLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        cache_->symbolsDictionary.get()->setValue(test::SymbolBuilder()
                                                      .id(instrument)
                                                      .with([](SymbolInfo::Fields& fields) {
                                                          fields.extendedFields.set("Ticker for TC",
                                                                                    "EURUSD.TC");
                                                      })
                                                      .shared(),
                                                  instrument);
        cache_->symbolsDictionary.get()->setValue(test::SymbolBuilder().id(withoutTicker).shared(),
                                                  withoutTicker);
    }

    void configure(const std::string& address) {
        auto message = std::make_shared<ExternalLinkMessage>();
        message->linkID = 3;
        message->name = "Trading Central";
        message->externalResource = BrandingToolExtResource::tradingCentral;
        message->externalLinkParameters =
            R"({"technicalAnalysis": ")" + address + R"(/ta?fixed=1", "alerts": ")" + address +
            R"(/alerts", "candlestick": ")" + address + R"(/candles", "partnerID": "P 1", "token": "T+k"})";
        test::runOnTradeQueue([&] { box_->processExternalLinkMessage(message); });
    }

    std::shared_ptr<TradingCentralLoader> loader() {
        return TradingCentralLoader::make(
            delegate_, box_, [cache = cache_] { return cache; }, transport_.transport());
    }

    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    // Uses cache_, so it is declared after it. Loader and box thus work on the same cache, the one
    // SetUp fills.
    std::shared_ptr<ExternalLinkBox> box_ =
        std::make_shared<ExternalLinkBox>(StoreContext::standalone(cache_, test::storeTradeQueue()));
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
    HeldTransport transport_;
};

TEST_F(TradingCentralLoaderTest, RequestsCarryTheServiceItemsAfterTheConfiguredQuery) {
    configure("https://tc.example");
    const auto client = loader();
    // The pairs go to analysis, alerts and candlesticks in that order: 0 and true, 5 and false, -3
    // and true. Zero and negative days are passed on as they are.
    client->load(instrument, TradingCentralTerm::all, 0, true, 5, false, -3, true);
    // The requests are made on the client's queue. The empty block returns once the work queued
    // before it is done, so the addresses can be read without a race.
    client->queue().sync([] {});
    // The analysis address already has a query, so its items join with "&", while the other two
    // start theirs with "?". The term appears in the analysis address alone, as NULL for all
    // terms. The space becomes %20 and the plus stays.
    EXPECT_EQ(transport_.urls(),
              (std::vector<std::string>{
                  "https://tc.example/"
                  "ta?fixed=1&culture=en-US&type_product=null&product=EURUSD.TC&term=NULL&days=0&"
                  "last_ta=true&partner=P%201&token=T+k",
                  "https://tc.example/alerts?culture=en-US&type_product=null&product=EURUSD.TC&days=5&"
                  "last_only=false&partner=P%201&token=T+k",
                  "https://tc.example/candles?culture=en-US&type_product=null&product=EURUSD.TC&days=-3&"
                  "last_only=true&partner=P%201&token=T+k"}));
    const auto shortTerm = client->technicalAnalysisURL(instrument, TradingCentralTerm::shortTerm, 5, true);
    ASSERT_TRUE(shortTerm);
    EXPECT_NE(shortTerm->find("&term=ST&days=5&last_ta=true&"), std::string::npos) << *shortTerm;

    // Replies in any order; an error reply, an error status page and a failed
    // transfer each count as a reply.
    transport_.answer("/candles", std::nullopt);
    transport_.answer("/alerts",
                      reply("<errors><error_code>42</error_code><error_message>no product</error_message>"
                            "</errors>"));
    // Lets the two replies be worked through before the check that two of three are not enough to
    // call the delegate.
    client->queue().sync([] {});
    EXPECT_TRUE(delegate_->waitForCalls(0).empty());
    transport_.answer("/ta", reply("<analysis type=\"TA\"><title>EURUSD</title></analysis>"));
    const auto calls = delegate_->waitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].technicalAnalysis, 1u);
    EXPECT_EQ(calls[0].alerts, 0u);
    EXPECT_EQ(calls[0].candlesticks, 0u);
    // The alerts reply carried an error and is listed. The failed candlestick transfer counts as a
    // reply with an empty list but adds no error.
    EXPECT_EQ(calls[0].errors, std::vector<TradingCentralType>{TradingCentralType::alerts});
}

TEST_F(TradingCentralLoaderTest, ARequestThatCannotBeMadeGivesAnEmptyListWithoutSending) {
    struct Case {
        const char* name;
        std::optional<std::string> address;
        SymbolID symbol;
    };
    // "no tool" has to come first: box_ keeps what configure() stored, so after any other case a
    // tool would be there.
    const Case cases[] = {
        {"no tool", std::nullopt, instrument},
        // The token would travel in clear.
        {"http address", "http://tc.example", instrument},
        {"no address", "", instrument},
        {"unknown instrument", "https://tc.example", unknown},
        {"no ticker", "https://tc.example", withoutTicker},
    };
    // The delegate is shared by all cases and its calls add up, so the first case waits for one
    // call, the second for two, and so on.
    std::size_t expected = 0;
    for (const Case& c : cases) {
        if (c.address) {
            configure(*c.address);
        }
        const auto client = loader();
        client->load(c.symbol, TradingCentralTerm::shortTerm, 1, true, 1, true, 1, true);
        const auto calls = delegate_->waitForCalls(++expected);
        ASSERT_EQ(calls.size(), expected) << c.name;
        // The counts are unsigned, so a sum of 0 means that all three lists are empty. The
        // delegate is still called, and a user of the loader is not left waiting.
        EXPECT_EQ(calls.back().technicalAnalysis + calls.back().alerts + calls.back().candlesticks, 0u)
            << c.name;
        EXPECT_TRUE(transport_.urls().empty()) << c.name;
    }
}

TEST_F(TradingCentralLoaderTest, ANewLoadDropsTheRepliesOfTheEarlierOneButKeepsItsErrors) {
    configure("https://tc.example");
    const std::string error = reply("<errors><error_code>1</error_code></errors>");
    const auto client = loader();
    client->load(instrument, TradingCentralTerm::all, 1, true, 1, true, 1, true);
    client->queue().sync([] {});
    // The first load gets two of its three replies, an error and an empty body, and so is still
    // incomplete when the second begins.
    transport_.answer("/alerts", error);
    transport_.answer("/candles", "");
    client->load(instrument, TradingCentralTerm::all, 2, true, 2, true, 2, true);
    client->queue().sync([] {});
    // Two loads of three requests each: 0 to 2 belong to the first and 3 to 5 to the second, hence
    // the 3 passed to answer() for the second load.
    ASSERT_EQ(transport_.urls().size(), 6u);
    transport_.answer("/alerts", error, 3);
    transport_.answer("/candles", std::nullopt, 3);
    // The first load's last reply comes after the second load began: it
    // would complete the second with the first's analysis.
    transport_.answer("/ta", reply("<analysis type=\"TA\"><title>first</title></analysis>"));
    client->queue().sync([] {});
    // The second load has two replies of its own. Had the late one been counted as its third, the
    // delegate would have been called here with the title "first".
    EXPECT_TRUE(delegate_->waitForCalls(0).empty());

    transport_.answer("/ta", reply("<analysis type=\"TA\"><title>second</title></analysis>"), 3);
    const auto calls = delegate_->waitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].titles, std::vector<std::string>{"second"});
    // One alerts error comes from each load: errors gathered before the second load began are
    // kept, though the first load never reached the delegate by itself.
    EXPECT_EQ(calls[0].errors,
              (std::vector<TradingCentralType>{TradingCentralType::alerts, TradingCentralType::alerts}));
}

TEST_F(TradingCentralLoaderTest, RepliesAfterTheDelegateIsGoneCallNothing) {
    configure("https://tc.example");
    auto client = loader();
    client->load(instrument, TradingCentralTerm::intraday, 1, true, 1, true, 1, true);
    // Waits until the three requests are held by the transport. It has to come before the reset,
    // after which the test has no client whose queue it could wait on.
    client->queue().sync([] {});
    delegate_.reset();
    client.reset();
    // The outstanding replies keep the loader until they are read (a fault
    // here shows under the address sanitizer).
    transport_.answer("/ta", reply("<analysis type=\"TA\"/>"));
    transport_.answer("/alerts", reply(""));
    transport_.answer("/candles", reply(""));
}

} // namespace
} // namespace quantelo
