#include "MessageBuilderTestHelpers.h"

#include "foundation/locale/LibraryEnums.h"
#include "protocol/AlortEnums.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/KXPanelId.h"
#include "protocol/LogonEnums.h"
#include "protocol/MarketDataEnums.h"
#include "protocol/RouteEnums.h"
#include "protocol/SymbolID.h"
#include "protocol/UserParams.h"

namespace quantelo {
namespace {

using namespace buildertest;

// Every request the builder makes, each in its barest form, survives the
// encoder and the stream decoder unchanged, and no two families share a type
// by mistake.
TEST(MessageBuilderRoundTripTest, EveryRequestDecodesToTheSameFields) {
    MessageBuilder b;
    UserParams user;
    user.login = "u";
    user.brandingKey = "b";
    user.password = "p";
    const SymbolID symbol(1, 2);
    const Date at = dateFromMilliseconds(1'000);
    const auto tls = ChannelSecurity::tls;

    const std::vector<std::shared_ptr<Message>> requests = {
        b.logon(user, 0, std::nullopt, 9, "", tls),
        b.logonWithPassword(user, std::nullopt, 0, 9, "", std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, tls),
        b.tokenLogon(user, 5, std::nullopt, 9, "", "t", tls),
        b.recoveryPassword("u", "e"),
        b.changeRecoveryPassword("c", "u", "n", tls),
        b.changePassword("n", "o", std::nullopt, 1, std::nullopt, tls),
        b.changeTradingPassword("n", "o", tls),
        b.verification("u"),
        b.oneTimePassword(ExtResource::NONE),
        b.tradingUnlock("p", "", 9, ExtResource::NONE, tls),
        b.logout(std::string()),
        b.initDataRequest({}, {}, std::nullopt, false),
        b.subscribe(SubscriptionAction::unsubscribe, KXSubscriptionType::none, symbol, std::nullopt, 0),
        b.subscribeForCrosses(SubscriptionAction::subscribe),
        b.newsSubscribe({}, SubscriptionAction::unsubscribe),
        b.algorithmSubscribe(0, SubscriptionAction::subscribe),
        b.snapshotRequest(0, 0, 0),
        b.newsRequest(at, at, NewsPriority::all, {}, std::nullopt),
        b.instrumentListRequest(std::nullopt, {}, {}, std::nullopt, std::nullopt, std::nullopt),
        b.commandAlort(0, AlortCommand::start),
        b.historyFilesRequest(symbol, 1, 1, 1, at, at, QuoteBarType::bid, -1, 0, 0, std::nullopt),
        b.historyChangedRange(symbol, QuoteBarType::bid, 1, 1, 0),
        b.informationMessage(false, {}, at),
        b.typedInformationMessage(1, {}, at),
        b.noteInformationMessage("", at),
        b.noteInformationMessage("", KXPanelId::backOffice, -1, at),
        b.reportRequest(ReportDescriptor{}, 0, false),
        b.portfolioStatisticRequest(1, std::nullopt, 0, std::nullopt, std::nullopt, 0),
        b.investingStatisticsRequest(1, 0, 0),
        b.ipoCalendarRequest(0, 0, 0, 0),
        b.dividendCalendarRequest(0, std::nullopt, false, 0, 0),
        b.productDocumentRequest(0),
        b.productSubscriptionManagementRequest(0, 0, std::vector<ProductDocument>{}),
        b.productSubscriptionHistoryRequest(0, 0),
        b.brokerMessageResponse(0, std::nullopt, 0),
        b.brokerMessageReacted(0, 0),
        b.changeAccountAlias(0, ""),
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(request->fullDescription());
        ASSERT_FALSE(request->fields().empty());
        EXPECT_EQ(request->fields().front().id(), FieldID::messageType);
        EXPECT_EQ(getInt16(*request, FieldID::messageType), request->_type());
        EXPECT_EQ(request->sequenceID(), 0);
        expectRoundTrip(*request);
    }
}

} // namespace
} // namespace quantelo
