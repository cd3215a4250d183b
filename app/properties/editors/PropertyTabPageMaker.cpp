/*
 * Keeps one maker for the whole process and sends each page request to it, falling back to a blank
 * widget while none is installed.
 */
#include "properties/editors/PropertyTabPageMaker.h"

#include <utility>

namespace quantelo {

namespace {

PropertyTabPageMaker& installedPropertyTabPageMaker() {
    // Created on first use, so it exists however early the installer is called.
    static PropertyTabPageMaker maker;
    return maker;
}

} // namespace

void installPropertyTabPageMaker(PropertyTabPageMaker maker) {
    installedPropertyTabPageMaker() = std::move(maker);
}

QWidget* makePropertyTabPage(DynPropertyList properties, std::optional<GroupPriorities> priorities,
                             QString title, EPropertyGroupID category) {
    const PropertyTabPageMaker& maker = installedPropertyTabPageMaker();
    if (!maker) {
        return new QWidget;
    }
    return maker(std::move(properties), std::move(priorities), std::move(title), category);
}

} // namespace quantelo
