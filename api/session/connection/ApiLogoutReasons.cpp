#include "session/connection/ApiLogoutReasons.h"

#include "foundation/locale/LanguageSwitch.h"
#include "session/connection/LogoutUserLockedParser.h"

#include <optional>
#include <string_view>

namespace quantelo {

namespace {

constexpr std::int64_t kAnyCode = -1;

enum class TextMatch { any, equals, beginsWith };

enum class ReasonForm {
    // The localized key.
    key,
    // The text when it is not empty, else the localized key.
    textOrKey,
    // The localized key followed directly by the last blank-separated word of the text.
    keyWithLastWord,
    // The text read by the user-locked parser.
    userLocked,
    // The text looked up as a key (itself when it has no entry).
    localizedText,
    // No logout: the activation is asked for.
    activation,
};

struct LogoutRow {
    std::int64_t code;
    TextMatch match;
    std::string_view text;
    // The row applies only with this value of showPasswordNotValidAttempt.
    std::optional<bool> attemptSetting;
    ReasonForm form;
    std::string_view key;
    bool needEvent;
};

constexpr std::string_view kWrongLoginText = "User/password combination is not valid.";
constexpr std::string_view kWrongCodeText = "Verification password not valid.";
constexpr std::string_view kAttemptText = "User/password combination for user";
constexpr std::string_view kBruteForceText = "User is locked after brute force!";
constexpr std::string_view kTokenNotFoundText = "Token object by accessTokenValue not found";

// The codes with a meaning of their own; a code they do not match (also 3 with
// another text) falls through to kOtherRows.
constexpr LogoutRow kCodeRows[] = {
    {0, TextMatch::any, {}, std::nullopt, ReasonForm::textOrKey, "SESSION_WAS_CLOSED_BY_SERVER", true},
    {1, TextMatch::any, {}, std::nullopt, ReasonForm::activation, {}, false},
    {2, TextMatch::any, {}, std::nullopt, ReasonForm::key, "WRONG_EMAIL_VERIFICATION", false},
    {3, TextMatch::equals, kWrongLoginText, std::nullopt, ReasonForm::key,
     "screen.login.WRONG_LOGIN_OR_PASSWORD", false},
    {3, TextMatch::equals, kWrongCodeText, std::nullopt, ReasonForm::key, "authentication.wrong.code", false},
    {3, TextMatch::beginsWith, kAttemptText, true, ReasonForm::keyWithLastWord,
     "br_LOGIN_PASSWORD_NOT_VALID_ATTEMPT", false},
    {3, TextMatch::beginsWith, kAttemptText, false, ReasonForm::key, "br_LOGIN_PASSWORD_NOT_VALID", false},
    {5, TextMatch::any, {}, std::nullopt, ReasonForm::userLocked, {}, false},
    {8, TextMatch::any, {}, std::nullopt, ReasonForm::key, "screen.login.WRONG_LOGIN_OR_PASSWORD", false},
    {9, TextMatch::any, {}, std::nullopt, ReasonForm::key, "screen.login.WRONG_LOGIN_OR_PASSWORD", false},
    {10, TextMatch::any, {}, std::nullopt, ReasonForm::key, "application_is_not_allowed_for_user", true},
};

// Every other code, first match wins.
constexpr LogoutRow kOtherRows[] = {
    {kAnyCode, TextMatch::equals, kBruteForceText, std::nullopt, ReasonForm::key,
     "br_USER_LOCKED_AFTER_BRUTE_FORSE", false},
    {6, TextMatch::any, {}, std::nullopt, ReasonForm::key, "LOGIN_MULTICONNECTION_POLICY_ERROR", true},
    {kAnyCode, TextMatch::equals, kTokenNotFoundText, std::nullopt, ReasonForm::key,
     "SESSION_WAS_CLOSED_BY_SERVER", true},
    {kAnyCode, TextMatch::any, {}, std::nullopt, ReasonForm::localizedText, {}, false},
};

bool matches(const LogoutRow& row, std::int64_t code, std::string_view text, bool showAttempt) {
    if (row.code != kAnyCode && row.code != code)
        return false;
    if (row.attemptSetting && *row.attemptSetting != showAttempt)
        return false;
    switch (row.match) {
    case TextMatch::any: return true;
    case TextMatch::equals: return text == row.text;
    case TextMatch::beginsWith: return text.starts_with(row.text);
    }
    return false;
}

std::string reasonLastWord(std::string_view text) {
    const std::size_t blank = text.rfind(' ');
    return std::string(blank == std::string_view::npos ? text : text.substr(blank + 1));
}

LogoutReason apply(const LogoutRow& row, std::int64_t code, const std::string& text) {
    LogoutReason result;
    result.needEvent = row.needEvent;
    result.errorCode = code;
    switch (row.form) {
    case ReasonForm::key: result.reason = localized(row.key); break;
    case ReasonForm::textOrKey: result.reason = text.empty() ? localized(row.key) : text; break;
    case ReasonForm::keyWithLastWord: result.reason = localized(row.key) + reasonLastWord(text); break;
    case ReasonForm::userLocked: result.reason = LogoutUserLockedParser::reason(text); break;
    case ReasonForm::localizedText: result.reason = localized(text); break;
    case ReasonForm::activation: result.asksForActivation = true; break;
    }
    return result;
}

} // namespace

LogoutReason logoutReason(std::int64_t errorCode, const std::string& text, bool showPasswordNotValidAttempt) {
    for (const LogoutRow& row : kCodeRows) {
        if (matches(row, errorCode, text, showPasswordNotValidAttempt))
            return apply(row, errorCode, text);
    }
    for (const LogoutRow& row : kOtherRows) {
        if (matches(row, errorCode, text, showPasswordNotValidAttempt))
            return apply(row, errorCode, text);
    }
    return apply(kOtherRows[std::size(kOtherRows) - 1], errorCode, text);
}

} // namespace quantelo
