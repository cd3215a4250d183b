/*
 * Gives a group header its look and hands out group identities. The constructor takes the arrows,
 * font and theme colours, while the title stays unset until updateAttributedTitle builds it from
 * the name of that moment.
 */
#include "tables/engine/view/TableGroup.h"

#include "controls/views/Font.h"
#include "platform/DisclosureArrow.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"

#include <QFontMetricsF>

#include <atomic>
#include <limits>

namespace quantelo {

namespace {

// The terminal's disclosure arrows, read once.
const QImage& tableGroupArrow(bool back) {
    static const QImage images[2] = {disclosureArrow(false), disclosureArrow(true)};
    return images[back ? 1 : 0];
}

} // namespace

std::uint64_t nextTableGroupIdentity() {
    // Starts at 1, which keeps the default identity 0 apart. Relaxed order is enough because the
    // counter guards no other data.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

TableGroup::TableGroup()
    : arrowImage(tableGroupArrow(false)), arrowBackImage(tableGroupArrow(true)), font(Font::regularText()) {
    updateColors();
}

void TableGroup::updateColors() {
    const Colors& colors = Colors::shared();
    groupByRowBackgroundColor = colors.color(ColorEntry::groupByRowBackgroundColor);
    groupByRowTextColor = colors.color(ColorEntry::groupByRowTextColor);
    tableGridColor = colors.color(ColorEntry::tableGridColor);
}

void TableGroup::updateAttributedTitle() {
    attributedStringValue = name;
    // A copy: after updateColors the title keeps its old colour until it is rebuilt.
    attributedStringColor = groupByRowTextColor;
    const QFontMetricsF metrics(font);
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, std::numeric_limits<double>::max() / 4, font.pointSizeF()),
                             Qt::AlignLeft | Qt::TextSingleLine, name);
    // The line height is the floor, so an empty name still gets a full line.
    height = std::max(bounds.height(), metrics.height());
}

} // namespace quantelo
