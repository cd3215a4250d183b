#include "decoders/session/LogonMessageDecoder.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/shared/SharedGroupReaders.h"
#include "foundation/dates/DateIcu.h"
#include "foundation/dates/DateUtils.h"

namespace quantelo {

using namespace decoding;

namespace {

// The id of the zone the system knows by `zoneID`, else the current zone.
std::string knownZoneOrCurrent(const std::string& zoneID) {
    if (!zoneID.empty()) {
        if (auto zone = dateicu::makeZone(zoneID))
            return dateicu::zoneID(*zone);
    }
    return systemTimeZone();
}

} // namespace

std::shared_ptr<LogonMessage> LogonMessageDecoder::decode(const Message& message) {
    auto logon = std::make_shared<LogonMessage>();
    logon->externalToken = read<std::string>(message, FieldID::tokenId);
    logon->login = read<std::string>(message, FieldID::login);
    logon->accessToken = read<std::string>(message, FieldID::accessToken);
    logon->refreshToken = read<std::string>(message, FieldID::refreshToken);
    logon->accessTokenLifeTime = read<std::int64_t>(message, FieldID::accessTokenLifeTime);
    logon->refreshTokenLifeTime = read<std::int64_t>(message, FieldID::refreshTokenLifeTime);
    logon->connectionMode = readOr<std::int32_t>(message, FieldID::connectionMode, 0);
    logon->verificationType = read<std::string>(message, FieldID::verificationType);
    logon->verificationDescription = read<std::string>(message, FieldID::verificationDescription);
    logon->nodeID = readOr<std::int32_t>(message, FieldID::nodeId, -1);
    logon->userId = readOr<std::int32_t>(message, FieldID::userId, 0);
    logon->sessionId = readOr<std::string>(message, FieldID::sessionId, {});
    logon->isUseUnfixedList = readOr<bool>(message, FieldID::unfixedList, false);
    logon->tradingUnlockLogic = readOr<std::int8_t>(message, FieldID::tradingUnlockLogic, 0);
    logon->useNonSslConnectionsForQuotesAndHistory =
        read<bool>(message, FieldID::useNonSslConnectionsForQuotesAndHistory);
    logon->serverTimeZone = knownZoneOrCurrent(readOr<std::string>(message, FieldID::timeZoneId, {}));
    logon->nodes = decodeGroups(message, GroupType::clusterNode, ClusterNodeGroupDecoder::decode);
    return logon;
}

ClusterNodeGroup ClusterNodeGroupDecoder::decode(const FieldOwner& element) {
    ClusterNodeGroup node;
    node.nodeId = readOr<std::int32_t>(element, FieldID::nodeId, 0);
    node.isReportNode = readOr<bool>(element, FieldID::nodeReportTable, false);
    node.isHostNode = readOr<bool>(element, FieldID::isHostNode, false);
    node.loadIndex = readOr<std::int32_t>(element, FieldID::nodeLoad, 0);
    node.connectionMode = readOr<std::int32_t>(element, FieldID::connectionMode, 0);
    for (const auto& address : groupElements(element, GroupType::tradeServerInfo)) {
        std::string* slot = nullptr;
        switch (readOr<std::int8_t>(*address, FieldID::adressProtocol, 0)) {
        case 0: slot = &node.adressKXIX; break;
        case 1: slot = &node.adressKXIXS; break;
        case 2: slot = &node.adressFIX; break;
        default: continue;
        }
        *slot = readOr<std::string>(*address, FieldID::value, {});
    }
    node.supportedAggregations =
        decodeGroups(element, GroupType::supportedAggregations, SupportedAggregationsGroupDecoder::decode);
    return node;
}

} // namespace quantelo
