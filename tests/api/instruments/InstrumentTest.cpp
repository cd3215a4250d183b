/*
 * Checks how an instrument takes in messages, finds related records and answers questions about
 * its type. Data enters through merge() or through pseudo(), and what the instrument cannot hold
 * itself, such as its base instrument or its industry list, is looked up in a directory set
 * beforehand. The tests fill a fake directory step by step, because the moment at which an entry
 * appears decides what a lookup gives. Base instrument results are kept after the first success,
 * while the industry text follows later changes of the directory.
 */
#include "instruments/Instrument.h"

#include "foundation/locale/AppLocale.h"
#include "messages/InstrumentMessages.h"
#include "support/FakeInstrumentDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quantelo {
namespace {

// Unset values are marked in different ways: -100 for the session id, -1 for the session status
// and the dates, and NaN for the tick size and cost. Code that tests for "not set" must use the
// marker of the field at hand.
TEST(InstrumentTest, NewInstrumentDefaults) {
    const Instrument instrument;
    EXPECT_EQ(instrument.type, KXInstrumentType::unknown);
    EXPECT_EQ(instrument.tradeSessionID, -100);
    EXPECT_EQ(instrument.tradeSessionStatusId, -1);
    EXPECT_EQ(instrument.maturityDateValue, -1);
    EXPECT_EQ(instrument.issueDate, -1);
    EXPECT_EQ(instrument.lastTradeDateValue, -1);
    // NaN is unequal to itself, so a plain comparison could not check this default.
    EXPECT_TRUE(std::isnan(instrument.iTickSize));
    EXPECT_TRUE(std::isnan(instrument.iTickCost));
    EXPECT_EQ(instrument.baseAssetPrecision, 2);
    EXPECT_EQ(instrument.quoteAssetPrecision, 2);
    EXPECT_TRUE(instrument.allowExerciseForITMOption);
    EXPECT_EQ(instrument.optionTradingStyle, OptionTradingStyle::future);
    EXPECT_EQ(instrument.swapMeasure, SwapMeasureType::percent);
}

// The trade routes {1, 2} and the info route {2} overlap on purpose: their union in routeIDs must
// hold 2 once.
InstrumentMessage fullMessage() {
    InstrumentMessage message;
    message.instrumentID = 11;
    message.tradableID = 5001;
    message.name = "EUR/USD";
    message.groupId = 4;
    message.tradeSessionId = 3;
    message.tradeSessionStatusId = 6;
    message.tradeRouteIDs = std::vector<std::int32_t>{1, 2};
    message.infoRouteIDs = std::vector<std::int32_t>{2};
    message.minimalLot = 0.01;
    message.couponRateValue = 1.5;
    message.lastTradeDateValue = 1000;
    message.type = KXInstrumentType::forex;
    message.extendedFields.set("Lot size", "100");
    message.extendedFields.set("Token", "a");
    return message;
}

// A later message that carries little keeps what it does not carry, except the
// two values every message carries, and adds its routes to routeIDs.
TEST(InstrumentTest, MergeKeepsAbsentFieldsAndUnitesRouteIds) {
    Instrument instrument;
    // Set by hand so that the merge has something to clear: a real message ends the pseudo state.
    instrument.isPseudo = true;
    instrument.merge(fullMessage());
    EXPECT_FALSE(instrument.isPseudo);

    // Carries an id, one new trade route and one extended field. Everything else is left out,
    // which shows field by field what a merge keeps.
    InstrumentMessage later;
    later.instrumentID = 11;
    later.tradeRouteIDs = std::vector<std::int32_t>{3};
    later.extendedFields.set("token", "b");
    instrument.merge(later);

    EXPECT_EQ(instrument.tradableID, 5001) << "a message without a tradable id keeps the known one";
    EXPECT_EQ(instrument.name, "EUR/USD");
    EXPECT_EQ(instrument.instrumentGroupID, 4);
    EXPECT_EQ(instrument.tradeSessionID, 3);
    EXPECT_EQ(instrument.tradeSessionStatusId, 6);
    EXPECT_EQ(instrument.minimalLot, 0.01);
    EXPECT_EQ(instrument.type, KXInstrumentType::forex);
    EXPECT_EQ(instrument.infoRouteIDs, std::vector<std::int32_t>{2});
    // The two route containers differ: tradeRouteIDs is replaced by {3}, while routeIDs gathers
    // {1, 2} from the first message and 3 from the second.
    EXPECT_EQ(instrument.tradeRouteIDs, std::vector<std::int32_t>{3});
    EXPECT_EQ(instrument.routeIDs, (std::set<std::int32_t>{1, 2, 3}));
    // The coupon rate goes from 1.5 to a present NaN, not to an empty optional. Readers have to
    // check for both; the test for presence comes first so that the value can be dereferenced.
    EXPECT_TRUE(instrument.couponRateValue && std::isnan(*instrument.couponRateValue)) << "always taken";
    EXPECT_EQ(instrument.lastTradeDateValue, -1) << "always taken";
    ASSERT_NE(instrument.extendedFields.find("Token"), nullptr);
    // The second message wrote "token" in lower case and still replaced the value of "Token", so
    // extended field names match without regard to case.
    EXPECT_EQ(*instrument.extendedFields.find("Token"), "b");
    ASSERT_NE(instrument.extendedFields.find("Lot size"), nullptr);
    EXPECT_EQ(*instrument.extendedFields.find("Lot size"), "100");
}

TEST(InstrumentTest, ExpirationGroupsKeepTheirOptionContracts) {
    auto contract = [](std::int64_t contractID, std::int64_t optionID) {
        auto made = std::make_shared<OptionContractGroup>();
        made->contractID = contractID;
        made->optionContractId = optionID;
        return made;
    };
    // The group's contractID is the key that ties option contracts to it. Contract 1 names 100 and
    // is filed under March; contract 2 names 999, which has no group.
    ExpirationDateGroup march;
    march.contractID = 100;
    march.name = "March";
    InstrumentMessage first;
    first.expirationGroups = std::vector<ExpirationDateGroup>{march};
    first.optionContracts =
        std::vector<std::shared_ptr<OptionContractGroup>>{contract(100, 1), contract(999, 2)};
    Instrument instrument;
    instrument.merge(first);
    // Checked with count() first, because operator[] on a map would create a missing group and
    // hide its absence.
    ASSERT_EQ(instrument.expirationGroupsByContractID.count(100), 1u);
    EXPECT_EQ(instrument.expirationGroupsByContractID[100].optionContractDictionary.size(), 1u)
        << "a contract without its expiration is dropped";

    ExpirationDateGroup marchAgain;
    marchAgain.contractID = 100;
    marchAgain.name = "March 2";
    ExpirationDateGroup june;
    june.contractID = 200;
    // Brings groups but no option contracts. March is renamed in place and must keep option 1 from
    // the first merge, and June is added beside it.
    InstrumentMessage second;
    second.expirationGroups = std::vector<ExpirationDateGroup>{marchAgain, june};
    instrument.merge(second);
    EXPECT_EQ(instrument.expirationGroupsByContractID[100].name, "March 2");
    EXPECT_EQ(instrument.expirationGroupsByContractID[100].optionContractDictionary.count(1), 1u);
    EXPECT_EQ(instrument.expirationGroupsByContractID.size(), 2u);
}

TEST(InstrumentTest, BaseInstrumentIsLookedUpUntilFoundThenKept) {
    test::FakeDirectory directory;
    Instrument option;
    option.setDirectory(directory.directory);
    option.baseInstrumentID = 42;
    // A failed lookup gives an empty name but no exchange value at all. It is not remembered, so
    // the same instrument finds its base once the directory has it.
    EXPECT_EQ(option.baseInstrumentName(), "");
    EXPECT_FALSE(option.baseInstrumentExchange());

    auto base = std::make_shared<Instrument>();
    base->instrumentID = 42;
    base->tradableID = 4200;
    base->name = "ES";
    base->tradingEx = "CME";
    base->countryID = 7;
    directory->instruments[42] = base;
    EXPECT_EQ(option.baseInstrumentName(), "ES");
    EXPECT_EQ(option.baseInstrumentExchange(), "CME");
    EXPECT_EQ(option.baseInstrumentCountryID(), 7);

    // Found once, kept: neither a removal nor a new base id clears it.
    directory->instruments.clear();
    // With the directory emptied and the id changed to 43, only the kept pointer can still answer
    // with instrument 42.
    option.baseInstrumentID = 43;
    EXPECT_EQ(option.baseInstrument(), base);
    EXPECT_EQ(option.baseInstrumentName(), "ES");
    // A copy keeps the cache.
    const Instrument copy = option;
    EXPECT_EQ(copy.baseInstrumentName(), "ES");
}

// No directory is set here. The name and exchange of the base come from the underlier texts of the
// record, although baseInstrumentID is 8 and no instrument 8 can be found.
TEST(InstrumentTest, PseudoInstrumentShowsItsUnderlierWithoutItsRecord) {
    InstrumentInfoGroup record;
    record.instrumentID = 9;
    record.tradableID = 900;
    record.name = "AAPL 200C";
    record.underlier = "AAPL";
    record.underlierTradingExchange = "NASDAQ";
    record.baseInstrumentID = 8;
    const Instrument pseudo = Instrument::pseudo(record);
    EXPECT_TRUE(pseudo.isPseudo);
    EXPECT_EQ(pseudo.instrumentID, 9);
    EXPECT_EQ(pseudo.tradableID, 900);
    EXPECT_EQ(pseudo.baseInstrumentName(), "AAPL");
    EXPECT_EQ(pseudo.baseInstrumentExchange(), "NASDAQ");
}

TEST(InstrumentTest, IndustryComesFromTheCustomListInTheCurrentLanguage) {
    test::FakeDirectory directory;
    Instrument instrument;
    instrument.setDirectory(directory.directory);
    instrument.oldSupportIndustry = "Banks";
    EXPECT_EQ(instrument.industry(), "Banks") << "no id: the old text";

    // From here on the id decides. The old text does not stand in for a list that cannot be found.
    instrument.industryID = 5;
    EXPECT_FALSE(instrument.industry()) << "an id without its list: none, even with the old text";

    auto list = std::make_shared<CustomInstrumentList>();
    list->id = 5;
    list->name = "Financials";
    directory->customLists[5] = list;
    EXPECT_EQ(instrument.industry(), "Financials");

    // A new list object takes the place of the old one under id 5. The next call must show its
    // text, so the industry name may not be cached in the instrument.
    auto localized = std::make_shared<CustomInstrumentList>(*list);
    // The entry is filed under whatever language is current, so the result does not depend on the
    // language the tests run in.
    const std::string code(AppLocale::current().code());
    localized->localizationMap.emplace(code, InstrumentLocalizationGroup("Finanzen", "", code));
    directory->customLists[5] = localized;
    EXPECT_EQ(instrument.industry(), "Finanzen");

    instrument.sectorID = 6;
    EXPECT_FALSE(instrument.sector());
}

// The three tests overlap but none contains another: futures pass the first two, options and
// forwards only the second, and equities only the third. Of the two CFD types, cfdFutures passes
// isFuturesOrEquityCfd() and cfdEquities does not. Forex passes none of them.
TEST(InstrumentTest, TypeTests) {
    using K = KXInstrumentType;
    struct Case {
        K type;
        bool futuresOrCfd;
        bool futuresOptionsOrForward;
        bool equitiesOrCfd;
    };
    const std::vector<Case> cases = {
        {K::futures, true, true, false},      {K::cfdFutures, true, true, false},
        {K::cfdEquities, false, false, true}, {K::equities, false, false, true},
        {K::options, false, true, false},     {K::forward, false, true, false},
        {K::forex, false, false, false},
    };
    for (const auto& c : cases) {
        Instrument instrument;
        instrument.type = c.type;
        EXPECT_EQ(instrument.isFuturesOrEquityCfd(), c.futuresOrCfd) << static_cast<int>(c.type);
        EXPECT_EQ(instrument.isFuturesOptionsOrForward(), c.futuresOptionsOrForward)
            << static_cast<int>(c.type);
        EXPECT_EQ(instrument.isEquitiesOrEquityCfd(), c.equitiesOrCfd) << static_cast<int>(c.type);
    }
}

// Two instruments with the id 1 are equal even with different names, so equality cannot tell
// whether an instrument's data has changed.
TEST(InstrumentTest, SameInstrumentByIdAlone) {
    Instrument a;
    a.instrumentID = 1;
    a.name = "A";
    Instrument b;
    b.instrumentID = 1;
    b.name = "B";
    EXPECT_EQ(a, b);
    b.instrumentID = 2;
    EXPECT_FALSE(a == b);
}

} // namespace
} // namespace quantelo
