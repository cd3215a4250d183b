// The feed's rows by symbol: a row replaced, by a new row of its symbol or by
// a reloaded list, goes after the feed's mutex.

#include "market/watchlist/WatchListQuoteFeed.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace quantelo {
namespace {

// What a row's object holds (a quote closure, say) may reach the feed as it
// goes: here it counts the feed's rows, which waits for ever while the feed
// holds its mutex.
TEST(WatchListQuoteFeedDeathTest, ARowReplacedOrReloadedAwayGoesAfterTheFeedsMutex) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct CountsTheRowsAsItGoes {
        WatchListQuoteFeed* feed = nullptr;
        std::size_t* seen = nullptr;
        ~CountsTheRowsAsItGoes() { *seen = feed->rowCount(); }
    };
    EXPECT_EXIT(
        {
            alarm(30); // a row that waits for the mutex it dies under fails as SIGALRM
            WatchListQuoteFeed feed;
            const auto rowOf = [&feed](std::size_t& seen) {
                auto object = std::make_shared<CountsTheRowsAsItGoes>();
                object->feed = &feed;
                object->seen = &seen;
                return std::make_shared<RowItem>(std::shared_ptr<const void>(std::move(object)));
            };
            constexpr std::size_t kNotCounted = 99;
            std::size_t afterReplace = kNotCounted;
            std::size_t afterReload = kNotCounted;
            feed.addRow(SymbolID(1, 1001), rowOf(afterReplace));
            feed.addRow(SymbolID(1, 1001), rowOf(afterReload));
            feed.setRows({});
            std::_Exit(afterReplace == 1 && afterReload == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quantelo
