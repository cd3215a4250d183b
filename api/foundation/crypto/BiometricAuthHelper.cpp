/*
 * Answers questions about biometry and runs the biometric prompt through contexts made by the
 * injected factory. Each query makes a new context, so an answer reflects the system at that
 * moment and not an earlier evaluation. What lasts between calls lives in the user defaults: the
 * last seen domain state and the flag that a prompt was started.
 */
#include "foundation/crypto/BiometricAuthHelper.h"

#include "foundation/crypto/UserDefaultsHelper.h"
#include "platform/UserDefaults.h"

namespace quantelo {

BiometricAuthHelper& BiometricAuthHelper::shared() {
    // Built on the first call; the language makes that initialisation thread-safe.
    static BiometricAuthHelper helper([] { return std::make_unique<UnavailableLAContext>(); },
                                      UserDefaults::standard());
    return helper;
}

BiometricAuthHelper::BiometricAuthHelper(ContextFactory makeContext, UserDefaults& defaults)
    : makeContext_(std::move(makeContext)), defaults_(defaults) {}

bool BiometricAuthHelper::canAuthenticateOwner() const {
    std::optional<LAError> error;
    return makeContext_()->canEvaluatePolicy(LAPolicy::deviceOwnerAuthentication, error);
}

BiometricAuthHelper::BiometryInfo BiometricAuthHelper::biometryInfo() const {
    auto context = makeContext_();
    std::optional<LAError> error;
    BiometryInfo info;
    info.canEvaluate = context->canEvaluatePolicy(LAPolicy::deviceOwnerAuthenticationWithBiometrics, error);
    // The type is asked of the same context after its policy check, and a failed check leaves
    // isFaceID false whatever the type says.
    info.isFaceID = info.canEvaluate && context->biometryType() == BiometryType::faceID;
    return info;
}

bool BiometricAuthHelper::isFaceID() const { return biometryInfo().isFaceID; }

bool BiometricAuthHelper::isTouchID() const { return !isFaceID(); }

bool BiometricAuthHelper::isBiometryLockedOut() const {
    std::optional<LAError> error;
    // The boolean result is dropped on purpose: only the error tells a lockout from other reasons
    // for refusal.
    makeContext_()->canEvaluatePolicy(LAPolicy::deviceOwnerAuthenticationWithBiometrics, error);
    return error && error->code == LAError::biometryLockout;
}

bool BiometricAuthHelper::isBiometricStateUnchanged() {
    auto context = makeContext_();
    std::optional<LAError> error;
    context->canEvaluatePolicy(LAPolicy::deviceOwnerAuthenticationWithBiometrics, error);
    // The old state has to be read before the new one is stored below, or the comparison would
    // always find them equal.
    std::optional<std::string> stored = defaults_.dataForKey(UserDefaultsHelper::biometricDateKey);
    std::optional<std::string> current = context->evaluatedPolicyDomainState();
    if (current) {
        // The baseline moves with each call: after a change from A to B the first call answers
        // false, the next compares B with B and answers true. Without a current state the stored
        // one stays.
        defaults_.setData(*current, UserDefaultsHelper::biometricDateKey);
    }
    if (!current || !stored) {
        return true;
    }
    return *stored == *current;
}

void BiometricAuthHelper::authenticate(const std::string& reason, const std::string& fallbackTitle,
                                       Completion completion) {
    // Shared ownership lets the reply callback keep its own reference after this function returns.
    std::shared_ptr<LAContext> context = makeContext_();
    context->setLocalizedFallbackTitle(fallbackTitle);
    std::optional<LAError> error;
    if (!context->canEvaluatePolicy(LAPolicy::deviceOwnerAuthenticationWithBiometrics, error)) {
        if (completion) {
            completion(false, error);
        }
        return;
    }
    // Set before the prompt starts and only once biometrics can be evaluated, so the early return
    // above leaves the flag as it was.
    UserDefaultsHelper::setCalledBioPolicy(true, defaults_);
    // The context stays alive until the system has replied.
    context->evaluatePolicy(LAPolicy::deviceOwnerAuthenticationWithBiometrics, reason,
                            [context, completion](bool success, std::optional<LAError> replyError) {
                                if (completion) {
                                    completion(success, std::move(replyError));
                                }
                            });
}

} // namespace quantelo
