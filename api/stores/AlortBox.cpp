/*
 * Merges alert messages into the cached alert models, announces what changed, and sends the user's
 * own alert requests to the server. The two directions do not meet here: creating, replacing or
 * commanding an alert leaves the cache untouched, and only applyAlortMessage() changes it. That
 * method looks up the symbol, merges into a copy, writes the event log, updates the map and then
 * posts, in that order. The request methods differ only in the message they build and share send()
 * for delivery and errors.
 */
#include "stores/AlortBox.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "codec/requests/MessageBuilder.h"
#include "messages/AlortMessage.h"
#include "platform/NotificationPosting.h"
#include "trading/TradingMessageBuilder.h"

#include <utility>

namespace quantelo {

namespace {

// The order an alert places when it fires, as the server describes it.
Order alortBoxOrder(const OrderRecord& record, const std::shared_ptr<const SymbolInfo>& symbol) {
    Order order;
    // The symbol goes in first, so that an id the record itself carries has the last word.
    if (symbol) {
        order.setSymbol(symbol);
    }
    if (record.symbolID) {
        order.symbolID = record.symbolID;
    }
    order.productType = record.productType;
    order.clientPanelID = record.clientPanelID;
    order.clientOrderID = record.clientOrderID;
    order.operationType = record.operationType;
    order.orderType = record.orderType;
    order.validity = record.validity;
    order.expireAtDate = record.expireAtDate;
    order.setAmount(record.amount);
    order.setDisclosedAmount(record.disclosedAmount);
    order.isOpen = record.isOpen;
    order.setPrice(record.price);
    order.setPrice2(record.price2);
    order.trailingOffset = record.trailingOffset;
    order.createdByBroker = record.createdByBroker;
    order.comment = record.comment;
    order.accountID = record.accountID;
    order.stopLossPrice = record.stopLossPrice;
    order.slPriceType = record.slPriceType;
    order.slLimitPrice = record.slLimitPrice;
    order.takeProfitPrice = record.takeProfitPrice;
    order.tpPriceType = record.tpPriceType;
    order.positionID = record.positionID;
    order.tradingSignalID = record.tradingSignalID;
    return order;
}

// An absent value leaves the field as it was, which is what lets a message carry only part of an
// alert.
template <typename T>
void alortBoxAssign(T& field, const std::optional<T>& value) {
    if (value) {
        field = *value;
    }
}

} // namespace

AlortBox::AlortBox(Dependencies dependencies) : deps_(std::move(dependencies)) {}

AlortModel AlortBox::fillAlortModel(AlortModel model, const AlortMessage& message,
                                    const std::shared_ptr<const SymbolInfo>& symbol) {
    model.setSymbol(symbol);
    model.alortID = message.alortID;
    alortBoxAssign(model.type, message.type);
    alortBoxAssign(model.condition, message.condition);
    if (message.value) {
        // Rounding to 10 places removes the noise of binary fractions: 0.30000000000000004 becomes
        // 0.3.
        model.value = Decimal::fromDouble(*message.value).rounded(10, Decimal::RoundingMode::plain);
    }
    alortBoxAssign(model.importance, message.importance);
    alortBoxAssign(model.date, message.date);
    alortBoxAssign(model.afterEx, message.afterEx);
    alortBoxAssign(model.action, message.action);
    alortBoxAssign(model.notifyTypes, message.notifyTypes);
    alortBoxAssign(model.message, message.message);
    model.orderParametrs = message.orderParametrs
                               ? std::optional<Order>(alortBoxOrder(*message.orderParametrs, symbol))
                               : std::nullopt;
    // The model's event is itself optional, so it is assigned directly rather than through the
    // helper, whose field has the plain type. A message without an event keeps the earlier one.
    if (message.event) {
        model.event = message.event;
    }
    alortBoxAssign(model.status, message.status);
    alortBoxAssign(model.accountID, message.accountID);
    return model;
}

void AlortBox::applyAlortMessage(const std::shared_ptr<const AlortMessage>& message, bool notify) {
    queueChecker_.check();
    if (!message) {
        return;
    }
    DataCache& cache = *deps_.setupCache;
    const auto symbol = cache.symbolWithID(SymbolID(message->routeID, message->tradableInstrumentId));
    if (!symbol) {
        // An alert on an instrument the terminal does not know changes nothing.
        return;
    }
    const std::int64_t id = message->alortID;
    // Only the pointer is fetched inside the read. The stored model is const and gets replaced
    // rather than edited, so it can be used afterwards without holding the map.
    const auto stored =
        cache.alortsDictionary.read([id](const auto& map) -> std::shared_ptr<const AlortModel> {
            const auto found = map.find(id);
            return found == map.end() ? nullptr : found->second;
        });
    // The model is built for a deletion too, because the log entry and the notifications carry it.
    const bool deleted = message->event == AlortEvent::deleted;
    const auto model =
        std::make_shared<const AlortModel>(fillAlortModel(stored ? *stored : AlortModel{}, *message, symbol));

    // An alert removed as it fires is one event: the firing.
    const bool removedOnFiring =
        deleted && stored && stored->event == AlortEvent::executed && stored->afterEx == AlortAfterEx::remove;
    if (notify && model->event && !removedOnFiring) {
        if (const auto log = deps_.eventLog ? deps_.eventLog() : nullptr) {
            log->addAlortEvent(*model);
        }
    }
    if (deleted) {
        // A deletion of an alert not held stores nothing: it would otherwise
        // be added for a moment and announced as new after its removal.
        if (stored) {
            // The map changes before anything is posted, here and when storing, so a receiver that
            // reads the cache finds the new state.
            cache.alortsDictionary.modify([id](auto& map) { map.erase(id); });
            postNotificationWithObject(deps_.notifications, StoreNotification::alortRemove(), model);
        } else {
            // Nothing was held, so this removal is posted without an object; receivers have to
            // cope with that.
            postNotification(deps_.notifications, StoreNotification::alortRemove());
        }
    } else {
        cache.alortsDictionary.modify([id, &model](auto& map) { map[id] = model; });
        if (!stored) {
            postNotificationWithObject(deps_.notifications, StoreNotification::alortAdd(), model);
        }
    }
    // Posted in every case that gets this far: a new alert gives add and change, a known one only
    // change, a deletion remove and change.
    postNotificationWithObject(deps_.notifications, StoreNotification::alortChange(), model);
}

void AlortBox::send(ServerRequest request,
                    const std::function<std::shared_ptr<Message>(const ServerRequests&)>& build,
                    const RequestCompletion& completion) const {
    // The source is asked once and the pointer kept, so the same server builds and sends the
    // message even if the session changes meanwhile.
    const auto server = deps_.server ? deps_.server() : nullptr;
    if (!server) {
        if (completion) {
            completion(nullptr, RequestError{RequestError::Kind::noConnection,
                                             std::string(requestRoute(request).name) + ": no server"});
        }
        return;
    }
    std::shared_ptr<Message> message;
    // Only a builder error becomes a refused request; any other exception reaches the caller.
    // Without a completion, a refusal or a missing server passes silently.
    try {
        message = build(*server);
    } catch (const MessageBuilderError& error) {
        if (completion) {
            completion(nullptr, RequestError{RequestError::Kind::refused, error.what()});
        }
        return;
    }
    // The main account's trade connection; the key is not read by that rule.
    server->send(request, -1, message, completion);
}

void AlortBox::createAlort(const AlortModel& alort, RequestCompletion completion) const {
    // Capturing the alert by reference works because send() calls the builder before it returns
    // and does not keep it. Building later would need a copy; replaceAlort relies on the same
    // rule.
    send(
        ServerRequest::createAlort,
        [&alort](const ServerRequests& requests) { return requests.tradingBuilder().createAlort(alort); },
        completion);
}

void AlortBox::replaceAlort(const AlortModel& alort, RequestCompletion completion) const {
    send(
        ServerRequest::replaceAlort,
        [&alort](const ServerRequests& requests) { return requests.tradingBuilder().replaceAlort(alort); },
        completion);
}

void AlortBox::commandAlort(std::int64_t alortID, AlortCommand command, RequestCompletion completion) const {
    // A command needs just the id and the command, so it uses a message builder of its own instead
    // of the server's trading builder. A missing server still ends the request before anything is
    // built.
    send(
        ServerRequest::commandAlort,
        [alortID, command](const ServerRequests&) { return MessageBuilder().commandAlort(alortID, command); },
        completion);
}

} // namespace quantelo
