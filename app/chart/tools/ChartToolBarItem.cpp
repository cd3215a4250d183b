/*
 * Keeps one toolbar button: its current action, the alternatives behind it, and the pictures that
 * show its state. The alternatives' states are held in pending_ until menu() is first called, and
 * in the menu's own entries from then on, so the code that updates them handles both cases.
 * updateState asks the chart's processor for fresh states, may switch to another alternative and
 * then picks the pictures, which draw paints and swaps when the theme changes. The stored form
 * holds only the kind of drawing tool.
 */
#include "chart/tools/ChartToolBarItem.h"

#include "foundation/numbers/StoredInteger.h"

#include "chart/core/ChartActionState.h"
#include "chart/core/ChartContextMenuItem.h"
#include "chart/core/IChartActionProcessor.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "controls/views/Font.h"
#include "controls/views/ImageUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quantelo {

namespace {

// The highest raw value of a drawing tool kind.
constexpr int lastToolKind = static_cast<int>(DataCacheToolToolType::elliottDoubleComboWave);

// An empty name gives a null image without a lookup.
QImage toolBarImage(const std::string& name) {
    return name.empty() ? QImage() : namedImage(QString::fromStdString(name));
}

} // namespace

ChartToolBarItem::ChartToolBarItem()
    : triangleColor(Colors::shared().chart_drawingTriangleToolBarColor()),
      selectedTriangleColor(Colors::shared().chart_drawingSelectedTriangleToolBarColor()),
      checkedColor(Colors::shared().chart_drawingToolBarColor()) {}

// The first action becomes the current one. Only two or more actions make a group with
// alternatives; a single one leaves both lists empty.
ChartToolBarItem::ChartToolBarItem(const std::vector<ChartActionPtr>& actions, ChartLink link)
    : ChartToolBarItem() {
    chart = std::move(link);
    setCurrentAction(actions.empty() ? nullptr : actions.front());
    // Stands in until a picture sets the size at the end; an item without one keeps it until it is
    // laid out.
    rectangle = QRectF(0, 0, 20, 1);
    keepsSeparators_ = true;
    if (actions.size() >= 2) {
        IChartActionProcessor* processor = chart.processor ? chart.processor() : nullptr;
        alternatives_ = actions;
        // pending_ runs parallel to alternatives_: entry i describes action i, so both must keep
        // the same length and order until the menu is built.
        pending_.resize(actions.size());
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (processor != nullptr && actions[i]) {
                pending_[i].state = processor->getState(*actions[i]);
                pending_[i].checked = pending_[i].state->active;
                pending_[i].target = chart.menuItemClicked;
            }
        }
        // setCurrentAction ran above while pending_ was still empty and could tick nothing. This
        // tick stays if there is no processor; otherwise updateState sets the ticks from the
        // states.
        pending_.front().checked = true;
    }
    updateState();
    // updateState has just loaded the picture, if the action has one.
    if (!image.isNull()) {
        rectangle = QRectF(QPointF(0, 0), image.deviceIndependentSize());
    }
}

ChartToolBarItem::~ChartToolBarItem() = default;

// Builds the QMenu on the first call and returns the same one afterwards. The item owns it.
QMenu* ChartToolBarItem::menu() {
    if (!menu_) {
        menu_ = std::make_unique<QMenu>();
        if (keepsSeparators_) {
            // Qt would otherwise hide separators at the ends of the menu and merge neighbouring
            // ones.
            menu_->setSeparatorsCollapsible(false);
        }
        menu_->setTitle(menuTitle_);
        for (std::size_t i = 0; i < alternatives_.size(); ++i) {
            ChartContextMenuItem* entry =
                ChartContextMenuItem::initWithChartAction(alternatives_[i], menu_.get());
            const PendingEntry& pending = pending_[i];
            // There is no state if no processor was at hand; the entry then keeps its own
            // defaults.
            if (pending.state) {
                entry->applyState(*pending.state);
            }
            entry->target = pending.target;
            // Set after the state has been applied, so the remembered tick is the one that stays.
            entry->setChecked(pending.checked);
            menu_->addAction(entry);
        }
        // From here on the entries hold the states, and a non-null menu_ tells the other methods
        // to look there.
        pending_.clear();
    }
    return menu_.get();
}

// The title is kept as well, for a menu that has yet to be built.
void ChartToolBarItem::setMenuTitle(const QString& title) {
    menuTitle_ = title;
    if (menu_) {
        menu_->setTitle(title);
    }
}

