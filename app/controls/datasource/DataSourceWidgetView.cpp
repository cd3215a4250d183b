#include "controls/datasource/DataSourceWidgetView.h"

#include "cache/DataCache.h"
#include "controls/views/Font.h"
#include "controls/views/InfoView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/FormattingSettings.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Quote.h"
#include "instruments/SourceInfo.h"
#include "instruments/SymbolInfo.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"

#include <QLabel>
#include <QPixmap>

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace quantelo {

namespace {

QString widgetText(const char* key) { return QString::fromStdString(localized(key)); }

QLabel* widgetLabel(QWidget* parent, const QFont& font, const QColor& color, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// The names of the venues in the route's source table; none where the route
// or the venue is unknown.
void widgetVenueNames(const DataCache& cache, std::int32_t routeID, const std::int16_t (&venueIDs)[3],
                      std::optional<std::string> (&names)[3]) {
    cache.sourceDictionary.read(
        [&](const std::unordered_map<std::int32_t, std::unordered_map<std::int16_t, SourceInfo>>& routes) {
            const auto route = routes.find(routeID);
            if (route == routes.end()) {
                return;
            }
            for (int i = 0; i < 3; ++i) {
                const auto source = route->second.find(venueIDs[i]);
                if (source != route->second.end()) {
                    names[i] = source->second.name();
                }
            }
        });
}

// The UTF-8 text as UTF-16 in `target`. A plain ASCII text (every number
// of the usual locales) is widened into the string's own storage, which a
// string no one else holds keeps: no allocation once it is as long.
void assignText(QString& target, std::string_view text) {
    target.resize(static_cast<qsizetype>(text.size()));
    char16_t* out = reinterpret_cast<char16_t*>(target.data());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            target = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            return;
        }
        *out++ = byte;
    }
}

} // namespace

DataSourceWidgetView::DataSourceWidgetView(QWidget* parent)
    : ColoredView(parent), noValue_(widgetText("nothing")), snapshotInfoMaker_(localized("nothing")) {
    setupView();
}

void DataSourceWidgetView::setupView() {
    const QColor captionColor = QColor(0xa0, 0xa4, 0xab);
    const QColor valueColor = Qt::white;
    contentVw = new QWidget(this);
    dataSourceLb = widgetLabel(contentVw, Font::infoText(), valueColor, Qt::AlignLeft);
    delayedInfoVw = new InfoView(contentVw);
    delayedInfoVw->setPixmap(QPixmap::fromImage(namedImage(QStringLiteral("infoIconSmallLight"))));
    delayedInfoVw->setScaledContents(false);
    for (QLabel** caption : {&lastLb, &bidLb, &askLb}) {
        *caption = widgetLabel(contentVw, Font::infoDetail(), captionColor, Qt::AlignLeft);
    }
    for (QLabel** caption : {&priceLb, &sizeLb, &venueLb}) {
        *caption = widgetLabel(contentVw, Font::infoDetail(), captionColor, Qt::AlignLeft);
    }
    for (QLabel** value : {&lastPriceLb, &bidPriceLb, &askPriceLb, &lastSizeLb, &bidSizeLb, &askSizeLb,
                           &lastVenueLb, &bidVenueLb, &askVenueLb}) {
        *value = widgetLabel(contentVw, Font::infoDetail(), valueColor, Qt::AlignLeft);
    }
    // A formatted price or size (or the no-value text) never holds markup:
    // shown as plain text, the same pixels, without the rich-text scan of
    // each new text. The venue names come from the server and stay as they are.
    for (QLabel* value : {lastPriceLb, bidPriceLb, askPriceLb, lastSizeLb, bidSizeLb, askSizeLb}) {
        value->setTextFormat(Qt::PlainText);
    }
    dataSourceLb->setText(widgetText("dsw.title.dataSource"));
    lastLb->setText(widgetText("dsw.title.last"));
    bidLb->setText(widgetText("dsw.title.bid"));
    askLb->setText(widgetText("dsw.title.ask"));
    priceLb->setText(widgetText("dsw.title.price") + QStringLiteral(":"));
    sizeLb->setText(widgetText("dsw.title.size") + QStringLiteral(":"));
    venueLb->setText(widgetText("dsw.title.venue") + QStringLiteral(":"));
    delayedInfoVw->hide();
    delayedInfoVw->infoViewText = widgetText("dsw.info.delayed");
    updateTexts();
    setAccessibilityIdentifiers();
    layoutContent();
}

