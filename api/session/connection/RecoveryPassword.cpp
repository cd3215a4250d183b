/*
 * Sends a password recovery or password change request over a connection of its own and turns the
 * answers into delegate calls. Both requests store their delegate under the mutex and open a fresh
 * connection that replaces the former one, whose late messages are then ignored. A SOAP answer
 * goes through parseReply, which feeds element names and text in document order to startElement
 * and characters and hands the gathered text on. The answer to a change request reaches the
 * delegate as a whole message. The mutex guards the shared state and is released before the
 * delegate is called.
 */
#include "session/connection/RecoveryPassword.h"

#include "codec/requests/MessageBuilder.h"
#include "codec/transport/QLConnection.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "decoders/general/ReplyMessageDecoders.h"
#include "foundation/concurrency/IdGenerator.h"
#include "platform/SerialQueue.h"
#include "protocol/ServerInfo.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <iostream>
#include <limits>

namespace quantelo {

namespace {

// The result is a view into the caller's text, so it lives no longer than that text. Blanks inside
// stay, and a text of nothing but blanks gives an empty view.
std::string_view passwordTrimmed(std::string_view text) {
    const char* blanks = " \t\n\r\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // A non-blank is known to exist, so this search cannot fail. With the first at 2 and the last
    // at 4, the length is 4 - 2 + 1 = 3.
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

struct RecoveryReplyDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

} // namespace

RecoveryPassword::RecoveryPassword(SerialQueue& queue, ErrorReport errorReport)
    : queue_(queue), errorReport_(std::move(errorReport)) {}

std::shared_ptr<RecoveryPassword> RecoveryPassword::create(SerialQueue& queue, ErrorReport errorReport) {
    // The private constructor rules out make_shared. The object must be owned by a shared_ptr,
    // because connectTo hands weak_from_this to the connection as its delegate.
    return std::shared_ptr<RecoveryPassword>(new RecoveryPassword(queue, std::move(errorReport)));
}

void RecoveryPassword::report(const std::string& text) const {
    if (errorReport_)
        errorReport_(text);
    else
        std::cerr << text << std::endl;
}

std::shared_ptr<QLConnection> RecoveryPassword::connectTo(const ServerInfo& server) {
    auto connection = QLConnection::create(weak_from_this());
    std::shared_ptr<QLConnection> previous;
    {
        MutexLock lock(mutex_);
        // Installed before it connects, so that its first message already passes the identity
        // check in connectionDidReceiveMessage.
        previous = std::exchange(connection_, connection);
    }
    // Done with the lock released, as the message callback takes the same mutex.
    if (previous)
        previous->disconnect();
    const int port = server.port();
    const auto host = server.host();
    // The range is checked before the cast below, which would turn port 65536 into 0.
    if (!host || port < 0 || port > std::numeric_limits<std::uint16_t>::max())
        return nullptr;
    // checkSSL on: the server's certificate is checked and a refusal announced,
    // as for the trading connections.
    if (!connection->connect(*host, static_cast<std::uint16_t>(port), server.secure(), true, queue_))
        return nullptr;
    return connection;
}

bool RecoveryPassword::recoverPassword(const std::string& login, const std::string& email,
                                       const ServerInfo& server,
                                       std::shared_ptr<RecoveryPasswordDelegate> delegate) {
    {
        MutexLock lock(mutex_);
        // The replaced delegate stays in the parameter, released after the lock.
        delegate_.swap(delegate);
        login_ = login;
        email_ = email;
        key_.reset();
    }
    auto connection = connectTo(server);
    if (!connection)
        return false;
    connection->send(
        MessageBuilder().recoveryPassword(login, email, static_cast<std::int32_t>(IdGenerator::nextID())));
    // Means that the request was handed to the connection; the server's answer comes later through
    // the delegate.
    return true;
}

bool RecoveryPassword::changeRecoveryPassword(const std::string& key, const std::string& login,
                                              const std::string& newPassword, const ServerInfo& server,
                                              std::shared_ptr<RecoveryPasswordDelegate> delegate) {
    {
        MutexLock lock(mutex_);
        // The replaced delegate stays in the parameter, released after the lock.
        delegate_.swap(delegate);
        key_ = key;
        login_ = login;
        // The new password is not kept: it is needed only for the request.
    }
    std::shared_ptr<Message> request;
    try {
        // Built before connecting, so a request that the builder refuses opens no connection and
        // leaves the present one in place. The builder learns from the server entry whether the
        // channel is TLS and refuses by exception.
        request = MessageBuilder().changeRecoveryPassword(
            key, login, newPassword, server.secure() ? ChannelSecurity::tls : ChannelSecurity::plain);
    } catch (const MessageBuilderError& error) {
        report(error.what());
        return false;
    }
    auto connection = connectTo(server);
    if (!connection)
        return false;
    connection->send(request);
    return true;
}

std::shared_ptr<RecoveryPasswordDelegate> RecoveryPassword::delegate() const {
    MutexLock lock(mutex_);
    return delegate_;
}

std::string RecoveryPassword::parsedStr() const {
    MutexLock lock(mutex_);
    return parsedStr_;
}

bool RecoveryPassword::isChangeRecoveryPasswordResponce() const {
    MutexLock lock(mutex_);
    return isChangeRecoveryPasswordResponce_;
}

void RecoveryPassword::startElement(std::string_view name) {
    MutexLock lock(mutex_);
    // Later text is judged by this name. A reply element starts with an empty text, while other
    // elements change the name alone, which makes characters ignore their text.
    eName_ = std::string(name);
    if (eName_ == kRecoveryReturnElement || eName_ == kChangeReturnElement)
        parsedStr_.clear();
}

void RecoveryPassword::characters(std::string_view text) {
    // Needs no lock, as it touches no member. Nodes that hold blanks alone, such as the
    // indentation between elements, end here.
    const std::string_view part = passwordTrimmed(text);
    if (part.empty())
        return;
    MutexLock lock(mutex_);
    if (eName_ == kRecoveryReturnElement) {
        parsedStr_ += part;
    } else if (eName_ == kChangeReturnElement) {
        parsedStr_ += part;
        isChangeRecoveryPasswordResponce_ = true;
    }
}

void RecoveryPassword::parseReply(std::string_view xml) {
    // xmlReadMemory takes the length as an int, so a longer text could not be passed with its true
    // size.
    if (xml.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return;
    // No network, no DTD loading, no entity substitution: entity references
    // stay references and are skipped below.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    std::unique_ptr<xmlDoc, RecoveryReplyDeleter> document(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "recovery.xml", nullptr, options));
    // Text that is not well-formed XML yields no document, and the delegate is not called.
    if (!document)
        return;
    bool sawReply = false;
    // Document order, as a streaming reader would see it.
    std::function<void(xmlNode*)> visit = [&](xmlNode* node) {
        // Siblings are walked by the loop and children by recursion, so the stack grows with the
        // nesting and not with the number of nodes. A null node, as for an element without
        // children, ends the walk at once.
        for (; node; node = node->next) {
            if (node->type == XML_ELEMENT_NODE) {
                const std::string_view name(reinterpret_cast<const char*>(node->name));
                if (name == kRecoveryReturnElement || name == kChangeReturnElement)
                    sawReply = true;
                startElement(name);
                visit(node->children);
            } else if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) &&
                       node->content) {
                characters(reinterpret_cast<const char*>(node->content));
            }
        }
    };
    visit(xmlDocGetRootElement(document.get()));
    // Without a reply element parsedStr_ could still hold the text of an earlier reply, which must
    // not be announced again.
    if (!sawReply)
        return;
    std::shared_ptr<RecoveryPasswordDelegate> delegate;
    std::string text;
    bool change = false;
    {
        // Copied out so that the delegate runs with the mutex free and can call back into this
        // object, for example parsedStr.
        MutexLock lock(mutex_);
        delegate = delegate_;
        text = parsedStr_;
        change = isChangeRecoveryPasswordResponce_;
    }
    if (delegate)
        delegate->recoveryReplyText(text, change);
}

void RecoveryPassword::connectionDidFailCoding(QLConnection&, const CodingError&) {
    report("Error while parse recovery message");
}

void RecoveryPassword::connectionDidReceiveMessage(QLConnection& connection,
                                                   std::shared_ptr<Message> message) {
    if (!message)
        return;
    {
        MutexLock lock(mutex_);
        // A connection that connectTo has replaced can still deliver a message; the comparison by
        // address drops it.
        if (connection_.get() != &connection)
            return;
    }
    const auto type = messageIDFromRaw(static_cast<std::uint16_t>(message->type()));
    if (!type)
        return;
    switch (*type) {
    case MessageID::businessReject: report(RejectMessageDecoder::decode(*message)->comment); break;
    case MessageID::soapMessageResponse: {
        // The reply's XML is taken from the first line group, and an answer without one has
        // nothing to parse.
        const auto* lines = message->groupsForType(GroupType::line);
        if (!lines || lines->empty() || !lines->front())
            return;
        if (auto text = getString(*lines->front(), FieldID::text))
            parseReply(*text);
        break;
    }
    case MessageID::recoveryChangeResp:
        if (auto delegate = this->delegate())
            delegate->recoveryChangeResponse(message);
        break;
    default: break;
    }
}

} // namespace quantelo
