#include "decoders/shared/CustomButtonsGroupDecoder.h"

#include "codec/wire/FieldID.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/shared/SharedGroupReaders.h"

namespace quantelo {

using namespace decoding;

std::optional<CustomButtonsGroup> CustomButtonsGroupDecoder::decode(const FieldOwner& element) {
    auto title = read<std::string>(element, FieldID::title);
    if (!title)
        return std::nullopt;
    const auto number = read<std::int32_t>(element, FieldID::number);
    if (!number)
        return std::nullopt;
    CustomButtonsGroup button;
    button.title = std::move(*title);
    button.tooltip = read<std::string>(element, FieldID::tooltip);
    button.url = read<std::string>(element, FieldID::url);
    button.number = *number;
    if (auto captions = readLocalizationMap(element))
        button.localizationMap = std::move(*captions);
    return button;
}

} // namespace quantelo
