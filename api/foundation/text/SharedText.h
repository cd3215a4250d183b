#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace quantelo {

// An optional text held as one pointer: copies share one immutable string,
// counted from any thread, so that a record carrying many texts that are
// mostly absent, or the same as its neighbours', stays small. It answers the
// part of std::optional<std::string>'s interface its readers use and turns
// into one where that is wanted. An empty text is a value, distinct from none.
class SharedText {
public:
    SharedText() noexcept = default;
    SharedText(std::nullopt_t) noexcept {}
    SharedText(std::string text);
    SharedText(const char* text) : SharedText(std::string(text)) {}
    SharedText(const std::optional<std::string>& text);
    SharedText(std::optional<std::string>&& text);
    SharedText(const SharedText& other) noexcept : node_(other.node_) { retain(); }
    SharedText(SharedText&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    SharedText& operator=(const SharedText& other) noexcept {
        SharedText(other).swap(*this);
        return *this;
    }
    SharedText& operator=(SharedText&& other) noexcept {
        SharedText(std::move(other)).swap(*this);
        return *this;
    }
    ~SharedText() { release(); }

    void swap(SharedText& other) noexcept { std::swap(node_, other.node_); }

    bool has_value() const noexcept { return node_ != nullptr; }
    explicit operator bool() const noexcept { return node_ != nullptr; }
    // The text; the value must be present, as with std::optional.
    const std::string& operator*() const noexcept { return node_->text; }
    const std::string* operator->() const noexcept { return &node_->text; }
    // The text; throws std::bad_optional_access without one.
    const std::string& value() const;
    std::string value_or(std::string fallback) const { return node_ ? node_->text : std::move(fallback); }
    void reset() noexcept { SharedText().swap(*this); }

    operator std::optional<std::string>() const {
        return node_ ? std::optional<std::string>(node_->text) : std::nullopt;
    }

    // The same text (or both none); copies of one text compare without
    // reading it.
    friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
        return a.node_ == b.node_ || (a.node_ && b.node_ && a.node_->text == b.node_->text);
    }
    friend bool operator==(const SharedText& a, const std::optional<std::string>& b) noexcept {
        return a.node_ ? b && a.node_->text == *b : !b;
    }
    friend bool operator==(const SharedText& a, const std::string& b) noexcept {
        return a.node_ && a.node_->text == b;
    }
    friend bool operator==(const SharedText& a, const char* b) noexcept {
        return a.node_ && a.node_->text == b;
    }
    friend bool operator==(const SharedText& a, std::nullopt_t) noexcept { return !a.node_; }

private:
    struct Node {
        std::atomic<std::uint32_t> references{1};
        std::string text;
    };

    void retain() const noexcept {
        if (node_) {
            node_->references.fetch_add(1, std::memory_order_relaxed);
        }
    }
    void release() noexcept {
        if (node_) {
            releaseNode();
        }
    }
    void releaseNode() noexcept;

    Node* node_ = nullptr;
};

} // namespace quantelo
