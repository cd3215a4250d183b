/*
 * Checks how the adapter turns a symbol into the labelled groups of an information table. The
 * fixture holds an environment whose directory of instruments, contracts and sessions the tests
 * fill first; a test then makes an adapter with a fixed moment and hands it a symbol. Symbols go
 * in either through the full update, which returns the groups to display, or through a single
 * group builder, which shows rows before that selection. Rows are read back as pairs of label and
 * value and compared with localised texts. Directory entries and the adapter's lookups must be in
 * place before the update or build that reads them.
 */
#include "info/symbolinfo/SymbolInfoTableAdapter.h"

#include "SymbolInfoTestSupport.h"

#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "protocol/LocalizationSettings.h"
#include "tables/engine/model/ColumnItem.h"

#include <gtest/gtest.h>

#include <set>

namespace quantelo {
namespace {

using test::Rows;
using test::rowsOf;
using test::valueOf;
using T = KXInstrumentType;
using test::kHour;

// GoogleTest constructs a new fixture for each test, so sessions and instruments put into the
// environment by one test are gone in the next. Within a test they stay, which is why the loops
// below overwrite or erase them for each case.
class SymbolInfoTableAdapterTest : public ::testing::Test {
protected:
    // The adapter is given this environment's account, and the tests change its directory
    // directly. The numbers used as keys there must match those stored in the symbols, such as 5
    // for a trade session.
    test::SymbolInfoEnvironment world;
    // A moment that is no holiday: Wednesday 6 March 2024, midday.
    Date now = test::localNoon(2024, 3, 6);

    // Runs the full update. The groups come back by value, so a test can alter them, as the open
    // state test does, without touching the groups the adapter owns.
    std::vector<TableGroup> refill(SymbolInfoTableAdapter& adapter,
                                   const std::shared_ptr<SymbolInfo>& symbol) {
        return adapter.updateSymbol(symbol, *world.account);
    }
};

TEST_F(SymbolInfoTableAdapterTest, MakesEightyThreeLabelledRowsSixOpenGroupsAndTwoLeftColumns) {
    const auto adapter = test::makeAdapter();
    // Collects addresses, not contents: if two specs led to the same row object, the set would
    // hold fewer than 83 entries although every lookup succeeded.
    std::set<const DualRowItem*> distinct;
    for (const auto& spec : symbolInfoRowSpecs()) {
        const auto& row = adapter->row(spec.row);
        // An assertion, because the lines after it dereference the row. The label key in the
        // message tells which spec has no row.
        ASSERT_TRUE(row) << spec.labelKey;
        distinct.insert(row.get());
        EXPECT_EQ(row->line()->name, localized(spec.labelKey));
        // The row's key is its localised name and not the untranslated label key, so two rows
        // whose labels translate alike also have equal keys.
        EXPECT_EQ(row->line()->key, row->line()->name);
        // A missing tooltip and an empty one count as the same here: both sides fall back to an
        // empty string.
        EXPECT_EQ(row->line()->overview.value_or(std::string()),
                  spec.tooltipKey ? localized(*spec.tooltipKey) : std::string());
    }
    EXPECT_EQ(distinct.size(), 83u);
    // The spec table is indexed by the enumerator's value, so its order must follow the enum. An
    // entry added or dropped ahead of this one in just one of the two would shift the position and
    // fail here.
    EXPECT_EQ(symbolInfoRowSpecs()[static_cast<std::size_t>(SymbolInfoRow::generalShortTermASMFlag)].row,
              SymbolInfoRow::generalShortTermASMFlag);
    std::set<std::uint64_t> identities;
    // Points at the adapter's own groups before any symbol was given: they start open and without
    // rows.
    for (const TableGroup* group :
         {&adapter->generalTableGroup, &adapter->tradeSessionTableGroup, &adapter->tradingInfoTableGroup,
          &adapter->rebatesTableGroup, &adapter->feesTableGroup, &adapter->marginReqTableGroup}) {
        EXPECT_TRUE(group->isOpen);
        EXPECT_TRUE(group->objects.empty());
        identities.insert(group->identity);
    }
    EXPECT_EQ(identities.size(), 6u) << "a click must find its own group";
    const auto& columns = adapter->columnsDictionary.orderedColumns();
    // Stops the test on a wrong count, since the next lines index both columns.
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0]->identifier, "panel.dualRow.name");
    EXPECT_EQ(columns[1]->identifier, "panel.dualRow.value");
    EXPECT_EQ(columns[0]->width, 70);
    EXPECT_EQ(columns[1]->width, 100);
    for (const auto& column : columns) {
        // The alignment is optional, so its presence is tested before its value. Only the left bit
        // is looked at; a vertical flag may be combined with it.
        EXPECT_TRUE(column->alignment && (*column->alignment & Qt::AlignLeft));
        ASSERT_TRUE(column->font);
        EXPECT_EQ(column->font->pixelSize(), 11);
    }
    EXPECT_TRUE(adapter->arrayRowItems.empty());
    EXPECT_EQ(adapter->infinitySymbol, "\u221E");
}

