/*
 * Refuses each policy on the spot, keeping no state and asking nothing of the system, so its
 * methods may be called in any order.
 */
#include "platform/LAContext.h"

namespace quantelo {

void UnavailableLAContext::setLocalizedFallbackTitle(const std::string&) {}

bool UnavailableLAContext::canEvaluatePolicy(LAPolicy policy, std::optional<LAError>& error) {
    if (policy == LAPolicy::deviceOwnerAuthentication) {
        error = LAError{LAError::passcodeNotSet, "Owner authentication is not available on this system."};
    } else {
        error = LAError{LAError::biometryNotAvailable, "Biometry is not available on this system."};
    }
    return false;
}

std::optional<BiometryType> UnavailableLAContext::biometryType() const { return std::nullopt; }

std::optional<std::string> UnavailableLAContext::evaluatedPolicyDomainState() const { return std::nullopt; }

void UnavailableLAContext::evaluatePolicy(LAPolicy, const std::string&, Reply reply) {
    // The reply runs inside this call, on the caller's own thread; an empty one is skipped because
    // calling an empty std::function throws.
    if (reply) {
        reply(false, LAError{LAError::biometryNotAvailable, "Biometry is not available on this system."});
    }
}

} // namespace quantelo
