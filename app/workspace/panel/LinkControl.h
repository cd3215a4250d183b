#pragma once

// The row of buttons in a panel's header: full screen, keep on top, attach or
// detach, the instrument link colour and the account link, 16×16 each and 5
// apart. The style mask says which a panel allows; `visible` (the pointer is
// over the tab, or the panel has its own window) says which show now. A
// linked panel shows its colour even while the rest are hidden.
//
// The buttons are made when the control is first shown, polished or asked for
// one of them: a restored workspace makes every panel, most of whose headers
// are never shown. Until then the control keeps what they would show.
//
// Main thread only.

#include "properties/model/SessionLookups.h"
#include "workspace/panel/LinkColor.h"
#include "workspace/panel/LinkStyleMask.h"
#include "workspace/panel/LinkType.h"

#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

namespace quantelo {

class LinkControlDelegate;
class QLButton;
class WorkspaceManager;

class LinkControl : public QWidget {
    Q_OBJECT
public:
    // The look-ups tell whether the main account links the workspace's
    // account; the workspace list gives the current workspace's toolbar.
    LinkControl(SessionLookups lookups, std::shared_ptr<WorkspaceManager> workspaces,
                QWidget* parent = nullptr);
    explicit LinkControl(QWidget* parent = nullptr);
    ~LinkControl() override;

    // Cleared by panels without an account link; the control does not read it.
    bool allowAccountLink = true;
    const double buttonWidth = 16;
    const double buttonHeight = 16;
    const double spacingSize = 5;
    // Not owned; the panel outlives its control.
    LinkControlDelegate* linkDelegate = nullptr;
    LinkStyleMask styleMask{15};
    // In the title bar of the panel's own window.
    bool inOwnWindow = false;
    // Docked in the workspace.
    bool isAttached = true;
    // Sets isAttached and shows the matching picture on the attach button:
    // "detachDarkIcon" while attached, "attachDarkIcon" while not.
    void setAttached(bool attached);

    // Each makes the buttons when they are not made yet.
    QLButton* fullscreenButton() const;
    QLButton* onTopButton() const;
    QLButton* attachDeattachButton() const;
    QLButton* instrumentLinkButton() const;
    QLButton* accountLinkButton() const;
    bool buttonsMade() const { return fullscreenButton_ != nullptr; }
    // The on-top button's check; setting it on makes the buttons (its
    // toggle acts on the window), off changes nothing while they are not made.
    bool onTopChecked() const;
    void setOnTopChecked(bool on);
    // The instrument link's colour menu, made when first asked for (most
    // panels never open it); its check is always on the instrument link.
    QMenu* instrumentLinkMenu() const;

    LinkColor instrumentLink() const { return instrumentLink_; }
    // A new colour refreshes the instrument link button.
    void setInstrumentLink(LinkColor color);

    // Whether the control is in its shown state (pointer over the tab, or in
    // the panel's own window); setting it decides which buttons show. (Not the
    // widget's own visibility, which the host keeps.)
    bool visible() const { return visible_; }
    void setLinkVisible(bool visible);

    // Refreshes the account link button (shown while the toolbar's account
    // link is active) or the instrument link button (its colour's pictures and
    // the menu's check, on the link's colour alone).
    void updateLinkButton(LinkType type);

    // heading, None, separator, Red … Purple; the colour items carry their raw
    // value as data and are checked when equal to the instrument link.
    std::unique_ptr<QMenu> makeLinkMenu(LinkType type);

    // A new control with this one's size, style mask and instrument link.
    std::unique_ptr<LinkControl> copy(QWidget* parent = nullptr) const;

    // The actions of the buttons and the colour menu.
    void fullscreenButtonClicked();
    void onTopAction(bool on);
    void detachButtonClicked();
    // Pops the colour menu up below the button.
    void instrumentButtonClicked();
    void didSelectedInstrumentMenu(QAction* item);

    QSize sizeHint() const override;
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;

private:
    enum ButtonSlot { fullscreenSlot, onTopSlot, attachSlot, instrumentSlot, accountSlot, slotCount };

    SessionLookups lookups_;
    std::shared_ptr<WorkspaceManager> workspaces_;
    void ensureButtons() const;
    void setupButtons();
    void addSizeConstraints(QLButton* button);
    bool accountLinkActive() const;
    // Hides or shows the button of `slot`, or records it while none is made.
    void setButtonHidden(ButtonSlot slot, bool hidden);
    void showInstrumentLinkPictures();

    QHBoxLayout* layout_ = nullptr;
    QLButton* fullscreenButton_ = nullptr;
    QLButton* onTopButton_ = nullptr;
    QLButton* attachDeattachButton_ = nullptr;
    QLButton* instrumentLinkButton_ = nullptr;
    QLButton* accountLinkButton_ = nullptr;
    // Made by instrumentLinkMenu (which answers it as a const reading).
    mutable std::unique_ptr<QMenu> instrumentMenu_;
    LinkColor instrumentLink_ = LinkColor::none;
    bool visible_ = false;
    // What the buttons show once made: hidden or not, by slot, and whether
    // the main account's rules turn the account link off.
    std::array<bool, slotCount> hiddenButtons_{};
    bool accountLinkDisabled_ = false;
    // The link's pictures were asked for before the buttons were made.
    bool instrumentPicturesPending_ = false;
};

} // namespace quantelo
