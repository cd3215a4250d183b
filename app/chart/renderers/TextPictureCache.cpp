/*
 * Speeds up repeated text on a raster image by replaying stored pixels, falling back to QPainter
 * whenever the result could differ. Entries are grouped by text, and each records the painter
 * state and geometry it was drawn with. A first draw only records an entry, a draw in the
 * following frame renders its picture, and later draws copy it if the destination still holds the
 * plain background. Frame numbers drive both that promotion and eviction, so nextFrame() has to
 * run between paints; without it no entry ever gets a picture.
 */
#include "chart/renderers/TextPictureCache.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quantelo {

namespace {

// At most this many texts are kept. Texts seen once go when not drawn again
// in the next frame; pictures when not drawn for `kKeptFrames` frames.
constexpr std::size_t kMostTexts = 256;
constexpr std::uint64_t kKeptFrames = 256;
constexpr std::uint64_t kSweepFrames = 32;

// The image the painter writes straight into, or null: raster engine, no
// transform, no clip, full opacity, source-over, a solid pen, transparent
// background mode.
const QImage* straightImage(const QPainter& painter) {
    QPaintDevice* device = painter.device();
    const QPaintEngine* engine = painter.paintEngine();
    if (device == nullptr || device->devType() != QInternal::Image || engine == nullptr ||
        engine->type() != QPaintEngine::Raster) {
        return nullptr;
    }
    const auto* image = static_cast<const QImage*>(device);
    // With no device transform, logical coordinates are image pixels, so drawText can use the
    // rectangle's corner directly to index scan lines.
    if (image->format() != QImage::Format_ARGB32_Premultiplied ||
        painter.deviceTransform().type() != QTransform::TxNone || painter.hasClipping() ||
        painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.backgroundMode() != Qt::TransparentMode || painter.pen().style() != Qt::SolidLine ||
        painter.pen().brush().style() != Qt::SolidPattern ||
        !painter.pen().brush().transform().isIdentity()) {
        return nullptr;
    }
    return image;
}

} // namespace

// The count is held apart from the hash, so both are reset together. The frame number keeps
// running.
void TextPictureCache::clear() {
    pictures_.clear();
    count_ = 0;
}

// The text itself is the hash key and is not compared here. Everything else make() feeds into the
// rendering must be compared, or a picture made under other settings would be copied.
bool TextPictureCache::matches(const Picture& picture, const QPainter& painter, const QImage& device,
                               const QSizeF& size, const QPointF& within, int flags, QRgb background) const {
    // Sizes and places compared exactly (QSizeF's == is fuzzy).
    return picture.size.width() == size.width() && picture.size.height() == size.height() &&
           picture.within.x() == within.x() && picture.within.y() == within.y() && picture.flags == flags &&
           picture.background == background && picture.pen == painter.pen().color().rgba() &&
           picture.hints == static_cast<int>(painter.renderHints()) &&
           picture.direction == static_cast<int>(painter.layoutDirection()) &&
           picture.dotsX == device.dotsPerMeterX() && picture.dotsY == device.dotsPerMeterY() &&
           picture.font == painter.font();
}

