/*
 * Paints a watermark into the chart's main window: one or two centred lines about the symbol, or
 * its logo. The text path keeps its prepared lines until the pane size, the words or the colour
 * change; the logo path keeps its images until symbol, address or size change. A logo is requested
 * asynchronously, and the completion only asks for a chart refresh, after which a draw can find
 * the drawing in svgLogoHolder. The settings rows reach the renderer through weak pointers. Logo
 * mode is turned into symbol mode when a draw or the settings find logos not allowed.
 */
#include "chart/renderers/ChartWatermarkRenderer.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "controls/views/Font.h"
#include "controls/views/InitialsImage.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/svg/SVGImageHolder.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "platform/SvgImageRenderer.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "theme/Colors.h"
#include "theme/KXColor.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quantelo {

namespace {

// Whether the regular face is installed. The font database answers through
// fontconfig's alias rules, costly at every title measured: the answer is
// kept until the database changes or another application object runs.
// Main thread only.
bool regularFaceInstalled() {
    // A QPointer becomes null when its application is destroyed, so a later one is noticed even if
    // it has the same address.
    static QPointer<QCoreApplication> askedUnder;
    static bool installed = false;
    static bool known = false;
    QCoreApplication* const application = QCoreApplication::instance();
    if (!known || askedUnder != application) {
        auto* const gui = qobject_cast<QGuiApplication*>(application);
        // Connected once for each new application: a font change only clears known, and asking
        // again under the same application adds no second connection.
        if (gui != nullptr && askedUnder != application) {
            QObject::connect(gui, &QGuiApplication::fontDatabaseChanged, gui, [] { known = false; });
        }
        askedUnder = application;
        installed = QFontDatabase::hasFamily(Font::regularFaceName());
        // Without a GUI application no signal would report a change, so the answer is not kept and
        // the next call asks again.
        known = gui != nullptr;
    }
    return installed;
}

QFont watermarkFont(double size) {
    QFont font;
    // Without the regular face the font keeps Qt's default family.
    if (regularFaceInstalled()) {
        font.setFamily(Font::regularFaceName());
    }
    font.setPointSizeF(size);
    return font;
}

// Only a plain web address is fetched: no file, script or other scheme.
bool watermarkFetchable(const std::string& address) {
    // The scheme is collected in lower case up to the first colon, so an upper-case scheme is
    // accepted too.
    std::string scheme;
    for (char c : address) {
        if (c == ':') {
            break;
        }
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    const std::size_t colon = address.find(':');
    // The npos test must stay first, since compare would throw for a start past the end. Something
    // has to follow the separator: with https the colon is at 5, so an address needs more than 8
    // characters.
    return colon != std::string::npos && address.compare(colon, 3, "://") == 0 &&
           (scheme == "http" || scheme == "https") && address.size() > colon + 3;
}

// No symbol and a symbol without an instrument give the same empty answer, for which loadLogo
// requests nothing.
std::optional<std::string> logoAddressOf(const SymbolInfo* symbol) {
    if (symbol == nullptr || !symbol->instrument()) {
        return std::nullopt;
    }
    return symbol->instrument()->instrumentLogoAddress;
}

} // namespace

ChartWatermarkRenderer::ChartWatermarkRenderer(ChartLink link, WatermarkMode initialMode)
    : chart(std::move(link)), watermarkMode(initialMode), svgLogoHolder(SVGImageHolder::create()) {
    // Has to run before the next line, which copies the colour it sets.
    updatePens(true);
    lastColor = fontColor;
}

// Takes the palette's colour of the moment, replacing one picked in the settings.
void ChartWatermarkRenderer::updatePens(bool) {
    fontColor = Colors::shared().color(ColorEntry::chart_waterMarkColor);
}

// A link without this closure counts as a refusal.
bool ChartWatermarkRenderer::logosAllowed() const { return chart.logosAllowed && chart.logosAllowed(); }

void ChartWatermarkRenderer::draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase&,
                                  ChartRendererDrawingAdvancedParams* params) {
    drawWatermark(painter, window, params);
}