void DataSourceWidgetView::setAccessibilityIdentifiers() {
    const std::array<std::pair<QWidget*, const char*>, 16> names{{
        {delayedInfoVw, "dswDelayedInfoVw"},
        {lastLb, "dswLastLb"},
        {bidLb, "dswBidLb"},
        {askLb, "dswAskLb"},
        {priceLb, "dswPriceLb"},
        {sizeLb, "dswSizeLb"},
        {venueLb, "dswVenueLb"},
        {lastPriceLb, "dswLastPriceLb"},
        {bidPriceLb, "dswBidPriceLb"},
        {askPriceLb, "dswAskPriceLb"},
        {lastSizeLb, "dswLastSizeLb"},
        {bidSizeLb, "dswBidSizeLb"},
        {askSizeLb, "dswAskSizeLb"},
        {lastVenueLb, "dswLastVenueLb"},
        {bidVenueLb, "dswBidVenueLb"},
        {askVenueLb, "dswAskVenueLb"},
    }};
    for (const auto& [view, name] : names) {
        view->setAccessibleName(QString::fromLatin1(name));
    }
}

void DataSourceWidgetView::updateTexts() {
    forgetShownValues();
    ValueRepaint changed;
    for (QLabel* label : {bidPriceLb, askPriceLb, lastPriceLb, bidSizeLb, askSizeLb, lastSizeLb, bidVenueLb,
                          askVenueLb, lastVenueLb}) {
        setValueText(label, noValue_, changed);
    }
    repaintValues(changed);
}

bool DataSourceWidgetView::setValueText(QLabel* label, const QString& text, ValueRepaint& repaint) {
    if (label->text() == text) {
        return false;
    }
    // A live quote changes up to nine values at once, and each label's
    // repaint request walks up to the window and marks the backing store
    // (the widget's main cost while shown). The labels take their texts
    // with their requests held back; the content view repaints their cells
    // once (repaintValues), one request as a single label's own would be.
    // The flag is only held for this call: QWidget::setUpdatesEnabled(true)
    // would post a repaint of its own.
    const bool held = label->testAttribute(Qt::WA_UpdatesDisabled);
    label->setAttribute(Qt::WA_UpdatesDisabled, true);
    label->setText(text);
    label->setAttribute(Qt::WA_UpdatesDisabled, held);
    repaint.held |= label->geometry();
    return true;
}

void DataSourceWidgetView::repaintValues(const ValueRepaint& repaint) {
    if (!repaint.held.isEmpty()) {
        contentVw->update(repaint.held);
    }
}

void DataSourceWidgetView::giveTexts(const NewText* texts, int count) {
    if (count == 1) {
        // A label that takes the spare shares it: the spare becomes the
        // given text and the one before it (let go of) the next spare. A
        // label whose text was already this one leaves the spare alone.
        const NewText& only = texts[0];
        only.label->setText(*only.text);
        if (only.texts && !only.texts->spare.isDetached()) {
            std::swap(only.texts->given, only.texts->spare);
        }
        return;
    }
    ValueRepaint changed;
    for (int i = 0; i < count; ++i) {
        const NewText& next = texts[i];
        if (setValueText(next.label, *next.text, changed) && next.texts) {
            std::swap(next.texts->given, next.texts->spare);
        }
    }
    repaintValues(changed);
}

void DataSourceWidgetView::updateData(const SymbolID& symbolID) { updateData(services.symbol(symbolID)); }

