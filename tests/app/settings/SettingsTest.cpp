/*
 * Tests how the application's settings get their values, show them as editable properties and keep
 * them between runs. Most tests follow one path: prepare the branding, the session cache or the
 * stored file, make a Settings object with test::sessionSettings(), drive it by load(), by a
 * property's setValue() or tap(), or by a builder method, then check both its fields and the view
 * that commonSettings() gives the library. The session, the branding, the defaults store and the
 * managers used here are shared by the process, so tests that change them put them back or start
 * by clearing them. Inputs must be set before the Settings object is made or loaded. Tables of
 * cases run through one loop, and the case name printed on failure tells which row broke.
 */
#include "settings/Settings.h"
#include "settings/SoundManager.h"

#include "SettingsTestSession.h"

#include "../properties/PropertyFolders.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/ConfirmationPresenter.h"
#include "foundation/numbers/FormattingSettings.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "messages/ProductMessages.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/LineDynProperty.h"
#include "properties/model/LoggingManager.h"
#include "properties/model/PopUpDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "properties/model/SelectSymbolDynProperty.h"
#include "services/LogBox.h"
#include "session/Session.h"
#include "session/connection/TimeoutUtil.h"
#include "session/settings/SettingsRules.h"
#include "settings/CommonSettingsValues.h"
#include "support/ScopedInstall.h"
#include "support/TestSession.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/Product.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quantelo {
namespace {

// Sets branding values for one test and puts the shared ones back after.
class BrandingOverride {
public:
    // Copies the shared values before the test body can touch them. A branding field that a test
    // changes must appear in saved_, here and in the destructor, or the change reaches later tests
    // in the same process.
    BrandingOverride() : branding_(KXBrandingSettings::shared()) {
        saved_.showUseStopLimitInsteadStop = branding_.showUseStopLimitInsteadStop;
        saved_.defaultUseStopLimitInsteadStop = branding_.defaultUseStopLimitInsteadStop;
        saved_.defaultLimitOffsetTicks = branding_.defaultLimitOffsetTicks;
        saved_.serverCheckDuration = branding_.serverCheckDuration;
        saved_.futuresInsteadOfSpot = branding_.futuresInsteadOfSpot;
        saved_.showSessionTimeout = branding_.showSessionTimeout;
        saved_.serverSettings = branding_.serverSettings;
    }
    // Being a destructor, this also runs when an ASSERT ends the test body early, so a failed test
    // does not spoil the branding for the next one.
    ~BrandingOverride() {
        branding_.showUseStopLimitInsteadStop = saved_.showUseStopLimitInsteadStop;
        branding_.defaultUseStopLimitInsteadStop = saved_.defaultUseStopLimitInsteadStop;
        branding_.defaultLimitOffsetTicks = saved_.defaultLimitOffsetTicks;
        branding_.serverCheckDuration = saved_.serverCheckDuration;
        branding_.futuresInsteadOfSpot = saved_.futuresInsteadOfSpot;
        branding_.showSessionTimeout = saved_.showSessionTimeout;
        branding_.serverSettings = saved_.serverSettings;
    }
    // Lets a test write branding->field = value, which changes the shared object itself and not a
    // copy.
    KXBrandingSettings* operator->() { return &branding_; }

private:
    // A reference, because the code under test reads the shared object; a copy here would make the
    // overrides invisible to it.
    KXBrandingSettings& branding_;
    struct {
        bool showUseStopLimitInsteadStop;
        bool defaultUseStopLimitInsteadStop;
        Decimal defaultLimitOffsetTicks;
        double serverCheckDuration;
        bool futuresInsteadOfSpot;
        bool showSessionTimeout;
        std::vector<ServerSetting> serverSettings;
    } saved_;
};

// Finds a property by key and casts it to the wanted type. The result is null both when no
// property has the key and when the first one that has it is of another type, since the search
// stops at the first match. Null entries are skipped, and a property without a key does not match.
template <class T>
std::shared_ptr<T> propertyOf(const DynPropertyList& list, const std::string& key) {
    for (const auto& property : list) {
        if (property && property->key == key) {
            return std::dynamic_pointer_cast<T>(property);
        }
    }
    return nullptr;
}

// GoogleTest makes a new fixture object for each test, so the branding is saved before each body
// and restored after it, without any call in the tests.
class SettingsTest : public test::PropertyFolders {
protected:
    BrandingOverride branding;
    std::filesystem::path settingsFile() const { return data / "GeneralProperties" / "Settings.json"; }
};

// The branding gets values that can be told apart from ordinary defaults, and gets them before the
// settings are made. With no settings file written by the test, what load() leaves must come from
// the built-in defaults and the branding.
TEST_F(SettingsTest, FirstStartTakesTheDefaultsAndTheBrandingValues) {
    branding->defaultUseStopLimitInsteadStop = true;
    branding->defaultLimitOffsetTicks = Decimal(std::int64_t{25});
    branding->serverCheckDuration = 12.5;
    branding->futuresInsteadOfSpot = true;
    auto settings = test::sessionSettings();
    settings->load();

    EXPECT_TRUE(settings->showQuantityInLots);
    EXPECT_TRUE(settings->showQuantityInAbsolute);
    EXPECT_FALSE(settings->reversButtonsOrders);
    EXPECT_TRUE(settings->activateDealTickets);
    EXPECT_TRUE(settings->shouldAutoReconned);
    EXPECT_FALSE(settings->shouldAutoLogin);
    EXPECT_FALSE(settings->disableSessionTimeout);
    // The TIF values are positions in a list, counted from zero, not OrderValidity values. In the
    // market list checked below, position 2 is ioc.
    EXPECT_EQ(settings->currentMarketTIF, 2);
    EXPECT_EQ(settings->currentLimitTIF, 1);
    EXPECT_EQ(settings->currentStopTIF, 1);
    EXPECT_EQ(settings->offsetType, OffsetType::ticks);
    EXPECT_FALSE(settings->confirmOrderPlacement);
    EXPECT_TRUE(settings->confirmOrderCancelation);
    EXPECT_TRUE(settings->confirmPositionClosing);
    EXPECT_TRUE(settings->warnIfAggressiveOrder);
    EXPECT_EQ(settings->warnIdenticalOrderSec, 3);
    // The order matters as much as the content: the settings file stores a position, so moving an
    // entry would give a stored 4, now gtd, another meaning.
    EXPECT_EQ(settings->marketTifs,
              (std::vector<OrderValidity>{OrderValidity::day, OrderValidity::gtc, OrderValidity::ioc,
                                          OrderValidity::fok, OrderValidity::gtd, OrderValidity::gts}));
    EXPECT_EQ(settings->limitOffsetTicks, Decimal(std::int64_t{25}));
    EXPECT_DOUBLE_EQ(settings->serverCheckDuration, 12.5);
    EXPECT_TRUE(settings->futuresInsteadOfSpot);
    // Reads the stored value, because useStopLimitInsteadStop() also depends on whether the
    // branding shows the switch, which this test does not set.
    EXPECT_TRUE(settings->storedUseStopLimitInsteadStop());

    // The library reads its settings through this object, not through the fields, so the values
    // are checked again on this side.
    const auto& library = *settings->commonSettings();
    EXPECT_EQ(library.limitOffsetTicks(), Decimal(std::int64_t{25}));
    EXPECT_DOUBLE_EQ(library.serverCheckDuration(), 12.5);
    EXPECT_TRUE(library.futuresInsteadOfSpot());
    EXPECT_FALSE(library.allowFastReconnect());
    EXPECT_TRUE(library.showPasswordNotValidAttempt());
}

// The effective value is shown AND stored. For {false, true} the user's choice is on but the
// switch is hidden, so both the settings and the library must report off.
TEST_F(SettingsTest, StopLimitSwitchIsOffForTheLibraryWheneverTheBrandingHidesIt) {
    struct Case {
        bool shown;
        bool stored;
        bool expected;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                         Case{false, false, false}}) {
        // Both values are set anew in each pass, before the settings are made, because nothing
        // resets the branding between passes.
        branding->showUseStopLimitInsteadStop = c.shown;
        branding->defaultUseStopLimitInsteadStop = c.stored;
        auto settings = test::sessionSettings();
        EXPECT_EQ(settings->useStopLimitInsteadStop(), c.expected) << c.shown << c.stored;
        EXPECT_EQ(settings->commonSettings()->useStopLimitInsteadStop(), c.expected) << c.shown << c.stored;
        const DynPropertyList list = settings->getProperties();
        auto offset = propertyOf<IntDynProperty>(list, "general.settings.trading.limitOffsetTicks");
        ASSERT_TRUE(offset);
        // The two states of the offset row have different sources: the branding decides whether it
        // is hidden, the stored switch whether it is enabled. For {false, true} the row is
        // therefore hidden and enabled at once.
        EXPECT_EQ(offset->hidden(), !c.shown);
        EXPECT_EQ(offset->enable(), c.stored);
    }
}

