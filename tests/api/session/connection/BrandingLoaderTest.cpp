// The branding loader and settings against the simulated branding server of
// the "branding" scenario.

#include "session/connection/BrandingLoader.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/crypto/AesCrypto.h"
#include "messages/ReplyMessages.h"
#include "platform/NotificationCenter.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "session/connection/BrandingFiles.h"
#include "session/connection/BrandingSettings.h"
#include "session/connection/SessionNotification.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"
#include "support/ManualMainQueue.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using sim::SimRole;

// Deliveries reach this recorder both from the thread that calls loadRulesFromCache() and from the
// loader's asynchronous work, so both lists sit behind one mutex. The two waits share changed_
// too: a file wakes a waiter for rules, whose predicate then sends it back to sleep.
class RecordingBrandingDelegate final : public BrandingLoaderDelegate {
public:
    struct Delivery {
        BrandingRules rules;
        bool fromCache = false;
    };

    void rulesReceived(const BrandingRules& rules, bool fromCache) override {
        std::lock_guard lock(mutex_);
        deliveries_.push_back({rules, fromCache});
        changed_.notify_all();
    }
    void fileReceived(const FileMessage& file) override {
        std::lock_guard lock(mutex_);
        files_.push_back(file);
        changed_.notify_all();
    }

    // The count is cumulative since the delegate was made, not a number of new deliveries, and
    // those that came before the call count as well. A timeout answers false, which a test can
    // also use to show that nothing more arrived.
    bool waitForDeliveries(std::size_t count, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, test::patience(timeout), [&] { return deliveries_.size() >= count; });
    }
    bool waitForFiles(std::size_t count, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, test::patience(timeout), [&] { return files_.size() >= count; });
    }
    // Hands out a copy, so that a test can index it freely while later deliveries are still being
    // appended to the original.
    std::vector<Delivery> deliveries() const {
        std::lock_guard lock(mutex_);
        return deliveries_;
    }
    std::vector<FileMessage> files() const {
        std::lock_guard lock(mutex_);
        return files_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Delivery> deliveries_;
    std::vector<FileMessage> files_;
};

// Everything but the address and the key is fixed, so two settings made here can differ in their
// cache key only through those two. The address may also be one that yields no server at all, such
// as "H".
ServerSetting brandingSetting(const std::string& url, const std::string& key = "broker-key") {
    return ServerSetting("Broker", "broker", "trade.example:443", true, key, url, true, std::nullopt);
}

