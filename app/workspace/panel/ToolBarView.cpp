/*
 * Lays out a row of buttons with an optional search field at the right, and moves buttons that
 * don't fit into an overflow menu. allButtons_ holds each registered button at a fixed index,
 * which its context menu item carries as a tag, while allViews holds the buttons chosen to be
 * shown, in display order. Menu clicks and restored states change allViews and then run the
 * layout, which divides that list between the bar and the overflow menu. The visibility of the
 * whole bar goes through a property whose callback is setToolBarShown. encode and decode carry the
 * check marks, keyed by title, and the filter flag.
 */
#include "workspace/panel/ToolBarView.h"

#include "foundation/numbers/StoredInteger.h"

#include "controls/inputs/FilterView.h"
#include "controls/inputs/KXTextEdit.h"
#include "controls/views/ImageUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"
#include "properties/model/BoolDynProperty.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"

#include <QAbstractButton>
#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>

namespace quantelo {

namespace {

constexpr int filterWidth = 165;
constexpr int menuButtonSide = 20;
constexpr char tagProperty[] = "toolBarTag";

// Changes the mark without sending toggled or changed. The earlier blocking state is put back
// rather than switched off, so an item that was already blocked stays blocked.
void setCheckedQuietly(QAction* item, bool checked) {
    const bool blocked = item->blockSignals(true);
    item->setChecked(checked);
    item->blockSignals(blocked);
}

// Index 0 is a real button, so an item without a tag answers -1, which the callers' range checks
// turn away.
int tagOf(const QAction* item) {
    const QVariant tag = item->property(tagProperty);
    return tag.isValid() ? tag.toInt() : -1;
}

} // namespace

ToolBarView::ToolBarView(QWidget* parent) : QWidget(parent) {
    setFixedHeight(barHeight);
    stackView_ = new QWidget(this);
    stackView_->setObjectName(QStringLiteral("toolBarStack"));
    filterView_ = new FilterView(this);
    filterView_->hide();
    menuHiddenButtons_ = new QMenu(this);
    menuButton_ = new QToolButton(this);
    menuButton_->setObjectName(QStringLiteral("toolBarOverflow"));
    // The double arrow of the overflow, a glyph in the theme's grey text
    // colour (white read 1:1 on the light theme's bar), again after every
    // switch of the theme; its text form where the image is missing.
    const QImage doubleArrow = namedImage(QStringLiteral("doubleArrow"));
    if (doubleArrow.isNull()) {
        menuButton_->setText(QStringLiteral("\u00BB"));
    } else {
        menuButton_->setIconSize(QSize(12, 12));
    }
    const auto tintArrow = [button = menuButton_, doubleArrow] {
        if (!doubleArrow.isNull()) {
            QImage glyph = tintedImage(doubleArrow, Colors::shared().grayTextColor());
            // At a ratio of 2 an image 24 pixels wide covers 12 logical pixels, the icon size set
            // above.
            glyph.setDevicePixelRatio(2);
            button->setIcon(QIcon(QPixmap::fromImage(glyph)));
        }
    };
    tintArrow();
    ThemeFollower::follow(*menuButton_, tintArrow);
    menuButton_->setAutoRaise(true);
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    menuButton_->setMenu(menuHiddenButtons_);
    menuButton_->setFixedSize(menuButtonSide, menuButtonSide);
    menuButton_->hide();
    ThemeFollower::keepColor(*menuButton_, QPalette::ButtonText, ColorEntry::grayTextColor);
    contextMenu_ = new QMenu(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { contextMenu_->popup(mapToGlobal(at)); });

    toolBarItem_ = new QAction(QString::fromStdString(localized("panel.menu.ShowToolbar")), this);
    toolBarItem_->setCheckable(true);
    toolBarItem_->setChecked(true);
    // triggered comes from a user's click and not from setChecked, so setToolBarShown can set the
    // mark without ending up here again.
    connect(toolBarItem_, &QAction::triggered, this, [this] { toggleToolbarVisibility(toolBarItem_); });
    filterItem_ = new QAction(QString::fromStdString(localized("panel.menu.Search")), this);
    // The property is shared and may outlive the bar; its callback then finds the pointer null and
    // does nothing.
    QPointer<ToolBarView> weak(this);
    showToolBarDynProperty_ = std::make_shared<BoolDynProperty>(
        true, DynProperty::localizedInit("property.showToolBar", "property.showToolBar"), [weak](bool shown) {
            if (weak) {
                weak->setToolBarShown(shown);
            }
        });
    placeFixedParts();
}

ToolBarView::~ToolBarView() = default;

// ---- Items

void ToolBarView::appendMenuItemForControl(QAbstractButton* button) {
    if (button == nullptr) {
        return;
    }
    const QString title = button->text();
    auto* item = new QAction(title, contextMenu_);
    // The title of this moment becomes the name of both item and button. menuItemSelected uses it
    // to find the overflow entry even if the button's text has changed since.
    item->setObjectName(title);
    item->setCheckable(true);
    button->setObjectName(title);
    // A button counts as hidden only when its owner hid it.
    const bool shown = !(button->testAttribute(Qt::WA_WState_ExplicitShowHide) && button->isHidden());
    button->setParent(stackView_);
    // Changing the parent hides a widget, so the visibility read beforehand has to be applied
    // again.
    button->setVisible(shown);
    // A size set by the owner is kept; only a button that was never resized takes its size hint.
    if (!button->testAttribute(Qt::WA_Resized)) {
        button->resize(button->sizeHint());
    }
    if (shown) {
        setCheckedQuietly(item, true);
        allViews.push_back(button);
    }
    // Taken before the button is added, so the tag equals its index: the first button gets 0, the
    // second 1. The tags hold only as long as allButtons_ is neither reordered nor shortened.
    item->setProperty(tagProperty, static_cast<int>(allButtons_.size()));
    allButtons_.push_back(button);
    // A checkable item flips itself before it reports; the toolbar decides.
    connect(item, &QAction::triggered, this, [this, item] {
        setCheckedQuietly(item, !item->isChecked());
        menuItemSelected(item);
    });
    contextMenu_->addAction(item);
    setNeedsLayout();
}

void ToolBarView::menuItemSelected(QAction* item) {
    // Expects the check mark as it was before the click, which the handler above restores:
    // unchecked means show the button, checked means hide it. A button shown again joins the end
    // of allViews and so appears last on the bar.
    const int tag = tagOf(item);
    if (tag < 0 || tag >= static_cast<int>(allButtons_.size())) {
        return;
    }
    QAbstractButton* button = allButtons_[static_cast<std::size_t>(tag)];
    if (!item->isChecked()) {
        button->show();
        allViews.push_back(button);
        setCheckedQuietly(item, true);
    } else {
        button->hide();
        removeFromAllViews(button);
        setCheckedQuietly(item, false);
        // layoutItems visits only the buttons in allViews, so it would never remove the overflow
        // entry of a button just taken out of that list. It has to go here.
        QAction* overflow = overflowItemTitled(item->objectName());
        if (overflow == nullptr) {
            overflow = overflowItemTitled(button->text());
        }
        if (overflow != nullptr) {
            menuHiddenButtons_->removeAction(overflow);
            overflow->deleteLater();
        }
        std::erase(invisibleViews_, static_cast<QWidget*>(button));
    }
    setNeedsLayout();
}

void ToolBarView::applyItemsState() {
    // A bar that can't be edited ignores the stored states and only brings the menu up to date.
    if (!editable) {
        updateMenuItemsVisibility();
        return;
    }
    std::vector<std::pair<QAction*, int>> kept;
    for (const auto& [title, state] : itemsState) {
        const QString wanted = QString::fromStdString(title);
        for (QAction* item : contextMenu_->actions()) {
            if (item->isSeparator() || item == toolBarItem_ || item->text() != wanted) {
                continue;
            }
            // Any other state, such as -1, leaves both the mark and the button as they are.
            if (state == 0 || state == 1) {
                setCheckedQuietly(item, state == 1);
            }
            kept.emplace_back(item, state);
            // The first item with the title takes the state, so titles have to be distinct for
            // each button to get its own.
            break;
        }
    }
    // Buttons brought back are appended in the order they were registered, not in the order of the
    // stored titles. If A has tag 2 and B has tag 0, and both return, B is placed before A.
    std::sort(kept.begin(), kept.end(),
              [](const auto& a, const auto& b) { return tagOf(a.first) < tagOf(b.first); });
    for (const auto& [item, state] : kept) {
        const int tag = tagOf(item);
        if (tag < 0 || tag >= static_cast<int>(allButtons_.size())) {
            continue;
        }
        QAbstractButton* button = allButtons_[static_cast<std::size_t>(tag)];
        if (state == 0) {
            button->hide();
            removeFromAllViews(button);
        } else if (state == 1 && std::find(allViews.begin(), allViews.end(), button) == allViews.end()) {
            // Reached only when the button isn't in the list yet, so applying the same states
            // twice adds no duplicate.
            allViews.push_back(button);
            button->show();
        }
    }
    updateMenuItemsVisibility();
    setNeedsLayout();
}

void ToolBarView::removeFromAllViews(QWidget* view) {
    const auto it = std::find(allViews.begin(), allViews.end(), view);
    if (it != allViews.end()) {
        allViews.erase(it);
    }
}

QAction* ToolBarView::overflowItemTitled(const QString& title) const {
    for (QAction* item : menuHiddenButtons_->actions()) {
        if (item->text() == title) {
            return item;
        }
    }
    return nullptr;
}

// ---- Layout

void ToolBarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The fixed parts come first because layoutItems subtracts the filter's current width.
    placeFixedParts();
    layoutItems();
}

