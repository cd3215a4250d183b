#pragma once

#include "codec/requests/MessageBuilderError.h"
#include "codec/requests/ProductDocument.h"
#include "foundation/dates/DateUtils.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class RequestContext;

class Message;
class SymbolID;
struct UserParams;
enum class AlortCommand;
enum class ExtResource : std::int64_t;
enum class KXPanelId : std::int64_t;
enum class KXSubscriptionType : std::uint32_t;
enum class NewsPriority : int32_t;
enum class QuoteBarType : std::int64_t;
enum class SubscriptionAction : std::int64_t;

// Whether the connection that will carry a request is protected by TLS.
// `plainChosenByUser` is a plain connection that the user configured as not
// secure: only then do the builders put a token or a password in clear on it;
// every other plain channel refuses them.
enum class ChannelSecurity { plain, tls, plainChosenByUser };

// A report to ask the server for.
struct ReportDescriptor {
    std::int32_t reportId = 0;
    std::string templateName;
    std::map<std::string, std::string> parameters;
};

// The factory of every request the library sends. Each call returns a new,
// complete message whose first field is messageType and whose other fields
// follow in the order the server expects; the builder keeps no state, sends
// nothing and may be used from any thread.
//
// Requests that would carry a password or token unprotected over a connection
// without TLS, and requests whose inputs cannot be written (a value wider than
// its field, an order without an instrument, ...), are refused with
// MessageBuilderError.
class MessageBuilder {
public:
    // A builder whose logons carry no unsecured-device acceptance and an empty
    // fingerprint.
    MessageBuilder() = default;
    // A builder whose logons read the user's choices from the context (a
    // session's connections are made with the session's).
    explicit MessageBuilder(std::shared_ptr<const RequestContext> context) : context_(std::move(context)) {}

    static constexpr const char* kProtocolId = "1.14";
    static constexpr std::int32_t kClientType = 18;
    // The highest field id this client knows.
    static constexpr std::int32_t kMaxFieldIndex = 908;
    // The most instrument ids (without names) one initial-data request carries
    // under every protocol version: from 1.15 on their group's body has a
    // 2-byte length, 32,767 bytes, and each id takes 14 of them.
    static constexpr std::size_t kMaxInitDataInstrumentIDs = 2340;

    // ---- logon and session

    // protectionMode and protectionKey come from the server's hello answer.
    // Over a plain connection a mode other than 0, 1 or 2 (which would send
    // the branding key and password unprotected) is refused.
    std::shared_ptr<Message> logon(const UserParams& user, std::int32_t connectionMode,
                                   const std::optional<std::string>& source, std::int64_t protectionMode,
                                   const std::string& protectionKey, ChannelSecurity security) const;
    std::shared_ptr<Message>
    logonWithPassword(const UserParams& user, const std::optional<std::string>& verificationPassword,
                      std::int32_t connectionMode, std::int64_t protectionMode,
                      const std::string& protectionKey, const std::optional<std::string>& source,
                      const std::optional<std::string>& verificationType,
                      const std::optional<std::string>& verificationDescription,
                      const std::optional<std::string>& tokenId, ChannelSecurity security) const;
    // The plain logon with the access token added; refused over a plain connection.
    std::shared_ptr<Message> tokenLogon(const UserParams& user, std::int32_t connectionMode,
                                        const std::optional<std::string>& source, std::int64_t protectionMode,
                                        const std::string& protectionKey, const std::string& accessToken,
                                        ChannelSecurity security) const;
    std::shared_ptr<Message> recoveryPassword(const std::string& login, const std::string& email) const;
    // The recovery request with the request id it is answered under.
    std::shared_ptr<Message> recoveryPassword(const std::string& login, const std::string& email,
                                              std::int32_t requestID) const;
    // Refused over a plain connection, as are the other password changes.
    std::shared_ptr<Message> changeRecoveryPassword(const std::string& recoveryCode, const std::string& login,
                                                    const std::string& newPassword,
                                                    ChannelSecurity security) const;
    std::shared_ptr<Message>
    changePassword(const std::string& newPassword, const std::string& currentPassword,
                   const std::optional<std::string>& verificationPassword, std::int32_t userId,
                   const std::optional<std::string>& accessToken, ChannelSecurity security) const;
    std::shared_ptr<Message> changeTradingPassword(const std::string& newPassword,
                                                   const std::string& currentPassword,
                                                   ChannelSecurity security) const;
    std::shared_ptr<Message> verification(const std::string& login) const;
    std::shared_ptr<Message> oneTimePassword(ExtResource resource) const;
    // Refused over a plain connection for a mode other than 0, 1 or 2.
    std::shared_ptr<Message> tradingUnlock(const std::string& tradingPassword,
                                           const std::string& protectionKey, std::int64_t protectionMode,
                                           ExtResource resource, ChannelSecurity security) const;
    // Without a reason the localized "event_disconnect" text is sent.
    std::shared_ptr<Message> logout(const std::optional<std::string>& reason = std::nullopt) const;
    std::shared_ptr<Message> initDataRequest(const std::vector<std::int32_t>& instrumentIDs,
                                             const std::vector<std::string>& instrumentNames,
                                             const std::optional<std::vector<std::int32_t>>& messageCodes,
                                             bool isAllowList) const;

    // ---- branding

    // The broker's branding rules; the key travels as a secret (masked in logs).
    std::shared_ptr<Message> brandingRules(const std::string& brandingKey) const;
    // One file of the broker's branding by name.
    std::shared_ptr<Message> fileRequest(const std::string& name, std::int32_t requestID) const;

