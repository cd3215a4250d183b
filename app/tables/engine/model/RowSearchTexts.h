#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class ColumnItem;
class RowItem;

// The free-text search's view of one row: the texts of the searched cells,
// lower-cased, side by side in one string, kept between passes so that a pass
// reads one string a row instead of every cell. A cell reports any change to
// its text (CellUpdateFlag), a cell set in the row marks them stale too, and
// so does a different set of searched columns; they are made again at the
// next search. Main thread only.
class RowSearchTexts {
public:
    RowSearchTexts() = default;
    // The cells report to the row they were made for.
    RowSearchTexts(const RowSearchTexts&) = delete;
    RowSearchTexts& operator=(const RowSearchTexts&) = delete;
    ~RowSearchTexts() = default;

    // Whether the text of the row's cell of one of the columns holds the
    // needle, a lower-case UTF-8 text (cell texts are lower-cased to compare:
    // ASCII letters byte by byte, other texts through Qt). `tags` are the
    // columns' tags, the same list object while the columns stay the same.
    bool contain(const RowItem& row, const std::vector<const ColumnItem*>& columns,
                 const std::shared_ptr<const std::vector<int>>& tags, const std::string& needle);

    void markStale() { stale_ = true; }
    // What the row's cells report to.
    bool* staleFlag() { return &stale_; }

private:
    // Each searched cell's folded text followed by a NUL, which no needle
    // holds, so a match never runs across two cells.
    std::string folded_;
    std::shared_ptr<const std::vector<int>> tags_;
    bool stale_ = true;
};

} // namespace quantelo
