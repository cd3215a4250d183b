#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QStyledItemDelegate>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace quantelo {

class NotificationEntry;

// One row of the notification list: the product's colour mark, the title,
// a plain-text preview of the body, the date and a divider. Unread rows that
// are not selected carry a tint from the mark's colour, read ones are dimmed,
// the selected one has the panel's background. The row's entry is the
// model's `entryRole`; the selection and the mark's colour come from the
// panel. Main thread only.
class NotificationsTableCellView : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int entryRole = Qt::UserRole + 1;
    static constexpr int rowHeight = 89;

    // How a row looks.
    struct Look {
        QColor pointer;
        QColor title;
        QColor content;
        QColor date;
        // The tint's left colour; none: no tint.
        std::optional<QColor> gradient;
        // None: clear.
        std::optional<QColor> background;
    };

    // The selected notification id (-1: none) and a product's colour text
    // (none: the product is unknown).
    struct Source {
        std::function<std::int64_t()> selectedID;
        std::function<std::optional<std::string>(std::int32_t productID)> productColor;
    };

    explicit NotificationsTableCellView(Source source, QObject* parent = nullptr);

    // The mark's colour of a product colour text ("#rgb", "#rrggbb",
    // "#rrggbbaa"...), else the default colour.
    static QColor pointerColor(const std::optional<std::string>& frontColor);
    static Look configure(const NotificationEntry& entry, std::int64_t selectedID, const QColor& pointer);
    // The entry's date as a row shows it (relative day words).
    static QString dateText(std::int64_t timeMs);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The date texts of the rows painted today (relative words change with
    // the day).
    const QString& cachedDateText(std::int64_t timeMs) const;

    Source source_;
    // The title and preview texts of each entry record painted.
    struct RowTexts {
        std::weak_ptr<const NotificationEntry> entry;
        QString title;
        QString preview;
    };
    const RowTexts& rowTexts(const std::shared_ptr<const NotificationEntry>& entry) const;

    mutable std::unordered_map<std::int64_t, QString> dateTexts_;
    mutable std::unordered_map<std::int64_t, RowTexts> rowTexts_;
    mutable QDate dateTextsDay_;
};

} // namespace quantelo

Q_DECLARE_METATYPE(std::shared_ptr<const quantelo::NotificationEntry>)
