/*
 * Checks how LinkManager passes instruments between listeners of the same colour: publishing
 * stores the instrument's id under the colour and calls that colour's listeners if an account may
 * see the instrument. The fixture caches three instruments in two groups and one account that may
 * see one of the groups, and gives the manager the cache through a callback. Its Panel publishes
 * again whatever it adopts, so a publication regularly starts another one from inside a listener.
 */
#include "workspace/panel/LinkManager.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <QObject>

#include <map>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

// The account's rules list only the first group, so an instrument in the second is known to the
// cache but visible to nobody.
constexpr std::int64_t kSeenGroup = 10;
constexpr std::int64_t kHiddenGroup = 20;

class LinkManagerTest : public ::testing::Test {
protected:
    LinkManagerTest() {
        // Route 7 is the route in each SymbolID below and the one route the account may see, so
        // the group alone decides visibility. The id is set before addSymbol hands the route to
        // the symbols.
        route_->routeID = 7;
        seen_ = addSymbol(SymbolID(7, 1), kSeenGroup);
        other_ = addSymbol(SymbolID(7, 2), kSeenGroup);
        hidden_ = addSymbol(SymbolID(7, 3), kHiddenGroup);
        auto account = std::make_shared<Account>();
        account->accountID = 1;
        account->rules.visibilityInstrumentGroup = {kSeenGroup};
        account->rules.visibilityRoutes = {7};
        cache_->accountsDictionary.setValue(account, 1);
        links_.reset();
        links_.setDataCacheSource([this] { return cache_; });
    }
    // The source callback captures this, so it is taken out before the fixture's members go.
    ~LinkManagerTest() override {
        links_.reset();
        links_.setDataCacheSource(nullptr);
    }

    // The symbol is cached under the same id it carries, which lets the manager get from a stored
    // id back to the symbol.
    LinkManager::SymbolPtr addSymbol(const SymbolID& id, std::int64_t group) {
        auto instrument = std::make_shared<Instrument>();
        instrument->instrumentGroupID = group;
        auto symbol = test::SymbolBuilder().id(id).instrument(instrument).route(route_).shared();
        cache_->symbolsDictionary.get()->setValue(symbol, id);
        return symbol;
    }

    // A panel as the panel base drives it: takes a new instrument and
    // publishes it in its colour, ignoring the one it already shows.
    struct Panel {
        QObject object;
        LinkColor color = LinkColor::none;
        LinkManager::SymbolPtr shown;
        int adopted = 0; // instruments taken from the group
    };

    // Registering an object again would keep its first colour, so a panel changes colour by
    // leaving first. The callback refers to the panel itself; the panel's own QObject is the key,
    // so once the panel is gone the callback is no longer called.
    void join(Panel& panel, LinkColor color) {
        links_.removeListener(&panel.object, LinkType::instrument);
        panel.color = color;
        links_.addInstrumentListener(&panel.object, color,
                                     [this, &panel](const LinkManager::SymbolPtr& symbol) {
                                         // This check ends the recursion. shown is set before
                                         // publishing, so the nested call finds the same symbol
                                         // and does nothing; with those two steps swapped, the
                                         // panel would publish for ever.
                                         if (symbol != panel.shown) {
                                             ++panel.adopted;
                                             panel.shown = symbol;
                                             links_.setLinkedSymbol(symbol, panel.color);
                                         }
                                     });
    }

    std::shared_ptr<Route> route_ = std::make_shared<Route>();
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    LinkManager::SymbolPtr seen_, other_, hidden_;
    LinkManager links_;
};

// Three cases leave the panel's count alone: colour none, which stores nothing; null, which
// removes the entry; and a hidden instrument, which is stored but not handed on.
TEST_F(LinkManagerTest, PublishingStoresAndCallsOnlyVisibleInstrumentsOfTheColour) {
    Panel red;
    join(red, LinkColor::red);

    links_.setLinkedSymbol(seen_, LinkColor::none);
    EXPECT_EQ(red.adopted, 0);
    EXPECT_TRUE(links_.instrumentByLinkDictionary().empty());

    links_.setLinkedSymbol(seen_, LinkColor::red);
    EXPECT_EQ(red.adopted, 1);
    links_.setLinkedSymbol(nullptr, LinkColor::red);
    // A call with null would differ from the shown symbol and raise the count to 2, so 1 proves
    // that the listener was not called.
    EXPECT_EQ(red.adopted, 1);
    EXPECT_FALSE(links_.instrumentByLinkDictionary().contains(LinkColor::red));

    links_.setLinkedSymbol(hidden_, LinkColor::red);
    EXPECT_EQ(red.adopted, 1);
    EXPECT_EQ(links_.instrumentByLinkDictionary().at(LinkColor::red), hidden_->symbolID());
    EXPECT_FALSE(links_.isSymbolVisible(links_.linkedSymbol(LinkColor::red)->symbolID()));
    EXPECT_FALSE(links_.isSymbolVisible(std::nullopt));
    // An id that the cache does not hold counts as not visible, just like no id.
    EXPECT_FALSE(links_.isSymbolVisible(SymbolID(9, 9)));
}

