/*
 * Checks the history cache on disk, from the bytes of a single record up to the sweep that runs
 * when a HistoryFilesSavingMaster is created. Tests save bars through a FileSavingWrapper and
 * often open another on the same folder, so that what they read has passed through the files. A
 * series has a JSON index, the .map file, which lists its numbered data files with their range,
 * record count and last use; several tests edit it by hand to reach damaged states. open() and
 * master() both create a master and so run the sweep at the fixture's clock, which matters
 * wherever a test moves that clock. BarRecords and LoadedHistory are also tested in memory alone.
 */
#include "foundation/dates/DateUtils.h"
#include "history/bars/BarRecords.h"
#include "history/bars/LoadedHistory.h"
#include "history/cache/CapWrapper.h"
#include "history/cache/DBConnector.h"
#include "history/cache/FileSavingWrapper.h"
#include "history/cache/FilesMap.h"
#include "history/cache/HistoryFilesSavingMaster.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

// One day in milliseconds, the unit of the fixture's clock and of lastUsed.
constexpr std::int64_t kCacheDay = 86400000;
constexpr std::int64_t kCacheStart = 1'700'000'000'000;

// Prices follow from `close`, so bars with different closes differ in every price: 2.25 gives open
// 1.75, high 3.25 and low 1.25. Such values are exact in binary, which lets tests compare them
// with ==.
BaseInterval cacheBar(std::int64_t time, double close = 1.5) {
    BaseInterval bar(1);
    bar.open = close - 0.5;
    bar.high = close + 1;
    bar.low = close - 1;
    bar.close = close;
    bar.leftTimeTicks = time;
    bar.volume = 10;
    bar.ticks = 3;
    bar.sessionPeriodType = TradeSessionPeriodType::mainContinuous2;
    return bar;
}

// Period and type select the record layout: 40 bytes for bid or ask ticks (period 0), 64 bytes for
// trade ticks and for bars.
BarRecords recordsOf(std::int64_t period, QuoteBarType type, std::initializer_list<BaseInterval> bars) {
    BarRecords records(period, type);
    for (const auto& bar : bars)
        records.append(bar);
    return records;
}

// Uses the default kind of BarRecords, which the trade bar series in these tests accept whatever
// their period.
BarRecords barsAt(std::initializer_list<std::int64_t> times) {
    BarRecords bars;
    for (auto t : times)
        bars.append(cacheBar(t));
    return bars;
}

// Keeps the stored order, so comparing the result also checks the order of the bars.
std::vector<std::int64_t> timesOf(const BarRecords& bars) {
    std::vector<std::int64_t> times;
    for (std::size_t i = 0; i < bars.size(); ++i)
        times.push_back(bars.bar(i).leftTimeTicks);
    return times;
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty string, so
// a comparison fails instead of throwing.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The parent folder must exist, since a stream does not create one; hence
// the create_directories calls before it.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class HistoryDiskCacheTest : public ::testing::Test {
protected:
    fs::path root = test::makeTempDir("history-cache");
    // One level below root, so that a file written or deleted outside the cache folder can be
    // noticed in root.
    fs::path folder = root / "History";
    // The masters' lambdas copy this pointer, so the clock lives as long as any master does, and
    // advanceDays() also reaches masters created earlier.
    std::shared_ptr<std::atomic<std::int64_t>> clock =
        std::make_shared<std::atomic<std::int64_t>>(kCacheStart);
    SymbolID symbol{5, 77};

    ~HistoryDiskCacheTest() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // A new master runs the sweep, as at a process start.
    std::shared_ptr<HistoryFilesSavingMaster> master() {
        return std::make_shared<HistoryFilesSavingMaster>(folder, [c = clock] { return c->load(); });
    }
    // Every call passes a master of its own, so it also runs the sweep before the wrapper opens
    // its index. Two wrappers from here are not handed a common master.
    std::unique_ptr<FileSavingWrapper> open(std::int64_t period = 1, QuoteBarType type = QuoteBarType::trade,
                                            const std::string& alias = "Demo") {
        return std::make_unique<FileSavingWrapper>(symbol, period, type, alias, master());
    }
    // Takes fractions: 5.5 days adds 475,200,000 ms.
    void advanceDays(double days) { clock->fetch_add(static_cast<std::int64_t>(days * kCacheDay)); }
    std::vector<std::string> namesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order. After sorting, ".map" comes before the numbered
        // files of the same series, because '.' sorts before the digits.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(HistoryDiskCacheTest, NamesFilesAfterTheSeriesAndKeepsThemInTheFolder) {
    auto cache = open();
    // The name joins the alias, the period after P, the type after T and the symbol after S, so
    // series that differ in any of these do not share files.
    EXPECT_EQ(cache->mapUrl(), folder / "Demo_P1_T1_S5&77&false.map");
    cache->save(barsAt({100}), {100, 200});
    // Leaves a gap after 200. Intervals that touch would be merged into one file, and there would
    // be no file number 2.
    cache->save(barsAt({400}), {400, 500});
    EXPECT_EQ(namesInFolder(),
              (std::vector<std::string>{"Demo_P1_T1_S5&77&false.map", "Demo_P1_T1_S5&77&false1",
                                        "Demo_P1_T1_S5&77&false2"}));

    // An alias that looks like a path stays a name inside the folder.
    auto escaping = open(1, QuoteBarType::trade, "../x");
    escaping->save(barsAt({100}), {100, 200});
    EXPECT_EQ(escaping->mapUrl().parent_path(), folder);
    EXPECT_FALSE(fs::exists(root / "x_P1_T1_S5&77&false.map"));
    // The slash of the alias becomes an underscore, which turns "../x" into ".._x" and keeps the
    // path in the folder.
    EXPECT_TRUE(fs::exists(folder / ".._x_P1_T1_S5&77&false1"));
}