// The forbidden-row rule over the general rows and a schedule of one
// period: labels are compared as localised texts, in any group.
TEST_F(SymbolInfoTableAdapterTest, ForbiddenTextsHideRowsAndGroupsLeftEmptyAreNotShown) {
    // Session number 5 ties the instrument to the session installed in the loop below. The symbol
    // is built once and serves all cases, because only the session and the forbidden texts vary.
    const auto equity =
        world.symbol(T::equities, [](Instrument& instrument) { instrument.tradeSessionID = 5; });
    // The fixture's moment is local noon, so twelve hours earlier is the start of that day.
    // Periods are offsets from it: 9 * kHour to 17 * kHour means 9:00 to 17:00.
    const std::int64_t dayStart = millisecondsSince1970(now) - 12 * kHour;
    struct Case {
        const char* title;
        // Holds localisation keys, not the visible texts. The hiding works on the text a key
        // translates to, so one entry can also hit a period that merely has that name.
        std::vector<std::string> forbidden;
        std::string periodName;
        // Lists the general rows that must disappear. Those of the five probed labels that are not
        // listed must remain, so hiding too much fails as well.
        std::vector<std::string> generalMissing;
        bool scheduleShown;
    };
    const std::vector<Case> cases{
        {"nothing forbidden", {}, "Main", {}, true},
        {"an entry that is no label", {"symbolInfo.NoSuchRow"}, "Main", {}, true},
        // The schedule's only row goes, and its group with it.
        {"the text of the only schedule row", {"symbolInfo.MAIN"}, "Main", {}, false},
        // One entry, two rows of one text in two groups.
        {"two labels of one text", {"symbolInfo.Symbol"}, "Symbol", {"symbolInfo.Symbol"}, false},
        {"a general row", {"symbolInfo.AssetClass"}, "Main", {"symbolInfo.AssetClass"}, true},
    };
    for (const Case& scenario : cases) {
        SCOPED_TRACE(scenario.title);
        // Replaces the previous case's session under the same number, and has to happen before the
        // refill that looks it up.
        world.installSession(5, world.session({{scenario.periodName, 9 * kHour, 17 * kHour}}, dayStart));
        const auto adapter = test::makeAdapter(scenario.forbidden, now);
        const auto groups = refill(*adapter, equity);
        // Guards the calls of front() and back() below, which are undefined on an empty vector.
        ASSERT_FALSE(groups.empty());
        const Rows general = rowsOf(groups.front());
        for (const char* key : {"symbolInfo.Symbol", "common.trading.exchange", "common.marketDataExchange",
                                "symbolInfo.AssetClass", "symbolInfo.DeliveryMethod"}) {
            const bool missing = std::find(scenario.generalMissing.begin(), scenario.generalMissing.end(),
                                           std::string(key)) != scenario.generalMissing.end();
            EXPECT_EQ(valueOf(general, key).has_value(), !missing) << key;
        }
        // General information, the trading status, then the schedule.
        EXPECT_EQ(groups.back().identity == adapter->tradeSessionTableGroup.identity, scenario.scheduleShown);
        // Rows left out still answer to the adapter.
        EXPECT_EQ(adapter->row(SymbolInfoRow::generalSymbol)->line()->delegate(), adapter.get());
    }
}

