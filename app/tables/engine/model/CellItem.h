#pragma once

#include "tables/engine/model/CellUpdateFlag.h"

#include <QColor>
#include <QStaticText>
#include <QString>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class ColumnItem;
class RowItem;

// Sets `target` to `source` part by part: the value, then whether there is
// one. A whole optional<double> copied from a by-value argument is written
// to the stack in two halves and read back as one, which the processor
// cannot forward (a stall of every assignment of a cell).
template <typename T>
inline void assignOptional(std::optional<T>& target, const std::optional<T>& source) {
    if (source) {
        target = *source;
    } else {
        target.reset();
    }
}

// The formatting kind of a cell's number.
enum class CellItemType : std::uint8_t { base, rounding, cut };

// The interaction state of button-like cells.
enum class CellState : std::uint8_t { notActive, notActiveHover, active, activeHover };

// The number format of a cell that formats its own number (its column
// gives no text): precision bounds, suffix and the text shown for no value.
struct CellOwnFormat {
    std::optional<std::string> suffix;
    std::optional<int> minPrecision;
    std::optional<int> maxPrecision;
    std::optional<std::string> customString;
    bool alwaysPositiveValue = false;
};

// One cell of a row: it caches the number and the text computed from its
// column, formats a number by precision or tick size, and tells whether a
// refresh changed anything so that text is produced only when asked for.
// A number that is not a number shows as an empty cell. Tables make many
// thousands of cells, most of whose columns give their texts: what only
// some cells use (their own format, a text source, a payload, the cached
// grouping text) lives apart, made on first use. Main thread only.
class CellItem {
public:
    CellItem(std::weak_ptr<RowItem> row, std::weak_ptr<ColumnItem> column);
    virtual ~CellItem();
    CellItem(const CellItem&) = delete;
    CellItem& operator=(const CellItem&) = delete;

    // First and side by side with the text: what a search reads of the cell.
    // Raised when the text must be made again; the row that keeps the cell
    // hears of it (its search texts go stale).
    CellUpdateFlag isNeedUpdate;

protected:
    std::optional<std::string> pStringValue_;
    // Next: what sorting and the numeric filters read.
    std::optional<double> realValue_;

public:
    std::weak_ptr<ColumnItem> columnItem;
    std::weak_ptr<RowItem> rowItem;
    CellState state = CellState::notActive;
    CellItemType type = CellItemType::base;
    // Read by the button renderer.
    bool dashBoard = false;
    bool secondaryBtn = false;
    std::optional<int> direction;
    double tickSize = 0;
    // Presentation overrides read by the rows renderer.
    std::optional<QString> attrString;
    std::optional<QColor> textColor;
    std::optional<Qt::Alignment> alignment;
    // The line as last drawn, cut with an ellipsis to the width it was drawn in.
    QString elidedString;
    double elidedWidth = -1;
    // The same line laid out once for drawing again until it changes; none
    // before the first drawing and for a line drawn through
    // QPainter::drawText (control characters). Cells are made by the
    // thousand, so none costs nothing where an empty one would allocate.
    std::optional<QStaticText> elidedLine;
    // The renderer's count of the fonts it drew with, when the line was cut
    // and laid out; 0 before.
    std::uint32_t elidedFont = 0;

    // The cell's own number format (the defaults when never set).
    const CellOwnFormat& ownFormat() const;
    CellOwnFormat& editOwnFormat();
    const std::optional<std::string>& suffix() const { return ownFormat().suffix; }
    // What makes the text of a cell whose column gives none; empty for none.
    const std::function<std::optional<std::string>()>& formatterString() const;
    void setFormatterString(std::function<std::optional<std::string>()> formatter);
    // The owning panel's payload.
    std::any& objectValue();

    std::optional<double> realValue() const { return realValue_; }
    // By reference, as configurePlain: see assignOptional.
    virtual void setRealValue(const std::optional<double>& value);

    // The cached text, refreshed first when stale.
    const std::optional<std::string>& stringValue();
    virtual std::optional<std::string> groupingValue();
    virtual std::optional<std::string> formattedText();
    // Stores a changed value (or, with the value unchanged, a changed suffix)
    // and marks the text stale.
    virtual void setValue(std::optional<double> value, std::optional<std::string> suffix);
    // Refreshes the cell from its column; true when it changed.
    virtual bool update();
    // The first refresh of a new cell, as update, except that the text of a
    // constant text column (computed once, never refreshed) is made when it
    // is first read rather than now: tables load thousands of rows whose
    // texts are mostly never drawn. True, as for a text just made.
    bool updateOwingConstantText();

    virtual void configure(std::optional<double> value, std::optional<int> minPrecision,
                           std::optional<int> maxPrecision, std::optional<std::string> suffix,
                           std::optional<std::string> customString, bool alwaysPositiveValue);
    // As configure with no precision bounds, suffix or custom text; cheap
    // when the cell's format is that already (a cell assigned again).
    void configurePlain(const std::optional<double>& value, bool alwaysPositiveValue);
    virtual void configureCut(std::optional<double> value, double tickSize, std::optional<std::string> suffix,
                              bool alwaysPositiveValue);
    virtual void configureCutWithPrecision(std::optional<double> value, int minPrecision, int maxPrecision,
                                           std::optional<std::string> suffix, bool alwaysPositiveValue,
                                           double tickSize);

protected:
    // The cell's own number formatting, by type.
    std::optional<std::string> formatOwnValue() const;

private:
    // What the own format is known to be without reading it (it lives apart).
    enum class KnownFormat : std::uint8_t { unknown, plain, plainPositive };
    struct Extras;
    Extras& extras();
    std::unique_ptr<Extras> extras_;
    // The constant column's text is still to be made (at the first read).
    bool textOwed_ = false;
    KnownFormat knownFormat_ = KnownFormat::plain;
};

// The cell of numeric columns whose colouring follows changes: it records the
// direction of each step as the next value arrives.
class DecimalCellItem : public CellItem {
public:
    using CellItem::CellItem;

    std::optional<double> oldValue;

    void setRealValue(const std::optional<double>& value) override;

private:
    void recordDirection();
};

} // namespace quantelo
