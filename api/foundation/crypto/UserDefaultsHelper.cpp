#include "foundation/crypto/UserDefaultsHelper.h"

#include "platform/UserDefaults.h"

namespace quantelo {

bool UserDefaultsHelper::calledBioPolicy() { return calledBioPolicy(UserDefaults::standard()); }

void UserDefaultsHelper::setCalledBioPolicy(bool value) {
    setCalledBioPolicy(value, UserDefaults::standard());
}

bool UserDefaultsHelper::calledBioPolicy(const UserDefaults& defaults) {
    return defaults.boolForKey(calledBioPolicyKey);
}

void UserDefaultsHelper::setCalledBioPolicy(bool value, UserDefaults& defaults) {
    defaults.setBool(value, calledBioPolicyKey);
}

} // namespace quantelo
