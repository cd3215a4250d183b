#pragma once

#include <nlohmann/json.hpp>

#include <memory>

class QMenu;
class QWidget;

namespace quantelo {

class RowItem;

// The model of one column's filter: whether it restricts the rows, which rows
// pass, the menu that edits it and its saved form. Main thread only.
class FilteringModel {
public:
    virtual ~FilteringModel() = default;

    virtual bool isActive() const = 0;
    virtual bool matches(const RowItem& row) const = 0;
    // A new menu on every call, owned by the caller.
    virtual std::unique_ptr<QMenu> menu(QWidget* parent) = 0;
    virtual nlohmann::ordered_json encode() const = 0;
};

} // namespace quantelo
