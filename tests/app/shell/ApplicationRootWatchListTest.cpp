/*
 * Sets a watch list through an application root and follows its symbols two ways: into the JSON
 * file in the data folder, and out through the root's subscribers for initial symbols.
 */
#include "ShellTestSupport.h"

#include "market/watchlist/WatchListManager.h"
#include "platform/AppFolders.h"
#include "session/Session.h"
#include "settings/connection/InitialSymbolsManager.h"
#include "shell/ApplicationRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quantelo {
namespace {

TEST(ApplicationRootWatchListTest, WatchListsAreKeptInTheDataFolderAndAskedForInitialSymbols) {
    test::ShellSandbox sandbox;
    std::filesystem::create_directories(dataFolder());
    Session session;
    ApplicationRoot root(session, ApplicationRoot::Options::composedElsewhere());
    ASSERT_TRUE(root.watchLists());
    const SymbolID listed(3, 42);
    // The file is read right after this call with no event loop run between, so it must be written
    // by the time the call returns.
    root.watchLists()->setCurrentLists({{"Work", {listed}}});
    // Nobody is logged in: the lists go under the empty key.
    std::ifstream file(dataFolder() + "/WatchListSymbols.json");
    const nlohmann::json stored = nlohmann::json::parse(file);
    EXPECT_EQ(stored[""]["Work"].size(), 1u);
    std::vector<SymbolID> asked;
    root.initialSymbols().subscribers.invoke([&](InitialSymbolsOwner& owner) {
        for (const SymbolID& id : owner.initialSymbols()) {
            asked.push_back(id);
        }
    });
    // Comparing whole vectors also proves that the symbol is reported once and that no other
    // subscriber adds one.
    EXPECT_EQ(asked, std::vector<SymbolID>{listed});
}

} // namespace
} // namespace quantelo
