#include "shell/ApplicationManager.h"

#include "foundation/concurrency/Mutex.h"
#include "foundation/crypto/KeychainManager.h"
#include "foundation/crypto/NameBasedUUID.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>

#include <condition_variable>
#include <memory>
#include <thread>

namespace quantelo {

namespace {

std::unique_ptr<ApplicationManager>& sharedApplicationManager() {
    static std::unique_ptr<ApplicationManager> manager;
    return manager;
}

// Held by the reading thread while Qt's queued call (and the closure it
// carries) is made, and taken by that call on the main thread before it reads
// the closure: Qt hands the call over under locks of its own, which checkers
// do not see, so this lock is what shows the hand-over.
Mutex& answerHandOver() {
    static Mutex mutex;
    return mutex;
}

} // namespace

ApplicationManager& ApplicationManager::shared() {
    auto& manager = sharedApplicationManager();
    if (!manager) {
        manager = std::make_unique<ApplicationManager>(UserDefaults::standard());
    }
    return *manager;
}

ApplicationManager& ApplicationManager::makeShared(UserDefaults& defaults) {
    auto& manager = sharedApplicationManager();
    manager = std::make_unique<ApplicationManager>(defaults);
    return *manager;
}

void ApplicationManager::dropShared(const UserDefaults& defaults) {
    auto& manager = sharedApplicationManager();
    if (manager && &manager->defaults_ == &defaults) {
        manager.reset();
    }
}

// What the reading thread found; shared with it, so a manager that is gone
// before the store answers leaves nothing dangling.
struct ApplicationManager::StoreLookup {
    Mutex mutex;
    std::condition_variable answered;
    bool done GUARDED_BY(mutex) = false;
    std::optional<std::string> identifier GUARDED_BY(mutex);
    bool stored GUARDED_BY(mutex) = false;
    // The manager, while it lives; main thread only.
    ApplicationManager* owner = nullptr;
};

ApplicationManager::ApplicationManager(UserDefaults& defaults)
    : defaults_(defaults), keys_{kHasLaunchedBeforeKey, kName, kKeychainInstallID},
      candidateID_(makeInstallationID().uuidString()), lookup_(std::make_shared<StoreLookup>()) {
    lookup_->owner = this;
}

void ApplicationManager::startReadingStore() {
    if (readingStarted_) {
        return;
    }
    readingStarted_ = true;
    const bool renew = !defaults_.boolForKey(hasLaunchedBeforeKey());
    std::thread([lookup = lookup_, account = keychainInstallID(), candidate = candidateID_, renew] {
        if (renew) {
            KeychainManager::deleteItem(account);
        }
        std::optional<std::string> identifier = KeychainManager::load(account);
        bool stored = false;
        if (!identifier && KeychainManager::save(candidate, account)) {
            identifier = candidate;
            stored = true;
        }
        {
            MutexLock lock(lookup->mutex);
            lookup->identifier = std::move(identifier);
            lookup->stored = stored;
            lookup->done = true;
            lookup->answered.notify_all();
        }
        // The launch flag is set on the main thread as soon as the store has
        // the identifier, whether or not anyone asked for it yet.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            MutexLock handOver(answerHandOver());
            QMetaObject::invokeMethod(
                application,
                [weak = std::weak_ptr<StoreLookup>(lookup)] {
                    { MutexLock handedOver(answerHandOver()); }
                    if (const std::shared_ptr<StoreLookup> answered = weak.lock();
                        answered && answered->owner) {
                        answered->owner->hasStoreAnswered();
                    }
                },
                Qt::QueuedConnection);
        }
    }).detach();
}

ApplicationManager::~ApplicationManager() { lookup_->owner = nullptr; }

void ApplicationManager::takeStoreAnswer(std::chrono::milliseconds wait) {
    if (installationID_) {
        return;
    }
    startReadingStore();
    std::optional<std::string> identifier;
    bool stored = false;
    {
        MutexLock lock(lookup_->mutex);
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!lookup_->done) {
            if (!lock.waitUntil(lookup_->answered, deadline)) {
                break;
            }
        }
        if (!lookup_->done) {
            return;
        }
        identifier = lookup_->identifier;
        stored = lookup_->stored;
    }
    // An unreachable store: this run's identifier, stored nowhere.
    installationID_ = identifier.value_or(candidateID_);
    if (stored) {
        // From now on the stored identifier is kept, whether or not the
        // terminal quits cleanly.
        defaults_.setBool(true, hasLaunchedBeforeKey());
    }
}

bool ApplicationManager::hasStoreAnswered() {
    takeStoreAnswer(std::chrono::milliseconds(0));
    return installationID_.has_value();
}

std::string ApplicationManager::installationID() {
    takeStoreAnswer(kStoreWait);
    if (!installationID_) {
        // The store still has not answered: this run keeps the one in memory.
        installationID_ = candidateID_;
    }
    return *installationID_;
}

UUID ApplicationManager::makeInstallationID() const {
    const std::string namespaceText = UUID::random().uuidString();
    if (auto named = nameBasedUUID(UUIDVersion::v5, name(), namespaceText)) {
        return *named;
    }
    return UUID::random();
}

} // namespace quantelo
