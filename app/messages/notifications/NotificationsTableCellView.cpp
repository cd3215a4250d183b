/*
 * Draws the rows of the notification list and keeps the texts they need. paint takes the entry
 * from the index, asks the Source callbacks for the selected id and the product's colour, lets the
 * static configure turn these into a Look, and then draws it. Date words and converted title and
 * preview strings sit in mutable maps, because paint is const and runs again for each repaint.
 * Theme colours are not kept, so a repaint is enough to pick up new ones.
 */
#include "messages/notifications/NotificationsTableCellView.h"

#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "services/NotificationEntry.h"
#include "theme/ColorManager.h"
#include "theme/Colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

#include <chrono>

namespace quantelo {

namespace {

constexpr int kNotificationCellMarkWidth = 4;
constexpr int kNotificationCellPadding = 12;

// Scales the alpha the colour already has instead of replacing it: a mark at alpha 0.5 with a
// factor of 0.5 ends at 0.25.
QColor withAlpha(QColor color, float alpha) {
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

} // namespace

NotificationsTableCellView::NotificationsTableCellView(Source source, QObject* parent)
    : QStyledItemDelegate(parent), source_(std::move(source)) {}

QColor NotificationsTableCellView::pointerColor(const std::optional<std::string>& frontColor) {
    const QColor fallback = Colors::shared().color(ColorEntry::notificationDefaultColor);
    if (!frontColor) {
        return fallback;
    }
    return ColorManager::fromHexStringOrDefault(QString::fromStdString(*frontColor), fallback);
}

// Selection outranks the unread flag: an unread row that is selected gets the full title colour
// and the panel background, but no tint.
NotificationsTableCellView::Look NotificationsTableCellView::configure(const NotificationEntry& entry,
                                                                       std::int64_t selectedID,
                                                                       const QColor& pointer) {
    const Colors& colors = Colors::shared();
    const bool selected = entry.notifID == selectedID;
    // A read notification steps back to the time's grey, which still reads
    // on the list's background.
    const bool read = !entry.isUnread && !selected;
    Look look;
    look.pointer = pointer;
    look.title =
        colors.color(read ? ColorEntry::notificationTimeColor : ColorEntry::notificationContentColor);
    look.content = look.title;
    look.date = colors.color(ColorEntry::notificationTimeColor);
    if (entry.isUnread && !selected) {
        look.gradient = withAlpha(pointer, 0.5F);
    }
    if (selected) {
        look.background = colors.color(ColorEntry::notificationPanelBackground);
    }
    return look;
}

QString NotificationsTableCellView::dateText(std::int64_t timeMs) {
    const Date date{std::chrono::milliseconds(timeMs)};
    return QString::fromStdString(
        FormatType::relativeDateString(FormatType::currentLocale(), FormatType::globalTimeZone(),
                                       FormatType::Style::short_, FormatType::Style::short_, date));
}

// Keyed by the time alone, so entries with the same millisecond share one text. The day starts out
// null and so differs from today on the first call. The returned reference survives later
// insertions, but not the clear on a new day.
const QString& NotificationsTableCellView::cachedDateText(std::int64_t timeMs) const {
    const QDate today = QDate::currentDate();
    if (today != dateTextsDay_) {
        dateTexts_.clear();
        dateTextsDay_ = today;
    }
    auto found = dateTexts_.find(timeMs);
    if (found == dateTexts_.end()) {
        found = dateTexts_.emplace(timeMs, dateText(timeMs)).first;
    }
    return found->second;
}

// Compares record pointers, not contents, so a record changed in place would keep its old texts.
// The weak pointer keeps no record alive; once it has expired, lock gives null, which never equals
// the non-null entry paint passes, and the texts are made again.
const NotificationsTableCellView::RowTexts&
NotificationsTableCellView::rowTexts(const std::shared_ptr<const NotificationEntry>& entry) const {
    RowTexts& texts = rowTexts_[entry->notifID];
    if (texts.entry.lock() != entry) {
        // A new record of the entry (read, changed) makes its texts again.
        texts.entry = entry;
        texts.title = QString::fromStdString(entry->title);
        texts.preview = QString::fromStdString(entry->plainText());
    }
    return texts;
}

QSize NotificationsTableCellView::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), rowHeight};
}

void NotificationsTableCellView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    const auto entry = index.data(entryRole).value<std::shared_ptr<const NotificationEntry>>();
    if (!entry) {
        return;
    }
    const std::int64_t selectedID = source_.selectedID ? source_.selectedID() : -1;
    const QColor pointer =
        pointerColor(source_.productColor ? source_.productColor(entry->productID) : std::nullopt);
    const Look look = configure(*entry, selectedID, pointer);
    const QRect rect = option.rect;
    painter->save();
    // Fills go from back to front: background, tint, then mark and divider, so that neither of the
    // last two is tinted over.
    if (look.background) {
        painter->fillRect(rect, *look.background);
    }
    if (look.gradient) {
        QLinearGradient tint(rect.topLeft(), rect.topRight());
        tint.setColorAt(0.0, *look.gradient);
        tint.setColorAt(1.0, Qt::transparent);
        painter->fillRect(rect, tint);
    }
    painter->fillRect(QRect(rect.left(), rect.top(), kNotificationCellMarkWidth, rect.height()),
                      look.pointer);
    // QRect's bottom is top + height - 1, so the divider lies on the last pixel row inside the
    // cell.
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1),
                      Colors::shared().color(ColorEntry::notificationDividerColor));

    const int left = rect.left() + kNotificationCellPadding;
    const int width = rect.width() - 2 * kNotificationCellPadding;
    QFont titleFont = option.font;
    titleFont.setBold(true);
    painter->setFont(titleFont);
    const QFontMetrics titleMetrics(titleFont);
    // The date is measured before the title is drawn, since the title gets what is left. In a row
    // 300 wide the text width is 276; a date 60 wide leaves 276 - 60 - 8 = 208 for the title.
    const QString& date = cachedDateText(entry->time);
    QFont dateFont = option.font;
    dateFont.setPointSizeF(dateFont.pointSizeF() * 0.9);
    const QFontMetrics dateMetrics(dateFont);
    const int dateWidth = dateMetrics.horizontalAdvance(date);
    painter->setPen(look.title);
    painter->drawText(QRect(left, rect.top() + 8, width - dateWidth - 8, titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(rowTexts(entry).title, Qt::ElideRight, width - dateWidth - 8));
    painter->setFont(dateFont);
    painter->setPen(look.date);
    painter->drawText(QRect(left + width - dateWidth, rect.top() + 8, dateWidth, titleMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, date);
    static const QFont contentFont = [] {
        QFont font(QStringLiteral("Trebuchet MS"));
        font.setPixelSize(12);
        return font;
    }();
    painter->setFont(contentFont);
    painter->setPen(look.content);
    // With a row 89 high and a title 17 high, the preview starts at 12 + 17 = 29 and is 89 - 20 -
    // 17 = 52 high, so it ends 8 above the row's bottom. Text beyond that is clipped.
    const QRect body(left, rect.top() + 12 + titleMetrics.height(), width,
                     rect.height() - 20 - titleMetrics.height());
    painter->drawText(body, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, rowTexts(entry).preview);
    painter->restore();
}

} // namespace quantelo
