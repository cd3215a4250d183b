/*
 * Runs a text field's suggestion list from the keystroke to the pick. An edit stores the text and
 * restarts a single-shot timer; its timeout passes the text to search, and suggestions come in
 * through showIntellisense, which either marks the field as not found or fills, places and shows
 * the pop-up. isIntellisenseActive is raised at the end of a showing and lowered by hiding, by a
 * pick and by a not-found result. Together with the pop-up's visibility it decides whether the
 * arrows move the list's row or the field's own selection.
 */
#include "lookup/suggest/IntellisenseView.h"

#include "controls/inputs/NumericControlServices.h"
#include "controls/views/InfoPopoverViewController.h"
#include "controls/views/IntellisenseTableView.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

constexpr int kTypingPauseMs = 500;

// The not-found popover beside the field; destroying the handle closes it.
class NotFoundPopover final : public InfoPopoverHandle {
public:
    explicit NotFoundPopover(InfoPopoverViewController* popover) : popover_(popover) {}
    // The popover may be gone before its handle; the QPointer is null then, and deleting null does
    // nothing.
    ~NotFoundPopover() override { delete popover_.data(); }
    NotFoundPopover(const NotFoundPopover&) = delete;
    NotFoundPopover& operator=(const NotFoundPopover&) = delete;

    bool isShown() const override { return popover_ && popover_->isVisible(); }
    QString text() const override { return popover_ ? popover_->text() : QString(); }
    QWidget* window() const override { return isShown() ? popover_.data() : nullptr; }

private:
    QPointer<InfoPopoverViewController> popover_;
};

} // namespace

// The timer is made before updateLayout runs, which connects to it. The call is needed here
// because a virtual call made while the base is being constructed cannot reach this class's
// override.
IntellisenseView::IntellisenseView(QWidget* parent)
    : LeftRighthButtonTextEdit(parent), controlTextInputTimer(new QTimer(this)) {
    controlTextInputTimer->setSingleShot(true);
    controlTextInputTimer->setInterval(kTypingPauseMs);
    // A coarse timer, Qt's default, may be off by about 5 percent, some 25 ms of this pause.
    controlTextInputTimer->setTimerType(Qt::PreciseTimer);
    // The base ran its own set-up; this adds the field's.
    updateLayout();
}

// infoPopover is inherited and would otherwise outlive this class's part of the object, so it is
// closed here while the field is still whole.
IntellisenseView::~IntellisenseView() {
    controlTextInputTimer->stop();
    infoPopover.reset();
}

void IntellisenseView::updateLayout() {
    // updateLayout may run more than once, and a second round of connects would run every handler
    // twice for one signal. What follows this block is repeated on each run.
    if (!wired_) {
        wired_ = true;
        QPointer<IntellisenseView> self(this);
        connect(textEdit, &QLineEdit::returnPressed, this, [self] {
            if (self) {
                self->commitInput();
            }
        });
        // textEdited comes from the user's edits and not from setText, so text set by code starts
        // no search.
        connect(textEdit, &QLineEdit::textEdited, this, [self] {
            if (self) {
                self->controlTextDidChange();
            }
        });
        connect(controlTextInputTimer, &QTimer::timeout, this, [self] {
            assertOnMainThread();
            if (self) {
                self->processTypedText();
            }
        });
        textEdit->setScrollabelDelegate(this);
        textEdit->setCompleter(nullptr);
    }
    useLeftButton = false;
    leftBtn->hide();
    layoutButtons();
    applyThemeColors();
    LeftRighthButtonTextEdit::updateLayout();
}

void IntellisenseView::applyThemeColors() {
    LeftRighthButtonTextEdit::applyThemeColors();
    const Colors& colors = Colors::shared();
    defaulfTextColor = colors.textFieldTextColor();
    QPalette palette = textEdit->palette();
    palette.setColor(QPalette::Text, colors.textFieldTextColor());
    palette.setColor(QPalette::Base, colors.tableCellBackgroundColor());
    textEdit->setPalette(palette);
    const bool dark = currentColorTheme() == ColorTheme::dark;
    rightActiveImage = namedImage(QStringLiteral("listIconActive"));
    update();
    // In the dark theme the active icon serves all three states; the light theme has one for each.
    rightNoActiveImage = namedImage(dark ? QStringLiteral("listIconActive") : QStringLiteral("listIcon"));
    update();
    rightDisabledImage =
        namedImage(dark ? QStringLiteral("listIconActive") : QStringLiteral("listIconNotActive"));
    update();
}

void IntellisenseView::cancelIntellisense() { hideIntellisense(); }

void IntellisenseView::commitInput() { hideIntellisense(); }

void IntellisenseView::didSelectIntellisenseObject(IntellisensePanel& panel, const IntellisenseObjectPtr&) {
    panel.closePanel();
    isIntellisenseActive = false;
}

void IntellisenseView::intellisensePanelDidSelect(IntellisensePanel& panel,
                                                  const IntellisenseObjectPtr& suggestion) {
    // The pick goes through the virtual hook, so a subclass changes what choosing does by
    // overriding that alone.
    didSelectIntellisenseObject(panel, suggestion);
}

void IntellisenseView::controlTextDidChange() {
    controlTextInputResult = textEdit->text();
    // Starting a running timer restarts it: three letters typed 200 ms apart give one search, 500
    // ms after the third, for the text as it stood then.
    controlTextInputTimer->start();
}

