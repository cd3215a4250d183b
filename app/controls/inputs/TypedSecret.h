#pragma once

#include <QString>

#include <optional>
#include <string>

namespace quantelo {

// The UTF-8 of a secret typed in a field (a password, a verification code, a
// recovery key), for the calls that take std::string. The characters are
// encoded straight into the string's own block, with no intermediate buffer
// (QString::toStdString and toUtf8 free one unwiped), and the block is
// overwritten before it goes: when the TypedSecret ends, or the target it is
// handed to takes it. Main thread or any: it holds no shared state.
class TypedSecret {
public:
    explicit TypedSecret(const QString& typed);
    ~TypedSecret();
    TypedSecret(const TypedSecret&) = delete;
    TypedSecret& operator=(const TypedSecret&) = delete;

    const std::string& utf8() const { return utf8_; }

    // Hands the characters to `target` after overwriting its former ones;
    // this one keeps none.
    void moveInto(std::string& target);
    void moveInto(std::optional<std::string>& target);

private:
    std::string utf8_;
};

} // namespace quantelo
