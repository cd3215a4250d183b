/*
 * Gives each link colour its title, its fill and a small mark picture, and turns a raw number into
 * a colour. The functions keep no state of their own; image() builds on indicatorColor() and
 * shares its results through Qt's pixmap cache, which ties it to the GUI thread.
 */
#include "workspace/panel/LinkColor.h"

#include "foundation/locale/LanguageSwitch.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <string>

namespace quantelo {

std::optional<LinkColor> linkColorFromRaw(std::int64_t raw) {
    // Checked at full width before the cast: 0 and 7 pass, -1 and 8 give no colour. A colour
    // numbered above 7 needs this bound raised.
    if (raw < 0 || raw > 7) {
        return std::nullopt;
    }
    return static_cast<LinkColor>(raw);
}

std::string_view titleKey(LinkColor color) {
    switch (color) {
    case LinkColor::none: return "general.link.None";
    case LinkColor::red: return "general.link.Red";
    case LinkColor::yellow: return "general.link.Yellow";
    case LinkColor::green: return "general.link.Green";
    case LinkColor::orange: return "general.link.Orange";
    case LinkColor::blue: return "general.link.Blue";
    case LinkColor::purple: return "general.link.Purple";
    // Has no title: the empty key makes title() return an empty string without a look-up.
    case LinkColor::account: break;
    }
    return {};
}

QString title(LinkColor color) {
    const std::string_view key = titleKey(color);
    if (key.empty()) {
        return {};
    }
    return QString::fromStdString(LanguageSwitch::localizedString(key, {}));
}

QColor indicatorColor(LinkColor color) {
    switch (color) {
    case LinkColor::red: return QColor(0xE5, 0x39, 0x35);
    case LinkColor::yellow: return QColor(0xFD, 0xD8, 0x35);
    case LinkColor::green: return QColor(0x43, 0xA0, 0x47);
    case LinkColor::orange: return QColor(0xFB, 0x8C, 0x00);
    case LinkColor::blue: return QColor(0x1E, 0x88, 0xE5);
    case LinkColor::purple: return QColor(0x8E, 0x24, 0xAA);
    case LinkColor::account: return QColor(0x9E, 0x9E, 0x9E);
    // Has no fill; image() draws an outline for it instead.
    case LinkColor::none: break;
    }
    return QColor(Qt::transparent);
}

QPixmap image(LinkColor color, LinkType type, bool hover) {
    // Fixed pictures, asked for by every link control made (its menu's
    // entries): drawn once and kept in Qt's pixmap cache, drawn again when the
    // cache has let one go.
    const QString key = QStringLiteral("quantelo.linkMark.%1.%2.%3")
                            .arg(static_cast<int>(color))
                            .arg(static_cast<int>(type))
                            .arg(hover ? 1 : 0);
    QPixmap kept;
    if (QPixmapCache::find(key, &kept)) {
        return kept;
    }
    constexpr int side = 16;
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = indicatorColor(color);
    // An 11 by 11 box from 2.5 to 13.5, which leaves a margin for the hover ring between 0.5 and
    // 15.5.
    const QRectF box(2.5, 2.5, side - 5.0, side - 5.0);
    // A transparent fill would show nothing, so a grey outline stands for no link, and hovering
    // adds just the ring.
    if (color == LinkColor::none) {
        painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 1.0));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover ? fill.lighter(130) : fill);
    }
    // An instrument link is a round mark, an account link a square one.
    if (type == LinkType::instrument) {
        painter.drawEllipse(box);
    } else {
        painter.drawRoundedRect(box, 2.0, 2.0);
    }
    if (hover) {
        painter.setPen(QPen(Qt::white, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(0.5, 0.5, side - 1.0, side - 1.0));
    }
    // Painting ends before the pixmap is shared with the cache.
    painter.end();
    // The cache may decline or later drop the entry; the caller's copy does not depend on it.
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace quantelo
