#pragma once

#include "protocol/KXEBusinessReject.h"
#include "services/EventItem.h"
#include "session/settings/SettingsRules.h"
#include "session/stores/SessionStores.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class NotificationCenter;

class DataCache;
class ICommonSettings;
class LocalizationSettings;

// The store of event-log entries and the home of the builders that turn server
// messages and local refusals into entries. The list itself is
// DataCache::eventItems of the session's current cache, so the store keeps no
// state: every change appends one entry, drops the oldest beyond 500 and posts
// "EVENTS_UPDATED" with the new entry on the main queue; pop-up entries are also
// posted as "USER_NOTIFICATION" after it.
class EventLogBox : public IEventLogBox {
public:
    static constexpr std::size_t kMaximumEntries = 500;

    // What the store reaches outside itself. The session root gives its own
    // when it makes the store; tests give fakes.
    struct Environment {
        // The cache whose list is written (read at every use, never kept).
        std::function<std::shared_ptr<DataCache>()> dataCache;
        // The settings in force and the rules of the user's settings.
        std::function<std::shared_ptr<const ICommonSettings>()> settings;
        std::function<SettingsRules()> settingsRules;
        // Closes the session's connection with a reason text.
        std::function<void(const std::string& reason)> disconnectWithReason;
        // The logon's initial transfer has ended (no source: it has).
        std::function<bool()> finishLoading;
        // One line of the session's error report: an entry that could not be
        // made for want of its account or asset.
        std::function<void(const std::string& text)> reportError;
        // The centre its notifications go to (the session's); none: it posts nothing.
        std::shared_ptr<NotificationCenter> notifications;
        // How its entries name protocol values (the session's); none: every
        // preference off.
        std::shared_ptr<const LocalizationSettings> wording;
    };
    explicit EventLogBox(Environment environment);

    // Whether a business reject of the code with the comment is entered and
    // announced by handleBusinessReject; the store keeps a few codes quiet.
    static bool announcesReject(KXEBusinessReject code, const std::string& comment);

    // A refusal text as a pop-up entry of type error titled "Error"; the list
    // does not change.
    void addErrorEvent(const std::string& text) override;
    // Stores the entry, then with `notify` also posts it as a pop-up.
    virtual void addEvent(std::shared_ptr<const EventItem> item, bool notify);
    // The place of this very entry in the list; none when it is not there.
    std::optional<std::size_t> indexOfEvent(const EventItem* item) const;
    // Appends the entry, drops the oldest beyond the limit, posts "EVENTS_UPDATED".
    void storeEvent(std::shared_ptr<const EventItem> item);

    // The session's own entries (connection and system events).
    void addEvent(const SessionEvent& event, bool notify) override;
    // A margin warning or call on one asset of a known account, with a pop-up.
    void addMarginCallEvent(const std::shared_ptr<const MarginCallMessage>& message) override;
    // Announces a business reject and, unless its code is a silent one or its
    // text is empty, records it with a pop-up and the reject sound.
    void handleBusinessReject(const std::shared_ptr<const RejectMessage>& message) override;

    // An order request (placing a protective order, replacing, executing at
    // market, cancelling) about to be sent: a request entry without pop-up.
    void addOrderRequestEvent(const Order& order, OrderAction action) override;

    // A reported change of an order, by its execution type: one entry with the
    // order's lines, a summary and a copy of the order; a pop-up for most types.
    // previousAmount is the order's quantity before the report.
    void addOrderStatusEvent(const Order& order, const Decimal& previousAmount) override;

    // A request about a position (close, reverse, exercise, cancel exercise,
    // product type change, modify) and what the server reports back (a pending
    // exercise as a pop-up, a changed or refused product type).
    void addPositionRequestEvent(const Position& position, PositionAction action) override;
    void addPositionAnswerEvent(const Position& position, PositionAction action) override;

    // An account the server stopped trading on: its login, name and reason.
    void addTradingDisabledEvent(const Account& account) override;
    // A movement of money on a known account (adjustments and spread
    // operations excepted): its kind, amount, time and comment.
    void addAccountOperationEvent(const AccountOperationMessage& message) override;
    // A risk-rule warning on an account, made also when the account is unknown.
    void addRiskRuleWarningEvent(const RiskWarnMessage& message) override;
    // The answer to a close-account request, carrying a CloseAccountResponse.
    void addCloseAccountEvent(const CloseAccountResponseMessage& message) override;

    // A fired alert's pop-up (with a copy of the alert) and sound, by its
    // notify types; then, for every event, a log entry without pop-up.
    void addAlortEvent(const AlortModel& alort) override;
    // A failed subscription to a known product as an entry with pop-up; any
    // other answer as a pop-up only, after the initial transfer.
    void addProductSubscriptionEvent(const ProductSubscriptionManagementResponseMessage& message) override;

private:
    std::shared_ptr<DataCache> cache() const;
    std::shared_ptr<const ICommonSettings> settings() const;
    const LocalizationSettings& wording() const;
    bool finishLoading() const;
    void reportError(const std::string& text) const;

    Environment environment_;
};

} // namespace quantelo
