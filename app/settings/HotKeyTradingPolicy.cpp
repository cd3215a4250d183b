/*
 * Turns a pressed hot key into a refusal, a question or an immediate send. run() looks the action
 * up in a fixed table, checks the facts through refusal(), then lets asks() read the matching
 * setting; the first stage that settles the press ends it. The only state is the flag behind
 * asking_, raised just before the confirmation is shown and lowered by the first answer or by
 * finding the box closed. The answer callbacks share ownership of that flag, so it stays valid for
 * them even when the policy object is gone.
 */
#include "settings/HotKeyTradingPolicy.h"

#include "controls/buttons/Alert.h"
#include "controls/buttons/ConfirmationPresenter.h"
#include "settings/Settings.h"

#include <array>
#include <memory>
#include <utility>

namespace quantelo {

namespace {

using Action = HotKeyAction;
using Need = HotKeyTradingNeed;
using Question = HotKeyTradingQuestion;

// An action missing here is not treated as trading: run() sends it at once, with no check and no
// question. The size is spelled out, so a sixteenth row needs the count raised with it or the
// array does not compile.
constexpr std::array<HotKeyTradingRule, 15> tradingRules{{
    {Action::cancelLastOrder, Need::accountAndInstrument, Question::cancelation},
    {Action::cancelAllOrdersForSelectedSymbol, Need::accountAndInstrument, Question::cancelation},
    {Action::cancelLastPriceBuyOrders, Need::accountAndInstrument, Question::cancelation},
    {Action::cancelLastPriceSellOrders, Need::accountAndInstrument, Question::cancelation},
    {Action::placeBuyOrderAmountPosition, Need::accountAndInstrument, Question::placement},
    {Action::placeSellOrderAmountPosition, Need::accountAndInstrument, Question::placement},
    {Action::placeBuyOrderWorkingAmount, Need::accountAndInstrument, Question::placement},
    {Action::placeSellOrderWorkingAmount, Need::accountAndInstrument, Question::placement},
    {Action::buyMarketByPositionAmount, Need::accountAndInstrument, Question::placement},
    {Action::sellMarketByPositionAmount, Need::accountAndInstrument, Question::placement},
    {Action::buyBid, Need::accountAndInstrument, Question::placement},
    {Action::sellAsk, Need::accountAndInstrument, Question::placement},
    {Action::cancelAllOrdersImmediatly, Need::loggedInAccount, Question::cancelation},
    {Action::closeAllPositionsImmediatly, Need::loggedInAccount, Question::closing},
    {Action::clxAllImmediatly, Need::loggedInAccount, Question::closeOrCancel},
}};

} // namespace

std::optional<HotKeyTradingRule> HotKeyTradingPolicy::ruleFor(HotKeyAction action) {
    for (const HotKeyTradingRule& rule : tradingRules) {
        if (rule.action == action) {
            return rule;
        }
    }
    return std::nullopt;
}

std::optional<std::string> HotKeyTradingPolicy::refusal(const HotKeyTradingRule& rule, const Facts& facts) {
    // The session is tested before the account, so an ended session is told as such even when the
    // account is missing too. With both flags set, the ended session wins over the lost
    // connection.
    if (facts.sessionEnded) {
        return std::string(notLiveKey);
    }
    if (facts.connectionLost) {
        return std::string(connectionLostKey);
    }
    switch (rule.need) {
    case Need::accountAndInstrument:
        if (!facts.hasAccount) {
            return noAccountKey;
        }
        if (!facts.hasInstrument) {
            return noInstrumentKey;
        }
        return std::nullopt;
    case Need::loggedInAccount:
        // hasAccount and hasInstrument play no part here: with loggedIn true and no instrument
        // selected, the action passes.
        return facts.loggedIn ? std::nullopt : std::optional<std::string>(noAccountKey);
    }
    // Reached only by a value outside the enumeration; it refuses instead of letting the action
    // through.
    return noAccountKey;
}

bool HotKeyTradingPolicy::asks(const HotKeyTradingRule& rule, const Settings* settings) {
    if (settings == nullptr) {
        return true;
    }
    switch (rule.question) {
    case Question::placement: return settings->confirmOrderPlacement;
    case Question::cancelation: return settings->confirmOrderCancelation;
    case Question::closing: return settings->confirmPositionClosing;
    case Question::closeOrCancel:
        // Either setting is enough: with confirmPositionClosing off and confirmOrderCancelation
        // on, the combined action still asks.
        return settings->confirmPositionClosing || settings->confirmOrderCancelation;
    }
    return true;
}

bool HotKeyTradingPolicy::run(HotKeyAction action, const Facts& facts, const Settings* settings,
                              ConfirmationPresenter* presenter, const std::string& question,
                              std::function<void()> send, QWidget* over, const RefusalTeller& tellRefusal) {
    // Tested before the rule lookup, so an open question also holds back actions that have no
    // trading rule.
    if (*asking_) {
        return false;
    }
    const std::optional<HotKeyTradingRule> rule = ruleFor(action);
    if (!rule) {
        if (send) {
            send();
        }
        return true;
    }
    if (const std::optional<std::string> refused = refusal(*rule, facts)) {
        // The box is used only when there is no teller or the teller answers false. Either way the
        // press counts as taken up, so true is returned although nothing was sent.
        if (tellRefusal && tellRefusal(*refused)) {
            return true;
        }
        if (presenter != nullptr) {
            presenter->showInformation(*refused, over);
        }
        return true;
    }
    if (!asks(*rule, settings)) {
        if (send) {
            send();
        }
        return true;
    }
    if (presenter == nullptr) {
        return true;
    }
    // The answer may come while the box is up (a modal box) or later; either
    // way it is taken once, and the question ends with the first answer or
    // with the box found closed when the presenter returns.
    auto answered = std::make_shared<bool>(false);
    *asking_ = true;
    auto onConfirm = [asking = asking_, answered, send = std::move(send)] {
        if (*answered) {
            return;
        }
        *answered = true;
        *asking = false;
        // The flag is lowered before this call, so a trading action started from within send is
        // not turned away as a press during an open question.
        if (send) {
            send();
        }
    };
    auto onCancel = [asking = asking_, answered] {
        if (!*answered) {
            *answered = true;
            *asking = false;
        }
    };
    const std::shared_ptr<Alert> box =
        presenter->showConfirmation(questionTitleKey, question, std::nullopt, std::nullopt, std::nullopt,
                                    onConfirm, onCancel, true, over);
    // A box that is already invisible without an answer counts as dismissed; otherwise the flag
    // would stay raised and later presses would return false. Marking it answered also makes a
    // late callback do nothing.
    if (box && !box->isVisible() && !*answered) {
        *answered = true;
        *asking_ = false;
    }
    return true;
}

} // namespace quantelo
