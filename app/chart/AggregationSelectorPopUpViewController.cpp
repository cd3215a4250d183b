/*
 * Edits a copy of a settings group in a Qt popup and writes it back only on Apply. The constructor
 * makes the copy, then builds the controls, the property editor over the copy's rows, and the
 * palette, in that order because the later steps use widgets made by the earlier ones. Changes in
 * which rows are shown come in through shownEditorsChanged(), which rebuilds the editor from the
 * event loop. apply() copies back, tells the delegate and closes.
 */
#include "chart/AggregationSelectorPopUpViewController.h"

#include "foundation/locale/LanguageSwitch.h"
#include "properties/model/GroupDynProperty.h"
#include "theme/ColorManager.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace quantelo {

namespace {

// The light side of a palette colour, whatever theme is applied.
QColor lightColour(const char* name, const QColor& fallback) {
    // Loaded and merged on the first call, then kept for the life of the process, so later calls
    // cost only a lookup.
    static const ColorManager::ColorTable table = ColorManager::mergeColorTables(
        ColorManager::loadColorTable("DefaultColors"), ColorManager::loadColorTable("Colors"));
    const auto found = table.find(QString::fromLatin1(name));
    // An unknown name and an entry without a light side both end in the caller's fallback.
    if (found == table.end() || !found->second.light) {
        return fallback;
    }
    return ColorManager::fromHexStringOrDefault(*found->second.light, fallback);
}

} // namespace

AggregationSelectorPopUpViewController*
AggregationSelectorPopUpViewController::makeWithAggregation(Aggregation aggregation, QObject* delegate,
                                                            QWidget* parent) {
    return new AggregationSelectorPopUpViewController(std::move(aggregation), delegate, parent);
}

AggregationSelectorPopUpViewController::AggregationSelectorPopUpViewController(Aggregation aggregation,
                                                                               QObject* delegate,
                                                                               QWidget* parent)
    : QWidget(parent, Qt::Popup), aggregation_(std::move(aggregation)), delegate_(delegate) {
    // Closing only hides the pop-up; the object and its edited copy live on until the parent or
    // another holder deletes them.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Without a base or a copy function edited_ stays null: the page is left empty, and apply()
    // skips the copying but still notifies and closes.
    if (aggregation_.base && aggregation_.makeCopy) {
        edited_ = aggregation_.makeCopy(*aggregation_.base);
    }
    setUpControls();
    buildPropertyEditor();
    applyAppearance();
}

void AggregationSelectorPopUpViewController::setUpControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    contentView_ = new QWidget(this);
    contentView_->setAutoFillBackground(true);
    layout->addWidget(contentView_, 1);
    btnApply_ = new QPushButton(QString::fromStdString(localized("general.button.apply")), this);
    btnApply_->setAccessibleName(QStringLiteral("ChartAggregationPopupApplyBtn"));
    btnApply_->setObjectName(QStringLiteral("ChartAggregationPopupApplyBtn"));
    layout->addWidget(btnApply_, 0, Qt::AlignRight);
    connect(btnApply_, &QPushButton::clicked, this, [this] { apply(); });
}

void AggregationSelectorPopUpViewController::buildPropertyEditor() {
    if (!edited_) {
        return;
    }
    auto* box = new QVBoxLayout(contentView_);
    box->setContentsMargins(0, 0, 0, 0);
    editor_ = new PropertyTabViewController(contentView_);
    editor_->type = ControllerType::tradingPanelType;
    editor_->dynProperties = edited_->properties;
    editor_->loadView();
    box->addWidget(editor_);
    editor_->rebuildViews(edited_->properties);
}

void AggregationSelectorPopUpViewController::shownEditorsChanged() {
    // Several calls before the timer fires share one rebuild.
    if (relayoutPending_ || !editor_ || !edited_) {
        return;
    }
    relayoutPending_ = true;
    // With this as the context object, Qt drops the pending call if the pop-up is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change reported during it can queue another pass.
        relayoutPending_ = false;
        editor_->rebuildViews(edited_->properties);
        // The rows settle through the layout requests the rebuild posted.
        QTimer::singleShot(0, this, [this] {
            editor_->updateGeometry();
            // Both layouts drop their cached size hints before adjustSize() reads them.
            contentView_->layout()->invalidate();
            layout()->invalidate();
            adjustSize();
        });
    });
}

void AggregationSelectorPopUpViewController::applyAppearance() {
    // Light whatever the theme: the style's own light palette with the light
    // sides of the alert and settings backgrounds.
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, lightColour("alertBackground", palette.color(QPalette::Window)));
    setPalette(palette);
    setAutoFillBackground(true);
    QPalette content = palette;
    // The fallback is the window colour set just above, so without "settingsBackground" the
    // content matches the pop-up's frame.
    content.setColor(QPalette::Window, lightColour("settingsBackground", palette.color(QPalette::Window)));
    contentView_->setPalette(content);
    QPalette button = palette;
    button.setColor(QPalette::ButtonText,
                    lightColour("textFieldTextColor", palette.color(QPalette::ButtonText)));
    btnApply_->setPalette(button);
}

void AggregationSelectorPopUpViewController::showEvent(QShowEvent* event) {
    applyAppearance();
    QWidget::showEvent(event);
}

void AggregationSelectorPopUpViewController::apply() {
    // Copying comes first, so the delegate already finds the new values in the base.
    if (aggregation_.base && edited_ && aggregation_.copyFrom) {
        aggregation_.copyFrom(*aggregation_.base, *edited_);
    }
    // A destroyed delegate reads as null here, and a QObject that doesn't implement the interface
    // fails the cast; both are skipped. The delegate must not delete the pop-up inside this call,
    // as close() still runs on it.
    if (auto* owner = dynamic_cast<AggregationSelectorPopUpViewControllerDelegate*>(delegate_.data())) {
        owner->aggregationApplied(*this);
    }
    close();
}

} // namespace quantelo