void ChartToolBarItem::setCurrentAction(ChartActionPtr action) {
    // Compares pointers, not contents: an equal action in another object counts as a change. It
    // must be read before the move on the next line.
    const bool changed = action != currentAction_;
    currentAction_ = std::move(action);
    if (!changed) {
        return;
    }
    if (!menu_) {
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            // The tick follows the current action, so at most the entries that share this pointer
            // are ticked.
            pending_[i].checked = alternatives_[i] == currentAction_;
        }
        return;
    }
    const QList<QAction*> entries = menu_->actions();
    // One entry of another kind leaves all ticks untouched. Checking them all first is also what
    // allows the static_cast in the second loop.
    for (QAction* entry : entries) {
        if (dynamic_cast<ChartContextMenuItem*>(entry) == nullptr) {
            return;
        }
    }
    for (QAction* entry : entries) {
        auto* item = static_cast<ChartContextMenuItem*>(entry);
        item->setChecked(item->chartAction == currentAction_);
    }
}

nlohmann::json ChartToolBarItem::encode() const {
    nlohmann::json out = nlohmann::json::object();
    if (currentAction_) {
        // Actions without a tool kind in their details, such as separators, are stored as an empty
        // object.
        if (const auto kind = currentAction_->detailsAs<DataCacheToolToolType>()) {
            out["dataCacheToolToolType"] = static_cast<int>(*kind);
        }
    }
    return out;
}

// Returns null and fills error when the record is unusable; on success error is left as it was.
std::unique_ptr<ChartToolBarItem> ChartToolBarItem::decode(const nlohmann::json& record, std::string& error) {
    if (!record.is_object() || !record.contains("dataCacheToolToolType")) {
        error = "toolbar item: no \"dataCacheToolToolType\"";
        return nullptr;
    }
    const nlohmann::json& value = record["dataCacheToolToolType"];
    // Only true integers count: 3.0 and "3" are refused like an unknown kind.
    const std::optional<std::int64_t> raw =
        value.is_number_integer() ? storedIntegerIfFits<std::int64_t>(value) : std::nullopt;
    // Tested before the cast, so that no value beyond the last kind becomes an enum value.
    if (!raw || *raw < 0 || *raw > lastToolKind) {
        error = "toolbar item: unknown tool kind " + value.dump();
        return nullptr;
    }
    // The new item has no link to a chart, so updateState does nothing until its chart is set.
    std::unique_ptr<ChartToolBarItem> item(new ChartToolBarItem());
    const auto kind = static_cast<DataCacheToolToolType>(*raw);
    // The kind none is valid and gives an item without a current action.
    if (kind != DataCacheToolToolType::none) {
        item->setCurrentAction(
            std::make_shared<ChartAction>(ChartActionEnum::creationTool, QVariant::fromValue(kind), true));
    }
    return item;
}

// Keeps the current action while it is usable, unless another usable alternative is active. If it
// is not usable, any usable alternative may replace it. With A current and usable, and B and C
// both active, C is chosen, being the last. With A disabled and nothing active, C is again chosen
// if it is usable.
void ChartToolBarItem::updateState() {
    IChartActionProcessor* processor = chart.processor ? chart.processor() : nullptr;
    if (!currentAction_ || processor == nullptr) {
        return;
    }
    const ChartActionState current = processor->getState(*currentAction_);
    // Worked out once before the scan, so every alternative is judged against the same current
    // action.
    const bool usable = current.enabled && current.visible;
    ChartActionPtr chosen = currentAction_;
    const auto consider = [&](const ChartActionPtr& action, const ChartActionState& state) {
        // An entry given the state is enabled only while also visible.
        const bool candidate =
            state.enabled && state.visible && (!usable || (state.active && action != currentAction_));
        if (candidate) {
            // The last candidate in menu order wins.
            chosen = action;
        }
    };
    // No menu yet: the states go to pending_, from which menu() will later fill the entries.
    if (!menu_) {
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            if (!alternatives_[i]) {
                continue;
            }
            PendingEntry& entry = pending_[i];
            entry.state = processor->getState(*alternatives_[i]);
            entry.checked = entry.state->active;
            consider(alternatives_[i], *entry.state);
        }
    } else {
        for (QAction* entry : menu_->actions()) {
            auto* item = dynamic_cast<ChartContextMenuItem*>(entry);
            if (item == nullptr || !item->chartAction) {
                continue;
            }
            const ChartActionState state = processor->getState(*item->chartAction);
            item->applyState(state);
            consider(item->chartAction, state);
        }
    }
    // Left until after the scan, because the comparisons there need the old current action. If the
    // choice has changed, the ticks move to it.
    setCurrentAction(chosen);
    // Asked again, since the action chosen may not be the one queried at the start.
    const ChartActionState chosenState = processor->getState(*currentAction_);
    // The move handle gets no picture. One would make the strip lay it out as a square button
    // instead of a narrow grip.
    if (currentAction_->type() != ChartActionEnum::move) {
        imageKeys_ = {chosenState.imageKey, chosenState.imageCheckedKey};
        pickImages();
    }
    isChecked = chosenState.active;
    // Comes last, so the callback finds the action, the pictures and the checked flag up to date.
    if (chart.refresh) {
        chart.refresh();
    }
}