// Changes properties from several groups, saves, and reads the file into a second object. The new
// values differ from the defaults where those are known, for example MarketTIF 4 against 2 and 9
// seconds against 3, so a load() that read nothing would fail here.
TEST_F(SettingsTest, EveryGroupSurvivesTheRoundTrip) {
    auto first = test::sessionSettings();
    DynPropertyList list = first->getProperties();
    // The change goes through the property, as from the settings window, so this also checks that
    // each property writes to its own field before save() runs.
    propertyOf<BoolDynProperty>(list, "general.settings.auto_reconnect")->setValue(false);
    propertyOf<BoolDynProperty>(list, "general.settings.view.ShowQuantityInLots")->setValue(false);
    propertyOf<BoolDynProperty>(list, "general.settings.view.ActivateDealTickets")->setValue(false);
    propertyOf<PopUpDynProperty>(list, "general.settings.trading.MarketTIF")->setValue(4);
    propertyOf<IntPopUpDynProperty>(list, "general.settings.trading.showOffsetIn")
        ->setValue(static_cast<int>(OffsetType::points));
    propertyOf<BoolDynProperty>(list, "general.settings.trading.PriceInOffset")->setValue(true);
    propertyOf<BoolDynProperty>(list, "general.settings.confirm.OrderPlacement")->setValue(true);
    propertyOf<BoolDynProperty>(list, "general.settings.confirm.showInfoSubscribeUnsubscribe")
        ->setValue(false);
    // This property carries a switch and a number, set together: the warning is on, with 9
    // seconds.
    propertyOf<BoolStripeDynProperty>(list, "general.settings.warning.identicalSubsequentOrderIsPlaced")
        ->setValue(true, 9);
    propertyOf<BoolDynProperty>(list, "general.settings.warning.aggressiveOrder")->setValue(false);
    first->save();
    // Checked before the second object loads, so that a missing file is reported as such and not
    // as a row of wrong values.
    ASSERT_TRUE(std::filesystem::exists(settingsFile()));

    auto second = test::sessionSettings();
    second->load();
    EXPECT_FALSE(second->shouldAutoReconned);
    EXPECT_FALSE(second->showQuantityInLots);
    EXPECT_FALSE(second->activateDealTickets);
    EXPECT_EQ(second->currentMarketTIF, 4);
    EXPECT_EQ(second->offsetType, OffsetType::points);
    EXPECT_TRUE(second->priceInOffset);
    EXPECT_TRUE(second->confirmOrderPlacement);
    EXPECT_FALSE(second->showInfoSubscribeUnsubscribe);
    EXPECT_TRUE(second->warnIdenticalOrder);
    EXPECT_EQ(second->warnIdenticalOrderSec, 9);
    EXPECT_FALSE(second->warnIfAggressiveOrder);
    // load() must also refresh what the library sees; right fields alone would not prove that.
    EXPECT_FALSE(second->commonSettings()->showQuantityInLots());
    EXPECT_EQ(second->commonSettings()->offsetType(), OffsetType::points);
    // The session outlives this test, and the auto-reconnect switch was turned off above, so the
    // session is set back to on for the tests that follow.
    test::session().setAutoReconnect(true);
}

// Each bad file breaks one thing, and load() must go through it and keep the defaults. The first
// case is the control: it has the same form with a good value, and shows that an entry written
// like this is really read.
TEST_F(SettingsTest, BadStoredValuesLeaveTheDefaults) {
    // An entry in the file is named by the property key followed at once by its group and
    // subgroup, with a space after "groupID:" and none after "subGroupId:". The text must match
    // exactly; otherwise an entry would simply not be found, and the bad cases would pass without
    // testing anything.
    const std::string tif = "general.settings.trading.MarketTIFgroupID: 4 subGroupId:1";
    const std::string lots = "general.settings.view.ShowQuantityInLotsgroupID: 1 subGroupId:1";
    const std::string stripe =
        "general.settings.warning.identicalSubsequentOrderIsPlacedgroupID: 6 subGroupId:1";
    struct Case {
        const char* name;
        std::string text;
        // The default market TIF, so a case that leaves it out expects its file to change nothing.
        int marketTif = 2;
    };
    // The market list has six entries, so 4 is taken and 17 is not. "no" is a string where a bool
    // belongs. In the last case the switch is stored as true but its number is 0, and the expected
    // result is off with 3 seconds: a bad number rejects the whole entry, not just the number.
    const Case cases[] = {
        {"a good index is taken",
         R"({"propertyObject":{"keyValueProperties":{")" + tif +
             R"(":{"type":"PopUpDynProperty","dynProperty":{"value":4,"key":"general.settings.trading.MarketTIF","groupID":4}}},"keyObjectProperties":{}}})",
         4},
        {"not json", "{ this is not json"},
        {"index out of range",
         R"({"propertyObject":{"keyValueProperties":{")" + tif +
             R"(":{"type":"PopUpDynProperty","dynProperty":{"value":17,"key":"general.settings.trading.MarketTIF","groupID":4}}},"keyObjectProperties":{}}})"},
        {"wrong type",
         R"({"propertyObject":{"keyValueProperties":{")" + lots +
             R"(":{"type":"BoolDynProperty","dynProperty":{"value":"no","key":"general.settings.view.ShowQuantityInLots","groupID":1}}},"keyObjectProperties":{}}})"},
        {"seconds below one",
         R"({"propertyObject":{"keyValueProperties":{")" + stripe +
             R"(":{"type":"BoolStripeDynProperty","dynProperty":{"value":true,"number":0,"key":"general.settings.warning.identicalSubsequentOrderIsPlaced","groupID":6}}},"keyObjectProperties":{}}})"},
    };
    for (const Case& c : cases) {
        // Overwrites the file of the previous pass before a new object loads it.
        writeText(settingsFile(), c.text);
        auto settings = test::sessionSettings();
        settings->load();
        // The same four checks run for each case, so a bad entry in one group is also shown to
        // leave the other groups alone.
        EXPECT_EQ(settings->currentMarketTIF, c.marketTif) << c.name;
        EXPECT_TRUE(settings->showQuantityInLots) << c.name;
        EXPECT_FALSE(settings->warnIdenticalOrder) << c.name;
        EXPECT_EQ(settings->warnIdenticalOrderSec, 3) << c.name;
    }
}

