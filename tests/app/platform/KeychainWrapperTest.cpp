// Runs against a real Secret Service (scripts/run-tests starts a throw-away
// gnome-keyring in a private D-Bus session). ctest runs every test in a
// process of its own, in parallel: each process uses schemas and service names
// of its own, so one test's bulk removal never reaches another's items.
#include "platform/KeychainWrapper.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quantelo {
namespace {

// Appends the process id, so process 1234 turns "x" into "x.p1234". Repeated calls within one
// process give the same name.
std::string perProcess(const std::string& base) { return base + ".p" + std::to_string(::getpid()); }

// Lookups without options must not find items stored under these, so the tests use them as the
// second, separate address for a key.
const KeychainItemOptions kOtherOptions{KeychainItemClass::internetPassword,
                                        KeychainItemAccessibility::always};

// Installs store_ as the wrapper's keychain for the length of one test. The other two stores have
// schemas of their own and hold items that the wrapper's bulk removals must leave alone.
class KeychainWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // setKeychain hands back the keychain it replaces; TearDown needs it to undo the swap.
        previous_ = KeychainWrapper::setKeychain(store_);
        std::string probe;
        // Only unavailable counts as a failure here: a working service that has no such item
        // passes. GTEST_FAIL returns from SetUp, and googletest then skips the test body but still
        // runs TearDown.
        if (store_->copyItem({{KeychainWrapper::kServiceAttribute, "probe"}}, probe) ==
            KeychainStatus::unavailable) {
            GTEST_FAIL() << "No Secret Service answered (run the tests through scripts/run-tests): "
                         << store_->lastError();
        }
        // Process ids are reused, so items left by a process that died before its TearDown could
        // otherwise turn up under the same names.
        clearAll();
    }
    void TearDown() override {
        clearAll();
        KeychainWrapper::setKeychain(previous_);
    }
    // An empty attribute list puts no condition on the items, so each call empties its own schema.
    // Results are ignored because finding nothing to remove is normal here.
    void clearAll() {
        store_->removeMatching({});
        foreign_->removeMatching({});
        batchOne_.removeAll();
    }

    // The status is dropped and found starts at 0, so a call that fails without setting it reads
    // as no items.
    std::size_t count(const KeychainAttributes& attributes) {
        std::size_t found = 0;
        store_->countMatching(attributes, found);
        return found;
    }

    std::shared_ptr<SecretServiceKeychain> store_ =
        KeychainWrapper::makeKeychain(perProcess(KeychainWrapper::kSchemaName), std::chrono::seconds(20));
    // Another program's schema with the very same attributes.
    std::shared_ptr<SecretServiceKeychain> foreign_ = KeychainWrapper::makeKeychain(
        perProcess("org.example.Foreign.KeychainWrapperTest"), std::chrono::seconds(20));
    // The installation identifier's store of the library.
    SecretServiceKeychain batchOne_{perProcess(SecretServiceKeychain::kDefaultSchema),
                                    std::chrono::seconds(20)};
    std::shared_ptr<SecretServiceKeychain> previous_;
    // Members are built before SetUp installs store_, yet the tests count this wrapper's items in
    // store_. They therefore rely on the wrapper using the keychain installed at the time of the
    // call, not at its construction.
    KeychainWrapper wrapper_{perProcess("com.Quantelo.test.service")};
    KeychainWrapper otherService_{perProcess("com.Quantelo.test.other")};
};

TEST_F(KeychainWrapperTest, AMissingKeyReadsAbsentAndRemovesNothing) {
    EXPECT_FALSE(wrapper_.hasItem("missing"));
    EXPECT_FALSE(wrapper_.readData("missing"));
    EXPECT_FALSE(wrapper_.readString("missing"));
    // The typed reads return optionals, so these lines check that no value came back. A stored
    // false or 0 would make them fail.
    EXPECT_FALSE(wrapper_.readBool("missing"));
    EXPECT_FALSE(wrapper_.readInteger("missing"));
    std::string data;
    EXPECT_EQ(wrapper_.copyData("missing", data), KeychainStatus::itemNotFound);
    EXPECT_FALSE(wrapper_.removeItem("missing"));
    EXPECT_FALSE(wrapper_.replaceData("value", "missing")) << "replacing never adds";
    EXPECT_FALSE(wrapper_.hasItem("missing"));
}

TEST_F(KeychainWrapperTest, WritingTwiceLeavesOneItemWithTheSecondValue) {
    for (const KeychainWrapper::Options& options :
         {KeychainWrapper::Options{}, KeychainWrapper::Options{kOtherOptions}}) {
        SCOPED_TRACE(options ? "other options" : "default options");
        // The count below names neither class nor accessibility, so it spans both passes of the
        // loop. With one shared key the second pass would count 2 items instead of 1.
        const std::string key = options ? "twice-other" : "twice";
        ASSERT_TRUE(wrapper_.writeString("first", key, options)) << store_->lastError();
        EXPECT_TRUE(wrapper_.writeString("second", key, options));
        EXPECT_EQ(wrapper_.readString(key, options), "second");
        // The key is both the account and the generic attribute of the item.
        EXPECT_EQ(count({{KeychainWrapper::kServiceAttribute, wrapper_.serviceName()},
                         {KeychainWrapper::kAccountAttribute, key},
                         {KeychainWrapper::kGenericAttribute, key}}),
                  1u);
    }
}

