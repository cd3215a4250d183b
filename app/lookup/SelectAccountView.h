#pragma once

#include "properties/model/AccountLookupSubType.h"
#include "properties/model/SessionLookups.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quantelo {

class LeftRighthButtonTextEdit;
struct Account;

// The account field of the order forms and the settings, in its least form: a
// text edit showing the chosen account with a button on its right. The list
// of accounts behind the button (by subtype) belongs to the look-up package;
// here an account is chosen through pick. Main thread only.
class SelectAccountView : public QWidget {
public:
    // The look-ups find the shown ids in the session's data cache.
    explicit SelectAccountView(SessionLookups lookups, QWidget* parent = nullptr);

    LeftRighthButtonTextEdit* accountField = nullptr;
    bool needRefreshAfterReconnect = true;
    bool singleSelection = true;
    AccountLookupSubType subtype = AccountLookupSubType::all;
    // Told of each pick (none when nothing was picked).
    std::function<void(std::shared_ptr<const Account>)> accountSelected;

    const std::vector<std::shared_ptr<const Account>>& accounts() const { return accounts_; }

    // Shows the accounts the session's cache holds among the ids (the alias,
    // else the name, else the number); unknown ids are left out. Unless
    // silent, the first shown account (or none) is told.
    void showAccount(const std::vector<std::int64_t>& ids, bool silent);
    // The user picked an account (or none): shown and told.
    void pick(std::shared_ptr<const Account> account);

private:
    void show(std::vector<std::shared_ptr<const Account>> accounts);

    std::vector<std::shared_ptr<const Account>> accounts_;
    SessionLookups lookups_;
};

} // namespace quantelo
