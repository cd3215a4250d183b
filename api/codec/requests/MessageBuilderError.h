#pragma once

#include <stdexcept>
#include <string>

namespace quantelo {

// Why MessageBuilder refused to build a request. Thrown by the builder; the
// request is not built and nothing was sent.
class MessageBuilderError : public std::runtime_error {
public:
    enum class Code {
        // A password or token would travel in the clear over a connection
        // without TLS.
        secretInClear,
        // A value does not fit the width of its field.
        valueOutOfRange,
        // A trading request lacks an input it needs (instrument, expiry date,
        // positions, the stored order's account or instrument).
        missingInput,
    };

    MessageBuilderError(Code code, const std::string& what) : std::runtime_error(what), code_(code) {}

    Code code() const noexcept { return code_; }

private:
    Code code_;
};

} // namespace quantelo
