/*
 * Keeps biometric-unlock records as one JSON text in the user defaults. Reading parses the whole
 * text through loadAll, and saving loads that list, replaces or adds one record and writes the
 * whole list back. The setters go through save, so each call rewrites the entire text, but only
 * once the record has an authId; values set before that wait in the object and go out with the
 * first save that has one. The overloads without a UserDefaults argument forward to the standard
 * defaults.
 */
#include "accounts/BiometricAuth.h"

#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace quantelo {

namespace {

void store(const std::vector<BiometricAuth>& records, UserDefaults& defaults) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& record : records) {
        list.push_back({{"authId", record.authId()},
                        {"serverAlias", record.serverAlias()},
                        {"activated", record.activated()},
                        {"asked", record.asked()}});
    }
    defaults.setString(list.dump(), BiometricAuth::kDefaultsKey);
}

} // namespace

BiometricAuth::BiometricAuth() : BiometricAuth(UserDefaults::standard()) {}

BiometricAuth::BiometricAuth(UserDefaults& defaults) : defaults_(&defaults) {}

// The save looks for the new id, so a record already stored under the previous id stays in the
// list beside this one.
void BiometricAuth::setAuthId(std::string authId) {
    authId_ = std::move(authId);
    save(*this, *defaults_);
}

void BiometricAuth::setServerAlias(std::string serverAlias) {
    serverAlias_ = std::move(serverAlias);
    save(*this, *defaults_);
}

void BiometricAuth::setActivated(bool activated) {
    activated_ = activated;
    save(*this, *defaults_);
}

void BiometricAuth::setAsked(bool asked) {
    asked_ = asked;
    save(*this, *defaults_);
}

std::vector<BiometricAuth> BiometricAuth::loadAll(UserDefaults& defaults) {
    const auto text = defaults.stringForKey(kDefaultsKey);
    if (!text) {
        return {};
    }
    std::vector<BiometricAuth> records;
    try {
        const auto list = nlohmann::json::parse(*text);
        if (!list.is_array()) {
            return {};
        }
        for (const auto& item : list) {
            BiometricAuth record(defaults);
            // A missing or mistyped text reads as "", a missing flag as false.
            const auto textOf = [&](const char* key) {
                // The iterator is compared with end() before it is read, and the type is checked
                // before get(), which would throw on a mismatch and cost the whole list instead of
                // one field.
                const auto found = item.find(key);
                return found != item.end() && found->is_string() ? found->get<std::string>() : std::string();
            };
            const auto flagOf = [&](const char* key) {
                const auto found = item.find(key);
                return found != item.end() && found->is_boolean() && found->get<bool>();
            };
            // One element that is not an object discards the whole list, the records read before
            // it included.
            if (!item.is_object()) {
                return {};
            }
            record.authId_ = textOf("authId");
            record.serverAlias_ = textOf("serverAlias");
            record.activated_ = flagOf("activated");
            record.asked_ = flagOf("asked");
            records.push_back(std::move(record));
        }
    } catch (const std::exception& error) {
        // Malformed text makes parse() throw; callers then see an empty list, and the next save
        // writes a fresh list over that text.
        writeToSystemLog(std::string("exception: ") + error.what());
        return {};
    }
    return records;
}

std::vector<BiometricAuth> BiometricAuth::loadAll() { return loadAll(UserDefaults::standard()); }

// The result is a copy bound to the same defaults, so calling a setter on it writes the change
// back to the store.
std::optional<BiometricAuth> BiometricAuth::find(const std::optional<std::string>& authId,
                                                 UserDefaults& defaults) {
    if (!authId) {
        return std::nullopt;
    }
    for (auto& record : loadAll(defaults)) {
        if (record.authId_ == *authId) {
            return record;
        }
    }
    return std::nullopt;
}

std::optional<BiometricAuth> BiometricAuth::find(const std::optional<std::string>& authId) {
    return find(authId, UserDefaults::standard());
}

std::vector<BiometricAuth> BiometricAuth::findAll(const std::string& serverAlias, UserDefaults& defaults) {
    auto records = loadAll(defaults);
    records.erase(
        std::remove_if(records.begin(), records.end(),
                       [&](const BiometricAuth& record) { return record.serverAlias_ != serverAlias; }),
        records.end());
    return records;
}

std::vector<BiometricAuth> BiometricAuth::findAll(const std::string& serverAlias) {
    return findAll(serverAlias, UserDefaults::standard());
}

void BiometricAuth::save(const BiometricAuth& record, UserDefaults& defaults) {
    if (record.authId_.empty()) {
        return;
    }
    auto records = loadAll(defaults);
    // Equality compares the authId alone, so this finds the stored record of the same credentials
    // even when its other fields differ.
    const auto same = std::find(records.begin(), records.end(), record);
    if (same != records.end()) {
        *same = record;
    } else {
        records.push_back(record);
    }
    store(records, defaults);
}

void BiometricAuth::save(const BiometricAuth& record) { save(record, UserDefaults::standard()); }

// Writes an empty JSON array instead of removing the key; loadAll reads it as no records.
void BiometricAuth::clearAll(UserDefaults& defaults) { store({}, defaults); }

void BiometricAuth::clearAll() { clearAll(UserDefaults::standard()); }

} // namespace quantelo