TEST_F(HistoryDiskCacheTest, ChecksFileSizesByTheSeriesRecordSize) {
    struct SizeCase {
        std::int64_t period;
        QuoteBarType type;
        std::size_t recordSize;
        std::size_t fileBytes;
        bool kept;
    };
    // Each index entry claims 100 records, so a file is kept only at exactly 100 times the record
    // size: 6400 bytes at 64, 4000 at 40. For bid ticks 6400 bytes are too many, and 6390 is a
    // trade bar file cut short.
    const SizeCase cases[] = {
        {0, QuoteBarType::trade, 64, 6400, true},  {0, QuoteBarType::bid, 40, 6400, false},
        {0, QuoteBarType::bid, 40, 4000, true},    {1, QuoteBarType::bid, 64, 6400, true},
        {1, QuoteBarType::trade, 64, 6390, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "period " << c.period << " type " << rawValue(c.type) << " bytes " << c.fileBytes);
        const auto prefix = FileSavingWrapper::makeNamePrefix("Demo", c.period, c.type, symbol);
        fs::create_directories(folder);
        // The two bid tick cases share a prefix, so the second writes its file and index anew over
        // what the first left.
        writeText(folder / (prefix + "1"), std::string(c.fileBytes, '\0'));
        FilesMap map;
        map.files.push_back({prefix + "1", 100, 200, 100, kCacheStart});
        map.lastFileNum = 1;
        ASSERT_TRUE(map.write(folder / (prefix + ".map")));

        auto cache = open(c.period, c.type);
        EXPECT_EQ(cache->recordSize(), c.recordSize);
        EXPECT_EQ(cache->cachedIntervals().size(), c.kept ? 1u : 0u);
        // On a mismatch the data file goes as well, not just its entry in the index.
        EXPECT_EQ(fs::exists(folder / (prefix + "1")), c.kept);
    }
}

TEST_F(HistoryDiskCacheTest, ResetsASeriesOfAnotherVersionOrWithATruncatedFile) {
    {
        auto cache = open();
        cache->save(barsAt({100, 150}), {100, 200});
        cache->save(barsAt({400}), {400, 500});
        cache->setLastHistoryChangeSequenceNumber(12);
    }
    const auto dataFile = folder / "Demo_P1_T1_S5&77&false2";
    // Cuts the second file inside its only record; the first file stays whole.
    fs::resize_file(dataFile, fs::file_size(dataFile) - 3);
    auto cache = open();
    // One bad file resets the whole series: the whole first file is dropped too, and the change
    // number returns to -1, so nothing of the old state is mixed with newly loaded bars.
    EXPECT_TRUE(cache->cachedIntervals().empty());
    EXPECT_EQ(cache->lastHistoryChangeSequenceNumber(), -1);
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{"Demo_P1_T1_S5&77&false.map"});

    // Version 3 resets even with sound files.
    cache->save(barsAt({100}), {100, 200});
    // Edits the index just written instead of composing one, so the version is the only
    // difference.
    auto json = nlohmann::json::parse(fileBytes(cache->mapUrl()));
    json["protocolVersion"] = 3;
    writeText(cache->mapUrl(), json.dump());
    EXPECT_TRUE(open()->cachedIntervals().empty());
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{"Demo_P1_T1_S5&77&false.map"});
}

