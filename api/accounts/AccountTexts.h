#pragma once

// The display texts that word an account. Like LocalizationUtils, each
// function returns the text of a localization key in the current display
// language.

#include <string>

namespace quantelo {

struct Account;

class AccountTexts {
public:
    AccountTexts() = delete;

    // The risk management's trading status: a stop reason wins over the
    // account's trading status.
    static std::string riskTradingStatusText(const Account& account);
};

} // namespace quantelo
