/*
 * Exercises saving, loading and deleting text items in the keychain against a store held in
 * memory. The manager works through static calls on one shared store, so the fixture swaps its own
 * in before each test and puts the former one back afterwards. Failures come back as false or as
 * no value, not as exceptions.
 */
#include "foundation/crypto/KeychainManager.h"

#include "foundation/crypto/ApplicationManager.h"

#include "support/InMemoryKeychain.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class KeychainManagerTest : public ::testing::Test {
protected:
    // Setting a store returns the one it replaces, which must be kept for the restore in TearDown;
    // otherwise later tests would run on this fixture's store.
    void SetUp() override { former = KeychainManager::setStore(store); }
    void TearDown() override { KeychainManager::setStore(former); }

    std::shared_ptr<test::InMemoryKeychain> store = std::make_shared<test::InMemoryKeychain>();
    std::shared_ptr<KeychainStore> former;
};

TEST_F(KeychainManagerTest, SaveLoadDelete) {
    EXPECT_TRUE(KeychainManager::save("install-1", "installID"));
    EXPECT_EQ(KeychainManager::load("installID"), "install-1");
    // Saving does not overwrite: a second save under a taken account is refused and the first
    // value stays. To replace an item, delete it first.
    EXPECT_FALSE(KeychainManager::save("install-2", "installID"));
    EXPECT_EQ(KeychainManager::load("installID"), "install-1");

    EXPECT_TRUE(KeychainManager::deleteItem("installID"));
    EXPECT_EQ(KeychainManager::load("installID"), std::nullopt);
    EXPECT_FALSE(KeychainManager::deleteItem("installID"));
}

// The application's names for its launch flag and installation identifier travel
// in the library's record; the identifier is kept under its keychain account.
TEST_F(KeychainManagerTest, InstallationIdentifierUnderTheRecordsAccount) {
    const library::ApplicationManager names{"hasLaunchedBefore", "Quantelo", "installation.id"};
    EXPECT_EQ(names.hasLaunchedBeforeKey, "hasLaunchedBefore");
    EXPECT_EQ(names.name, "Quantelo");
    EXPECT_TRUE(KeychainManager::save("6F1C2A0E-0000-5000-8000-000000000001", names.keychainInstallID));
    EXPECT_EQ(KeychainManager::load("installation.id"), "6F1C2A0E-0000-5000-8000-000000000001");
    // The two records differ only in the last field, so the comparison has to take the keychain
    // account into account.
    EXPECT_NE(names, (library::ApplicationManager{"hasLaunchedBefore", "Quantelo", "other"}));
}

TEST_F(KeychainManagerTest, TextsMustBeUtf8BothWays) {
    EXPECT_TRUE(KeychainManager::save("caf\xC3\xA9", "ok"));
    EXPECT_EQ(KeychainManager::load("ok"), "caf\xC3\xA9");
    // Sequences that are cut short or otherwise ill-formed. The last one starts with valid
    // letters, so the whole text must be checked, not just its beginning.
    for (const char* bad : {"\xC3", "\xFF", "\xC0\xAF", "\xED\xA0\x80", "ab\xE2\x82"}) {
        EXPECT_FALSE(KeychainManager::save(bad, "bad")) << bad;
    }
    EXPECT_TRUE(store->items().count("bad") == 0);

    // An item written by someone else with bytes that are not UTF-8 reads as nothing.
    store->add("foreign", "\xFE\xFF");
    EXPECT_EQ(KeychainManager::load("foreign"), std::nullopt);
}

TEST_F(KeychainManagerTest, AnUnreachableStoreAnswersFalseAndNothing) {
    // Added while the store still works, so the empty answers below come from the store being
    // unreachable and not from a missing item.
    store->add("kept", "value");
    store->setUnavailable(true);
    EXPECT_FALSE(KeychainManager::save("x", "new"));
    EXPECT_EQ(KeychainManager::load("kept"), std::nullopt);
    EXPECT_FALSE(KeychainManager::deleteItem("kept"));
}

} // namespace
} // namespace quantelo
