#pragma once

#include <QString>

#include <vector>

namespace quantelo {

// A group of rows as the tool bar panel's table shows it; the table engine's
// groups implement it, so the controls need nothing of the tables.
class ToolbarTableGroup {
public:
    virtual ~ToolbarTableGroup() = default;
    virtual QString title() const = 0;
    virtual bool isOpen() const = 0;
    virtual void setOpen(bool open) = 0;
    virtual bool isExpandable() const = 0;
    // The group's rows, in order.
    virtual std::vector<QString> objects() const = 0;
};

} // namespace quantelo
