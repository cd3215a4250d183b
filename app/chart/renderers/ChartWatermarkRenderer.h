#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "protocol/SymbolID.h"
#include "theme/branding/WatermarkMode.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class DynProperty;
class LoaderManager;
class SVGImageHolder;
class SymbolInfo;

// The symbol's name, its description or its logo drawn large and faint in
// the middle of the main pane, on the price-scale layer. The two text lines
// are laid out only when the pane's size, the texts or the colour change;
// the logo is rendered from its drawing once per size. The logo is fetched
// only from an http or https address; until it has arrived (or for any other
// address) the instrument's placeholder stands in its place. Main thread,
// except the download, whose completion only posts a refresh.
class ChartWatermarkRenderer : public ChartBaseRenderer,
                               public std::enable_shared_from_this<ChartWatermarkRenderer> {
public:
    // What the watermark reads of its chart; filled by the chart.
    struct ChartLink {
        // The chart's main pane; none once the chart is gone.
        std::function<std::shared_ptr<ChartWindow>()> mainWindow;
        // The symbol of the chart's model.
        std::function<std::shared_ptr<const SymbolInfo>()> symbol;
        // The branding lets instrument logos be shown.
        std::function<bool()> logosAllowed;
        // The application's colour theme is dark.
        std::function<bool()> darkTheme;
        // Redraws the chart; called on the main thread only.
        std::function<void()> refresh;
        // The loader's manager (none: the shared one).
        std::shared_ptr<LoaderManager> loaderManager;
        // Test mode only (empty otherwise): takes the text that names what a
        // pass drew: the lines (a line feed between them), the logo's
        // address or the placeholder's description; empty for none.
        std::function<void(std::string)> watermarkShown;
    };

    // One laid-out line: its text (cut to the pane's width with an ellipsis
    // for the first line), font, colour and measured size.
    struct Line {
        QString text;
        QFont font;
        QColor color;
        QSizeF size;
    };

    explicit ChartWatermarkRenderer(ChartLink chart = {}, WatermarkMode initialMode = WatermarkMode::symbol);

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // A heading, the mode pop-up and the colour.
    DynPropertyList properties() override;
    void updatePens(bool fromPalette) override;

    // The whole drawing; only in the main pane.
    void drawWatermark(QPainter& painter, ChartWindow* pane, ChartRendererDrawingAdvancedParams* params);
    // Where the last drawing may have put ink (view points, with room to
    // spare, inside the main pane it is clipped to); none when it drew
    // nothing.
    QRectF inkArea;
    // Empties the holder and asks for the model symbol's logo, when its
    // address is an http or https URL.
    virtual void loadLogo();
    // The first line fitted to a pane of width × height: by width (with
    // `padding`) and by a third of the height, never below minimumSize.
    Line makeTitleAttributedString(const QString& text, double width, double height, double maximumSize,
                                   double minimumSize, const QColor& color) const;
    // The second line: the first line's size ÷ 2.5, never below minimumSize.
    Line makeSubtitleAttributedString(const QString& text, const Line& title, const QColor& color,
                                      double minimumSize) const;

    ChartLink chart;
    WatermarkMode watermarkMode = WatermarkMode::symbol;
    QColor fontColor;
    QColor lastColor;
    QSizeF lastSize;
    std::optional<QString> lastTopWatermark;
    std::optional<QString> lastBottomWatermark;
    std::optional<Line> topAttributedString;
    std::optional<Line> bottomAttributedString;
    std::optional<QImage> logoImage;
    std::optional<QImage> logoPlaceholder;
    // The placeholder's description, kept when it was made.
    QString logoPlaceholderDescription;
    // The address of the logo shown, and the symbol it was made for.
    std::optional<std::string> logoURL;
    std::optional<SymbolID> logoSymbolID;
    double padding = 30.0;
    std::shared_ptr<SVGImageHolder> svgLogoHolder;
    std::weak_ptr<DynProperty> bkgDynProperty;

private:
    bool logosAllowed() const;
    void drawLogo(QPainter& painter, const QRectF& client);
};

} // namespace quantelo
