#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class UserDefaults;

enum class BiometryType { touchID, faceID };

// What a local-authentication check asks for.
enum class LAPolicy {
    deviceOwnerAuthenticationWithBiometrics, // biometrics only
    deviceOwnerAuthentication,               // biometrics or the owner's password
};

// An error of the local-authentication service.
struct LAError {
    static constexpr int passcodeNotSet = -5;
    static constexpr int biometryNotAvailable = -6;
    static constexpr int biometryNotEnrolled = -7;
    static constexpr int biometryLockout = -8;

    int code = 0;
    std::string message;
};

// One local-authentication context: the questions a biometric check asks of the
// system. Each operation of BiometricAuthHelper makes a new one.
class LAContext {
public:
    using Reply = std::function<void(bool success, std::optional<LAError> error)>;

    virtual ~LAContext() = default;
    virtual void setLocalizedFallbackTitle(const std::string& title) = 0;
    // Whether the policy can be evaluated; fills error when it cannot.
    virtual bool canEvaluatePolicy(LAPolicy policy, std::optional<LAError>& error) = 0;
    // The machine's kind of biometry (meaningful after canEvaluatePolicy).
    virtual std::optional<BiometryType> biometryType() const = 0;
    // The enrolled biometric state, filled by canEvaluatePolicy; nothing when
    // the machine has no biometry.
    virtual std::optional<std::string> evaluatedPolicyDomainState() const = 0;
    // Runs the check; the reply may come on any thread.
    virtual void evaluatePolicy(LAPolicy policy, const std::string& reason, Reply reply) = 0;
};

// This platform has no biometric or owner check the terminal could use: every
// policy answers "not available", there is no biometry and no domain state.
class UnavailableLAContext final : public LAContext {
public:
    void setLocalizedFallbackTitle(const std::string& title) override;
    bool canEvaluatePolicy(LAPolicy policy, std::optional<LAError>& error) override;
    std::optional<BiometryType> biometryType() const override;
    std::optional<std::string> evaluatedPolicyDomainState() const override;
    void evaluatePolicy(LAPolicy policy, const std::string& reason, Reply reply) override;
};

// Biometric and owner authentication through the system's local-authentication
// service. On this platform the service is the stand-in above, so the checks
// answer that nothing is available.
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