void ChartToolBarItem::pickImages() {
    // Nothing to pick before updateState has stored the keys, and never for a move handle.
    if (!imageKeys_) {
        return;
    }
    // The dark theme shows the checked look's image unchecked and the other
    // way round. Both are one-colour glyphs: the plain one is drawn in the
    // toolbar's triangle colour and the checked one in its selected triangle
    // colour, the theme's own (their fixed grey and blue read 2.6:1 and
    // 2.9:1 on the dark toolbar).
    const ColorTheme theme = currentColorTheme();
    const bool light = theme == ColorTheme::light;
    const QImage plain =
        tintedImage(toolBarImage(imageKeys_->first), Colors::shared().chart_drawingTriangleToolBarColor());
    const QImage active = tintedImage(toolBarImage(imageKeys_->second),
                                      Colors::shared().chart_drawingSelectedTriangleToolBarColor());
    image = light ? plain : active;
    checkedImage = light ? active : plain;
    // Remembered so that draw can tell when the pictures belong to another theme.
    imagesTheme_ = theme;
}

void ChartToolBarItem::draw(QPainter& painter) {
    // A switch of the theme since the images were picked: the other pair.
    if (imagesTheme_ && *imagesTheme_ != currentColorTheme()) {
        pickImages();
    }
    painter.save();
    ToolSelectionToolBar* toolBar = chart.toolBar ? chart.toolBar() : nullptr;
    const bool onToolBar = toolBar != nullptr;
    const ToolBarDirection direction = onToolBar ? toolBar->direction : ToolBarDirection::no;
    if (onToolBar && direction == ToolBarDirection::no) {
        // The toolbar is switched off: nothing stays chosen on it.
        isChecked = false;
        // Runs on each repaint while the toolbar is off, not just on the first.
        if (chart.finishTool) {
            chart.finishTool();
        }
    }
    const ChartActionEnum type = currentAction_ ? currentAction_->type() : ChartActionEnum::none;
    // Separators and move handles end here and below with their own restore, so each save stays
    // paired.
    if (type == ChartActionEnum::separator) {
        painter.fillRect(rectangle, Colors::shared().chart_MenuContentColor());
        painter.restore();
        return;
    }
    if (type == ChartActionEnum::move) {
        QPen pen(Colors::shared().chart_MenuContentColor());
        // At this width the pattern of 1 and 2 gives dashes 2 long with gaps of 4.
        pen.setWidthF(2);
        pen.setDashPattern({2.0 / 2, 4.0 / 2}); // Qt's pattern counts in line widths
        painter.setPen(pen);
        const QRectF r = rectangle;
        // The grip's two lines run across the strip. A handle of 30 by 9 at (0, 4) gets them at y
        // = 6 and y = 11, from x = 2 to 28. In a row, or with no toolbar, they stand upright.
        if (onToolBar && (direction == ToolBarDirection::left || direction == ToolBarDirection::right)) {
            painter.drawLine(QPointF(r.left() + 2, r.top() + 2), QPointF(r.right() - 2, r.top() + 2));
            painter.drawLine(QPointF(r.left() + 2, r.bottom() - 2), QPointF(r.right() - 2, r.bottom() - 2));
        } else {
            painter.drawLine(QPointF(r.left() + 2, r.top() + 2), QPointF(r.left() + 2, r.bottom() - 2));
            painter.drawLine(QPointF(r.right() - 2, r.top() + 2), QPointF(r.right() - 2, r.bottom() - 2));
        }
        painter.restore();
        return;
    }
    // Chosen only now, as the steps above may have replaced the pictures or cleared isChecked.
    const QImage& picture = isChecked ? checkedImage : image;
    // The palette's colours of the theme in force.
    triangleColor = Colors::shared().chart_drawingTriangleToolBarColor();
    selectedTriangleColor = Colors::shared().chart_drawingSelectedTriangleToolBarColor();
    checkedColor = Colors::shared().chart_drawingToolBarColor();
    const QColor& triangle = isChecked ? selectedTriangleColor : triangleColor;
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Painted before the picture, which would otherwise be covered.
    if (isChecked || isHovered) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addRoundedRect(rectangle, 2, 2);
        painter.fillPath(path, checkedColor);
    }
    IChartActionProcessor* processor = chart.processor ? chart.processor() : nullptr;
    // Only a docked strip shows tooltips; a floating one is clipped to its own rectangle.
    if (isHovered && onToolBar && direction != ToolBarDirection::no && currentAction_ &&
        processor != nullptr) {
        const std::string key = processor->getState(*currentAction_).toolTipLocKey;
        drawTooltip(painter, key.empty() ? QString() : QString::fromStdString(localized(key)));
    }
    if (!picture.isNull()) {
        const QSizeF size = picture.deviceIndependentSize();
        // Centres the picture on whole coordinates: 20 wide in a 26 wide item at x = 2, it starts
        // at 2 + 3 = 5.
        const QPointF at(std::round(rectangle.x() + (rectangle.width() - size.width()) * 0.5),
                         std::round(rectangle.y() + (rectangle.height() - size.height()) * 0.5));
        painter.drawImage(QRectF(at, size), picture);
    }
    // The triangle has legs of 4, smaller than the square of 9 in which the toolbar accepts a
    // press for the list.
    if (hasAlternatives()) {
        // In the lower right corner.
        QPainterPath path;
        path.moveTo(rectangle.right() - 4, rectangle.bottom());
        path.lineTo(rectangle.right(), rectangle.bottom() - 4);
        path.lineTo(rectangle.right(), rectangle.bottom());
        path.closeSubpath();
        painter.fillPath(path, triangle);
    }
    painter.restore();
}

