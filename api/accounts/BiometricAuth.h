#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class UserDefaults;

// The saved state of biometric unlock for one set of credentials. All records
// live as one JSON list in the user defaults under kDefaultsKey, each an object
// with "authId", "serverAlias", "activated" and "asked".
//
// Changing a field through its setter saves the record at once (replacing the
// stored record of the same authId, or adding it); a record with an empty
// authId is never stored. Two records are equal when their authIds are.
class BiometricAuth {
public:
    static constexpr const char* kDefaultsKey = "DUCGRqvzfvypPkc";

    // A record with the defaults ("", "", false, false) that saves to the
    // given defaults (the standard ones when none is given).
    BiometricAuth();
    explicit BiometricAuth(UserDefaults& defaults);

    const std::string& authId() const { return authId_; }
    const std::string& serverAlias() const { return serverAlias_; }
    bool activated() const { return activated_; }
    bool asked() const { return asked_; }
    void setAuthId(std::string authId);
    void setServerAlias(std::string serverAlias);
    void setActivated(bool activated);
    void setAsked(bool asked);

    friend bool operator==(const BiometricAuth& a, const BiometricAuth& b) { return a.authId_ == b.authId_; }

    // The stored records; empty when nothing is stored or the data is damaged
    // (a damaged list is reported to the system log).
    static std::vector<BiometricAuth> loadAll(UserDefaults& defaults);
    static std::vector<BiometricAuth> loadAll();
    static std::optional<BiometricAuth> find(const std::optional<std::string>& authId,
                                             UserDefaults& defaults);
    static std::optional<BiometricAuth> find(const std::optional<std::string>& authId);
    static std::vector<BiometricAuth> findAll(const std::string& serverAlias, UserDefaults& defaults);
    static std::vector<BiometricAuth> findAll(const std::string& serverAlias);
    // Replaces the stored record with the same authId, else appends; nothing
    // for an empty authId.
    static void save(const BiometricAuth& record, UserDefaults& defaults);
    static void save(const BiometricAuth& record);
    static void clearAll(UserDefaults& defaults);
    static void clearAll();

private:
    UserDefaults* defaults_;
    std::string authId_;
    std::string serverAlias_;
    bool activated_ = false;
    bool asked_ = false;
};

} // namespace quantelo
