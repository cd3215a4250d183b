#include "platform/NamedImage.h"

#include "platform/BundleResources.h"

namespace quantelo {

QImage namedImage(const QString& name) {
    const std::string path = bundleResourcePath("images/" + name.toStdString(), "png");
    return path.empty() ? QImage() : QImage(QString::fromStdString(path));
}

} // namespace quantelo
