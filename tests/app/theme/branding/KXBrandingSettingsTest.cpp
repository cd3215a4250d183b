/*
 * Checks how KXBrandingSettings turns an enciphered property list into settings, and what it does
 * when the file, the key or a value is not usable. A test writes its entries through
 * brandingPlist() and sealed(), then builds settings from sources() that point at the file, the
 * fixture's library object and its saved connections. Results show in four places: the settings'
 * own fields, the library object, process-wide lists and standard error. The last tests cover the
 * shared settings, and how the key is taken from the environment and erased; one of them runs
 * itself again in a child process.
 */
#include "theme/branding/KXBrandingSettings.h"

#include "codec/transport/AsyncSocketSettings.h"
#include "foundation/crypto/AesCrypto.h"
#include "instruments/DefaultValueList.h"
#include "platform/BundleResources.h"
#include "session/connection/BrandingSettings.h"

#include "support/ChildRun.h"
#include "support/Patience.h"
#include "support/ProcessDataHome.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

// POSIX leaves the declaration of environ to the program.
extern char** environ;

namespace quantelo {
namespace {

namespace fs = std::filesystem;

// Its length is 32 characters, with hyphens after the 8th, 13th, 18th and 23rd; a later check cuts
// off its first and last eight.
constexpr const char* kBrandingTestKey = "ABCD1234-EF56-GH78-IJ90-KLMN1234";

// The body of a branding property list around the given <dict> entries.
std::string brandingPlist(const std::string& entries) {
    // The entries go in as they are, so callers pass well-formed pairs of key and value. An empty
    // text gives a readable file with an empty dictionary, which is not the same as having no
    // file.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries +
           "</dict></plist>\n";
}

// As the build seals the file: enciphered and authenticated.
std::string sealed(const std::string& plain, const std::string& key = kBrandingTestKey) {
    // The result is dereferenced at once, so the key has to be of a length the cipher accepts.
    const auto bytes = aesSeal(Bytes(plain.begin(), plain.end()), key);
    return std::string(bytes->begin(), bytes->end());
}

// Enciphered without the tag, as files sealed before it.
std::string enciphered(const std::string& plain, const std::string& key = kBrandingTestKey) {
    const auto bytes = aesEncrypt(Bytes(plain.begin(), plain.end()), key);
    return std::string(bytes->begin(), bytes->end());
}

ServerSetting savedConnection(const std::string& alias) {
    return ServerSetting(alias, alias + " server", "127.0.0.1:9", false, "", "", false, std::nullopt);
}

// Counts line ends, so a text without a final line break counts one line fewer.
int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Each test writes its own branding file and reads it into fresh settings,
// with a library branding object of its own; the process-wide pinning lists
// and offered order types are reset around it.
class KXBrandingSettingsTest : public ::testing::Test {
protected:
    // The file's path is built from the folder, so the folder has to be declared first.
    fs::path folder = test::makeTempDir("kx-branding");
    fs::path file = folder / "CustomSettings.enc";
    std::shared_ptr<BrandingSettings> library = BrandingSettings::create();
    // Read through the callback in sources(), so a test fills it before it builds the settings.
    std::vector<ServerSetting> saved;

    void SetUp() override {
        // Building settings can change these two process-wide lists, so they are reset on both
        // sides of a test: here against what ran earlier, in TearDown for what runs later.
        AsyncSocketSettings::reset();
        Utils::resetDefaultValueList();
    }
    void TearDown() override {
        AsyncSocketSettings::reset();
        Utils::resetDefaultValueList();
        fs::remove_all(folder);
    }

