// The stored login data against a real Secret Service (scripts/run-tests
// starts a throw-away gnome-keyring in a private D-Bus session), with a data
// folder and a keychain schema of each test process's own.
#include "login/AuthDataManager.h"

#include "platform/AppFolders.h"
#include "platform/KeychainWrapper.h"
#include "platform/NotificationCenter.h"
#include "properties/model/PropertyManager.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quantelo {
namespace {

// The process ID keeps test processes that share one keyring apart: process 4242 gets kSchemaName
// followed by ".AuthData.p4242". The fixture clears its store without naming any attribute, so two
// processes under one schema name could lose items in the middle of a test.
std::string authDataProcessSchema() {
    return std::string(KeychainWrapper::kSchemaName) + ".AuthData.p" + std::to_string(::getpid());
}

// GoogleTest builds a new fixture object for each test, so each one has its own folder and its own
// store object. The members depend on their order of declaration: dataGuard_ is initialised from
// folder_, so folder_ has to stay above it.
class AuthDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The keychain is process-wide state. setKeychain hands back the one it replaces, which
        // TearDown puts back. This has to come before a test builds its manager, since loading
        // already reads passwords.
        previous_ = KeychainWrapper::setKeychain(store_);
        std::string probe;
        // Looks for an item nobody stored. Not finding it is the normal outcome; only
        // `unavailable` stops the test. GTEST_FAIL is fatal in SetUp, so the test body is skipped
        // while TearDown still runs, and previous_ is already set for it.
        if (store_->copyItem({{KeychainWrapper::kServiceAttribute, "probe"}}, probe) ==
            KeychainStatus::unavailable) {
            GTEST_FAIL() << "No Secret Service answered (run the tests through scripts/run-tests): "
                         << store_->lastError();
        }
        store_->removeMatching({});
    }
    void TearDown() override {
        // Clears the store while it is still the installed one, then restores the previous
        // keychain. The folder goes last; dataGuard_ is destroyed only after TearDown, together
        // with the fixture object.
        store_->removeMatching({});
        KeychainWrapper::setKeychain(previous_);
        std::filesystem::remove_all(folder_);
    }

    std::string filePath() const { return (folder_ / "AuthDataProperties.json").string(); }
    // Reads the bytes as they are on disk, without decoding. A missing file gives an empty string,
    // which nlohmann::json::parse rejects by throwing, so a test that parses the result also
    // notices when nothing was written.
    std::string fileBytes() const {
        std::ifstream in(filePath(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The stream is a temporary: it replaces earlier content and is closed at the end of the
    // statement, so the text is complete in the file before the next line builds a manager.
    void writeFile(const std::string& text) const { std::ofstream(filePath(), std::ios::binary) << text; }

    // Asks the installed keychain directly, past the manager and the record's own password in
    // memory. That lets a test tell "stored" from "still held by the record"; an empty optional
    // means nothing is stored for this record.
    static std::optional<std::string> savedPassword(const AuthData& record) {
        return KeychainWrapper(record.keychainServiceName()).readString(AuthData::kPasswordKey);
    }

    // One stored record's property object, as the manager writes it.
    static nlohmann::json storedRecord(const std::string& alias, const std::string& login,
                                       bool savePassword) {
        // Goes through the real PropertyManager, so the tests need not spell out the property
        // keys. The ID is not set here: in the file it is the number standing in front of the
        // object.
        auto record = std::make_shared<AuthData>();
        record->serverAlias = alias;
        record->login = login;
        record->setSavePassword(savePassword);
        PropertyObject object;
        PropertyManager{}.makePropertyObject(record->getProperties(), object);
        return object.toJson();
    }

    std::filesystem::path folder_ = test::makeTempDir("quantelo-auth-data");
    ScopedDataFolder dataGuard_{folder_.string()};
    // Twenty seconds leave a real but slow Secret Service time to answer; the silent keychain test
    // further down makes its own with one second.
    std::shared_ptr<SecretServiceKeychain> store_ =
        KeychainWrapper::makeKeychain(authDataProcessSchema(), std::chrono::seconds(20));
    std::shared_ptr<SecretServiceKeychain> previous_;
};

// Counts the active-record notifications and keeps the last object.
struct ActiveRecordLog {
    int posts = 0;
    std::shared_ptr<AuthData> last;
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    // The callback captures `this`, so a log has to stay where it was created. `center` is
    // declared above because the registration is made with it.
    ObserverRegistration registration =
        observe(center, AuthDataManager::kActiveAuthDataChanged, [this](const Notification& n) {
            ++posts;
            // objectAs gives a null pointer when the notification carries no object of this type.
            // `last` then becomes null instead of keeping the record of an earlier post.
            const auto* record = n.objectAs<std::shared_ptr<AuthData>>();
            last = record ? *record : nullptr;
        });
};

// Starts in a fresh folder, so there is no file to load and no active record until one is
// selected. Selecting an unknown alias creates its record and makes it active.
TEST_F(AuthDataManagerTest, FirstStartSelectAndSaveWritesTheAlternatingArray) {
    AuthDataManager manager;
    EXPECT_FALSE(manager.activeAuthData());

    manager.selectAuthData("a");
    const std::shared_ptr<AuthData> record = manager.activeAuthData();
    ASSERT_TRUE(record);
    // The FNV-1a test vector of "a".
    EXPECT_EQ(record->ID, static_cast<std::int64_t>(0xaf63dc4c8601ec8cULL));
    EXPECT_EQ(record->serverAlias, "a");
    EXPECT_FALSE(record->login);
    EXPECT_FALSE(record->password());

    manager.save();
    const nlohmann::json file = nlohmann::json::parse(fileBytes());
    EXPECT_EQ(file.at("activeConnection"), "a");
    // IDs and property objects alternate in one flat array: a single record gives two elements,
    // the ID at index 0 and its object at index 1.
    const nlohmann::json& pairs = file.at("connectionPropertyObjects");
    ASSERT_TRUE(pairs.is_array());
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].get<std::int64_t>(), *record->ID);
    const nlohmann::json& values = pairs[1].at("keyValueProperties");
    for (const char* key : {"alias", "property.name", "login.customerNoFieldPlaceholder", "property.account",
                            "property.savePassword"}) {
        SCOPED_TRACE(key);
        // The group suffix follows the property name with no separator, so the first key is
        // "aliasgroupID: 11 subGroupId:1". These keys are the file format: a changed spelling
        // would no longer match files already written.
        EXPECT_TRUE(values.contains(std::string(key) + "groupID: 11 subGroupId:1"));
    }
    manager.selectAuthData("a");
    EXPECT_EQ(manager.arrayAuthData().size(), 1u) << "selecting again creates nothing";
}

