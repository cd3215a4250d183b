#include "decoders/shared/SharedGroupReaders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "decoders/framework/DecoderSupport.h"
#include "messages/InstrumentExternalFieldEnums.h"

namespace quantelo {

using namespace decoding;

void readExtendedFields(const FieldOwner& owner, ExtendedFields& fields) {
    const auto* groups = owner.groupsForType(GroupType::keyValueBean);
    if (!groups)
        return;
    fields.clear();
    for (const auto& element : *groups) {
        const std::string* key = element->getIf<std::string>(FieldID::key);
        const auto type =
            fromRaw<InstrumentExternalFieldType>(key ? std::string_view(*key) : std::string_view());
        if (!type)
            continue;
        fields.insert_or_assign(std::string(rawValue(*type)),
                                readOr<std::string>(*element, FieldID::value, {}));
    }
}

std::optional<LocalizationMap> readLocalizationMap(const FieldOwner& owner) {
    const auto elements = groupElements(owner, GroupType::i18N);
    if (elements.empty())
        return std::nullopt;
    LocalizationMap map;
    for (const auto& element : elements) {
        std::string language = readOr<std::string>(*element, FieldID::lang, {});
        InstrumentLocalizationGroup texts(readOr<std::string>(*element, FieldID::name, {}),
                                          readOr<std::string>(*element, FieldID::description, {}), language);
        map.insert_or_assign(std::move(language), std::move(texts));
    }
    return map;
}

namespace {

// 1 for a missing or unusable (not above zero, not a number) size or cost.
double positiveOrOne(const FieldOwner& element, FieldID id) {
    const double* value = element.getIf<double>(id);
    return value && *value > 0 ? *value : 1.0;
}

} // namespace

VariableTickGroupBean VariableTickGroupDecoder::decode(const FieldOwner& element) {
    VariableTickGroupBean band;
    band.lowLimit = readOr<double>(element, FieldID::priceLowLimit, 0.0);
    band.tickSize = positiveOrOne(element, FieldID::pointSize);
    band.tickCost = positiveOrOne(element, FieldID::tickCost);
    return band;
}

SupportedAggregationsGroup SupportedAggregationsGroupDecoder::decode(const FieldOwner& element) {
    SupportedAggregationsGroup aggregation;
    aggregation.aggregationType = read<std::int8_t>(element, FieldID::aggType);
    aggregation.period = read<std::int8_t>(element, FieldID::aggPeriod);
    aggregation.value = read<std::int32_t>(element, FieldID::aggValue);
    aggregation.historyPeriodType = read<std::int16_t>(element, FieldID::historyPeriodType);
    return aggregation;
}

} // namespace quantelo