// Covers the state an adapter carries from one refill to the next: rows must be replaced, while
// the open or closed state of a group must survive.
TEST_F(SymbolInfoTableAdapterTest, RefillsAgreeAndAClosedGroupStaysClosedForTheNextInstrument) {
    const std::int64_t dayStart = millisecondsSince1970(now) - 12 * kHour;
    world.installSession(
        5, world.session({{"pre-open", 8 * kHour, 9 * kHour}, {"main", 9 * kHour, 17 * kHour}}, dayStart));
    const auto adapter = test::makeAdapter({}, now);
    const auto first =
        world.symbol(T::equities, [](Instrument& instrument) { instrument.tradeSessionID = 5; });
    const auto once = refill(*adapter, first);
    // Same adapter and same symbol again. If a refill added to the old rows instead of starting
    // afresh, the schedule would now have four rows and not two.
    const auto twice = refill(*adapter, first);
    // Three groups are expected: general information, trading status and schedule, in that order.
    // The indexes 0 to 2 used further down rest on this.
    ASSERT_EQ(once.size(), 3u);
    ASSERT_EQ(twice.size(), 3u);
    for (std::size_t index = 0; index < once.size(); ++index) {
        EXPECT_EQ(once[index].name, twice[index].name);
        EXPECT_EQ(rowsOf(once[index]), rowsOf(twice[index]));
    }
    EXPECT_EQ(rowsOf(twice[2]).size(), 2u) << "no row twice";

    // The user closes the schedule in the table (a copy); the adapter learns it.
    auto shown = twice;
    shown[2].isOpen = false;
    // Needed because the flag was changed on a copy; without this call the next refill would know
    // nothing of it. It must therefore come before that refill.
    adapter->keepOpenStates(shown);
    // A different instrument type with the same session, so the schedule appears again at index 2.
    // That it is still closed shows that the state belongs to the adapter's group and not to the
    // symbol.
    const auto next = world.symbol(T::forex, [](Instrument& instrument) { instrument.tradeSessionID = 5; });
    const auto after = refill(*adapter, next);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_TRUE(after[0].isOpen);
    EXPECT_TRUE(after[1].isOpen);
    EXPECT_FALSE(after[2].isOpen);
    EXPECT_EQ(after[2].identity, adapter->tradeSessionTableGroup.identity);
}

