/*
 * Builds the same logon with two builders, one given no request context and one given a context
 * that overrides two answers, and checks that two fields of the request follow the context.
 */
#include "MessageBuilderTestHelpers.h"

#include "codec/requests/RequestContext.h"
#include "protocol/LogonEnums.h"
#include "protocol/UserParams.h"
#include "support/SymbolBuilder.h"
#include "trading/Order.h"

namespace quantelo {
namespace {

using namespace buildertest;

// Every flag on.
class GenerousContext final : public RequestContext {
public:
    bool unsecureConnect() const override { return true; }
    std::string uniqueFingerprint() const override { return "fp-context"; }
};

// The builder reads the context it was made with: without one and with one the
// same inputs give different requests.
TEST(RequestContextTest, BuilderReadsTheContextItIsMadeWith) {
    UserParams user;
    user.login = "trader";
    user.extResource = ExtResource::dravik;

    struct Expectation {
        std::shared_ptr<const RequestContext> context;
        bool unsecure;
        // Without a context the field is expected to be present with an empty text: std::string()
        // in the optional is not equal to std::nullopt, so a missing field would fail the
        // comparison.
        std::optional<std::string> fingerprint;
    };
    const Expectation cases[] = {
        {nullptr, false, std::string()},
        {std::make_shared<GenerousContext>(), true, std::string("fp-context")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context ? "with a context" : "without one");
        const MessageBuilder builder(c.context);
        const auto logon = builder.logon(user, 0, std::nullopt, 3, "key", ChannelSecurity::tls);
        // Only the presence of the field is compared, so a record holding false would count as
        // unsecure too.
        EXPECT_EQ(getBool(*logon, FieldID::unsecureDeviceAccepted).has_value(), c.unsecure);
        EXPECT_EQ(getString(*logon, FieldID::fingerprint), c.fingerprint);
    }
}

} // namespace
} // namespace quantelo