TEST_F(HistoryDiskCacheTest, AMissingDataFileResetsTheSeriesWithOneLine) {
    const auto prefix = FileSavingWrapper::makeNamePrefix("Demo", 1, QuoteBarType::trade, symbol);
    {
        auto cache = open();
        cache->save(barsAt({100}), {100, 200});
    }
    // Two entries of no records whose files are not there, next to a sound one.
    auto json = nlohmann::json::parse(fileBytes(folder / (prefix + ".map")));
    // Zero records mean an expected size of 0 bytes, so the size alone could not tell an absent
    // file from an empty one. The absence itself has to count as damage.
    json["files"].push_back({{"fileName", prefix + "7"},
                             {"fromDate", 300},
                             {"toDate", 400},
                             {"countOfQuotes", 0},
                             {"lastUsed", kCacheStart}});
    json["files"].push_back({{"fileName", prefix + "8"},
                             {"fromDate", 500},
                             {"toDate", 600},
                             {"countOfQuotes", 0},
                             {"lastUsed", kCacheStart}});
    writeText(folder / (prefix + ".map"), json.dump());

    testing::internal::CaptureStdout();
    // The capture also covers the master that open() creates, so its sweep must print nothing
    // about these entries.
    auto cache = open();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(cache->cachedIntervals().empty()) << "reloaded from the server";
    // Two files are absent, yet the reset is reported once and not once for each file.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{prefix + ".map"});
}

TEST_F(HistoryDiskCacheTest, AnUnreadableIndexTakesTheSeriesDataFilesAlong) {
    const auto prefix = FileSavingWrapper::makeNamePrefix("Demo", 1, QuoteBarType::trade, symbol);
    // A series that differs only in its period, to show that the clean-up stops at its own prefix.
    const auto other = FileSavingWrapper::makeNamePrefix("Demo", 2, QuoteBarType::trade, symbol);
    {
        auto cache = open();
        cache->save(barsAt({100}), {100, 200});
        cache->save(barsAt({400}), {400, 500});
        auto neighbour = open(2);
        neighbour->save(barsAt({100}), {100, 200});
    }
    // JSON that breaks off after the first key. With the index unreadable, the series' data files
    // can be found by name only.
    writeText(folder / (prefix + ".map"), "{\"protocolVersion\": ");
    // Begins like data file 1 but does not end in a number. Matching by prefix alone would delete
    // it.
    writeText(folder / (prefix + "1x"), "not one of the series' data files");

    testing::internal::CaptureStdout();
    auto cache = open();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(cache->cachedIntervals().empty());
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_EQ(namesInFolder(),
              (std::vector<std::string>{prefix + ".map", prefix + "1x", other + ".map", other + "1"}));

    // The next file starts the numbering anew over no stale file.
    cache->save(barsAt({700}), {700, 800});
    EXPECT_EQ(timesOf(open()->readBars(700, 800)), std::vector<std::int64_t>{700});
}

TEST_F(HistoryDiskCacheTest, MergesNeighboursAndReplacesOverlaps) {
    auto cache = open();
    cache->save(barsAt({100, 150}), {100, 200});
    // The intervals touch at 200, so both land in one entry from 100 to 300 with 2 + 2 = 4 bars.
    cache->save(barsAt({200, 250}), {200, 300});
    ASSERT_EQ(cache->filesMap().files.size(), 1u);
    EXPECT_EQ(cache->filesMap().files[0].fromDate, 100);
    EXPECT_EQ(cache->filesMap().files[0].toDate, 300);
    EXPECT_EQ(cache->filesMap().files[0].countOfQuotes, 4);
    EXPECT_EQ(timesOf(open()->readBars(100, 300)), (std::vector<std::int64_t>{100, 150, 200, 250}));

    // Overlaps the merged entry instead of touching it, so the old entry is replaced as a whole.
    // Its bars at 100 and 250 go too, and 100 to 150 and 250 to 300 are no longer cached.
    cache->save(barsAt({150, 200}), {150, 250});
    ASSERT_EQ(cache->filesMap().files.size(), 1u);
    EXPECT_EQ(cache->cachedIntervals(), (std::vector<HistoryRequestedInterval>{{150, 250}}));
    // The index and one data file: the file of the replaced entry has been deleted.
    EXPECT_EQ(namesInFolder().size(), 2u);
}

