/*
 * Drives the biometric helper through a scripted machine state instead of real hardware, and once
 * through a context that offers no biometry. The helper gets a factory for contexts and a defaults
 * store; each fake context points to the one machine record that the test holds, so a change made
 * there shows in the helper's next answer. The defaults file carries what the helper remembers
 * between calls: the last enrolled state and the mark that authentication was tried.
 */
#include "foundation/crypto/BiometricAuthHelper.h"

#include "foundation/crypto/UserDefaultsHelper.h"
#include "platform/UserDefaults.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

// A machine with biometry whose enrolled state the test controls.
struct FakeMachine {
    bool available = true;
    // Any value other than 0 makes the policy check fail with that code, whatever the availability
    // flag says.
    int lockoutCode = 0;
    BiometryType type = BiometryType::touchID;
    // No value stands for a machine that reports no enrolled state.
    std::optional<std::string> state = std::string("enrolled-1");
    bool replySuccess = true;
    int evaluations = 0;
};

class FakeContext final : public LAContext {
public:
    explicit FakeContext(std::shared_ptr<FakeMachine> machine) : machine_(std::move(machine)) {}
    void setLocalizedFallbackTitle(const std::string&) override {}
    bool canEvaluatePolicy(LAPolicy, std::optional<LAError>& error) override {
        if (machine_->lockoutCode != 0) {
            error = LAError{machine_->lockoutCode, "locked"};
            return false;
        }
        // An error is set only on failure; on success the caller's variable is left as it was.
        if (!machine_->available) {
            error = LAError{LAError::biometryNotAvailable, "none"};
        }
        return machine_->available;
    }
    std::optional<BiometryType> biometryType() const override { return machine_->type; }
    std::optional<std::string> evaluatedPolicyDomainState() const override { return machine_->state; }
    // The reply runs before this call returns, so tests can check their counters straight after
    // authenticating, without waiting.
    void evaluatePolicy(LAPolicy, const std::string&, Reply reply) override {
        ++machine_->evaluations;
        reply(machine_->replySuccess, std::nullopt);
    }

private:
    std::shared_ptr<FakeMachine> machine_;
};

class BiometricAuthHelperTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeMachine> machine = std::make_shared<FakeMachine>();
    // Members are built in the order they are declared, so the machine and the defaults must stay
    // above the two helpers that are constructed from them.
    UserDefaults defaults{(test::makeTempDir("bio") / "defaults.json").string()};
    // The factory captures its own shared pointer to the machine, not the fixture, and makes a new
    // context on each call.
    BiometricAuthHelper helper{[m = machine] { return std::make_unique<FakeContext>(m); }, defaults};
    BiometricAuthHelper unavailable{[] { return std::make_unique<UnavailableLAContext>(); }, defaults};
};

TEST_F(BiometricAuthHelperTest, ThisPlatformOffersNoBiometricOrOwnerCheck) {
    EXPECT_FALSE(unavailable.canAuthenticateOwner());
    EXPECT_FALSE(unavailable.biometryInfo().canEvaluate);
    EXPECT_FALSE(unavailable.isFaceID());
    // Touch ID is the answer even with no biometry present, so a true result here does not prove
    // that a sensor exists.
    EXPECT_TRUE(unavailable.isTouchID());
    EXPECT_FALSE(unavailable.isBiometryLockedOut());
    // A missing state counts as unchanged, and nothing is stored for it.
    EXPECT_TRUE(unavailable.isBiometricStateUnchanged());
    EXPECT_FALSE(defaults.hasKey(UserDefaultsHelper::biometricDateKey));

    int calls = 0;
    std::optional<LAError> seen;
    unavailable.authenticate("Unlock", "Password", [&](bool success, std::optional<LAError> error) {
        ++calls;
        EXPECT_FALSE(success);
        seen = error;
    });
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->code, LAError::biometryNotAvailable);
    // The mark stays unset when evaluation was not possible, although the caller did get its
    // reply.
    EXPECT_FALSE(UserDefaultsHelper::calledBioPolicy(defaults));
    EXPECT_FALSE(defaults.hasKey(UserDefaultsHelper::calledBioPolicyKey));
}

TEST_F(BiometricAuthHelperTest, AStateChangeAnswersFalseOnceThenTrue) {
    EXPECT_TRUE(helper.isBiometricStateUnchanged()); // first call: nothing stored yet
    EXPECT_EQ(defaults.dataForKey(UserDefaultsHelper::biometricDateKey), "enrolled-1");
    EXPECT_TRUE(helper.isBiometricStateUnchanged());
    machine->state = "enrolled-2";
    // The differing state is reported once and stored in the same call: "enrolled-1" against
    // "enrolled-2" gives false, then "enrolled-2" against itself gives true.
    EXPECT_FALSE(helper.isBiometricStateUnchanged());
    EXPECT_TRUE(helper.isBiometricStateUnchanged());
    machine->state.reset();
    // Losing the state is not reported as a change, and the last known value stays stored for
    // later comparison.
    EXPECT_TRUE(helper.isBiometricStateUnchanged());
    EXPECT_EQ(defaults.dataForKey(UserDefaultsHelper::biometricDateKey), "enrolled-2");
}

TEST_F(BiometricAuthHelperTest, AuthenticateMarksThePolicyAndHandsTheReplyOn) {
    machine->replySuccess = false;
    int calls = 0;
    helper.authenticate("Unlock", "Password", [&](bool success, std::optional<LAError>) {
        ++calls;
        EXPECT_FALSE(success);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(machine->evaluations, 1);
    // The mark records that the policy was evaluated, not that it succeeded: the reply here was a
    // failure.
    EXPECT_TRUE(UserDefaultsHelper::calledBioPolicy(defaults));
}

TEST_F(BiometricAuthHelperTest, KindAndLockout) {
    machine->type = BiometryType::faceID;
    EXPECT_TRUE(helper.isFaceID());
    EXPECT_FALSE(helper.isTouchID());
    machine->available = false; // the kind is asked only when evaluation is possible
    EXPECT_FALSE(helper.isFaceID());
    EXPECT_FALSE(helper.isBiometryLockedOut());
    machine->lockoutCode = LAError::biometryLockout;
    EXPECT_TRUE(helper.isBiometryLockedOut());
    // The check fails here too, but only the lockout code counts as locked out.
    machine->lockoutCode = LAError::biometryNotEnrolled;
    EXPECT_FALSE(helper.isBiometryLockedOut());
}

} // namespace
} // namespace quantelo
