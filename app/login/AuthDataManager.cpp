/*
 * Loads, saves and switches the login records, and keeps blocking keychain writes off the main
 * thread. Records sit in a list, which is what gets saved, and in a map by alias, which serves
 * selection; add fills both. Each change of the active record runs through makeActive, which also
 * tells the observers. save turns pending password changes into jobs on a serial queue, so they
 * run in the order they were queued.
 */
#include "login/AuthDataManager.h"

#include "foundation/text/WipeSecret.h"
#include "login/AuthDataObjects.h"
#include "platform/AppFolders.h"
#include "platform/JsonFileStore.h"
#include "platform/KeychainWrapper.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/QueueAffinity.h"
#include "platform/SerialQueue.h"
#include "properties/model/PropertyManager.h"

#include <cstdio>
#include <utility>

namespace quantelo {

AuthDataManager::AuthDataManager(std::shared_ptr<PropertyManager> properties,
                                 std::shared_ptr<NotificationCenter> notifications)
    : properties_(properties ? std::move(properties) : std::make_shared<PropertyManager>()),
      notifications_(std::move(notifications)),
      keychainQueue_(std::make_shared<SerialQueue>("auth_data_keychain")) {
    // Runs last, since it uses the property manager and already posts notifications while the
    // manager is being built.
    load();
}

AuthDataManager::~AuthDataManager() = default;

void AuthDataManager::makeActive(std::shared_ptr<AuthData> record) {
    // Assigned before posting, so that an observer asking for activeAuthData() gets the new
    // record. Choosing the record that is already active posts again.
    activeAuthData_ = std::move(record);
    Notification notification(kActiveAuthDataChanged);
    if (activeAuthData_) {
        notification.setObject(activeAuthData_);
    }
    if (notifications_) {
        notifications_->post(notification);
    }
}

void AuthDataManager::clear() {
    arrayAuthData_.clear();
    dictinaryAuthData_.clear();
    // Comes after the containers are emptied, so observers of this change find no records left.
    makeActive(nullptr);
}

void AuthDataManager::add(std::shared_ptr<AuthData> record) {
    if (!record) {
        return;
    }
    arrayAuthData_.push_back(record);
    // The list keeps both records when an alias comes twice, but the map finds only the later one.
    // A record without an alias is filed under the empty string.
    dictinaryAuthData_[record->serverAlias.value_or(std::string{})] = record;
    makeActive(std::move(record));
}

void AuthDataManager::load() {
    clear();
    const std::string folder = dataFolder();
    const JsonFileRead<AuthDataObjects> read = readJsonFile<AuthDataObjects>({}, folder, kFileName);
    // Only a file of the user's own is set aside; one read from the bundle stays where it is.
    if (read.state == JsonFileState::undecodable && !read.fromBundle) {
        keepJsonFileAside(read.path);
    }
    if (!read.value) {
        return;
    }
    if (!read.value->leftOut.empty() && !read.fromBundle) {
        // The next save writes the file without them: it stays beside it as
        // it was.
        for (const std::string& id : read.value->leftOut) {
            std::printf("A saved login under the ID %s could not be read and is left out\n", id.c_str());
        }
        std::fflush(stdout);
        copyJsonFileAside(read.path);
    }
    bool keychainAnswers = true;
    for (const auto& [id, object] : read.value->authDataPropertyObjects) {
        auto record = std::make_shared<AuthData>();
        record->ID = id;
        // The order matters: loadPassword needs the ID for the keychain name and the save flag,
        // which is among the properties applied here.
        properties_->applyPropertyObject(object, record->getProperties(), false);
        // The && stops further calls: if the second of three records finds the keychain
        // unavailable, the third is not asked. Records with saving off answer success and so do
        // not trip this.
        if (keychainAnswers && record->loadPassword() == KeychainStatus::unavailable) {
            keychainAnswers = false;
        }
        add(std::move(record));
    }
    if (const auto found = dictinaryAuthData_.find(read.value->activeServerName);
        found != dictinaryAuthData_.end()) {
        makeActive(found->second);
    }
}

void AuthDataManager::save() {
    AuthDataObjects objects;
    for (const std::shared_ptr<AuthData>& record : arrayAuthData_) {
        PropertyObject object;
        properties_->makePropertyObject(record->getProperties(), object);
        objects.authDataPropertyObjects[record->ID.value_or(-1)] = std::move(object);
        // Only a change asked for reaches the keychain; copied here, on the
        // record's thread: the queue never reads the record.
        const AuthData::KeychainChange change = record->takeKeychainChange();
        if (change != AuthData::KeychainChange::none) {
            const bool store = change == AuthData::KeychainChange::store;
            // The job captures only copies, so it needs neither the record nor the manager. It is
            // mutable so that its own copy of the password can be wiped after the write.
            keychainQueue_->async([service = record->keychainServiceName(), store,
                                   password = store ? record->password() : std::nullopt]() mutable {
                AuthData::storePassword(service, store, password);
                wipeSecret(password);
            });
        }
        // Must follow the copy above, as it may wipe the password in the record.
        record->forgetUnsavedPassword();
    }
    if (activeAuthData_) {
        objects.activeServerName = activeAuthData_->serverAlias.value_or(std::string{});
    }
    saveJsonFile(objects, dataFolder(), kFileName);
}

void AuthDataManager::checkPasswordStore(std::function<void(bool available)> done) {
    // The name is taken before queueing, because the active record belongs to the main thread. On
    // the serial queue the check waits for writes queued earlier.
    const std::string service = activeAuthData_ ? activeAuthData_->keychainServiceName() : std::string();
    keychainQueue_->async([service, done = std::move(done)]() mutable {
        // A missing item is an answer; a store that cannot be reached is not.
        std::string data;
        const bool available =
            KeychainWrapper(service).copyData("passwordStoreCheck", data) != KeychainStatus::unavailable;
        wipeSecret(data);
        MainQueue::async([done = std::move(done), available] {
            assertOnMainThread();
            if (done) {
                done(available);
            }
        });
    });
}

void AuthDataManager::selectAuthData(const std::string& alias) {
    if (const auto found = dictinaryAuthData_.find(alias); found != dictinaryAuthData_.end()) {
        makeActive(found->second);
        return;
    }
    auto record = std::make_shared<AuthData>();
    // The ID follows from the alias alone, so a record made anew for the same connection gets the
    // same key.
    record->ID = AuthData::idForAlias(alias);
    record->serverAlias = alias;
    record->loadPassword();
    add(std::move(record));
}

void AuthDataManager::waitForKeychainWork() {
    // The queue is serial, so this empty job runs only after the earlier ones. An answer
    // checkPasswordStore has passed to the main queue may still be waiting there.
    keychainQueue_->sync([] {});
}

} // namespace quantelo
