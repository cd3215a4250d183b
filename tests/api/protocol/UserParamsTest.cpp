/*
 * Checks two things: login details that carry a password with its SHA-256 digest, and records
 * keyed by authId that are kept as JSON text under one defaults key. The password tests build the
 * details through a single helper, then search the object's own bytes and the memory blocks it
 * freed for leftover characters. The record tests write through setters and read back with static
 * lookups on the same store, so they rely on a setter reaching the store without a separate save
 * call.
 */
#include "protocol/UserParams.h"
#include "accounts/BiometricAuth.h"
#include "platform/UserDefaults.h"
#include "support/TestPaths.h"
#include "support/freedblocks/RecordWipeChecks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quantelo {
namespace {

// Only the password varies. The name "ann" is fixed because the description check searches for it.
UserParams params(std::string password) {
    return UserParams("ann", std::move(password), std::nullopt, std::nullopt, "brand", "C-1",
                      ExtResource::NONE, std::nullopt, "install-1");
}

TEST(UserParamsTest, DigestOfThePassword) {
    EXPECT_EQ(params("").passSHA256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(params("abc").passSHA256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(UserParamsTest, ClearingThePasswordKeepsTheDigestAndDescriptionsNeverShowIt) {
    auto user = params("s3cret-pass");
    // Taken before the clearing, so the last comparison is against the digest made at
    // construction.
    const auto digest = user.passSHA256;
    EXPECT_EQ(user.description().find("s3cret-pass"), std::string::npos);
    EXPECT_EQ(user.description().find(digest), std::string::npos);
    EXPECT_NE(user.description().find("ann"), std::string::npos);
    user.clearPassword();
    EXPECT_TRUE(user.password.empty());
    EXPECT_EQ(user.passSHA256, digest);
    // Nothing of the password stays in the details, nor in a block the
    // clearing gives back, short (inside the string) or long.
    for (const bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "a password inside the string" : "a password in a block of its own");
        const std::string typed = test::RecordWipeChecks<UserParams>::secret(false, inside);
        test::OwnedStorage<UserParams> details;
        details.make(params(typed));
        // The watch starts once the details are built, so blocks freed while building them do not
        // count. typed is declared earlier and outlives the watch, so its own block is not freed
        // while being watched.
        const test::FreedBlocksWatch watch({typed});
        details->clearPassword();
        EXPECT_FALSE(test::holdsPartOf(details.bytes(), typed));
        EXPECT_EQ(watch.holding(), 0u);
    }
}

// A destroyed, a moved-from and an assigned-over copy of the details leave
// none of the password's characters, in the object or in a block it freed.
TEST(UserParamsTest, DestroyedMovedFromAndAssignedOverCopiesLeaveNoneOfThePassword) {
    test::RecordWipeChecks<UserParams>{[](const std::string& password) { return params(password); },
                                       [](const UserParams& user) { return std::string_view(user.password); }}
        .run();
}

class BiometricAuthTest : public ::testing::Test {
protected:
    BiometricAuthTest()
        : dir_(test::makeTempDir("biometric")), path_((dir_ / "defaults.json").string()), defaults_(path_) {}
    ~BiometricAuthTest() override { std::filesystem::remove_all(dir_); }

    // The alias is set while authId is still empty, and such a record is not stored, so setAuthId
    // is the call that brings the record into the store. That is why a caller may ignore the
    // returned object and still find the record later.
    BiometricAuth record(std::string authId, std::string alias) {
        BiometricAuth auth(defaults_);
        auth.setServerAlias(std::move(alias));
        auth.setAuthId(std::move(authId));
        return auth;
    }

    // Declaration order matters: the directory must exist before path_ is built from it, and path_
    // before defaults_ takes it.
    std::filesystem::path dir_;
    std::string path_;
    UserDefaults defaults_;
};

TEST_F(BiometricAuthTest, SaveReplaceAndLoad) {
    EXPECT_TRUE(BiometricAuth::loadAll(defaults_).empty());
    auto first = record("user-a", "Live");
    record("user-b", "Demo");
    // Saved again after user-b was added, yet user-a is still expected at index 0: a save keeps
    // the record's position in the list.
    first.setActivated(true);
    auto loaded = BiometricAuth::loadAll(defaults_);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].authId(), "user-a");
    EXPECT_TRUE(loaded[0].activated());

    // The same authId replaces the stored record instead of adding one.
    auto again = record("user-a", "Live 2");
    again.setAsked(true);
    loaded = BiometricAuth::loadAll(defaults_);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].serverAlias(), "Live 2");
    EXPECT_TRUE(loaded[0].asked());
    // The whole record is replaced, not merged: the new object never set activated, so the earlier
    // true is gone.
    EXPECT_FALSE(loaded[0].activated());

    EXPECT_EQ(BiometricAuth::find(std::string("user-b"), defaults_)->serverAlias(), "Demo");
    EXPECT_FALSE(BiometricAuth::find(std::nullopt, defaults_));
    EXPECT_EQ(BiometricAuth::findAll("Demo", defaults_).size(), 1u);

    // Stored records survive a fresh store on the same file.
    UserDefaults reread(path_);
    EXPECT_EQ(BiometricAuth::loadAll(reread).size(), 2u);
    BiometricAuth::clearAll(defaults_);
    EXPECT_TRUE(BiometricAuth::loadAll(defaults_).empty());
}

TEST_F(BiometricAuthTest, AnEmptyAuthIdIsNeverStoredAndDamagedDataReadsAsEmpty) {
    BiometricAuth nameless(defaults_);
    nameless.setActivated(true);
    EXPECT_TRUE(BiometricAuth::loadAll(defaults_).empty());

    defaults_.setString("{not json", BiometricAuth::kDefaultsKey);
    EXPECT_TRUE(BiometricAuth::loadAll(defaults_).empty());
    // Valid JSON this time, but a single object where a list of records is expected.
    defaults_.setString("{\"authId\":\"x\"}", BiometricAuth::kDefaultsKey);
    EXPECT_TRUE(BiometricAuth::loadAll(defaults_).empty());
    // The next save writes a fresh list.
    record("user-c", "Live");
    EXPECT_EQ(BiometricAuth::loadAll(defaults_).size(), 1u);
}

} // namespace
} // namespace quantelo