// (type, fields) -> rows and texts of the general information group. A
// value of kAbsent: no such row.
TEST_F(SymbolInfoTableAdapterTest, GeneralRowsByInstrumentType) {
    // Marks a missing row as distinct from a row with an empty text: a forex symbol has the
    // delivery method row with "", a bond has no such row.
    const std::string kAbsent = "<absent>";
    const std::int64_t date = QDateTime(QDate(2026, 6, 19), QTime(12, 0)).toMSecsSinceEpoch();
    const std::string dateText = FormatType::mediumDateString(dateFromMilliseconds(date));

    // An option's underlier contract, on the option's route.
    auto contract = test::SymbolBuilder().id(SymbolID(3, 2001)).name("ESH7").shared();
    contract->setDefaultSymbol("ESH7");
    // The key 2001 is the number that the option cases put into underlierContractTradableID; the
    // lookup yields a list of contracts, here with one entry.
    world.directory->setupSymbols[2001] = {contract};
    auto base = std::make_shared<Instrument>();
    base->instrumentID = 201;
    base->name = "ES";
    // Found through the baseInstrumentID that withBase sets to 201.
    world.directory->instruments[201] = base;

    // The quote asset of accrued interest.
    auto cache = std::make_shared<DataCache>();
    AssetType usd("USD");
    usd.assetID = 1;
    usd.precision = 2;
    usd.minChange = 0.01;
    cache->assetTypeDictionary.setValue(usd, 1);
    // Registered by name as well as by number, since the bond below names its quote asset as the
    // text "USD". The shared object is a copy, so precision and step have to be set before this
    // line.
    cache->assetTypeByNameDictionary.setValue(std::make_shared<const AssetType>(usd), "USD");

    struct Case {
        const char* title;
        std::shared_ptr<SymbolInfo> symbol;
        // Names just the rows a case is about. Other rows of the group are not compared, apart
        // from the symbol row, which the loop checks for every case.
        std::vector<std::pair<const char*, std::string>> expected;
    };
    const auto withBase = [](Instrument& instrument) { instrument.baseInstrumentID = 201; };
    // A value basis of 2 reads "T+2", while -1 and -2 select the texts for same day and immediate
    // settlement. Coupon rates keep at least two decimals and are rounded to four: 3.1 gives "3.10
    // %", 5.123456 gives "5.1235 %". A coupon of -1 drops the row, whereas an unset coupon leaves
    // it with an empty text.
    const std::vector<Case> cases{
        {"forex without delivery method",
         world.symbol(T::forex, {}),
         {{"symbolInfo.DeliveryMethod", ""},
          {"symbolInfo.AssetClass", "Forex"},
          {"common.trading.exchange", "SIMX"}}},
        {"a bond has no delivery method",
         world.symbol(T::bond, {}),
         {{"symbolInfo.DeliveryMethod", kAbsent}}},
        {"an option with its underlier contract",
         world.symbol(T::options, withBase,
                      [](SymbolInfo::Fields& fields) {
                          // The option has both a base instrument, "ES", and this contract,
                          // "ESH7"; the contract wins. For a future it is the other way round: the
                          // base instrument is shown, and a contract number alone gives no
                          // underlier row.
                          fields.underlierContractTradableID = 2001;
                          fields.strikePrice = 150;
                      }),
         {{"symbolInfo.Underlier", "ESH7"},
          {"symbolInfo.StrikePrice", "150.0"},
          {"symbolInfo.NoticeDate", kAbsent}}},
        {"a future with its base instrument",
         world.symbol(T::futures, withBase),
         {{"symbolInfo.Underlier", "ES"}}},
        {"a future without base instrument",
         world.symbol(T::futures, {},
                      [](SymbolInfo::Fields& fields) { fields.underlierContractTradableID = 2001; }),
         {{"symbolInfo.Underlier", kAbsent}}},
        {"an option's notice date is not shown",
         world.symbol(T::options, {}, [date](SymbolInfo::Fields& fields) { fields.noticeDate = date; }),
         {{"symbolInfo.NoticeDate", kAbsent}}},
        {"a forward without last trade and maturity dates",
         world.symbol(T::forward,
                      [](Instrument& instrument) {
                          // With -1 in both fields a forward keeps the two rows and shows "---". A
                          // bond differs: without a maturity its row is left out.
                          instrument.lastTradeDateValue = -1;
                          instrument.maturityDateValue = -1;
                      }),
         {{"symbolInfo.LastTradeDate", "---"}, {"symbolInfo.MaturityDate", "---"}}},
        {"a bond without maturity", world.symbol(T::bond, {}), {{"symbolInfo.MaturityDate", kAbsent}}},
        {"a bond's maturity",
         world.symbol(T::bond, [date](Instrument& instrument) { instrument.maturityDateValue = date; }),
         {{"symbolInfo.MaturityDate", dateText}}},
        {"settlement two days on",
         world.symbol(T::equities, [](Instrument& instrument) { instrument.valueDateBasis = 2; }),
         {{"symbolInfo.TradingBalance", "T+2"}}},
        {"settlement the same day",
         world.symbol(T::equities, [](Instrument& instrument) { instrument.valueDateBasis = -1; }),
         {{"symbolInfo.TradingBalance", localized("symbolInfo.T+0")}}},
        {"immediate settlement",
         world.symbol(T::equities, [](Instrument& instrument) { instrument.valueDateBasis = -2; }),
         {{"symbolInfo.TradingBalance", localized("symbolInfo.immediate")}}},
        {"an index has no settlement cycle",
         world.symbol(T::indices, [](Instrument& instrument) { instrument.valueDateBasis = 2; }),
         {{"symbolInfo.TradingBalance", kAbsent}, {"symbolInfo.DeliveryMethod", kAbsent}}},
        {"coupon -1",
         world.symbol(T::bond, [](Instrument& instrument) { instrument.couponRateValue = -1.0; }),
         {{"symbolInfo.CouponRate", kAbsent}}},
        {"no coupon rate", world.symbol(T::bond, {}), {{"symbolInfo.CouponRate", ""}}},
        {"coupon 5.25",
         world.symbol(T::bond, [](Instrument& instrument) { instrument.couponRateValue = 5.25; }),
         {{"symbolInfo.CouponRate", "5.25 %"}, {"symbolInfo.CouponCycle", "1 month"}}},
        {"coupon 3.1",
         world.symbol(T::bond, [](Instrument& instrument) { instrument.couponRateValue = 3.1; }),
         {{"symbolInfo.CouponRate", "3.10 %"}}},
        {"coupon 5.123456",
         world.symbol(T::bond, [](Instrument& instrument) { instrument.couponRateValue = 5.123456; }),
         {{"symbolInfo.CouponRate", "5.1235 %"}}},
        {"a bond's yield on its route and a face value",
         world.symbol(T::bond,
                      [](Instrument& instrument) {
                          // Yields are keyed by route. The symbol is on route 3, so 4.8 is shown
                          // and the 9.0 of route 4 must not be.
                          instrument.ytmDictionary = {{3, 4.8}, {4, 9.0}};
                          instrument.faceValue = 1000;
                      }),
         {{"symbolInfo.YTM", "4.80 %"}, {"symbolInfo.FaceValue", "1000"}, {"symbolInfo.Yield", kAbsent}}},
        {"a yield of another route",
         world.symbol(T::bond,
                      [](Instrument& instrument) {
                          // With an entry for route 4 alone the row is dropped; another route's
                          // yield is not used as a substitute.
                          instrument.ytmDictionary = {{4, 9.0}};
                      }),
         {{"symbolInfo.YTM", kAbsent}}},
        {"a treasury bill's yield",
         world.symbol(T::tBill,
                      [](Instrument& instrument) {
                          // The same dictionary feeds a treasury bill, but under the label "Yield"
                          // in place of "YTM". The two labels exclude each other.
                          instrument.ytmDictionary = {{3, 2.5}};
                      }),
         {{"symbolInfo.Yield", "2.50 %"}, {"symbolInfo.YTM", kAbsent}, {"symbolInfo.DeliveryMethod", ""}}},
        {"accrued interest in the quote asset",
         world.symbol(T::bond,
                      [](Instrument& instrument) {
                          instrument.exp2 = "USD";
                          // The asset has two decimals and a step of 0.01, so 1.2349 becomes
                          // "1.23", followed by the asset's name.
                          instrument.accuredInterest = 1.2349;
                      }),
         {{"symbolInfo.AccruedInterest", "1.23 USD"}}},
        // Without a quote asset: two decimals, not a step of 2.
        {"accrued interest without quote asset",
         world.symbol(T::bond, [](Instrument& instrument) { instrument.accuredInterest = 1.2349; }),
         {{"symbolInfo.AccruedInterest", "1.23"}}},
        {"classification",
         world.symbol(
             T::equities,
             [](Instrument& instrument) {
                 instrument.oldSupportIndustry = "Banks";
                 // An empty classification text removes the row instead of showing a blank value.
                 instrument.oldSupportSector = "";
             },
             [](SymbolInfo::Fields& fields) { fields.ISIN = std::string("US0000000001"); }),
         {{"symbolInfo.ISIN", "US0000000001"},
          {"symbolInfo.industry", "Banks"},
          {"symbolInfo.sector", kAbsent}}},
        {"an option's exercise style",
         world.symbol(T::options,
                      [](Instrument& instrument) { instrument.exerciseStyle = ExerciseStyle::american; }),
         {{"symbolInfo.exerciseStyle", "American"}}},
        {"a fund's asset",
         world.symbol(T::exchangeTradedFund, [](Instrument& instrument) { instrument.exp1 = "Gold"; }),
         {{"symbolInfo.asset", "Gold"}}},
        {"surveillance flags",
         world.symbol(T::equities, {},
                      [](SymbolInfo::Fields& fields) {
                          // The flags arrive as text under their names, and the number in the text
                          // selects the message. "299" and "12" lead to one, "13" under the ESM
                          // flag does not and gives no row, and the short term flag is not in the
                          // list at all.
                          fields.extendedFields = {
                              {"GSM flag", "299"}, {"ESM flag", "13"}, {"Long term ASM flag", "12"}};
                      }),
         {{"symbolInfo.GSMFlag", localized("shortlistedUnderGSM")},
          {"symbolInfo.ESMFlag", kAbsent},
          {"symbolInfo.longTermASMFlag", localized("stage2LongTermASMScrip")},
          {"symbolInfo.shortTermASMFlag", kAbsent}}},
        {"a flag that is no number",
         world.symbol(T::equities, {},
                      [](SymbolInfo::Fields& fields) {
                          // Text that cannot be read as a number leaves the row out, just as a
                          // flag without a message does.
                          fields.extendedFields = {{"GSM flag", "x"}};
                      }),
         {{"symbolInfo.GSMFlag", kAbsent}}},
    };
    for (const Case& scenario : cases) {
        SCOPED_TRACE(scenario.title);
        // All symbols were built before the loop and take turns under number 90, so the entry has
        // to be set to this case's instrument before the adapter looks it up.
        world.directory->instruments[90] = scenario.symbol->instrument();
        // A new adapter for each case keeps rows of the previous instrument type from hiding a
        // missing one.
        const auto adapter = test::makeAdapter({}, now);
        // Brings in the cache that holds the USD asset. It has to be set before the group is
        // built, or the accrued interest would have no asset to be formatted with.
        adapter->lookups = SessionLookups::over(cache);
        const Rows rows = rowsOf(adapter->buildGeneralInformationGroup(scenario.symbol));
        // The same for all types: the environment's symbols share one name, whichever instrument
        // fields a case changes.
        EXPECT_EQ(valueOf(rows, "symbolInfo.Symbol"), "BOND:SIM");
        for (const auto& [key, text] : scenario.expected) {
            const auto value = valueOf(rows, key);
            if (text == kAbsent) {
                EXPECT_FALSE(value) << key << " shows " << value.value_or("");
            } else {
                // If the row is missing, the marker stands in for its value, so the failure
                // message shows "<absent>" and not an empty text.
                EXPECT_EQ(value.value_or(kAbsent), text) << key;
            }
        }
    }
}