void IntellisenseView::processTypedText() {
    // This method is public and can be called before the pause ends; without the stop, the pending
    // timeout would search the same text again.
    controlTextInputTimer->stop();
    if (controlTextInputResult.isEmpty()) {
        hideIntellisense();
        return;
    }
    search(controlTextInputResult);
}

void IntellisenseView::clearNotFoundMark() {
    errorText.reset();
    update();
    infoPopover.reset();
    update();
}

void IntellisenseView::hideIntellisense() {
    clearNotFoundMark();
    if (intellisencePanel) {
        intellisencePanel->closePanel();
    }
    isIntellisenseActive = false;
}

void IntellisenseView::showIntellisense(const std::vector<IntellisenseObjectPtr>& suggestions) {
    // Suggestions can arrive after the field was hidden. They are dropped, as the pop-up is placed
    // by the field's position on the screen.
    if (!isVisible()) {
        return;
    }
    if (!intellisencePanel) {
        // The row height is read once, at the first showing; a later change of what the hook
        // returns does not reach the pop-up.
        intellisencePanel = std::make_unique<IntellisensePanel>(intellisenseRowHeight());
        intellisencePanel->setDelegate(this);
    }
    if (suggestions.empty() && isInFocuse) {
        errorText = itemNotExistMessage();
        update();
        // The old popover is closed before the new one is made. Assignment alone would create and
        // show the new one first and destroy the old one after.
        infoPopover.reset();
        infoPopover = std::make_unique<NotFoundPopover>(
            InfoPopoverViewController::showPopover(*this, QRect(), *errorText, PopoverEdge::maxX));
        update();
        intellisencePanel->closePanel();
        isIntellisenseActive = false;
        return;
    }
    clearNotFoundMark();
    // Without the focus a list is shown only when allowIntellisense is set, and a completed
    // showing clears it, so each setting is good for one list.
    if (!isInFocuse && !allowIntellisense) {
        return;
    }
    IntellisensePanel& panel = *intellisencePanel;
    panel.objectArray = suggestions;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const double panelWidth = intellisensePanelWidth(suggestions);
    // With rows 40 high, 3 suggestions give a height of 123 and 25 give 403, since the count stops
    // at MAX_ROW_COUNT (10) and the rest are scrolled to.
    const int rows = std::min(static_cast<int>(suggestions.size()), MAX_ROW_COUNT);
    const double panelHeight = panel.tableRowHeight * rows + 3;
    panel.setGeometry(origin.x(), origin.y() + height(), static_cast<int>(std::ceil(panelWidth)),
                      static_cast<int>(std::ceil(panelHeight)));
    // showWindow clears the keyboard row, so a row marked in the previous list is not carried over
    // to the new one.
    panel.showWindow(this);
    panel.reloadData();
    isIntellisenseActive = true;
    allowIntellisense = false;
}

// Before the pop-up exists there is nothing to measure text with, and the field's own width is the
// answer. The longest text is chosen by its number of characters, so a single text is measured.
// With a field 200 wide, a text of 230 and an offsetToText of 50, the width is 280; a text of 120
// would leave it at 200. The suggestions must not be null.
double IntellisenseView::intellisensePanelWidth(const std::vector<IntellisenseObjectPtr>& suggestions) const {
    if (!intellisencePanel) {
        return width();
    }
    double needed = 0;
    const auto longest = std::max_element(suggestions.begin(), suggestions.end(),
                                          [](const IntellisenseObjectPtr& a, const IntellisenseObjectPtr& b) {
                                              return a->string().size() < b->string().size();
                                          });
    if (longest != suggestions.end()) {
        needed = intellisencePanel->plainTextWidth((*longest)->string()) + offsetToText;
    }
    // An instrument row also shows its type sign, flag and exchange beside
    // the name: the list is as wide as the widest name needs.
    needed = std::max(needed, intellisencePanel->instrumentRowsWidth(suggestions));
    // More rows than the list shows at once: its scroll bar takes its room
    // beside the names.
    if (static_cast<int>(suggestions.size()) > MAX_ROW_COUNT) {
        needed += intellisencePanel->scrollBarRoom();
    }
    return std::max<double>(width(), needed);
}

// Visibility is tested first because a pop-up that was never shown may have no window handle, and
// that null would equal the null focusWindow gives when no window of the application has the
// focus.
bool IntellisenseView::focusWentToSuggestions() const {
    return intellisencePanel && intellisencePanel->isVisible() &&
           QGuiApplication::focusWindow() == intellisencePanel->windowHandle();
}

// The pop-up can close by itself, as on a press outside it, and its delegate has no call for that.
// The flag then stays raised, and the arrows still go to the pop-up's rows.
bool IntellisenseView::listReachable() const {
    return intellisencePanel && (intellisencePanel->isVisible() || isIntellisenseActive);
}

void IntellisenseView::scrollabelTextEditUp(ScrollabelTextEdit&) {
    if (listReachable()) {
        intellisencePanel->selectPreviousRow();
    } else {
        selectPreviousItem();
    }
}

void IntellisenseView::scrollabelTextEditDown(ScrollabelTextEdit&) {
    if (listReachable()) {
        intellisencePanel->selectNextRow();
    } else {
        selectNextItem();
    }
}

void IntellisenseView::scrollabelTextEditEscape(ScrollabelTextEdit&) { cancelIntellisense(); }

// This is narrower than listReachable: once the pop-up is out of sight, Escape is not claimed even
// if the list still counts as active.
bool IntellisenseView::scrollabelTextEditTakesEscape(const ScrollabelTextEdit&) const {
    return intellisencePanel && intellisencePanel->isVisible();
}

} // namespace quantelo