void ChartToolBarItem::drawTooltip(QPainter& painter, const QString& text) {
    ToolSelectionToolBar* toolBar = chart.toolBar ? chart.toolBar() : nullptr;
    IChartActionProcessor* processor = chart.processor ? chart.processor() : nullptr;
    if ((currentAction_ && currentAction_->type() == ChartActionEnum::move) || toolBar == nullptr ||
        processor == nullptr) {
        return;
    }
    const QFont& font = Font::chartToolbarItem();
    const QSizeF size = QFontMetricsF(font).size(Qt::TextSingleLine, text);
    const double w = size.width();
    const double h = size.height();
    const QRectF& r = rectangle;
    // The text box beside the item, on the side away from the toolbar's edge.
    double x = r.right() + 10;
    // Puts the text just above the item's middle: with a height of 14 and the middle at y = 17, it
    // starts at 0 and its box ends at 15.
    double top = r.center().y() - h - 3;
    // The values above serve a left or floating strip. On the right the text lies before the item:
    // for an item at x = 775 and a text 60 wide it starts at 705 and ends 10 short of the item.
    switch (toolBar->direction) {
    case ToolBarDirection::right: x = r.left() - w - 10; break;
    case ToolBarDirection::top:
        x = r.center().x();
        top = r.top() - h - 13;
        break;
    case ToolBarDirection::bottom:
        x = r.right() + 10;
        top = r.bottom() + 7;
        break;
    case ToolBarDirection::left:
    case ToolBarDirection::no: break;
    }
    const QRectF textRect(x, top, w, h + 2);
    const QRectF box(textRect.x() - 4, textRect.y() - 1, textRect.width() + 8, textRect.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    // Corners of radius 3 take up 6 in each direction, so a smaller box stays square.
    if (box.width() > 6 && box.height() > 6) {
        path.addRoundedRect(box, 3, 3);
    } else {
        path.addRect(box);
    }
    painter.fillPath(path, Colors::shared().chart_toolTipBackgroundColor());
    painter.setFont(font);
    painter.setPen(Colors::shared().chart_toolTipTextColor());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
    // Set only when a tooltip is painted; the early return leaves the former rectangle in place.
    tooltipTextRect = textRect;
}

} // namespace quantelo