TEST_F(AuthDataManagerTest, SavedPasswordsStayOutOfTheFileAndComeBackFromTheKeychain) {
    // The two escapes are one letter in UTF-8, so the round trip also covers text beyond ASCII.
    // The second escape ends at the "r", which is no hexadecimal digit.
    const std::string secret = "pa55-w\xC3\xB6rd-7Qx";
    {
        // The inner scope destroys this manager before the second one is built, so what the second
        // one knows can only have come from the file and the keychain.
        AuthDataManager manager;
        manager.selectAuthData("Demo (local)");
        manager.activeAuthData()->login = "demo";
        manager.activeAuthData()->setSavePassword(true);
        manager.activeAuthData()->setPassword(secret);
        manager.activeAuthData()->confirmPassword();
        manager.selectAuthData("Other");
        manager.activeAuthData()->setPassword("not saved");
        manager.save();
        // save() only queues the keychain writes. Without this wait the read further down could
        // come before them.
        manager.waitForKeychainWork();
        // "Other" has no save flag and no logon running, so save() also drops the password from
        // the record in memory.
        EXPECT_FALSE(manager.activeAuthData()->password()) << "not kept without the flag";
    }
    const std::string bytes = fileBytes();
    EXPECT_EQ(bytes.find(secret), std::string::npos);
    EXPECT_EQ(bytes.find("not saved"), std::string::npos);

    AuthDataManager again;
    ASSERT_EQ(again.arrayAuthData().size(), 2u);
    EXPECT_EQ(again.activeAuthData()->serverAlias, "Other");
    const std::shared_ptr<AuthData> demo = again.dictinaryAuthData().at("Demo (local)");
    EXPECT_EQ(demo->login, "demo");
    EXPECT_TRUE(demo->savePassword());
    EXPECT_EQ(demo->password(), secret);
    EXPECT_FALSE(again.dictinaryAuthData().at("Other")->password());
}

