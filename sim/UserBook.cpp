#include "sim/UserBook.h"

namespace quantelo::sim {

UserBook::UserBook(const std::vector<ScenarioUser>& users) {
    for (const ScenarioUser& user : users) {
        byLogin_[user.login] = Entry{user.password, user.passwordExpired};
        ids_.emplace_back(user.userId, user.login);
    }
}

const std::string* UserBook::password(std::string_view login) const {
    const auto found = byLogin_.find(login);
    return found == byLogin_.end() ? nullptr : &found->second.password;
}

bool UserBook::passwordExpired(std::string_view login) const {
    const auto found = byLogin_.find(login);
    return found != byLogin_.end() && found->second.expired;
}

std::optional<std::string> UserBook::loginOf(int32_t userId) const {
    for (const auto& [id, login] : ids_) {
        if (id == userId) {
            return login;
        }
    }
    return std::nullopt;
}

void UserBook::setPassword(std::string_view login, std::string password) {
    const auto found = byLogin_.find(login);
    if (found == byLogin_.end()) {
        return;
    }
    found->second.password = std::move(password);
    found->second.expired = false;
}

} // namespace quantelo::sim
