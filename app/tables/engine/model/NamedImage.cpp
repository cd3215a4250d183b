#include "tables/engine/model/NamedImage.h"

#include "platform/BundleResources.h"

#include <QString>

#include <string>

namespace quantelo {

QImage namedImage(std::string_view name) {
    const std::string path = bundleResourcePath("images/" + std::string(name), "png");
    if (path.empty()) {
        return {};
    }
    return QImage(QString::fromStdString(path));
}

} // namespace quantelo