// The session's settings are read on one thread while the user's switch is changed on another, so
// the published values must allow reading during a change.
TEST_F(SettingsTest, LibraryReadsAChangedSwitchFromAnotherThread) {
    auto settings = test::sessionSettings();
    // The session is shared between tests; the settings object it had is kept here and put back at
    // the end.
    std::shared_ptr<const ICommonSettings> saved = test::session().settings();
    // Installed before the thread starts, so the reader works on this object from its first pass.
    test::session().setSettings(settings->commonSettings());
    std::atomic<bool> seenOff{false};
    std::thread reader([&] {
        // The loop is bounded so that the test ends even if the change is never seen. Whether the
        // reader saw it depends on scheduling, as it may finish its passes first, so seenOff only
        // ends the loop early and is not checked.
        for (int i = 0; i < 200000 && !seenOff; ++i) {
            if (!test::session().settings()->showQuantityInLots()) {
                seenOff = true;
            }
        }
    });
    const DynPropertyList list = settings->getProperties();
    propertyOf<BoolDynProperty>(list, "general.settings.view.ShowQuantityInLots")->setValue(false);
    // The reader uses local variables by reference, and destroying a thread that was not joined
    // ends the process. After the join the check below no longer depends on timing.
    reader.join();
    EXPECT_FALSE(test::session().settings()->showQuantityInLots());
    test::session().setSettings(saved);
}

// Number formatting keeps its locale between changes: a published regional
// switch of the settings installed as the process's formatting settings (as
// the shell does at launch) is seen at the next number.
TEST_F(SettingsTest, APublishedRegionalSwitchReachesNumberFormattingAtOnce) {
    auto settings = test::sessionSettings();
    // Installed for this scope only, so number formatting reads these settings during the test and
    // not afterwards.
    const ScopedInstall<FormattingSettings> formatting(settings->commonSettings());
    // This first call matters: it lets the formatter keep a locale, so that the next call can show
    // whether a kept one is dropped after the change.
    EXPECT_TRUE(NumberFormatting::numberLocale().has_value());
    settings->disableRegionalFormattingNumbers = true;
    // Writing the field changes just this object. The library's view follows when it is published,
    // whereas a change made through a property needs no such call from the test.
    settings->publishCommonSettings();
    // No locale means that regional formatting is off.
    EXPECT_FALSE(NumberFormatting::numberLocale().has_value());
    settings->disableRegionalFormattingNumbers = false;
    settings->publishCommonSettings();
    EXPECT_TRUE(NumberFormatting::numberLocale().has_value());
}

// The lots switch, changed as the user changes it, reaches an instrument's
// quantity texts at once, though the thread kept the setting between texts.
TEST_F(SettingsTest, TheLotsSwitchReachesQuantityTextsAtOnce) {
    auto settings = test::sessionSettings();
    const ScopedInstall<FormattingSettings> formatting(settings->commonSettings());
    SymbolInfo::Fields fields;
    fields.symbolID = SymbolID(1, 1);
    SymbolInfo symbol(std::move(fields));
    // One lot is 100000 units, so 3 lots read "3" with the lots switch on and 3 x 100000 =
    // "300000" with it off.
    symbol.setLotSize(Decimal::fromString("100000"));
    symbol.setLotStep(Decimal::fromString("1"));
    // The change is made through the property and without a publish call, since the property's own
    // handler has to do all that is needed.
    const auto property =
        propertyOf<BoolDynProperty>(settings->getProperties(), "general.settings.view.ShowQuantityInLots");
    ASSERT_TRUE(property);
    property->setValue(true);
    // Formats anew at each call, always with the same amount, so a different text can come only
    // from the switch.
    const auto text = [&] { return symbol.formatLots(3, MarketOperationType::buy, true, std::nullopt); };
    EXPECT_EQ(text(), "3");
    property->setValue(false);
    EXPECT_EQ(text(), "300000");
    // Switching back checks the other direction too: the absolute form must not be kept any more
    // than the lots form.
    property->setValue(true);
    EXPECT_EQ(text(), "3");
}

// The stored index counts from zero. 1 gives "second", and 2, the last valid one, gives "third". 7
// and -3 lie outside the list and fall back to "first", as does a missing value.
TEST_F(SettingsTest, SelectedServerIndexOutOfRangeSelectsTheFirstConnection) {
    branding->serverSettings = {ServerSetting("first", "a", "a.example", true, "", "", false, std::nullopt),
                                ServerSetting("second", "b", "b.example", true, "", "", false, std::nullopt),
                                ServerSetting("third", "c", "c.example", true, "", "", false, std::nullopt)};
    struct Case {
        std::optional<std::int64_t> stored;
        const char* alias;
    };
    for (const Case c : {Case{std::nullopt, "first"}, Case{1, "second"}, Case{2, "third"}, Case{7, "first"},
                         Case{-3, "first"}}) {
        if (c.stored) {
            UserDefaults::standard().setInteger(*c.stored, "selectedServerIndex");
        } else {
            // The defaults store is shared and keeps the number of an earlier pass or test, so
            // "nothing stored" has to be made by removing the key.
            UserDefaults::standard().removeObject("selectedServerIndex");
        }
        EXPECT_EQ(Settings::selectedServerAlias(), std::optional<std::string>(c.alias));
    }
    UserDefaults::standard().removeObject("selectedServerIndex");
    // With no connections there is no first one to fall back to, so the answer is no alias at all.
    branding->serverSettings.clear();
    EXPECT_EQ(Settings::selectedServerAlias(), std::nullopt);
}

