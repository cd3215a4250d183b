#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;

namespace quantelo {

class FilteringMenuItemView;

// Hears the two texts of a filter menu's view when the user confirms them.
class FilteringViewDelegate {
public:
    virtual ~FilteringViewDelegate() = default;
    virtual void fieldsChanged(FilteringMenuItemView& view, const QString& more, const QString& less) = 0;
};

// The body of a column filter menu: a lower ("more") and an upper ("less")
// field with their labels. Return or Enter in either field hands both texts
// to the fields delegate, which the view holds weakly. Main thread only.
class FilteringMenuItemView : public QWidget {
    Q_OBJECT
public:
    explicit FilteringMenuItemView(QWidget* parent = nullptr);

    QLabel* lblMore() const { return lblMore_; }
    QLabel* lblLess() const { return lblLess_; }
    QLineEdit* moreField() const { return moreField_; }
    QLineEdit* lessField() const { return lessField_; }
    void setMoreLabel(const QString& text);
    void setLessLabel(const QString& text);
    const QString& moreLabel() const { return moreLabel_; }
    const QString& lessLabel() const { return lessLabel_; }

    std::weak_ptr<FilteringViewDelegate> fieldsDelegate;

    // Hands the fields' texts to the delegate, as Return does.
    void confirmFields();

private:
    QLabel* lblMore_ = nullptr;
    QLabel* lblLess_ = nullptr;
    QLineEdit* moreField_ = nullptr;
    QLineEdit* lessField_ = nullptr;
    QString moreLabel_;
    QString lessLabel_;
};

} // namespace quantelo