TEST_F(LinkManagerTest, APanelMovedFromRedToBlueHearsBlueOnly) {
    Panel moving, stayingRed;
    join(moving, LinkColor::red);
    join(stayingRed, LinkColor::red);
    // join takes the red registration away first, so the red publication that follows reaches only
    // the other panel.
    join(moving, LinkColor::blue);
    links_.setLinkedSymbol(seen_, LinkColor::red);
    EXPECT_EQ(moving.adopted, 0);
    EXPECT_EQ(stayingRed.adopted, 1);
    links_.setLinkedSymbol(other_, LinkColor::blue);
    EXPECT_EQ(moving.adopted, 1);
    EXPECT_EQ(moving.shown, other_);
    EXPECT_EQ(stayingRed.shown, seen_);

    // The last red listener goes: red is dropped, blue kept; then all go.
    links_.removeListener(&stayingRed.object, LinkType::instrument);
    EXPECT_FALSE(links_.instrumentByLinkDictionary().contains(LinkColor::red));
    EXPECT_TRUE(links_.instrumentByLinkDictionary().contains(LinkColor::blue));
    links_.removeListener(&moving.object, LinkType::account); // the account side leaves blue alone
    EXPECT_TRUE(links_.instrumentByLinkDictionary().contains(LinkColor::blue));
    links_.removeListener(&moving.object, LinkType::instrument);
    EXPECT_TRUE(links_.instrumentByLinkDictionary().empty());
}

TEST_F(LinkManagerTest, ReentrantPublicationsEndAndTheWalkKeepsItsTable) {
    Panel first, second, third;
    join(first, LinkColor::green);
    join(second, LinkColor::green);
    join(third, LinkColor::green);
    // The second panel removes the third from inside its callback; the walk
    // that began with three listeners still calls it once.
    links_.addInstrumentListener(&second.object, LinkColor::green, [&](const LinkManager::SymbolPtr& symbol) {
        links_.removeListener(&third.object, LinkType::instrument);
        if (symbol != second.shown) {
            ++second.adopted;
            second.shown = symbol;
            links_.setLinkedSymbol(symbol, LinkColor::green);
        }
    });
    // Each adoption publishes once more while the walk is still running. The shown checks stop
    // those inner rounds, so every panel adopts once.
    links_.setLinkedSymbol(seen_, LinkColor::green);
    EXPECT_EQ(first.shown, seen_);
    EXPECT_EQ(second.shown, seen_);
    EXPECT_EQ(first.adopted, 1);
    EXPECT_EQ(third.adopted, 1);
    // The removal took effect even though the third panel still received the instrument.
    EXPECT_EQ(links_.instrumentListenerCount(), 2u);
}

TEST_F(LinkManagerTest, ListenersAreKeyedByTheObjectAndAGoneObjectIsNotCalled) {
    int calls = 0;
    {
        // Destroyed at the end of this block without removeListener, which is the case being
        // tested.
        QObject gone;
        links_.addInstrumentListener(&gone, LinkColor::purple,
                                     [&](const LinkManager::SymbolPtr&) { ++calls; });
    }
    QObject one, two;
    links_.addInstrumentListener(&one, LinkColor::purple, [&](const LinkManager::SymbolPtr&) { ++calls; });
    links_.addInstrumentListener(&two, LinkColor::purple, [&](const LinkManager::SymbolPtr&) { ++calls; });
    // Registering again keeps the first colour and replaces only the callback.
    links_.addInstrumentListener(&two, LinkColor::orange,
                                 [&](const LinkManager::SymbolPtr&) { calls += 10; });
    links_.setLinkedSymbol(seen_, LinkColor::purple);
    // One adds 1 and the replaced callback adds 10, still under purple. A call to the destroyed
    // object's callback would make it 12, and two's first callback would show up as a missing 10.
    EXPECT_EQ(calls, 11);
}

// Values just outside the ranges give no case instead of an invalid enumerator. The account colour
// is a known value, 7, but has no title, and the instrument colour menu ends at 6.
TEST(LinkRawValueTest, OnlyKnownRawValuesMakeCases) {
    EXPECT_EQ(linkColorFromRaw(8), std::nullopt);
    EXPECT_EQ(linkColorFromRaw(-1), std::nullopt);
    EXPECT_EQ(linkColorFromRaw(7), LinkColor::account);
    EXPECT_EQ(linkTypeFromRaw(0), std::nullopt);
    EXPECT_EQ(linkTypeFromRaw(3), std::nullopt);
    EXPECT_EQ(linkTypeFromRaw(2), LinkType::instrument);
    EXPECT_EQ(title(LinkColor::account), QString());
}

} // namespace
} // namespace quantelo
