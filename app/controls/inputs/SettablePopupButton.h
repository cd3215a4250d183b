#pragma once

#include "controls/inputs/KXPopUpButton.h"
#include "platform/NotificationCenter.h"

#include <QImage>

#include <set>

class QFrame;
class QLabel;
class QListView;
class QToolButton;

namespace quantelo {

// A pop-up without arrow stripe, fill or border of its own, with a small
// settings button inside its right end (its owner gives the button its
// action). The settings container's separator, the button's picture and the
// title's colour follow the theme, by themselves. Main thread only.
class SettablePopupButton : public KXPopUpButton {
    Q_OBJECT
public:
    explicit SettablePopupButton(QWidget* parent = nullptr);

    QToolButton* settingsButton() const { return settingsButton_; }
    QFrame* separator() const { return separator_; }
    QLabel* settingsImage() const { return settingsImage_; }

    QImage settingButtonImage() const { return settingButtonImage_; }
    void setSettingButtonImage(const QImage& image);
    QImage settingDarkButtonImage;

    // Hides a row of the list the pop-up opens. The list is made when the
    // pop-up first opens (or view() is asked for): a row hidden before then
    // is hidden as the pop-up opens.
    void setRowHiddenInList(int row, bool hidden);
    void showPopup() override;

protected:
    void applyColors() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The pop-up's list, once made.
    QListView* madeList() const;

    QImage settingButtonImage_;
    std::set<int> rowsHiddenInList_;
    QWidget* container_ = nullptr;
    QFrame* separator_ = nullptr;
    QToolButton* settingsButton_ = nullptr;
    QLabel* settingsImage_ = nullptr;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
