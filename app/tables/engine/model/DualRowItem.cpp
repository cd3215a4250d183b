#include "tables/engine/model/DualRowItem.h"

#include "foundation/locale/LanguageSwitch.h"
#include "tables/engine/model/ColumnItem.h"

namespace quantelo {

namespace {

const DualRow* lineOf(const RowItem& row) { return row.dualRowObject(); }

std::optional<QColor> colourOf(const std::optional<KXColor>& colour) {
    if (!colour) {
        return std::nullopt;
    }
    return colour->currentColor();
}

} // namespace

DualRowItem::DualRowItem(std::shared_ptr<DualRow> line) : RowItem(line), line_(std::move(line)) {}

std::optional<QColor> DualRowItem::nameBackgroundColor() const {
    return line_ ? colourOf(line_->nameBackgroundColor) : std::nullopt;
}

std::optional<QColor> DualRowItem::valueBackgroundColor() const {
    return line_ ? colourOf(line_->valueBackgroundColor) : std::nullopt;
}

std::shared_ptr<ColumnItem> DualRowItem::makeNameColumn(double width) {
    auto column = std::make_shared<ColumnItem>(kNameIdentifier, localized(kNameIdentifier), width);
    column->stringValue = [](const RowItem& row) -> std::optional<std::string> {
        const DualRow* line = lineOf(row);
        return line != nullptr ? std::optional<std::string>(localized(line->name)) : std::nullopt;
    };
    return column;
}

std::shared_ptr<ColumnItem> DualRowItem::makeValueColumn(double width) {
    auto column = std::make_shared<ColumnItem>(kValueIdentifier, localized(kValueIdentifier), width);
    column->stringValue = [](const RowItem& row) -> std::optional<std::string> {
        const DualRow* line = lineOf(row);
        return line != nullptr ? std::optional<std::string>(line->value) : std::nullopt;
    };
    return column;
}

} // namespace quantelo
