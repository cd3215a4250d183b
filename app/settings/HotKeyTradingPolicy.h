#pragma once

// How the trading hot keys (and the panel commands they share) run: what each
// needs before anything is sent (the panel's account and instrument, or a
// logged-in account), which confirmation setting makes it ask first, and one
// action per press: while its question is open further presses do nothing,
// and a Yes runs the action once. A refused action is told where the asker
// tells its answers (a panel's message line), else in an information box,
// and sends nothing. The hot key manager holds the run's one, so one question
// blocks the trading keys of every panel. Main thread.

#include "controls/keys/HotKeyAction.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace quantelo {

class ConfirmationPresenter;
class Settings;

enum class HotKeyTradingNeed {
    // The panel's selected account and instrument.
    accountAndInstrument,
    // A logged-in main account.
    loggedInAccount,
};

enum class HotKeyTradingQuestion {
    placement,    // confirmOrderPlacement
    cancelation,  // confirmOrderCancelation
    closing,      // confirmPositionClosing
    closeOrCancel // either of the two above
};

struct HotKeyTradingRule {
    HotKeyAction action;
    HotKeyTradingNeed need;
    HotKeyTradingQuestion question;
};

class HotKeyTradingPolicy {
public:
    // The rule of a trading action; none for the others.
    static std::optional<HotKeyTradingRule> ruleFor(HotKeyAction action);

    struct Facts {
        bool hasAccount = false;
        bool hasInstrument = false;
        bool loggedIn = false;
        // The session the panels show has ended (after a logout, or a session
        // the server ended), or its connection is lost until it is back:
        // every trading action is refused, asking nothing.
        bool sessionEnded = false;
        bool connectionLost = false;
    };
    // The refusal message key when the facts miss the rule's need.
    static std::optional<std::string> refusal(const HotKeyTradingRule& rule, const Facts& facts);
    // Whether the settings make the rule ask first; without settings it asks.
    static bool asks(const HotKeyTradingRule& rule, const Settings* settings);

    static constexpr const char* noAccountKey = "general.settings.hotkeys.refused.noAccount";
    static constexpr const char* noInstrumentKey = "general.settings.hotkeys.refused.noInstrument";
    static constexpr const char* notLiveKey = "panel.notLive.noOrder";
    static constexpr const char* connectionLostKey = "panel.notLive.connectionLost.noOrder";
    static constexpr const char* questionTitleKey = "panel.bulk.title";

    // Takes a refusal's message key and tells it where the asker tells its
    // answers, answering whether it did (false: the box tells it).
    using RefusalTeller = std::function<bool(const std::string& messageKey)>;

    // Runs a trading action: refused (told by `tellRefusal` when it takes it,
    // else in an information box; nothing sent) when the facts miss its need; else asked with `question` (a
    // message key or the text itself) when the settings say so, `send` running once on Yes; else sent at
    // once. Does nothing while a question is open. The presenter asks and shows; without one, what would be
    // asked or shown is not sent. The refusal and the question open over the window of `over`, the widget the
    // key was pressed in (none: the presenter's default window). Answers whether the action was taken up
    // (refused, asked or sent), false only while a question is open.
    bool run(HotKeyAction action, const Facts& facts, const Settings* settings,
             ConfirmationPresenter* presenter, const std::string& question, std::function<void()> send,
             QWidget* over = nullptr, const RefusalTeller& tellRefusal = {});

    // A question of a trading action is open.
    bool isAsking() const { return *asking_; }

private:
    // Shared with the open question's answers, which may outlive the policy.
    std::shared_ptr<bool> asking_ = std::make_shared<bool>(false);
};

} // namespace quantelo
