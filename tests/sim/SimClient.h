#pragma once

// A protocol client for driving the simulator from tests: the library's
// QLConnection and request builders, with what the connection delivers kept
// for the test to wait on.

#include "codec/requests/MessageBuilder.h"
#include "codec/transport/QLConnection.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "platform/SerialQueue.h"
#include "protocol/UserParams.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestPaths.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quantelo::sim::test {

using namespace std::chrono_literals;

// What one connection delivered, in order.
class ClientJournal : public QLConnectionDelegate {
public:
    void connectionDidFailCoding(QLConnection&, const CodingError&) override {
        std::lock_guard lock(mutex_);
        ++codingErrors_;
        changed_.notify_all();
    }
    void connectionDidReceiveMessage(QLConnection&, std::shared_ptr<Message> message) override {
        message->type();
        std::lock_guard lock(mutex_);
        messages_.push_back(std::move(message));
        changed_.notify_all();
    }
    void connectionSocketDidFail(QLConnection&, std::error_code error) override {
        std::lock_guard lock(mutex_);
        failures_.push_back(error);
        changed_.notify_all();
    }

    // Waits until `done` holds for the messages and failures so far.
    bool waitUntil(const std::function<bool(const std::vector<std::shared_ptr<Message>>&,
                                            const std::vector<std::error_code>&)>& done,
                   std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, quantelo::test::patience(timeout),
                                 [&] { return done(messages_, failures_); });
    }

    std::vector<std::shared_ptr<Message>> messages() {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::vector<std::error_code> failures() {
        std::lock_guard lock(mutex_);
        return failures_;
    }
    int codingErrors() {
        std::lock_guard lock(mutex_);
        return codingErrors_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<Message>> messages_;
    std::vector<std::error_code> failures_;
    int codingErrors_ = 0;
};

inline int16_t rawType(MessageID type) { return static_cast<int16_t>(rawValue(type)); }

// One client connection to the simulator.
class SimClient {
public:
    SimClient() = default;
    ~SimClient() {
        connection_->disconnect();
        connection_.reset();
    }
    SimClient(const SimClient&) = delete;
    SimClient& operator=(const SimClient&) = delete;

    bool connect(const std::string& host, uint16_t port, bool secure) {
        return connection_->connect(host, port, secure, false, *queue_);
    }
    // "host:port"
    bool connect(const std::string& address, bool secure) {
        const size_t colon = address.rfind(':');
        return connect(address.substr(0, colon), static_cast<uint16_t>(std::stoi(address.substr(colon + 1))),
                       secure);
    }

    void send(const std::shared_ptr<Message>& message) { connection_->send(message); }

    // The first message of the type received from index `from` on, waiting for it.
    std::shared_ptr<Message> waitFor(MessageID type, std::chrono::milliseconds timeout = 5s,
                                     size_t from = 0) {
        std::shared_ptr<Message> found;
        journal_->waitUntil(
            [&](const auto& messages, const auto&) {
                for (size_t i = from; i < messages.size(); ++i) {
                    if (messages[i]->type() == rawType(type)) {
                        found = messages[i];
                        return true;
                    }
                }
                return false;
            },
            timeout);
        return found;
    }
    // Waits for the first socket failure.
    std::optional<std::error_code> waitForFailure(std::chrono::milliseconds timeout = 5s) {
        std::optional<std::error_code> found;
        journal_->waitUntil(
            [&](const auto&, const auto& failures) {
                if (failures.empty())
                    return false;
                found = failures.front();
                return true;
            },
            timeout);
        return found;
    }

    ClientJournal& journal() { return *journal_; }
    QLConnection& connection() { return *connection_; }

    // ---- the client's side of the logon, as the connection layer does it

    // The hello request: maxFieldIndex and protocolId, with a request id.
    std::shared_ptr<Message> hello(int32_t requestId = 0) {
        auto message = std::make_shared<Message>(rawType(MessageID::hello));
        addMessageType(*message, rawType(MessageID::hello));
        setInt32(*message, FieldID::maxFieldIndex, MessageBuilder::kMaxFieldIndex);
        setString(*message, FieldID::protocolId, MessageBuilder::kProtocolId);
        setInt32(*message, FieldID::requestId, requestId);
        send(message);
        return waitFor(MessageID::hello);
    }

    // Hello, then the logon with login and password; answers the logon reply
    // or the logout that refuses it.
    std::shared_ptr<Message> logon(const std::string& login, const std::string& password,
                                   std::optional<std::string> verificationPassword = std::nullopt,
                                   int32_t connectionMode = 0) {
        auto reply = hello();
        if (!reply)
            return nullptr;
        UserParams user;
        user.login = login;
        user.password = password;
        user.appInstallID = "sim-test";
        send(MessageBuilder().logonWithPassword(
            user, verificationPassword, connectionMode, getInt64(*reply, FieldID::id).value_or(0),
            getString(*reply, FieldID::password).value_or(""), std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, ChannelSecurity::tls));
        return waitForLogonAnswer();
    }

    // Hello, then the logon with the access token.
    std::shared_ptr<Message> tokenLogon(const std::string& login, const std::string& accessToken,
                                        int32_t connectionMode = 2) {
        auto reply = hello();
        if (!reply)
            return nullptr;
        UserParams user;
        user.login = login;
        user.appInstallID = "sim-test";
        send(MessageBuilder().tokenLogon(
            user, connectionMode, std::nullopt, getInt64(*reply, FieldID::id).value_or(0),
            getString(*reply, FieldID::password).value_or(""), accessToken, ChannelSecurity::tls));
        return waitForLogonAnswer();
    }

    std::shared_ptr<Message> waitForLogonAnswer() {
        std::shared_ptr<Message> found;
        journal_->waitUntil([&](const auto& messages, const auto&) {
            for (const auto& message : messages) {
                if (message->type() == rawType(MessageID::logon) ||
                    message->type() == rawType(MessageID::logout)) {
                    found = message;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

private:
    // The journal and the queue outlive the connection, whose last deliveries
    // may still reach them.
    std::shared_ptr<ClientJournal> journal_ = std::make_shared<ClientJournal>();
    std::shared_ptr<SerialQueue> queue_ = std::make_shared<SerialQueue>("sim.test.client");
    std::shared_ptr<QLConnection> connection_ = QLConnection::create(journal_);
};

// Every TLS client of the process trusts the test PKI's root only.
inline void trustTestRoot() { quantelo::test::trustTestRoot(); }

// TLS listeners with the test PKI's "localhost" certificate.
inline SimulatorOptions tlsOptions() { return quantelo::test::simulatorOptions(); }

inline std::filesystem::path scenarioFile(const char* name) {
    return quantelo::test::sourceRoot() / "sim" / "scenarios" / name;
}

// The groups of a type inside a message or group (empty when none).
inline std::vector<std::shared_ptr<Group>> groupsOf(const FieldOwner& owner, GroupType type) {
    const auto* groups = owner.groupsForType(type);
    return groups ? *groups : std::vector<std::shared_ptr<Group>>{};
}

} // namespace quantelo::sim::test
