/*
 * Builds the buttons of a panel's header late and drives them from state kept in the control.
 * Changes of visibility, colour and attachment land in plain fields first; setupButtons later
 * reads those fields to make the five buttons and give them their pictures. The pictures come from
 * a cache shared by the controls, filled from the bundle or by drawing. A click on full screen or
 * detach goes to the delegate, the on-top check acts on the window itself, and a choice in the
 * colour menu changes the link before the delegate hears of it. The refresh methods read the
 * fields, so a field has to be set before its refresh is asked for.
 */
#include "workspace/panel/LinkControl.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/ImageUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"
#include "workspace/panel/LinkControlDelegate.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QEnterEvent>
#include <QPainter>
#include <QPolygonF>

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>

namespace quantelo {

namespace {

// A header button: no bezel, no fill, and a picture of its own while the
// pointer is over it.
class LinkHeaderButton : public QLButton {
public:
    explicit LinkHeaderButton(QWidget* parent) : QLButton(parent) {
        hasBorder = false;
        // Qualified, since virtual dispatch inside a constructor stops at this class. themedGlyph
        // is still false here, so this first call sets no picture.
        LinkHeaderButton::applyStyle();
    }

    void applyStyle() override {
        // The base styling runs first and the transparent colours then replace whatever it may
        // have put in these fields. In the opposite order a fill or a border could come back.
        QLButton::applyStyle();
        backgroundColor = Qt::transparent;
        backgroundFocusedColor = Qt::transparent;
        highlightedBackgroundColor = Qt::transparent;
        borderColor = Qt::transparent;
        borderFocusedColor = Qt::transparent;
        disabledBackground = Qt::transparent;
        disabledBorder = Qt::transparent;
        // A glyph takes the theme's colour again after a switch.
        if (themedGlyph) {
            showResting();
        }
    }

    // The resting pictures are one-colour glyphs drawn in the theme's grey
    // text colour (a fixed grey read 2.3:1 on the light theme's header).
    bool themedGlyph = false;

    // The resting pictures and their hovered forms.
    void setPictures(const QImage& resting, const QImage& hover, const QImage& alternate,
                     const QImage& alternateHover) {
        // The untinted originals are kept, so a theme switch tints from the source picture and not
        // from a copy that is already tinted.
        restingImage = resting;
        hoverImage = hover;
        restingAlternateImage = alternate;
        alternateHoverImage = alternateHover;
        showResting();
    }

    // Tints anew on each call instead of storing the result, which is how a changed grey reaches
    // the button. It also ends a hover: whatever enterEvent put up is replaced.
    void showResting() {
        setImage(themedGlyph ? themed(restingImage) : restingImage);
        setAlternateImage(themedGlyph ? themed(restingAlternateImage) : restingAlternateImage);
    }

    static QImage themed(const QImage& glyph) {
        // A picture that was not given stays null, so tintedImage is not handed an empty one.
        return glyph.isNull() ? QImage() : tintedImage(glyph, Colors::shared().grayTextColor());
    }