// The order is fixed by the kind of date and not by time: the first trade date lies 90 days before
// the contract month yet comes after it, and the notice date precedes the last trade date but is
// listed below it.
TEST_F(SymbolInfoTableAdapterTest, AFutureShowsItsFiveContractDatesInOrder) {
    const std::int64_t day = QDateTime(QDate(2026, 6, 19), QTime(0, 0)).toMSecsSinceEpoch();
    const auto future = world.symbol(T::futures, {}, [day](SymbolInfo::Fields& fields) {
        fields.contractMonthDate = day;
        // The LL suffix matters: 90 days are 7,776,000,000 milliseconds, more than a 32-bit
        // integer can hold.
        fields.firstTradeDate = day - 86'400'000LL * 90;
        fields.lastTradeDate = day;
        fields.noticeDate = day - 86'400'000LL * 5;
        fields.settlementDate = day + 86'400'000LL;
    });
    const auto adapter = test::makeAdapter({}, now);
    const Rows rows = rowsOf(adapter->buildGeneralInformationGroup(future));
    std::vector<std::string> dates;
    for (const auto& [label, value] : rows) {
        // Collects the labels of all rows, dates or not; the values play no part in this test.
        dates.push_back(label);
    }
    const std::vector<std::string> expected{
        localized("symbolInfo.ContactMonth"), localized("symbolInfo.FirstTradeDate"),
        localized("symbolInfo.LastTradeDate"), localized("symbolInfo.NoticeDate"),
        localized("symbolInfo.SettlementDate")};
    const auto first = std::find(dates.begin(), dates.end(), expected.front());
    ASSERT_NE(first, dates.end());
    // Compares five neighbouring rows starting at the contract month, so a different row slipped
    // in between two dates fails too. What stands before or after them is left open.
    EXPECT_EQ(std::vector<std::string>(first, first + 5), expected);
}