TEST_F(KeychainWrapperTest, AnItemOfOtherOptionsIsFoundOnlyUnderThoseOptions) {
    ASSERT_TRUE(wrapper_.writeString("kept", "key", kOtherOptions)) << store_->lastError();
    EXPECT_EQ(wrapper_.readString("key", kOtherOptions), "kept");
    EXPECT_FALSE(wrapper_.hasItem("key"));
    EXPECT_FALSE(wrapper_.removeItem("key"));
    EXPECT_FALSE(wrapper_.replaceData("replaced", "key"));
    // Reading the item again shows that the failed removal and replacement under the default
    // options left it untouched.
    EXPECT_EQ(wrapper_.readString("key", kOtherOptions), "kept");
    // Same class as the stored item and only the accessibility differs, so a match on class alone
    // would fail here.
    EXPECT_FALSE(wrapper_.hasItem("key", KeychainItemOptions{KeychainItemClass::internetPassword,
                                                             KeychainItemAccessibility::whenUnlocked}))
        << "the accessibility is part of the address";
}

// Each case writes one value and reads it back as all three types. Numbers convert: -2.75 gives
// true and the integer -2, cut toward zero, while 1e300 is too large for an int64 and has no
// integer. 0.1f reads as true although its integer is 0, so the flag can't be taken from the
// integer. The plain text "42" gives no typed value at all.
TEST_F(KeychainWrapperTest, TypedValuesReadBackThroughTheirTaggedText) {
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> write;
        std::optional<bool> asBool;
        std::optional<std::int64_t> asInteger;
        std::optional<double> asDouble;
    };
    // This is -2^63, a power of two, so the cast to double below is exact and the comparison can
    // be too.
    const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    const Case cases[] = {
        {"false", [&](const std::string& k) { return wrapper_.writeBool(false, k); }, false, 0, 0.0},
        {"true", [&](const std::string& k) { return wrapper_.writeBool(true, k); }, true, 1, 1.0},
        {"integer", [&](const std::string& k) { return wrapper_.writeInteger(42, k); }, true, 42, 42.0},
        {"lowest integer", [&](const std::string& k) { return wrapper_.writeInteger(lowest, k); }, true,
         lowest, static_cast<double>(lowest)},
        {"zero", [&](const std::string& k) { return wrapper_.writeInteger(0, k); }, false, 0, 0.0},
        {"double", [&](const std::string& k) { return wrapper_.writeDouble(-2.75, k); }, true, -2, -2.75},
        {"huge double", [&](const std::string& k) { return wrapper_.writeDouble(1e300, k); }, true,
         std::nullopt, 1e300},
        {"float", [&](const std::string& k) { return wrapper_.writeFloat(0.1f, k); }, true, 0,
         static_cast<double>(0.1f)},
        {"plain text", [&](const std::string& k) { return wrapper_.writeString("42", k); }, std::nullopt,
         std::nullopt, std::nullopt},
        {"nothing stored", [](const std::string&) { return true; }, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks after the loop use the keys "typed float" and "typed false", so renaming
        // those two cases means changing them as well.
        const std::string key = std::string("typed ") + c.name;
        ASSERT_TRUE(c.write(key)) << store_->lastError();
        EXPECT_EQ(wrapper_.readBool(key), c.asBool);
        EXPECT_EQ(wrapper_.readInteger(key), c.asInteger);
        // Doubles are compared exactly, so the stored text must keep every bit. The float case
        // expects 0.1f widened to double, which is not the double 0.1.
        EXPECT_EQ(wrapper_.readDouble(key), c.asDouble);
    }
    EXPECT_EQ(wrapper_.readFloat("typed float"), 0.1f);
    EXPECT_TRUE(wrapper_.writeDouble(0.5, "typed false")) << "a number replaces a flag";
    EXPECT_EQ(wrapper_.readDouble("typed false"), 0.5);
}

