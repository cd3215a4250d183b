#pragma once

#include "controls/WeakDelegate.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace quantelo {

class FilterView;
class KXTextEdit;

// Told by a search bar when it closes and when the user steps to a result.
class FilterViewDelegate {
public:
    virtual ~FilterViewDelegate() = default;
    virtual void filterViewDidClose(FilterView& /*view*/) {}
    // The n-th (from 1) matching row was chosen.
    virtual void filterViewDidSelectResult(FilterView& /*view*/, int /*index*/) {}
};

// A panel toolbar's search bar: a text field, the number of matching rows
// beside it and a close button. Main thread only.
class FilterView : public QWidget {
    Q_OBJECT

public:
    explicit FilterView(QWidget* parent = nullptr);

    KXTextEdit* searchField() const { return searchField_; }
    QLabel* resultLabel() const { return resultLabel_; }
    QToolButton* closeButton() const { return closeButton_; }

    // The delegate must be a QObject; it is held weakly.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }
    FilterViewDelegate* delegate() const { return delegate_.get(); }

    // Whether the label shows the count, and the count it shows.
    bool showResult = false;
    int filteredRowsCount = 0;
    // Shows the count while `showResult`, else clears the label.
    void updateResultLabel();

    // The close button: the delegate hears of it.
    void closeFilter();

private:
    KXTextEdit* searchField_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    WeakDelegate<FilterViewDelegate> delegate_;
};

} // namespace quantelo
