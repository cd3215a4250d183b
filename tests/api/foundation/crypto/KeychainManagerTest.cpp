#include "foundation/crypto/KeychainManager.h"

#include "support/InMemoryKeychain.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class KeychainManagerTest : public ::testing::Test {
protected:
    void SetUp() override { former = KeychainManager::setStore(store); }
    void TearDown() override { KeychainManager::setStore(former); }

    std::shared_ptr<test::InMemoryKeychain> store = std::make_shared<test::InMemoryKeychain>();
    std::shared_ptr<KeychainStore> former;
};

TEST_F(KeychainManagerTest, SaveLoadDelete) {
    EXPECT_TRUE(KeychainManager::save("install-1", "installID"));
    EXPECT_EQ(KeychainManager::load("installID"), "install-1");
    EXPECT_FALSE(KeychainManager::save("install-2", "installID"));
    EXPECT_EQ(KeychainManager::load("installID"), "install-1");

    EXPECT_TRUE(KeychainManager::deleteItem("installID"));
    EXPECT_EQ(KeychainManager::load("installID"), std::nullopt);
    EXPECT_FALSE(KeychainManager::deleteItem("installID"));
}

TEST_F(KeychainManagerTest, TextsMustBeUtf8BothWays) {
    EXPECT_TRUE(KeychainManager::save("caf\xC3\xA9", "ok"));
    EXPECT_EQ(KeychainManager::load("ok"), "caf\xC3\xA9");
    for (const char* bad : {"\xC3", "\xFF", "\xC0\xAF", "\xED\xA0\x80", "ab\xE2\x82"}) {
        EXPECT_FALSE(KeychainManager::save(bad, "bad")) << bad;
    }
    EXPECT_TRUE(store->items().count("bad") == 0);

    // An item written by someone else with bytes that are not UTF-8 reads as nothing.
    store->add("foreign", "\xFE\xFF");
    EXPECT_EQ(KeychainManager::load("foreign"), std::nullopt);
}

TEST_F(KeychainManagerTest, AnUnreachableStoreAnswersFalseAndNothing) {
    store->add("kept", "value");
    store->setUnavailable(true);
    EXPECT_FALSE(KeychainManager::save("x", "new"));
    EXPECT_EQ(KeychainManager::load("kept"), std::nullopt);
    EXPECT_FALSE(KeychainManager::deleteItem("kept"));
}

} // namespace
} // namespace quantelo
