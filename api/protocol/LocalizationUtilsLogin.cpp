#include "protocol/LocalizationUtils.h"

#include "foundation/locale/LanguageSwitch.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtilsFormat.h"

namespace quantelo {

namespace {

bool textContains(std::string_view text, std::string_view phrase) {
    return text.find(phrase) != std::string_view::npos;
}

// The last blank-separated word; empty when the text has none.
std::string_view loginLastWord(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    if (end == std::string_view::npos)
        return {};
    const auto blank = text.find_last_of(' ', end);
    const auto start = blank == std::string_view::npos ? 0 : blank + 1;
    return text.substr(start, end + 1 - start);
}

} // namespace

std::string LocalizationUtils::loginFailureText(std::optional<std::string_view> reply,
                                                const LocalizationSettings& wording) {
    if (!reply)
        return localized("connection.alert.unableToConnect");
    const std::string_view text = *reply;
    if (text == "Data stream failure")
        return localized("screen.login.dataStreamFailure");
    if (text == "terminal type error")
        return localized("screen.login.wrong_terminal");
    if (textContains(text, "User/password combination is not valid. Attempt")) {
        if (!wording.showPasswordNotValidAttempt())
            return localized("br_LOGIN_PASSWORD_NOT_VALID");
        const auto blank = text.find_last_of(' ');
        if (blank == std::string_view::npos)
            return std::string(text);
        // The server's part is an argument of the format, never the format.
        return localizedFormat("screen.login.user_password_combination_is_not_valid_attempt",
                               {text.substr(blank)});
    }
    if (text == "User/password combination is not valid")
        return localized("screen.login.WRONG_LOGIN_OR_PASSWORD");
    if (textContains(text, "User/password combination for user"))
        return localized("screen.login.br_LOGIN_PASSWORD_NOT_VALID_ATTEMPT") + " " +
               std::string(loginLastWord(text));
    if (text == "Session was closed by server")
        return localized("Session was closed by server");
    if (text == "Login/password combination is not valid")
        return localized("screen.login.WRONG_LOGIN_OR_PASSWORD");
    if (text == "Session was closed due to user's multi-connection policy rules")
        return localized("screen.login.multi.connection.policy");
    return std::string(text);
}

std::string LocalizationUtils::verificationText(VerificationType type) {
    const auto additional = [](std::string_view kindKey) {
        return localizedFormat("additional_verification", {localized(kindKey)});
    };
    switch (type) {
    case VerificationType::AUTH_TYPE_NONE: return localized("VERIFICATION_TITLE");
    case VerificationType::AUTH_TYPE_SMS_ONE_TIME_PASS: return additional("type_sms_one_time_pass");
    case VerificationType::AUTH_TYPE_EMAIL_ONE_TIME_PASS: return additional("email_onetime_pass");
    case VerificationType::AUTH_TYPE_FIXED_PASS: return additional("fixed_pass");
    case VerificationType::AUTH_TYPE_TOKEN: return additional("a2ft_token");
    case VerificationType::AUTH_TYPE_SMS_PLUS_EMAIL_ONE_TIME_PASS:
        return additional("a2ft_sms_email_one_time_pass");
    case VerificationType::VERIFICATION_DIALOG_TYPE:
    case VerificationType::ACTIVATION_DIALOG_TYPE: return localized("authentification_need_activation");
    }
    return {};
}

} // namespace quantelo
