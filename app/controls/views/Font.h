#pragma once

#include <QFont>
#include <QString>

#include <optional>

namespace quantelo {

// The text faces of the application, one per use, read by name wherever text
// is drawn: the face the terminal is designed in, "Trebuchet MS" (one constant
// in "Trebuchet MS Bold"), at fixed sizes in device-independent pixels.
//
// The faces ship with the application: DejaVu Sans Condensed and its bold
// stand for them, registered with the font database before the first constant
// is made. When they cannot be registered the system's general font takes
// their place, with one console line; a constant is never empty.
//
// Each constant is made on its first read, from any thread, exactly once, and
// every later read answers the same object without a lock. The optional three
// keep their optional type for the readers that pass them on, and hold the
// fallback face like the others.
//
// Columns: name, size, face (Regular, Bold), kind (Required, Optional).
#define QUANTELO_FONT_TABLE(X)                                                                               \
    X(sideButtonTitle, 10, Regular, Required)                                                                \
    X(instrumentTypeSign, 10, Regular, Required)                                                             \
    X(doubleLabelTitle, 11, Regular, Required)                                                               \
    X(doubleLabelValue, 12, Regular, Required)                                                               \
    X(workspaceTabTitle, 13, Regular, Required)                                                              \
    X(marginTable, 11, Regular, Required)                                                                    \
    X(regularText, 12, Regular, Required)                                                                    \
    X(lookupSymbol, 12, Bold, Required)                                                                      \
    X(tableHeader, 12, Regular, Required)                                                                    \
    X(propertyEditor, 13, Regular, Required)                                                                 \
    X(verticalStackLabel, 11, Regular, Required)                                                             \
    X(toolbarTitle, 10, Regular, Required)                                                                   \
    X(orderEntryQuote, 13, Regular, Required)                                                                \
    X(orderEntryQuotePips, 15, Regular, Required)                                                            \
    X(infoText, 12, Regular, Required)                                                                       \
    X(infoDetail, 11, Regular, Required)                                                                     \
    X(loginButtonTitle, 14, Regular, Required)                                                               \
    X(loginField, 13, Regular, Required)                                                                     \
    X(loginMessage, 12, Regular, Required)                                                                   \
    X(chartText, 10, Regular, Required)                                                                      \
    X(priceScale, 10, Regular, Required)                                                                     \
    X(chartTrading, 11, Regular, Required)                                                                   \
    X(chartInfoWindow, 11, Regular, Required)                                                                \
    X(chartToolbarItem, 11, Regular, Required)                                                               \
    X(drawingToolPlate, 11, Regular, Required)                                                               \
    X(chartPlate, 11, Regular, Required)                                                                     \
    X(hyperlink, 12, Regular, Required)                                                                      \
    X(accordionHeader, 11, Regular, Required)                                                                \
    X(aggressorDiagram, 11, Regular, Required)                                                               \
    X(aggressorBalanceChart, 11, Regular, Required)                                                          \
    X(tradingToolActive, 11, Regular, Optional)                                                              \
    X(tradingToolDetached, 11, Regular, Optional)                                                            \
    X(tradingToolBlock, 11, Regular, Optional)                                                               \
    X(positionToolLabel, 10, Regular, Required)                                                              \
    X(superDomIndicator, 10, Regular, Required)                                                              \
    X(superDomColumn, 12, Regular, Required)                                                                 \
    X(superDomMarker, 10, Regular, Required)                                                                 \
    X(marketDepth, 12, Regular, Required)                                                                    \
    X(timePicker, 11, Regular, Required)                                                                     \
    X(aboutText, 13, Regular, Required)                                                                      \
    X(segmentTitle, 12, Regular, Required)                                                                   \
    X(productPrice, 18, Regular, Required)                                                                   \
    X(productPriceDetail, 12, Regular, Required)                                                             \
    X(underlinedButtonGroup, 12, Regular, Required)                                                          \
    X(notificationText, 12, Regular, Required)

class Font {
public:
    Font() = delete;

#define QUANTELO_FONT_ACCESSOR_Required(name) static const QFont& name();
#define QUANTELO_FONT_ACCESSOR_Optional(name) static const std::optional<QFont>& name();
#define QUANTELO_FONT_ACCESSOR(name, size, face, kind) QUANTELO_FONT_ACCESSOR_##kind(name)
    QUANTELO_FONT_TABLE(QUANTELO_FONT_ACCESSOR)
#undef QUANTELO_FONT_ACCESSOR
#undef QUANTELO_FONT_ACCESSOR_Optional
#undef QUANTELO_FONT_ACCESSOR_Required

    // The design face names and what they map to here.
    static const QString& regularFaceName(); // "Trebuchet MS"
    static const QString& boldFaceName();    // "Trebuchet MS Bold"

    // The face of a design name ("Trebuchet MS" or "Trebuchet MS Bold") at a
    // size in device-independent pixels (rounded to a whole pixel, at least 1),
    // for texts sized by their drawing (letter logos); not kept.
    static QFont face(const QString& designName, double pixelSize);

    // Whether the bundled faces are in use (registered and not switched off).
    static bool usesBundledFace();

    // Test hook: switches the bundled faces off (the fallback applies, as
    // after a failed registration) or back on. The constants are made again
    // at their next read; objects handed out before stay valid.
    static void setBundledFaceEnabled(bool enabled);
};

} // namespace quantelo
