/*
 * Turns a text or an instrument into a rounded logo with letters on it and remembers the result.
 * defaultSymbolLogo chooses one grapheme cluster and passes it to initialsImage, which asks the
 * memo first, then checks the size, paints and stores. The memo is one process-wide object without
 * a lock, so calls must stay on one thread. Refused sizes are not stored and are checked again at
 * the next request.
 */
#include "controls/views/InitialsImage.h"

#include "controls/views/Font.h"
#include "controls/views/Initials.h"
#include "instruments/SymbolInfo.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace quantelo {

namespace {

// Shifting the seed makes the result depend on the order of the fields; with a plain xor, 10 by 20
// and 20 by 10 would share a hash.
std::size_t combineInitialsHash(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Least recently used first.
class InitialsImageMemo {
public:
    std::optional<QImage> find(const InitialsImageKey& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) {
            return std::nullopt;
        }
        // Relinks the node at the most recent end without copying it, so the iterator kept in
        // index_ stays valid.
        entries_.splice(entries_.end(), entries_, found->second);
        return found->second->second;
    }

    // The key must be absent, as it is after a failed find: the list is appended to without
    // looking for an older entry. Storing a 257th image drops the one at the front.
    void store(InitialsImageKey key, QImage image) {
        entries_.emplace_back(key, std::move(image));
        index_[std::move(key)] = std::prev(entries_.end());
        while (entries_.size() > kInitialsImageMemoLimit) {
            // The index goes first because its key is read from the front entry, which pop_front
            // destroys.
            index_.erase(entries_.front().first);
            entries_.pop_front();
        }
    }

    std::size_t size() const { return entries_.size(); }

private:
    std::list<std::pair<InitialsImageKey, QImage>> entries_;
    std::unordered_map<InitialsImageKey, std::list<std::pair<InitialsImageKey, QImage>>::iterator,
                       InitialsImageKeyHash>
        index_;
};

InitialsImageMemo& initialsImageMemo() {
    static InitialsImageMemo memo;
    return memo;
}

// The first grapheme cluster of the text, or of the one after it.
QString graphemeAt(const QString& text, int position) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (int index = 0; index <= position; ++index) {
        const qsizetype end = finder.toNextBoundary();
        // No further boundary means too few clusters: "A" at position 1 finds boundary 1, then -1,
        // and gives an empty string, while "ES" gives "S".
        if (end < 0 || end <= start) {
            return {};
        }
        if (index == position) {
            return text.mid(start, end - start);
        }
        start = end;
    }
    return {};
}

} // namespace

std::size_t InitialsImageKeyHash::operator()(const InitialsImageKey& key) const noexcept {
    // 0.0 and -0.0 are equal keys, so they hash alike.
    const auto sizeHash = [](double value) { return std::hash<double>{}(value == 0 ? 0.0 : value); };
    std::size_t seed = sizeHash(key.width);
    seed = combineInitialsHash(seed, sizeHash(key.height));
    seed = combineInitialsHash(seed, qHash(key.text));
    seed =
        combineInitialsHash(seed, std::hash<quint64>{}(static_cast<quint64>(key.backgroundColor.rgba64())));
    seed = combineInitialsHash(seed, std::hash<quint64>{}(static_cast<quint64>(key.textColor.rgba64())));
    return seed;
}

std::optional<QImage> initialsImage(const QString& text, const QColor& textColor,
                                    const QColor& backgroundColor, QSizeF size) {
    // The full text is in the key because the image carries it as its description: two texts with
    // the same initials need two images.
    InitialsImageKey key{size.width(), size.height(), text, backgroundColor, textColor};
    InitialsImageMemo& memo = initialsImageMemo();
    if (auto stored = memo.find(key)) {
        return stored;
    }
    const double w = size.width();
    const double h = size.height();
    // NaN and infinity are refused before the casts to int, where they would be undefined. The
    // area limit is inclusive: 8192 by 8192 passes, 8193 by 8192 does not.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || w * h > 64.0 * 1024 * 1024) {
        return std::nullopt;
    }
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return std::nullopt;
    }
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const double radius = 0.1875 * w;
    path.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
    painter.fillPath(path, backgroundColor);

    const QFont font = Font::face(Font::regularFaceName(), std::min(w, h) / 1.5);
    const QString letters = initials(text);
    const QFontMetricsF metrics(font);
    const double textHeight = metrics.height();
    const QRectF textRect(0, (h - textHeight) / 2, w, textHeight);
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter,
                     metrics.elidedText(letters, Qt::ElideRight, w));
    // QImage shares its pixels on a copy only when no painter is active on it, so painting ends
    // before the memo takes its copy.
    painter.end();
    image.setText(QStringLiteral("Description"), text);
    memo.store(std::move(key), image);
    return image;
}

std::optional<QImage> defaultSymbolLogo(const SymbolInfo* symbol, const std::optional<QString>& name,
                                        const QColor& textColor, const std::optional<QColor>& backgroundColor,
                                        QSizeF size) {
    QString letter;
    if (symbol != nullptr) {
        const std::optional<std::string> description = symbol->overview();
        if (description && !description->empty()) {
            letter = graphemeAt(QString::fromStdString(*description), 0);
        } else {
            const QString fullName = QString::fromStdString(symbol->fullSymbolName());
            // A continuous contract named "#ES" gives "E"; one named just "#" has no second
            // cluster and falls back to "#".
            letter = symbol->symbolID().isContinuous() ? graphemeAt(fullName, 1) : QString();
            if (letter.isEmpty()) {
                letter = graphemeAt(fullName, 0);
            }
        }
    } else if (name && !name->isEmpty()) {
        letter = graphemeAt(*name, 0);
    }
    // Also reached when the chosen cluster is white space, such as the first one of " Gold": the
    // rest of the text is not searched.
    if (letter.trimmed().isEmpty()) {
        letter = QStringLiteral("S");
    }
    const QColor background = backgroundColor.value_or(Colors::shared().defaultLogoSymbolBack());
    return initialsImage(letter, textColor, background, size);
}

std::size_t initialsImageMemoCount() { return initialsImageMemo().size(); }

} // namespace quantelo
