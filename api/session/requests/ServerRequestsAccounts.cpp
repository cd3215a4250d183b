// The requests about positions, instruments, accounts, products and the
// broker's messages.

#include "session/requests/ServerRequests.h"

#include "accounts/Account.h"
#include "accounts/AccountMessageBuilder.h"
#include "accounts/AssetType.h"
#include "accounts/EAccountOperationType.h"
#include "codec/requests/MessageBuilderSupport.h"
#include "session/connection/SessionServer.h"
#include "trading/AlortModel.h"
#include "trading/Position.h"

namespace quantelo {

using namespace messagebuilder;

namespace {

ChannelSecurity securityOf(const std::shared_ptr<Api>& api) {
    return api ? api->channelSecurity() : ChannelSecurity::tls;
}

} // namespace

// ---- positions, instruments and statistics

void ServerRequests::exercisePosition(const Position& position, std::int8_t status,
                                      RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::exercisePosition, position.accountID,
        [&] {
            auto message = makeRequest(MessageID::exerciseRequest);
            setInt64(*message, FieldID::positionId, position.positionID);
            setInt32(*message, FieldID::status, status);
            return message;
        },
        completion, static_cast<bool>(completion));
}

void ServerRequests::requestInstrumentStrikes(std::int64_t accountID, std::int64_t contractID,
                                              RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestInstrumentStrikes, accountID,
        [&] { return builder_.instrumentStrikesRequest(contractID); }, completion, true);
}

void ServerRequests::requestInstrumentList(std::int64_t accountID, const std::optional<std::string>& name,
                                           const std::vector<std::int8_t>& instrumentTypes,
                                           const std::vector<std::string>& exchanges,
                                           std::optional<std::int64_t> sequenceID,
                                           std::optional<std::int32_t> requestID,
                                           const std::optional<std::string>& assetSharesName,
                                           RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestInstrumentList, accountID,
        [&] {
            return builder_.instrumentListRequest(name, instrumentTypes, exchanges, sequenceID, requestID,
                                                  assetSharesName);
        },
        completion, true);
}

void ServerRequests::requestInstrumentById(std::int32_t instrumentID, RequestCompletion completion) const {
    if (!accounts_.useUnfixedList || !accounts_.useUnfixedList()) {
        return;
    }
    buildAndSend(
        ServerRequest::requestInstrumentById, -1,
        [&] { return builder_.instrumentRequest(instrumentID, std::nullopt); }, completion, false);
}

void ServerRequests::requestInstrumentByTradableId(std::int64_t tradableID,
                                                   RequestCompletion completion) const {
    if (!accounts_.useUnfixedList || !accounts_.useUnfixedList()) {
        return;
    }
    buildAndSend(
        ServerRequest::requestInstrumentByTradableId, -1,
        [&] { return builder_.instrumentRequest(std::nullopt, tradableID); }, completion, false);
}

void ServerRequests::requestInstrumentByName(std::int64_t accountID, const std::string& name,
                                             RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestInstrumentByName, accountID,
        [&] {
            auto message = makeRequest(MessageID::instrumentRequest);
            setString(*message, FieldID::name, name);
            return message;
        },
        completion, false);
}

void ServerRequests::requestYieldToMaturity(std::int64_t accountID, std::int32_t routeID,
                                            std::int32_t instrumentID, RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestYieldToMaturity, accountID,
        [&] { return builder_.yieldToMaturityRequest(instrumentID, routeID); }, completion, false);
}

void ServerRequests::requestReportGroups(std::int64_t accountID, const ReportDescriptor& report,
                                         std::int32_t requestID, bool technical,
                                         RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestReportGroups, accountID,
        [&] { return builder_.reportRequest(report, requestID, technical); }, completion, false);
}

void ServerRequests::requestPortfolioStatistics(std::int64_t accountID, const std::optional<SymbolID>& symbol,
                                                std::int8_t kind, std::optional<std::int64_t> start,
                                                std::optional<std::int64_t> end, std::int32_t requestID,
                                                RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestPortfolioStatistics, accountID,
        [&] {
            return builder_.portfolioStatisticRequest(narrow<std::int32_t>(accountID, "The account id"),
                                                      symbol, kind, start, end, requestID);
        },
        completion, false);
}

void ServerRequests::requestPortfolioModels(RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestPortfolioModels, -1,
        [] { return makeRequest(MessageID::portfolioModelRequest); }, completion, false);
}