    QImage restingImage;
    QImage hoverImage;
    QImage restingAlternateImage;
    QImage alternateHoverImage;

protected:
    void enterEvent(QEnterEvent* event) override {
        // Without a hover form the present picture stays: the account link button passes none and
        // looks the same under the pointer. The two forms are tested apart because the full screen
        // and attach buttons have a hover form but no alternate.
        if (!hoverImage.isNull()) {
            setImage(hoverImage);
        }
        if (!alternateHoverImage.isNull()) {
            setAlternateImage(alternateHoverImage);
        }
        QLButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        showResting();
        QLButton::leaveEvent(event);
    }
};

// The cast is unchecked. It holds because setupButtons makes all five buttons as LinkHeaderButton;
// the buttons must exist before the result is used.
LinkHeaderButton* headerButton(QLButton* button) { return static_cast<LinkHeaderButton*>(button); }

QImage whiteTinted(const QImage& image) { return image.isNull() ? QImage() : tintedImage(image, Qt::white); }

// The pictures of an asset, falling back on the drawn mark of `fallback`
// when the bundle has no such picture.
QImage headerAsset(const char* name, LinkColor fallback, LinkType type) {
    QImage asset = namedImage(QString::fromLatin1(name));
    if (asset.isNull()) {
        asset = image(fallback, type, false).toImage();
    }
    return asset;
}

enum class HeaderGlyph { fullScreen, onTop, onTopActive, detach, attach };

// A button's bundle picture, or a drawn 16×16 grey glyph of its kind when the
// bundle has none.
QImage headerIcon(const char* name, HeaderGlyph glyph) {
    QImage asset = namedImage(QString::fromLatin1(name));
    if (!asset.isNull()) {
        return asset;
    }
    // The glyphs are fixed pictures: each is drawn once (every panel header
    // asks for them). Main thread only, as the controls.
    static std::array<QImage, 5> drawn;
    // The enumerator's value is the index, so a sixth glyph needs a longer array; at() throws for
    // an index past the end. The reference is also the place where the finished drawing is stored.
    QImage& kept = drawn.at(static_cast<std::size_t>(glyph));
    if (!kept.isNull()) {
        return kept;
    }
    asset = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the antialiased strokes are
    // blended onto it.
    asset.fill(Qt::transparent);
    QPainter painter(&asset);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 1.5));
    switch (glyph) {
    case HeaderGlyph::fullScreen:
        painter.drawPolyline(QPolygonF({QPointF(2, 6), QPointF(2, 2), QPointF(6, 2)}));
        painter.drawPolyline(QPolygonF({QPointF(10, 2), QPointF(14, 2), QPointF(14, 6)}));
        painter.drawPolyline(QPolygonF({QPointF(14, 10), QPointF(14, 14), QPointF(10, 14)}));
        painter.drawPolyline(QPolygonF({QPointF(6, 14), QPointF(2, 14), QPointF(2, 10)}));
        break;
    // The active form only adds a brush and then shares the outline below, so the triangle is the
    // one part that comes out filled.
    case HeaderGlyph::onTopActive: painter.setBrush(QColor(0x9E, 0x9E, 0x9E)); [[fallthrough]];
    case HeaderGlyph::onTop:
        painter.drawLine(QPointF(3, 3), QPointF(13, 3));
        painter.drawPolygon(QPolygonF({QPointF(8, 5), QPointF(12, 10), QPointF(4, 10)}));
        painter.drawLine(QPointF(8, 10), QPointF(8, 14));
        break;
    case HeaderGlyph::detach:
        painter.drawRect(QRectF(2, 5, 9, 9));
        painter.drawLine(QPointF(7, 9), QPointF(14, 2));
        painter.drawPolyline(QPolygonF({QPointF(9, 2), QPointF(14, 2), QPointF(14, 7)}));
        break;
    case HeaderGlyph::attach:
        painter.drawRect(QRectF(2, 5, 9, 9));
        painter.drawLine(QPointF(14, 2), QPointF(7, 9));
        painter.drawPolyline(QPolygonF({QPointF(7, 4), QPointF(7, 9), QPointF(12, 9)}));
        break;
    }
    // Painting ends before the image is stored and returned; the painter would otherwise still be
    // open on it.
    painter.end();
    kept = asset;
    return asset;
}

// A header picture and its white-tinted hover form. Every panel header
// shows the same few, and the bundle's pictures do not change while the
// program runs: each is looked up and tinted once per bundle folder. Main
// thread only, as the controls.
enum class HeaderPicture { fullScreen, onTop, onTopActive, detach, attach, linkInstrument, linkAccount };

struct TintedPicture {
    QImage resting;
    QImage hover;
};

// The reference points into a static array and its picture lasts until a call finds another bundle
// folder. Callers copy the images into a button and do not keep the reference.
const TintedPicture& headerPicture(HeaderPicture which) {
    static std::filesystem::path folder;
    static std::array<std::optional<TintedPicture>, 7> kept;
    // Both statics start empty. When the folder differs, all seven slots are dropped together, so
    // pictures of two folders never stand side by side in the cache.
    if (std::filesystem::path now = bundleResourceFolder(); now != folder) {
        folder = std::move(now);
        kept.fill(std::nullopt);
    }
    std::optional<TintedPicture>& slot = kept.at(static_cast<std::size_t>(which));
    if (!slot) {
        QImage resting;
        switch (which) {
        case HeaderPicture::fullScreen:
            resting = headerIcon("fullscreenDarkIcon", HeaderGlyph::fullScreen);
            break;
        case HeaderPicture::onTop: resting = headerIcon("onTopDarkIcon", HeaderGlyph::onTop); break;
        case HeaderPicture::onTopActive:
            resting = headerIcon("onTopActiveDarkIcon", HeaderGlyph::onTopActive);
            break;
        case HeaderPicture::detach: resting = headerIcon("detachDarkIcon", HeaderGlyph::detach); break;
        case HeaderPicture::attach: resting = headerIcon("attachDarkIcon", HeaderGlyph::attach); break;
        case HeaderPicture::linkInstrument:
            resting = headerAsset("linkInstrumentDark", LinkColor::none, LinkType::instrument);
            break;
        case HeaderPicture::linkAccount:
            resting = headerAsset("linkAccountActiveHoverDark", LinkColor::account, LinkType::account);
            break;
        }
        // The hover form is made before the next line moves the resting picture away.
        QImage hover = whiteTinted(resting);
        slot = TintedPicture{std::move(resting), std::move(hover)};
    }
    return *slot;
}

} // namespace

