#pragma once

namespace quantelo {

// A cell's "text must be made again" flag, read and set like a bool. Raising
// it, or telling it that the text changed another way, also marks stale the
// search texts of the row that keeps the cell (RowSearchTexts), so a search
// pass never reads a text older than the cell's. Main thread only.
class CellUpdateFlag {
public:
    CellUpdateFlag() = default;
    // A copy keeps the state, not the row it reports to.
    CellUpdateFlag(const CellUpdateFlag& other) : raised_(other.raised_) {}
    CellUpdateFlag& operator=(const CellUpdateFlag& other) { return *this = other.raised_; }
    ~CellUpdateFlag() = default;

    CellUpdateFlag& operator=(bool raised) {
        raised_ = raised;
        if (raised) {
            textChanged();
        }
        return *this;
    }
    // Read as a bool wherever the flag was one.
    operator bool() const { return raised_; } // NOLINT(google-explicit-constructor)

    // The cell's text changed without the flag being raised.
    void textChanged() const {
        if (rowTextsStale_ != nullptr) {
            *rowTextsStale_ = true;
        }
    }

    // The row keeping the cell: where a change is reported (none for none).
    void reportTo(bool* rowTextsStale) { rowTextsStale_ = rowTextsStale; }
    bool reportsTo(const bool* rowTextsStale) const { return rowTextsStale_ == rowTextsStale; }

private:
    bool raised_ = true;
    bool* rowTextsStale_ = nullptr;
};

} // namespace quantelo
