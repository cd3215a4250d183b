#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace quantelo {

// Hears the text of a quick filter's view: none when the input is empty.
class QuickFilteringMenuItemDelegate {
public:
    virtual ~QuickFilteringMenuItemDelegate() = default;
    virtual void matchingValueChanged(const std::optional<QString>& value) = 0;
};

// The body of a quick text filter menu: one input with a caption and a clear
// button. It hands its text back (none for an empty input) to its fields
// delegate (held weakly; nothing when it has gone) on Return or Enter, when
// cleared and when its menu closes. Main thread only.
class QuickFilteringMenuItemView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize defaultSize{178, 54};

    explicit QuickFilteringMenuItemView(QWidget* parent = nullptr);

    QLabel* lblMatching() const { return lblMatching_; }
    QLineEdit* tfMatching() const { return tfMatching_; }
    QToolButton* btnClear() const { return btnClear_; }

    void setMatchingLabel(const QString& text);
    const QString& matchingLabel() const { return matchingLabel_; }
    // The text set from code, shown in `fieldsTextColor`.
    void setMatchingField(const QString& text);

    // Hands the text back when `menu` closes.
    void watchMenu(QMenu* menu);

    std::weak_ptr<QuickFilteringMenuItemDelegate> fieldsDelegate;
    QColor fieldsTextColor;

    void textFieldAction();
    void clearBtnAction();
    void menuDidClose();

private:
    void handBack();

    QLabel* lblMatching_ = nullptr;
    QLineEdit* tfMatching_ = nullptr;
    QToolButton* btnClear_ = nullptr;
    QString matchingLabel_;
};

} // namespace quantelo