LinkControl::LinkControl(SessionLookups lookups, std::shared_ptr<WorkspaceManager> workspaces,
                         QWidget* parent)
    : QWidget(parent), lookups_(std::move(lookups)), workspaces_(std::move(workspaces)) {
    const std::shared_ptr<DataCache> cache = lookups_.dataCache();
    if (cache) {
        // The rule is read once, here: a later change of the main account or of its rules does not
        // reach this control.
        if (const std::shared_ptr<const Account> main = cache->mainUsersAccount();
            main && main->rules.allowAccountLinkedWorkspace) {
            accountLinkDisabled_ = true;
        }
    }
    // Comes last because it reads the look-ups and the workspace list. No button exists yet, so it
    // only records which ones are to be hidden.
    setLinkVisible(false);
}

// With no workspace list there is no current workspace, so the account link counts as inactive.
LinkControl::LinkControl(QWidget* parent) : LinkControl(SessionLookups{}, nullptr, parent) {}

LinkControl::~LinkControl() = default;

void LinkControl::setAttached(bool attached) {
    // The flag is kept even when there is no button to show it; setupButtons calls this method
    // again with the kept value.
    isAttached = attached;
    if (!buttonsMade()) {
        return;
    }
    const TintedPicture& picture = headerPicture(attached ? HeaderPicture::detach : HeaderPicture::attach);
    // Set ahead of setPictures, which tints at once according to this flag.
    headerButton(attachDeattachButton_)->themedGlyph = true;
    headerButton(attachDeattachButton_)->setPictures(picture.resting, picture.hover, {}, {});
}

QLButton* LinkControl::fullscreenButton() const {
    ensureButtons();
    return fullscreenButton_;
}

QLButton* LinkControl::onTopButton() const {
    ensureButtons();
    return onTopButton_;
}

QLButton* LinkControl::attachDeattachButton() const {
    ensureButtons();
    return attachDeattachButton_;
}

QLButton* LinkControl::instrumentLinkButton() const {
    ensureButtons();
    return instrumentLinkButton_;
}

QLButton* LinkControl::accountLinkButton() const {
    ensureButtons();
    return accountLinkButton_;
}

// Answering false before the buttons exist is right, because setting the check on makes them
// first.
bool LinkControl::onTopChecked() const { return buttonsMade() && onTopButton_->isChecked(); }

void LinkControl::setOnTopChecked(bool on) {
    if (on || buttonsMade()) {
        onTopButton()->setChecked(on);
    }
}

void LinkControl::ensureButtons() const {
    if (!buttonsMade()) {
        // Making them changes no state a reader sees: they show what was kept.
        const_cast<LinkControl*>(this)->setupButtons();
    }
}

void LinkControl::setVisible(bool visible) {
    // Made before the base call, so that the first show already has the buttons and their layout.
    if (visible) {
        ensureButtons();
    }
    QWidget::setVisible(visible);
}

bool LinkControl::event(QEvent* event) {
    // A picture of a panel never shown polishes it first.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
        ensureButtons();
    }
    return QWidget::event(event);
}

void LinkControl::setButtonHidden(ButtonSlot slot, bool hidden) {
    // Recorded whether or not the buttons exist: sizeHint counts these flags, and setupButtons
    // applies them to the new buttons.
    hiddenButtons_.at(static_cast<std::size_t>(slot)) = hidden;
    if (!buttonsMade()) {
        return;
    }
    // The order must be that of ButtonSlot, since the slot is the index: attachSlot is 2 and picks
    // attachDeattachButton_.
    const std::array<QLButton*, slotCount> buttons = {fullscreenButton_, onTopButton_, attachDeattachButton_,
                                                      instrumentLinkButton_, accountLinkButton_};
    buttons.at(static_cast<std::size_t>(slot))->setHidden(hidden);
}

