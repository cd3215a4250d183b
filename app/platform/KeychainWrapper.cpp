#include "platform/KeychainWrapper.h"

#include "foundation/concurrency/Mutex.h"
#include "foundation/text/Utf8.h"
#include "platform/XdgPaths.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace quantelo {

namespace {

constexpr std::string_view kKeychainNumberPrefix = "quantelo-number/";

// A number or flag as the tagged text stores it.
struct KeychainNumber {
    enum class Kind { integer, real, flag };
    Kind kind = Kind::integer;
    std::int64_t integer = 0;
    double real = 0;
};

std::string keychainNumberText(std::string_view tag, std::string_view value) {
    std::string text(kKeychainNumberPrefix);
    text.append(tag).append(":").append(value);
    return text;
}

template <class T>
std::string keychainCharsOf(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <class T>
bool keychainParseWhole(std::string_view text, T& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

std::optional<KeychainNumber> parseKeychainNumber(const std::optional<std::string>& stored) {
    if (!stored || !std::string_view(*stored).starts_with(kKeychainNumberPrefix)) {
        return std::nullopt;
    }
    const std::string_view body = std::string_view(*stored).substr(kKeychainNumberPrefix.size());
    const std::size_t colon = body.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view tag = body.substr(0, colon);
    const std::string_view value = body.substr(colon + 1);
    KeychainNumber number;
    if (tag == "int") {
        number.kind = KeychainNumber::Kind::integer;
        if (!keychainParseWhole(value, number.integer)) {
            return std::nullopt;
        }
    } else if (tag == "double") {
        number.kind = KeychainNumber::Kind::real;
        if (!keychainParseWhole(value, number.real)) {
            return std::nullopt;
        }
    } else if (tag == "float") {
        // Read at the precision it was written with, then widened.
        number.kind = KeychainNumber::Kind::real;
        float single = 0;
        if (!keychainParseWhole(value, single)) {
            return std::nullopt;
        }
        number.real = single;
    } else if (tag == "bool") {
        number.kind = KeychainNumber::Kind::flag;
        if (value != "true" && value != "false") {
            return std::nullopt;
        }
        number.integer = value == "true" ? 1 : 0;
    } else {
        return std::nullopt;
    }
    return number;
}

double keychainNumberAsDouble(const KeychainNumber& number) {
    return number.kind == KeychainNumber::Kind::real ? number.real : static_cast<double>(number.integer);
}

struct KeychainStoreSlot {
    Mutex mutex;
    std::shared_ptr<SecretServiceKeychain> keychain GUARDED_BY(mutex);
};

KeychainStoreSlot& keychainStoreSlot() {
    static KeychainStoreSlot slot;
    return slot;
}

} // namespace

KeychainWrapper::KeychainWrapper(std::string serviceName, std::optional<std::string> accessGroup)
    : serviceName_(std::move(serviceName)), accessGroup_(std::move(accessGroup)) {}

const KeychainWrapper& KeychainWrapper::defaultWrapper() {
    static const KeychainWrapper wrapper(xdg::kBundleIdentifier);
    return wrapper;
}

std::shared_ptr<SecretServiceKeychain> KeychainWrapper::makeKeychain(std::string schemaName,
                                                                     std::chrono::milliseconds timeout) {
    return std::make_shared<SecretServiceKeychain>(
        std::move(schemaName),
        std::vector<std::string>{kServiceAttribute, kAccountAttribute, kGenericAttribute, kClassAttribute,
                                 kAccessibleAttribute, kAccessGroupAttribute},
        timeout);
}

std::shared_ptr<SecretServiceKeychain> KeychainWrapper::keychain() {
    KeychainStoreSlot& slot = keychainStoreSlot();
    MutexLock lock(slot.mutex);
    if (!slot.keychain) {
        slot.keychain = makeKeychain(kSchemaName, std::chrono::seconds(10));
    }
    return slot.keychain;
}

std::shared_ptr<SecretServiceKeychain>
KeychainWrapper::setKeychain(std::shared_ptr<SecretServiceKeychain> keychain) {
    KeychainStoreSlot& slot = keychainStoreSlot();
    MutexLock lock(slot.mutex);
    return std::exchange(slot.keychain, std::move(keychain));
}

KeychainAttributes KeychainWrapper::makeQuery(const std::string& key, const Options& options) const {
    const KeychainItemOptions itemOptions = KeychainItemOptions::orDefault(options);
    KeychainAttributes query;
    query[kClassAttribute] = std::string(keychainItemClassText(itemOptions.itemClass));
    query[kAccessibleAttribute] = std::string(keychainItemAccessibilityText(itemOptions.itemAccessibility));
    query[kServiceAttribute] = serviceName_;
    if (accessGroup_) {
        query[kAccessGroupAttribute] = *accessGroup_;
    }
    query[kGenericAttribute] = key;
    query[kAccountAttribute] = key;
    return query;
}

std::string KeychainWrapper::labelFor(const std::string& key) const { return serviceName_ + " / " + key; }

KeychainStatus KeychainWrapper::copyData(const std::string& key, std::string& data,
                                         const Options& options) const {
    return keychain()->copyItem(makeQuery(key, options), data);
}

std::optional<std::string> KeychainWrapper::readData(const std::string& key, const Options& options) const {
    std::string data;
    if (copyData(key, data, options) != KeychainStatus::success) {
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> KeychainWrapper::readPersistentReference(const std::string& /*key*/,
                                                                    const Options& /*options*/) const {
    return std::nullopt;
}

bool KeychainWrapper::hasItem(const std::string& key, const Options& options) const {
    return readData(key, options).has_value();
}

std::optional<std::string> KeychainWrapper::readString(const std::string& key, const Options& options) const {
    std::optional<std::string> data = readData(key, options);
    if (!data || !isValidUtf8(*data)) {
        return std::nullopt;
    }
    return data;
}

std::optional<std::int64_t> KeychainWrapper::readInteger(const std::string& key,
                                                         const Options& options) const {
    const std::optional<KeychainNumber> number = parseKeychainNumber(readData(key, options));
    if (!number) {
        return std::nullopt;
    }
    if (number->kind != KeychainNumber::Kind::real) {
        return number->integer;
    }
    // A real number reads as its whole part; one beyond the integers as absent.
    const double whole = std::trunc(number->real);
    if (!std::isfinite(whole) || whole < -9223372036854775808.0 || whole >= 9223372036854775808.0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(whole);
}

std::optional<double> KeychainWrapper::readDouble(const std::string& key, const Options& options) const {
    const std::optional<KeychainNumber> number = parseKeychainNumber(readData(key, options));
    if (!number) {
        return std::nullopt;
    }
    return keychainNumberAsDouble(*number);
}

std::optional<float> KeychainWrapper::readFloat(const std::string& key, const Options& options) const {
    const std::optional<double> value = readDouble(key, options);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

std::optional<bool> KeychainWrapper::readBool(const std::string& key, const Options& options) const {
    const std::optional<KeychainNumber> number = parseKeychainNumber(readData(key, options));
    if (!number) {
        return std::nullopt;
    }
    return number->kind == KeychainNumber::Kind::real ? number->real != 0 : number->integer != 0;
}

bool KeychainWrapper::writeData(const std::string& data, const std::string& key,
                                const Options& options) const {
    const std::shared_ptr<SecretServiceKeychain> store = keychain();
    const KeychainAttributes query = makeQuery(key, options);
    switch (store->addItem(query, labelFor(key), data)) {
    case KeychainStatus::success: return true;
    case KeychainStatus::duplicateItem:
        // Replaced under the options it was written with, so that a second
        // write under other than the default options is not lost.
        return store->updateItem(query, labelFor(key), data) == KeychainStatus::success;
    case KeychainStatus::itemNotFound:
    case KeychainStatus::unavailable: break;
    }
    return false;
}

bool KeychainWrapper::writeString(const std::string& text, const std::string& key,
                                  const Options& options) const {
    if (!isValidUtf8(text)) {
        return false;
    }
    return writeData(text, key, options);
}

bool KeychainWrapper::writeInteger(std::int64_t value, const std::string& key, const Options& options) const {
    return writeData(keychainNumberText("int", keychainCharsOf(value)), key, options);
}

bool KeychainWrapper::writeFloat(float value, const std::string& key, const Options& options) const {
    return writeData(keychainNumberText("float", keychainCharsOf(value)), key, options);
}

bool KeychainWrapper::writeDouble(double value, const std::string& key, const Options& options) const {
    return writeData(keychainNumberText("double", keychainCharsOf(value)), key, options);
}

bool KeychainWrapper::writeBool(bool value, const std::string& key, const Options& options) const {
    return writeData(keychainNumberText("bool", value ? "true" : "false"), key, options);
}

bool KeychainWrapper::replaceData(const std::string& data, const std::string& key) const {
    return keychain()->updateItem(makeQuery(key), labelFor(key), data) == KeychainStatus::success;
}

bool KeychainWrapper::removeItem(const std::string& key) const {
    return keychain()->removeItem(makeQuery(key)) == KeychainStatus::success;
}

bool KeychainWrapper::removeAllItems() const {
    KeychainAttributes query;
    query[kClassAttribute] = std::string(keychainItemClassText(KeychainItemClass::genericPassword));
    query[kServiceAttribute] = serviceName_;
    if (accessGroup_) {
        query[kAccessGroupAttribute] = *accessGroup_;
    }
    return keychain()->removeMatching(query) == KeychainStatus::success;
}

void KeychainWrapper::removeItemsOfAllClasses() {
    const std::shared_ptr<SecretServiceKeychain> store = keychain();
    for (const KeychainItemClass itemClass : kAllKeychainItemClasses) {
        store->removeMatching({{kClassAttribute, std::string(keychainItemClassText(itemClass))}});
    }
}

} // namespace quantelo
