#include "settings/connection/InitialSymbolsManager.h"

#include "cache/DataCache.h"
#include "codec/requests/MessageBuilder.h"
#include "foundation/concurrency/ConcurrentDictionary.h"
#include "instruments/Instrument.h"
#include "platform/AppFolders.h"
#include "settings/Settings.h"

#include "support/SymbolBuilder.h"
#include "support/TestPaths.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

class ListedSymbols : public InitialSymbolsOwner {
public:
    explicit ListedSymbols(std::vector<SymbolID> symbols) : symbols_(std::move(symbols)) {}
    std::vector<SymbolID> initialSymbols() const override { return symbols_; }

private:
    std::vector<SymbolID> symbols_;
};

SymbolID tradable(std::int64_t id) { return SymbolID(7, id, false, 0); }

// A data folder of its own and a cache that knows tradables 1 to 3 (instrument
// ids 101 to 103; tradables 1 and 3 are routes of one instrument).
class InitialSymbolsManagerTest : public ::testing::Test {
protected:
    fs::path folder = test::makeTempDir("initial-symbols");
    ScopedDataFolder dataGuard{folder.string()};
    DataCache cache;
    std::shared_ptr<Settings> settings = Settings::makeForTesting();
    InitialSymbolsManager manager;

    void SetUp() override {
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        for (const auto& [id, instrumentID] : {std::pair{1, 101}, {2, 102}, {3, 101}}) {
            auto instrument = std::make_shared<Instrument>();
            instrument->instrumentID = instrumentID;
            symbols->setValue(test::SymbolBuilder().id(tradable(id)).instrument(instrument).shared(),
                              tradable(id));
        }
        cache.symbolsDictionary.set(symbols);
        settings->pCurrentSymbolId = tradable(2);
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string readText(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream out;
        out << in.rdbuf();
        return out.str();
    }

    std::set<std::int32_t> fileIDs() const {
        std::ifstream in(folder / "InitDataSymbols.json");
        const nlohmann::json json = nlohmann::json::parse(in);
        return json.get<std::set<std::int32_t>>();
    }
};

TEST_F(InitialSymbolsManagerTest, EverySaveWritesWhatEveryOwnerGaveSinceTheStart) {
    auto first = std::make_shared<ListedSymbols>(std::vector<SymbolID>{tradable(1), tradable(3)});
    manager.addSubscriber(first);
    ASSERT_TRUE(manager.save(cache, *settings));
    EXPECT_EQ(fileIDs(), (std::set<std::int32_t>{101, 102}));

    // The first owner goes; a second one lists a symbol the cache lacks.
    first.reset();
    settings->pCurrentSymbolId.reset();
    auto second = std::make_shared<ListedSymbols>(std::vector<SymbolID>{tradable(9)});
    manager.addSubscriber(second);
    ASSERT_TRUE(manager.save(cache, *settings));
    EXPECT_EQ(fileIDs(), (std::set<std::int32_t>{101, 102}));
    EXPECT_EQ(manager.subscribers.size(), 1u);

    const std::optional<std::vector<std::int32_t>> read = manager.readInstrumentIDs();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::set<std::int32_t>(read->begin(), read->end()), (std::set<std::int32_t>{101, 102}));
}

// A watch-list symbol the cache does not hold yet enters at the first save
// after the cache learns it; saves with nothing new write the same set.
TEST_F(InitialSymbolsManagerTest, ASymbolUnknownToTheCacheEntersOnceItIsKnown) {
    auto owner = std::make_shared<ListedSymbols>(std::vector<SymbolID>{tradable(9)});
    manager.addSubscriber(owner);
    ASSERT_TRUE(manager.save(cache, *settings));
    EXPECT_EQ(fileIDs(), (std::set<std::int32_t>{102}));

    auto instrument = std::make_shared<Instrument>();
    instrument->instrumentID = 109;
    cache.symbolsDictionary.get()->setValue(
        test::SymbolBuilder().id(tradable(9)).instrument(instrument).shared(), tradable(9));
    ASSERT_TRUE(manager.save(cache, *settings));
    EXPECT_EQ(fileIDs(), (std::set<std::int32_t>{102, 109}));
    ASSERT_TRUE(manager.save(cache, *settings));
    EXPECT_EQ(fileIDs(), (std::set<std::int32_t>{102, 109}));
}

TEST_F(InitialSymbolsManagerTest, NothingToSaveWritesAnEmptyListAndABadFileReadsAsNothing) {
    DataCache empty;
    ASSERT_TRUE(manager.save(empty, *settings));
    EXPECT_TRUE(fileIDs().empty());

    // Each is kept aside before a save can overwrite it.
    for (const char* text : {"[1, 2", "{\"ids\": [1]}", "[4294967296]"}) {
        // Each case's copy under the first name (an earlier copy is never overwritten).
        fs::remove(folder / "InitDataSymbols.json.bad");
        std::ofstream(folder / "InitDataSymbols.json") << text;
        testing::internal::CaptureStdout();
        EXPECT_EQ(manager.readInstrumentIDs(), std::nullopt) << text;
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(fs::exists(folder / "InitDataSymbols.json")) << text;
        EXPECT_EQ(readText(folder / "InitDataSymbols.json.bad"), text);
    }
    EXPECT_EQ(manager.readInstrumentIDs(), std::nullopt);
}

// Ids come once each and no more than one logon requests; a file holding more
// is kept aside (the first of its ids are used), and a save writes no more.
TEST_F(InitialSymbolsManagerTest, IDsAreReadOnceEachUpToWhatOneLogonRequests) {
    std::ofstream(folder / "InitDataSymbols.json") << "[5, 3, 5, -1, 3]";
    EXPECT_EQ(manager.readInstrumentIDs(), (std::vector<std::int32_t>{5, 3, -1}));
    EXPECT_FALSE(fs::exists(folder / "InitDataSymbols.json.bad"));

    const std::size_t cap = MessageBuilder::kMaxInitDataInstrumentIDs;
    nlohmann::json many = nlohmann::json::array();
    for (std::size_t i = 0; i < 2 * cap; ++i) {
        many.push_back(static_cast<std::int32_t>(i / 2 * 3)); // each twice
    }
    many.push_back(-7);
    const std::string text = many.dump();
    std::ofstream(folder / "InitDataSymbols.json") << text;
    testing::internal::CaptureStdout();
    const std::optional<std::vector<std::int32_t>> read = manager.readInstrumentIDs();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), cap);
    EXPECT_EQ(read->front(), 0);
    EXPECT_EQ(read->back(), static_cast<std::int32_t>((cap - 1) * 3));
    EXPECT_EQ(readText(folder / "InitDataSymbols.json.bad"), text);

    for (std::size_t i = 0; i <= cap; ++i) {
        manager.instrumentIDs.insert(static_cast<std::int32_t>(1000 + i));
    }
    DataCache empty;
    ASSERT_TRUE(manager.save(empty, *settings));
    EXPECT_EQ(fileIDs().size(), cap);
}

} // namespace
} // namespace quantelo