    // ---- market data and lookups

    std::shared_ptr<Message> subscribe(SubscriptionAction action, KXSubscriptionType type,
                                       const SymbolID& symbol, const std::optional<SymbolID>& dataSource,
                                       std::int64_t requestID) const;
    std::shared_ptr<Message> subscribeForCrosses(SubscriptionAction action) const;
    std::shared_ptr<Message> newsSubscribe(const std::vector<std::int32_t>& routeIDs,
                                           SubscriptionAction action) const;
    std::shared_ptr<Message> algorithmSubscribe(std::int64_t algorithmID, SubscriptionAction action) const;
    std::shared_ptr<Message> snapshotRequest(std::int32_t routeID, std::int64_t tradableID,
                                             std::int64_t requestID) const;
    std::shared_ptr<Message> newsRequest(Date start, Date end, NewsPriority priority,
                                         const std::vector<std::int32_t>& routeIDs,
                                         std::optional<std::int32_t> count) const;
    std::shared_ptr<Message> instrumentListRequest(const std::optional<std::string>& name,
                                                   const std::vector<std::int8_t>& instrumentTypes,
                                                   const std::vector<std::string>& exchanges,
                                                   std::optional<std::int64_t> sequenceID,
                                                   std::optional<std::int32_t> requestID,
                                                   const std::optional<std::string>& assetSharesName) const;
    // One instrument, asked for by instrument id or by tradable id (type 422).
    std::shared_ptr<Message> instrumentRequest(std::optional<std::int32_t> instrumentID,
                                               std::optional<std::int64_t> tradableID) const;
    // The option contracts of a contract (type 420).
    std::shared_ptr<Message> instrumentStrikesRequest(std::int64_t contractID) const;
    // The yield to maturity of an instrument on a route (type 436).
    std::shared_ptr<Message> yieldToMaturityRequest(std::int32_t instrumentID, std::int32_t routeID) const;

    // ---- trading (the requests written from trading records are
    // TradingMessageBuilder's, beside those records)

    std::shared_ptr<Message> commandAlort(std::int64_t alortID, AlortCommand command) const;

    // The next client order id; process-wide, the first is 0.
    static std::int64_t nextClientOrderID();

    // ---- history

    // requestID < 0, barLimit < 1 and sortOrder < 1 mean none.
    std::shared_ptr<Message> historyFilesRequest(const SymbolID& symbol, std::int64_t accountID,
                                                 std::int64_t userID, std::int64_t period, Date start,
                                                 Date end, QuoteBarType barType, std::int64_t requestID,
                                                 std::int64_t barLimit, std::int64_t sortOrder,
                                                 std::optional<bool> showExtendedSession) const;
    std::shared_ptr<Message> historyChangedRange(const SymbolID& symbol, QuoteBarType barType,
                                                 std::int64_t accountID, std::int64_t period,
                                                 std::int64_t lastChangeNumber) const;

    // ---- information, reports and other requests

    // "error report" or "info" lines; the time defaults to now.
    std::shared_ptr<Message> informationMessage(bool isError, const std::vector<std::string>& lines,
                                                std::optional<Date> time = std::nullopt) const;
    std::shared_ptr<Message> typedInformationMessage(std::int8_t kind, const std::vector<std::string>& lines,
                                                     std::optional<Date> time = std::nullopt) const;
    std::shared_ptr<Message> noteInformationMessage(const std::string& text,
                                                    std::optional<Date> time = std::nullopt) const;
    std::shared_ptr<Message> noteInformationMessage(const std::string& text, KXPanelId panel,
                                                    std::int64_t accountID,
                                                    std::optional<Date> time = std::nullopt) const;
    std::shared_ptr<Message> reportRequest(const ReportDescriptor& report, std::int32_t requestID,
                                           bool technical) const;
    std::shared_ptr<Message> portfolioStatisticRequest(std::int32_t accountID,
                                                       const std::optional<SymbolID>& symbol,
                                                       std::int8_t kind, std::optional<std::int64_t> start,
                                                       std::optional<std::int64_t> end,
                                                       std::int32_t requestID) const;
    std::shared_ptr<Message> investingStatisticsRequest(std::int32_t accountID, std::int64_t start,
                                                        std::int64_t end) const;
    std::shared_ptr<Message> ipoCalendarRequest(std::int32_t requestID, std::int32_t userID,
                                                std::int64_t firstDay, std::int64_t lastDay) const;
    std::shared_ptr<Message> dividendCalendarRequest(std::int32_t userID,
                                                     std::optional<std::int64_t> tradableID, bool kindFlag,
                                                     std::int64_t firstDay, std::int64_t lastDay) const;
    std::shared_ptr<Message> productDocumentRequest(std::int32_t productID) const;
    std::shared_ptr<Message>
    productSubscriptionManagementRequest(std::int32_t productID, std::int8_t requestKind,
                                         const std::optional<std::vector<ProductDocument>>& documents) const;
    std::shared_ptr<Message> productSubscriptionHistoryRequest(std::int64_t start, std::int64_t end) const;
    std::shared_ptr<Message> brokerMessageResponse(std::int64_t brokerMessageID,
                                                   const std::optional<std::string>& answer,
                                                   std::int8_t answerKind) const;
    std::shared_ptr<Message> brokerMessageReacted(std::int32_t userID, std::int64_t brokerMessageID) const;
    std::shared_ptr<Message> changeAccountAlias(std::int32_t accountID, const std::string& alias) const;

private:
    std::shared_ptr<const RequestContext> context_;
};

} // namespace quantelo
