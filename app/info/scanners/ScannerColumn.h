#pragma once

#include "instruments/AlgorithmInfo.h"
#include "tables/cells/SymbolColumnItem.h"
#include "tables/engine/model/ColumnFilterType.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/ColumnsDictionary.h"
#include "tables/engine/model/DecimalColumnItem.h"

#include <Qt>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One column of a scanner table as data: its identifier (also its caption's
// key), class, alignment, filter type, start state and the two functions of
// its cells over the row's result.
struct ScannerColumn {
    enum class Kind { plain, decimal, symbol };

    const char* identifier;
    Kind kind;
    Qt::Alignment alignment;
    ColumnFilterType filterType;
    bool hiddenCell;
    bool available;
    // Left out of the column menu.
    bool invisible;
    std::function<std::optional<std::string>(const AlgorithmInfo&)> text;
    std::function<std::optional<double>(const AlgorithmInfo&)> number;
};

// Appends the columns, in order, each reading the result of rows of the
// given class only (other rows: no text, no number) and carrying the
// adapter's secondary flag. `lifetime` is what the adapter keeps alive (its
// info maker), held weakly: once it is gone the cells read empty.
template <typename Row>
void appendScannerColumns(ColumnsDictionary& columns, const std::vector<ScannerColumn>& definitions,
                          bool isSecondary, const std::shared_ptr<const void>& lifetime) {
    const std::weak_ptr<const void> alive = lifetime;
    for (const ScannerColumn& definition : definitions) {
        std::shared_ptr<ColumnItem> column;
        switch (definition.kind) {
        case ScannerColumn::Kind::decimal:
            column = std::make_shared<DecimalColumnItem>(definition.identifier, definition.hiddenCell,
                                                         definition.available, definition.alignment,
                                                         definition.filterType, false);
            break;
        case ScannerColumn::Kind::symbol:
            column = std::make_shared<SymbolColumnItem>(definition.identifier, definition.hiddenCell,
                                                        definition.available, definition.alignment,
                                                        definition.filterType, false);
            break;
        case ScannerColumn::Kind::plain:
            column = std::make_shared<ColumnItem>(definition.identifier, definition.hiddenCell,
                                                  definition.available, definition.alignment,
                                                  definition.filterType, false);
            break;
        }
        column->isInvisible = definition.invisible;
        column->isSecondary = isSecondary;
        if (definition.text) {
            column->stringValue = [alive,
                                   text = definition.text](const RowItem& row) -> std::optional<std::string> {
                const auto* own = dynamic_cast<const Row*>(&row);
                if (alive.expired() || own == nullptr || !own->info()) {
                    return std::string();
                }
                return text(*own->info()).value_or(std::string());
            };
        }
        if (definition.number) {
            column->realValue = [alive,
                                 number = definition.number](const RowItem& row) -> std::optional<double> {
                const auto* own = dynamic_cast<const Row*>(&row);
                if (alive.expired() || own == nullptr || !own->info()) {
                    return std::nullopt;
                }
                return number(*own->info());
            };
        }
        columns.append(column);
    }
}

} // namespace quantelo