void ToolBarView::setNeedsLayout() {
    // The layout runs at once and is not put off to a later event, so positions and overflow
    // entries are up to date on return.
    placeFixedParts();
    layoutItems();
}

void ToolBarView::placeFixedParts() {
    const int w = width();
    const int h = height();
    // A bar narrower than the two offsets gives the stack a width of 0 instead of a negative one.
    stackView_->setGeometry(0, 0, std::max(0, w - 2 * offset), h);
    const int filterHeight = std::min(h, filterView_->sizeHint().height());
    filterView_->setGeometry(w - filterWidth - offset, (h - filterHeight) / 2, filterWidth, filterHeight);
}

bool ToolBarView::allItemsFit() const {
    // With hiding switched off everything counts as fitting, so the overflow button stays away and
    // buttons may run past the edge.
    if (!hiddenAble) {
        return true;
    }
    // The overflow button isn't subtracted here: it needs room only once this test has failed.
    const int available =
        filterView_->isHidden() ? width() - offset : width() - (filterView_->width() + 2 * offset);
    int sum = 0;
    for (const QWidget* view : allViews) {
        sum += view->width() + offset;
        if (sum > available) {
            return false;
        }
    }
    return true;
}

void ToolBarView::layoutItems() {
    // The widths must be known before allItemsFit adds them up.
    for (QWidget* view : allViews) {
        if (!view->testAttribute(Qt::WA_Resized)) {
            view->resize(view->sizeHint());
        }
    }
    int x = 0;
    const bool fits = allItemsFit();
    // The right limit for buttons on the bar. If offset were 5, four buttons of 90 on a bar of 300
    // without filter would need 380 of 295, so the limit becomes 300 - 20 - 10 = 270. The first
    // two end at 90 and 185 and stay; the third would end at 280 and overflows together with the
    // fourth.
    int right = width();
    if (!fits) {
        right -= menuButton_->width() + 2 * offset;
    }
    int menuTrailing = offset;
    if (!filterView_->isHidden()) {
        right -= filterView_->width() + 2 * offset;
        menuTrailing = filterView_->width() + 2 * offset;
    }
    menuButton_->move(width() - menuTrailing - menuButton_->width(), (height() - menuButton_->height()) / 2);

    std::vector<QWidget*> overflowing;
    for (QWidget* view : allViews) {
        view->move(x, (height() - view->height()) / 2);
        auto* button = qobject_cast<QAbstractButton*>(view);
        if (x + view->width() <= right || !hiddenAble) {
            if (view->parentWidget() != stackView_) {
                view->setParent(stackView_);
            }
            // Needed after a change of parent, which hides the view, and for a button that was in
            // the overflow before.
            view->show();
            if (button != nullptr) {
                if (QAction* item = overflowItemTitled(button->text())) {
                    menuHiddenButtons_->removeAction(item);
                    // Deleted later rather than at once, because this layout can run from a click
                    // on that very entry.
                    item->deleteLater();
                }
            }
        } else {
            overflowing.push_back(view);
            view->hide();
            if (button != nullptr) {
                QAction* item = overflowItemTitled(button->text());
                if (item == nullptr) {
                    item = new QAction(button->text(), menuHiddenButtons_);
                    item->setObjectName(button->objectName());
                    QPointer<QAbstractButton> target(button);
                    // The entry clicks the real button, so the button's own handlers run as if it
                    // had been pressed on the bar.
                    connect(item, &QAction::triggered, button, [target] {
                        if (target) {
                            target->click();
                        }
                    });
                    menuHiddenButtons_->addAction(item);
                }
                // Refreshed for an existing entry too; a button enabled or disabled in between
                // shows it in the menu from the next layout on.
                item->setIcon(button->icon());
                item->setEnabled(button->isEnabled());
            }
        }
        // Moves on past overflowing buttons as well, so a narrow button can't slip in ahead of a
        // wide one that didn't fit, and the order holds.
        x += view->width() + offset;
    }
    menuButton_->setVisible(!fits);
    invisibleViews_ = std::move(overflowing);
    update();
}