void LinkControl::setupButtons() {
    auto* fullscreen = new LinkHeaderButton(this);
    auto* onTop = new LinkHeaderButton(this);
    auto* attach = new LinkHeaderButton(this);
    auto* instrument = new LinkHeaderButton(this);
    auto* account = new LinkHeaderButton(this);
    // buttonsMade tests this one pointer, so all five are set together before anything below runs.
    // setAttached and setButtonHidden would otherwise return early or reach a button that is still
    // null.
    fullscreenButton_ = fullscreen;
    onTopButton_ = onTop;
    attachDeattachButton_ = attach;
    instrumentLinkButton_ = instrument;
    accountLinkButton_ = account;

    for (LinkHeaderButton* glyph : {fullscreen, onTop, attach}) {
        glyph->themedGlyph = true;
    }
    const TintedPicture& fullscreenImage = headerPicture(HeaderPicture::fullScreen);
    fullscreen->setPictures(fullscreenImage.resting, fullscreenImage.hover, {}, {});
    setAttached(isAttached);
    const TintedPicture& linkImage = headerPicture(HeaderPicture::linkInstrument);
    instrument->setPictures(linkImage.resting, linkImage.hover, {}, {});
    // Left by updateLinkButton when the link changed before the buttons existed. The colour itself
    // is in instrumentLink_, and its pictures replace the unlinked ones set just above.
    if (instrumentPicturesPending_) {
        showInstrumentLinkPictures();
    }

    if (accountLinkDisabled_) {
        account->setEnabled(false);
    }
    account->themedGlyph = true;
    account->setPictures(headerPicture(HeaderPicture::linkAccount).resting, {}, {}, {});

    onTop->setButtonType(QLButtonType::checkBox);
    onTop->setCheckable(true);
    const TintedPicture& onTopImage = headerPicture(HeaderPicture::onTop);
    const TintedPicture& onTopActiveImage = headerPicture(HeaderPicture::onTopActive);
    // The alternate pair is the look of the checked state, which this button has as a check box.
    onTop->setPictures(onTopImage.resting, onTopImage.hover, onTopActiveImage.resting,
                       onTopActiveImage.hover);

    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(static_cast<int>(spacingSize));
    // The stretch comes first and takes the spare width, which keeps the buttons together at the
    // trailing end.
    layout_->addStretch(1);
    for (QLButton* button : {fullscreenButton_, onTopButton_, attachDeattachButton_, instrumentLinkButton_,
                             accountLinkButton_}) {
        layout_->addWidget(button, 0, Qt::AlignVCenter);
    }
    for (QLButton* button : {fullscreenButton_, onTopButton_, attachDeattachButton_, instrumentLinkButton_,
                             accountLinkButton_}) {
        addSizeConstraints(button);
    }

    instrumentLinkButton_->setProperty("tag", static_cast<int>(LinkType::instrument));
    accountLinkButton_->setProperty("tag", static_cast<int>(LinkType::account));

    connect(fullscreenButton_, &QAbstractButton::clicked, this, [this] { fullscreenButtonClicked(); });
    // Bound to toggled and not to clicked, so that a check set through setOnTopChecked acts on the
    // window too.
    connect(onTopButton_, &QAbstractButton::toggled, this, [this](bool on) { onTopAction(on); });
    connect(attachDeattachButton_, &QAbstractButton::clicked, this, [this] { detachButtonClicked(); });
    connect(instrumentLinkButton_, &QAbstractButton::clicked, this, [this] { instrumentButtonClicked(); });

    // Applies the flags recorded so far. The pointers have to be set by now, or setButtonHidden
    // would merely record the same values again.
    for (int slot = 0; slot < slotCount; ++slot) {
        setButtonHidden(static_cast<ButtonSlot>(slot), hiddenButtons_.at(static_cast<std::size_t>(slot)));
    }
    if (isVisible()) {
        // Made while shown: laid out now, as a layout is before its first show.
        layout_->activate();
    }
}

void LinkControl::addSizeConstraints(QLButton* button) {
    button->setFixedSize(static_cast<int>(buttonWidth), static_cast<int>(buttonHeight));
}