TEST_F(HistoryDiskCacheTest, KeepsAFullNeighbourInItsOwnFile) {
    auto cache = open();
    BarRecords many;
    many.reserve(99999);
    for (std::int64_t i = 0; i < 99999; ++i)
        many.append(cacheBar(i));
    cache->save(many, {0, 100000});
    // Touches the first interval at 100000, which would normally merge them. Joined they would
    // hold 99,999 + 1 = 100,000 records, and at that count the new bar must get a file of its own.
    cache->save(barsAt({100000}), {100000, 100001});
    EXPECT_EQ(cache->cachedIntervals(),
              (std::vector<HistoryRequestedInterval>{{0, 100000}, {100000, 100001}}));
    EXPECT_EQ(open()->filesMap().files.size(), 2u);
}

TEST_F(HistoryDiskCacheTest, ReadsPiecesIncludingASingleBar) {
    auto cache = open();
    cache->save(barsAt({100, 110, 120, 130, 140}), {100, 200});
    struct ReadCase {
        std::int64_t from;
        std::int64_t to;
        std::vector<std::int64_t> times;
    };
    // A range includes its start and excludes its end: 110 to 130 gives 110 and 120. The range 105
    // to 115 has a single bar inside it, and 131 to 139 falls between two bars.
    const ReadCase cases[] = {
        {100, 200, {100, 110, 120, 130, 140}},
        {110, 130, {110, 120}},
        {105, 115, {110}},
        {131, 139, {}},
        {150, 200, {}},
        {50, 150, {}}, // not inside one file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
        EXPECT_EQ(timesOf(cache->readBars(c.from, c.to)), c.times);
    }
}

TEST_F(HistoryDiskCacheTest, RecordsRoundTripInLittleEndian) {
    auto bars = open(1, QuoteBarType::bid);
    bars->save(recordsOf(1, QuoteBarType::bid, {cacheBar(100, 2.25)}), {100, 200});
    const auto bytes = fileBytes(folder / (bars->namePrefix() + "1"));
    ASSERT_EQ(bytes.size(), 64u);
    // Open is the first field of the record, here 2.25 - 0.5. Comparing raw bytes fixes the byte
    // order of the file, which a round trip on one machine would not show.
    const unsigned char expectedOpen[8] = {0, 0, 0, 0, 0, 0, 0xfc, 0x3f}; // 1.75
    EXPECT_EQ(std::memcmp(bytes.data(), expectedOpen, 8), 0);
    const auto back = open(1, QuoteBarType::bid)->readBars(100, 200);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.bar(0).open, 1.75);
    EXPECT_EQ(back.bar(0).high, 3.25);
    EXPECT_EQ(back.bar(0).low, 1.25);
    EXPECT_EQ(back.bar(0).close, 2.25);
    EXPECT_EQ(back.bar(0).volume, 10);
    EXPECT_EQ(back.bar(0).ticks, 3);
    EXPECT_EQ(back.bar(0).sessionPeriodType, TradeSessionPeriodType::mainContinuous2);

    // Only close is set, not open: a trade has one price, and it must read back as both.
    BaseInterval trade(0);
    trade.close = 5;
    trade.volume = 7;
    trade.leftTimeTicks = 300;
    trade.openInterest = 9;
    // The negative id checks that the sign survives, and 300 that an id is not cut to one byte.
    trade.buyerID = -2;
    trade.sellerID = 300;
    trade.tradeOperationtype = TradeOperation::sell;
    auto trades = open(0, QuoteBarType::trade);
    trades->save(recordsOf(0, QuoteBarType::trade, {trade}), {300, 400});
    const auto tradeBack = open(0, QuoteBarType::trade)->readBars(300, 400);
    ASSERT_EQ(tradeBack.size(), 1u);
    EXPECT_EQ(tradeBack.bar(0).open, 5);
    EXPECT_EQ(tradeBack.bar(0).close, 5);
    EXPECT_EQ(tradeBack.bar(0).buyerID, -2);
    EXPECT_EQ(tradeBack.bar(0).sellerID, 300);
    EXPECT_EQ(tradeBack.bar(0).openInterest, 9);
    EXPECT_EQ(tradeBack.bar(0).tradeOperationtype, TradeOperation::sell);
    EXPECT_EQ(tradeBack.bar(0).sessionPeriodType, TradeSessionPeriodType::null);
    // A tick is one trade, read from a file as from an answer.
    EXPECT_EQ(tradeBack.bar(0).ticks, 1);

    BaseInterval quote(0);
    quote.open = 1.5;
    quote.close = 1.6;
    quote.volume = 4;
    quote.leftTimeTicks = 500;
    // A session period the enumeration does not know reads as the main one.
    quote.sessionPeriodType = static_cast<TradeSessionPeriodType>(99);
    auto quotes = open(0, QuoteBarType::ask);
    // Records of another layout are never written into the series' files.
    quotes->save(recordsOf(0, QuoteBarType::trade, {quote}), {500, 600});
    EXPECT_TRUE(quotes->cachedIntervals().empty());
    quotes->save(recordsOf(0, QuoteBarType::ask, {quote}), {500, 600});
    // One record of 40 bytes in file number 1, so the refused save above did not use up a number.
    EXPECT_EQ(fs::file_size(folder / (quotes->namePrefix() + "1")), 40u);
    const auto quoteBack = open(0, QuoteBarType::ask)->readBars(500, 600);
    ASSERT_EQ(quoteBack.size(), 1u);
    EXPECT_EQ(quoteBack.bar(0).close, 1.6);
    EXPECT_EQ(quoteBack.bar(0).sessionPeriodType, TradeSessionPeriodType::mainContinuous1);
}

