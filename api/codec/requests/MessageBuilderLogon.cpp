// Logon and session requests.

#include "codec/requests/MessageBuilder.h"

#include "codec/requests/MessageBuilderSupport.h"
#include "codec/requests/RequestContext.h"
#include "codec/wire/GroupType.h"
#include "foundation/crypto/PasswordEncryptor.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/text/Characters.h"
#include "protocol/LogonEnums.h"
#include "protocol/UserParams.h"

namespace quantelo {

using namespace messagebuilder;

namespace {

// The modes under which the protection routine really protects the text.
bool isProtectingMode(std::int64_t mode) { return mode == 0 || mode == 1 || mode == 2; }

void refuseInClear(const char* request) {
    throw MessageBuilderError(MessageBuilderError::Code::secretInClear,
                              std::string(request) +
                                  " would send a secret unprotected over a connection without TLS");
}

void requireProtection(std::int64_t mode, ChannelSecurity security, const char* request) {
    if (security == ChannelSecurity::plain && !isProtectingMode(mode))
        refuseInClear(request);
}

void requireTLS(ChannelSecurity security, const char* request) {
    if (security == ChannelSecurity::plain)
        refuseInClear(request);
}

// The logon byte of the external resource: 0, 3, 5, 6, 8 in case order.
std::int8_t logonByte(ExtResource resource) { return static_cast<std::int8_t>(rawValue(resource)); }

// The resource byte of the one-time password and trading unlock: none for NONE.
void setOptionalResource(FieldOwner& owner, ExtResource resource) {
    if (resource != ExtResource::NONE)
        setInt8(owner, FieldID::extResource, logonByte(resource));
}

// Rows 1 to 15 of the logon.
void writeLogonFields(Message& message, const RequestContext* context, const UserParams& user,
                      std::int32_t connectionMode, const std::optional<std::string>& source,
                      std::int64_t protectionMode, const std::string& protectionKey) {
    if (auto key = PasswordEncryptor::encrypt(user.brandingKey, protectionKey, protectionMode))
        setString(message, FieldID::brandingKey, std::move(*key));
    if (context && context->unsecureConnect())
        setBool(message, FieldID::unsecureDeviceAccepted, true);
    setBool(message, FieldID::lightSubs, false);
    setString(message, FieldID::login, user.login);
    if (user.customerNo && !isBlank(std::optional<std::string_view>(*user.customerNo)))
        setString(message, FieldID::externalAccount, *user.customerNo);
    setInt32(message, FieldID::connectionMode, connectionMode);
    if (user.deviceId)
        setString(message, FieldID::mobileDeviceId, *user.deviceId);
    setString(message, FieldID::appInstallID, user.appInstallID);
    if (user.fcmToken)
        setString(message, FieldID::pushNotificationToken, *user.fcmToken);
    setClientType(message);
    if ((connectionMode & 2) != 0)
        setInt8(message, FieldID::none, 1);
    if (auto buildDate = buildDateText())
        setString(message, FieldID::dateOfBuild, std::move(*buildDate));
    if (source && !source->empty())
        setString(message, FieldID::source, *source);
    if (user.extResource == ExtResource::dravik)
        setString(message, FieldID::fingerprint, context ? context->uniqueFingerprint() : std::string());
    setInt8(message, FieldID::extResource, logonByte(user.extResource));
}

} // namespace

std::shared_ptr<Message> MessageBuilder::logon(const UserParams& user, std::int32_t connectionMode,
                                               const std::optional<std::string>& source,
                                               std::int64_t protectionMode, const std::string& protectionKey,
                                               ChannelSecurity security) const {
    requireProtection(protectionMode, security, "The logon");
    auto message = makeRequest(MessageID::logon);
    writeLogonFields(*message, context_.get(), user, connectionMode, source, protectionMode, protectionKey);
    return message;
}

std::shared_ptr<Message> MessageBuilder::logonWithPassword(
    const UserParams& user, const std::optional<std::string>& verificationPassword,
    std::int32_t connectionMode, std::int64_t protectionMode, const std::string& protectionKey,
    const std::optional<std::string>& source, const std::optional<std::string>& verificationType,
    const std::optional<std::string>& verificationDescription, const std::optional<std::string>& tokenId,
    ChannelSecurity security) const {
    requireProtection(protectionMode, security, "The logon");
    auto message = makeRequest(MessageID::logon);
    writeLogonFields(*message, context_.get(), user, connectionMode, source, protectionMode, protectionKey);
    if (verificationDescription)
        setString(*message, FieldID::verificationDescription, *verificationDescription);
    if (verificationType)
        setString(*message, FieldID::verificationType, *verificationType);
    setInt64(*message, FieldID::id, protectionMode);
    if (auto password = PasswordEncryptor::encrypt(user.password, protectionKey, protectionMode))
        setString(*message, FieldID::password, std::move(*password));
    if (verificationPassword)
        setString(*message, FieldID::verificationPassword, *verificationPassword);
    if (tokenId)
        setString(*message, FieldID::tokenId, *tokenId);
    return message;
}

std::shared_ptr<Message> MessageBuilder::tokenLogon(const UserParams& user, std::int32_t connectionMode,
                                                    const std::optional<std::string>& source,
                                                    std::int64_t protectionMode,
                                                    const std::string& protectionKey,
                                                    const std::string& accessToken,
                                                    ChannelSecurity security) const {
    requireTLS(security, "The token logon");
    auto message = logon(user, connectionMode, source, protectionMode, protectionKey, security);
    setString(*message, FieldID::accessToken, accessToken);
    return message;
}

std::shared_ptr<Message> MessageBuilder::recoveryPassword(const std::string& login,
                                                          const std::string& email) const {
    auto message = makeRequest(MessageID::recoveryPassword);
    setString(*message, FieldID::login, login);
    setString(*message, FieldID::email, email);
    setProtocolId(*message);
    setClientType(*message);
    return message;
}

std::shared_ptr<Message> MessageBuilder::recoveryPassword(const std::string& login, const std::string& email,
                                                          std::int32_t requestID) const {
    auto message = recoveryPassword(login, email);
    setInt32(*message, FieldID::requestId, requestID);
    return message;
}

std::shared_ptr<Message> MessageBuilder::brandingRules(const std::string& brandingKey) const {
    auto message = makeRequest(MessageID::brandingRulesReq);
    setMaxFieldIndex(*message);
    setProtocolId(*message);
    message->addField(PasswordField(FieldID::key, brandingKey));
    setClientType(*message);
    return message;
}

std::shared_ptr<Message> MessageBuilder::fileRequest(const std::string& name, std::int32_t requestID) const {
    auto message = makeRequest(MessageID::fileRequest);
    setString(*message, FieldID::name, name);
    setInt32(*message, FieldID::requestId, requestID);
    setMaxFieldIndex(*message);
    setProtocolId(*message);
    setClientType(*message);
    return message;
}

std::shared_ptr<Message> MessageBuilder::changeRecoveryPassword(const std::string& recoveryCode,
                                                                const std::string& login,
                                                                const std::string& newPassword,
                                                                ChannelSecurity security) const {
    requireTLS(security, "The password change");
    auto message = makeRequest(MessageID::changeRecoveryPassword);
    setString(*message, FieldID::login, login);
    setString(*message, FieldID::password, newPassword);
    message->addField(PasswordField(FieldID::key, recoveryCode));
    setProtocolId(*message);
    setClientType(*message);
    return message;
}

std::shared_ptr<Message>
MessageBuilder::changePassword(const std::string& newPassword, const std::string& currentPassword,
                               const std::optional<std::string>& verificationPassword, std::int32_t userId,
                               const std::optional<std::string>& accessToken,
                               ChannelSecurity security) const {
    requireTLS(security, "The password change");
    auto message = makeRequest(MessageID::changePassword);
    setInt32(*message, FieldID::userId, userId);
    setString(*message, FieldID::password, currentPassword);
    setString(*message, FieldID::newPassword, newPassword);
    setMaxFieldIndex(*message);
    setProtocolId(*message);
    setClientType(*message);
    if (accessToken)
        setString(*message, FieldID::accessToken, *accessToken);
    if (verificationPassword)
        setString(*message, FieldID::verificationPassword, *verificationPassword);
    return message;
}

std::shared_ptr<Message> MessageBuilder::changeTradingPassword(const std::string& newPassword,
                                                               const std::string& currentPassword,
                                                               ChannelSecurity security) const {
    requireTLS(security, "The trading password change");
    auto message = makeRequest(MessageID::changeTradingPassword);
    setString(*message, FieldID::password, currentPassword);
    setString(*message, FieldID::newPassword, newPassword);
    setString(*message, FieldID::verificationPassword, newPassword);
    return message;
}

std::shared_ptr<Message> MessageBuilder::verification(const std::string& login) const {
    auto message = makeRequest(MessageID::verification);
    setString(*message, FieldID::login, login);
    setMaxFieldIndex(*message);
    setProtocolId(*message);
    return message;
}

std::shared_ptr<Message> MessageBuilder::oneTimePassword(ExtResource resource) const {
    auto message = makeRequest(MessageID::oneTimePasswordMessage);
    setOptionalResource(*message, resource);
    return message;
}

std::shared_ptr<Message> MessageBuilder::tradingUnlock(const std::string& tradingPassword,
                                                       const std::string& protectionKey,
                                                       std::int64_t protectionMode, ExtResource resource,
                                                       ChannelSecurity security) const {
    requireProtection(protectionMode, security, "The trading unlock");
    auto message = makeRequest(MessageID::tradingUnlock);
    setOptionalResource(*message, resource);
    if (auto password = PasswordEncryptor::encrypt(tradingPassword, protectionKey, protectionMode))
        setString(*message, FieldID::password, std::move(*password));
    return message;
}

std::shared_ptr<Message> MessageBuilder::logout(const std::optional<std::string>& reason) const {
    auto message = makeRequest(MessageID::logout);
    setString(*message, FieldID::text, reason ? *reason : localized("event_disconnect"));
    return message;
}

std::shared_ptr<Message> MessageBuilder::initDataRequest(
    const std::vector<std::int32_t>& instrumentIDs, const std::vector<std::string>& instrumentNames,
    const std::optional<std::vector<std::int32_t>>& messageCodes, bool isAllowList) const {
    auto message = makeRequest(MessageID::initDataRequest);
    if (messageCodes) {
        setInt32Array(*message, FieldID::messageCodes, *messageCodes);
        setBool(*message, FieldID::isAllowListedMessage, isAllowList);
    }
    setBool(*message, FieldID::lightSubs, false);
    setMaxFieldIndex(*message);
    Group& instruments = addGroup(*message, GroupType::initDataRequestInstrumentGroup);
    for (std::int32_t id : instrumentIDs)
        setFieldValue(addGroup(instruments, GroupType::forKeyValueGroupBean), FieldID::instrumentId, id);
    for (const std::string& name : instrumentNames)
        setFieldValue(addGroup(instruments, GroupType::instrumentNamesGroup), FieldID::name, name);
    return message;
}

} // namespace quantelo
