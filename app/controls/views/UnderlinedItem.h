#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace quantelo {

// The item an underlined button shows: a name, an optional count and point
// colour, its identity and the object it stands for (not owned).
struct UnderlinedItem {
    std::optional<int> count;
    QString name;
    QPointer<QObject> object;
    QString id;
    std::optional<QColor> pointColor;
};

} // namespace quantelo
