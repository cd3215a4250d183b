/*
 * Frames an embedded symbol information panel on a themed background and passes symbols on to it.
 * The constructor makes only the empty frame; viewDidLoad calls the panel maker and fills it, so
 * the pop-up must be loaded before show can reach a panel. Without one, the title and the
 * background still work.
 */
#include "info/symbolinfo/SymbolInfoPopup.h"

#include "controls/views/ColoredView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/symbolinfo/SymbolInfoViewController.h"
#include "instruments/SymbolInfo.h"
#include "platform/QueueAffinity.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "workspace/panel/LinkControl.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace quantelo {

namespace {

constexpr QSize kPopupSize(360, 480);

QString popupTitle() { return QString::fromStdString(localized("panel.watchlist.menu.SymbolInfo")); }

} // namespace

SymbolInfoPopup::SymbolInfoPopup(const PanelContext& context, PanelMaker makePanel, QWidget* parent)
    : BaseViewController(context, parent, std::string(kNibName)), makePanel_(std::move(makePanel)) {
    resize(kPopupSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    backgroundView_ = new ColoredView(this);
    backgroundView_->setObjectName(QStringLiteral("SymbolInfoPopupBackground"));
    layout->addWidget(backgroundView_);
    auto* frame = new QVBoxLayout(backgroundView_);
    frame->setContentsMargins(4, 4, 4, 4);
    mainView_ = new QWidget(backgroundView_);
    mainView_->setObjectName(QStringLiteral("SymbolInfoPopupMainView"));
    frame->addWidget(mainView_);
}

SymbolInfoPopup::~SymbolInfoPopup() = default;

void SymbolInfoPopup::applyBackground() {
    backgroundView_->setBackgroundColor(Colors::shared().color(ColorEntry::toolBarBackgroundColor));
}

void SymbolInfoPopup::viewDidLoad() {
    BaseViewController::viewDidLoad();
    applyBackground();
    // The callback holds a bare pointer to the pop-up, so the registration is kept as a member and
    // goes with it.
    themeObserver_ = observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        applyBackground();
    });
    if (linkControl() != nullptr) {
        linkControl()->styleMask = LinkStyleMask(LinkStyleMask::instrumentLink);
        linkControl()->allowAccountLink = false;
    }
    setName(popupTitle());
    std::unique_ptr<BaseViewController> made = makePanel_ ? makePanel_() : nullptr;
    auto* panel = dynamic_cast<SymbolInfoViewController*>(made.get());
    // A panel of another type is still owned by made and is deleted on this return.
    if (panel == nullptr) {
        return;
    }
    // Ownership passes from the smart pointer to the Qt parent set next; released earlier, a
    // failed cast would leak the panel.
    made.release();
    panel->setParent(mainView_);
    auto* layout = new QVBoxLayout(mainView_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    symbolInfoViewController_ = panel;
    panel->loadViewIfNeeded();
    panel->quickTable()->setStyleSheet(QStringLiteral("QuickTable { border: 1px solid %1; }")
                                           .arg(Colors::shared().tableBorderColor().name(QColor::HexArgb)));
    panel->quickTable()->setStartPoint(0);
}

void SymbolInfoPopup::show(const std::shared_ptr<const SymbolInfo>& symbol,
                           const std::shared_ptr<const Account>& account) {
    if (symbol) {
        setName(popupTitle() + QLatin1Char(' ') + QString::fromStdString(symbol->fullSymbolName()));
    }
    // The panel is told even when the symbol is null, though the title then stays.
    if (symbolInfoViewController_) {
        symbolInfoViewController_->showSymbol(symbol, account);
    }
}

// The argument is not used: the current selection is read afresh, so symbol and account are taken
// together.
void SymbolInfoPopup::updateSymbolSelector(const SymbolID& /*symbolID*/) {
    show(selectedSymbol(), selectedAccount());
}

void SymbolInfoPopup::keyPressEvent(QKeyEvent* event) {
    BaseViewController::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape) {
        // Inside another window that holder closes, not just the pop-up; on its own the pop-up
        // closes itself.
        if (QWidget* holder = window(); holder != nullptr && holder != this) {
            holder->close();
        } else {
            close();
        }
    }
}

} // namespace quantelo
