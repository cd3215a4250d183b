#include "foundation/text/SharedText.h"

namespace quantelo {

SharedText::SharedText(std::string text) : node_(new Node{{1}, std::move(text)}) {}

SharedText::SharedText(const std::optional<std::string>& text) {
    if (text) {
        node_ = new Node{{1}, *text};
    }
}

SharedText::SharedText(std::optional<std::string>&& text) {
    if (text) {
        node_ = new Node{{1}, std::move(*text)};
    }
}

const std::string& SharedText::value() const {
    if (!node_) {
        throw std::bad_optional_access();
    }
    return node_->text;
}

void SharedText::releaseNode() noexcept {
    // The last copy frees the text; the release ordering makes every use of
    // it by other copies happen before.
    if (node_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete node_;
    }
    node_ = nullptr;
}

} // namespace quantelo