TEST_F(AuthDataManagerTest, SavingWithoutFlagOrWithAnEmptyPasswordDeletesTheSavedOne) {
    struct Case {
        const char* name;
        bool savePassword;
        std::optional<std::string> password;
    };
    // Each round first stores "secret" and asserts that it is there, so its absence at the end is
    // the work of the second save. In that second half nothing is confirmed: deleting needs no
    // accepted logon, unlike writing.
    for (const Case& c : {Case{"flag off", false, "secret"}, Case{"empty password", true, ""},
                          Case{"no password", true, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        AuthDataManager manager;
        manager.selectAuthData("Demo");
        const std::shared_ptr<AuthData> record = manager.activeAuthData();
        record->setSavePassword(true);
        record->setPassword("secret");
        record->confirmPassword();
        manager.save();
        manager.waitForKeychainWork();
        ASSERT_EQ(savedPassword(*record), "secret") << store_->lastError();

        record->setSavePassword(c.savePassword);
        record->setPassword(c.password);
        manager.save();
        manager.waitForKeychainWork();
        EXPECT_FALSE(savedPassword(*record));
    }
}

TEST_F(AuthDataManagerTest, SaveCopiesTheFlagAndPasswordBeforeTheKeychainWorkRuns) {
    AuthDataManager manager;
    manager.selectAuthData("Demo");
    const std::shared_ptr<AuthData> record = manager.activeAuthData();
    record->setSavePassword(true);
    record->setPassword("first");
    record->confirmPassword();
    manager.save();
    // Changed at once, before the queued write can have run.
    record->setPassword("second");
    // Had the queued work looked at the record itself, it could meet the flag switched off and
    // delete the item, or find the text "second". Reading "first" shows that it works on values
    // taken during save().
    record->setSavePassword(false);
    manager.waitForKeychainWork();
    EXPECT_EQ(savedPassword(*record), "first");
}

// Only a password a logon accepted, with "save password" ticked, is written;
// one typed since (and never submitted) leaves the saved one as it is.
TEST_F(AuthDataManagerTest, APasswordIsStoredOnlyAfterItsLogonSucceeded) {
    AuthDataManager manager;
    manager.selectAuthData("Demo");
    const std::shared_ptr<AuthData> record = manager.activeAuthData();
    record->setPassword("typed, flag off");
    record->confirmPassword();
    manager.save();
    manager.waitForKeychainWork();
    EXPECT_FALSE(savedPassword(*record)) << "the flag was off";

    record->setSavePassword(true);
    // The confirmation given earlier belonged to another text. With the flag now on, this new
    // password is still unconfirmed, so the save stores nothing.
    record->setPassword("typed, never sent");
    manager.save();
    manager.waitForKeychainWork();
    EXPECT_FALSE(savedPassword(*record));

    record->setPassword("accepted");
    record->confirmPassword();
    // Setting the same text again after the logon keeps its confirmation, so a form that writes
    // its unchanged field back does not prevent the save.
    record->setPassword("accepted");
    manager.save();
    manager.waitForKeychainWork();
    EXPECT_EQ(savedPassword(*record), "accepted") << store_->lastError();

    record->setPassword("typed after");
    manager.save();
    manager.waitForKeychainWork();
    EXPECT_EQ(savedPassword(*record), "accepted") << "an unsent password overwrites nothing";

    record->setSavePassword(false);
    manager.save();
    manager.waitForKeychainWork();
    EXPECT_FALSE(savedPassword(*record)) << "unticking deletes it";
}

TEST_F(AuthDataManagerTest, APasswordNotToBeSavedLivesOnlyAsLongAsItsLogon) {
    AuthDataManager manager;
    manager.selectAuthData("Demo");
    const std::shared_ptr<AuthData> record = manager.activeAuthData();
    // While a logon runs, save() leaves an unflagged password in memory. The end of the logon then
    // drops it, without another save.
    record->setLogonRunning(true);
    record->setPassword("typed");
    manager.save();
    EXPECT_EQ(record->password(), "typed") << "the logon still needs it";
    record->setLogonRunning(false);
    EXPECT_FALSE(record->password());

    // With no logon running, switching the flag off drops the password at once; neither save() nor
    // the keychain takes part.
    record->setSavePassword(true);
    record->setPassword("kept");
    record->setSavePassword(false);
    EXPECT_FALSE(record->password()) << "the flag went off";
}

TEST_F(AuthDataManagerTest, LoadingPostsOncePerRecordAroundClearAndTheActiveOne) {
    struct Case {
        const char* activeConnection;
        int posts;
        const char* active;
    };
    const nlohmann::json first = storedRecord("First", "one", false);
    const nlohmann::json second = storedRecord("Second", "two", false);
    // Two posts are for the two records and one is for the clearing. "First" names a stored
    // record, so making it active adds one: 4 in all. "Gone" matches no alias, so the count stays
    // at 3 and "Second" is left active.
    for (const Case& c : {Case{"First", 2 + 2, "First"}, Case{"Gone", 2 + 1, "Second"}}) {
        SCOPED_TRACE(c.activeConnection);
        nlohmann::json file;
        file["activeConnection"] = c.activeConnection;
        file["connectionPropertyObjects"] = nlohmann::json::array({-17, first, 5, second});
        writeFile(file.dump());

        // Loading happens in the manager's constructor, so the log has to be observing before the
        // manager exists.
        ActiveRecordLog log;
        AuthDataManager manager(nullptr, log.center);
        EXPECT_EQ(log.posts, c.posts);
        ASSERT_TRUE(manager.activeAuthData());
        EXPECT_EQ(manager.activeAuthData()->serverAlias, c.active);
        EXPECT_EQ(log.last, manager.activeAuthData());
        ASSERT_EQ(manager.arrayAuthData().size(), 2u);
        EXPECT_EQ(manager.arrayAuthData()[0]->ID, -17) << "in ID order";
        EXPECT_EQ(manager.arrayAuthData()[0]->login, "one");

        manager.clear();
        // Clearing posts exactly once, and without a record, so observers can let go of the one
        // they show.
        EXPECT_EQ(log.posts, c.posts + 1);
        EXPECT_FALSE(log.last);
    }
    AuthData unsaved;
    unsaved.ID = -17;
    // The ID, with its sign, is part of the name a password is stored under. A change to this
    // format would leave passwords saved earlier out of reach.
    EXPECT_EQ(unsaved.keychainServiceName(), "com.Quantelo.org.quantelo.Quantelo.-17.password");
}

TEST_F(AuthDataManagerTest, RecordsSharingAnAliasBothStayWhileTheLaterIsFiled) {
    nlohmann::json file;
    file["activeConnection"] = "Same";
    // The array keeps both records while the map by alias can hold just one, here the later.
    // Saving has to go by the array: 2 records make 4 elements, and writing from the map would
    // lose "older".
    file["connectionPropertyObjects"] = nlohmann::json::array(
        {1, storedRecord("Same", "older", false), 2, storedRecord("Same", "newer", false)});
    writeFile(file.dump());

    AuthDataManager manager;
    ASSERT_EQ(manager.arrayAuthData().size(), 2u);
    EXPECT_EQ(manager.dictinaryAuthData().at("Same")->login, "newer");
    manager.save();
    EXPECT_EQ(nlohmann::json::parse(fileBytes()).at("connectionPropertyObjects").size(), 4u);
}

TEST_F(AuthDataManagerTest, AFileThatDoesNotDecodeLeavesNothingAndIsKeptAside) {
    const std::string record = storedRecord("Demo", "demo", false).dump();
    // In order: an ID without its object, an ID given as text, an object in place of the array, no
    // active connection, no records, and text that is no JSON. Each of them makes the whole file
    // count as unreadable, even where the record itself is sound.
    const char* const files[] = {
        R"({"activeConnection": "Demo", "connectionPropertyObjects": [1]})",
        R"({"activeConnection": "Demo", "connectionPropertyObjects": ["1", RECORD]})",
        R"({"activeConnection": "Demo", "connectionPropertyObjects": {"1": RECORD}})",
        R"({"connectionPropertyObjects": [1, RECORD]})",
        R"({"activeConnection": "Demo"})",
        "not JSON",
    };
    for (std::string text : files) {
        if (const auto at = text.find("RECORD"); at != std::string::npos) {
            // Replaces the 6 characters of RECORD with a real record. The loop variable is a copy,
            // so the table keeps its placeholder.
            text.replace(at, 6, record);
        }
        SCOPED_TRACE(text);
        // Each case's copy under the first name (an earlier copy is never overwritten).
        std::filesystem::remove(filePath() + ".bad");
        writeFile(text);
        AuthDataManager manager;
        EXPECT_TRUE(manager.arrayAuthData().empty());
        EXPECT_FALSE(manager.activeAuthData());
        // An undecodable file is moved, not copied: its name is free afterwards and the exact
        // bytes are under ".bad".
        EXPECT_FALSE(std::filesystem::exists(filePath()));
        std::ifstream kept(filePath() + ".bad", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
    }
}

// A login under an ID that no 64-bit integer holds (a fraction, beyond 64
// bits, 1e300) is left out; the others read, and the file as it was is
// copied aside, since the next save writes it without that login.
TEST_F(AuthDataManagerTest, ALoginUnderAnIDNoIntegerHoldsIsLeftOutAndTheFileCopied) {
    const std::string demo = storedRecord("Demo", "demo", false).dump();
    const std::string other = storedRecord("Other", "other", false).dump();
    // The copies stay in the folder from round to round, so round n expects its copy under the
    // n-th name that keptAsideName gives.
    int copy = 0;
    // The second value is 2^64 - 1; a signed 64-bit ID ends at 9223372036854775807. The text is
    // put together by hand so that each number reaches the parser exactly as written here.
    for (const char* id : {"1.5", "18446744073709551615", "1e300", "-1e300"}) {
        SCOPED_TRACE(id);
        const std::string text =
            std::string(R"({"activeConnection": "Demo", "connectionPropertyObjects": [)") + id + ", " +
            other + ", 4, " + demo + "]}";
        writeFile(text);
        // Captures only what the constructor prints, since that is where the file is read and the
        // warning given.
        testing::internal::CaptureStdout();
        AuthDataManager manager;
        const std::string console = testing::internal::GetCapturedStdout();
        ASSERT_EQ(manager.arrayAuthData().size(), 1u);
        ASSERT_TRUE(manager.activeAuthData());
        EXPECT_EQ(manager.activeAuthData()->login, "demo");
        EXPECT_NE(console.find("left out"), std::string::npos) << console;
        ++copy;
        const std::string kept = keptAsideName(filePath(), copy);
        std::ifstream copied(kept, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), text) << kept;
        EXPECT_EQ(fileBytes(), text) << "the file stays until the next save";
    }
}

// A keychain that accepts the connection and never answers: loading asks it
// once (one time-out, not one per saved password) and keeps no password;
// saving writes the file and leaves the keychain work to its queue.
int silentKeychainRun() {
    // Returns 0 when all expectations hold, 1 when one does not and 2 when the socket could not be
    // set up. It changes the environment and the process-wide keychain without restoring them, so
    // it is run only in the child process of the death test below.
    const std::filesystem::path folder = test::makeTempDir("quantelo-auth-data-silent");
    const std::string bus = (folder / "bus").string();
    // Nothing ever calls accept(): the kernel completes connections into the listen backlog, so
    // the client gets connected and then waits for a reply that never comes.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure starts zeroed and at most its size less one is copied, so the path stays
    // NUL-terminated.
    std::strncpy(address.sun_path, bus.c_str(), sizeof address.sun_path - 1);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0) {
        return 2;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus).c_str(), 1);
    KeychainWrapper::setKeychain(
        KeychainWrapper::makeKeychain(authDataProcessSchema(), std::chrono::seconds(1)));
    ScopedDataFolder data(folder.string());
    nlohmann::json pairs = nlohmann::json::array();
    // Three records with the flag on: one request for each would take about three seconds with the
    // one-second time-out set above.
    for (int id = 1; id <= 3; ++id) {
        auto record = std::make_shared<AuthData>();
        record->serverAlias = "saved " + std::to_string(id);
        record->setSavePassword(true);
        PropertyObject object;
        PropertyManager{}.makePropertyObject(record->getProperties(), object);
        pairs.push_back(id);
        pairs.push_back(object.toJson());
    }
    std::ofstream(folder / "AuthDataProperties.json")
        << nlohmann::json{{"activeConnection", "saved 1"}, {"connectionPropertyObjects", pairs}}.dump();

    using std::chrono::milliseconds;
    const auto started = std::chrono::steady_clock::now();
    AuthDataManager manager;
    const auto loading = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started);
    // 2500 ms lies between one time-out (1 s) and three (3 s), with room for a slow machine.
    const bool oneTimeOut = loading < milliseconds(2500);
    bool noPassword = manager.arrayAuthData().size() == 3;
    for (const auto& record : manager.arrayAuthData()) {
        noPassword = noPassword && !record->password();
    }
    manager.activeAuthData()->setPassword("typed");
    const auto saving = std::chrono::steady_clock::now();
    manager.save();
    // Saving must not wait for the keychain's one-second time-out; the file
    // write alone can take a few hundred milliseconds on a busy disk.
    const auto saved = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - saving);
    const bool saveReturned = saved < milliseconds(900);
    const bool fileWritten = std::filesystem::exists(folder / "AuthDataProperties.json");
    // Goes to stderr because GoogleTest captures the child's stderr and shows it when the death
    // test fails.
    std::fprintf(stderr, "loading %lld ms, saving %lld ms, passwords kept: %s, file written: %s\n",
                 static_cast<long long>(loading.count()), static_cast<long long>(saved.count()),
                 noPassword ? "none" : "some", fileWritten ? "yes" : "no");
    return oneTimeOut && noPassword && saveReturned && fileWritten ? 0 : 1;
}

TEST(AuthDataManagerDeathTest, ASilentKeychainCostsOneTimeOutAndSavesNone) {
    // The "threadsafe" style runs the test binary anew for the child instead of continuing in a
    // fork, so no thread or lock of earlier tests is carried into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(test::exitRemovingTempDirs(silentKeychainRun()), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quantelo
