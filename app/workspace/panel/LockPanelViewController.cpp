/*
 * Builds the placeholder shown in place of a locked panel. The constructor reads the saved bytes
 * straight away, before there is a view: first from the panel's file in the folder, then from the
 * bundle. The widgets are made in viewDidLoad, and each show event reapplies colours and message.
 * Names pass from the key table through setPlaceholderName, and the first one is kept in
 * tableName.
 */
#include "workspace/panel/LockPanelViewController.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "platform/JsonFileStore.h"
#include "theme/Colors.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/WorkspaceManager.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

#include <array>
#include <cstdio>
#include <utility>

namespace quantelo {

namespace {

// Pairs a panel's class name with its localisation key. The array length is written out, so a new
// row needs the count raised with it.
const std::array<std::pair<std::string_view, std::string_view>, 14> kLockedPanelNames = {{
    {"WatchListTableViewController", "panel.watchlist"},
    {"MarketDepthTableViewController", "panel.level2"},
    {"TimeSalesTableViewController", "panel.timesales"},
    {"ChartPanelViewController", "panel.menu.Chart"},
    {"WorkingOrdersTableViewController", "panel.orders"},
    {"OrdersHistoryTableViewController", "panel.orderHistory"},
    {"FilledOrdersTableViewController", "panel.trades"},
    {"PositionsTableViewController", "panel.positions"},
    {"EventLogTableViewController", "panel.EventLog.NamePanel"},
    {"ReportViewController", "panel.reports"},
    {"AggressorBalanceViewController", "panel.aggressorBalance.name"},
    {"MarketConsensusViewController", "panel.marketConsensus.name"},
    {"AssetsPanelViewController", "panel.assets"},
    {"SuperDOMViewController", "panel.superDOM"},
}};

// A padlock drawn in the text colour: the picture of the lock view.
QPixmap lockPicture(const QColor& color) {
    QPixmap picture(48, 48);
    // A new QPixmap has undefined content, so it is cleared before painting starts.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 4));
    // Qt measures arcs in sixteenths of a degree, so this is the upper half of the ellipse. Its
    // centre lies at y = 6 + 11 = 17, where both ends meet the two straight lines that run down to
    // the body at y = 22.
    painter.drawArc(QRectF(14, 6, 20, 22), 0, 180 * 16);
    painter.drawLine(QPointF(14, 17), QPointF(14, 22));
    painter.drawLine(QPointF(34, 17), QPointF(34, 22));
    QPainterPath body;
    body.addRoundedRect(QRectF(9, 22, 30, 22), 4, 4);
    painter.fillPath(body, color);
    return picture;
}

} // namespace

// The views returned point at string literals, so they stay valid for the whole run.
std::string_view LockPanelViewController::nameKey(std::string_view className) {
    for (const auto& [kind, key] : kLockedPanelNames) {
        if (kind == className) {
            return key;
        }
    }
    return {};
}

LockPanelViewController::LockPanelViewController(const WindowObject& record)
    : LockPanelViewController(record, WorkspaceManager::folderPath()) {}

LockPanelViewController::LockPanelViewController(const WindowObject& record, const std::string& folder)
    : lockedPanelColor(Colors::shared().activeTabBackgroundColor()),
      contentClassName(record.contentClassName) {
    tableControllerName_ = contentClassName;
    readLockedData(record, folder);
}

// Tries three sources in turn and stops at the first that gives bytes: the folder's file, the
// bundle resource named by the stem, then the one named by the class. If none does,
// lockedControllerData stays empty.
void LockPanelViewController::readLockedData(const WindowObject& record, const std::string& folder) {
    // Names from the workspace file steer a path only when they are panel
    // names: panelFileName() is empty otherwise.
    const std::string stem = record.panelFileName();
    if (!stem.empty()) {
        const std::string path = jsonFilePath(folder, stem);
        FileContent content = readFileContent(path);
        if (content.data) {
            lockedControllerData = std::move(content.data);
            // Set only on this path, which is how bytes from the folder are told apart from the
            // bundle's.
            lockedDataPath = path;
            return;
        }
        if (content.unreadable) {
            // Kept for the user as any unreadable panel file is; the bundle's
            // bytes stand in for it.
            lockedDataUnreadable = true;
            // A path already held is not set aside a second time.
            if (!isHeldUnreadable(path)) {
                setUnreadableFileAside(path, content.error, true);
            }
        }
    }
    std::printf("### CONTROLLER NO LOCAL DATA\n");
    // The class name comes from the record too, so both bundle look-ups wait until it is known to
    // be a panel name.
    if (!PanelRegistry::isPanelName(contentClassName)) {
        return;
    }
    std::string resource = stem.empty() ? std::string() : bundleResourcePath(stem, "json");
    if (resource.empty()) {
        resource = bundleResourcePath(contentClassName, "json");
    }
    if (resource.empty()) {
        return;
    }
    if (std::optional<std::string> data = readFileData(resource)) {
        lockedControllerData = std::move(data);
    } else {
        std::printf("### CONTROLLER NO LOCAL DATA AGAIN ((\n");
    }
}

void LockPanelViewController::setPlaceholderName(const QString& name) {
    setName(name);
    updateTableName();
}

void LockPanelViewController::applyPanelName() {
    const std::string_view key = nameKey(contentClassName);
    if (!key.empty()) {
        setPlaceholderName(QString::fromStdString(localized(key)));
    }
}

// Acts once: tableName is engaged after the first call, even by an empty name, so later names
// change neither it nor the window title set here.
void LockPanelViewController::updateTableName() {
    if (tableName) {
        return;
    }
    // window() returns the panel itself when it is top-level; the title is set only on a separate
    // enclosing window, and only while detached.
    if (!isAttached() && window() != this) {
        window()->setWindowTitle(name());
    }
    tableName = name();
}

void LockPanelViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lockView = new QWidget(this);
    lockView->setObjectName(QStringLiteral("lockView"));
    // Without this a plain child widget would not paint the palette's Window colour that
    // applyColors sets.
    lockView->setAutoFillBackground(true);
    layout->addWidget(lockView);
    auto* inner = new QVBoxLayout(lockView);
    // This stretch and the one after the label share the spare height, which centres picture and
    // text vertically.
    inner->addStretch();
    image = new QLabel(lockView);
    image->setAlignment(Qt::AlignCenter);
    image->setMinimumSize(48, 48);
    inner->addWidget(image);
    label = new QLabel(lockView);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    inner->addWidget(label);
    inner->addStretch();
    applyPanelName();
    tableControllerName_ = contentClassName;
}

void LockPanelViewController::applyColors() {
    // The guards let this run before viewDidLoad has made the widgets.
    if (lockView) {
        QPalette palette = lockView->palette();
        palette.setColor(QPalette::Window, lockedPanelColor);
        lockView->setPalette(palette);
    }
    const QColor textColor = Colors::shared().textFieldTextColor();
    if (label) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, textColor);
        label->setPalette(palette);
    }
    if (image) {
        image->setPixmap(lockPicture(textColor.isValid() ? textColor : QColor(Qt::gray)));
    }
    if (window() != this && Colors::shared().windowsBackground().isValid()) {
        QPalette palette = window()->palette();
        palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
        window()->setPalette(palette);
    }
}

void LockPanelViewController::lockWillAppear() {
    applyColors();
    if (label) {
        label->setText(QString::fromStdString(localized("workspace.CurrentPanelIsNotAllowedInRulesSet")));
    }
}

void LockPanelViewController::showEvent(QShowEvent* event) {
    // Comes first so that the label and picture exist when lockWillAppear fills them.
    loadViewIfNeeded();
    BaseViewController::showEvent(event);
    lockWillAppear();
}

} // namespace quantelo
