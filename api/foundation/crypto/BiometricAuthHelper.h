#pragma once

#include "platform/LAContext.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class UserDefaults;

// Biometric and owner authentication through the system's local-authentication
// service. On this platform the service is UnavailableLAContext
// (platform/LAContext.h), so the checks answer that nothing is available.
class BiometricAuthHelper {
public:
    using ContextFactory = std::function<std::unique_ptr<LAContext>()>;
    using Completion = LAContext::Reply;

    struct BiometryInfo {
        bool canEvaluate = false;
        bool isFaceID = false;
    };

    // The shared helper: the platform's contexts and the standard user defaults.
    static BiometricAuthHelper& shared();

    BiometricAuthHelper(ContextFactory makeContext, UserDefaults& defaults);

    bool canAuthenticateOwner() const;
    BiometryInfo biometryInfo() const;
    bool isFaceID() const;
    // The negation of isFaceID(): also true when there is no biometry at all.
    bool isTouchID() const;
    // True only when the system reports biometry locked out (code -8).
    bool isBiometryLockedOut() const;
    // Stores the current biometric domain state and answers whether it equals
    // the one stored before (true when either is missing).
    bool isBiometricStateUnchanged();
    // Runs a biometric check. When biometrics cannot be evaluated the completion
    // runs at once, on the calling thread, with false and the system's error;
    // otherwise "calledBioPolicyKey" is set and the system's reply is handed on
    // unchanged, on the thread on which it comes.
    void authenticate(const std::string& reason, const std::string& fallbackTitle, Completion completion);

private:
    ContextFactory makeContext_;
    UserDefaults& defaults_;
};

} // namespace quantelo
