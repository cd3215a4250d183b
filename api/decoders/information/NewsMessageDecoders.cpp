#include "decoders/information/NewsMessageDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"

namespace quantelo {

using namespace decoding;

std::shared_ptr<NewsMessage> NewsMessageDecoder::decode(const Message& message) {
    auto news = std::make_shared<NewsMessage>();
    news->news = decodeGroups(message, GroupType::news, NewsGroupDecoder::decode);
    return news;
}

NewsGroup NewsGroupDecoder::decode(const FieldOwner& element) {
    NewsGroup item;
    item.newsID = read<std::int64_t>(element, FieldID::newsId);
    item.priority = read<std::int32_t>(element, FieldID::priority);
    item.routeID = read<std::int32_t>(element, FieldID::routeId);
    item.category = read<std::string>(element, FieldID::newsCategory);
    item.time = read<std::int64_t>(element, FieldID::date);
    item.theme = read<std::string>(element, FieldID::theme);
    item.source = read<std::string>(element, FieldID::source);
    item.symbol = read<std::string>(element, FieldID::symbol);
    item.link = read<std::string>(element, FieldID::text);
    if (const auto* lines = element.groupsForType(GroupType::line)) {
        std::string content;
        for (const auto& line : *lines) {
            if (const auto* text = line->getIf<std::string>(FieldID::text))
                content += *text;
        }
        item.content = std::move(content);
    }
    return item;
}

std::shared_ptr<ExternalLinkMessage> ExternalLinkMessageDecoder::decode(const Message& message) {
    auto link = std::make_shared<ExternalLinkMessage>();
    link->linkID = read<std::int64_t>(message, FieldID::id);
    link->name = read<std::string>(message, FieldID::name);
    link->externalLinkURL = read<std::string>(message, FieldID::externalLinkURL);
    link->externalLinkClientUseInternalBrowser =
        read<bool>(message, FieldID::externalLinkClientUseInternalBrowser);
    link->externalResource =
        readEnum<BrandingToolExtResource, std::int32_t>(message, FieldID::externalResource);
    link->externalLinkParameters = read<std::string>(message, FieldID::externalLinkParameters);
    link->externalLinkWebconDark = read<std::string>(message, FieldID::externalLinkWebconDark);
    link->externalLinkWebconLight = read<std::string>(message, FieldID::externalLinkWebconLight);
    return link;
}

std::shared_ptr<ExternalLinkRemoveMessage> ExternalLinkRemoveMessageDecoder::decode(const Message& message) {
    auto removal = std::make_shared<ExternalLinkRemoveMessage>();
    removal->linkID = read<std::int64_t>(message, FieldID::id);
    return removal;
}

} // namespace quantelo
