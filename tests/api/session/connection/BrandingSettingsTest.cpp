/*
 * Checks how a map of branding rules becomes a BrandingValues, with no loader and no server
 * involved. The fixture applies a map on the test thread and reads the values straight back, so
 * each table row is one application and one look at the result. Two side effects are caught on the
 * way: addresses passed to IP detection are collected in a list, and notifications wait on a main
 * queue that the test drains by hand.
 */
#include "session/connection/BrandingSettings.h"

#include "platform/NotificationCenter.h"
#include "session/connection/SessionNotification.h"
#include "support/ManualMainQueue.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class BrandingSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_->setIpDetection([this](const std::string& url) { detected_.push_back(url); });
    }
    // Applying takes effect before applyRules() returns, so the values can be read at once. Rules
    // count as cached unless a test says otherwise, which skips the check for the scheme file.
    BrandingValues apply(const BrandingRules& rules, bool fromCache = true) {
        settings_->applyRules(rules, fromCache);
        return settings_->values();
    }

    // Declared first, so the manual main queue is in place before the settings are created and is
    // still there when they are destroyed.
    test::ScopedManualMainQueue mainQueue_;
    std::shared_ptr<BrandingSettings> settings_ = BrandingSettings::create();
    std::vector<std::string> detected_;
};

TEST_F(BrandingSettingsTest, DemoAccountAndPasswordRecovery) {
    struct Case {
        const char* key;
        const char* value;
        bool shown;
        const char* url;
    };
    // The two features read the same texts differently. Demo registration is off for "0", "-1" and
    // the empty string. Password recovery is off only for "-1": "0" and the empty string show it
    // and are kept as its address.
    const Case cases[] = {
        {"BRANDING_DEMOREGISTRATION_URL", "0", false, ""},
        {"BRANDING_DEMOREGISTRATION_URL", "-1", false, ""},
        {"BRANDING_DEMOREGISTRATION_URL", "", false, ""},
        {"BRANDING_DEMOREGISTRATION_URL", "1", true, "1"},
        {"BRANDING_DEMOREGISTRATION_URL", "https://b.example/demo", true, "https://b.example/demo"},
        {"BRANDING_FORGOTPWD_URL", "-1", false, ""},
        {"BRANDING_FORGOTPWD_URL", "0", true, "0"},
        {"BRANDING_FORGOTPWD_URL", "", true, ""},
        {"BRANDING_FORGOTPWD_URL", "https://b.example/forgot", true, "https://b.example/forgot"},
    };
    for (const Case& c : cases) {
        const BrandingValues v = apply({{c.key, c.value}});
        const bool demo = std::string(c.key) == "BRANDING_DEMOREGISTRATION_URL";
        EXPECT_EQ(demo ? v.showDemoAccount : v.showPasswordRecover, c.shown) << c.key << "=" << c.value;
        EXPECT_EQ(demo ? v.demoRegistrationURL : v.passwordRecoverURL, c.url) << c.key << "=" << c.value;
        // The other feature stays off.
        EXPECT_FALSE(demo ? v.showPasswordRecover : v.showDemoAccount);
    }
}

TEST_F(BrandingSettingsTest, NumbersSwitchesAndProviders) {
    using T = std::int64_t;
    struct Case {
        const char* timeout;
        T minutes;
    };
    // The whole text must be a number above zero: "15m" isn't read as 15, and zero, negative or
    // unreadable values all give -1.
    for (const Case& c : {Case{"15", 15}, Case{"1", 1}, Case{"0", -1}, Case{"-5", -1}, Case{"abc", -1},
                          Case{"", -1}, Case{"15m", -1}})
        EXPECT_EQ(
            apply({{"BRANDING_CLIENT_SESSION_TIMEOUT_IN_MINUTES", c.timeout}}).clientSessionTimeoutMinutes,
            c.minutes)
            << c.timeout;

    struct Provider {
        const char* value;
        ExtResource resource;
    };
    // Only listed numbers name a provider. "4" lies between known ones and still gives NONE, and
    // the sign counts, so "-3" isn't taken for 3.
    for (const Provider& p : {Provider{"3", ExtResource::quillon}, Provider{"5", ExtResource::dravik},
                              Provider{"6", ExtResource::melisto}, Provider{"8", ExtResource::tarvex},
                              Provider{"4", ExtResource::NONE}, Provider{"9", ExtResource::NONE},
                              Provider{"-3", ExtResource::NONE}, Provider{"", ExtResource::NONE},
                              Provider{"x", ExtResource::NONE}})
        EXPECT_EQ(apply({{"BRANDING_EXTERNAL_AUTHENTICATION", p.value}}).externalAuthentication, p.resource)
            << p.value;

    EXPECT_EQ(apply({{"BRANDING_MOBILE_JAILBREAK_POLICY", "2"}}).jrsValidation, 2);
    // Unlike the timeout, this value has no number that stands for "not set": an empty or
    // unreadable text leaves the optional empty.
    EXPECT_EQ(apply({{"BRANDING_MOBILE_JAILBREAK_POLICY", ""}}).jrsValidation, std::nullopt);
    EXPECT_EQ(apply({{"BRANDING_MOBILE_JAILBREAK_POLICY", "two"}}).jrsValidation, std::nullopt);
    // Certificate validation is on when no rule mentions it, and "0" turns it off.
    EXPECT_TRUE(apply({}).needValidateSSL);
    EXPECT_FALSE(apply({{"FUNCTION_VALIDATE_SSL_CERTIFICATE", "0"}}).needValidateSSL);
    EXPECT_TRUE(apply({{"FUNCTION_VALIDATE_SSL_CERTIFICATE", "1"}}).needValidateSSL);
}

