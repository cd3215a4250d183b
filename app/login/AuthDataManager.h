#pragma once

#include "login/AuthData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class NotificationCenter;
class PropertyManager;
class SerialQueue;

// Owns the stored login data of every connection and knows the active record.
// The records live in "AuthDataProperties.json" in the application's data
// folder (no password ever goes there); each saved password lives in its
// record's keychain item.
//
// "ACTIVE_AUTH_DATA_CHANGED" is posted on the default notification centre,
// synchronously, whenever the active record changes, with the record
// (std::shared_ptr<AuthData>) as object, or none after clear().
//
// Main thread, except the keychain writes of save(), which run on a serial
// queue of the manager's own with the values save() copied.
class AuthDataManager {
public:
    static constexpr const char* kActiveAuthDataChanged = "ACTIVE_AUTH_DATA_CHANGED";
    static constexpr const char* kFileName = "AuthDataProperties";

    // Loads the file of the data folder, its records through `properties` (a
    // plain manager when none is given). The application root owns the run's
    // one; destroying it runs the keychain work already queued. A change of
    // the active record is posted on `notifications` (none: not posted).
    explicit AuthDataManager(std::shared_ptr<PropertyManager> properties = nullptr,
                             std::shared_ptr<NotificationCenter> notifications = nullptr);
    ~AuthDataManager();
    AuthDataManager(const AuthDataManager&) = delete;
    AuthDataManager& operator=(const AuthDataManager&) = delete;

    // Clears, then reads every stored record (with its saved password) in ID
    // order, each made active in turn, and last the one of "activeConnection"
    // when it names one. A missing file leaves the manager empty; one that
    // does not decode too, and is kept aside as "AuthDataProperties.json.bad"
    // (or the next free ".N.bad"). A file read without some of its records
    // (AuthDataObjects::leftOut) is copied aside as it was.
    // When the keychain does not answer, the remaining passwords are not asked
    // for (each call may wait for its time-out).
    void load();
    // Writes the file on this thread, and queues the keychain change each
    // record asks for (AuthData::takeKeychainChange: a password a logon
    // accepted is written, a dropped one deleted) with the password as it is
    // now; records that ask for none leave the keychain alone. Then forgets
    // the passwords not to be saved (unless their logon runs).
    void save();
    // Appends the record, files it under its alias (the latest wins) and makes
    // it active.
    void add(std::shared_ptr<AuthData> record);
    void clear();
    // Makes the connection's record active, creating it (ID from the alias)
    // when missing.
    void selectAuthData(const std::string& alias);

    const std::vector<std::shared_ptr<AuthData>>& arrayAuthData() const { return arrayAuthData_; }
    const std::map<std::string, std::shared_ptr<AuthData>>& dictinaryAuthData() const {
        return dictinaryAuthData_;
    }
    const std::shared_ptr<AuthData>& activeAuthData() const { return activeAuthData_; }

    // Asks the secret store, on the keychain queue, whether it can keep the
    // active record's password; `done` gets the answer on the main queue.
    void checkPasswordStore(std::function<void(bool available)> done);

    // Waits until the keychain work queued so far has run.
    void waitForKeychainWork();

private:
    void makeActive(std::shared_ptr<AuthData> record);

    std::shared_ptr<PropertyManager> properties_;
    std::shared_ptr<NotificationCenter> notifications_;
    std::vector<std::shared_ptr<AuthData>> arrayAuthData_;
    std::map<std::string, std::shared_ptr<AuthData>> dictinaryAuthData_;
    std::shared_ptr<AuthData> activeAuthData_;
    std::shared_ptr<SerialQueue> keychainQueue_;
};

} // namespace quantelo