TEST_F(KeychainWrapperTest, BytesAndTextKeepTheirForm) {
    // The length is given because the second byte is zero; without it the string would end after
    // one byte. 0xFF never occurs in UTF-8, and the final 0xC3 lacks its continuation byte.
    const std::string bytes("\xFF\x00pass\xC3", 7);
    ASSERT_TRUE(wrapper_.writeData(bytes, "bytes")) << store_->lastError();
    EXPECT_EQ(wrapper_.readData("bytes"), bytes);
    EXPECT_FALSE(wrapper_.readString("bytes")) << "not UTF-8";
    EXPECT_FALSE(wrapper_.writeString(bytes, "not text"));
    // A refused write must leave no item behind, not merely report false.
    EXPECT_FALSE(wrapper_.hasItem("not text"));
    ASSERT_TRUE(wrapper_.writeString("caf\xC3\xA9 \xE2\x82\xAC", "clé"));
    EXPECT_EQ(wrapper_.readString("clé"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_FALSE(wrapper_.readPersistentReference("clé")) << "the Secret Service has none";
}

TEST_F(KeychainWrapperTest, RemoveAllItemsSparesOtherServicesClassesAndTheLibrarysItems) {
    ASSERT_TRUE(wrapper_.writeString("a", "default")) << store_->lastError();
    // Differs from the default options in accessibility but shares their class, so removeAllItems
    // has to take it too.
    const KeychainItemOptions always{KeychainItemClass::genericPassword, KeychainItemAccessibility::always};
    ASSERT_TRUE(wrapper_.writeString("b", "always", always));
    ASSERT_TRUE(wrapper_.writeString("c", "internet", kOtherOptions));
    ASSERT_TRUE(otherService_.writeString("d", "default"));
    ASSERT_EQ(batchOne_.add("install-id", "e"), KeychainStatus::success) << batchOne_.lastError();

    EXPECT_TRUE(wrapper_.removeAllItems());

    EXPECT_FALSE(wrapper_.hasItem("default"));
    EXPECT_FALSE(wrapper_.hasItem("always", always)) << "every accessibility";
    EXPECT_EQ(wrapper_.readString("internet", kOtherOptions), "c") << "other classes stay";
    EXPECT_EQ(otherService_.readString("default"), "d");
    std::string read;
    EXPECT_EQ(batchOne_.copy("install-id", read), KeychainStatus::success);
    // False here means that nothing matched this service and class: the internet item and the
    // other service's item are still stored at this point.
    EXPECT_FALSE(wrapper_.removeAllItems()) << "nothing left to remove";
}

// The removal is a static call tied to no wrapper, so it works on the installed keychain and
// crosses services and classes. Only the schema limits it.
TEST_F(KeychainWrapperTest, RemoveItemsOfAllClassesSparesOtherSchemas) {
    ASSERT_TRUE(wrapper_.writeString("a", "generic")) << store_->lastError();
    ASSERT_TRUE(wrapper_.writeString("b", "internet", kOtherOptions));
    ASSERT_TRUE(otherService_.writeString("c", "generic"));
    // Byte for byte the attributes of the wrapper's first item, in another schema.
    const KeychainAttributes same = wrapper_.makeQuery("generic");
    // With identical attributes, the schema name is all that tells this item from the wrapper's
    // own; a removal that ignored it would delete both.
    ASSERT_EQ(foreign_->addItem(same, "foreign", "theirs"), KeychainStatus::success) << foreign_->lastError();
    ASSERT_EQ(batchOne_.add("install-id", "e"), KeychainStatus::success);

    KeychainWrapper::removeItemsOfAllClasses();

    EXPECT_FALSE(wrapper_.hasItem("generic"));
    EXPECT_FALSE(wrapper_.hasItem("internet", kOtherOptions));
    EXPECT_FALSE(otherService_.hasItem("generic"));
    std::string read;
    ASSERT_EQ(foreign_->copyItem(same, read), KeychainStatus::success);
    EXPECT_EQ(read, "theirs");
    EXPECT_EQ(batchOne_.copy("install-id", read), KeychainStatus::success);
}

// A bus that accepts the connection and then never says a word: every call
// gives up at the store's time-out, reads answering absent and writes false.
// Runs in a fresh process so that no earlier connection to the real bus is
// reused.
TEST(KeychainWrapperDeathTest, ASilentSecretServiceDoesNotHangTheCaller) {
    // The threadsafe style starts the test binary again for the child instead of only forking. The
    // test also avoids the fixture, whose SetUp would contact the real bus before the address is
    // changed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The socket listens but accept is never called: the kernel completes the connection from the
    // backlog and the client waits for a reply. The bus address must be set before the first
    // keychain call, which connects. Three calls at 400 ms each come to about 1.2 s, well under
    // the 6 s limit. Exit code 0 means all checks held, 1 that one failed.
    EXPECT_EXIT(
        {
            const std::string path = (test::makeTempDir("silent-wrapper-bus") / "bus").string();
            const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
            if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                ::listen(listener, 4) != 0) {
                // Code 2 separates a socket that could not be set up from a failed check. The
                // child must exit rather than return, since EXPECT_EXIT fails when its statement
                // runs to the end.
                test::exitRemovingTempDirs(2);
            }
            ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
            KeychainWrapper::setKeychain(KeychainWrapper::makeKeychain(
                perProcess(KeychainWrapper::kSchemaName), std::chrono::milliseconds(400)));
            const KeychainWrapper wrapper("silent");
            const auto started = std::chrono::steady_clock::now();
            std::string data;
            const bool unanswered = wrapper.copyData("key", data) == KeychainStatus::unavailable;
            const bool absent = !wrapper.readString("key");
            const bool refused = !wrapper.writeString("secret", "key");
            const bool inTime = std::chrono::steady_clock::now() - started < std::chrono::seconds(6);
            test::exitRemovingTempDirs(unanswered && absent && refused && inTime ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quantelo