class BrandingLoaderTest : public ::testing::Test {
protected:
    // Each test gets its own directory and defaults file, so its first load finds no rules cached
    // by another test.
    void SetUp() override {
        test::trustTestRoot();
        dir_ = test::makeTempDir("quantelo-branding");
        defaults_ = std::make_unique<UserDefaults>((dir_ / "defaults.json").string());
    }
    // The build stamp is set through a static method and would outlive the fixture, so the
    // override is cleared here for the tests that follow. The simulator exists only in tests that
    // started it. Removal takes an error code, so that a directory that can't be deleted doesn't
    // throw out of the teardown.
    void TearDown() override {
        BrandingLoader::setBuildStampForTesting(std::nullopt, std::nullopt);
        if (sim_)
            sim_->stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void startSimulator() {
        sim_ = std::make_unique<sim::Simulator>(test::scenario("branding.json"), test::simulatorOptions());
    }
    // Needs startSimulator() first, as sim_ is null until then.
    std::string brandingAddress() const { return sim_->address(SimRole::branding); }

    // All loaders of a test share the delegate, the defaults and the queue. A second loader for
    // the same setting therefore plays the next start of the program: it finds what the first one
    // cached, and its deliveries are added to the same list.
    std::shared_ptr<BrandingLoader> loader(const ServerSetting& setting) {
        return BrandingLoader::create(delegate_, setting, *defaults_, *brandingQueue_);
    }

    std::filesystem::path dir_;
    std::unique_ptr<UserDefaults> defaults_;
    // The branding queue a session would hand its loader.
    const std::shared_ptr<SerialQueue> brandingQueue_ = std::make_shared<SerialQueue>("branding_queue");
    std::unique_ptr<sim::Simulator> sim_;
    std::shared_ptr<RecordingBrandingDelegate> delegate_ = std::make_shared<RecordingBrandingDelegate>();
};

TEST_F(BrandingLoaderTest, BrandingAddressShapes) {
    struct Case {
        const char* url;
        std::optional<std::string> host;
        std::optional<std::uint16_t> port;
    };
    // The text is split at commas, empty entries are skipped and the first one left is used, so
    // "H:9999,G:1" gives H and 9999 and ",,H:12" gives H and 12. A port that is empty, not a
    // number or above 65535 falls back to 8888. An entry needs exactly one colon: "H" and "H:1:2"
    // give neither host nor port.
    const Case cases[] = {
        {"H:9999,G:1", "H", 9999},
        {"H:", "H", 8888},
        {"H:abc", "H", 8888},
        {"H:70000", "H", 8888},
        {",,H:12", "H", 12},
        {"H", std::nullopt, std::nullopt},
        {"H:1:2", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        auto l = loader(brandingSetting(c.url));
        EXPECT_EQ(l->host(), c.host) << c.url;
        EXPECT_EQ(l->port(), c.port) << c.url;
        EXPECT_TRUE(l->secure());
    }
    // Without a server, neither request does anything: not even the cache is read.
    auto nowhere = loader(brandingSetting("H"));
    nowhere->requestBranding();
    nowhere->requestFile("scheme.bin");
    auto none = BrandingLoader::create(delegate_, std::nullopt, *defaults_, *brandingQueue_);
    none->requestBranding();
    // Without a setting the address and the key are both empty, which leaves the two separators
    // side by side after the prefix.
    EXPECT_EQ(none->cacheKey(), "BrandingLoading__");
    EXPECT_TRUE(delegate_->deliveries().empty());
}

TEST_F(BrandingLoaderTest, FirstStartDeliversAnEmptyCacheThenTheServersRulesWhichAreCached) {
    startSimulator();
    const ServerSetting setting = brandingSetting(brandingAddress());
    auto first = loader(setting);
    first->requestBranding();
    // Two deliveries are expected even on a first start: an empty cache is still delivered, as an
    // empty map, before the server's answer. Their order is what the indexes below rely on.
    ASSERT_TRUE(delegate_->waitForDeliveries(2));
    auto deliveries = delegate_->deliveries();
    EXPECT_TRUE(deliveries[0].fromCache);
    EXPECT_TRUE(deliveries[0].rules.empty());
    EXPECT_FALSE(deliveries[1].fromCache);
    EXPECT_EQ(deliveries[1].rules.at("BRANDING_DEMOREGISTRATION_URL"), "https://broker.example/demo");

    // The request carries the key, masked in logs.
    auto request =
        sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::brandingRulesReq), test::patience(5s));
    ASSERT_TRUE(request);
    EXPECT_EQ(getString(*request->message, FieldID::key), "broker-key");
    EXPECT_EQ(getInt32(*request->message, FieldID::maxFieldIndex), 908);
    EXPECT_EQ(getString(*request->message, FieldID::protocolId), "1.14");
    EXPECT_EQ(getInt32(*request->message, FieldID::clientType), 18);

    // The cache holds the rules with this build's stamp.
    brandingQueue_->sync([] {});
    const std::string key = "BrandingLoading_" + brandingAddress() + "_broker-key";
    EXPECT_EQ(first->cacheKey(), key);
    const auto cached = defaults_->stringForKey(key);
    ASSERT_TRUE(cached);
    const auto json = nlohmann::json::parse(*cached);
    // The stamp is stored as two more entries among the rules, under names of its own, and is
    // compared with the running build at the next load.
    EXPECT_EQ(json.at("INTERNAL_BRANDING_COMPILE_DATE"), BrandingLoader::buildDate());
    EXPECT_EQ(json.at("INTERNAL_BRANDING_COMPILE_TIME"), BrandingLoader::buildTime());

    // The next start applies the cache at once, external authentication included.
    auto second = loader(setting);
    // Loading from the cache calls the delegate on this thread before it returns, so no wait is
    // needed. The third delivery follows the two that the first loader made.
    second->loadRulesFromCache();
    deliveries = delegate_->deliveries();
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_TRUE(deliveries[2].fromCache);
    EXPECT_EQ(deliveries[2].rules.at("BRANDING_EXTERNAL_AUTHENTICATION_URL"), "https://auth.broker.example");
    EXPECT_EQ(deliveries[2].rules.at("BRANDING_CLIENT_SESSION_TIMEOUT_IN_MINUTES"), "15");
}