TEST(BarRecordsTest, RefusesRecordsOfAnotherKindAndSurvivesSelfMove) {
    // 64-byte trade ticks into 40-byte quote ticks would overrun the block.
    auto quotes = BarRecords(0, QuoteBarType::bid);
    const auto trades = recordsOf(0, QuoteBarType::trade, {BaseInterval(0)});
    EXPECT_THROW(quotes.append(trades), std::invalid_argument);
    // An empty range of a different kind is refused as well: the kind is checked even when there
    // is nothing to copy.
    EXPECT_THROW(quotes.append(trades, 0, 0), std::invalid_argument);
    // A refused append leaves the target as it was.
    EXPECT_TRUE(quotes.empty());

    auto bars = barsAt({100, 200});
    // Going through a reference keeps the self-move from raising a compiler warning.
    auto& same = bars;
    bars = std::move(same);
    EXPECT_EQ(timesOf(bars), (std::vector<std::int64_t>{100, 200}));
}

// Records appended from their own block: the growth may move the block, and
// the records must be taken from where they are once it has.
TEST(BarRecordsTest, AppendsItsOwnRecordsAcrossAGrowth) {
    BarRecords bars;
    for (std::int64_t i = 0; i < 1024; ++i) // the whole first block
        bars.append(cacheBar(i, 1.0 + static_cast<double>(i)));
    const BarRecords before = bars; // a block just after it: the growth moves it
    bars.append(bars);
    ASSERT_EQ(bars.size(), 2048u);
    // Both halves are compared with the separate copy: the old records must survive the move to a
    // larger block, and the appended ones must equal them byte for byte.
    EXPECT_TRUE(bars.bytes(0, 1024) == before.bytes());
    EXPECT_TRUE(bars.bytes(1024, 1024) == before.bytes());

    // Copies rows 5, 6 and 7 to the end, at rows 2048 to 2050. The copy still serves for
    // comparison, as the first 1024 rows have not changed.
    bars.append(bars, 5, 3);
    ASSERT_EQ(bars.size(), 2051u);
    EXPECT_TRUE(bars.bytes(2048, 3) == before.bytes(5, 3));
}

TEST(LoadedHistoryTest, OneSideLoadReadsEveryRecordFromItsSlot) {
    for (const bool intoAsk : {false, true}) {
        SCOPED_TRACE(intoAsk);
        // The same bars are loaded into one side and then into the other. The chosen side must
        // return each of them in its row, and the opposite side must be empty there.
        const auto history = LoadedHistory::oneSide(barsAt({100, 200, 300}), intoAsk);
        ASSERT_EQ(history.size(), 3u);
        for (std::size_t row = 0; row < history.size(); ++row) {
            const auto mine = intoAsk ? history.askInfo(row) : history.info(row);
            const auto other = intoAsk ? history.info(row) : history.askInfo(row);
            ASSERT_TRUE(mine);
            EXPECT_EQ(mine->leftTimeTicks, static_cast<std::int64_t>(100 * (row + 1)));
            EXPECT_FALSE(other);
        }
    }
    // With no bars there are no rows, whichever side was asked for.
    EXPECT_TRUE(LoadedHistory::oneSide(BarRecords(), true).empty());
    EXPECT_TRUE(LoadedHistory().empty());
}

