/*
 * Makes the vertical line model and builds its settings: the line style and a one-row table with
 * the date of its point. The date row reads the point's time when the list is built and writes a
 * picked date back into the model's first point. It holds the tool weakly, so a row that outlives
 * the tool does nothing.
 */
#include "chart/tools/library/VerticalLineDataCacheTool.h"

#include "controls/pickers/DatePickerControl.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/kinds/PointsTableDynProperty.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <cmath>
#include <cstdint>

namespace quantelo {

std::shared_ptr<DataCacheTool> VerticalLineDataCacheTool::make(const Environment& environment) {
    return made<VerticalLineDataCacheTool>(DataCacheToolToolType::verticalLine, 1, environment);
}

void VerticalLineDataCacheTool::updatePens() {
    // The base runs first, so that the mode set below holds whatever the base does.
    DataCacheTool::updatePens();
    selectionMode = SelectionModeEnum::x;
}

DynPropertyList VerticalLineDataCacheTool::properties() {
    if (!lineProperty) {
        return {};
    }
    DynPropertyList list{lineProperty};
    if (points.count() == 0) {
        return list;
    }
    const double time = points.value(0, 0);
    // A time that is not finite, or of 9.0e15 or more in size, is shown as 0, the start of 1970 in
    // UTC; converting NaN or an infinity to an integer would be undefined. A time of 1500.7
    // becomes 1500.
    const bool representable = std::isfinite(time) && std::fabs(time) < 9.0e15;
    const auto millis = representable ? static_cast<std::int64_t>(std::trunc(time)) : std::int64_t{0};
    const std::weak_ptr<DataCacheTool> weak = weak_from_this();
    auto date = std::make_shared<DatePickerDynProperty>(
        QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC), false, "", "", std::nullopt,
        [weak](const QDateTime& picked) {
            const auto tool = weak.lock();
            // The points may have changed since the row was made, so they are looked at again
            // before the write.
            if (!tool || tool->points.count() == 0 || tool->points.points[0]->point.empty()) {
                return;
            }
            tool->points.points[0]->set(0, static_cast<double>(picked.toMSecsSinceEpoch()));
        });
    date->title = QString::fromStdString(localized("property.point"))
                      .replace(QStringLiteral("%@"), QString::number(1))
                      .toStdString();
    PropertyTableRecords records(points.points.begin(), points.points.end());
    // The row's editor is built when the table asks for its row (a settings
    // window on the main thread), not with the list: the list is built for
    // every save and restore of the drawing too, where no editor is shown.
    auto table = std::make_shared<PointsTableDynProperty>(
        std::move(records), "", EPropertyGroupID::points, EPropertySubGroupID::view,
        [date](const std::shared_ptr<PropertyTableRecord>&, int) -> std::shared_ptr<DynProperty> {
            const bool onMainThread = QCoreApplication::instance() == nullptr ||
                                      QThread::currentThread() == QCoreApplication::instance()->thread();
            // With an inner view present the editor is not set up again. Off the main thread the
            // row is returned without touching a widget.
            if (onMainThread && date->innerView() == nullptr) {
                if (auto* editor = dynamic_cast<DatePickerControl*>(date->presentationView())) {
                    editor->datePickerElements =
                        DatePickerElement::yearMonthDay | DatePickerElement::hourMinuteSecond;
                }
            }
            return date;
        });
    list.push_back(table);
    return list;
}

} // namespace quantelo
