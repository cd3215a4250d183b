#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace quantelo {

// A growable array, read like a const std::vector, whose first storage can be
// lent by whoever allocated its owner: a received message and its records then
// live in one allocation. Growing past the lent room moves the elements to the
// heap, as a vector would. The lent storage is never freed here.
template <typename T>
class LentArray {
public:
    using value_type = T;
    using size_type = std::size_t;
    using const_iterator = const T*;
    using iterator = T*;

    LentArray() = default;
    LentArray(const LentArray&) = delete;
    LentArray& operator=(const LentArray&) = delete;
    ~LentArray() {
        clear();
        releaseHeap();
    }

    // Takes room for `capacity` elements that outlives this array. Only while it
    // holds no storage of its own.
    void lend(void* storage, size_type capacity) noexcept {
        if (data_ == nullptr) {
            data_ = static_cast<T*>(storage);
            capacity_ = capacity;
            owned_ = false;
        }
    }

    size_type size() const noexcept { return size_; }
    size_type capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    const T* data() const noexcept { return data_; }
    T* data() noexcept { return data_; }
    const T* begin() const noexcept { return data_; }
    const T* end() const noexcept { return data_ + size_; }
    T* begin() noexcept { return data_; }
    T* end() noexcept { return data_ + size_; }
    const T& operator[](size_type i) const noexcept { return data_[i]; }
    T& operator[](size_type i) noexcept { return data_[i]; }
    const T& front() const noexcept { return data_[0]; }
    const T& back() const noexcept { return data_[size_ - 1]; }
    T& back() noexcept { return data_[size_ - 1]; }

    void reserve(size_type count) {
        if (count > capacity_) {
            moveTo(count);
        }
    }

    template <typename... Args>
    T& emplace_back(Args&&... args) {
        if (size_ == capacity_) [[unlikely]] {
            moveTo(capacity_ < 4 ? 4 : capacity_ * 2);
        }
        T* slot = ::new (static_cast<void*>(data_ + size_)) T(std::forward<Args>(args)...);
        ++size_;
        return *slot;
    }
    // Inserts before `position`, shifting the later elements.
    T& insert(const T* position, T value) {
        const auto at = static_cast<size_type>(position - data_);
        emplace_back(std::move(value));
        for (size_type i = size_ - 1; i > at; --i) {
            std::swap(data_[i], data_[i - 1]);
        }
        return data_[at];
    }
    void pop_back() noexcept {
        --size_;
        destroy(data_[size_]);
    }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    void push_back(const T& value) { emplace_back(value); }

    void clear() noexcept {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (size_type i = 0; i < size_; ++i) {
                destroy(data_[i]);
            }
        }
        size_ = 0;
    }

    // The elements of `from`, moved in; what was held before is dropped.
    void assign(std::vector<T>&& from) {
        clear();
        reserve(from.size());
        for (T& element : from) {
            emplace_back(std::move(element));
        }
    }

private:
    // Elements that can tell they hold nothing to release (ownsResources())
    // are left as they are then: ending their lifetime needs no call.
    static void destroy(T& element) noexcept {
        if constexpr (requires(const T& e) { e.ownsResources(); }) {
            if (!element.ownsResources()) {
                return;
            }
        }
        element.~T();
    }

    void moveTo(size_type capacity) {
        T* fresh = std::allocator<T>().allocate(capacity);
        for (size_type i = 0; i < size_; ++i) {
            ::new (static_cast<void*>(fresh + i)) T(std::move(data_[i]));
            data_[i].~T();
        }
        releaseHeap();
        data_ = fresh;
        capacity_ = capacity;
        owned_ = true;
    }
    void releaseHeap() noexcept {
        if (owned_ && data_) {
            std::allocator<T>().deallocate(data_, capacity_);
        }
    }

    T* data_ = nullptr;
    size_type size_ = 0;
    size_type capacity_ = 0;
    bool owned_ = false;
};

} // namespace quantelo