TEST_F(BrandingLoaderTest, ACacheFromAnotherBuildLosesTheExternalAuthenticationRules) {
    const ServerSetting setting = brandingSetting("branding.example:8888");
    auto l = loader(setting);
    // The stamp in force while saving is the one written into the cache. Each case below then
    // changes the running build's stamp before it loads, which leaves the saved one as it was.
    BrandingLoader::setBuildStampForTesting("Jan  1 2020", "10:00:00");
    l->saveRulesToCache({{"BRANDING_EXTERNAL_AUTHENTICATION_URL", "https://auth.example"},
                         {"BRANDING_EXTERNAL_AUTHENTICATION_IOS_CLIENTID", "c"},
                         {"BRANDING_EXTERNAL_AUTHENTICATION_IOS_VERSION", "2"},
                         {"BRANDING_EXTERNAL_AUTHENTICATION", "5"},
                         {"BRANDING_COMPANY_URL", "https://broker.example"}});
    struct Case {
        const char* date;
        const char* time;
        bool keeps;
    };
    // A difference in either the date or the time is enough to lose the rules. The matching stamp
    // comes first, so its result can't depend on what a mismatching load leaves in the cache.
    const Case cases[] = {
        {"Jan  1 2020", "10:00:00", true},
        {"Jan  2 2020", "10:00:00", false},
        {"Jan  1 2020", "10:00:01", false},
    };
    for (const Case& c : cases) {
        BrandingLoader::setBuildStampForTesting(c.date, c.time);
        l->loadRulesFromCache();
        const BrandingRules rules = delegate_->deliveries().back().rules;
        // Only these three entries depend on the stamp. The provider number, despite its similar
        // name, is kept for every build.
        for (const char* key :
             {"BRANDING_EXTERNAL_AUTHENTICATION_URL", "BRANDING_EXTERNAL_AUTHENTICATION_IOS_CLIENTID",
              "BRANDING_EXTERNAL_AUTHENTICATION_IOS_VERSION"})
            EXPECT_EQ(rules.count(key), c.keeps ? 1u : 0u) << c.date << " " << c.time << " " << key;
        // Everything else of it is applied.
        EXPECT_EQ(rules.at("BRANDING_EXTERNAL_AUTHENTICATION"), "5");
        EXPECT_EQ(rules.at("BRANDING_COMPANY_URL"), "https://broker.example");
    }
}

TEST_F(BrandingLoaderTest, ADamagedCacheIsDroppedWhole) {
    auto l = loader(brandingSetting("branding.example:8888"));
    const std::string key = l->cacheKey();
    // In turn: no JSON, an array instead of an object, a number where a string is needed, and
    // addresses with a scheme other than http or https or with no host. In the third and fourth, a
    // sound entry stands beside the bad one and must go with it.
    const char* damaged[] = {
        "not json",
        R"(["BRANDING_COMPANY_URL"])",
        R"({"BRANDING_CLIENT_SESSION_TIMEOUT_IN_MINUTES":15,"BRANDING_COMPANY_URL":"https://a.example"})",
        R"({"BRANDING_COMPANY_URL":"javascript:void","BRANDING_MAC_MINIMAL_VERSION":"9"})",
        R"({"BRANDING_FORGOTPWD_URL":"file:///etc/passwd"})",
        R"({"BRANDING_DEMOREGISTRATION_URL":"ftp://broker.example"})",
        R"({"BRANDING_IP_SERVICE_URL":"http://"})",
    };
    for (const char* text : damaged) {
        defaults_->setString(text, key);
        l->loadRulesFromCache();
        const auto delivered = delegate_->deliveries().back();
        EXPECT_TRUE(delivered.fromCache) << text;
        EXPECT_TRUE(delivered.rules.empty()) << text;
        // The entry is removed from the defaults as well, so the next load starts from an empty
        // cache instead of meeting the same text again.
        EXPECT_FALSE(defaults_->hasKey(key)) << text;
    }
    // Switched-off values and web addresses are sound.
    defaults_->setString(R"({"BRANDING_DEMOREGISTRATION_URL":"0","BRANDING_FORGOTPWD_URL":"-1",)"
                         R"("BRANDING_COMPANY_URL":"HTTPS://broker.example","BRANDING_IP_SERVICE_URL":""})",
                         key);
    l->loadRulesFromCache();
    // All four entries survive: "0", "-1" and the empty string pass although they are no
    // addresses, and the scheme is compared without regard to case. The text has no build stamp,
    // and that alone doesn't make it damaged.
    EXPECT_EQ(delegate_->deliveries().back().rules.size(), 4u);
    EXPECT_TRUE(defaults_->hasKey(key));
}