TEST_F(SymbolInfoTableAdapterTest, ASpotIsNamedAFutureWhenTheSettingSaysSo) {
    auto wording = std::make_shared<LocalizationDefaults>();
    wording->futures = true;
    const auto adapter = test::makeAdapter({}, now);
    // Replaces just the localisation settings among the lookups, before the group is built. The
    // symbol itself remains a spot; only the wording of its asset class changes.
    adapter->lookups.localization = wording;
    const Rows rows = rowsOf(adapter->buildGeneralInformationGroup(world.symbol(T::spot)));
    EXPECT_EQ(valueOf(rows, "symbolInfo.AssetClass"), localized("general.instrumentType_futures"));
}

// The symbol has a number of its own, 77, with no instrument entered for it. Name and description
// come from the symbol, so they can still be shown.
TEST_F(SymbolInfoTableAdapterTest, ASymbolWithoutItsInstrumentShowsItsNameAndDescriptionOnly) {
    auto symbol = test::SymbolBuilder().id(SymbolID(3, 77)).name("ORPHAN").shared();
    symbol->setDefaultFullSymbolName("ORPHAN");
    symbol->setDefaultOverview(std::string("Without instrument"));
    const auto adapter = test::makeAdapter({}, now);
    const auto groups = refill(*adapter, symbol);
    // Neither a trading status nor a schedule group is returned in this situation.
    ASSERT_EQ(groups.size(), 1u);
    // Compares the complete row list, so an extra row with an empty value would fail as well.
    EXPECT_EQ(rowsOf(groups[0]), (Rows{{localized("symbolInfo.Symbol"), "ORPHAN"},
                                       {localized("symbolInfo.Description"), "Without instrument"}}));
}

