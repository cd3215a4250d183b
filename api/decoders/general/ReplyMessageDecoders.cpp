#include "decoders/general/ReplyMessageDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"

namespace quantelo {

using namespace decoding;

std::shared_ptr<RejectMessage> RejectMessageDecoder::decode(const Message& message) {
    auto reject = std::make_shared<RejectMessage>();
    reject->messageId = readOr<std::int64_t>(message, FieldID::id, 0);
    reject->errorCode = businessRejectFromCode(read<std::int16_t>(message, FieldID::errorCode));
    reject->comment = readOr<std::string>(message, FieldID::comment, {});
    reject->sequenceId = readOr<std::int64_t>(message, FieldID::sequenceId, 0);
    reject->requestId = readOr<std::int32_t>(message, FieldID::requestId, 0);
    return reject;
}

std::shared_ptr<BrandingRulesResponse> BrandingRulesResponseDecoder::decode(const Message& message) {
    auto rules = std::make_shared<BrandingRulesResponse>();
    rules->brandingID = read<std::int32_t>(message, FieldID::brandingID);
    rules->name = read<std::string>(message, FieldID::name);
    rules->overview = read<std::string>(message, FieldID::description);
    const auto elements = groupElements(message, GroupType::keyValueBean);
    rules->rulesMap.reserve(elements.size());
    for (const auto& element : elements) {
        rules->rulesMap.insert_or_assign(readOr<std::string>(*element, FieldID::key, {}),
                                         readOr<std::string>(*element, FieldID::value, {}));
    }
    return rules;
}

std::shared_ptr<FileMessage> FileMessageDecoder::decode(const Message& message) {
    auto file = std::make_shared<FileMessage>();
    file->requestID = readOr<std::int32_t>(message, FieldID::requestId, 0);
    file->mode = read<std::int32_t>(message, FieldID::mode);
    file->size = read<std::int64_t>(message, FieldID::size);
    file->pointer = read<std::int64_t>(message, FieldID::pointer);
    file->comment = read<std::string>(message, FieldID::comment);
    file->name = read<std::string>(message, FieldID::name);
    file->data = read<Bytes>(message, FieldID::rawBytes);
    return file;
}

} // namespace quantelo
