#pragma once

#include "controls/inputs/ScrollabelTextEdit.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace quantelo {

class FilteringMenuItemView;

// How a range view behaves: only `value` steps its numbers with the arrows
// and the wheel; the date and time filters set the other styles.
enum class FilteringMenuItemViewStyle : std::uint8_t { none, value, dateTime, time };

// Hears the two texts of a range view, as typed, when the user hands them back.
class FilteringViewDelegate {
public:
    virtual ~FilteringViewDelegate() = default;
    virtual void filteringViewValuesChanged(FilteringMenuItemView& view, const QString& more,
                                            const QString& less) = 0;
};

// The body of a range filter menu: a lower ("more") and an upper ("less")
// input with captions and clear buttons. It hands both texts to its fields
// delegate (held weakly; nothing when it has gone) on Return or Enter in
// either input, when one is cleared (that one empty, in one call) and when
// its menu closes; leaving an input any other way hands nothing back. With
// style `value` the Up and Down arrows and the wheel step the number in an
// input by one unit, keeping its fraction, and hand nothing back. Main thread
// only.
class FilteringMenuItemView : public QWidget, public ScrollabelTextEditDelegate {
    Q_OBJECT
public:
    static constexpr QSize defaultSize{178, 128};

    explicit FilteringMenuItemView(QWidget* parent = nullptr);

    QLabel* lblMore() const { return lblMore_; }
    QLabel* lblLess() const { return lblLess_; }
    ScrollabelTextEdit* moreField() const { return tfMoreValue_; }
    ScrollabelTextEdit* lessField() const { return tfLessValue_; }
    QToolButton* btnClearMore() const { return btnClearMore_; }
    QToolButton* btnClearLess() const { return btnClearLess_; }

    void setMoreLabel(const QString& text);
    void setLessLabel(const QString& text);
    const QString& moreLabel() const { return moreLabel_; }
    const QString& lessLabel() const { return lessLabel_; }
    void setMorePlaceholderLabel(const QString& text);
    void setLessPlaceholderLabel(const QString& text);
    const QString& morePlaceholderLabel() const { return morePlaceholderLabel_; }
    const QString& lessPlaceholderLabel() const { return lessPlaceholderLabel_; }
    // Texts set from code, shown in `fieldsTextColor`.
    void setMoreFieldText(const QString& text);
    void setLessFieldText(const QString& text);

    FilteringMenuItemViewStyle style() const { return style_; }
    void setStyle(FilteringMenuItemViewStyle style);

    // Hands the texts back when `menu` closes.
    void watchMenu(QMenu* menu);

    std::weak_ptr<FilteringViewDelegate> fieldsDelegate;
    QColor fieldsTextColor;

    // The hand-backs, as the inputs, buttons and menu trigger them.
    void textFieldAction();
    void btnClearMoreAction();
    void btnClearLessAction();
    void menuDidClose();
    // Steps the number of one of the two inputs (style `value` only).
    void stepUp(ScrollabelTextEdit& edit);
    void stepDown(ScrollabelTextEdit& edit);

    void scrollabelTextEditUp(ScrollabelTextEdit& edit) override { stepUp(edit); }
    void scrollabelTextEditDown(ScrollabelTextEdit& edit) override { stepDown(edit); }
    void scrollabelTextEditEscape(ScrollabelTextEdit& /*edit*/) override {}

private:
    void handBack(const QString& more, const QString& less);
    void step(ScrollabelTextEdit& edit, int by);
    void showFieldText(QLineEdit* field, const QString& text);

    QLabel* lblMore_ = nullptr;
    QLabel* lblLess_ = nullptr;
    ScrollabelTextEdit* tfMoreValue_ = nullptr;
    ScrollabelTextEdit* tfLessValue_ = nullptr;
    QToolButton* btnClearMore_ = nullptr;
    QToolButton* btnClearLess_ = nullptr;
    QString moreLabel_;
    QString lessLabel_;
    QString morePlaceholderLabel_;
    QString lessPlaceholderLabel_;
    FilteringMenuItemViewStyle style_ = FilteringMenuItemViewStyle::value;
};

} // namespace quantelo
