/*
 * Turns a client's request into what the simulated platform does next: handle takes the request
 * with the state of its connection and returns a ScriptOutput with replies, timers to start or
 * stop, a close flag, or a stream of messages built on demand. The scenario's reply rules are
 * tried first; a request that none of them matches goes to the built-in answer for its type. A
 * successful logon writes login, user id and mode into the ConnectionState, and later requests are
 * judged by them. Password changes go to users_ and tokens to tokens_, so a later logon on another
 * connection sees them. Timed rules are handled by index: a request subscribes, timedRound
 * delivers, and endTimed reports which ones a request ends.
 */
#include "sim/PlatformScript.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/crypto/PasswordEncryptor.h"
#include "sim/PlatformConstants.h"
#include "sim/Scenario.h"
#include "sim/TokenStore.h"

#include <openssl/crypto.h>

#include <chrono>
#include <memory>
#include <vector>

namespace quantelo::sim {

namespace {

// Message carries its type signed while the ids are unsigned; answer casts back to uint16_t before
// it looks an id up.
int16_t raw(MessageID type) { return static_cast<int16_t>(rawValue(type)); }

// The type goes in twice, to the constructor and through addMessageType; build replies here so
// that neither is forgotten.
std::shared_ptr<Message> makeMessage(MessageID type) {
    auto message = std::make_shared<Message>(raw(type));
    addMessageType(*message, raw(type));
    return message;
}

// A trade session whose day begins at 0 begins today (midnight UTC), so that
// its holidays count from the day the platform runs.
WireTemplate dayOfToday(const WireTemplate& session) {
    // Works on a copy: the scenario's record keeps its 0, so a transfer sent on a later day works
    // out that day anew.
    WireTemplate out = session;
    for (IField& field : out.fields) {
        const auto* day = field.getIf<int64_t>();
        if (field.id() == FieldID::beginDayDate && day && *day == 0) {
            // Flooring to whole days gives midnight UTC. At 15:00 on 2 January 1970, for example,
            // the floor is day 1 and the field becomes 86400000 milliseconds.
            const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
            const int64_t start =
                std::chrono::duration_cast<std::chrono::milliseconds>(today.time_since_epoch()).count();
            // Id and kind are carried over, so the value is all that changes; start was computed
            // before the assignment replaces the field that day points into.
            field = IField(field.id(), FieldValue(start), field.kind());
        }
    }
    return out;
}

// Equal texts, compared in a time that does not depend on where they differ.
bool sameSecret(const std::string& a, const std::string& b) {
    // CRYPTO_memcmp reads the same number of bytes from both buffers, so the sizes must be found
    // equal before it is called.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Lets the client pair the reply with its request. An id the reply already has, say from a
// scenario template, is kept, and a request without one adds nothing.
void copyRequestId(const Message& request, Message& reply) {
    if (auto id = getInt32(request, FieldID::requestId); id && !reply.fieldByID(FieldID::requestId))
        setInt32(reply, FieldID::requestId, *id);
}

} // namespace

// Passwords are read through users_ because they can change during the run, while the other facts
// about a user still come from the scenario. A walk is made just for the rules that repeat as a
// scanner; the remaining rules answer with their fixed replies.
PlatformScript::PlatformScript(const Scenario& scenario, TokenStore& tokens, Placeholders placeholders)
    : scenario_(scenario), catalogue_(scenario), tokens_(tokens), placeholders_(std::move(placeholders)),
      users_(scenario.users) {
    for (std::size_t index = 0; index < scenario_.replies.size(); ++index) {
        const ReplyRule& rule = scenario_.replies[index];
        if (rule.every && rule.every->walk == ReplyRule::Repeat::Walk::scanner)
            walks_.try_emplace(index, rule.replies, rule.every->seed);
    }
}

// The answer comes first, then the timers the same request ends; one request may therefore both
// subscribe to a rule and unsubscribe from another. endTimed also sees requests that got no
// answer.
ScriptOutput PlatformScript::handle(ConnectionState& connection, const Message& request) {
    ScriptOutput out = answer(connection, request);
    endTimed(connection, request, out);
    return out;
}

// Judges by the rule, the role and the request alone, not by what the connection has subscribed
// to, so the result can name a rule for which this connection has no timer.
void PlatformScript::endTimed(const ConnectionState& connection, const Message& request,
                              ScriptOutput& out) const {
    for (std::size_t index = 0; index < scenario_.replies.size(); ++index) {
        const ReplyRule& rule = scenario_.replies[index];
        if (rule.every && (!rule.role || *rule.role == connection.role) && rule.every->until.matches(request))
            out.unsubscribeTimed.push_back(index);
    }
}

// The first answer and the timed rounds both read here. A rule with a walk gives the walk's
// present state without moving it, so a new subscriber starts from where the walk stands.
const std::vector<WireTemplate>& PlatformScript::answersOf(std::size_t rule) const {
    const auto walk = walks_.find(rule);
    return walk == walks_.end() ? scenario_.replies[rule].replies : walk->second.current();
}

// Builds one round of a timed rule. The walk belongs to the rule and not to a connection, so each
// call moves it for whoever is served next. There is no request at hand, hence no request id is
// copied as it is for the first answer.
std::vector<std::shared_ptr<Message>> PlatformScript::timedRound(std::size_t rule, int64_t nowMilliseconds) {
    std::vector<std::shared_ptr<Message>> out;
    // The index comes back from the caller's timer; one past the end yields an empty round instead
    // of reading outside the rules.
    if (rule >= scenario_.replies.size())
        return out;
    // The step has to come before the replies are built, or the round would repeat what the last
    // one told.
    if (const auto walk = walks_.find(rule); walk != walks_.end())
        walk->second.step(nowMilliseconds);
    for (const WireTemplate& reply : answersOf(rule))
        out.push_back(buildMessage(reply, placeholders_));
    return out;
}

// Scenario rules take precedence even over built-in types such as logon. A rule that answers a
// logon replaces logon altogether: the passwords are not checked and the connection is not marked
// as logged on.
ScriptOutput PlatformScript::answer(ConnectionState& connection, const Message& request) {
    ScriptOutput out;
    if (scriptedReplies(connection, request, out))
        return out;
    // Negative types can match a scenario rule above but have no built-in answer. Without this
    // check the cast would turn -1 into 65535 and look that up.
    if (request.type() < 0)
        return out;
    const auto type = messageIDFromRaw(static_cast<uint16_t>(request.type()));
    // An id that is not known gets an empty output rather than a reject.
    if (!type)
        return out;
    switch (*type) {
    case MessageID::hello: return hello(connection, request);
    case MessageID::logon: return logon(connection, request);
    case MessageID::logout: out.close = true; return out;
    case MessageID::ping: return ping(request);
    case MessageID::refreshToken:
        if (connection.role == SimRole::entryPoint)
            return refresh(request);
        return out;
    case MessageID::initDataRequest: return initialData(connection);
    case MessageID::changePassword: return changePassword(connection, request);
    case MessageID::recoveryPassword: return recoverPassword(connection, request);
    case MessageID::changeRecoveryPassword: return changeRecoveryPassword(connection, request);
    case MessageID::oneTimePasswordMessage: return oneTimePassword(connection, request);
    case MessageID::tradingUnlock: return tradingUnlock(connection, request);
    case MessageID::YTMRequest: return yieldToMaturity(connection, request);
    case MessageID::instrumentListRequest:
    case MessageID::instrumentStrikesRequest:
        // Searches of a logged-on trade connection, from the scenario's instruments.
        if (connection.role == SimRole::tradeNode && connection.loggedOn)
            out.replies = catalogue_.answer(request, placeholders_);
        return out;
    default: return out;
    }
}

// The first rule in scenario order that fits wins and the rest are not looked at, so specific
// rules must stand before general ones. The result tells whether a rule matched, not whether it
// replied: a rule with no replies silences the built-in answer.
bool PlatformScript::scriptedReplies(const ConnectionState& connection, const Message& request,
                                     ScriptOutput& out) const {
    for (std::size_t index = 0; index < scenario_.replies.size(); ++index) {
        const ReplyRule& rule = scenario_.replies[index];
        if (rule.request != request.type() || (rule.role && *rule.role != connection.role))
            continue;
        // The type was compared above, so the match is given none and tests just the rule's field
        // conditions.
        if (!MessageMatch{std::nullopt, rule.when}.matches(request))
            continue;
        // Subscribing does not delay the first answer: the replies below go out at once, and the
        // period governs the rounds that follow.
        if (rule.every)
            out.subscribeTimed = ScriptOutput::TimedSubscription{index, rule.every->period};
        for (const WireTemplate& reply : answersOf(index)) {
            auto message = buildMessage(reply, placeholders_);
            copyRequestId(request, *message);
            out.replies.push_back(std::move(message));
            // A logout ends the connection once it is written.
            if (reply.type == rawValue(MessageID::logout))
                out.close = true;
        }
        return true;
    }
    return false;
}

ScriptOutput PlatformScript::yieldToMaturity(const ConnectionState& connection, const Message& request) {
    ScriptOutput out;
    const auto instrumentID = getInt32(request, FieldID::instrumentId);
    const auto routeID = getInt32(request, FieldID::routeId);
    if (connection.role != SimRole::tradeNode || !connection.loggedOn || !instrumentID || !routeID)
        return out;
    float base = 0;
    for (const WireTemplate& message : scenario_.transfer) {
        // The id asked for is known to be set here, so a record without an instrument id cannot
        // equal it. The first record with the id decides, and the route is not compared.
        if (message.type == static_cast<int32_t>(rawValue(MessageID::instrument)) &&
            message.value<int32_t>(FieldID::instrumentId) == instrumentID) {
            base = message.value<float>(FieldID::yieldRateValue).value_or(0.0f);
            break;
        }
    }
    // Counted by instrument across routes and connections, so two clients asking for the same one
    // share the sequence.
    const int answered = ++yieldRequests_[*instrumentID];
    auto reply = makeMessage(MessageID::YTM);
    setInt32(*reply, FieldID::instrumentId, *instrumentID);
    setInt32(*reply, FieldID::routeId, *routeID);
    setFloat(*reply, FieldID::yieldRateValue, base + 0.05f * static_cast<float>(answered));
    copyRequestId(request, *reply);
    out.replies.push_back(std::move(reply));
    return out;
}

// Tells the client how to protect its password. credentialLogon encrypts with the same mode and
// key from the scenario, so what is sent here and what is used there must stay the same.
ScriptOutput PlatformScript::hello(ConnectionState& connection, const Message& request) const {
    // A hello without the field leaves the connection's limit as it was.
    if (auto clientMax = getInt32(request, FieldID::maxFieldIndex))
        connection.maxFieldID = *clientMax;
    auto reply = makeMessage(MessageID::hello);
    copyRequestId(request, *reply);
    setInt64(*reply, FieldID::id, scenario_.hello.passwordMode);
    setString(*reply, FieldID::password, scenario_.hello.passwordKey);
    setInt32(*reply, FieldID::maxFieldIndex, scenario_.hello.maxFieldIndex);
    setString(*reply, FieldID::protocolId, scenario_.hello.protocolId);
    ScriptOutput out;
    out.replies.push_back(std::move(reply));
    return out;
}

// Refuses with a message and then closes; the reply is in the output along with the close flag,
// and the client tells the cases apart by code and text.
ScriptOutput PlatformScript::logout(int16_t errorCode, const std::string& text) {
    auto message = makeMessage(MessageID::logout);
    setInt16(*message, FieldID::errorCode, errorCode);
    setString(*message, FieldID::text, text);
    ScriptOutput out;
    out.replies.push_back(std::move(message));
    out.close = true;
    return out;
}

// A token is preferred to login and password wherever it is present. Credentials are accepted at
// the entry point alone; the other nodes need a token that the entry point issued.
ScriptOutput PlatformScript::logon(ConnectionState& connection, const Message& request) {
    if (auto token = getString(request, FieldID::accessToken))
        return tokenLogon(connection, request, *token);
    if (connection.role != SimRole::entryPoint)
        return logout(kLogoutOther, kUnknownTokenText);
    return credentialLogon(connection, request);
}

ScriptOutput PlatformScript::credentialLogon(ConnectionState& connection, const Message& request) {
    const std::string login = getString(request, FieldID::login).value_or(std::string());
    const ScenarioUser* user = scenario_.user(login);
    // A user scripted to be refused is turned away before the password is looked at, so a wrong
    // password gets the same logout as the right one.
    if (user && user->logout) {
        ScriptOutput out;
        out.replies.push_back(buildMessage(*user->logout, placeholders_));
        out.close = true;
        return out;
    }
    // The client protects the password with the mode and key of the hello reply;
    // protecting the known password the same way must give the same text.
    bool passwordMatches = false;
    // Read from users_ and not from the scenario's user, so that a password changed earlier in the
    // run counts.
    const std::string* current = user ? users_.password(user->login) : nullptr;
    if (user && current) {
        const auto expected =
            PasswordEncryptor::encrypt(*current, scenario_.hello.passwordKey, scenario_.hello.passwordMode);
        const auto given = getString(request, FieldID::password);
        passwordMatches = expected && given && sameSecret(*expected, *given);
    }
    // An unknown login and a wrong password end in the same reply. Past this point user is not
    // null, since a match requires one.
    if (!passwordMatches)
        return logout(kLogoutWrongCredentials, kWrongPasswordText);

    if (user->verification) {
        const ScenarioUser::Verification& verification = *user->verification;
        const auto code = getString(request, FieldID::verificationPassword);
        // The password was right but the code is still to come: the reply names what is asked for,
        // without session or tokens, and the connection stays open and not logged on. The client
        // then sends a second logon, which goes through the password check again, this time with
        // the code.
        if (!code) {
            auto reply = makeMessage(MessageID::logon);
            if (verification.needVerificationPassword)
                setBool(*reply, FieldID::needVerificationPassword, true);
            // Zero means no type, and the field is left out rather than sent as 0.
            if (verification.twoFactorAuthType != 0)
                setInt8(*reply, FieldID::twoFactorAuthType, verification.twoFactorAuthType);
            if (verification.description)
                setString(*reply, FieldID::verificationDescription, *verification.description);
            if (verification.verificationType)
                setString(*reply, FieldID::verificationType, *verification.verificationType);
            if (verification.tokenId)
                setString(*reply, FieldID::tokenId, *verification.tokenId);
            ScriptOutput out;
            out.replies.push_back(std::move(reply));
            return out;
        }
        if (!sameSecret(*code, verification.code))
            return logout(kLogoutWrongCredentials, kWrongVerificationText);
    }
    // An expired password does not stop the logon; it just sets a flag on the reply.
    return logonSucceeded(connection, request, user->login, user->userId,
                          users_.passwordExpired(user->login));
}

// The condition for changing or recovering a password before logon. It stops holding as soon as
// the connection has logged on.
bool PlatformScript::servesWithoutLogon(const ConnectionState& connection) const {
    return connection.role == SimRole::entryPoint && !connection.loggedOn && connection.secure;
}

// Both limits are allowed lengths: with limits 6 and 10, lengths 6 to 10 give 0, 5 gives 3 and 11
// gives 12. The length is in bytes, so a character that takes two bytes in UTF-8 counts twice.
int8_t PlatformScript::lengthStatus(const std::string& password) const {
    const auto length = static_cast<int64_t>(password.size());
    if (length < scenario_.passwordRules.minLength)
        return 3;
    if (length > scenario_.passwordRules.maxLength)
        return 12;
    return 0;
}

namespace {

// Statuses 3 and 12 are those of lengthStatus and bring along the limit that was missed, so the
// client can name it. If those numbers change, they must change in both places.
std::shared_ptr<Message> passwordAnswer(MessageID type, int8_t status, const PasswordRules& rules) {
    auto reply = makeMessage(type);
    setInt8(*reply, FieldID::changePasswordStatus, status);
    if (status == 3)
        setInt32(*reply, FieldID::minPasswordLength, rules.minLength);
    if (status == 12)
        setInt32(*reply, FieldID::maxPasswordLength, rules.maxLength);
    return reply;
}

} // namespace

// Serves two cases, a user not yet logged on at the entry point and a logged-on user at the trade
// node; elsewhere the connection is closed without a reply. Unlike at logon, the passwords are
// compared as they arrive, without PasswordEncryptor, and both cases require a secure connection.
ScriptOutput PlatformScript::changePassword(const ConnectionState& connection, const Message& request) {
    ScriptOutput out;
    // A logged-on user changes his own password over his trade connection.
    const bool ownChange = connection.role == SimRole::tradeNode && connection.loggedOn && connection.secure;
    if (!servesWithoutLogon(connection) && !ownChange) {
        out.close = true;
        return out;
    }
    const auto userId = getInt32(request, FieldID::userId);
    const auto current = getString(request, FieldID::password);
    const auto next = getString(request, FieldID::newPassword);
    // A request that lacks a field is malformed rather than refused: it gets a business reject and
    // the connection stays open.
    if (!userId || !current || !next) {
        auto reject = makeMessage(MessageID::businessReject);
        setInt16(*reject, FieldID::errorCode, 0);
        setString(*reject, FieldID::text, "The password change lacks a field");
        copyRequestId(request, *reject);
        out.replies.push_back(std::move(reject));
        return out;
    }
    int8_t status = 0;
    // Several logins may share a user id: a logged-on change is the connection's own login's.
    const std::optional<std::string> login =
        ownChange
            ? (*userId == connection.userId ? std::optional<std::string>(connection.login) : std::nullopt)
            : users_.loginOf(*userId);
    // No login leaves this null. That happens for an unknown user id and also when a logged-on
    // user names an id other than his own; both end in status 11.
    const std::string* stored = login ? users_.password(*login) : nullptr;
    // The order decides which status is told: 11 without a stored password, 28 when the current
    // one is wrong, 9 when the new one repeats it, and the length last. A new password that is
    // both too short and unchanged thus gets 9, not 3.
    if (!stored)
        status = 11;
    else if (!sameSecret(*stored, *current))
        status = 28;
    else if (sameSecret(*stored, *next))
        status = 9;
    else
        status = lengthStatus(*next);
    // Status 0 implies that a stored password was found, so login holds a value here.
    if (status == 0)
        users_.setPassword(*login, *next);
    out.replies.push_back(passwordAnswer(MessageID::changePassword, status, scenario_.passwordRules));
    copyRequestId(request, *out.replies.back());
    return out;
}

// First step of a recovery: checks that login and email belong together and changes nothing. The
// key for the second step is the one in the scenario, so no key is made here.
ScriptOutput PlatformScript::recoverPassword(const ConnectionState& connection,
                                             const Message& request) const {
    ScriptOutput out;
    if (!servesWithoutLogon(connection)) {
        out.close = true;
        return out;
    }
    const std::string login = getString(request, FieldID::login).value_or(std::string());
    const std::string email = getString(request, FieldID::email).value_or(std::string());
    const ScenarioUser* user = scenario_.user(login);
    int8_t status = 0;
    // The user must be in the scenario and have a password in users_; a login that fails either
    // gets 11, while 10 is for a user without recovery data or with another email.
    if (!user || !users_.password(login))
        status = 11;
    else if (!user->recovery || user->recovery->email != email)
        status = 10;
    out.replies.push_back(passwordAnswer(MessageID::recoveryChangeResp, status, scenario_.passwordRules));
    return out;
}

// Second step of a recovery: the key takes the place of the current password. It is answered with
// the same message type as the first step, and status 8 stands for a key that does not fit or a
// user without recovery data.
ScriptOutput PlatformScript::changeRecoveryPassword(const ConnectionState& connection,
                                                    const Message& request) {
    ScriptOutput out;
    if (!servesWithoutLogon(connection)) {
        out.close = true;
        return out;
    }
    const std::string login = getString(request, FieldID::login).value_or(std::string());
    const std::string key = getString(request, FieldID::key).value_or(std::string());
    const std::string next = getString(request, FieldID::password).value_or(std::string());
    const ScenarioUser* user = scenario_.user(login);
    int8_t status = 0;
    // The key is checked before the length, so the length rules are told just to a client with the
    // right key.
    if (!user || !users_.password(login))
        status = 11;
    else if (!user->recovery || !sameSecret(user->recovery->key, key))
        status = 8;
    else
        status = lengthStatus(next);
    if (status == 0)
        users_.setPassword(login, next);
    out.replies.push_back(passwordAnswer(MessageID::recoveryChangeResp, status, scenario_.passwordRules));
    return out;
}

// Hands out the key with which the client must encrypt its trading password. It is kept on the
// connection for tradingUnlock, and asking again replaces the earlier key.
ScriptOutput PlatformScript::oneTimePassword(ConnectionState& connection, const Message& request) {
    ScriptOutput out;
    if (connection.role != SimRole::tradeNode || !connection.loggedOn)
        return out;
    // The connection id and a counter over the whole run keep the keys apart: the third key of the
    // run, asked for by connection 7, is sim-otp-7-3.
    connection.oneTimePassword =
        "sim-otp-" + std::to_string(connection.id) + "-" + std::to_string(++oneTimeKeys_);
    auto reply = makeMessage(MessageID::oneTimePasswordMessage);
    setString(*reply, FieldID::password, connection.oneTimePassword);
    setInt64(*reply, FieldID::id, scenario_.hello.passwordMode);
    copyRequestId(request, *reply);
    out.replies.push_back(std::move(reply));
    return out;
}

// Checks the trading password the way credentialLogon checks the logon password, but with the
// one-time key in place of the hello key. Ask for a key first: without one the answer is a
// refusal.
ScriptOutput PlatformScript::tradingUnlock(ConnectionState& connection, const Message& request) const {
    ScriptOutput out;
    if (connection.role != SimRole::tradeNode || !connection.loggedOn)
        return out;
    const ScenarioUser* user = scenario_.user(connection.login);
    bool unlocked = false;
    if (user && user->tradingPassword && !connection.oneTimePassword.empty()) {
        // The key must still be there for this encryption, which is why it is cleared after the
        // comparison and not before.
        const auto expected = PasswordEncryptor::encrypt(*user->tradingPassword, connection.oneTimePassword,
                                                         scenario_.hello.passwordMode);
        const auto given = getString(request, FieldID::password);
        unlocked = expected && given && sameSecret(*expected, *given);
    }
    // A key serves one attempt.
    connection.oneTimePassword.clear();
    auto reply = makeMessage(MessageID::tradingUnlockResponse);
    setBool(*reply, FieldID::tradingUnlocked, unlocked);
    setString(*reply, FieldID::text, unlocked ? "Trading unlocked" : "Trading password not valid");
    copyRequestId(request, *reply);
    out.replies.push_back(std::move(reply));
    return out;
}

// The grant names the user, so no login or password is needed. An expired password is not reported
// on this way in.
ScriptOutput PlatformScript::tokenLogon(ConnectionState& connection, const Message& request,
                                        const std::string& token) {
    const auto grant = tokens_.access(token);
    if (!grant)
        return logout(kLogoutOther, kUnknownTokenText);
    return logonSucceeded(connection, request, grant->login, grant->userId, false);
}

// Common end of both kinds of logon: builds the reply, then marks the connection as logged on.
// Callers must have checked the user already, as nothing is verified here.
ScriptOutput PlatformScript::logonSucceeded(ConnectionState& connection, const Message& request,
                                            const std::string& login, int32_t userId, bool passwordExpired) {
    const bool entry = connection.role == SimRole::entryPoint;
    // A missing mode counts as 0 and so has no trade bit. By the test at the end, mode 1 (quote)
    // gets its transfer ended at once, while mode 3 (quote and trade) gives 3 & 2 = 2 and waits
    // for the initial data request.
    const int32_t mode = getInt32(request, FieldID::connectionMode).value_or(0);
    auto reply = makeMessage(MessageID::logon);
    setString(*reply, FieldID::sessionId,
              "SIM-" + std::to_string(connection.id) + "-" + std::to_string(++sessions_));
    setInt32(*reply, FieldID::userId, userId);
    setString(*reply, FieldID::login, login);
    setInt32(*reply, FieldID::connectionMode, mode);
    if (entry) {
        // Issued at the entry point alone; the login and user id stored with the pair are what
        // tokenLogon gets back at the nodes.
        const TokenStore::Pair pair = tokens_.issue({login, userId});
        setString(*reply, FieldID::accessToken, pair.accessToken);
        setString(*reply, FieldID::refreshToken, pair.refreshToken);
        if (scenario_.tokens.accessLifetime)
            setInt64(*reply, FieldID::accessTokenLifeTime, *scenario_.tokens.accessLifetime);
        if (scenario_.tokens.refreshLifetime)
            setInt64(*reply, FieldID::refreshTokenLifeTime, *scenario_.tokens.refreshLifetime);
    }
    if (passwordExpired)
        setBool(*reply, FieldID::passwordExpired, true);
    // The scenario's own fields and groups (the cluster's nodes among them)
    // come last, so that they win where they name a field again.
    appendTemplate(*reply, entry ? scenario_.logonReply : scenario_.nodeLogonReply, placeholders_);
    // A user with a trading password logs on with trading locked.
    if (const ScenarioUser* user = scenario_.user(login); user && user->tradingUnlockLogic)
        setInt8(*reply, FieldID::tradingUnlockLogic, *user->tradingUnlockLogic);

    // Later requests rely on these: initialData selects records by userId, tradingUnlock finds the
    // user by login, and changePassword compares the userId.
    connection.loggedOn = true;
    connection.login = login;
    connection.userId = userId;
    connection.connectionMode = mode;

    ScriptOutput out;
    out.replies.push_back(std::move(reply));
    // A connection without the trade bit (a quote connection) asks for no
    // initial data: its (empty) transfer ends right after the logon. A history
    // connection has no transfer.
    if (!entry && connection.role != SimRole::historyNode && (mode & kModeTrade) == 0 &&
        scenario_.finishTransfer)
        out.replies.push_back(transferFinished());
    return out;
}

// Exchanges a refresh token for a new pair. A refusal is a business reject and leaves the
// connection open, unlike a refused logon.
ScriptOutput PlatformScript::refresh(const Message& request) {
    ScriptOutput out;
    const auto token = getString(request, FieldID::refreshToken);
    std::optional<TokenStore::Pair> pair;
    // With refuseRefresh set the store is not asked at all, so the scenario can refuse a token
    // without the store taking part.
    if (token && !scenario_.tokens.refuseRefresh)
        pair = tokens_.refresh(*token);
    if (!pair) {
        auto reject = makeMessage(MessageID::businessReject);
        setInt16(*reject, FieldID::errorCode, static_cast<int16_t>(kRejectRefreshTokenInvalidate));
        setString(*reject, FieldID::comment, kRefreshRefusedText);
        copyRequestId(request, *reject);
        out.replies.push_back(std::move(reject));
        return out;
    }
    auto reply = makeMessage(MessageID::refreshToken);
    setString(*reply, FieldID::accessToken, pair->accessToken);
    setString(*reply, FieldID::refreshToken, pair->refreshToken);
    // The lifetime of a refreshed token may differ from that of the first one; without its own
    // value the first one's is used, and with neither the field is left out.
    if (auto lifetime = scenario_.tokens.refreshedAccessLifetime ? scenario_.tokens.refreshedAccessLifetime
                                                                 : scenario_.tokens.accessLifetime)
        setInt64(*reply, FieldID::accessTokenLifeTime, *lifetime);
    if (scenario_.tokens.refreshLifetime)
        setInt64(*reply, FieldID::refreshTokenLifeTime, *scenario_.tokens.refreshLifetime);
    copyRequestId(request, *reply);
    out.replies.push_back(std::move(reply));
    return out;
}

// Chooses what to send but returns a count and a function instead of the messages, so the records
// of a large transfer are built one at a time as they are asked for.
ScriptOutput PlatformScript::initialData(const ConnectionState& connection) const {
    ScriptOutput out;
    // Data only for a logged-on user.
    if (!connection.loggedOn)
        return out;
    // The items of the user: those that name no users and those that name
    // it, less those the trade node's book has outdated.
    auto sent = std::make_shared<std::vector<std::size_t>>();
    std::set<int32_t> accounts;
    for (std::size_t index = 0; index < scenario_.transfer.size(); ++index) {
        const auto only = scenario_.transferRecipients.find(index);
        // An index without an entry is for everyone; one with an entry goes to the listed user ids
        // alone.
        if (only != scenario_.transferRecipients.end() && only->second.count(connection.userId) == 0)
            continue;
        const WireTemplate& record = scenario_.transfer[index];
        if (liveBook_.replaced && liveBook_.replaced(record))
            continue;
        // The accounts are gathered from the records this user receives, so the live book below
        // tells him of no others.
        if (record.type == rawValue(MessageID::accountStatus)) {
            if (const auto account = record.value<int32_t>(FieldID::accountId))
                accounts.insert(*account);
        }
        // Indexes are kept rather than records, which avoids copying the templates.
        sent->push_back(index);
    }
    // The book as it stands now, after the transfer's own records.
    auto live = std::make_shared<std::vector<std::shared_ptr<Message>>>(
        liveBook_.messages ? liveBook_.messages(accounts) : std::vector<std::shared_ptr<Message>>());
    const std::size_t items = sent->size();
    const std::size_t all = items + live->size();
    // With 5 records, 2 live messages and a finish, the count is 8: indexes 0 to 4 are records, 5
    // and 6 live messages, and 7 the end of the transfer.
    out.streamCount = all + (scenario_.finishTransfer ? 1 : 0);
    // Runs after this method has returned, so it shares ownership of both lists; it also holds
    // this, so the PlatformScript must outlive the stream. The live messages are those of the
    // moment of the request, and later changes do not enter them.
    out.stream = [this, items, all, sent, live](std::size_t index) {
        if (index >= all)
            return transferFinished();
        if (index >= items)
            return (*live)[index - items];
        const WireTemplate& record = scenario_.transfer[(*sent)[index]];
        return record.type == rawValue(MessageID::tradeSession)
                   ? buildMessage(dayOfToday(record), placeholders_)
                   : buildMessage(record, placeholders_);
    };
    return out;
}

// Sent from two places: as the last item of the initial data, and straight after the logon of a
// node connection without the trade bit.
std::shared_ptr<Message> PlatformScript::transferFinished() const {
    auto message = makeMessage(MessageID::property);
    setString(*message, FieldID::name, kTransferFinishedProperty);
    return message;
}

// Echoes the request's sequence id in the id field, so the client can tell which ping was
// answered. It needs no logon and serves every role.
ScriptOutput PlatformScript::ping(const Message& request) const {
    ScriptOutput out;
    auto reply = makeMessage(MessageID::ping);
    if (auto sequence = getInt64(request, FieldID::sequenceId))
        setInt64(*reply, FieldID::id, *sequence);
    out.replies.push_back(std::move(reply));
    return out;
}

} // namespace quantelo::sim
