/*
 * Passes both password-recovery steps to one RecoveryPassword object and brings its replies to the
 * main queue. Each call wraps the caller's reply in a new delegate, so two requests do not share a
 * reply.
 */
#include "login/RecoveryRequest.h"

#include "platform/MainQueue.h"
#include "platform/SerialQueue.h"
#include "protocol/ServerInfo.h"
#include "session/connection/RecoveryPassword.h"

#include <iostream>

namespace quantelo {

namespace {

// Hands the reply to the main thread.
class ReplyToMain final : public RecoveryPasswordDelegate {
public:
    explicit ReplyToMain(RecoveryRequest::Reply reply) : reply_(std::move(reply)) {}
    void recoveryChangeResponse(std::shared_ptr<Message> message) override {
        // Captures copies of the reply and the message pointer, not this, so the queued block
        // stays valid when the delegate is destroyed before the main queue runs it. An empty reply
        // is skipped.
        MainQueue::async([reply = reply_, message] {
            if (reply) {
                reply(message);
            }
        });
    }

private:
    const RecoveryRequest::Reply reply_;
};

class LibraryRecoveryRequest final : public RecoveryRequest {
public:
    LibraryRecoveryRequest()
        : queue_(std::make_shared<SerialQueue>("Branding request queue")),
          recovery_(RecoveryPassword::create(*queue_, [](const std::string& text) {
              std::cerr << "Password recovery: " << text << std::endl;
          })) {}

    bool recover(const std::string& login, const std::string& email, const ServerInfo& server,
                 Reply reply) override {
        return recovery_->recoverPassword(login, email, server,
                                          std::make_shared<ReplyToMain>(std::move(reply)));
    }

    bool change(const std::string& key, const std::string& login, const std::string& newPassword,
                const ServerInfo& server, Reply reply) override {
        return recovery_->changeRecoveryPassword(key, login, newPassword, server,
                                                 std::make_shared<ReplyToMain>(std::move(reply)));
    }

private:
    // Must stay declared before recovery_: members are initialized in declaration order, and
    // recovery_ is created from *queue_. This reference is also released after that of recovery_.
    const std::shared_ptr<SerialQueue> queue_;
    const std::shared_ptr<RecoveryPassword> recovery_;
};

} // namespace

std::shared_ptr<RecoveryRequest> makeLibraryRecoveryRequest() {
    return std::make_shared<LibraryRecoveryRequest>();
}

} // namespace quantelo