void ServerRequests::changePassword(const std::string& newPassword, const std::string& oldPassword,
                                    const std::optional<std::string>& verificationPassword,
                                    std::int64_t userID, std::int64_t accountID,
                                    RequestCompletion completion) const {
    const auto security = securityOf(connectionFor(ServerRequest::changePassword, accountID));
    const auto token = connections_ ? connections_->accessToken() : std::nullopt;
    buildAndSend(
        ServerRequest::changePassword, accountID,
        [&] {
            return builder_.changePassword(newPassword, oldPassword, verificationPassword,
                                           narrow<std::int32_t>(userID, "The user id"), token, security);
        },
        completion, false);
}

void ServerRequests::changeAccountAlias(std::int64_t accountID, const std::string& alias,
                                        RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::changeAccountAlias, accountID,
        [&] { return builder_.changeAccountAlias(narrow<std::int32_t>(accountID, "The account id"), alias); },
        completion, false);
}

void ServerRequests::requestWithdrawal(std::int64_t accountID, std::int64_t assetID, const Decimal& amount,
                                       RequestCompletion completion) const {
    const auto account = accounts_.account ? accounts_.account(accountID) : nullptr;
    const auto assetAccount = account ? [&]() -> std::shared_ptr<const AssetAccount> {
        const auto found = account->assetAccounts.find(assetID);
        return found == account->assetAccounts.end() ? nullptr : found->second;
    }()
        : nullptr;
    if (!assetAccount) {
        fail(completion,
             {RequestError::Kind::refused, "requestWithdrawal: account " + std::to_string(accountID) +
                                               " or its asset " + std::to_string(assetID) + " is unknown"});
        return;
    }
    // Without its asset type the asset is not known well enough to pay out.
    const std::shared_ptr<const AssetType>& type = assetAccount->assetType;
    if (!type) {
        fail(completion, {RequestError::Kind::refused, "requestWithdrawal: the asset " +
                                                           std::to_string(assetID) + " of account " +
                                                           std::to_string(accountID) + " has no asset type"});
        return;
    }
    const std::string amountText =
        type->formattedText(amount.doubleValue(), CurrencySymbolFormat::full, true);
    const std::string& assetName = type->name;
    const std::string comment = "Withdrawal " + amountText + " " + assetName + " from " + account->name;
    const Decimal sent = amount.isNaN() ? amount : amount * Decimal::minusOne();
    buildAndSend(
        ServerRequest::requestWithdrawal, accountID,
        [&] {
            return AccountMessageBuilder().accountOperation(
                EAccountOperationType::Withdraw, narrow<std::int32_t>(accountID, "The account id"),
                narrow<std::int32_t>(assetID, "The asset id"), sent, comment);
        },
        completion, false);
}

// ---- on the main account's connection

void ServerRequests::markTradingSignalSeen(std::int64_t tradingSignalID, RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::markTradingSignalSeen, -1,
        [&] {
            auto message = makeRequest(MessageID::seenTradingSignalMessage);
            setInt64(*message, FieldID::tradingSignalId, tradingSignalID);
            return message;
        },
        completion, false);
}

void ServerRequests::subscribeTradingStrategy(std::int64_t tradingSystemID,
                                              RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::subscribeTradingStrategy, -1,
        [&] {
            auto message = makeRequest(MessageID::subscriptionStrategyRequest);
            setInt64(*message, FieldID::tradingSystemId, tradingSystemID);
            setInt8(*message, FieldID::tradingStrategySubscriptionStatus, 1);
            return message;
        },
        completion, false);
}

void ServerRequests::createAlort(const AlortModel& alort, RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::createAlort, -1, [&] { return tradingBuilder_.createAlort(alort); }, completion,
        false);
}

void ServerRequests::replaceAlort(const AlortModel& alort, RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::replaceAlort, -1, [&] { return tradingBuilder_.replaceAlort(alort); }, completion,
        false);
}

void ServerRequests::commandAlort(std::int64_t alortID, AlortCommand command,
                                  RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::commandAlort, -1, [&] { return builder_.commandAlort(alortID, command); }, completion,
        false);
}

void ServerRequests::sendBrokerMessageResponse(std::int64_t brokerMessageID,
                                               const std::optional<std::string>& answer,
                                               std::int8_t answerKind, RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::sendBrokerMessageResponse, -1,
        [&] { return builder_.brokerMessageResponse(brokerMessageID, answer, answerKind); }, completion,
        false);
}

