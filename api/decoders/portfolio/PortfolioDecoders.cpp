#include "decoders/portfolio/PortfolioDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/OptionalGroupLists.h"
#include "decoders/framework/SymbolIDDecoder.h"

namespace quantelo {

using namespace decoding;

namespace {

PortfolioModelInstrumentEntryGroup decodeModelEntry(const FieldOwner& element) {
    PortfolioModelInstrumentEntryGroup entry;
    entry.symbolID = SymbolIDDecoder::decode(element);
    entry.percent = read<double>(element, FieldID::percent);
    return entry;
}

} // namespace

std::shared_ptr<PortfolioSystemMessage> PortfolioSystemMessageDecoder::decode(const Message& message) {
    auto system = std::make_shared<PortfolioSystemMessage>();
    system->portfolioSystemID = read<std::int32_t>(message, FieldID::portfolioSystemId);
    system->status = readEnum<PortfolioSystemStatus, std::int32_t>(message, FieldID::status);
    system->login = read<std::string>(message, FieldID::login);
    system->name = read<std::string>(message, FieldID::name);
    return system;
}

std::shared_ptr<PortfolioInsvestorMessage> PortfolioInvestorMessageDecoder::decode(const Message& message) {
    auto investor = std::make_shared<PortfolioInsvestorMessage>();
    investor->portfolioSystemID = read<std::int32_t>(message, FieldID::portfolioSystemId);
    investor->status = readEnum<PortfolioInvestorStatus, std::int32_t>(message, FieldID::status);
    investor->accountID = read<std::int32_t>(message, FieldID::accountId);
    investor->modelID = read<std::int32_t>(message, FieldID::portfolioModelId);
    return investor;
}

std::shared_ptr<PortfolioModelMessage> PortfolioModelMessageDecoder::decode(const Message& message) {
    auto model = std::make_shared<PortfolioModelMessage>();
    model->portfolioModelID = read<std::int32_t>(message, FieldID::portfolioModelId);
    model->portfolioSystemID = read<std::int32_t>(message, FieldID::portfolioSystemId);
    model->name = read<std::string>(message, FieldID::name);
    model->overview = read<std::string>(message, FieldID::description);
    model->percent = read<double>(message, FieldID::percent);
    model->modelGroups =
        decodeGroupsIfPresent(message, GroupType::portfolioModelInstrumentEntry, decodeModelEntry);
    return model;
}

std::shared_ptr<PortfolioModelSubscribeMessage>
PortfolioModelSubscribeMessageDecoder::decode(const Message& message) {
    auto subscription = std::make_shared<PortfolioModelSubscribeMessage>();
    subscription->status = readEnum<PortfolioInvestorStatus, std::int32_t>(message, FieldID::status);
    subscription->accountID = read<std::int32_t>(message, FieldID::accountId);
    subscription->modelID = read<std::int32_t>(message, FieldID::portfolioModelId);
    return subscription;
}

std::shared_ptr<CancelPortfolioModelMessage>
CancelPortfolioModelMessageDecoder::decode(const Message& message) {
    auto cancel = std::make_shared<CancelPortfolioModelMessage>();
    cancel->portfolioModelID = read<std::int32_t>(message, FieldID::portfolioModelId);
    cancel->requestID.emplace(read<std::int32_t>(message, FieldID::requestId));
    return cancel;
}

std::shared_ptr<PortfolioRealtimeStatisticsMessage>
PortfolioRealtimeStatisticsDecoder::decode(const Message& message) {
    auto statistics = std::make_shared<PortfolioRealtimeStatisticsMessage>();
    statistics->accountID = read<std::int32_t>(message, FieldID::accountId);
    statistics->type = readEnum<PortfolioRequestType, std::int8_t>(message, FieldID::type);
    statistics->totalReturn = read<double>(message, FieldID::totalReturn);
    statistics->percentInstrumentRouteDayEntryGroups =
        decodeGroupsIfPresent(message, GroupType::percentInstrumentRouteDayEntry,
                              PercentInstrumentRouteDayEntryGroupDecoder::decode);
    return statistics;
}

std::shared_ptr<InvestingStatisticsResponseMessage>
InvestingStatisticsResponseMessageDecoder::decode(const Message& message) {
    auto statistics = std::make_shared<InvestingStatisticsResponseMessage>();
    statistics->percentDayEntryGroup =
        decodeGroupsIfPresent(message, GroupType::percentDayEntry, PercentDayEntryGroupDecoder::decode);
    return statistics;
}

PercentInstrumentRouteDayEntryGroup
PercentInstrumentRouteDayEntryGroupDecoder::decode(const FieldOwner& element) {
    PercentInstrumentRouteDayEntryGroup entry;
    entry.percent = readOr<double>(element, FieldID::percent, 0.0);
    entry.date = readOr<std::int64_t>(element, FieldID::date, 0);
    entry.symbolID = SymbolIDDecoder::decode(element);
    return entry;
}

PercentDayEntryGroup PercentDayEntryGroupDecoder::decode(const FieldOwner& element) {
    PercentDayEntryGroup entry;
    entry.percent = readOr<double>(element, FieldID::percent, 0.0);
    entry.date = readOr<std::int64_t>(element, FieldID::date, 0);
    return entry;
}

} // namespace quantelo