void DataSourceWidgetView::updateData(const std::shared_ptr<const SymbolInfo>& symbol) {
    if (!symbol) {
        return;
    }
    const std::optional<SymbolID> dataSource = symbol->dataSourceSymbolID();
    if (!dataSource) {
        return;
    }
    // The marker is shown or hidden only when that changes: most quotes leave it.
    const bool delayed = useDelayInfoLbl && services.subscribedQuoteDelay(*dataSource) >= 1;
    if (delayedInfoVw->isHidden() == delayed) {
        delayedInfoVw->setVisible(delayed);
    }
    const QuoteSnapshot quote = symbol->quoteDataSource();
    const Quote* raw = quote.get();
    const SnapshotInfoMaker& maker = snapshotInfoMaker_;
    const bool sameRecord = shownSymbolRecord_ == symbol.get() && !shownSymbol_.owner_before(symbol) &&
                            !symbol.owner_before(shownSymbol_);
    if (!sameRecord || shownSource_ != *dataSource) {
        // Another symbol record or source: every value is formatted afresh.
        forgetShownValues();
        shownSymbol_ = symbol;
        shownSymbolRecord_ = symbol.get();
        shownSource_ = *dataSource;
    }
    // A label is formatted again only when the number it shows changed. The
    // number locale and the lots choice are read once for the values that
    // changed; each text is made in one reused buffer and widened into the
    // label's spare string. The labels take their texts at the end, together.
    std::array<NewText, 9> newTexts;
    int newCount = 0;
    std::optional<std::string> numberLocale;
    bool localeRead = false;
    auto locale = [&]() -> NumberFormatting::Locale {
        if (!localeRead) {
            numberLocale = NumberFormatting::numberLocale();
            localeRead = true;
        }
        return numberLocale ? NumberFormatting::Locale(*numberLocale) : std::nullopt;
    };
    std::optional<bool> inLots;
    auto shownInLots = [&] {
        if (!inLots) {
            inLots = symbol->isLotBased() && FormattingSettings::installedShowsQuantityInLots();
        }
        return *inLots;
    };
    auto show = [&](int at, QLabel* label, double input, auto&& format) {
        ShownValue& shown = shown_[static_cast<std::size_t>(at)];
        if (shown.known && (shown.input == input || (std::isnan(shown.input) && std::isnan(input)))) {
            return;
        }
        shown = ShownValue{input, true};
        if (!format(valueBuffer_)) {
            newTexts[static_cast<std::size_t>(newCount++)] = NewText{label, &noValue_, nullptr};
            return;
        }
        ValueTexts& texts = valueTexts_[static_cast<std::size_t>(at)];
        assignText(texts.spare, valueBuffer_);
        newTexts[static_cast<std::size_t>(newCount++)] = NewText{label, &texts.spare, &texts};
    };
    const double nan = Quote::kNaN;
    auto price = [&](double value) {
        return [&, value](std::string& text) {
            maker.priceText(text, *symbol, value, locale());
            return true;
        };
    };
    auto size = [&](double value) {
        return [&, value](std::string& text) {
            return maker.sizeText(text, *symbol, value, locale(), shownInLots());
        };
    };
    const auto [bid, ask] = raw ? raw->bidAndAskForAccount(std::nullopt) : std::pair(nan, nan);
    const double last = raw ? raw->lastPrice() : nan;
    show(0, bidPriceLb, bid, price(bid));
    show(1, askPriceLb, ask, price(ask));
    show(2, lastPriceLb, last, price(last));
    const double bidSize = raw ? raw->bidSize : nan;
    const double askSize = raw ? raw->askSize : nan;
    const double lastSize = raw ? raw->lastSize : nan;
    show(3, bidSizeLb, bidSize, size(bidSize));
    show(4, askSizeLb, askSize, size(askSize));
    show(5, lastSizeLb, lastSize, size(lastSize));

    // Venues: the source table of the data source's route, read once.
    const std::int16_t venueIDs[3] = {raw ? raw->bidVenue : std::int16_t(-1),
                                      raw ? raw->askVenue : std::int16_t(-1),
                                      raw ? raw->lastVenue : std::int16_t(-1)};
    QLabel* venueLabels[3] = {bidVenueLb, askVenueLb, lastVenueLb};
    bool venuesKnown = true;
    for (int i = 0; i < 3; ++i) {
        const ShownValue& shown = shown_[6 + i];
        venuesKnown = venuesKnown && shown.known && shown.input == venueIDs[i];
    }
    if (venuesKnown) {
        giveTexts(newTexts.data(), newCount);
        return;
    }
    const std::shared_ptr<const DataCache> cache = services.dataCache ? services.dataCache() : nullptr;
    std::optional<std::string> names[3];
    if (cache && raw) {
        widgetVenueNames(*cache, dataSource->routeID(), venueIDs, names);
    }
    QString venueTexts[3];
    for (int i = 0; i < 3; ++i) {
        const ShownValue& shown = shown_[6 + i];
        if (shown.known && shown.input == venueIDs[i]) {
            continue; // the same venue as shown: its name stays
        }
        venueTexts[i] = names[i] ? QString::fromStdString(*names[i]) : noValue_;
        newTexts[static_cast<std::size_t>(newCount++)] = NewText{venueLabels[i], &venueTexts[i], nullptr};
        // A venue whose name has not arrived yet is looked up again with the
        // next quote; only a named one, or none, stays as shown.
        shown_[6 + i] = ShownValue{static_cast<double>(venueIDs[i]), names[i].has_value() || venueIDs[i] < 0};
    }
    giveTexts(newTexts.data(), newCount);
}

