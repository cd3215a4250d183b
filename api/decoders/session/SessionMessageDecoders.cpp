#include "decoders/session/SessionMessageDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"

namespace quantelo {

using namespace decoding;

std::shared_ptr<RefreshTokenMessage> RefreshTokenMessageDecoder::decode(const Message& message) {
    auto tokens = std::make_shared<RefreshTokenMessage>();
    tokens->accessToken = read<std::string>(message, FieldID::accessToken);
    tokens->refreshToken = read<std::string>(message, FieldID::refreshToken);
    tokens->accessTokenLifeTime = read<std::int64_t>(message, FieldID::accessTokenLifeTime);
    tokens->refreshTokenLifeTime = read<std::int64_t>(message, FieldID::refreshTokenLifeTime);
    return tokens;
}

std::shared_ptr<OneTimePasswordMessage> OneTimePasswordMessageDecoder::decode(const Message& message) {
    auto password = std::make_shared<OneTimePasswordMessage>();
    password->oneTimePassword = readOr<std::string>(message, FieldID::password, {});
    password->encryptionType = readOr<std::int64_t>(message, FieldID::id, 0);
    return password;
}

std::shared_ptr<TradingUnlockMessageResponse>
TradingUnlockMessageResponseDecoder::decode(const Message& message) {
    auto response = std::make_shared<TradingUnlockMessageResponse>();
    response->text = readOr<std::string>(message, FieldID::text, {});
    response->sequenceId = readOr<std::int64_t>(message, FieldID::sequenceId, 0);
    response->isTradingUnlocked = readOr<bool>(message, FieldID::tradingUnlocked, false);
    return response;
}

std::shared_ptr<UserGroupMessage> UserGroupDecoder::decode(const Message& message) {
    auto group = std::make_shared<UserGroupMessage>();
    group->groupID = readOr<std::int32_t>(message, FieldID::groupId, 0);
    group->superID = readOr<std::int64_t>(message, FieldID::masterId, 0);
    group->groupName = readOr<std::string>(message, FieldID::name, {});
    return group;
}

std::shared_ptr<YTMMessage> YTMMessageDecoder::decode(const Message& message) {
    auto yield = std::make_shared<YTMMessage>();
    yield->instrumentID = read<std::int32_t>(message, FieldID::instrumentId);
    yield->routeID = read<std::int32_t>(message, FieldID::routeId);
    yield->yieldRate = readOr<float>(message, FieldID::yieldRateValue, 0.0f);
    return yield;
}

std::shared_ptr<VerificationMessage> VerificationMessageDecoder::decode(const Message& message) {
    auto verification = std::make_shared<VerificationMessage>();
    verification->login = read<std::string>(message, FieldID::login);
    verification->isSuccess = readOr<bool>(message, FieldID::success, false);
    verification->maskedName = read<std::string>(message, FieldID::maskedName);
    verification->keyboardLetters = read<std::vector<std::string>>(message, FieldID::keyboardLetters);
    verification->keyboardValues = read<std::vector<std::string>>(message, FieldID::keyboardValues);
    verification->userNodeIp = read<std::string>(message, FieldID::userNodeIp);
    verification->verificationError = read<std::string>(message, FieldID::verificationError);
    return verification;
}

} // namespace quantelo