TEST_F(HistoryDiskCacheTest, DropsTheFormingBarOfAnAnswerEndingInTheFuture) {
    const std::int64_t now = kCacheStart;
    DBConnector connector(symbol, 1, QuoteBarType::trade, "Demo", false, master());
    // The answer ends 1000 ms after `now`, so its last bar may still change. Every bar with the
    // last time is dropped, here both at 120, and the stored interval is cut to 100 to 120, which
    // makes a later load ask for the rest again.
    connector.saveBars(barsAt({100, 110, 120, 120}), {100, now + 1000}, now);
    EXPECT_EQ(connector.dbWrapper().cachedIntervals(), (std::vector<HistoryRequestedInterval>{{100, 120}}));
    EXPECT_EQ(timesOf(connector.dbWrapper().readBars(100, 120)), (std::vector<std::int64_t>{100, 110}));

    DBConnector other(symbol, 5, QuoteBarType::trade, "Demo", false, master());
    // All bars share the last time, so nothing is left to keep, and not even an empty interval is
    // stored.
    other.saveBars(barsAt({120, 120}), {100, now + 1000}, now);
    EXPECT_TRUE(other.dbWrapper().cachedIntervals().empty());

    // Names the series saved above, but with the fifth argument true. This connector finds no
    // intervals and no bars, and its change number is -1.
    DBConnector none(symbol, 1, QuoteBarType::trade, "Demo", true, master());
    EXPECT_TRUE(none.dbWrapper().cachedIntervals().empty());
    EXPECT_TRUE(none.dbWrapper().readBars(100, 120).empty());
    EXPECT_EQ(none.lastHistoryChangeSequenceNumber(), -1);
}

TEST_F(HistoryDiskCacheTest, SeriesSharingAnIndexKeepEachOthersEntries) {
    auto first = open();
    // Opened before the first one saves, so its view of the index does not contain that entry yet.
    // Its own save must add to what is on disk by then and not write the old view back.
    auto second = open();
    first->save(barsAt({100}), {100, 200});
    second->save(barsAt({400}), {400, 500});
    second->setLastHistoryChangeSequenceNumber(7);
    EXPECT_EQ(open()->cachedIntervals(), (std::vector<HistoryRequestedInterval>{{100, 200}, {400, 500}}));
    EXPECT_EQ(open()->lastHistoryChangeSequenceNumber(), 7);
}

TEST_F(HistoryDiskCacheTest, SweepsEntriesUnusedForMoreThanSevenDays) {
    {
        auto expired = open(1);
        expired->save(barsAt({100}), {100, 200});
        auto mixed = open(5);
        mixed->save(barsAt({100}), {100, 200});
        advanceDays(3);
        // Saved three days after the first interval and not touching it, so this series has two
        // files of different age.
        mixed->save(barsAt({400}), {400, 500});
    }
    fs::create_directories(folder);
    writeText(folder / "x.map", "not json");
    // An index without entries, which the sweep removes. The unreadable x.map beside it is left
    // alone.
    FilesMap{}.write(folder / "empty.map");
    const auto keptIndex =
        folder / (FileSavingWrapper::makeNamePrefix("Demo", 5, QuoteBarType::trade, symbol) + ".map");

    advanceDays(5.5); // 8.5 and 5.5 days after the saves
    master();
    const auto names = namesInFolder();
    // The period 1 series lost its only entry and its index with it. The period 5 series lost file
    // 1, unused for 8.5 days, but keeps file 2 at 5.5 days.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Demo_P5_T1_S5&77&false.map", "Demo_P5_T1_S5&77&false2", "x.map"}));
    EXPECT_EQ(open(5)->cachedIntervals(), (std::vector<HistoryRequestedInterval>{{400, 500}}));

    // Nothing expired: the index is left as it was.
    const auto before = fileBytes(keptIndex);
    // Serves as a marker: even a rewrite with the same bytes would change the write time, which
    // the byte comparison could not show.
    fs::last_write_time(keptIndex, fs::file_time_type{});
    master();
    EXPECT_EQ(fileBytes(keptIndex), before);
    EXPECT_EQ(fs::last_write_time(keptIndex), fs::file_time_type{});
}