ChartWatermarkRenderer::Line ChartWatermarkRenderer::makeTitleAttributedString(const QString& text,
                                                                               double width, double height,
                                                                               double maximumSize,
                                                                               double minimumSize,
                                                                               const QColor& color) const {
    // The text is measured once at the largest size and the final size follows by proportion,
    // without trying sizes in turn.
    const QFontMetricsF measured(watermarkFont(maximumSize));
    const double w = measured.horizontalAdvance(text);
    const double h = measured.height();
    const double byWidth = width * maximumSize / (w + padding);
    // The title may take a third of the height: in a pane 300 high, a line measuring 160 at size
    // 144 comes down to 100 * 144 / 160 = 90.
    const double byHeight = h > 0 ? (height / 3) * maximumSize / h : byWidth;
    // The minimum wins over both limits, so the text can still be too wide at this size; it is
    // therefore elided below.
    const double size = std::max(std::min(byWidth, byHeight), minimumSize);
    Line line;
    line.font = watermarkFont(size);
    line.color = color;
    const QFontMetricsF metrics(line.font);
    line.text = metrics.elidedText(text, Qt::ElideRight, width);
    line.size = QSizeF(metrics.horizontalAdvance(line.text), metrics.height());
    return line;
}

ChartWatermarkRenderer::Line ChartWatermarkRenderer::makeSubtitleAttributedString(const QString& text,
                                                                                  const Line& title,
                                                                                  const QColor& color,
                                                                                  double minimumSize) const {
    // Qt reports a point size of -1 for a font sized in pixels; 10 stands in for it.
    const double titleSize = title.font.pointSizeF() > 0 ? title.font.pointSizeF() : 10;
    Line line;
    // A title of 90 gives a subtitle of 36; a title of 20 would give 8 and is raised to the
    // minimum.
    line.font = watermarkFont(std::max(titleSize / 2.5, minimumSize));
    line.color = color;
    // Left at full length, because the drawing wraps this line instead of eliding it.
    line.text = text;
    const QFontMetricsF metrics(line.font);
    line.size = QSizeF(metrics.horizontalAdvance(text), metrics.height());
    return line;
}

void ChartWatermarkRenderer::drawWatermark(QPainter& painter, ChartWindow* pane,
                                           ChartRendererDrawingAdvancedParams* params) {
    inkArea = QRectF();
    const std::shared_ptr<ChartWindow> main = chart.mainWindow ? chart.mainWindow() : nullptr;
    // Panes are compared by address, so the watermark appears in the main window only, even if
    // draw is called for others.
    if (pane == nullptr || !main || main.get() != pane) {
        return;
    }
    const QRectF client = main->clientRectangle();
    painter.save();
    painter.setClipRect(client, Qt::IntersectClip);
    // Restores the painter on every way out of this function, including the early returns and the
    // opacity that drawLogo sets.
    const struct Restore {
        QPainter& painter;
        ~Restore() { painter.restore(); }
    } restore{painter};

    // This changes the stored mode and not just this pass: the logo does not come back by itself
    // when logos are allowed again.
    if (watermarkMode == WatermarkMode::logo && !logosAllowed()) {
        watermarkMode = WatermarkMode::symbol;
    }
    if (watermarkMode == WatermarkMode::logo) {
        // The logo path needs no params, as it takes the symbol from the chart link.
        drawLogo(painter, client);
        return;
    }
    if (params == nullptr || !params->symbol) {
        return;
    }
    const SymbolInfo& symbol = *params->symbol;
    std::optional<QString> top;
    std::optional<QString> bottom;
    const auto description = [&] {
        // A missing overview becomes an empty string, so the line still counts as set.
        return QString::fromStdString(symbol.overview().value_or(std::string{}));
    };
    switch (watermarkMode) {
    case WatermarkMode::none: break;
    case WatermarkMode::symbol: top = QString::fromStdString(symbol.fullSymbolName()); break;
    case WatermarkMode::description: top = description(); break;
    case WatermarkMode::symbol_description:
        top = QString::fromStdString(symbol.fullSymbolName());
        bottom = description();
        break;
    case WatermarkMode::logo: break;
    }
    // Told on each pass that gets here, before the cached lines are looked at; the none mode
    // reports an empty string, and two lines are joined by a line feed.
    if (chart.watermarkShown) {
        chart.watermarkShown(!top ? std::string()
                                  : (bottom ? *top + QLatin1Char('\n') + *bottom : *top).toStdString());
    }

    // Preparing the lines means measuring fonts, so it is done only when one of these inputs has
    // changed.
    if (client.size() != lastSize || top != lastTopWatermark || bottom != lastBottomWatermark ||
        fontColor != lastColor) {
        lastSize = client.size();
        lastTopWatermark = top;
        lastBottomWatermark = bottom;
        lastColor = fontColor;
        // Both are dropped together, so a change from two lines to one leaves no old subtitle
        // behind.
        topAttributedString.reset();
        bottomAttributedString.reset();
        if (top) {
            topAttributedString =
                makeTitleAttributedString(*top, client.width(), client.height(), 144, 20, fontColor);
            // Nested because the subtitle's size is derived from the finished title.
            if (bottom) {
                bottomAttributedString =
                    makeSubtitleAttributedString(*bottom, *topAttributedString, fontColor, 15);
            }
        }
    }
    if (!topAttributedString) {
        return;
    }
    const Line& title = *topAttributedString;
    // Centred on the title alone: in a pane 300 high a title of 100 starts at 100, and a subtitle
    // hangs below it without moving it up.
    const QRectF titleRect(client.left(), client.top() + (client.height() - title.size.height()) / 2,
                           client.width(), title.size.height());
    // The lines' boxes with half a title line to spare for glyphs past them
    // (the subtitle's box runs to the pane's bottom), inside the clip.
    const double spare = title.size.height() / 2 + 2;
    inkArea = (bottomAttributedString ? titleRect | QRectF(titleRect.bottomLeft(), client.bottomRight())
                                      : titleRect)
                  .adjusted(-spare, -spare, spare, spare) &
              client;
    painter.setFont(title.font);
    painter.setPen(title.color);
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop, title.text);
    if (bottomAttributedString) {
        // Right under the first line, down to the pane's bottom edge.
        const Line& subtitle = *bottomAttributedString;
        const QRectF below(client.left(), titleRect.bottom(), client.width(),
                           client.bottom() - titleRect.bottom());
        painter.setFont(subtitle.font);
        painter.setPen(subtitle.color);
        painter.drawText(below, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, subtitle.text);
    }
}