// ---- Visibility

void ToolBarView::updateMenuItemsVisibility() {
    // While the bar is hidden the entries for its buttons are hidden too, and only the item that
    // brings the bar back is left alone.
    setCheckedQuietly(toolBarItem_, shown_);
    for (QAction* item : contextMenu_->actions()) {
        if (item != toolBarItem_) {
            item->setVisible(shown_);
        }
    }
}

void ToolBarView::updateFilterVisibility() {
    filterView_->setVisible(showFilter);
    if (showFilter) {
        filterView_->searchField()->setFocus();
    } else {
        // Emptied on hiding, so that no search text stays in the field out of sight.
        filterView_->searchField()->clear();
    }
    // The filter's visibility changes the room left for the buttons, so the split has to be worked
    // out again.
    setNeedsLayout();
}

void ToolBarView::setToolBarShown(bool shown) {
    // Stored first, because both branches below end up in updateMenuItemsVisibility, which reads
    // it.
    shown_ = shown;
    setVisible(shown);
    toolBarItem_->setChecked(shown);
    if (shown) {
        applyItemsState();
    } else {
        updateMenuItemsVisibility();
    }
}

// Leaves shown_ alone and gives the new value to the property, so a click and a change of the
// property take the same path.
void ToolBarView::toggleToolbarVisibility(QAction* /*sender*/) { showToolBarDynProperty_->setValue(!shown_); }