TEST_F(BrandingLoaderTest, ServersDifferingOnlyInKeyHaveTheirOwnCache) {
    auto a = loader(brandingSetting("branding.example:8888", "a"));
    auto b = loader(brandingSetting("branding.example:8888", "b"));
    auto a2 = loader(brandingSetting("branding.example:8888", "a"));
    EXPECT_NE(a->cacheKey(), b->cacheKey());
    EXPECT_EQ(a->cacheKey(), a2->cacheKey());
    // The save for "b" comes last on purpose: if the two keys shared one entry, a2 would read "2"
    // below.
    a->saveRulesToCache({{"BRANDING_MAC_MINIMAL_VERSION", "1"}});
    b->saveRulesToCache({{"BRANDING_MAC_MINIMAL_VERSION", "2"}});
    a2->loadRulesFromCache();
    EXPECT_EQ(delegate_->deliveries().back().rules.at("BRANDING_MAC_MINIMAL_VERSION"), "1");
}

TEST_F(BrandingLoaderTest, ARejectLeavesTheRulesAndTheCacheInForce) {
    startSimulator();
    const ServerSetting setting = brandingSetting(brandingAddress(), "unknown-key");
    auto l = loader(setting);
    // Seeding the cache gives the request something to deliver first, and something that a reject
    // could wrongly overwrite or remove.
    l->saveRulesToCache({{"BRANDING_MAC_MINIMAL_VERSION", "4.0"}});
    l->requestBranding();
    ASSERT_TRUE(delegate_->waitForDeliveries(1));
    ASSERT_TRUE(
        sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::brandingRulesReq), test::patience(5s)));
    // A missing delivery raises no signal, so the test has to wait out a time. It starts only
    // after the simulator has received the request, so a slow connection doesn't use up the 500
    // ms.
    EXPECT_FALSE(delegate_->waitForDeliveries(2, 500ms));
    brandingQueue_->sync([] {});
    l->loadRulesFromCache();
    EXPECT_EQ(delegate_->deliveries().back().rules.at("BRANDING_MAC_MINIMAL_VERSION"), "4.0");
}

