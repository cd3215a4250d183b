/*
 * Turns each callback into a text entry, a name plus its arguments joined by "|", so that tests
 * can compare calls as plain strings. The callbacks go through record(), which appends under the
 * mutex and wakes the waiters. A test first waits with waitFor() for a name to turn up and then
 * examines copies of the list, so it never holds the lock while checking. Messages are kept alive
 * by their entry, for tests that need more than the text.
 */
#pragma once

// An ApiDelegate that records every call it receives, in order, for the tests
// of the server connection. Calls arrive on "trade_queue"; the test thread
// waits for them.

#include "messages/ConnectionMessages.h"
#include "messages/IMessage.h"
#include "session/connection/ApiDelegate.h"
#include "support/Patience.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace quantelo::test {

// The name is that of the callback, except for typed messages, where it is the class name of the
// message.
struct ApiCall {
    std::string requirement;
    // The arguments after the connection, as text ("" for typed messages).
    std::string arguments;
    // Null when the callback carries no message. The type is erased, so a reader must cast back to
    // the pointer type that was stored: LogonMessage for apiDidLogonUser, but IMessage for typed
    // messages, and only from there down to the concrete class.
    std::shared_ptr<void> message;
};

class RecordingApiDelegate : public ApiDelegate {
public:
    std::vector<ApiCall> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Filters a copy, so the lock is already released while names are compared. The entries keep
    // the order in which they came.
    std::vector<ApiCall> callsOf(const std::string& requirement) const {
        std::vector<ApiCall> out;
        for (auto& call : calls())
            if (call.requirement == requirement)
                out.push_back(call);
        return out;
    }
    // Waits until `requirement` was called `count` times; answers whether it was.
    bool waitFor(const std::string& requirement, std::size_t count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
        // Counts from the start of the list, so calls made before the wait are included and a call
        // that has already happened returns at once.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, patience(timeout), [&] {
            std::size_t n = 0;
            for (auto& call : calls_)
                n += call.requirement == requirement ? 1 : 0;
            return n >= count;
        });
    }

    // Only the number is kept, so errors of different categories with the same value look alike
    // here.
    void apiDidFailConnectionWithError(Api&, std::error_code error) override {
        std::ostringstream text;
        text << error.value();
        record("apiDidFailConnectionWithError", text.str(), nullptr);
    }
    void apiDidReceiveCoderError(Api&, const CodingError&) override {
        std::ostringstream text;
        text << "coding";
        record("apiDidReceiveCoderError", text.str(), nullptr);
    }
    void apiDidDisconnect(Api&) override { record("apiDidDisconnect", "", nullptr); }
    void apiDidLogonUser(Api&, const std::shared_ptr<LogonMessage>& message) override {
        record("apiDidLogonUser", "", message);
    }
    void apiNeedVerificationWithId(Api&, std::int64_t verificationId,
                                   VerificationType verificationType) override {
        std::ostringstream text;
        text << verificationId << "|" << static_cast<int>(verificationType);
        record("apiNeedVerificationWithId", text.str(), nullptr);
    }
    void apiChangePasswordForUser(Api&, std::int64_t userId) override {
        std::ostringstream text;
        text << userId;
        record("apiChangePasswordForUser", text.str(), nullptr);
    }
    // A bool is written as 1 or 0, so reason "bye" with an event, type 0 and code 5 reads
    // "bye|1|0|5". The reason isn't escaped: a "|" inside it looks like one more field.
    void apiDidLogoutWithReason(Api&, const std::string& reason, bool needEvent, LogoutType type,
                                std::int64_t errorCode) override {
        std::ostringstream text;
        text << reason << "|" << needEvent << "|" << static_cast<int>(type) << "|" << errorCode;
        record("apiDidLogoutWithReason", text.str(), nullptr);
    }
    void didFinishTransferApi(Api&) override { record("didFinishTransferApi", "", nullptr); }
    void didReceivedMessageApi(Api&) override { record("didReceivedMessageApi", "", nullptr); }
    void apiDidChangeSilence(Api&, bool silent) override {
        record("apiDidChangeSilence", silent ? "1" : "0", nullptr);
    }
    // Typed messages are recorded under their class name; the ones read in
    // place with their fields as the arguments.
    void apiDidReceiveMessage(Api&, const std::shared_ptr<IMessage>& message) override {
        record(messageClassName(*message), argumentsOf(*message), message);
    }

    // Uses the object's run-time class, whatever the type of the reference.
    // "quantelo::ClosePositionMessage" has its last "::" at position 8, so the name starts at 10.
    // If demangling fails, the raw type name is used.
    static std::string messageClassName(const IMessage& message) {
        int status = 0;
        // The demangler returns memory from malloc, which is why the pointer frees it with
        // std::free and not with delete.
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(message).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(message).name();
        const auto colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

private:
    // The first match wins, and dynamic_cast also accepts derived classes, so a derived class has
    // to be tested before its base. A class that isn't listed gives an empty text.
    static std::string argumentsOf(const IMessage& message) {
        std::ostringstream text;
        if (const auto* closed = dynamic_cast<const ClosePositionMessage*>(&message)) {
            text << closed->positionId;
        } else if (const auto* refused = dynamic_cast<const OrderActionRefusedMessage*>(&message)) {
            text << refused->comment;
        } else if (const auto* notice = dynamic_cast<const OvernightMarginMessage*>(&message)) {
            // The date is written as the clock's raw tick count, so expected texts must be built
            // in that same unit.
            text << notice->accountId << "|" << notice->maintanceMargin << "|" << notice->availableMargin
                 << "|" << notice->date.time_since_epoch().count();
        } else if (const auto* cancel = dynamic_cast<const CancelTradingSignalMessage*>(&message)) {
            text << cancel->tradingSignalId;
        } else if (const auto* trading = dynamic_cast<const ChangeTradingPasswordStatusMessage*>(&message)) {
            text << trading->status << "|" << trading->reason;
        } else if (const auto* password = dynamic_cast<const ChangePasswordStatusMessage*>(&message)) {
            text << password->changed << "|" << password->status << "|" << password->minLength << "|"
                 << password->maxLength;
        } else if (const auto* property = dynamic_cast<const PropertyMessage*>(&message)) {
            text << property->name << "|" << property->value.value_or("<none>");
        } else if (const auto* report = dynamic_cast<const AllowedReportMessage*>(&message)) {
            text << report->name;
        }
        return text.str();
    }

    void record(std::string requirement, std::string arguments, std::shared_ptr<void> message) {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back({std::move(requirement), std::move(arguments), std::move(message)});
        }
        // Signals after the lock is released, so a woken waiter doesn't run straight into a mutex
        // that is still held.
        changed_.notify_all();
    }

    // Mutable because the const readers have to lock and wait as well.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<ApiCall> calls_;
};

} // namespace quantelo::test