void DataSourceWidgetView::forgetShownValues() {
    for (ShownValue& shown : shown_) {
        shown = ShownValue{};
    }
}

void DataSourceWidgetView::setTitleHidden(bool hidden) {
    dataSourceLb->setHidden(hidden);
    layoutContent();
}

void DataSourceWidgetView::resizeEvent(QResizeEvent* event) {
    ColoredView::resizeEvent(event);
    layoutContent();
}

void DataSourceWidgetView::layoutContent() {
    const int margin = contentMargin;
    const bool titled = !dataSourceLb->isHidden();
    contentVw->setGeometry(0, 0, width(), contentHeight - (titled ? 0 : titleHeight));
    const int inner = std::max(0, width() - 2 * margin);
    dataSourceLb->setGeometry(margin, margin, inner - 20, titleHeight);
    delayedInfoVw->setGeometry(margin + inner - 16, margin + 1, 16, 16);
    // Columns: captions, price, size, venue.
    const int captionWidth = inner * 18 / 100;
    const int priceWidth = inner * 32 / 100;
    const int sizeWidth = inner * 22 / 100;
    const int venueWidth = inner - captionWidth - priceWidth - sizeWidth;
    const std::array<int, 4> x{margin, margin + captionWidth, margin + captionWidth + priceWidth,
                               margin + captionWidth + priceWidth + sizeWidth};
    const std::array<int, 4> w{captionWidth, priceWidth, sizeWidth, venueWidth};
    const int top = margin + (titled ? titleHeight : 0);
    const std::array<std::array<QLabel*, 4>, 4> grid{{
        {nullptr, priceLb, sizeLb, venueLb},
        {lastLb, lastPriceLb, lastSizeLb, lastVenueLb},
        {bidLb, bidPriceLb, bidSizeLb, bidVenueLb},
        {askLb, askPriceLb, askSizeLb, askVenueLb},
    }};
    for (std::size_t row = 0; row < grid.size(); ++row) {
        for (std::size_t column = 0; column < 4; ++column) {
            if (QLabel* label = grid[row][column]) {
                // Fixed to its cell: a new text then asks no relayout of the
                // widget (a live quote changes six labels at a time).
                label->setFixedSize(w[column], rowHeight);
                label->move(x[column], top + static_cast<int>(row) * rowHeight);
            }
        }
    }
}

} // namespace quantelo
