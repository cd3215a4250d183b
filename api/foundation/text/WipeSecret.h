#pragma once

#include <optional>
#include <string>

namespace quantelo {

// Overwrites a secret's characters before letting the string go, so that the
// text does not stay in freed memory.
inline void wipeSecret(std::string& secret) {
    volatile char* data = secret.data();
    for (std::size_t index = 0; index < secret.size(); ++index) {
        data[index] = '\0';
    }
    secret.clear();
    secret.shrink_to_fit();
}

inline void wipeSecret(std::optional<std::string>& secret) {
    if (secret) {
        wipeSecret(*secret);
        secret.reset();
    }
}

// A secret a callback carries (a lambda's capture, a queued task): each copy
// is wiped when it goes, however the callback ends (run, dropped, never
// run). A move copies and wipes the source: a moved string keeps a short
// text in its own buffer.
class HeldSecret {
public:
    HeldSecret() = default;
    explicit HeldSecret(const std::string& text) : text_(text) {}
    explicit HeldSecret(const std::optional<std::string>& text) : text_(text) {}
    HeldSecret(const HeldSecret& other) : text_(other.text_) {}
    HeldSecret(HeldSecret&& other) : text_(other.text_) { wipeSecret(other.text_); }
    HeldSecret& operator=(const HeldSecret&) = delete;
    HeldSecret& operator=(HeldSecret&&) = delete;
    ~HeldSecret() { wipeSecret(text_); }

    const std::optional<std::string>& text() const { return text_; }

private:
    std::optional<std::string> text_;
};

} // namespace quantelo
