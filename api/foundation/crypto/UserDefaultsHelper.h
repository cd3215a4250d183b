#pragma once

namespace quantelo {

class UserDefaults;

// The flags that the biometric check leaves in the user defaults.
class UserDefaultsHelper {
public:
    static constexpr const char* calledBioPolicyKey = "calledBioPolicyKey";
    static constexpr const char* biometricDateKey = "BiometricDate";

    // Whether a biometric check has been started at least once (missing reads
    // as false), in the standard user defaults or the given ones.
    static bool calledBioPolicy();
    static void setCalledBioPolicy(bool value);
    static bool calledBioPolicy(const UserDefaults& defaults);
    static void setCalledBioPolicy(bool value, UserDefaults& defaults);
};

} // namespace quantelo
