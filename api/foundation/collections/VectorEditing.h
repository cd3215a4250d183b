#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace quantelo {

// Small pure edits and lookups on std::vector.

// Removes the first element equal to the given one and returns it; nothing when
// none is equal.
template <typename T>
std::optional<T> removeElement(std::vector<T>& array, const T& element) {
    auto found = std::find(array.begin(), array.end(), element);
    if (found == array.end()) {
        return std::nullopt;
    }
    std::optional<T> removed(std::move(*found));
    array.erase(found);
    return removed;
}

// Removes the first element that is the very same object as the given one
// (identity, not equality) and returns it.
template <typename T>
std::optional<std::shared_ptr<T>> removeFirstIdenticalTo(std::vector<std::shared_ptr<T>>& array,
                                                         const T* object) {
    auto found =
        std::find_if(array.begin(), array.end(), [object](const auto& e) { return e.get() == object; });
    if (found == array.end()) {
        return std::nullopt;
    }
    std::optional<std::shared_ptr<T>> removed(std::move(*found));
    array.erase(found);
    return removed;
}

// Appends the element when one is given.
template <typename T>
void appendIfPresent(std::vector<T>& array, std::optional<T> element) {
    if (element) {
        array.push_back(std::move(*element));
    }
}

// The element at the index, or nothing for a negative index or one not below the
// count.
template <typename T>
std::optional<T> elementAt(const std::vector<T>& array, std::ptrdiff_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) {
        return std::nullopt;
    }
    return array[static_cast<std::size_t>(index)];
}

// The elements whose positions are listed, in the array's own order, each once;
// positions outside the array are skipped.
template <typename T, typename Positions>
std::vector<T> elementsAt(const std::vector<T>& array, const Positions& positions) {
    std::vector<bool> wanted(array.size(), false);
    for (auto p : positions) {
        if (p >= 0 && static_cast<std::size_t>(p) < array.size()) {
            wanted[static_cast<std::size_t>(p)] = true;
        }
    }
    std::vector<T> result;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (wanted[i]) {
            result.push_back(array[i]);
        }
    }
    return result;
}

// The positions, in increasing order, of the elements that the sequence contains.
template <typename T, typename Sequence>
std::vector<std::size_t> offsetsOfElementsIn(const std::vector<T>& array, const Sequence& sequence) {
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (std::find(std::begin(sequence), std::end(sequence), array[i]) != std::end(sequence)) {
            offsets.push_back(i);
        }
    }
    return offsets;
}

// Moves the first element equal to the given one so that it ends at the
// destination index; neighbours are exchanged, otherwise the elements in between
// shift by one toward its former place. Nothing when the element is absent or
// the destination is outside the array.
template <typename T>
void moveElement(std::vector<T>& array, const T& element, std::size_t destination) {
    auto found = std::find(array.begin(), array.end(), element);
    if (found == array.end() || destination >= array.size()) {
        return;
    }
    auto from = static_cast<std::size_t>(found - array.begin());
    if (from == destination) {
        return;
    }
    if (from + 1 == destination || destination + 1 == from) {
        std::swap(array[from], array[destination]);
        return;
    }
    T moved = std::move(array[from]);
    array.erase(array.begin() + static_cast<std::ptrdiff_t>(from));
    array.insert(array.begin() + static_cast<std::ptrdiff_t>(destination), std::move(moved));
}

// Objects that can make an independent copy of themselves (their copy
// constructor does).
template <typename T>
concept Copying = std::copy_constructible<T>;

// A new array holding an independent copy of every object, in order.
template <Copying T>
std::vector<std::shared_ptr<T>> clone(const std::vector<std::shared_ptr<T>>& array) {
    std::vector<std::shared_ptr<T>> copies;
    copies.reserve(array.size());
    for (const auto& element : array) {
        copies.push_back(element ? std::make_shared<T>(*element) : nullptr);
    }
    return copies;
}

} // namespace quantelo