TEST_F(HistoryDiskCacheTest, AnEntryOnlyReadSurvivesTheSweep) {
    open()->save(barsAt({100}), {100, 200});
    advanceDays(6);
    // Reading renews the last use, and the new time must reach the index on disk, because a
    // different master runs the sweep. That sweep comes 8.5 days after the save but only 2.5 days
    // after this read.
    EXPECT_EQ(open()->readBars(100, 200).size(), 1u);
    advanceDays(2.5);
    master();
    EXPECT_EQ(open()->cachedIntervals(), (std::vector<HistoryRequestedInterval>{{100, 200}}));
}

TEST_F(HistoryDiskCacheTest, ATamperedIndexDeletesNothingOutsideTheFolder) {
    writeText(root / "victim", "keep me");
    fs::create_directories(folder);
    const auto prefix = FileSavingWrapper::makeNamePrefix("Demo", 1, QuoteBarType::trade, symbol);
    // Writes a well-formed index whose one entry names a file above the folder. The last use
    // decides which code meets it first: an old one goes to the sweep, a fresh one to the wrapper
    // that opens the series.
    const auto writeTampered = [&](std::int64_t lastUsed) {
        nlohmann::json json = {{"protocolVersion", 4},
                               {"lastHistoryChangeSequenceNumber", -1},
                               {"lastFileNum", 1},
                               {"files",
                                {{{"fileName", "../victim"},
                                  {"fromDate", 100},
                                  {"toDate", 200},
                                  {"countOfQuotes", 0},
                                  {"lastUsed", lastUsed}}}}};
        writeText(folder / (prefix + ".map"), json.dump());
    };

    // Nine days is past the limit of seven, so the sweep drops the entry and then the emptied
    // index, but must not follow the name to the file.
    writeTampered(kCacheStart - 9 * kCacheDay);
    master(); // the sweep
    EXPECT_EQ(fileBytes(root / "victim"), "keep me");
    EXPECT_FALSE(fs::exists(folder / (prefix + ".map")));

    // Used just now, so the sweep has no reason to drop it, and opening the series has to reject
    // the name.
    writeTampered(kCacheStart);
    auto cache = open(); // the series resets
    EXPECT_TRUE(cache->cachedIntervals().empty());
    EXPECT_TRUE(cache->readBars(100, 200).empty());
    // Deletes the series' files once more; the rejected entry must not be among them.
    cache->clearAll();
    EXPECT_EQ(fileBytes(root / "victim"), "keep me");
}

TEST_F(HistoryDiskCacheTest, SessionPeriodsReadByTheirRawValue) {
    // Every raw value from -1 to 17 is a case; anything else reads as the main session.
    const struct {
        // Held in 64 bits so that the smallest value can be tested. Cut to 32 bits it would become
        // 0, a valid period, so the range has to be checked on the full value.
        std::int64_t raw;
        TradeSessionPeriodType read;
    } cases[] = {
        {-1, TradeSessionPeriodType::null},
        {0, TradeSessionPeriodType::auctionPreOpen},
        {15, TradeSessionPeriodType::beforeMarketContinuous},
        {17, TradeSessionPeriodType::afterMarketContinuous2},
        {-2, TradeSessionPeriodType::mainContinuous1},
        {18, TradeSessionPeriodType::mainContinuous1},
        {62, TradeSessionPeriodType::mainContinuous1},
        {63, TradeSessionPeriodType::mainContinuous1},
        {std::numeric_limits<std::int64_t>::min(), TradeSessionPeriodType::mainContinuous1},
    };
    // Bars, trade ticks and quote ticks. Each kind is packed by append() and read back by bar() in
    // memory, with no file between them.
    for (const auto& kind : {std::pair<std::int64_t, QuoteBarType>{1, QuoteBarType::trade},
                             {0, QuoteBarType::trade},
                             {0, QuoteBarType::bid}}) {
        BarRecords records(kind.first, kind.second);
        for (const auto& c : cases) {
            auto bar = cacheBar(100);
            bar.sessionPeriodType = static_cast<TradeSessionPeriodType>(c.raw);
            records.append(bar);
        }
        ASSERT_EQ(records.size(), std::size(cases));
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(records.bar(i).sessionPeriodType, cases[i].read)
                << "raw " << cases[i].raw << ", period " << kind.first;
    }
}

} // namespace
} // namespace quantelo
