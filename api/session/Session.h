#pragma once

#include "accounts/SettingsRules.h"
#include "foundation/concurrency/Mutex.h"
#include "session/ICommonSettings.h"
#include "session/ServerProtocol.h"
#include "session/SessionStatus.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class AlgorithmBox;
class DataCache;
class QuoteBox;
class KXMessageWrapper;
class ProtocolVersionSource;
class SessionLoggingDelegate;

// The library's root object, reached through SessionShared(). This is the part of
// it that the foundation needs; the connection and the stores hang off it later.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The common settings. Read on every call that needs a flag; never cached.
    std::shared_ptr<const ICommonSettings> settings() const;
    // The application installs its settings object here; nullptr restores the
    // library's default PlugSettings.
    void setSettings(std::shared_ptr<const ICommonSettings> settings);

    // The store of market-scanner algorithm results and listeners.
    AlgorithmBox& algorithmBox() const;
    // The store of accounts, instruments and assets that the readers fill.
    DataCache& dataCache() const;
    // The store of quotes and cross rates.
    QuoteBox& quoteBox() const;

    // The logon tells the server that the user accepted an unsecured device.
    bool unsecureConnect() const { return unsecureConnect_.load(std::memory_order_relaxed); }
    void setUnsecureConnect(bool accepted) { unsecureConnect_.store(accepted, std::memory_order_relaxed); }
    // The order-type texts ignore the stop-loss and take-profit wording of
    // protective orders and show their plain order types.
    bool plainProtectiveOrderTypes() const {
        return plainProtectiveOrderTypes_.load(std::memory_order_relaxed);
    }
    void setPlainProtectiveOrderTypes(bool plain) {
        plainProtectiveOrderTypes_.store(plain, std::memory_order_relaxed);
    }
    // The rules of the user's settings, as a copy.
    SettingsRules settingsRules() const;
    void setSettingsRules(SettingsRules rules);

    // --- Message log and connections (see SessionTransport.cpp) ---
    // Whether connections record every sent and received message. Read by the
    // connections on every message.
    bool loggingMode() const { return loggingMode_.load(std::memory_order_relaxed); }
    // Sets loggingMode together with the log store's own switch.
    void setLoggingEnabled(bool enabled);
    // With the log store's switch on: to the logging delegate when one is set,
    // else into cachedLogs(); with it off the record is dropped.
    void addMessageWrapper(std::shared_ptr<KXMessageWrapper> record);
    void setLoggingDelegate(std::weak_ptr<SessionLoggingDelegate> delegate);
    std::vector<std::shared_ptr<KXMessageWrapper>> cachedLogs() const;
    // Whether the session has a server at the moment.
    bool hasServer() const;
    // Queues the session's stop with the reason on "trade_queue".
    void disconnectWithReason(const std::string& reason, bool record, int kind);

    // --- What the server connections keep on the session (SessionConnection.cpp) ---
    SessionStatus sessionStatus() const { return sessionStatus_.load(std::memory_order_relaxed); }
    void setSessionStatus(SessionStatus status) { sessionStatus_.store(status, std::memory_order_relaxed); }
    // The protocol version of the server, from the hello reply; 1.14 until one
    // arrives. The codec reads it for the group layouts of 1.15 and later.
    ServerProtocol serverProtocol() const;
    void setServerProtocol(ServerProtocol protocol);
    // The highest field id the server knows, from the hello reply.
    std::int64_t maxFieldIndex() const { return maxFieldIndex_.load(std::memory_order_relaxed); }
    void setMaxFieldIndex(std::int64_t index) { maxFieldIndex_.store(index, std::memory_order_relaxed); }
    // The verification texts of the last logon answer that carried them;
    // the next logon sends them back.
    std::optional<std::string> verificationType() const;
    void setVerificationType(std::optional<std::string> type);
    std::optional<std::string> verificationDescription() const;
    void setVerificationDescription(std::optional<std::string> description);
    // The last measured ping round trip in milliseconds; NaN before the first.
    double lastPingTime() const { return lastPingTime_.load(std::memory_order_relaxed); }
    void setLastPingTime(double milliseconds) {
        lastPingTime_.store(milliseconds, std::memory_order_relaxed);
    }

private:
    // What the lower layers read from the session (formatting and text
    // settings, the request context, the message log, the pinning-failure
    // handler, commission conversion); see SessionBindings.cpp. Installed by
    // the constructor, removed by the destructor.
    void installLowerLayerBindings();
    void removeLowerLayerBindings();

    std::atomic<SessionStatus> sessionStatus_{SessionStatus::empty};
    // Major in the high half, minor in the low half: the codec reads it for
    // every group whose layout depends on it.
    std::atomic<std::uint64_t> serverProtocol_{(std::uint64_t{1} << 32) | 14u};
    mutable Mutex connectionStateMutex_;
    std::optional<std::string> verificationType_ GUARDED_BY(connectionStateMutex_);
    std::optional<std::string> verificationDescription_ GUARDED_BY(connectionStateMutex_);
    std::atomic<std::int64_t> maxFieldIndex_{0};
    std::atomic<double> lastPingTime_{std::numeric_limits<double>::quiet_NaN()};

    std::unique_ptr<const ProtocolVersionSource> protocolVersion_;

    std::atomic<bool> loggingMode_{false};
    mutable Mutex messageLogMutex_;
    bool logStoreLoggingEnabled_ GUARDED_BY(messageLogMutex_) = false;
    std::weak_ptr<SessionLoggingDelegate> loggingDelegate_ GUARDED_BY(messageLogMutex_);
    std::vector<std::shared_ptr<KXMessageWrapper>> cachedLogs_ GUARDED_BY(messageLogMutex_);

    mutable Mutex settingsMutex_;
    std::shared_ptr<const ICommonSettings> settings_ GUARDED_BY(settingsMutex_);
    SettingsRules settingsRules_ GUARDED_BY(settingsMutex_);
    std::atomic<bool> unsecureConnect_{false};
    std::atomic<bool> plainProtectiveOrderTypes_{false};
    const std::unique_ptr<AlgorithmBox> algorithmBox_;
    const std::unique_ptr<DataCache> dataCache_;
    const std::unique_ptr<QuoteBox> quoteBox_;
};

// The process-wide session, created on first use; never fails.
Session& SessionShared();

} // namespace quantelo
