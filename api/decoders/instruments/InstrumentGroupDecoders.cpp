#include "decoders/instruments/InstrumentGroupDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/shared/SharedGroupReaders.h"

namespace quantelo {

using namespace decoding;

std::shared_ptr<InstrumentGroupMessage> InstrumentGroupDecoder::decode(const Message& message) {
    auto group = std::make_shared<InstrumentGroupMessage>();
    group->groupID = readOr<std::int32_t>(message, FieldID::instrumentTypeId, 0);
    group->superID = readOr<std::int32_t>(message, FieldID::superId, 0);
    group->overview = readOr<std::string>(message, FieldID::description, {});
    group->name = readOr<std::string>(message, FieldID::name, {});
    if (const auto* elements = message.groupsForType(GroupType::keyValueBean)) {
        auto& fields = group->externalFields.emplace();
        for (const auto& element : *elements) {
            fields.insert_or_assign(readOr<std::string>(*element, FieldID::key, {}),
                                    readOr<std::string>(*element, FieldID::value, {}));
        }
    }
    return group;
}

std::shared_ptr<TradeInstrumentMessage> TradeInstrumentMessageDecoder::decode(const Message& message) {
    auto state = std::make_shared<TradeInstrumentMessage>();
    state->tradableInstrumentID = readOr<std::int64_t>(message, FieldID::tradableInstrumentId, 0);
    state->tradeSessionStatusId = readOr<std::int32_t>(message, FieldID::tradeSessionStatusId, 0);
    state->exchangeSessionName = readOr<std::string>(message, FieldID::exchangeSessionName, {});
    return state;
}

std::shared_ptr<PriceLimitsMessage> PriceLimitsMessageDecoder::decode(const Message& message) {
    auto limits = std::make_shared<PriceLimitsMessage>();
    limits->tradableID = read<std::int64_t>(message, FieldID::tradableInstrumentId);
    limits->high = read<double>(message, FieldID::priceHighLimit);
    limits->low = read<double>(message, FieldID::priceLowLimit);
    return limits;
}

std::shared_ptr<CustomListMessage> CustomListMessageDecoder::decode(const Message& message) {
    auto list = std::make_shared<CustomListMessage>();
    list->id = read<std::int64_t>(message, FieldID::id);
    list->name = read<std::string>(message, FieldID::name);
    list->overview = read<std::string>(message, FieldID::description);
    list->imageData = read<Bytes>(message, FieldID::rawBytes);
    list->tradableIDs = read<std::vector<std::int64_t>>(message, FieldID::tradableInstrumentIDs);
    list->type = readEnum<CustomInstrumentListType, std::int32_t>(message, FieldID::listType);
    list->localizationMap = readLocalizationMap(message);
    return list;
}

} // namespace quantelo