// Coupon payments stepped from the issue date, each step from the last.
TEST_F(SymbolInfoTableAdapterTest, CouponPaymentDates) {
    struct Case {
        const char* title;
        CouponCycle cycle;
        Date issued;
        Date seen;
        Date previous;
        Date next;
    };
    // The previous payment is the last step not later than the moment seen, and the next is the
    // first step after it; seen exactly on 15 January 2024, that day is the previous one. Before
    // the issue date both are the issue date. In the month end case the steps are 31 January, 29
    // February, 29 March and 29 April. Counted from the issue date each time, the third would be
    // 31 March, and the previous payment on 30 March would be 29 February.
    const std::vector<Case> cases{
        {"six months, seen between two payments", CouponCycle::cycle6Months, test::localNoon(2020, 1, 15),
         test::localNoon(2024, 3, 1), test::localNoon(2024, 1, 15), test::localNoon(2024, 7, 15)},
        {"seen at a payment", CouponCycle::cycle6Months, test::localNoon(2020, 1, 15),
         test::localNoon(2024, 1, 15), test::localNoon(2024, 1, 15), test::localNoon(2024, 7, 15)},
        {"issued in the future", CouponCycle::cycle1Year, test::localNoon(2030, 5, 1),
         test::localNoon(2024, 3, 1), test::localNoon(2030, 5, 1), test::localNoon(2030, 5, 1)},
        {"issued less than a cycle ago", CouponCycle::cycle3Months, test::localNoon(2024, 1, 20),
         test::localNoon(2024, 3, 1), test::localNoon(2024, 1, 20), test::localNoon(2024, 4, 20)},
        // The 31st steps to the month's end and stays there.
        {"month ends", CouponCycle::cycle1Month, test::localNoon(2024, 1, 31), test::localNoon(2024, 3, 30),
         test::localNoon(2024, 3, 29), test::localNoon(2024, 4, 29)},
    };
    for (const Case& scenario : cases) {
        SCOPED_TRACE(scenario.title);
        // Both functions are static and get the moment as an argument, so no adapter is needed.
        // The dates are compared exactly, which means the steps must also keep the time of day,
        // noon.
        EXPECT_EQ(
            SymbolInfoTableAdapter::previousCouponPaymentDate(scenario.cycle, scenario.issued, scenario.seen),
            scenario.previous);
        EXPECT_EQ(
            SymbolInfoTableAdapter::nextCouponPaymentDate(scenario.cycle, scenario.issued, scenario.seen),
            scenario.next);
    }
    // A bond shows them as short dates.
    const auto bond = world.symbol(T::bond, [](Instrument& instrument) {
        instrument.issueDate = millisecondsSince1970(test::localNoon(2020, 1, 15));
        instrument.couponCycleValue = CouponCycle::cycle6Months;
    });
    // Uses 1 March 2024 rather than the fixture's moment. Between the payments of 15 January and
    // 15 July it gives the two dates expected below.
    const auto adapter = test::makeAdapter({}, test::localNoon(2024, 3, 1));
    const Rows rows = rowsOf(adapter->buildGeneralInformationGroup(bond));
    EXPECT_EQ(valueOf(rows, "symbolInfo.PreviousPaymentDate"), "1/15/24");
    EXPECT_EQ(valueOf(rows, "symbolInfo.NextPaymentDate"), "7/15/24");
}