void ServerRequests::requestBrokerMessageHistory(std::int64_t userID, RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestBrokerMessageHistory, -1,
        [&] {
            auto message = makeRequest(MessageID::brokerMessageHistoryRequest);
            setInt32(*message, FieldID::userId, narrow<std::int32_t>(userID, "The user id"));
            return message;
        },
        completion, true);
}

void ServerRequests::sendChat(std::int32_t userID, std::int64_t brokerMessageID,
                              RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::sendChat, -1, [&] { return builder_.brokerMessageReacted(userID, brokerMessageID); },
        completion, false);
}

void ServerRequests::requestCloseAccount(RequestCompletion completion) const {
    const std::int64_t main = mainAccountID();
    const auto account = main >= 0 && accounts_.account ? accounts_.account(main) : nullptr;
    const std::int64_t userID = account ? account->userID : -1;
    buildAndSend(
        ServerRequest::requestCloseAccount, -1,
        [&] {
            auto message = makeRequest(MessageID::closeAccountRequest);
            setInt32(*message, FieldID::userId, narrow<std::int32_t>(userID, "The user id"));
            return message;
        },
        completion, false);
}

void ServerRequests::cancelCloseAccount(std::int32_t closeAccountRequestID,
                                        RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::cancelCloseAccount, -1,
        [&] {
            auto message = makeRequest(MessageID::closeAccountCancelRequest);
            setInt32(*message, FieldID::closeAccountRequestID, closeAccountRequestID);
            return message;
        },
        completion, false);
}

// ---- investment products and calendars

void ServerRequests::requestProductSubscriptionHistory(std::int32_t requestID, std::int64_t start,
                                                       std::int64_t end, RequestCompletion completion) const {
    if (accounts_.recordProductHistoryRequest) {
        accounts_.recordProductHistoryRequest(requestID);
    }
    buildAndSend(
        ServerRequest::requestProductSubscriptionHistory, -1,
        [&] {
            auto message = builder_.productSubscriptionHistoryRequest(start, end);
            setInt32(*message, FieldID::requestId, requestID);
            return message;
        },
        completion, false);
}

void ServerRequests::requestProductDocument(std::int32_t productID, RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestProductDocument, -1, [&] { return builder_.productDocumentRequest(productID); },
        completion, true);
}

void ServerRequests::manageProductSubscription(std::int32_t productID, std::int8_t requestKind,
                                               const std::optional<std::vector<ProductDocument>>& documents,
                                               RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::manageProductSubscription, -1,
        [&] { return builder_.productSubscriptionManagementRequest(productID, requestKind, documents); },
        completion, true);
}

void ServerRequests::requestInvestingStatistics(std::int32_t accountID, std::int64_t start, std::int64_t end,
                                                RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestInvestingStatistics, -1,
        [&] { return builder_.investingStatisticsRequest(accountID, start, end); }, completion, true);
}

void ServerRequests::requestIPOs(std::int32_t requestID, std::int32_t userID, std::int64_t firstDay,
                                 std::int64_t lastDay, RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestIPOs, -1,
        [&] { return builder_.ipoCalendarRequest(requestID, userID, firstDay, lastDay); }, completion, true);
}

void ServerRequests::requestDividends(std::int32_t userID, std::optional<std::int64_t> tradableID,
                                      bool kindFlag, std::int64_t firstDay, std::int64_t lastDay,
                                      RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestDividends, -1,
        [&] { return builder_.dividendCalendarRequest(userID, tradableID, kindFlag, firstDay, lastDay); },
        completion, true);
}

void ServerRequests::sendInformationMessage(bool isError, const std::vector<std::string>& lines,
                                            RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::sendInformationMessage, -1,
        [&] { return builder_.informationMessage(isError, lines); }, completion, false);
}

void ServerRequests::sendInformationMessage(std::int8_t kind, const std::vector<std::string>& lines,
                                            RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::sendInformationMessage, -1,
        [&] { return builder_.typedInformationMessage(kind, lines); }, completion, false);
}

void ServerRequests::sendInformationMessage(const std::string& note, RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::sendInformationMessage, -1, [&] { return builder_.noteInformationMessage(note); },
        completion, false);
}

void ServerRequests::sendInformationMessage(const std::string& note, KXPanelId panel, std::int64_t accountID,
                                            RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::sendInformationMessage, -1,
        [&] { return builder_.noteInformationMessage(note, panel, accountID); }, completion, false);
}

} // namespace quantelo
