#include "controls/inputs/TypedSecret.h"

#include "foundation/text/WipeSecret.h"

#include <QStringEncoder>

namespace quantelo {

TypedSecret::TypedSecret(const QString& typed) {
    if (typed.isEmpty()) {
        return;
    }
    // Room for the longest encoding, zeroed; the unused tail stays zero, so
    // the wipe of the encoded characters leaves nothing behind.
    QStringEncoder encoder(QStringEncoder::Utf8);
    utf8_.assign(static_cast<std::size_t>(encoder.requiredSpace(typed.size())), '\0');
    char* const end = encoder.appendToBuffer(utf8_.data(), typed);
    utf8_.resize(static_cast<std::size_t>(end - utf8_.data()));
}

TypedSecret::~TypedSecret() { wipeSecret(utf8_); }

void TypedSecret::moveInto(std::string& target) {
    wipeSecret(target);
    // Copied into a block of the target's own, of the characters' size: a
    // move or a swap would leave a short text's characters in this string.
    target.assign(utf8_.data(), utf8_.size());
    wipeSecret(utf8_);
}

void TypedSecret::moveInto(std::optional<std::string>& target) {
    wipeSecret(target);
    target.emplace();
    moveInto(*target);
}

} // namespace quantelo
