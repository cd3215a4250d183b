#pragma once

// News items and the outside links the broker publishes and withdraws. Every
// field is absent when not sent.

#include "messages/NewsMessages.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// One item per news element, in order.
class NewsMessageDecoder {
public:
    static std::shared_ptr<NewsMessage> decode(const Message& message);
};

// One news item. Its own text field is its link; its content is the texts of
// its line groups joined with nothing between them (a line without text adds
// nothing), absent without line groups.
class NewsGroupDecoder {
public:
    static NewsGroup decode(const FieldOwner& element);
};

// A service kind that names no case stays absent.
class ExternalLinkMessageDecoder {
public:
    static std::shared_ptr<ExternalLinkMessage> decode(const Message& message);
};

class ExternalLinkRemoveMessageDecoder {
public:
    static std::shared_ptr<ExternalLinkRemoveMessage> decode(const Message& message);
};

} // namespace quantelo
