#include "tables/cells/ButtonCellItem.h"

#include "tables/engine/model/NamedImage.h"

namespace quantelo {

std::string ButtonCellItem::imageName() const {
    if (!isActive) {
        return imgName + "Default";
    }
    return imgName + (isFocused ? "Active" : "Hover");
}

QImage ButtonCellItem::image() const { return namedImage(imageName()); }

} // namespace quantelo