TEST_F(BrandingLoaderTest, TheCustomSchemeFileIsFetchedWhenItsHashChanges) {
    startSimulator();
    test::ScopedManualMainQueue mainQueue;
    auto settings = BrandingSettings::create();
    // An empty handler takes the place of IP detection, so a rule that names an IP service has no
    // further effect in this test.
    settings->setIpDetection([](const std::string&) {});
    const ServerSetting setting = brandingSetting(brandingAddress());
    BrandingFiles files(*defaults_, setting.alias);
    // The file is requested when the stored hash differs from the one in the server's rules. The
    // scenario names "scheme-hash-2", so storing 1 here forces one request.
    files.setCustomSchemeHash("scheme-hash-1");

    settings->load(setting, *defaults_, *brandingQueue_);
    // The empty cache was applied on this thread and asked for no file.
    EXPECT_FALSE(settings->showDemoAccount());
    ASSERT_TRUE(sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::fileRequest), test::patience(5s)));
    // The server's rules name hash 2: the file is requested, the stored hash
    // follows once it has arrived.
    const auto deadline = test::deadlineAfter(5s);
    // The settings give this test no event for the file's arrival, so it polls the stored data.
    // The loop also ends at the deadline without data, which the assertion on data below then
    // reports.
    while (files.customSchemeData() == std::nullopt && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    // The loop watches only the data, and the hash may be stored a moment later. Waiting for the
    // queue lets the task that stores them finish before the hash is read.
    brandingQueue_->sync([] {});
    EXPECT_EQ(files.customSchemeHash(), "scheme-hash-2");
    const auto data = files.customSchemeData();
    ASSERT_TRUE(data);

    const auto request =
        sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::fileRequest), test::patience(5s));
    EXPECT_EQ(getString(*request->message, FieldID::name), "scheme.bin");
    EXPECT_TRUE(getInt32(*request->message, FieldID::requestId));

    const BrandingValues values = settings->values();
    EXPECT_TRUE(values.showDemoAccount);
    EXPECT_EQ(values.demoRegistrationURL, "https://broker.example/demo");
    EXPECT_EQ(values.clientSessionTimeoutMinutes, 15);
    EXPECT_EQ(values.externalAuthentication, ExtResource::dravik);

    // The file is the enciphered branding data: deciphered with the broker's key
    // it holds the connections, the account rules and the pinning data.
    const auto plain = aesDecrypt(Bytes(data->begin(), data->end()), "scenario-key-16b");
    // Stops here when deciphering gave no result, since the next line dereferences it.
    ASSERT_TRUE(plain);
    const auto content = nlohmann::json::parse(plain->begin(), plain->end());
    // listFromJson() takes text, so the nested value is written out as JSON again before it is
    // parsed into settings.
    const auto servers = ServerSetting::listFromJson(content.at("serverSettings").dump());
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[1].exploreLogin, "guest");
    EXPECT_EQ(content.at("accountRules").at("FUNCTION_CHART"), "1");
    EXPECT_EQ(content.at("secure_certificate_thumbprint").get<std::string>().size(), 40u);

    // A second application of the same server rules asks for nothing more.
    const std::size_t requests = sim_->received().size();
    // The stored hash now equals the one in the rules, so this check must send nothing. The count
    // covers every message the simulator received, and the pause gives an unwanted request time to
    // get there.
    settings->checkCustomSchemeFile();
    std::this_thread::sleep_for(test::patience(200ms));
    EXPECT_EQ(sim_->received().size(), requests);
}

TEST_F(BrandingLoaderTest, MalformedServerRulesApplyAsDefaults) {
    startSimulator();
    test::ScopedManualMainQueue mainQueue;
    // Counted as they arrive: posts of one burst reach the main queue as one
    // wake-up, so the queue's own count says nothing of how many there were.
    int received = 0;
    const auto center = NotificationCenter::defaultCenter();
    // Registered before load(), because the cached rules are applied during that call and their
    // notification is one of the two counted.
    const auto observer = center->addObserver(SessionNotification::notificationBrandingReceived(),
                                              [&received](const Notification&) { ++received; });
    auto settings = BrandingSettings::create();
    settings->setIpDetection([](const std::string&) {});
    settings->load(brandingSetting(brandingAddress(), "malformed-key"), *defaults_, *brandingQueue_);
    ASSERT_TRUE(
        sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::brandingRulesReq), test::patience(5s)));
    // Cached rules, then the server's: two notifications.
    const bool bothArrived = mainQueue->drainUntil([&received] { return received >= 2; }, 10s);
    // The observer refers to the local counter, and the assertion below can leave the function
    // early, so it is removed first.
    center->removeObserver(observer);
    ASSERT_TRUE(bothArrived);
    const BrandingValues values = settings->values();
    EXPECT_FALSE(values.showDemoAccount);
    EXPECT_FALSE(values.showPasswordRecover);
    EXPECT_EQ(values.clientSessionTimeoutMinutes, -1);
    // This field is an optional: the check says that it is unset, not that it holds 0.
    EXPECT_FALSE(values.jrsValidation);
    EXPECT_EQ(values.externalAuthentication, ExtResource::NONE);
    // The server-settings list inside with a bad second entry reads as one default setting.
    brandingQueue_->sync([] {});
    // The rules are cached as the server sent them, malformed values included. The configuration
    // is itself JSON held in a string, so it is parsed a second time below.
    const auto cached = nlohmann::json::parse(
        *defaults_->stringForKey("BrandingLoading_" + brandingAddress() + "_malformed-key"));
    const auto servers =
        ServerSetting::listFromJson(cached.at("BRANDING_NET_DEALER_CONFIGURATION").get<std::string>());
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0].alias, "");
}

} // namespace
} // namespace quantelo
