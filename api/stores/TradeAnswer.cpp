#include "stores/TradeAnswer.h"

#include "foundation/locale/LanguageSwitch.h"
#include "session/requests/ServerRequests.h"

namespace quantelo {

TradeAnswer TradeAnswer::refused(std::string text) {
    TradeAnswer answer;
    answer.kind = Kind::refused;
    answer.text = text.empty() ? localized("alert.trading.refused") : std::move(text);
    return answer;
}

TradeAnswer TradeAnswer::timedOut() {
    TradeAnswer answer;
    answer.kind = Kind::timedOut;
    answer.text = localized("alert.trading.noAnswer");
    return answer;
}

TradeAnswer TradeAnswer::ofReply(const std::shared_ptr<Message>& /*reply*/,
                                 const std::optional<RequestError>& error) {
    if (!error) {
        return accepted();
    }
    switch (error->kind) {
    case RequestError::Kind::rejected: return refused(error->text);
    case RequestError::Kind::timedOut: return timedOut();
    case RequestError::Kind::noConnection:
    case RequestError::Kind::connection: return refused(localized("alert.trading.notSent"));
    case RequestError::Kind::refused: break;
    }
    // A request that could not be built: the library's own words stay in the
    // log; the user learns it was not sent.
    return refused(localized("alert.trading.notSent"));
}

RequestCompletion answeringCompletion(TradeAnswerHandler answer) {
    if (!answer) {
        return {};
    }
    return [answer = std::move(answer)](const std::shared_ptr<Message>& reply,
                                        const std::optional<RequestError>& error) {
        answer(TradeAnswer::ofReply(reply, error));
    };
}

void answerNow(const TradeAnswerHandler& handler, const TradeAnswer& answer) {
    if (handler) {
        handler(answer);
    }
}

} // namespace quantelo