TEST_F(BrandingSettingsTest, EachApplicationStartsFromTheResetValues) {
    // The last two entries set no field. An unknown rule and the cache's own build stamp may both
    // be in a map and must not disturb the others.
    const BrandingRules rules = {{"BRANDING_MAC_MINIMAL_VERSION", "3.1"},
                                 {"BRANDING_COMPANY_URL", "https://b.example"},
                                 {"BRANDING_IP_SERVICE_URL", "https://ip.example"},
                                 {"BRANDING_VISIBLE_INSTRUMENT_LOGO", "1"},
                                 {"BRANDING_EXTERNAL_AUTHENTICATION_URL", "https://auth.example"},
                                 {"UNKNOWN_RULE", "x"},
                                 {"INTERNAL_BRANDING_COMPILE_DATE", "Jan  1 2020"}};
    // Wake-ups already waiting are counted first, so the check below measures only what the two
    // applications add.
    const std::size_t observed = mainQueue_->pending();
    const BrandingValues first = apply(rules);
    const BrandingValues second = apply(rules);
    EXPECT_EQ(first.macMinVersion, "3.1");
    EXPECT_EQ(second.macMinVersion, "3.1");
    EXPECT_EQ(second.companyURL, "https://b.example");
    EXPECT_EQ(second.externalAuthenticationURL, "https://auth.example");
    // Detection runs on each application, even when the address is the same as before.
    EXPECT_EQ(detected_, (std::vector<std::string>{"https://ip.example", "https://ip.example"}));

    // Two applications, two notifications.
    int notifications = 0;
    // Registered after both applications and still told of both: the posts wait until drain() runs
    // them, and only then are they handed to observers.
    auto registration =
        observe(NotificationCenter::defaultCenter(), SessionNotification::notificationBrandingReceived(),
                [&](const Notification&) { ++notifications; });
    // Posted in one burst: at most one more wake-up of the main thread.
    EXPECT_LE(mainQueue_->pending(), observed + 1);
    mainQueue_->drain();
    EXPECT_EQ(notifications, 2);

    // A map without a key returns its field to the default; the fields that
    // reset leaves alone keep the last value that set them.
    const BrandingValues empty = apply({});
    EXPECT_FALSE(empty.macMinVersion);
    EXPECT_FALSE(empty.companyURL);
    EXPECT_FALSE(empty.externalAuthenticationURL);
    EXPECT_EQ(empty.ipServicesURL, "https://ip.example");
    EXPECT_TRUE(empty.visibleInstrumentLogo);
    // The address kept from the earlier rules doesn't start detection again. Only a map that holds
    // the rule does.
    EXPECT_EQ(detected_.size(), 2u);
}

TEST_F(BrandingSettingsTest, CachedRulesNeverAskForTheSchemeFile) {
    // No loader: a request would find none; the point is that the check is
    // skipped for cached rules and made for the server's (see the loader's
    // tests for the request itself).
    const BrandingRules rules = {{"BRANDING_CUSTOM_SCHEME_INVESTING_MOBILE", "scheme.bin"},
                                 {"BRANDING_CUSTOM_SCHEME_INVESTING_MOBILE_HASH", "h"}};
    // Cached rules still fill in the scheme's address and hash. Only the check that could request
    // the file is left out.
    const BrandingValues v = apply(rules, true);
    EXPECT_EQ(v.customSchemeURL, "scheme.bin");
    EXPECT_EQ(v.customSchemeHash, "h");
    EXPECT_FALSE(settings_->loader());
    // Nothing is asserted after this call: it shows that the check made for the server's rules
    // returns when there is no loader.
    apply(rules, false);
}

} // namespace
} // namespace quantelo