QSize LinkControl::sizeHint() const {
    int shown = 0;
    // Counts the recorded flags and not the widgets, so the size is right before any button is
    // made. Three shown buttons give 3 * 16 + 2 * 5 = 58; with none shown the width is 0, where
    // the formula alone would give -5.
    for (const bool hidden : hiddenButtons_) {
        shown += hidden ? 0 : 1;
    }
    const double width = shown == 0 ? 0.0 : shown * buttonWidth + (shown - 1) * spacingSize;
    return QSize(static_cast<int>(width), static_cast<int>(buttonHeight));
}

QMenu* LinkControl::instrumentLinkMenu() const {
    // The menu is made once and then kept, so updateLinkButton has to move its check whenever the
    // link changes.
    if (!instrumentMenu_) {
        // Its items' actions change the control, which is not const.
        instrumentMenu_ = const_cast<LinkControl*>(this)->makeLinkMenu(LinkType::instrument);
    }
    return instrumentMenu_.get();
}

std::unique_ptr<QMenu> LinkControl::makeLinkMenu(LinkType type) {
    auto menu = std::make_unique<QMenu>(QStringLiteral("Tag"));
    const char* heading =
        type == LinkType::instrument ? "LinkControl.InstrumentLink" : "LinkControl.AccountLink";
    QAction* head = menu->addAction(QString::fromStdString(LanguageSwitch::localizedString(heading, {})));
    // The heading cannot be chosen. It is not checkable either, which is how updateLinkButton
    // passes over it.
    head->setEnabled(false);
    QMenu* owner = menu.get();
    for (const LinkColor color : allLinkColors) {
        if (color == LinkColor::account) {
            continue;
        }
        QAction* item = menu->addAction(image(color, type, false), title(color));
        // The raw value is the only tie between an item and its colour: updateLinkButton compares
        // it with the link, and didSelectedInstrumentMenu turns it back into a colour.
        item->setData(static_cast<int>(color));
        item->setCheckable(true);
        item->setChecked(color == instrumentLink_);
        // setChecked does not emit triggered, so moving the check from code does not come back as
        // a choice.
        connect(item, &QAction::triggered, this, [this, item] { didSelectedInstrumentMenu(item); });
    }
    const QList<QAction*> items = owner->actions();
    // Index 0 is the heading, 1 is none and 2 is red, so the separator falls between none and the
    // colours. This rests on allLinkColors starting with none.
    owner->insertSeparator(items.at(2));
    return menu;
}

void LinkControl::setInstrumentLink(LinkColor color) {
    // An equal colour ends here with no refresh. The delegate is not told by this method at all;
    // only a choice in the menu does that, so a link set from code gives no notice.
    if (color == instrumentLink_) {
        return;
    }
    instrumentLink_ = color;
    updateLinkButton(LinkType::instrument);
}

// False without a workspace list or a current workspace. The cache may be null and is passed on as
// it is.
bool LinkControl::accountLinkActive() const {
    const WorkspacePtr current = workspaces_ ? workspaces_->ensureLoaded().currentWorkspace() : nullptr;
    const std::shared_ptr<DataCache> cache = lookups_.dataCache();
    return current && current->toolbarPreferences.linkActive(cache.get());
}

void LinkControl::setLinkVisible(bool visible) {
    visible_ = visible;
    // The account link does not depend on `visible`, and the instrument link ignores it once a
    // colour is set. With a red link and `visible` false, the instrument button stays if the mask
    // allows it, while full screen, on top and attach are hidden. The mask and inOwnWindow are
    // read only during this call, so a change to either shows after the next one.
    setButtonHidden(accountSlot, !(styleMask.contains(LinkStyleMask::accountLink) && accountLinkActive()));
    setButtonHidden(instrumentSlot, !(styleMask.contains(LinkStyleMask::instrumentLink) &&
                                      (visible || instrumentLink_ != LinkColor::none)));
    setButtonHidden(attachSlot, !(styleMask.contains(LinkStyleMask::attach) && visible));
    setButtonHidden(fullscreenSlot, !(styleMask.contains(LinkStyleMask::fullScreen) && visible));
    setButtonHidden(onTopSlot, !(styleMask.contains(LinkStyleMask::onTop) && inOwnWindow && visible));
    // sizeHint counts the flags just set, so the surrounding layout has to ask for it again.
    updateGeometry();
}

