#pragma once

#include "tables/engine/model/RowItem.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

// A group header line of a grouped table and the rows under it: its title,
// the colours, font and disclosure images its header is drawn with. A new
// group is collapsed and expandable; groups are equal when their names are.
// The table draws an invalid colour or a null image with its own (the theme's
// band and text colours, its "arrow" images), and the name in its own font and
// header colour until updateAttributedTitle makes the group's title.
// Main thread only.
struct TableGroup {
    TableGroup();

    QString name;
    bool isOpen = false;
    bool isExpandable = true;
    std::vector<RowItemPtr> objects;
    // The group's own totals row, kept from one grouping pass to the next.
    RowItemPtr totalRowItem;
    // The row the totals row took its labels from: the group's first row
    // when it was made.
    std::weak_ptr<RowItem> totalSample;
    // A note behind the group's info icon, and where the icon was last drawn.
    std::optional<QString> infoStr;
    std::optional<QRectF> infoRect;
    // Tells a group apart from a later one of the same name; copies share it.
    std::uint64_t identity = 0;

    // Drawn while an expandable group is collapsed / expanded (shared images).
    QImage arrowImage;
    QImage arrowBackImage;
    QColor groupByRowBackgroundColor;
    QColor groupByRowTextColor;
    QColor tableGridColor;
    QFont font;
    // The height of the header's text.
    double height = 10;
    // The drawn title, made by updateAttributedTitle.
    std::optional<QString> attributedStringValue;
    QColor attributedStringColor;

    // Takes the three colours anew from the theme (after a theme change).
    void updateColors();
    // Rebuilds the drawn title and its height: one line in the group's font,
    // however long the name.
    void updateAttributedTitle();

    bool operator==(const TableGroup& other) const { return name == other.name; }
};

// A fresh value for TableGroup::identity, unique in the process (any thread).
std::uint64_t nextTableGroupIdentity();

} // namespace quantelo
