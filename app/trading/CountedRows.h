#pragma once

#include "tables/engine/model/RowItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace quantelo {

class MarketOperation;

// The rows a totals row counts, each with the figures it was counted with,
// so that a row's contribution can be taken out again exactly. The entries
// are kept in the order of the last whole pass, beside the object each
// row's figures were read from: the next pass walks them with its rows and
// reads the figures of a row again only when the row shows another object
// (or `tag`, what else the figures depend on, changed), so a pass over
// unchanged rows touches no trading object. The place of each row's entry
// is kept up to date by the pass and by every row added after it, so that
// counting one row in or out costs the same beside ten rows or 20,000.
// Main thread only.
template <typename Figures>
class CountedRows {
public:
    // A whole pass over the rows shown: `make(row)` gives the figures of a
    // row (none: not counted), `tagOf(row)` what they depend on besides the
    // row's object; `apply(figures)` counts them.
    template <typename Make, typename TagOf, typename Apply>
    void pass(std::span<const RowItemPtr> rows, Make&& make, TagOf&& tagOf, Apply&& apply) {
        spare_.clear();
        // Room for rows counted in one by one after the pass: the entries do
        // not move at the first of them.
        spare_.reserve(rows.size() + rows.size() / 4 + 16);
        for (std::size_t at = 0; at < rows.size(); ++at) {
            const RowItemPtr& row = rows[at];
            if (!row) {
                continue;
            }
            Entry* known = nullptr;
            if (at < entries_.size() && entries_[at].row == row.get()) {
                known = &entries_[at];
            } else if (const auto found = places_.find(row.get())) {
                known = &entries_[*found];
            }
            Entry entry{row.get(), nullptr, tagOf(*row), std::nullopt, false};
            if (known != nullptr && !known->row) {
                known = nullptr;
            }
            if (known != nullptr && known->readFrom(row->marketOperation()) && known->tag == entry.tag &&
                known->hasFigures) {
                // Taken over as they are (the owner is not written to either).
                entry.source = std::move(known->source);
                entry.figures = std::move(known->figures);
            } else {
                entry.source = row->marketOperation();
                entry.figures = make(*row);
            }
            if (known != nullptr) {
                // Each row is counted once in a pass.
                known->row = nullptr;
            }
            entry.hasFigures = true;
            if (entry.figures) {
                entry.counted = true;
                apply(*entry.figures);
            }
            spare_.push_back(std::move(entry));
        }
        entries_.swap(spare_);
        spare_.clear();
        places_.build(entries_);
    }

    // Takes the row out: its figures as counted, or none when it was not.
    std::optional<Figures> remove(const RowItem& row) {
        const auto found = places_.find(&row);
        if (!found) {
            return std::nullopt;
        }
        Entry& entry = entries_[*found];
        if (!entry.counted) {
            return std::nullopt;
        }
        entry.counted = false;
        entry.hasFigures = false;
        return std::move(entry.figures);
    }

    // Counts the row with its figures now; it must not be counted already.
    void add(const RowItem& row, Figures figures, unsigned tag) {
        const auto found = places_.find(&row);
        Entry entry{&row, row.marketOperation(), tag, std::move(figures), true};
        entry.hasFigures = true;
        if (found) {
            entries_[*found] = std::move(entry);
        } else {
            entries_.push_back(std::move(entry));
            places_.add(entries_);
        }
    }

    template <typename Apply>
    void forEachCounted(Apply&& apply) const {
        for (const Entry& entry : entries_) {
            if (entry.counted && entry.figures) {
                apply(*entry.figures);
            }
        }
    }

private:
    struct Entry {
        Entry(const RowItem* row, const std::shared_ptr<const MarketOperation>& source, unsigned tag,
              std::optional<Figures> figures, bool counted)
            : row(row), source(source), tag(tag), figures(std::move(figures)), counted(counted) {}
        // The same object, by its owner: the entry's weak reference keeps the
        // owner's place, so a later object cannot take it. (Reads no owner.)
        bool readFrom(const std::shared_ptr<const MarketOperation>& object) const {
            return !source.owner_before(object) && !object.owner_before(source);
        }
        const RowItem* row;
        std::weak_ptr<const MarketOperation> source;
        unsigned tag;
        std::optional<Figures> figures;
        bool counted;
        bool hasFigures = false;
    };

    // The place of each row's entry in an open-addressed table (linear
    // probing, at most half full): one allocation, made again by each pass
    // and grown as rows are added after it.
    class Places {
    public:
        void build(const std::vector<Entry>& entries) {
            std::size_t size = 16;
            while (size < entries.size() * 2) {
                size *= 2;
            }
            slots_.assign(size, Slot{});
            mask_ = size - 1;
            used_ = 0;
            for (std::size_t at = 0; at < entries.size(); ++at) {
                place(entries[at].row, at);
            }
        }
        // The last of the entries was just appended.
        void add(const std::vector<Entry>& entries) {
            if ((used_ + 1) * 2 > slots_.size()) {
                build(entries);
                return;
            }
            place(entries.back().row, entries.size() - 1);
        }
        std::optional<std::size_t> find(const RowItem* row) const {
            if (slots_.empty()) {
                return std::nullopt;
            }
            for (std::size_t slot = start(row);; slot = (slot + 1) & mask_) {
                if (slots_[slot].row == row) {
                    return slots_[slot].at;
                }
                if (slots_[slot].row == nullptr) {
                    return std::nullopt;
                }
            }
        }

    private:
        void place(const RowItem* row, std::size_t at) {
            if (row == nullptr) {
                return;
            }
            std::size_t slot = start(row);
            while (slots_[slot].row != nullptr && slots_[slot].row != row) {
                slot = (slot + 1) & mask_;
            }
            if (slots_[slot].row == nullptr) {
                // The first entry of a row wins.
                slots_[slot] = Slot{row, at};
                ++used_;
            }
        }
        struct Slot {
            const RowItem* row = nullptr;
            std::size_t at = 0;
        };
        std::size_t start(const RowItem* row) const {
            const auto bits = reinterpret_cast<std::uintptr_t>(row);
            return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask_;
        }
        std::vector<Slot> slots_;
        std::size_t mask_ = 0;
        std::size_t used_ = 0;
    };

    std::vector<Entry> entries_;
    std::vector<Entry> spare_;
    // The place of each entry of entries_.
    Places places_;
};

} // namespace quantelo
