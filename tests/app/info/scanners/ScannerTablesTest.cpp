// The scanner tables: which gainers and losers rows a side keeps (filter,
// stable sort, cut), which time ranges a scanner name offers, and the cells
// of both tables' columns.

#include "cache/DataCache.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/scanners/GainersLosersListTableAdapter.h"
#include "info/scanners/GainersLosersRowItem.h"
#include "info/scanners/GainersLosersRows.h"
#include "info/scanners/HighLowListRowItem.h"
#include "info/scanners/HighLowListTableAdapter.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/DecimalColumnItem.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using Infos = gainersLosersRows::Infos;

// Builds one scanner row whose defaults match kChoices, so a test changes only the field it is
// about. The top count belongs to the row and not to the choices, so the cut in keptRows follows
// the delivered data.
std::shared_ptr<AlgorithmInfo> result(std::optional<double> change, const std::string& exchange = "SIM",
                                      std::int64_t top = 10, const std::string& name = "Top movers") {
    // Counts over the whole test process, so each row gets its own symbol and name. The actual
    // numbers depend on which tests ran before, and no test relies on them.
    static std::int32_t next = 0;
    ++next;
    auto info = std::make_shared<AlgorithmInfo>(1, SymbolID(1, next, false, next));
    info->algorithmName = name;
    info->mdExchangeName = exchange;
    info->changeInPercent = change;
    info->algorithmTop = top;
    info->instrumentName = "I" + std::to_string(next);
    return info;
}

// Reduces rows to their changes for easy comparison. A missing change becomes -999, well outside
// the -12 to 12 used here, so it cannot pass for a real value.
std::vector<double> changes(const Infos& rows) {
    std::vector<double> made;
    for (const auto& row : rows) {
        made.push_back(row->changeInPercent.value_or(-999));
    }
    return made;
}

// The scanner name, time range and checked exchanges that rows from result pass by default.
const GainersLosersChoices kChoices{"Top movers", AlgorithmTimeRange::intraday(), {"SIM"}};

