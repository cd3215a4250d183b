#pragma once

#include "controls/inputs/CheckBoxTableView.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/inputs/SelectorObject.h"

#include <QPointer>
#include <QString>

#include <string>
#include <vector>

class QMenu;

namespace quantelo {

class CheckedPopUpButton;

// The owner of a checked pop-up, told of every change of the choice.
class CheckedPopUpButtonDelegate {
public:
    virtual ~CheckedPopUpButtonDelegate() = default;
    virtual void selectionChanged(CheckedPopUpButton& popUp, const std::vector<std::string>& keys) = 0;
};

// The multiple-choice pop-up: its menu shows one CheckBoxTableView and its
// title sums up the choice. The owner sets the fields, then calls
// showCheckTable and setValues with the same list. Main thread only.
class CheckedPopUpButton : public KXPopUpButton, public CheckedListDelegate {
    Q_OBJECT
public:
    explicit CheckedPopUpButton(QWidget* parent = nullptr);
    ~CheckedPopUpButton() override;

    CheckedPopUpButtonTitleType titleType = CheckedPopUpButtonTitleType::standard;
    CheckBoxTableViewType tableType = CheckBoxTableViewType::all;
    SelectorObjects values;
    std::vector<std::string> selectedKeys;
    // "%@" stands for "k/n".
    QString titleSome;
    QString titleNo;
    QString titleAll;
    // Keep the list as wide as the pop-up and use styled check-box titles.
    bool constantWidth = false;

    // `delegate` must implement CheckedPopUpButtonDelegate; nullptr unsets it.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }

    // Builds the menu with its check list (which reports the selection at once).
    virtual void showCheckTable(const SelectorObjects& choices);
    // Writes the summary title; does not store the list.
    virtual void setValues(const SelectorObjects& choices);
    // The title the rules give for these choices.
    QString titleFor(const SelectorObjects& choices) const;

    CheckBoxTableView* checkTable() const { return checkTable_; }
    QMenu* menu() const { return menu_; }

    void checkedListChanged(const SelectorObjects& choices, const std::vector<std::string>& keys) override;
    void showPopup() override;

private:
    WeakDelegate<CheckedPopUpButtonDelegate> delegate_;
    QMenu* menu_ = nullptr;
    QPointer<CheckBoxTableView> checkTable_;
};

} // namespace quantelo
