#pragma once

#include "tables/engine/model/CellItem.h"

#include <QImage>
#include <QSizeF>

#include <functional>
#include <string>

namespace quantelo {

// A cell drawn as an image button. Its image comes in three forms named after
// `imgName`: "Default" (inactive), "Hover" (active) and "Active" (active and
// focused).
class ButtonCellItem : public CellItem {
public:
    using CellItem::CellItem;

    bool isActive = false;
    bool isFocused = false;
    std::string imgName;
    QSizeF imgSize;
    std::function<void()> tappedAction;

    // The resource name of the image for the current state.
    std::string imageName() const;
    // That image; a null image when the resources lack it.
    QImage image() const;
};

} // namespace quantelo
