#pragma once

#include <QColor>

#include <set>
#include <string>

namespace quantelo {

// One colour of the pool the checked brokers are painted from, with the
// external ids of the brokers painted with it now.
struct ColorHolder {
    QColor color;
    std::set<std::string> selectedObjects;
};

} // namespace quantelo
