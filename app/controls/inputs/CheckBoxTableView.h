#pragma once

#include "controls/WeakDelegate.h"
#include "controls/inputs/SelectorObject.h"

#include <QCheckBox>
#include <QWidget>

#include <string>
#include <vector>

class QFrame;
class QScrollArea;

namespace quantelo {

// Told of every change of a check list's selection.
class CheckedListDelegate {
public:
    virtual ~CheckedListDelegate() = default;
    virtual void checkedListChanged(const SelectorObjects& values, const std::vector<std::string>& keys) = 0;
};

// A list of check boxes, one 20 high per choice, with a select-all box and a
// separator above it for the type `all`. Every click writes the choices'
// `selected` flags and tells the delegate. With `atLeastOne` the last checked
// box stays checked, also when the select-all box would uncheck everything.
// Main thread only.
class CheckBoxTableView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 20;
    static constexpr int kAllPartHeight = 25;

    explicit CheckBoxTableView(QWidget* parent = nullptr);

    // A ready list at x 2, y 0 of the given width; its height is 20 per choice
    // (8 rows at most; 0 for one choice with an empty title) plus 25 for `all`.
    // `delegate` must implement CheckedListDelegate; it hears the initial
    // selection before this returns.
    static CheckBoxTableView* make(const SelectorObjects& values, QObject* delegate,
                                   CheckBoxTableViewType type, bool styledTitles, int width,
                                   QWidget* parent = nullptr);

    CheckBoxTableViewType type() const { return type_; }
    QCheckBox* checkBoxAll() const { return checkBoxAll_; }
    const std::vector<QCheckBox*>& checkBoxViews() const { return checkBoxViews_; }
    const SelectorObjects& values() const { return values_; }

    // The widest check box plus 15 (15 with none).
    virtual int requiredWidth() const;

protected:
    virtual void commitSelection();
    // After the select-all box was clicked: mixed becomes on, every box takes its state.
    virtual void toggleAll();
    // After a choice box was clicked.
    virtual void checkBoxClicked(QCheckBox* box);
    virtual void syncAllState();

private:
    CheckBoxTableViewType type_ = CheckBoxTableViewType::all;
    WeakDelegate<CheckedListDelegate> delegate_;
    SelectorObjects values_;
    QCheckBox* checkBoxAll_ = nullptr;
    QFrame* separator_ = nullptr;
    QScrollArea* tableView_ = nullptr;
    QWidget* rows_ = nullptr;
    std::vector<QCheckBox*> checkBoxViews_;
};

} // namespace quantelo
