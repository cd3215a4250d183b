#include "lookup/SelectAccountView.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"

#include <QHBoxLayout>
#include <QStringList>

namespace quantelo {

namespace {

QString accountFieldText(const Account& account) {
    if (account.aliasName && !account.aliasName->empty()) {
        return QString::fromStdString(*account.aliasName);
    }
    return account.name.empty() ? QString::number(account.accountID) : QString::fromStdString(account.name);
}

} // namespace

SelectAccountView::SelectAccountView(SessionLookups lookups, QWidget* parent)
    : QWidget(parent), lookups_(std::move(lookups)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    accountField = new LeftRighthButtonTextEdit(this);
    accountField->useLeftButton = false;
    accountField->updateLayout();
    layout->addWidget(accountField);
}

void SelectAccountView::showAccount(const std::vector<std::int64_t>& ids, bool silent) {
    std::vector<std::shared_ptr<const Account>> found;
    if (const std::shared_ptr<DataCache> cache = lookups_.dataCache()) {
        for (std::int64_t id : ids) {
            if (auto account = cache->accountsDictionary.valueForKey(id); account && *account) {
                found.push_back(*account);
            }
        }
    }
    show(found);
    if (!silent && accountSelected) {
        accountSelected(accounts_.empty() ? nullptr : accounts_.front());
    }
}

void SelectAccountView::pick(std::shared_ptr<const Account> account) {
    show(account ? std::vector<std::shared_ptr<const Account>>{account}
                 : std::vector<std::shared_ptr<const Account>>{});
    if (accountSelected) {
        accountSelected(std::move(account));
    }
}

void SelectAccountView::show(std::vector<std::shared_ptr<const Account>> accounts) {
    accounts_ = std::move(accounts);
    QStringList texts;
    for (const auto& account : accounts_) {
        texts.push_back(accountFieldText(*account));
    }
    accountField->textEdit->setText(texts.join(QStringLiteral(", ")));
}

} // namespace quantelo