void TextPictureCache::make(Picture& picture, const QPainter& painter, const QString& text) const {
    // Set before any outcome is known, so a text that draws nothing or reaches too far is also
    // settled and not rendered again.
    picture.made = true;
    // The rectangle at the same place within its first pixel, with room
    // around it: glyphs may reach out of the rectangle they are laid out in.
    const int margin = std::max(16, static_cast<int>(std::ceil(picture.size.height())));
    const QRectF local(picture.within + QPointF(margin, margin), picture.size);
    // For a 40 by 12 rectangle at 0.25 across and 0 down, the margin is 16, the right edge falls
    // at 56.25 and the image is 57 + 16 = 73 wide and 28 + 16 = 44 high.
    const QSize pixels(static_cast<int>(std::ceil(local.right())) + margin,
                       static_cast<int>(std::ceil(local.bottom())) + margin);
    const auto render = [&](QRgb under) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(picture.dotsX);
        image.setDotsPerMeterY(picture.dotsY);
        image.fill(under);
        QPainter p(&image);
        p.setRenderHints(painter.renderHints());
        p.setLayoutDirection(painter.layoutDirection());
        p.setFont(painter.font());
        p.setPen(painter.pen());
        p.drawText(local, picture.flags, text);
        p.end();
        return image;
    };
    // Over transparent pixels every pixel the text touches turns visible:
    // that box is all the text changes.
    const QImage alone = render(0);
    // The bounds start inverted, so `right` stays -1 unless some pixel is found.
    int left = pixels.width();
    int right = -1;
    int top = pixels.height();
    int bottom = -1;
    for (int y = 0; y < alone.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(alone.constScanLine(y));
        for (int x = 0; x < alone.width(); ++x) {
            if (line[x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        // Nothing drawn.
        picture.box = QRect();
        picture.image = QImage();
        return;
    }
    if (left == 0 || top == 0 || right == pixels.width() - 1 || bottom == pixels.height() - 1) {
        // Reaches the room's edge: always drawn.
        picture.straight = true;
        return;
    }
    picture.box = QRect(QPoint(left, top), QPoint(right, bottom));
    // Rendered a second time because glyph edges blend with what lies under them; the transparent
    // rendering serves only to find the box.
    picture.image = render(picture.background).copy(picture.box);
    // From here the box counts from the rectangle's first pixel, and may be negative where glyphs
    // reach out to the left or above. With margin 16, a left edge found at 18 becomes 2.
    picture.box.translate(-margin, -margin);
}

void TextPictureCache::nextFrame() {
    ++frame_;
    // A sweep walks every entry, so up to half full it runs only each 32nd frame, and entries can
    // outlast their limits until then.
    if (count_ > kMostTexts / 2 || frame_ % kSweepFrames == 0) {
        sweep();
    }
}

void TextPictureCache::sweep() {
    const std::uint64_t frame = frame_;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        std::vector<Picture>& list = it.value();
        // An entry last drawn in frame 10 survives a sweep in frame 11 if it has no picture, so it
        // can still be promoted, and goes from frame 12 on. With a picture it survives through
        // frame 266.
        std::erase_if(list, [frame](const Picture& picture) {
            return picture.made ? picture.lastFrame + kKeptFrames < frame : picture.lastFrame + 1 < frame;
        });
        it = list.empty() ? pictures_.erase(it) : std::next(it);
    }
    count_ = 0;
    for (const std::vector<Picture>& list : pictures_) {
        count_ += list.size();
    }
    if (count_ > kMostTexts) {
        clear();
    }
}

void TextPictureCache::drawText(QPainter& painter, const QRect& rect, int flags, const QString& text,
                                const QColor& background) {
    // drawText takes a whole-pixel rectangle as the same rectangle in reals.
    drawText(painter, QRectF(rect), flags, text, background);
}

void TextPictureCache::drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text,
                                const QColor& background) {
    const QImage* device = straightImage(painter);
    const bool placed = std::isfinite(rect.left()) && std::isfinite(rect.top()) &&
                        std::isfinite(rect.right()) && std::isfinite(rect.bottom()) && rect.width() > 0 &&
                        rect.height() > 0 && rect.left() >= 0 && rect.top() >= 0 && rect.right() < 1e6 &&
                        rect.bottom() < 1e6;
    // An opaque background has the same value premultiplied or not, so it can be filled in and
    // compared as a raw pixel.
    if (device == nullptr || !placed || text.isEmpty() || background.alpha() != 255) {
        painter.drawText(rect, flags, text);
        return;
    }
    // A left edge of 12.25 gives corner 12 and `within` 0.25, so the same text at 40.25 shares the
    // picture. The range checks above keep these casts within int.
    const QPoint corner(static_cast<int>(std::floor(rect.left())), static_cast<int>(std::floor(rect.top())));
    const QPointF within = rect.topLeft() - QPointF(corner);
    const QRgb under = background.rgba();
    // Points into a list inside the hash; it stays valid because the branch that sweeps or inserts
    // returns before using it.
    Picture* found = nullptr;
    if (const auto list = pictures_.find(text); list != pictures_.end()) {
        for (Picture& picture : list.value()) {
            if (matches(picture, painter, *device, rect.size(), within, flags, under)) {
                found = &picture;
                break;
            }
        }
    }
    if (found == nullptr) {
        // Seen once: drawn, and remembered.
        if (count_ >= kMostTexts) {
            // Room is sought first among stale entries. If all are still current, the text is
            // drawn without being remembered, which holds the count at 256.
            sweep();
            if (count_ >= kMostTexts) {
                painter.drawText(rect, flags, text);
                return;
            }
        }
        Picture picture;
        picture.font = painter.font();
        picture.pen = painter.pen().color().rgba();
        picture.background = under;
        picture.size = rect.size();
        picture.within = within;
        picture.flags = flags;
        picture.hints = static_cast<int>(painter.renderHints());
        picture.direction = static_cast<int>(painter.layoutDirection());
        picture.dotsX = device->dotsPerMeterX();
        picture.dotsY = device->dotsPerMeterY();
        picture.lastFrame = frame_;
        pictures_[text].push_back(std::move(picture));
        ++count_;
        painter.drawText(rect, flags, text);
        return;
    }
    if (!found->made) {
        // A second draw within the same frame also lands here, so repeats inside one frame do not
        // earn a picture.
        if (found->lastFrame + 1 != frame_) {
            // Not drawn in the frame before: drawn, and remembered again.
            found->lastFrame = frame_;
            painter.drawText(rect, flags, text);
            return;
        }
        make(*found, painter, text);
        ++madeCount;
    }
    found->lastFrame = frame_;
    // Must come before the box test: such an entry has a null box too, and would otherwise be
    // taken for a text that draws nothing.
    if (found->straight) {
        painter.drawText(rect, flags, text);
        return;
    }
    if (found->box.isNull()) {
        return;
    }
    // Only where every pixel the text touches lies in the image and holds
    // the background is the picture what the text gives.
    const QRect target = found->box.translated(corner);
    if (!device->rect().contains(target)) {
        painter.drawText(rect, flags, text);
        return;
    }
    // One differing pixel, such as a line or another text already there, sends the whole text to
    // the painter, since the picture has the background baked in.
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(device->constScanLine(y));
        for (int x = target.left(); x <= target.right(); ++x) {
            if (line[x] != under) {
                painter.drawText(rect, flags, text);
                return;
            }
        }
    }
    painter.drawImage(target.topLeft(), found->image);
    ++copiedCount;
}

} // namespace quantelo
