#include "tables/engine/model/DualRowItem.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/QueueAffinity.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/ColumnsDictionary.h"
#include "theme/Colors.h"

#include <QLocale>

namespace quantelo {

namespace {

std::optional<QColor> colourOf(const std::optional<KXColor>& colour) {
    if (!colour) {
        return std::nullopt;
    }
    return colour->currentColor();
}

// A cell whose text comes from its source, read again at every refresh; a
// cell without a source shows its own number in its own format, and no text
// without one.
class DualRowCellItem : public CellItem {
public:
    using CellItem::CellItem;

    bool update() override {
        if (!formatterString()) {
            return false;
        }
        const std::optional<std::string> text = formatterString()();
        if (text == pStringValue_) {
            return false;
        }
        isNeedUpdate = true;
        return true;
    }

    std::optional<std::string> formattedText() override {
        if (formatterString()) {
            return formatterString()();
        }
        return realValue_ ? formatOwnValue() : std::nullopt;
    }
};

// The number a value text shows: in the current locale, else in C syntax
// with grouping commas; none for other texts.
std::optional<double> numberOf(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const QString trimmed = QString::fromStdString(*text).trimmed();
    bool ok = false;
    double number = QLocale().toDouble(trimmed, &ok);
    if (!ok) {
        number = QLocale::c().toDouble(trimmed, &ok);
    }
    if (!ok) {
        QString plain = trimmed;
        plain.remove(QLatin1Char(','));
        number = plain.toDouble(&ok);
    }
    if (!ok) {
        // An amount with its currency or unit after it ("-20.25 USD").
        const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
        if (blank > 0) {
            QString amount = trimmed.left(blank);
            amount.remove(QLatin1Char(','));
            number = amount.toDouble(&ok);
        }
    }
    return ok ? std::optional<double>(number) : std::nullopt;
}

} // namespace

DualRowItem::DualRowItem(std::shared_ptr<DualRow> line) : RowItem(line), line_(std::move(line)) {}

std::shared_ptr<DualRowItem> DualRowItem::create(std::shared_ptr<DualRow> line,
                                                 const ColumnsDictionary& columns) {
    assertOnMainThread();
    auto row = std::make_shared<DualRowItem>(std::move(line));
    const std::shared_ptr<ColumnItem> nameColumn = columns.column(kNameIdentifier);
    const std::shared_ptr<ColumnItem> valueColumn = columns.column(kValueIdentifier);
    row->name_ = std::make_shared<DualRowCellItem>(row, nameColumn);
    row->value_ = std::make_shared<DualRowCellItem>(row, valueColumn);
    if (nameColumn) {
        row->setCell(nameColumn->tag, row->name_);
    }
    if (valueColumn) {
        row->setCell(valueColumn->tag, row->value_);
    }
    const std::weak_ptr<DualRowItem> weak = row;
    row->name_->setFormatterString([weak]() -> std::optional<std::string> {
        const auto item = weak.lock();
        if (!item || !item->line_) {
            return std::nullopt;
        }
        return localized(item->line_->name);
    });
    row->name_->isNeedUpdate = true;
    // A line without a value when the row is made keeps an empty value cell.
    if (row->line_ && !row->line_->value.empty()) {
        row->value_->setFormatterString([weak]() -> std::optional<std::string> {
            const auto item = weak.lock();
            if (!item || !item->line_) {
                return std::nullopt;
            }
            return item->line_->value;
        });
        row->value_->isNeedUpdate = true;
    }
    row->makeCells(columns);
    return row;
}

std::optional<QColor> DualRowItem::nameBackgroundColor() const {
    return line_ ? colourOf(line_->nameBackgroundColor) : std::nullopt;
}

std::optional<QColor> DualRowItem::valueBackgroundColor() const {
    return line_ ? colourOf(line_->valueBackgroundColor) : std::nullopt;
}

QColor DualRowItem::valueColor() const {
    const Colors& colors = Colors::shared();
    const std::optional<double> number = value_ ? numberOf(value_->stringValue()) : std::nullopt;
    if (!number || *number == 0) {
        return colors.toolbarWidgetNeutralColor();
    }
    return *number > 0 ? colors.toolbarWidgetPositiveColor() : colors.toolbarWidgetNegativeColor();
}

nlohmann::ordered_json DualRowItem::encode() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, cell] : {std::pair{"name", name_}, std::pair{"value", value_}}) {
        const std::optional<std::string> text = cell ? cell->stringValue() : std::nullopt;
        object[key] = text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
    }
    return object;
}

std::shared_ptr<ColumnItem> DualRowItem::makeNameColumn(double width) {
    return std::make_shared<ColumnItem>(kNameIdentifier, localized(kNameIdentifier), width);
}

std::shared_ptr<ColumnItem> DualRowItem::makeValueColumn(double width) {
    return std::make_shared<ColumnItem>(kValueIdentifier, localized(kValueIdentifier), width);
}

} // namespace quantelo