// Today's sessions: (session, holiday) -> rows, and whether the group shows.
TEST_F(SymbolInfoTableAdapterTest, TradingScheduleRows) {
    const std::int64_t dayStart = millisecondsSince1970(now) - 12 * kHour;
    // Builds the expected text with the same formatter the application offers, so the test does
    // not depend on the machine's time zone or time style. Offsets are simply added: -1 means one
    // millisecond before the start of the day.
    const auto timeText = [dayStart](std::int64_t begin, std::int64_t end) {
        return FormatType::shortTimeString(dateFromMilliseconds(dayStart + begin)) + " - " +
               FormatType::shortTimeString(dateFromMilliseconds(dayStart + end));
    };
    const auto holiday = [](HolidaysDayType type) {
        auto made = std::make_shared<TradeSessionHoliday>();
        made->dayType = type;
        return made;
    };
    struct Case {
        const char* title;
        std::shared_ptr<TradeSession> session;
        std::shared_ptr<TradeSessionHoliday> holiday;
        // What the schedule builder returns by itself, including rows of a group that the full
        // update then leaves out.
        Rows rows;
        // Whether the full update lists the group. This is separate from the rows: periods without
        // length produce two rows, yet the group is not shown.
        bool shown;
    };
    // Period names get a capital first letter, "main" becoming "Main", and an empty name stays
    // empty. On the shortened day just the end moves, from 17:00 to 16:00. A closed holiday, a
    // missing start of the day and a missing session all give no rows.
    const std::vector<Case> cases{
        {"an ordinary day",
         world.session({{"pre-open", 8 * kHour, 9 * kHour}, {"", 9 * kHour, 17 * kHour}}, dayStart),
         nullptr,
         {{"Pre-open", timeText(8 * kHour, 9 * kHour)}, {"", timeText(9 * kHour, 17 * kHour)}},
         true},
        {"a shortened day",
         world.session({{"main", 9 * kHour, 17 * kHour}}, dayStart),
         holiday(HolidaysDayType::shorted),
         {{"Main", timeText(9 * kHour, 16 * kHour)}},
         true},
        {"periods without length",
         world.session({{"main", 9 * kHour, 9 * kHour}, {"post", -1, -1}}, dayStart),
         nullptr,
         {{"Main", timeText(9 * kHour, 9 * kHour)}, {"Post", timeText(-1, -1)}},
         false},
        {"a closed holiday",
         world.session({{"main", 9 * kHour, 17 * kHour}}, dayStart),
         holiday(HolidaysDayType::notWorking),
         {},
         false},
        {"no start of the trading day",
         world.session({{"main", 9 * kHour, 17 * kHour}}, std::nullopt),
         nullptr,
         {},
         false},
        {"no session", nullptr, nullptr, {}, false},
    };
    for (const Case& scenario : cases) {
        SCOPED_TRACE(scenario.title);
        if (scenario.session) {
            // Assigned in every case with a session, null included, so an ordinary day has no
            // holiday set.
            scenario.session->currentHoliday = scenario.holiday;
            world.installSession(5, scenario.session);
        } else {
            // Removes the session that the preceding case left under number 5; otherwise the
            // symbol would still find it.
            world.directory->sessions.erase(5);
        }
        const auto symbol =
            world.symbol(T::equities, [](Instrument& instrument) { instrument.tradeSessionID = 5; });
        const auto adapter = test::makeAdapter({}, now);
        const TableGroup& group = adapter->buildTradingScheduleGroup(symbol);
        EXPECT_EQ(rowsOf(group), scenario.rows);
        // The title carries the weekday of the adapter's moment in a fixed English locale, and it
        // is set even if the group has no rows.
        EXPECT_EQ(group.name.toStdString(),
                  localized("symbolInfo.6.IndicativeMarketSchedule") + " - " +
                      FormatType::stringFromDate(now, FormatType::DateFormat::ddEEEE, std::nullopt,
                                                 FormatType::Style::none, FormatType::Style::none, "en_US"));
        const auto groups = refill(*adapter, symbol);
        // The schedule comes last when it is listed. If it is left out, another group is at the
        // end and the identities differ.
        EXPECT_EQ(groups.back().identity == adapter->tradeSessionTableGroup.identity, scenario.shown);
    }
}

} // namespace
} // namespace quantelo