void LinkControl::updateLinkButton(LinkType type) {
    if (type == LinkType::account) {
        setButtonHidden(accountSlot, !accountLinkActive());
        return;
    }
    // The menu's check follows the link, none included: one colour checked,
    // as a menu made now would show it (a menu not made yet is made so).
    if (instrumentMenu_) {
        for (QAction* item : instrumentMenu_->actions()) {
            if (item->isCheckable()) {
                item->setChecked(item->data().toInt() == static_cast<int>(instrumentLink_));
            }
        }
    }
    // Tested after the menu's check has moved, because instrumentLinkMenu can be asked for
    // whatever the mask says.
    if (!styleMask.contains(LinkStyleMask::instrumentLink)) {
        return;
    }
    if (!buttonsMade()) {
        // Shown by the button when it is made.
        instrumentPicturesPending_ = true;
        return;
    }
    showInstrumentLinkPictures();
}

void LinkControl::showInstrumentLinkPictures() {
    LinkHeaderButton* button = headerButton(instrumentLinkButton_);
    // Unlinked, the mark is a grey glyph; a link shows its own colour.
    button->themedGlyph = instrumentLink_ == LinkColor::none;
    if (instrumentLink_ == LinkColor::none) {
        const TintedPicture& asset = headerPicture(HeaderPicture::linkInstrument);
        button->setPictures(asset.resting, asset.hover, asset.hover, asset.hover);
        return;
    }
    const QImage resting = image(instrumentLink_, LinkType::instrument, false).toImage();
    const QImage hover = image(instrumentLink_, LinkType::instrument, true).toImage();
    button->setPictures(resting, hover, resting, hover);
}

std::unique_ptr<LinkControl> LinkControl::copy(QWidget* parent) const {
    auto made = std::make_unique<LinkControl>(SessionLookups{}, workspaces_, parent);
    made->setGeometry(geometry());
    made->styleMask = styleMask;
    // Follows the style mask on purpose: updateLinkButton reads the copy's own mask and skips the
    // pictures when the instrument link is not allowed.
    made->setInstrumentLink(instrumentLink_);
    return made;
}

void LinkControl::fullscreenButtonClicked() {
    if (linkDelegate != nullptr) {
        linkDelegate->fullScreenClicked(*this);
    }
    // Puts the resting picture back by hand, as the window may change under the pointer without a
    // leave event reaching the button.
    headerButton(fullscreenButton_)->showResting();
}

void LinkControl::onTopAction(bool on) {
    QWidget* host = window();
    // window() answers the control itself when it has no parent; there is no panel window to keep
    // on top then.
    if (host == nullptr || host == this) {
        return;
    }
    // Read before the flag changes, because changing a window flag hides a visible window in Qt.
    // It is shown again only if it was visible, so a hidden window does not pop up.
    const bool shown = host->isVisible();
    host->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) {
        host->show();
    }
}

void LinkControl::detachButtonClicked() {
    // The hover picture goes first and the delegate is called last, so nothing of the control is
    // used here after the panel has acted on the click.
    headerButton(attachDeattachButton_)->showResting();
    if (linkDelegate != nullptr) {
        linkDelegate->detachClicked(*this);
    }
}

void LinkControl::instrumentButtonClicked() {
    // The point (0, height) is the button's lower left corner, turned into the screen coordinates
    // popup takes. popup returns at once; the choice arrives later through the item's action.
    instrumentLinkMenu()->popup(
        instrumentLinkButton_->mapToGlobal(QPoint(0, instrumentLinkButton_->height())));
}

void LinkControl::didSelectedInstrumentMenu(QAction* item) {
    if (item == nullptr) {
        return;
    }
    // An item made by makeLinkMenu has its menu as parent, so this also works for a menu other
    // than the kept one.
    if (QMenu* menu = qobject_cast<QMenu*>(item->parent())) {
        for (QAction* other : menu->actions()) {
            other->setChecked(false);
        }
    }
    const int tag = item->data().toInt();
    // Data outside 0 to 7 gives none, and so does an item without data, whose toInt is 0.
    setInstrumentLink(tag >= 0 && tag < 8 ? static_cast<LinkColor>(tag) : LinkColor::none);
    // Needed when the present colour is chosen again: the checks were just cleared and
    // setInstrumentLink returns early for an equal colour, so nothing else would tick the item.
    item->setChecked(true);
    // Told last, so the delegate already reads the new colour from instrumentLink().
    if (linkDelegate != nullptr) {
        linkDelegate->instrumentLinkChanged(*this);
    }
}

} // namespace quantelo