    // Replaces the whole file. The stream is a temporary and closes at the end of the statement,
    // so the bytes are written out before anything reads them.
    void writeFile(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

    // The callback holds the fixture and the library pointer is borrowed, so neither the sources
    // nor settings that use them may outlive the test.
    KXBrandingSettings::Sources sources(const std::string& key = kBrandingTestKey) {
        KXBrandingSettings::Sources s;
        s.resourcePath = file.string();
        s.key = key;
        s.savedConnections = [this] { return saved; };
        s.library = library.get();
        return s;
    }

    // Builds from a file of the given entries; `console` receives what was printed.
    std::unique_ptr<KXBrandingSettings> read(const std::string& entries, std::string* console = nullptr) {
        // Sealed with the same default key that sources() passes on.
        writeFile(sealed(brandingPlist(entries)));
        ::testing::internal::CaptureStderr();
        // Standard error is captured around the construction alone, because that is when the file
        // is read and the console line printed.
        auto settings = std::make_unique<KXBrandingSettings>(sources());
        const std::string printed = ::testing::internal::GetCapturedStderr();
        // Without a console argument the printed text is dropped, so a test that expects silence
        // has to pass one.
        if (console) {
            *console = printed;
        }
        return settings;
    }
};

// Every field at its initial value; true also of what construction writes elsewhere.
void expectInitialValues(const KXBrandingSettings& s, const BrandingSettings& library) {
    // 14 is the value when no file could be read. A readable file without this key gives 30
    // instead, so the number tells the two situations apart.
    EXPECT_EQ(s.serverCheckDuration, 14.0);
    EXPECT_TRUE(s.allowLackOfMargin);
    EXPECT_TRUE(s.showUseStopLimitInsteadStop);
    EXPECT_FALSE(s.defaultUseStopLimitInsteadStop);
    // Decimal is built from an explicit 64-bit integer, which settles the constructor that is
    // used.
    EXPECT_EQ(s.defaultLimitOffsetTicks, Decimal(std::int64_t{1000}));
    EXPECT_EQ(s.defaultWatermarkMode, WatermarkMode::symbol);
    EXPECT_EQ(s.availableOrderTypes,
              (std::vector<OrderType>{OrderType::market, OrderType::limit, OrderType::stop,
                                      OrderType::stopLimit, OrderType::trailingStop, OrderType::OCO}));
    EXPECT_EQ(s.allowedChartAggregations.size(), 3u);
    EXPECT_EQ(s.forbiddenWatchlistColumns.size(), 25u);
    EXPECT_EQ(s.forbiddenWatchlistColumns.back(), QuoteInfoData::LPP);
    EXPECT_EQ(s.forbiddenOrderColumns,
              (std::vector<OrderInfoData>{OrderInfoData::extOrderID, OrderInfoData::extTradeID,
                                          OrderInfoData::extOrderStatus}));
    EXPECT_EQ(s.availableQuoteInfo.size(), 36u);
    EXPECT_EQ(s.defaultAccountCustomInfo.size(), 62u);
    EXPECT_EQ(s.defaultCommissionInfo.size(), 10u);
    EXPECT_FALSE(s.customUpdate);
    // Just the end of the link is compared, so the part before it can change without touching this
    // check.
    EXPECT_TRUE(s.helpURL.ends_with("/project/"));
    ASSERT_TRUE(s.positionSizingLink);
    EXPECT_TRUE(s.positionSizingLink->ends_with("/order-entry/position-sizing."));
    EXPECT_FALSE(s.trackID);
    // From here on the checks look beyond the settings object: the library's values, the pinning
    // list and the order types offered process-wide must be untouched as well.
    EXPECT_TRUE(library.values().needValidateSSL);
    EXPECT_TRUE(library.values().accountRules.empty());
    EXPECT_TRUE(AsyncSocketSettings::secureDomainNames().empty());
    // The library offers seven types, one more than the six in availableOrderTypes above.
    EXPECT_EQ(Utils::defaultValueList().size(), 7u);
}

TEST_F(KXBrandingSettingsTest, WithoutTheResourceEveryFieldKeepsItsInitialValueSilently) {
    auto s = sources();
    // An empty path means there is no resource, which is an accepted state and prints nothing. A
    // path with no file behind it is a failure and prints a line, as the next test shows.
    s.resourcePath.clear();
    ::testing::internal::CaptureStderr();
    KXBrandingSettings settings(s);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    expectInitialValues(settings, *library);
    EXPECT_TRUE(settings.serverSettings.empty());
}

// A file that cannot be had gives the initial values, one console line naming
// the cause, and the user's saved connections all the same.
TEST_F(KXBrandingSettingsTest, AnUnreadableFileKeepsTheInitialValuesAndTheSavedConnections) {
    struct Case {
        const char* what;
        std::string bytes; // empty: no file at the path
        std::string key;
        const char* named; // a part of the console line
    };
    // Both values differ from the initial ones, 5 against 14 and false against true, so a file
    // applied in spite of a failure would show.
    const std::string plist = brandingPlist("<key>serverCheckDuration</key><real>5</real>"
                                            "<key>enableValidateSSL</key><false/>");
    // The cases fail at successive stages: the file is missing, the key is missing, deciphering
    // fails, the plain text has the wrong format, and last the root is not a dictionary. Each must
    // name its own cause. The binary and plain-text cases are sealed with the right key, so they
    // get past deciphering and fail on their content.
    const std::vector<Case> cases = {
        {"no file at the path", "", kBrandingTestKey, "cannot read"},
        {"no key in the environment", sealed(plist), "", "QUANTELO_BRANDING_KEY"},
        {"another key", sealed(plist), "ZZZZ1234-EF56-GH78-IJ90-KLMN1234", "cannot decipher"},
        {"a key of a length the cipher refuses", sealed(plist), "short", "cannot decipher"},
        {"bytes that are no cipher text", "not enciphered at all", kBrandingTestKey, "cannot decipher"},
        {"a binary property list", sealed(std::string("bplist00") + std::string(40, '\x01')),
         kBrandingTestKey, "binary property list"},
        {"text that is no XML", sealed("serverCheckDuration = 5"), kBrandingTestKey, "no XML property list"},
        {"a property list whose root is an array", sealed("<plist><array><string>a</string></array></plist>"),
         kBrandingTestKey, "does not hold a dictionary"},
    };
    saved = {savedConnection("mine"), savedConnection("also mine")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file of the case before, so that a case without bytes really finds none.
        fs::remove(file);
        if (!c.bytes.empty()) {
            writeFile(c.bytes);
        }
        ::testing::internal::CaptureStderr();
        KXBrandingSettings settings(sources(c.key));
        const std::string console = ::testing::internal::GetCapturedStderr();
        // One line exactly: silence would hide the cause, and a second line would mean that the
        // failure was reported twice.
        EXPECT_EQ(lineCount(console), 1) << console;
        EXPECT_NE(console.find(c.named), std::string::npos) << console;
        expectInitialValues(settings, *library);
        // The saved connections come from the callback and not from the file, so they arrive in
        // their own order even though the file gave nothing.
        ASSERT_EQ(settings.serverSettings.size(), 2u);
        EXPECT_EQ(settings.serverSettings[0].alias, "mine");
        EXPECT_EQ(settings.serverSettings[1].alias, "also mine");
    }
}

// A sealed file read with another key is refused before it is deciphered,
// every time; a file enciphered without a tag still opens with its key, and
// with another is refused one way or the other (its padding may happen to
// check, about 1 time in 260, and the bytes are then no property list).
TEST_F(KXBrandingSettingsTest, AnotherKeyIsAlwaysRefused) {
    const std::string plist = brandingPlist("<key>serverCheckDuration</key><real>5</real>");
    const std::string other = "ZZZZ1234-EF56-GH78-IJ90-KLMN1234";
    // The tag must settle the refusal, so the message is the same in each round. Were the padding
    // the only check, a wrong key could get through now and then, which a single round would
    // seldom show.
    for (int round = 0; round < 100; ++round) {
        writeFile(sealed(plist));
        ::testing::internal::CaptureStderr();
        KXBrandingSettings settings(sources(other));
        const std::string console = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(console.find("cannot decipher"), std::string::npos) << "round " << round << ": " << console;
    }
    // Without a tag, chance decides where the refusal happens: at the padding, or later when the
    // bytes prove to be no property list. The checks therefore leave the message open and ask for
    // one line and the initial 14.
    for (int round = 0; round < 100; ++round) {
        writeFile(enciphered(plist));
        ::testing::internal::CaptureStderr();
        KXBrandingSettings settings(sources(other));
        const std::string console = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.serverCheckDuration, 14.0);
        ASSERT_EQ(lineCount(console), 1) << console;
    }
    // The same untagged form with the right key opens without a message, and the 5 from the file
    // arrives.
    writeFile(enciphered(plist));
    ::testing::internal::CaptureStderr();
    KXBrandingSettings settings(sources());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(settings.serverCheckDuration, 5.0);
}

TEST_F(KXBrandingSettingsTest, ScalarKeysAndTheirDefaultsInAReadableFile) {
    struct Case {
        const char* entries;
        double serverCheckDuration;
        WatermarkMode watermark;
    };
    // An integer is accepted where a real is expected, but a number written as a string is not:
    // "45" leaves 30. The watermark takes 0 to 4; with 7, -1 or the string "4" it stays at symbol.
    // The first row, with no entries at all, shows the defaults of a readable file.
    const std::vector<Case> cases = {
        {"", 30.0, WatermarkMode::symbol},
        {"<key>serverCheckDuration</key><integer>45</integer>", 45.0, WatermarkMode::symbol},
        {"<key>serverCheckDuration</key><real>7.5</real>", 7.5, WatermarkMode::symbol},
        {"<key>serverCheckDuration</key><string>45</string>", 30.0, WatermarkMode::symbol},
        {"<key>watermark_mode</key><integer>7</integer>", 30.0, WatermarkMode::symbol},
        {"<key>watermark_mode</key><integer>-1</integer>", 30.0, WatermarkMode::symbol},
        {"<key>watermark_mode</key><integer>0</integer>", 30.0, WatermarkMode::none},
        {"<key>watermark_mode</key><integer>4</integer>", 30.0, WatermarkMode::logo},
        {"<key>watermark_mode</key><string>4</string>", 30.0, WatermarkMode::symbol},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        const auto s = read(c.entries);
        EXPECT_EQ(s->serverCheckDuration, c.serverCheckDuration);
        EXPECT_EQ(s->defaultWatermarkMode, c.watermark);
    }
}

TEST_F(KXBrandingSettingsTest, ForbiddenListsReplaceKeepOrAppend) {
    struct Case {
        const char* entries;
        std::vector<QuoteInfoData> watchlist;
    };
    // Settings built from empty sources read no file, so their list is the one that an absent key
    // must leave in place.
    const std::vector<QuoteInfoData> initial =
        KXBrandingSettings(KXBrandingSettings::Sources{}).forbiddenWatchlistColumns;
    // A list that is present replaces the initial one, even when nothing is left of it: an empty
    // array, or one with unknown names only, gives an empty list. Known names keep their order and
    // their repeats, so ASK, x, BID, ASK becomes ask, bid, ask.
    const std::vector<Case> cases = {
        {"", initial},
        {"<key>forbidden_watchlist_columns</key><array/>", {}},
        {"<key>forbidden_watchlist_columns</key><array><string>NOPE</string><string>bid</string></array>",
         {}},
        {"<key>forbidden_watchlist_columns</key><array><string>ASK</string><string>x</string>"
         "<string>BID</string><string>ASK</string></array>",
         {QuoteInfoData::ask, QuoteInfoData::bid, QuoteInfoData::ask}},
        // An array holding something other than strings counts as absent.
        {"<key>forbidden_watchlist_columns</key><array><string>ASK</string><integer>1</integer></array>",
         initial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        EXPECT_EQ(read(c.entries)->forbiddenWatchlistColumns, c.watchlist);
    }

    // Several keys go through one file here. Names are matched exactly: "time" takes that
    // aggregation away while "Tick" removes nothing, and "DATE" is taken while "date" is dropped.
    const auto s =
        read("<key>forbidden_symbol_info</key><array><string>ISIN</string><string>ISIN</string></array>"
             "<key>forbidden_quote_info</key><array><string>BID</string><string>EMPTY</string></array>"
             "<key>forbidden_chartAggregations</key><array><string>time</string><string>Tick</string>"
             "</array>"
             "<key>forbidden_eventLog_columns</key><array><string>DATE</string><string>date</string>"
             "</array>"
             "<key>forbidden_views</key><array><string>CHART_BUY_ASK_SELL_BID</string></array>"
             "<key>forbidden_accountDetails_rows</key><array><string>NO_SUCH_ROW</string>"
             "<string>DAILY_LOSS</string></array>");
    EXPECT_EQ(s->forbiddenAccountDetailsRows,
              std::vector<AccountDetailsInfoData>{AccountDetailsInfoData::dailyLoss});
    // These are kept as plain texts, so the repeated name stays twice.
    EXPECT_EQ(s->forbiddenSymbolInfo, (std::vector<std::string>{"ISIN", "ISIN"}));
    // Two names were forbidden, yet the set shrinks by one from its initial 36: just one of them
    // was there to take out. This key removes from a list of what is available, where the column
    // keys fill a list of what is forbidden.
    EXPECT_EQ(s->availableQuoteInfo.size(), 35u);
    EXPECT_FALSE(s->availableQuoteInfo.contains(QuoteInfoData::bid));
    EXPECT_EQ(s->allowedChartAggregations,
              (std::vector<ChartAggregationType>{ChartAggregationType::tick, ChartAggregationType::renko}));
    EXPECT_EQ(s->forbiddenEventLogColumns, std::vector<EventLogInfoData>{EventLogInfoData::date});
    EXPECT_EQ(s->forbiddenViews, std::vector<ViewInfoData>{ViewInfoData::chartBuyAskSellBid});

    // Names that are no column are dropped.
    EXPECT_EQ(read("<key>forbidden_marketDepth_columns</key><array><string>SIZE</string><string>MPID</string>"
                   "<string>Size</string></array>")
                  ->forbiddenMarketDepthColumns,
              (std::vector<MarketDepthInfoData>{MarketDepthInfoData::size, MarketDepthInfoData::mpid}));
}

// A name takes out one occurrence, so the second "market" finds nothing more in the settings'
// list. "Limit" differs from the type's text in its first letter and leaves limit in place. The
// settings go from six types to four and the library's list from seven to four, so both end up the
// same.
TEST_F(KXBrandingSettingsTest, ForbiddenOrderTypesRemoveTheFirstOccurrenceHereAndInTheLibrary) {
    const auto s = read("<key>forbidden_orderTypes</key><array><string>market</string><string>market</string>"
                        "<string>MARKET</string><string>Limit</string><string>oco</string>"
                        "<string>stopLimitInsteadStop</string></array>");
    EXPECT_EQ(s->availableOrderTypes,
              (std::vector<OrderType>{OrderType::limit, OrderType::stop, OrderType::stopLimit,
                                      OrderType::trailingStop}));
    EXPECT_EQ(Utils::defaultValueList(),
              (std::vector<OrderType>{OrderType::limit, OrderType::stop, OrderType::stopLimit,
                                      OrderType::trailingStop}));
}

TEST_F(KXBrandingSettingsTest, PinningListsSplitAtEverySemicolonAndIgnoreAnEmptyValue) {
    // The returned settings are dropped at once; what counts is what reading wrote to the
    // process-wide lists.
    read("<key>secure_domain_name</key><string>a;b;</string>"
         "<key>secure_certificate_thumbprint</key><string>0123</string>");
    // The text after the last semicolon counts too, so "a;b;" gives three parts, the third of them
    // empty.
    EXPECT_EQ(AsyncSocketSettings::secureDomainNames(), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(AsyncSocketSettings::certificateThumbprints(), std::vector<std::string>{"0123"});

    // An empty value is no list to split: the names from the first read stay as they were.
    read("<key>secure_domain_name</key><string></string>");
    EXPECT_EQ(AsyncSocketSettings::secureDomainNames(), (std::vector<std::string>{"a", "b", ""}));
}

// "enableValidateSSL" false reaches the library, whose sockets then skip the
// certificate warning but still verify the certificate.
TEST_F(KXBrandingSettingsTest, LibraryBrandingReceivesValidationAndAccountRules) {
    // The same library object serves all three reads of this test, so a value one read sets is
    // still there for the next.
    read("");
    EXPECT_TRUE(library->values().needValidateSSL);

    read("<key>enableValidateSSL</key><false/>"
         "<key>accountRules</key><dict><key>FUNCTION_CHART</key><string>0</string></dict>");
    EXPECT_FALSE(library->values().needValidateSSL);
    EXPECT_EQ(library->values().accountRules, (std::map<std::string, std::string>{{"FUNCTION_CHART", "0"}}));

    // An empty dictionary does not clear the rules: the one from the read before is still in
    // place.
    read("<key>accountRules</key><dict/>");
    EXPECT_EQ(library->values().accountRules.size(), 1u);
}

TEST_F(KXBrandingSettingsTest, BrokerConnectionsComeFirstAndABrokenListGivesOneEmptyConnection) {
    saved = {savedConnection("mine")};
    std::string console;
    // The broker's list is JSON text inside a property list string. It says nothing about
    // fromJson; reading it from there is what sets the mark that tells a broker's connection from
    // a saved one.
    auto s = read("<key>serverSettings</key><string>[{\"alias\": \"Demo\", \"serverName\": \"Demo\", "
                  "\"serverUrl\": \"127.0.0.1:1\", \"serverSsl\": true, \"brandingKey\": \"\", "
                  "\"brandingUrl\": \"\", \"brandingSsl\": false}]</string>",
                  &console);
    EXPECT_EQ(console, "");
    ASSERT_EQ(s->serverSettings.size(), 2u);
    EXPECT_EQ(s->serverSettings[0].alias, "Demo");
    EXPECT_EQ(s->serverSettings[0].fromJson, true);
    EXPECT_EQ(s->serverSettings[1].alias, "mine");
    EXPECT_EQ(s->serverSettings[1].fromJson, false);

    // JSON that breaks off after the alias key. It costs one console line and leaves a blank
    // connection in the broker's place, not marked as fromJson, and the saved connections still
    // follow it.
    s = read("<key>serverSettings</key><string>[{\"alias\": </string>", &console);
    EXPECT_EQ(lineCount(console), 1);
    EXPECT_NE(console.find("serverSettings"), std::string::npos);
    ASSERT_EQ(s->serverSettings.size(), 2u);
    EXPECT_EQ(s->serverSettings[0].alias, "");
    EXPECT_EQ(s->serverSettings[0].serverUrl, "");
    EXPECT_EQ(s->serverSettings[0].fromJson, false);
    EXPECT_EQ(s->serverSettings[1].alias, "mine");
}

TEST_F(KXBrandingSettingsTest, TheShippedListNamesTheLoopbackConnection) {
    // The plain list is taken from the source tree and sealed with the test's key, so the test
    // needs no other key to check its content.
    std::ifstream in(test::sourceRoot() / "app/theme/branding/CustomSettings.plist", std::ios::binary);
    const std::string plist((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened gives an empty text as well, so this stops the test before
    // it seals nothing.
    ASSERT_FALSE(plist.empty());
    writeFile(sealed(plist));
    ::testing::internal::CaptureStderr();
    KXBrandingSettings s(sources());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // No saved connections were set, so the single one comes from the shipped list.
    ASSERT_EQ(s.serverSettings.size(), 1u);
    EXPECT_TRUE(s.serverSettings[0].serverUrl.starts_with("127.0.0.1:"));
    EXPECT_EQ(s.serverSettings[0].fromJson, true);
}

// The shared settings read the bundle's "CustomSettings.enc" with the key of
// the environment and the reader of saved connections the launch installed.
TEST_F(KXBrandingSettingsTest, SharedSourcesComeFromTheBundleTheEnvironmentAndTheLaunch) {
    // These bytes are never deciphered here: the test looks at the path and key that
    // sharedSources() gathers, for which the file just has to exist.
    writeFile("sealed");
    ScopedBundleResourceFolder bundle(folder);
    const char* previous = std::getenv("QUANTELO_BRANDING_KEY");
    // Copied now, because the storage behind the getenv pointer may be overwritten or released
    // before the end of the test.
    const std::string kept = previous ? previous : "";
    KXBrandingSettings::setSavedConnectionsReader(
        [] { return std::vector<ServerSetting>{savedConnection("mine")}; });

    // A definition in storage of the test's own: read, overwritten where it
    // is and taken out of the environment.
    char definition[] = "QUANTELO_BRANDING_KEY=ABCD1234-EF56-GH78-IJ90-KLMN1234";
    // putenv places the array itself in the environment, where setenv would make a copy. That is
    // how the test can look at the bytes afterwards. The array is local, so its entry has to be
    // out of the environment before the function returns.
    ASSERT_EQ(::putenv(definition), 0);
    auto shared = KXBrandingSettings::sharedSources();
    EXPECT_EQ(shared.resourcePath, file.string());
    EXPECT_EQ(shared.key, kBrandingTestKey);
    EXPECT_EQ(std::getenv("QUANTELO_BRANDING_KEY"), nullptr);
    // The comparison stops at the first zero, so it shows that the name and the equals sign are
    // kept and that the value now starts with a zero.
    EXPECT_STREQ(definition, "QUANTELO_BRANDING_KEY=");
    // The name and the equals sign take 22 characters, so the key began at offset 22. All 32 of
    // its bytes must be zero, not just the first.
    EXPECT_EQ(std::string(definition + 22, std::strlen(kBrandingTestKey)),
              std::string(std::strlen(kBrandingTestKey), '\0'));
    ASSERT_TRUE(shared.savedConnections);
    EXPECT_EQ(shared.savedConnections().at(0).alias, "mine");

    ::unsetenv("QUANTELO_BRANDING_KEY");
    // With the file and the variable both gone, path and key come back empty; neither is
    // remembered from the first call.
    fs::remove(file);
    shared = KXBrandingSettings::sharedSources();
    EXPECT_EQ(shared.resourcePath, "");
    EXPECT_EQ(shared.key, "");

    // The reader is process-wide, so it is taken out again; otherwise settings made by later tests
    // would receive the connection "mine".
    KXBrandingSettings::setSavedConnectionsReader(nullptr);
    if (previous) {
        ::setenv("QUANTELO_BRANDING_KEY", kept.c_str(), 1);
    }
}

// Its presence in the environment tells the test that it is running as the child.
constexpr const char* kChildVariable = "QUANTELO_TEST_BRANDING_KEY_CHILD";

std::string ownEnvironmentBlock() {
    // On Linux this shows the memory the process got its environment in at the start. Removing a
    // variable does not change that memory; overwriting its bytes does, and that is what the test
    // looks for.
    std::ifstream in("/proc/self/environ", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The key given in the environment the process starts with (its environment
// block on the stack) deciphers the branding at the first call of shared(),
// as at the launch, and from then on neither the block nor the environment
// holds it. The test runs again in a process of its own, whose shared
// settings are not made yet.
TEST_F(KXBrandingSettingsTest, TheKeyGivenAtTheStartLeavesTheEnvironmentBlockOnceRead) {
    // One test body plays two parts. The child takes this branch, and the parent goes past it to
    // prepare the file and start the child.
    if (std::getenv(kChildVariable) != nullptr) {
        // Without this check the searches below would also succeed in a child that never received
        // the key.
        ASSERT_NE(ownEnvironmentBlock().find(kBrandingTestKey), std::string::npos)
            << "the child started without the key in its environment";
        // The first call in this process, so the settings are built here, with the key still in
        // place.
        const KXBrandingSettings& settings = KXBrandingSettings::shared();
        ASSERT_FALSE(settings.serverSettings.empty());
        EXPECT_EQ(settings.serverSettings.front().alias, "Sealed with the key");
        EXPECT_EQ(std::getenv("QUANTELO_BRANDING_KEY"), nullptr);
        const std::string block = ownEnvironmentBlock();
        // Looks for the first eight characters and then for the last eight, so a key overwritten
        // only in part is noticed too.
        EXPECT_EQ(block.find(std::string_view(kBrandingTestKey).substr(0, 8)), std::string::npos);
        EXPECT_EQ(block.find(std::string_view(kBrandingTestKey).substr(24)), std::string::npos);
        // The child has to stop here, or it would go on to start a child of its own.
        return;
    }
    writeFile(sealed(brandingPlist("<key>serverSettings</key><string>[{\"alias\": \"Sealed with the key\", "
                                   "\"serverName\": \"Sealed\", \"serverUrl\": \"127.0.0.1:1\", "
                                   "\"serverSsl\": true, \"brandingKey\": \"\", \"brandingUrl\": \"\", "
                                   "\"brandingSsl\": false}]</string>")));
    // This process's environment but for the branding's variables and the
    // process home (the child makes a home of its own and removes it).
    std::vector<std::string> environment;
    // The list ends with a null pointer. Entries are copied into strings, and the variables set
    // for the child below are filtered out first, so that no name appears twice.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with("QUANTELO_BRANDING_") &&
            !text.starts_with(std::string(test::kProcessHomeVariable) + "=")) {
            environment.emplace_back(text);
        }
    }
    environment.push_back(std::string(kChildVariable) + "=1");
    environment.push_back(std::string("QUANTELO_BRANDING_KEY=") + kBrandingTestKey);
    // Leads the child's shared settings to the file sealed above, which its bundle would not hold.
    environment.push_back("QUANTELO_BRANDING_FILE=" + file.string());
    // applicationFilePath() below needs an application object.
    test::testApplication();
    // Starts this same program again with a filter for the current test alone. The output goes to
    // a file in the test's folder, which TearDown removes.
    const test::ChildRun child =
        test::runChild(QCoreApplication::applicationFilePath().toStdString(), {test::currentTestFilter()},
                       environment, (folder / "child.txt").string(), test::patience(std::chrono::minutes(1)));
    const std::string& output = child.output;
    EXPECT_EQ(child.exitCode, 0) << output;
    // A filter that matches nothing also ends with exit code 0, so the output has to say that one
    // test ran and passed.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

} // namespace
} // namespace quantelo