// The two notifications follow different rules: choosing a TIF posts each time, even when the
// value stays the same, while the offset type posts nothing when the same type is chosen.
TEST_F(SettingsTest, ChoosingTheSameTifStillPostsItsNotification) {
    auto settings = test::sessionSettings();
    // A centre of its own, so the counts hold only what this settings object posts.
    const auto center = std::make_shared<NotificationCenter>();
    settings->setNotifications(center);
    int tifPosts = 0;
    int offsetPosts = 0;
    auto tifObserver =
        observe(center, Settings::tifOffsetDidChangeNotification(), [&](const Notification&) { ++tifPosts; });
    auto offsetObserver = observe(center, Settings::offsetTypeChangedNotification(),
                                  [&](const Notification&) { ++offsetPosts; });
    const DynPropertyList list = settings->getProperties();
    auto market = propertyOf<PopUpDynProperty>(list, "general.settings.trading.MarketTIF");
    // Sets the value already in force, twice, so two posts are expected; one that compared old and
    // new first would give none.
    market->setValue(settings->currentMarketTIF);
    market->setValue(settings->currentMarketTIF);
    propertyOf<IntPopUpDynProperty>(list, "general.settings.trading.showOffsetIn")
        ->setValue(static_cast<int>(settings->offsetType));
    // The counts are read straight after the changes, so the posts have to be delivered before
    // setValue() returns.
    EXPECT_EQ(tifPosts, 2);
    EXPECT_EQ(offsetPosts, 0);
}

// A message box that answers at once, as the user would.
class AnsweringAlertManager : public ConfirmationPresenter {
public:
    explicit AnsweringAlertManager(bool confirm) : confirm_(confirm) {}
    // Calls the callback that fits the chosen answer before returning, so a test can check the
    // outcome on the next line. An empty callback is skipped. The call is counted and its
    // arguments are kept first, so they are already up to date if the callback looks at them.
    std::shared_ptr<Alert> showConfirmation(const std::string&, const std::string& messageKey,
                                            std::optional<std::string>, std::optional<std::string>,
                                            std::optional<std::string>, std::function<void()> onConfirm,
                                            std::function<void()> onCancel, bool dismissOnCancel,
                                            QWidget*) override {
        ++shown;
        lastMessage = messageKey;
        lastDismissOnCancel = dismissOnCancel;
        if (confirm_ && onConfirm) {
            onConfirm();
        } else if (!confirm_ && onCancel) {
            onCancel();
        }
        // No box is built, so there is no Alert to hand back; the calling code has to cope with
        // null.
        return nullptr;
    }
    int shown = 0;
    std::string lastMessage;
    bool lastDismissOnCancel = false;

private:
    bool confirm_;
};

// Turning the switch on must ask first and take effect only on a confirmation. Three places have
// to agree afterwards: the settings field, the property's own value and the countdown.
TEST_F(SettingsTest, InactivitySwitchAsksBeforeSwitchingOn) {
    struct Case {
        const char* name;
        bool confirm;
        bool expected;
    };
    for (const Case c : {Case{"confirmed", true, true}, Case{"dismissed", false, false}}) {
        // Declared before the settings, so it is destroyed after them and the pointer they hold
        // stays valid until then.
        AnsweringAlertManager alerts(c.confirm);
        auto settings = test::sessionSettings();
        const auto countdown = TimeoutUtil::create(std::make_shared<NotificationCenter>(), [] { return 5; });
        settings->setSessionTimeout(countdown);
        // The deleter does nothing because the object lives on the stack; an ordinary shared_ptr
        // would try to delete it.
        settings->setConfirmations(
            std::shared_ptr<ConfirmationPresenter>(&alerts, [](ConfirmationPresenter*) {}));
        const DynPropertyList list = settings->getProperties();
        auto timeout = propertyOf<BoolDynProperty>(list, "general.settings.sessionTimeout");
        ASSERT_TRUE(timeout);
        // tap() stands for the user's action and goes through the question.
        timeout->tap(true);
        EXPECT_EQ(alerts.shown, 1) << c.name;
        EXPECT_EQ(alerts.lastMessage, "general.settings.confirm.body.sessionTimeout");
        EXPECT_TRUE(alerts.lastDismissOnCancel);
        EXPECT_EQ(settings->disableSessionTimeout, c.expected) << c.name;
        // After a dismissal the box must show off again, or it would disagree with the setting.
        EXPECT_EQ(timeout->value(), c.expected) << c.name;
        EXPECT_EQ(countdown->disable(), c.expected) << c.name;

        // The count stays at 1 from the first tap. In the dismissed case the switch is already
        // off, and this tap must leave it so.
        timeout->tap(false);
        EXPECT_EQ(alerts.shown, 1) << c.name << ": switching off asks nothing";
        EXPECT_FALSE(settings->disableSessionTimeout) << c.name;
        EXPECT_FALSE(countdown->disable()) << c.name;
    }
}

TEST_F(SettingsTest, StoredInactivitySwitchIsTakenOnlyWhileOffered) {
    auto first = test::sessionSettings();
    first->disableSessionTimeout = true;
    first->save();
    // Changed after the save and before the load, so the second object meets a file saved with the
    // switch on while the branding no longer offers it.
    branding->showSessionTimeout = false;
    auto second = test::sessionSettings();
    const auto countdown = TimeoutUtil::create(std::make_shared<NotificationCenter>(), [] { return 5; });
    // Attached before load(), so a wrongly accepted value would also show up in the countdown.
    second->setSessionTimeout(countdown);
    second->load();
    EXPECT_FALSE(second->disableSessionTimeout);
    EXPECT_FALSE(countdown->disable());
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

// Sets only the ID; the other members keep their defaults, which is enough for the look-up by ID.
std::shared_ptr<const Account> accountWithId(std::int64_t id) {
    auto account = std::make_shared<Account>();
    account->accountID = id;
    return account;
}

// tradingAccount() both answers and corrects: it keeps a stored ID that the cache knows, otherwise
// takes the main account, and writes the outcome back. The test therefore checks the returned
// value and the field.
TEST(SettingsDefaultsTest, TradingAccountFallsBackToTheMainAccount) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> stored;
        std::vector<std::int64_t> known;
        std::optional<std::int64_t> main;
        std::int64_t expected;
        std::optional<std::int64_t> storedAfter;
    };
    // In the second row 5 is not among 7 and 9, so the main account 9 is returned and stored. In
    // the last row there is no main account either: the answer is -1, while the field is cleared
    // and does not keep 5 or -1.
    const Case cases[] = {
        {"stored and known", 7, {7, 9}, 9, 7, 7},
        {"stale replaced by main", 5, {7, 9}, 9, 9, 9},
        {"nothing stored takes main", std::nullopt, {9}, 9, 9, 9},
        {"empty cache takes main", 7, {}, 9, 9, 9},
        {"no main account", 5, {7}, std::nullopt, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        // A cache for each case, so accounts of one row are not known in the next.
        DataCache cache;
        for (std::int64_t id : c.known) {
            cache.accountsDictionary.setValue(accountWithId(id), id);
        }
        // The main account is not added to the dictionary. In the "empty cache" row it is still
        // taken, so the fallback must not look it up there.
        if (c.main) {
            cache.setMainUsersAccount(accountWithId(*c.main));
        }
        auto settings = test::sessionSettings();
        settings->pTradingAccountId = c.stored;
        EXPECT_EQ(settings->tradingAccount(cache), c.expected) << c.name;
        EXPECT_EQ(settings->pTradingAccountId, c.storedAfter) << c.name;
    }
}

