/*
 * Checks that the library loader hands back the same non-null function table on repeated calls,
 * and that a file which cannot be opened or lacks a needed function gives null and one line on
 * stderr.
 */
#include "platform/SecretLibrary.h"

#include "platform/Keychain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quantelo {
namespace {

TEST(SecretLibraryTest, LoadsTheSystemsLibsecretAndRefusesOtherFiles) {
    const SecretLibrary* library = secretLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(secretLibrary(), library);
    // The GLib functions come through libsecret's own handle and work.
    GHashTable* table = library->g_hash_table_new(library->g_str_hash, library->g_str_equal);
    // A table from g_hash_table_new stores the bare pointers and has no destroy functions, so
    // these local arrays must outlive it and the unref frees no key or value.
    char name[] = "account";
    char value[] = "x";
    library->g_hash_table_insert(table, name, value);
    library->g_hash_table_unref(table);

    const struct {
        const char* file;
        const char* said;
    } refused[] = {
        {"/nonexistent/libsecret-1.so.0", "The secret store is off: libsecret did not load"},
        {"libz.so.1", "has no secret_value_new"},
    };
    for (const auto& row : refused) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadSecretLibrary(row.file), nullptr) << row.file;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(row.said), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

} // namespace
} // namespace quantelo
