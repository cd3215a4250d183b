#pragma once

// The stand-in for a saved panel the account's rules withhold (or whose kind
// cannot be made here): its tab shows the locked kind's name, its content a
// lock and a message, and it keeps the locked panel's saved bytes so that the
// next save writes them back unchanged under the locked kind. Main thread
// only.

#include "workspace/panel/BaseViewController.h"

#include <QColor>
#include <QPointer>

#include <optional>
#include <string>

class QLabel;

namespace quantelo {

class WindowObject;

class LockPanelViewController : public BaseViewController {
public:
    QUANTELO_PROPERTY_HOLDER(LockPanelViewController)

    // The placeholder of the saved record: the locked panel's file of
    // `folder` (the workspace folder by default), else the bundle's
    // resource of the record's file name or class name, gives its bytes.
    explicit LockPanelViewController(const WindowObject& record);
    LockPanelViewController(const WindowObject& record, const std::string& folder);

    QColor lockedPanelColor;
    // The locked panel's saved settings as read; none when none was found.
    std::optional<std::string> lockedControllerData;
    // The panel file of the folder that gave those bytes; empty when they
    // came from the bundle or there are none.
    std::string lockedDataPath;
    // The locked panel's file is there but could not be read: it was set
    // aside (or held where it is) and reported; whoever made the placeholder
    // tells the user.
    bool lockedDataUnreadable = false;
    QPointer<QWidget> lockView;
    QPointer<QLabel> image;
    QPointer<QLabel> label;
    std::string contentClassName;
    // The first name the placeholder was given.
    std::optional<QString> tableName;

    // The locked class name.
    std::string tableControllerName() const override { return contentClassName; }

    // Stores the name (retitling the tab) and records the first one.
    void setPlaceholderName(const QString& name);
    void applyPanelName();
    void updateTableName();
    void applyColors();
    // Every appearance: the colours and the message.
    void lockWillAppear();

    // The key of the locked class's display name; empty for classes
    // outside the name table.
    static std::string_view nameKey(std::string_view className);

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;

private:
    void readLockedData(const WindowObject& record, const std::string& folder);
};

} // namespace quantelo
