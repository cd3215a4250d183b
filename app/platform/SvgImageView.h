#pragma once

#include "foundation/svg/SVGImageLoader.h"

#include <QPixmap>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QLabel;

namespace quantelo {

// Options of an image-view request; none changes its behaviour.
enum class SVGOption { adjustSize };

// SVG images requested by address straight into a label (the image view of the
// terminal's widgets). The image is drawn into the label on the main thread,
// fitted and centred in the label's frame; a placeholder shows until then and
// stays when the download fails. The completion is called on the main thread,
// for failures too, and not at all once the label is gone. Each label has at most one current request: a
// new one withdraws the label's callback from the former download.
class SvgImageView {
public:
    static std::optional<SVGLoader> request(QLabel* view, std::string_view url,
                                            std::optional<QPixmap> placeholder = std::nullopt,
                                            const std::vector<SVGOption>& options = {},
                                            SVGCompletion onCompletion = {},
                                            const std::shared_ptr<LoaderManager>& manager = nullptr);

    // The address of the label's latest request.
    static std::optional<std::string> loaderURL(const QLabel* view);

    // Draws the drawing into the label now (call on the main thread); answers
    // whether it could be rendered (the label is left unchanged otherwise).
    static bool renderInto(QLabel* view, const SVGNode& node);
};

} // namespace quantelo
