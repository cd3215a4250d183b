#pragma once

// The system's local-authentication service as the terminal uses it, and its
// stand-in for a platform without one.

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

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

} // namespace quantelo