void ChartWatermarkRenderer::drawLogo(QPainter& painter, const QRectF& client) {
    const std::shared_ptr<const SymbolInfo> symbol = chart.symbol ? chart.symbol() : nullptr;
    const std::optional<SymbolID> current =
        symbol ? std::optional<SymbolID>(symbol->symbolID()) : std::nullopt;
    const std::optional<std::string> address = logoAddressOf(symbol.get());
    // Different when only one side has an id, or when both have one and they are unequal; two
    // missing ids count as the same.
    const bool otherSymbol = current.has_value() != logoSymbolID.has_value() ||
                             (current && logoSymbolID && !(*current == *logoSymbolID));
    // The address is compared as well, since it can change while the symbol stays the same.
    if (otherSymbol || address != logoURL) {
        logoImage.reset();
        logoPlaceholder.reset();
        logoPlaceholderDescription.clear();
        // Id and address are stored whether or not a logo arrives, so later passes with the same
        // values do not start another request.
        logoSymbolID = current;
        logoURL = address;
        loadLogo();
    }
    // A pane of 500 by 300 gives a side of 180. Rounding down to whole points lets the square
    // match the pixel size of the images below.
    const double side = std::floor(0.6 * std::min(client.width(), client.height()));
    // Written as a negation so that a NaN side is refused along with one below 1.
    if (!(side >= 1)) {
        return;
    }
    const QRectF square(client.center().x() - side / 2, client.center().y() - side / 2, side, side);
    inkArea = square.adjusted(-2, -2, 2, 2) & client;
    const int pixels = static_cast<int>(side);
    const QSize size(pixels, pixels);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Of the watermark colour only the alpha matters for a logo; it fades the drawing and the
    // placeholder alike.
    painter.setOpacity(fontColor.alphaF());
    if (const SVGNodePtr drawing = svgLogoHolder->image()) {
        // The drawing is rendered again only when the side has changed, otherwise the kept image
        // is reused.
        if (!logoImage || logoImage->size() != size) {
            logoImage = SvgImageRenderer::render(*drawing, size);
        }
        if (logoImage) {
            painter.drawImage(square, *logoImage);
        }
        if (chart.watermarkShown) {
            chart.watermarkShown(address.value_or(std::string()));
        }
        return;
    }
    // Until a drawing is there, or when there is none to load, a generated image takes its place.
    if (!logoPlaceholder || logoPlaceholder->size() != size) {
        if (std::optional<QImage> made =
                defaultSymbolLogo(symbol.get(), std::nullopt, Qt::white, std::nullopt, QSizeF(side, side))) {
            // Taken from the image as it was made, before the scaling on the next line.
            logoPlaceholderDescription = made->text(QStringLiteral("Description"));
            // The kept image must have exactly this size, or the test above would make a new one
            // on each pass.
            logoPlaceholder = made->size() == size ? *made : made->scaled(size);
        }
    }
    if (logoPlaceholder) {
        painter.drawImage(square, *logoPlaceholder);
    }
    // If no placeholder could be made, nothing is drawn, an empty string is reported and the next
    // pass tries again.
    if (chart.watermarkShown) {
        chart.watermarkShown(logoPlaceholder ? logoPlaceholderDescription.toStdString() : std::string());
    }
}