// ---- Saved form

nlohmann::ordered_json ToolBarView::encode() const {
    // An editable bar with Buy shown and Sell hidden gives
    // {"itemsState":{"Buy":1,"Sell":0},"showFilter":false}. A bar that can't be edited leaves
    // itemsState out, which decode accepts.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (editable) {
        nlohmann::ordered_json items = nlohmann::ordered_json::object();
        for (const QAction* item : contextMenu_->actions()) {
            if (item == toolBarItem_ || item->isSeparator()) {
                continue;
            }
            items[item->text().toStdString()] = item->isChecked() ? 1 : 0;
        }
        out["itemsState"] = std::move(items);
    }
    out["showFilter"] = showFilter;
    return out;
}

// Nothing is answered for a malformed state: not an object, an item that is neither boolean nor
// number, or a whole number outside -1 to 1. So true reads as 1, 0.5 skips that item, and 5 or a
// string rejects the whole state.
std::optional<ToolBarView::Decoded> ToolBarView::decode(const nlohmann::ordered_json& in) {
    if (!in.is_object()) {
        return std::nullopt;
    }
    Decoded decoded;
    const auto items = in.find("itemsState");
    if (items != in.end()) {
        if (!items->is_object()) {
            return std::nullopt;
        }
        for (auto it = items->begin(); it != items->end(); ++it) {
            const auto& value = it.value();
            if (value.is_boolean()) {
                decoded.itemsState[it.key()] = value.get<bool>() ? 1 : 0;
            } else if (value.is_number()) {
                // A number no integer holds (1e300, a fraction) leaves the
                // item in its default state; the other items read.
                const std::optional<long long> state = storedIntegerIfFits<long long>(value);
                if (state && (*state < -1 || *state > 1)) {
                    return std::nullopt;
                }
                if (state) {
                    decoded.itemsState[it.key()] = static_cast<int>(*state);
                }
            } else {
                return std::nullopt;
            }
        }
    }
    const auto filter = in.find("showFilter");
    // The item states read above are dropped as well, so the result is never a mix of stored items
    // and a default filter flag.
    if (filter == in.end() || !filter->is_boolean()) {
        // An older or damaged toolbar state: the toolbar starts as new.
        return Decoded{};
    }
    decoded.showFilter = filter->get<bool>();
    return decoded;
}

} // namespace quantelo
