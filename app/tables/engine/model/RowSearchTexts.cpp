#include "tables/engine/model/RowSearchTexts.h"

#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/RowItem.h"

#include <QString>

#include <algorithm>

namespace quantelo {

namespace {

// Appends the text lower-cased: ASCII texts byte by byte as they are copied,
// others through Qt.
void appendFolded(std::string& out, const std::string& text) {
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char* folded = out.data() + start;
    unsigned char seen = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        seen |= byte;
        *folded++ = static_cast<char>(static_cast<unsigned>(byte - 'A') < 26U ? byte + ('a' - 'A') : byte);
    }
    if (seen >= 0x80) {
        out.resize(start);
        out += QString::fromStdString(text).toLower().toStdString();
    }
}

// A cell's text as the search compares it.
std::string foldedSearchText(const std::string& text) {
    std::string folded;
    appendFolded(folded, text);
    return folded;
}

} // namespace

bool RowSearchTexts::contain(const RowItem& row, const std::vector<const ColumnItem*>& columns,
                             const std::shared_ptr<const std::vector<int>>& tags, const std::string& needle) {
    if (needle.find('\0') != std::string::npos) {
        // Such a needle could run across two cells of the joined texts.
        return std::any_of(columns.begin(), columns.end(), [&row, &needle](const ColumnItem* column) {
            auto* const cell = row.cellFor(*column);
            const auto* text = cell != nullptr ? &cell->stringValue() : nullptr;
            return text != nullptr && text->has_value() &&
                   foldedSearchText(**text).find(needle) != std::string::npos;
        });
    }
    if (tags_ != tags) {
        if (!tags_ || !tags || *tags_ != *tags) {
            stale_ = true;
        }
        tags_ = tags;
    }
    if (stale_) {
        // Cleared first: a text made now that changes a cell again leaves
        // them stale for the next pass.
        stale_ = false;
        folded_.clear();
        for (const auto* column : columns) {
            auto* const cell = row.cellFor(*column);
            if (cell == nullptr) {
                continue;
            }
            if (const auto& text = cell->stringValue()) {
                appendFolded(folded_, *text);
                folded_.push_back('\0');
            }
        }
    }
    return folded_.find(needle) != std::string::npos;
}

} // namespace quantelo
