#pragma once

// The hot keys page of the preferences: the groups on the left (those with a
// visible hot key, in order of first appearance; a warning sign on a group
// with a failed hot key), the selected group's hot-key editors on the right,
// under them a number field for the quantity some hot keys carry (shown only
// for a hot key with a value of 0 or more) and the reset button, which puts
// the stored factory copy back and tells the change log. Edits act at once
// on the manager's hot keys; storing them is the settings' task. Main
// thread.

#include "properties/editors/StripeTextField.h"
#include "properties/kinds/HotkeyDynProperty.h"
#include "properties/model/EPropertySubGroupID.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace quantelo {

class HotKeyManager;
class PropertyManager;

// A group row: the group's title and its warning sign.
class HotkeysTableCellView : public QWidget {
public:
    explicit HotkeysTableCellView(const QString& title, QWidget* parent = nullptr);
    QLabel* textField() const { return textField_; }
    QLabel* warning() const { return warning_; }

private:
    QLabel* textField_;
    QLabel* warning_;
};

class HotkeysViewController : public QWidget, public StripeTextFieldDelegate {
public:
    struct Services {
        std::weak_ptr<HotKeyManager> manager;
        // Where the reset reads the factory copy from.
        std::shared_ptr<PropertyManager> properties;
        // Whether the main account's rules ask for change logging.
        std::function<bool()> changeLoggingRequired;
    };

    HotkeysViewController(Services services, DynPropertyList dynProperties,
                          std::optional<EPropertySubGroupID> selectedGroup, QWidget* parent = nullptr);
    ~HotkeysViewController() override;

    QTableWidget* groupTableView() const { return groupTableView_; }
    QTableWidget* hotkeysTableView() const { return hotkeysTableView_; }
    StripeTextField* stripeTextField() const { return stripeTextField_; }
    QPushButton* resetBtn() const { return resetBtn_; }

    const std::vector<EPropertySubGroupID>& subGroups() const { return subGroups_; }
    std::optional<EPropertySubGroupID> selectedGroup() const { return selectedGroup_; }
    bool isStripeVisible() const { return isStripeVisible_; }
    const DynPropertyList& dynProperties() const { return dynProperties_; }
    // The group row's view of a group; none when it is not listed.
    HotkeysTableCellView* groupCell(EPropertySubGroupID group) const;

    void buildGroups();
    void selectGroupRow(int row);
    void selectHotKeyRow(int row);
    // The click on a hot-key row: records into its key field.
    void startRecordingSelected();
    // A hot-key property reported a change: its group row follows.
    void hotkeyDidChange(HotkeyDynProperty& property);
    void resetToDefaults();

    void stripeTextFieldValueChanged(StripeTextField& field, const Decimal& value) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    class Listener;

    void groupSelectionDidChange();
    void hotKeySelectionDidChange();
    void reloadGroups();
    void reloadHotKeys();
    void reloadGroupRow(int row);
    const DynPropertyList* selectedProperties() const;
    HotkeyDynProperty* selectedHotKeyProperty() const;

    Services services_;
    QTableWidget* groupTableView_;
    QTableWidget* hotkeysTableView_;
    StripeTextField* stripeTextField_;
    QPushButton* resetBtn_;
    std::vector<EPropertySubGroupID> subGroups_;
    std::map<EPropertySubGroupID, DynPropertyList> subGroupDictionary_;
    std::optional<EPropertySubGroupID> selectedGroup_;
    bool isStripeVisible_ = false;
    DynPropertyList dynProperties_;
    std::shared_ptr<Listener> listener_;
};

} // namespace quantelo
