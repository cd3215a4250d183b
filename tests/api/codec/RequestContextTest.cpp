#include "MessageBuilderTestHelpers.h"

#include "codec/requests/RequestContext.h"
#include "protocol/LogonEnums.h"
#include "protocol/UserParams.h"
#include "support/ScopedInstall.h"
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

// The builder reads the installed context on every call: with the default one
// (nothing installed) and with a replaced one the same inputs give different
// requests.
TEST(RequestContextTest, BuilderReadsTheInstalledContext) {
    const MessageBuilder builder;
    UserParams user;
    user.login = "trader";
    user.extResource = ExtResource::dravik;

    struct Expectation {
        std::shared_ptr<const RequestContext> context;
        bool unsecure;
        std::optional<std::string> fingerprint;
    };
    const Expectation cases[] = {
        {nullptr, false, std::string()},
        {std::make_shared<GenerousContext>(), true, std::string("fp-context")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context ? "replaced" : "default");
        const ScopedInstall<RequestContext> installed(c.context);
        const auto logon = builder.logon(user, 0, std::nullopt, 3, "key", ChannelSecurity::tls);
        EXPECT_EQ(getBool(*logon, FieldID::unsecureDeviceAccepted).has_value(), c.unsecure);
        EXPECT_EQ(getString(*logon, FieldID::fingerprint), c.fingerprint);
    }
}

} // namespace
} // namespace quantelo