TEST(SettingsDefaultsTest, CurrentSymbolFallsBackToTheLowestInstrument) {
    // The values are picked so that each rule gives a different winner. c has the lowest
    // instrument id, 10, and wins although b has the lower route, 1. Between a and b, both with
    // instrument 20, route 1 beats 3, although b has the higher second number.
    const SymbolID a(3, 100, false, 20);
    const SymbolID b(1, 101, false, 20);
    const SymbolID c(2, 102, false, 10);
    struct Case {
        const char* name;
        std::optional<SymbolID> stored;
        std::vector<SymbolID> known;
        std::optional<SymbolID> expected;
    };
    // An unknown or missing choice is replaced by the lowest instrument. With an empty dictionary
    // even a choice that was valid before is cleared, so the result is empty and not stale.
    const Case cases[] = {
        {"stored and known", a, {a, b, c}, a},
        {"stale takes lowest instrument id", SymbolID(9, 9, false, 9), {a, b, c}, c},
        {"same instrument: lowest route", std::nullopt, {a, b}, b},
        {"empty clears", a, {}, std::nullopt},
    };
    for (const Case& k : cases) {
        DataCache cache;
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        for (const SymbolID& id : k.known) {
            // The values are null on purpose: the choice is made from the keys alone and must not
            // touch the instrument behind them.
            symbols->setValue(nullptr, id);
        }
        cache.symbolsDictionary.set(symbols);
        auto settings = test::sessionSettings();
        settings->pCurrentSymbolId = k.stored;
        EXPECT_EQ(settings->currentSymbol(cache), k.expected) << k.name;
        // The outcome is also written back, so later reads of the field agree with the answer
        // given here.
        EXPECT_EQ(settings->pCurrentSymbolId, k.expected) << k.name;
    }
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

// A snapshot needs four things at once: a main account, its rule that allows change logging, the
// ready status and a new version. The first row meets them all, and the next three each lack one.
TEST(SettingsSnapshotTest, ReadyWithChangeLoggingSendsOneSnapshotPerVersion) {
    struct Case {
        const char* name;
        bool mainAccount;
        bool allowChangesLogging;
        SessionStatus status;
        int expectedSnapshots;
    };
    const Case cases[] = {
        {"ready, logging, new version", true, true, SessionStatus::ready, 1},
        {"logging not asked", true, false, SessionStatus::ready, 0},
        {"no main account", false, true, SessionStatus::ready, 0},
        {"not ready", true, true, SessionStatus::connecting, 0},
    };
    for (const Case& c : cases) {
        // connectionStatusChanged() is given only the status, so the account has to be placed in
        // the session's own cache.
        const std::shared_ptr<DataCache> cache = test::session().dataCache();
        ASSERT_TRUE(cache);
        if (c.mainAccount) {
            auto account = std::make_shared<Account>();
            account->accountID = 4;
            account->rules.allowChangesLogging = c.allowChangesLogging;
            cache->setMainUsersAccount(account);
        } else {
            // Set to null explicitly, because this cache is shared and the row depends on there
            // being no main account.
            cache->setMainUsersAccount(nullptr);
        }
        std::vector<std::string> sent;
        // Catches the log texts instead of sending them. The lambda refers to the local vector, so
        // it must be removed before the pass ends.
        LoggingManager::shared().transport = [&sent](const std::string& text) { sent.push_back(text); };
        auto settings = test::sessionSettings();
        std::string recordedVersion;
        // Answers like a version store: the first call finds an empty record, notes "1.0" and says
        // new; later calls find "1.0" and say not new.
        settings->isNewAppVersion = [&recordedVersion] {
            const bool isNew = recordedVersion != "1.0";
            recordedVersion = "1.0";
            return isNew;
        };
        settings->connectionStatusChanged(c.status);
        // The same status again, as after a reconnect. The version is no longer new, so no second
        // snapshot may follow.
        settings->connectionStatusChanged(c.status);
        // Reset before the ASSERT below, which leaves the function on failure and would otherwise
        // keep a lambda that refers to a destroyed vector.
        LoggingManager::shared().transport = nullptr;
        ASSERT_EQ(static_cast<int>(sent.size()), c.expectedSnapshots) << c.name;
        // Only a row that expects a snapshot has a first text to parse; front() on an empty vector
        // is undefined.
        if (c.expectedSnapshots) {
            const auto record = nlohmann::json::parse(sent.front());
            EXPECT_EQ(record["header"], "General settings - snapshot");
            EXPECT_FALSE(record["msgBody"].empty());
        }
        // The log box belongs to the shared session, so its timer is stopped here and does not run
        // on into the next case.
        test::session().logBox().stopSendLogTimer();
        cache->setMainUsersAccount(nullptr);
    }
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

// Fills the session's cache for one test, from empty, and empties it after.
class SessionData {
public:
    // Clears at the start as well, since the cache may still hold what an earlier test put there.
    SessionData() : cache_(test::session().dataCache()) { clear(); }
    ~SessionData() { clear(); }
    // Also resets the session's settings rules to their defaults, which a test may have changed
    // along with the cache.
    void clear() {
        cache_->accountsDictionary.removeAll();
        cache_->accountsByNameDictionary.set({});
        cache_->symbolByName.set({});
        // Null and not an empty dictionary, so code that reads it has to handle both, as
        // addSymbol() does.
        cache_->symbolsDictionary.set(nullptr);
        cache_->availableProductTypes.set({});
        cache_->setMainUsersAccount(nullptr);
        test::session().setSettingsRules(SettingsRules{});
    }
    // Enters the account under its ID and under its name, because look-ups use both. The name
    // follows from the ID: 1001 becomes "account 1001". If several accounts are added as main, the
    // last one stays.
    void addAccount(std::int64_t id, bool main = false, AccountRules rules = {}) {
        auto account = std::make_shared<Account>();
        account->accountID = id;
        account->name = "account " + std::to_string(id);
        account->rules = rules;
        cache_->accountsDictionary.setValue(account, id);
        cache_->accountsByNameDictionary.modify([&](auto& accounts) { accounts[account->name] = account; });
        if (main) {
            cache_->setMainUsersAccount(account);
        }
    }
    // Builds a new dictionary from the old entries plus the new one and then swaps it in. The one
    // already published is not changed, so a reader that still holds it keeps a steady view.
    void addSymbol(const SymbolID& id, const std::string& name) {
        auto symbols = cache_->symbolsDictionary.get();
        auto copy = std::make_shared<DataCache::SymbolDictionary>();
        // After clear() there is no dictionary, and the copy starts empty.
        if (symbols) {
            for (const auto& key : symbols->allKeys()) {
                copy->setValue(symbols->valueForKey(key).value_or(nullptr), key);
            }
        }
        // Only the key counts for these tests, so the instrument itself is null here and in the
        // look-up by name.
        copy->setValue(nullptr, id);
        cache_->symbolsDictionary.set(copy);
        cache_->symbolByName.modify([&](auto& byName) { byName[name] = nullptr; });
    }
    DataCache& cache() { return *cache_; }

private:
    std::shared_ptr<DataCache> cache_;
};

// The keys of the shown properties, in order ("" for labels and lines).
std::vector<std::string> shownKeys(const DynPropertyList& list) {
    std::vector<std::string> keys;
    for (const auto& property : list) {
        // Unlike propertyOf(), this follows each pointer without a check, so the list must not
        // contain null entries.
        if (!property->hidden()) {
            keys.push_back(property->key.value_or(""));
        }
    }
    return keys;
}

// Has the folders but not the BrandingOverride, so a test that changes branding values belongs on
// SettingsTest.
class SettingsGroupsTest : public test::PropertyFolders {};

TEST_F(SettingsGroupsTest, TheSelectorsShowWithTheSessionsAccountsAndInstruments) {
    struct Case {
        const char* name;
        int accounts;
        bool linkedWorkspaces;
        bool symbols;
        const char* first;
        bool accountEnabled;
    };
    // The first shown key tells which selectors are visible. With one account and no instruments
    // both are hidden, and the list starts with a line, hence "". Instruments bring the symbol
    // selector to the front, and a second account puts the account selector before it.
    const Case cases[] = {
        {"one account, no instruments: the line comes first", 1, false, false, "", true},
        {"one account: the instrument comes first", 1, false, true, "general.settings.trading.Symbol", true},
        {"two accounts", 2, false, true, "general.settings.trading.Account", true},
        {"account-linked workspaces fix the account", 2, true, false, "general.settings.trading.Account",
         false},
    };
    for (const Case& c : cases) {
        SessionData data;
        AccountRules rules;
        rules.allowAccountLinkedWorkspace = c.linkedWorkspaces;
        for (int i = 0; i < c.accounts; ++i) {
            // The IDs run from 1001, and the first account is the main one.
            data.addAccount(1001 + i, i == 0, rules);
        }
        if (c.symbols) {
            data.addSymbol(SymbolID(5, 1, false, 50), "EURUSD");
        }
        auto settings = test::sessionSettings();
        DynPropertyList list;
        settings->buildTradingDefaultsProperties(list);
        // Stops here on an empty list, since front() on the next line needs at least one entry.
        ASSERT_FALSE(shownKeys(list).empty());
        EXPECT_EQ(shownKeys(list).front(), c.first) << c.name;
        auto account = propertyOf<SelectAccountDynProperty>(list, "general.settings.trading.Account");
        // Found even with one account: the selector is then hidden, not left out of the list.
        ASSERT_TRUE(account);
        // Nothing was stored, so the value is the main account.
        EXPECT_EQ(account->value(), 1001) << c.name;
        EXPECT_EQ(account->enable(), c.accountEnabled) << c.name;
        // Calls the selection handler directly. In the rows with one account 1002 is not in the
        // cache, and it is stored all the same: the handler does not check it, and
        // tradingAccount() deals with unknown IDs later.
        account->accountSelected(1002);
        EXPECT_EQ(settings->pTradingAccountId, std::optional<std::int64_t>(1002)) << c.name;
        auto symbol = propertyOf<SelectSymbolDynProperty>(list, "general.settings.trading.Symbol");
        ASSERT_TRUE(symbol);
        // With nothing stored, an instrument is preselected exactly when the cache has one.
        EXPECT_EQ(symbol->value().has_value(), c.symbols) << c.name;
    }
}

TEST_F(SettingsGroupsTest, TheProductTypePopUpFollowsTheOfferedTypes) {
    struct Case {
        const char* name;
        std::set<ProductType> available;
        ProductType stored;
        bool allowed;
        std::vector<std::string> items;
        int selected;
    };
    // The pop-up appears when there is something other than general to offer. In the last row four
    // types are available but three are listed: corporateAction is left out, and the rest come in
    // a fixed order, whatever the order given. The stored delivery is then at position 1.
    const Case cases[] = {
        {"none offered", {}, ProductType::general, false, {}, 0},
        {"only general", {ProductType::general}, ProductType::general, false, {}, 0},
        {"only intraday",
         {ProductType::intraday},
         ProductType::general,
         true,
         {"symbolInfo.ProductType.intraday"},
         0},
        {"three, in the fixed order, with the stored one",
         {ProductType::intradayDelivery, ProductType::general, ProductType::corporateAction,
          ProductType::delivery},
         ProductType::delivery,
         true,
         {"symbolInfo.ProductType.general", "symbolInfo.ProductType.delivery",
          "symbolInfo.ProductType.intradayDelivery"},
         1},
    };
    for (const Case& c : cases) {
        SessionData data;
        data.cache().availableProductTypes.set(c.available);
        auto settings = test::sessionSettings();
        // Set before the list is built, because the pop-up takes its selected position from it.
        settings->tCurrentProductType = c.stored;
        DynPropertyList list;
        settings->buildTradingDefaultsProperties(list);
        EXPECT_EQ(settings->allowProductTypeControl, c.allowed) << c.name;
        auto popUp = propertyOf<PopUpDynProperty>(list, "general.settings.trading.ProductTypeDefault");
        ASSERT_EQ(popUp != nullptr, !c.items.empty()) << c.name;
        if (!popUp) {
            // Without a pop-up the rest does not apply; the loop goes on with the next case.
            continue;
        }
        EXPECT_EQ(popUp->itemKeys, c.items) << c.name;
        EXPECT_EQ(popUp->value(), c.selected) << c.name;
        // Chooses the last item and checks that its position is turned back into the right type:
        // position 2 of three is intradayDelivery, and position 0 of one is intraday, not the
        // first type of the full list.
        popUp->setValue(static_cast<int>(c.items.size()) - 1);
        EXPECT_EQ(settings->tCurrentProductType,
                  c.items.size() == 1 ? ProductType::intraday : ProductType::intradayDelivery)
            << c.name;
    }
}

TEST_F(SettingsGroupsTest, TheAccountsRulesDecideWhichConfirmationsAndWarningsShow) {
    struct Case {
        const char* name;
        bool main;
        bool alorts;
        bool products;
        bool maxLot;
        std::vector<std::string> confirmations;
        std::vector<std::string> warnings;
    };
    // The confirmations shown in every case. The leading "" is a label or line that stands before
    // them.
    const std::vector<std::string> trading = {"",
                                              "general.settings.confirm.OrderPlacement",
                                              "general.settings.confirm.OrderCancelation",
                                              "general.settings.confirm.OrderModifications",
                                              "general.settings.confirm.PositionClosing",
                                              "general.settings.confirm.PositionReversing"};
    // Works on a copy, so the shared base list stays the same for the other rows.
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> keys = trading;
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    const std::string identical = "general.settings.warning.identicalSubsequentOrderIsPlaced";
    const std::string aggressive = "general.settings.warning.aggressiveOrder";
    // The account's rules add confirmations at the end, and products bring a label or line of
    // their own, hence the extra "". The lot check comes from the session's rules and not from the
    // account, and its warning stands between the other two, so the order is checked as well.
    const Case cases[] = {
        {"no main account", false, true, true, false, trading, {identical, aggressive}},
        {"alerts",
         true,
         true,
         false,
         false,
         with({"general.settings.confirm.AlortRemoving"}),
         {identical, aggressive}},
        {"products",
         true,
         false,
         true,
         false,
         with({"", "general.settings.confirm.showInfoSubscribeUnsubscribe"}),
         {identical, aggressive}},
        {"the maximal lot checked on closing",
         true,
         false,
         false,
         true,
         trading,
         {identical, "general.settings.warning.quantityToCloseMoreMaxLot", aggressive}},
    };
    for (const Case& c : cases) {
        SessionData data;
        // Without a main account the flags of the row are not used. The first row has products set
        // to true and still expects the plain list.
        if (c.main) {
            AccountRules rules;
            rules.allowAlorts = c.alorts;
            rules.allowProducts = c.products;
            data.addAccount(1001, true, rules);
        }
        SettingsRules settingsRules;
        settingsRules.validateMaxLotCloseOrder = c.maxLot;
        // Set before the settings are made; SessionData puts the default rules back when the pass
        // ends.
        test::session().setSettingsRules(settingsRules);
        auto settings = test::sessionSettings();
        DynPropertyList confirmations;
        settings->buildConfirmationProperties(confirmations);
        EXPECT_EQ(shownKeys(confirmations), c.confirmations) << c.name;
        DynPropertyList warnings;
        settings->buildWarningProperties(warnings);
        EXPECT_EQ(shownKeys(warnings), c.warnings) << c.name;
    }
}

// Builds a product the way the messages do: one gives it its name and default flag, the other the
// answer to a subscription request. The answer carries the product's own ID.
std::shared_ptr<const Product> notificationProduct(std::int32_t id, const std::string& name, bool isDefault,
                                                   ProductRequestType requestType) {
    auto product = std::make_shared<Product>(id);
    ProductMessage message;
    message.name = name;
    message.isDefault = isDefault;
    product->update(message);
    ProductSubscriptionManagementResponseMessage answer;
    answer.productID = id;
    answer.productRequestType = requestType;
    product->applySubscriptionResponse(answer);
    return product;
}

TEST_F(SettingsGroupsTest, ANotificationBoxFollowsItsProductNeverTheTap) {
    auto settings = test::sessionSettings();
    // A source given by the test takes the place of the real product list, so the result does not
    // depend on the session.
    settings->notificationProductsSource = [] {
        return std::vector<std::shared_ptr<const Product>>{
            notificationProduct(4, "Margin news", false, ProductRequestType::subscribe),
            notificationProduct(9, "Daily report", true, ProductRequestType::unsubscribe)};
    };
    DynPropertyList list;
    settings->buildNotificationProperties(list);
    ASSERT_EQ(list.size(), 2u);
    auto margin = std::dynamic_pointer_cast<BoolDynProperty>(list[0]);
    auto daily = std::dynamic_pointer_cast<BoolDynProperty>(list[1]);
    ASSERT_TRUE(margin && daily);
    // The row is identified by the product: its key is the product's name and its id the product's
    // ID.
    EXPECT_EQ(margin->key, "Margin news");
    EXPECT_EQ(margin->id, 4);
    EXPECT_EQ(margin->groupID, EPropertyGroupID::notifications);
    // The box is ticked because the product is subscribed, and can be changed because it is not a
    // default one. The daily report is the opposite on both counts.
    EXPECT_TRUE(margin->value());
    EXPECT_TRUE(margin->enable());
    EXPECT_FALSE(daily->value());
    EXPECT_FALSE(daily->enable());

    daily->tap(true);
    EXPECT_FALSE(daily->value()) << "no handler: nothing happens";
    std::vector<std::int32_t> handed;
    // The tapped product arrives in a std::any. The pointer form of any_cast gives null for
    // another type instead of throwing, and the type must match exactly, including the const.
    settings->closureAny = [&handed](const std::any& value) {
        if (const auto* product = std::any_cast<std::shared_ptr<const Product>>(&value)) {
            handed.push_back((*product)->productID());
        }
    };
    margin->tap(false);
    // The tap asked for off, but the product is still subscribed, so the box stays on. The tap
    // only hands the product to the handler; the box changes with the subscription.
    EXPECT_TRUE(margin->value());
    EXPECT_EQ(handed, std::vector<std::int32_t>{4});
}

TEST_F(SettingsGroupsTest, ThePreferencesListAddsTheSoundsAndTheNewsLabel) {
    SoundManager sounds(SoundManager::Branding{true, false}, NotificationCenter::defaultCenter(), nullptr);
    SoundManager::install(&sounds);
    auto settings = test::sessionSettings();
    settings->notificationProductsSource = [] {
        return std::vector<std::shared_ptr<const Product>>{
            notificationProduct(4, "Margin news", false, ProductRequestType::subscribe)};
    };
    const DynPropertyList all = settings->allProperties();
    std::vector<EPropertyGroupID> groups;
    for (const auto& property : all) {
        // Notes a group only when it differs from the one before, so a run of rows counts once.
        // general therefore appears twice: at the start, and again for the sound switches after
        // the view group.
        if (groups.empty() || groups.back() != property->groupID) {
            groups.push_back(property->groupID);
        }
    }
    EXPECT_EQ(groups,
              (std::vector<EPropertyGroupID>{EPropertyGroupID::general, EPropertyGroupID::view,
                                             EPropertyGroupID::general, EPropertyGroupID::tradingDefaults,
                                             EPropertyGroupID::confirmations, EPropertyGroupID::warnings,
                                             EPropertyGroupID::rss, EPropertyGroupID::notifications}));
    const auto rss = std::count_if(all.begin(), all.end(), [](const auto& property) {
        return property->groupID == EPropertyGroupID::rss;
    });
    EXPECT_EQ(rss, 1);
    // Both sound switches, after the view group.
    ASSERT_EQ(sounds.dynProperties.size(), 2U);
    for (const auto& sound : sounds.dynProperties) {
        // Compares pointers: the list must hold the sound manager's own properties, since a tap on
        // a copy would not reach it.
        EXPECT_NE(std::find(all.begin(), all.end(), sound), all.end()) << sound->key.value_or("");
    }
    // allProperties() is the ordinary list plus one news label plus the two sound switches, so
    // three more with nothing doubled.
    EXPECT_EQ(all.size(), settings->getProperties().size() + 1 + sounds.dynProperties.size());

    // The launch reads the switches again from their file, after whatever
    // emptied the folders at start.
    const auto allOff = std::dynamic_pointer_cast<BoolDynProperty>(sounds.dynProperties[0]);
    ASSERT_NE(allOff, nullptr);
    // Makes the file and the memory differ: on is saved, then the switch is turned off without
    // saving. Only a real read of the file can bring it back on.
    allOff->tap(true);
    sounds.save(settings->propertyManager());
    allOff->tap(false);
    ASSERT_FALSE(sounds.shouldDisableAllSounds);
    settings->applyLaunchPreferences();
    EXPECT_TRUE(sounds.shouldDisableAllSounds);
    SoundManager::install(nullptr);
}

TEST_F(SettingsGroupsTest, TheTradingAccountAndInstrumentAreRestoredBeforeTheFirstLogin) {
    const SymbolID instrument(5, 1, false, 50);
    {
        // Lives in an inner block so that its destructor empties the cache before the second
        // object is made.
        SessionData data;
        data.addAccount(1001, true);
        data.addAccount(1002);
        data.addSymbol(SymbolID(2, 1, false, 20), "AUDUSD");
        data.addSymbol(instrument, "EURUSD");
        auto first = test::sessionSettings();
        // Both choices differ from what the fallbacks would give, which are the main account 1001
        // and AUDUSD with the lower instrument id. A restored value can therefore not be mistaken
        // for a fallback.
        first->pTradingAccountId = 1002;
        first->pCurrentSymbolId = instrument;
        first->save();
    }
    // The cache is empty again, as at start; a save before the login keeps them.
    auto second = test::sessionSettings();
    second->load();
    EXPECT_EQ(second->pTradingAccountId, std::optional<std::int64_t>(1002));
    EXPECT_EQ(second->pCurrentSymbolId, instrument);
    // currentSymbol() clears the stored choice when there are no instruments, so a save at this
    // point must write the stored values without going through that fallback. The third object
    // shows that it does.
    second->save();
    auto third = test::sessionSettings();
    third->load();
    EXPECT_EQ(third->pTradingAccountId, std::optional<std::int64_t>(1002));
    EXPECT_EQ(third->pCurrentSymbolId, instrument);
}

TEST_F(SettingsGroupsTest, AnOrderFormsSelectorsLeaveTheApplicationsChoicesAlone) {
    const SymbolID chosen(5, 1, false, 50);
    const SymbolID formInstrument(2, 1, false, 20);
    SessionData data;
    data.addAccount(1001, true);
    data.addAccount(1002);
    data.addSymbol(chosen, "EURUSD");
    data.addSymbol(formInstrument, "AUDUSD");
    // A separate object stands for the application's settings; its two choices are set to values
    // that differ from the form's.
    const std::shared_ptr<Settings> own = Settings::makeForTesting();
    Settings& settings = *own;
    const auto keptAccount = settings.pTradingAccountId;
    const auto keptSymbol = settings.pCurrentSymbolId;
    settings.pTradingAccountId = 1001;
    settings.pCurrentSymbolId = chosen;

    // Start values that no account or instrument in this test has, so a change shows that the
    // form's handler was called.
    std::int64_t formAccount = -1;
    std::optional<SymbolID> formSymbol;
    // The form's panel hands its selectors the session's look-ups.
    const SessionLookups lookups = test::testSettingsSession().lookups;
    // Makes the two selectors of an order form. Their handlers write to the local variables and
    // not to the settings, so whatever changes the settings would have to come from saving or
    // restoring.
    const auto form = [&](std::int64_t account, std::optional<SymbolID> symbol) {
        auto accountRow = std::make_shared<SelectAccountDynProperty>(
            account, "panel.newOrderEntry.accountLabel", "", "", EPropertyGroupID::general,
            EPropertySubGroupID::view, PropertyType::account, AccountLookupSubType::all,
            [&formAccount](std::int64_t id) { formAccount = id; });
        auto symbolRow = std::make_shared<SelectSymbolDynProperty>(
            symbol, "panel.newOrderEntry.instrumentLabel", "", "", EPropertyGroupID::general,
            EPropertySubGroupID::view, PropertyType::symbol,
            [&formSymbol](const std::optional<SymbolID>& id) { formSymbol = id; });
        accountRow->lookups = lookups;
        symbolRow->lookups = lookups;
        return DynPropertyList{accountRow, symbolRow};
    };
    // Saved and restored as a panel's settings are: filed, written as JSON,
    // read back and copied into a new form.
    PropertyManager manager;
    PropertyObject saved;
    ASSERT_TRUE(manager.makePropertyObject(form(1002, formInstrument), saved));
    // Goes through real text, so a value that JSON cannot carry would be lost here as it would be
    // in a file.
    const nlohmann::json text = nlohmann::json::parse(saved.toJson().dump());
    // Applied to a new form that starts without choices, so what the handlers receive can come
    // only from the saved object.
    manager.applyPropertyObject(PropertyObject::fromJson(text), form(-1, std::nullopt), false);

    // The form takes its own choices back; the application's stay.
    EXPECT_EQ(formAccount, 1002);
    EXPECT_EQ(formSymbol, formInstrument);
    EXPECT_EQ(settings.pTradingAccountId, std::optional<std::int64_t>(1001));
    EXPECT_EQ(settings.pCurrentSymbolId, chosen);
    // Puts the object's earlier values back, whatever the form did in between.
    settings.pTradingAccountId = keptAccount;
    settings.pCurrentSymbolId = keptSymbol;
}

TEST_F(SettingsGroupsTest, AManagersPropertiesGoToTheUserFolderUnlessAnotherIsGiven) {
    auto settings = test::sessionSettings();
    // With no folder given, the file goes to the user folder; the second call names the general
    // folder. The file name is the same, so the folder alone tells the two results apart.
    Settings::saveManagerProperties(*settings, std::nullopt, settings->propertyManager());
    EXPECT_TRUE(std::filesystem::exists(data / "UserProperties" / "PropertiesSettings.json"));
    Settings::saveManagerProperties(*settings, generalPropertiesFolder(), settings->propertyManager());
    EXPECT_TRUE(std::filesystem::exists(data / "GeneralProperties" / "PropertiesSettings.json"));
}

TEST(SettingsThemeTest, TheDefaultThemeIsDark) {
    // No load() has run, so this is the theme a new settings object starts with.
    EXPECT_EQ(test::sessionSettings()->defaultColorTheme(), ColorTheme::dark);
}

// The view group's theme switch: a choice sets the theme in force and tells
// the application once, the same choice again tells nothing, and the choice
// is kept with the settings.
TEST_F(SettingsTest, TheThemeSwitchAppliesTheChoiceAndKeepsIt) {
    auto settings = test::sessionSettings();
    // Both settings objects below use this centre, so the count runs on from the first to the
    // second.
    const auto center = std::make_shared<NotificationCenter>();
    settings->setNotifications(center);
    int posts = 0;
    auto observer =
        observe(center, Settings::colorThemeNotification(), [&](const Notification&) { ++posts; });
    DynPropertyList list = settings->getProperties();
    auto theme = propertyOf<IntPopUpDynProperty>(list, "general.settings.view.colorTheme");
    ASSERT_TRUE(theme);
    // The pop-up works with the theme's raw number, so values are converted on the way in and
    // compared as numbers.
    EXPECT_EQ(theme->value(), rawValue(ColorTheme::dark));
    theme->setValue(rawValue(ColorTheme::light));
    EXPECT_EQ(settings->defaultColorTheme(), ColorTheme::light);
    EXPECT_EQ(posts, 1);
    theme->setValue(rawValue(ColorTheme::light));
    EXPECT_EQ(posts, 1) << "the theme in force is not applied again";
    settings->save();

    auto second = test::sessionSettings();
    // Set before load(), as the post is expected during it.
    second->setNotifications(center);
    second->load();
    EXPECT_EQ(second->defaultColorTheme(), ColorTheme::light);
    // The second object starts with dark and reads light from the file. That is a change, so it
    // posts once more and the count goes from 1 to 2.
    EXPECT_EQ(posts, 2) << "the kept choice is applied at start-up";
}

} // namespace
} // namespace quantelo