// Top 10 of 25 by change; a missing change counts as 0, between rises and
// falls; equal changes keep their delivered order; 10 or fewer keep the
// delivered order; a top count below 1 cuts nothing.
TEST(GainersLosersRowsTest, ASideKeepsTheTopCountByChange) {
    Infos many;
    for (int i = 0; i < 25; ++i) {
        // Gives -12 to 12 in rising order, so the gainers have to be reordered while the losers
        // already arrive in theirs.
        many.push_back(result(i - 12));
    }
    EXPECT_EQ(changes(gainersLosersRows::keptRows(many, {}, kChoices, GainersLosersSide::gainers)),
              (std::vector<double>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    // Losers rank from the largest fall upwards, so the cut keeps -12 to -3 and drops the rest.
    EXPECT_EQ(changes(gainersLosersRows::keptRows(many, {}, kChoices, GainersLosersSide::losers)),
              (std::vector<double>{-12, -11, -10, -9, -8, -7, -6, -5, -4, -3}));

    const auto none = result(std::nullopt, "SIM", 2);
    // Three rows with a top count of 2 force a sort and a cut. Gainers keep 1 and the missing
    // change, losers keep -1 and the missing change, so it comes second on both sides.
    const Infos mixed{result(-1, "SIM", 2), none, result(1, "SIM", 2)};
    EXPECT_EQ(gainersLosersRows::keptRows(mixed, {}, kChoices, GainersLosersSide::gainers)[1], none)
        << "no change ranks below a rise";
    EXPECT_EQ(gainersLosersRows::keptRows(mixed, {}, kChoices, GainersLosersSide::losers)[1], none)
        << "and above a fall";

    const auto firstTie = result(5, "SIM", 2);
    const auto secondTie = result(5, "SIM", 2);
    // The ties are the second and third rows delivered. Sorting puts them ahead of the 1, which
    // the cut to two then drops.
    const Infos ties{result(1, "SIM", 2), firstTie, secondTie};
    // Rows are compared as pointers, so this also detects two equal changes that swapped places.
    EXPECT_EQ(gainersLosersRows::keptRows(ties, {}, kChoices, GainersLosersSide::gainers),
              (Infos{firstTie, secondTie}));

    // Three rows are below the default top count of 10, so 1, 3, 2 is neither sorted nor cut.
    const Infos few{result(1), result(3), result(2)};
    EXPECT_EQ(gainersLosersRows::keptRows(few, {}, kChoices, GainersLosersSide::gainers), few)
        << "within the top count: delivered order";
    // The boundary case: three rows with a top count of 3 still count as fitting, and sorting
    // starts only above it.
    const Infos exactlyTop{result(1, "SIM", 3), result(3, "SIM", 3), result(2, "SIM", 3)};
    EXPECT_EQ(gainersLosersRows::keptRows(exactlyTop, {}, kChoices, GainersLosersSide::gainers), exactlyTop)
        << "as many as the top count: delivered order";
    // Taken literally, a top count of 0 would leave no rows. Here both stay, in delivered order.
    const Infos unbounded{result(1, "SIM", 0), result(3, "SIM", 0)};
    EXPECT_EQ(gainersLosersRows::keptRows(unbounded, {}, kChoices, GainersLosersSide::gainers), unbounded);
}

// Only the chosen name, a checked exchange and the chosen range stay; no
// exchange checked keeps nothing; a historical range shows only its rows.
TEST(GainersLosersRowsTest, TheChoicesFilterTheRows) {
    // The real-time rows each differ from this one in a single filtered field, so each case shows
    // the effect of one filter.
    const auto here = result(1);
    const auto otherExchange = result(2, "XET");
    const auto otherName = result(3, "SIM", 10, "Other");
    auto dayRow = result(4);
    // result leaves the range at its default, which the intraday choice accepts. This row is moved
    // to one day and must then appear only for that choice.
    dayRow->timeRange = AlgorithmTimeRange(AlgorithmTimeRangeType::day, 1);
    const Infos realTime{here, otherExchange, otherName};
    const Infos historical{dayRow};
    struct Case {
        const char* what;
        GainersLosersChoices choices;
        Infos kept;
    };
    const std::vector<Case> cases{
        {"real time", kChoices, {here}},
        {"no exchange checked", {"Top movers", AlgorithmTimeRange::intraday(), {}}, {}},
        {"two exchanges",
         {"Top movers", AlgorithmTimeRange::intraday(), {"SIM", "XET"}},
         {here, otherExchange}},
        {"one day", {"Top movers", AlgorithmTimeRange(AlgorithmTimeRangeType::day, 1), {"SIM"}}, {dayRow}},
        {"another name", {"Other", AlgorithmTimeRange::intraday(), {"SIM"}}, {otherName}},
    };
    for (const auto& c : cases) {
        // Both lists are passed in each case, so the chosen range alone decides which of them
        // supplies the rows.
        EXPECT_EQ(gainersLosersRows::keptRows(realTime, historical, c.choices, GainersLosersSide::gainers),
                  c.kept)
            << c.what;
    }
}

// Real time only: no ranges (the picker hides); historical only: its ranges
// without the default; both: the default first, then each range once.
TEST(GainersLosersRowsTest, ANameOffersItsTimeRanges) {
    const auto available = [](AlgorithmType type, const std::string& name,
                              std::vector<AlgorithmTimeRange> ranges) {
        auto made = std::make_shared<AlgorithmAvailable>();
        made->type = type;
        made->name = name;
        made->timeRanges = std::move(ranges);
        // The conversion to a pointer to const fixes the lambda's return type to the element type
        // the lists hold.
        return std::shared_ptr<const AlgorithmAvailable>(made);
    };
    const AlgorithmTimeRange day(AlgorithmTimeRangeType::day, 1);
    const AlgorithmTimeRange week(AlgorithmTimeRangeType::week, 1);
    const AlgorithmTimeRange month(AlgorithmTimeRangeType::month, 1);
    const gainersLosersRows::Availables realTime{available(AlgorithmType::gainersLosers, "Top movers", {})};
    // Two entries share a name and overlap in the week range. Joined in order of first appearance
    // they give day, week, month, with week only once.
    const gainersLosersRows::Availables historical{
        available(AlgorithmType::historicalGainersLosers, "Top movers", {day, week}),
        available(AlgorithmType::historicalGainersLosers, "Top movers", {week, month}),
        available(AlgorithmType::historicalGainersLosers, "Other", {day})};
    struct Case {
        const char* what;
        gainersLosersRows::Availables realTime, historical;
        std::string name;
        std::vector<AlgorithmTimeRange> offered;
    };
    const std::vector<Case> cases{
        {"real time only", realTime, {}, "Top movers", {}},
        {"historical only", {}, historical, "Top movers", {day, week, month}},
        {"both", realTime, historical, "Top movers", {AlgorithmTimeRange::intraday(), day, week, month}},
        {"one range", {}, historical, "Other", {day}},
    };
    for (const auto& c : cases) {
        // The name is matched too: Other gets only its own day, although Top movers has three
        // ranges in the same list.
        EXPECT_EQ(gainersLosersRows::offeredTimeRanges(c.realTime, c.historical, c.name), c.offered)
            << c.what;
    }
}

// Reads single table cells as text and value. The services hand out the fixture's cache and number
// setting through callbacks, so a test can change either between two reads and see the effect in
// the next one.
class ScannerCellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        // The locale is process-wide, so it is set for each test rather than taken from whatever
        // ran before.
        FormatType::setCurrentLocale("en_US");
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
        services.dataCache = [this] { return cache; };
        // Reads the member at each call, so flipping plainNumbers takes effect without setting up
        // the services again.
        services.disableRegionalFormattingNumbers = [this] { return plainNumbers; };
    }

    // Puts a symbol with its instrument into the cache under the given ID, with the name on both.
    // It returns the symbol so that a test can use the symbol's own formatting for the expected
    // text.
    std::shared_ptr<const SymbolInfo> cached(const SymbolID& id, const std::string& name) {
        auto instrument = std::make_shared<Instrument>();
        instrument->instrumentID = id.instrumentID();
        instrument->name = name;
        const std::shared_ptr<const Instrument> shared = instrument;
        const auto symbol = test::SymbolBuilder()
                                .id(id)
                                .instrumentID(id.instrumentID())
                                .instrument(shared)
                                .with([&](SymbolInfo::Fields& fields) { fields.instrumentName = name; })
                                .shared();
        cache->symbolsDictionary.get()->setValue(symbol, id);
        return symbol;
    }

    // Builds a new adapter and row for each read, then finds the column by its identifier. The
    // first part is the displayed text, the second the numeric value if the column has one.
    template <typename Adapter, typename Row>
    std::pair<std::string, std::optional<double>> cell(const std::string& identifier,
                                                       const std::shared_ptr<AlgorithmInfo>& info) {
        const auto adapter = std::make_shared<Adapter>(services, false);
        // Done before the row is made, since the row is tied to the adapter's columns.
        adapter->setUp(false);
        // The row gets a pointer to the adapter's dictionary, so the adapter has to outlive it.
        // Declared first, it is destroyed last.
        const auto row = RowItem::make<Row>(&adapter->columnsDictionary, info);
        for (const auto& column : adapter->columnsDictionary.orderedColumns()) {
            if (column->identifier == identifier) {
                // A question mark stands for a column that gives no text at all, which keeps that
                // case apart from the empty string and the dash that columns print themselves.
                return {column->stringValue ? column->stringValue(*row).value_or("?") : "?",
                        column->realValue ? column->realValue(*row) : std::nullopt};
            }
        }
        // Marks the test as failed but does not stop it; the caller gets an empty text and no
        // value.
        ADD_FAILURE() << "no column " << identifier;
        return {};
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    ScannerCellServices services;
    // True by default, so numbers use a plain decimal point unless a test asks for regional
    // formatting.
    bool plainNumbers = true;
};

TEST_F(ScannerCellsTest, CellsOfBothTables) {
    using GL = GainersLosersListTableAdapter;
    using HL = HighLowListTableAdapter;
    const auto gainers = [this](const char* column, const std::shared_ptr<AlgorithmInfo>& info) {
        return cell<GL, GainersLosersRowItem>(column, info);
    };
    const auto highLow = [this](const char* column, const std::shared_ptr<AlgorithmInfo>& info) {
        return cell<HL, HighLowListRowItem>(column, info);
    };

    auto known = result(3.14159);
    // A delivered name could supply the text itself, so it is cleared to make the cell look in the
    // cache.
    known->instrumentName.clear();
    cached(known->infoSymbolID, "EUR/USD");
    auto unknown = result(std::nullopt);
    unknown->instrumentName.clear();
    EXPECT_EQ(gainers(GL::kInstrument, known).first, "EUR/USD") << "the cache's name";
    EXPECT_EQ(gainers(GL::kInstrument, unknown).first, "") << "nothing known";
    // A missing change prints a dash and has no value, so it stays distinct from a real change of
    // 0.
    EXPECT_EQ(gainers(GL::kChangePercent, unknown), (std::pair<std::string, std::optional<double>>{"-", {}}));
    EXPECT_EQ(highLow(HL::kChange, unknown), (std::pair<std::string, std::optional<double>>{"-", {}}));
    // The text is rounded to two decimals: 3.14159 becomes 3.14.
    EXPECT_EQ(gainers(GL::kChangePercent, known).first, "3.14");

    plainNumbers = false;
    // Both settings have to change for the comma to appear; with plain numbers on, the locale
    // alone has no effect.
    FormatType::setCurrentLocale("de_DE");
    EXPECT_EQ(gainers(GL::kChangePercent, known).first, "3,14") << "the user's decimal comma";
    plainNumbers = true;
    EXPECT_EQ(gainers(GL::kChangePercent, known).first, "3.14") << "plain numbers, whatever the locale";
    // Put back because the texts below are expected in the English format.
    FormatType::setCurrentLocale("en_US");

    // Prices and price changes in the instrument's decimals, as its other
    // panels print them; two without the instrument.
    auto priced = result(0.5);
    priced->instrumentName = "EUR/USD";
    priced->lastPrice = 1.08414;
    priced->absoluteChange = 0.0012;
    // Five decimals, which the price 1.08414 needs in full and to which the change 0.0012 is
    // padded as 0.00120.
    const auto pips = test::SymbolBuilder()
                          .id(priced->infoSymbolID)
                          .instrumentID(priced->infoSymbolID.instrumentID())
                          .tickSize(0.00001, 5)
                          .shared();
    cache->symbolsDictionary.get()->setValue(pips, priced->infoSymbolID);
    EXPECT_EQ(gainers(GL::kLastPrice, priced).first, "1.08414");
    EXPECT_EQ(highLow(HL::kPrice, priced).first, "1.08414");
    EXPECT_EQ(highLow(HL::kChange, priced).first, "0.00120");
    // This row's own symbol was never put in the cache, so the price falls back to two decimals
    // and 1.08414 prints as 1.08.
    auto unpriced = result(0.5);
    unpriced->lastPrice = 1.08414;
    EXPECT_EQ(gainers(GL::kLastPrice, unpriced).first, "1.08") << "no instrument known";

    auto volume = result(1);
    // A total volume above 0 is used directly, and no symbol is needed to print it.
    volume->volumeTotal = 2500;
    EXPECT_EQ(highLow(HL::kVolume, volume),
              (std::pair<std::string, std::optional<double>>{"2500.0", 2500.0}));
    auto lastSize = result(1);
    // With a total of 0 the cell turns to the last size, which it formats through the cached
    // symbol.
    lastSize->volumeTotal = 0;
    lastSize->lastSize = 300;
    const auto symbol = cached(lastSize->infoSymbolID, "AAPL");
    // The expected text comes from the symbol itself, so the check ties the cell to the symbol's
    // quantity format and not to a fixed string.
    EXPECT_EQ(highLow(HL::kVolume, lastSize).first, symbol->formatQuantity(300.0).value_or("?"));
    auto nothing = result(1);
    nothing->volumeTotal = 0;
    nothing->lastSize = 300;
    EXPECT_EQ(highLow(HL::kVolume, nothing), (std::pair<std::string, std::optional<double>>{"", 0.0}))
        << "no symbol: an empty cell, its value still 0";

    FormatType::setGlobalTimeZone("UTC");
    auto epoch = result(1);
    // A time of 0 is the epoch, a valid moment, and must not be taken for a missing time.
    epoch->lastTradeDate = 0;
    EXPECT_EQ(highLow(HL::kTime, epoch).first,
              FormatType::stringFromDate(Date{}, std::nullopt, std::nullopt, FormatType::Style::medium,
                                         FormatType::Style::none, "en_US", "UTC"));
    // Midnight reads 12:00:00 on the 12-hour clock of en_US. This fixed text backs up the check
    // above, whose expected value comes from the same formatter.
    EXPECT_NE(highLow(HL::kTime, epoch).first.find("12:00:00"), std::string::npos)
        << highLow(HL::kTime, epoch).first;
}

// Columns as data: the gainers exchange column is never offered; the
// high/low hidden-cell columns are; the secondary table's columns say so.
TEST_F(ScannerCellsTest, ColumnsStartAsTheirDataSays) {
    for (const bool secondary : {false, true}) {
        const auto gainers = std::make_shared<GainersLosersListTableAdapter>(services, secondary);
        gainers->setUp(false);
        std::vector<std::string> shown;
        for (const auto& column : gainers->columnsDictionary.orderedColumns()) {
            EXPECT_EQ(column->isSecondary, secondary);
            // An invisible column is left out for good, which is different from the hidden flag
            // below that only gives a column's starting state.
            if (!column->isInvisible) {
                shown.push_back(column->identifier);
            }
        }
        // The order is compared as well, so moving a column in the adapter's data fails here.
        EXPECT_EQ(shown, (std::vector<std::string>{GainersLosersListTableAdapter::kInstrument,
                                                   GainersLosersListTableAdapter::kChangePercent,
                                                   GainersLosersListTableAdapter::kLastPrice}));
        const auto highLow = std::make_shared<HighLowListTableAdapter>(services, secondary);
        highLow->setUp(false);
        std::vector<std::string> hidden;
        for (const auto& column : highLow->columnsDictionary.orderedColumns()) {
            // In the high/low table no column is withheld; those that start hidden remain
            // available.
            EXPECT_FALSE(column->isInvisible);
            if (column->hidden) {
                hidden.push_back(column->identifier);
            }
        }
        EXPECT_EQ(hidden, (std::vector<std::string>{HighLowListTableAdapter::kChangePercent,
                                                    HighLowListTableAdapter::kVolume,
                                                    HighLowListTableAdapter::kExchange}));
    }
    const auto gainers = std::make_shared<GainersLosersListTableAdapter>(services, false);
    gainers->setUp(false);
    for (const auto& column : gainers->columnsDictionary.orderedColumns()) {
        if (column->identifier == GainersLosersListTableAdapter::kChangePercent) {
            // The cast checks the column's class, as the change has to be a decimal column and not
            // a plain one.
            EXPECT_NE(dynamic_cast<DecimalColumnItem*>(column.get()), nullptr);
        }
        // A title equal to the identifier would mean that the column has no caption of its own.
        EXPECT_NE(column->title, column->identifier) << "an English caption for " << column->identifier;
    }
}

} // namespace
} // namespace quantelo