void ChartWatermarkRenderer::loadLogo() {
    // The old drawing goes first, so the former symbol's logo is not shown while the new one loads
    // or when there is no address to load.
    svgLogoHolder->setImage(nullptr);
    const std::shared_ptr<const SymbolInfo> symbol = chart.symbol ? chart.symbol() : nullptr;
    const std::optional<std::string> address = logoAddressOf(symbol.get());
    if (!address || !watermarkFetchable(*address)) {
        return;
    }
    // The completion may run on the loader's thread: it only posts the
    // chart's refresh (which holds the chart weakly) to the main queue.
    std::function<void()> refresh = chart.refresh;
    svgLogoHolder->loadable().request(
        *address,
        [refresh](SVGNodePtr, std::optional<SVGError>, SVGFetchOperation) {
            // The results passed in are ignored here, as drawLogo reads the drawing from the
            // holder.
            MainQueue::async([refresh] {
                if (refresh) {
                    refresh();
                }
            });
        },
        chart.loaderManager);
}

DynPropertyList ChartWatermarkRenderer::properties() {
    // This is empty unless a shared_ptr owns the renderer, and the setters below then do nothing.
    const std::weak_ptr<ChartWatermarkRenderer> self = weak_from_this();
    // Done before the rows are built, so the selected mode is one that the list below offers.
    if (watermarkMode == WatermarkMode::logo && !logosAllowed()) {
        watermarkMode = WatermarkMode::symbol;
    }
    DynPropertyList list;
    auto heading = std::make_shared<LabelDynProperty>(localized("property.chart.watermark"),
                                                      EPropertyGroupID::view, EPropertySubGroupID::view);
    heading->priority = 1993;
    list.push_back(heading);

    std::vector<IntPopUpDynProperty::Item> items;
    for (WatermarkMode mode : allWatermarkModes()) {
        if (mode == WatermarkMode::logo && !logosAllowed()) {
            continue;
        }
        items.emplace_back(static_cast<int>(rawValue(mode)), watermarkModeText(mode));
    }
    auto colour = std::make_shared<ColorDynProperty>(
        KXColor(fontColor), "property.chart.watermarkColor", "", std::nullopt, EPropertyGroupID::view,
        EPropertySubGroupID::view, [self](const KXColor& picked) {
            if (auto renderer = self.lock()) {
                // The picker returns a pair, but fontColor is a single colour, so only the half of
                // the theme in force is kept. Without the darkTheme closure the light half is
                // taken.
                const bool dark = renderer->chart.darkTheme && renderer->chart.darkTheme();
                renderer->fontColor = dark ? picked.dark : picked.light;
                if (renderer->chart.refresh) {
                    renderer->chart.refresh();
                }
            }
        });
    colour->priority = 1991;
    colour->setEnable(watermarkMode != WatermarkMode::none);
    // The mode row's closure finds the colour row through this member, to enable or disable it
    // along with the mode.
    bkgDynProperty = colour;

    DynProperty::Init modeInit = DynProperty::localizedInit(
        "property.chart.watermarkMode", "", std::nullopt, EPropertyGroupID::view, EPropertySubGroupID::view);
    auto mode = std::make_shared<IntPopUpDynProperty>(
        std::move(items), static_cast<int>(rawValue(watermarkMode)), std::move(modeInit), [self](int raw) {
            auto renderer = self.lock();
            // A number that matches no mode gives nothing, and the current mode then stays.
            const std::optional<WatermarkMode> picked = fromRaw<WatermarkMode>(raw);
            if (!renderer || !picked) {
                return;
            }
            renderer->watermarkMode = *picked;
            if (auto colourEntry = renderer->bkgDynProperty.lock()) {
                // With no watermark there is nothing to colour, so the colour row follows each
                // change of mode.
                colourEntry->setEnable(*picked != WatermarkMode::none);
            }
            if (renderer->chart.refresh) {
                renderer->chart.refresh();
            }
        });
    // The priorities fall from 1993 to 1991 in the order of the list: heading, mode, colour.
    mode->priority = 1992;
    list.push_back(mode);
    list.push_back(colour);
    return list;
}

} // namespace quantelo
