/*
 * Draws a product card and keeps it in step with the product given to configure, the theme and the
 * pointer. configure compares the overview, price and name with what was last shown and rebuilds
 * only what changed, so priceInputs has to cover everything priceText and its html read. Pointer
 * events and the hover callbacks of the button and info icon choose between active and normal card
 * colours, which applyCardColors stores for paintEvent. A click passes through subscribeAction to
 * the delegate, and the button then stays disabled until the next configure.
 */
#include "messages/products/ProductView.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "controls/views/Font.h"
#include "controls/views/ImageUtils.h"
#include "foundation/numbers/FormattingSettings.h"
#include "foundation/svg/SVGNode.h"
#include "messages/products/ProductTexts.h"
#include "platform/BundleResources.h"
#include "platform/NamedImage.h"
#include "platform/SvgImageRenderer.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "trading/Product.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

namespace quantelo {

namespace {

// Where the parts sit in the card.
constexpr int kCardPadding = 6;
constexpr int kCardLogoTop = 6;
// The name runs from 49 to 49 + 28 = 77, exactly where the price starts, and the price ends at 77
// + 22 = 99. Moving or growing one of them means adjusting the others, as nothing here is laid out
// automatically.
constexpr int kCardNameTop = 49;
constexpr int kCardNameHeight = 28;
constexpr int kCardInfoSize = 14;
constexpr int kCardPriceTop = 77;
constexpr int kCardPriceHeight = 22;
constexpr int kCardButtonHeight = 22;
constexpr int kCardButtonBottom = 6;

struct CardButtonLook {
    const char* titleKey;
    ColorEntry text;
    ColorEntry background;
    ColorEntry border;
};

// Picks wording and colours together. Only the subscribed state changes its words under the
// pointer, from subscribed to unsubscribe, so that the button names what a click will do.
CardButtonLook cardButtonLook(ProductView::ButtonState state, bool hovered) {
    using State = ProductView::ButtonState;
    switch (state) {
    case State::cancelRequest:
        return hovered ? CardButtonLook{"products.btn.cancel", ColorEntry::productHoveredBtnTextColor,
                                        ColorEntry::productBtnHoverBkgColor,
                                        ColorEntry::productBtnHoverBorderColor}
                       : CardButtonLook{"products.btn.cancel", ColorEntry::productBtnTextColor,
                                        ColorEntry::productCancelBtnBkgColor,
                                        ColorEntry::productCancelBtnBorderColor};
    case State::subscribed:
        return hovered
                   ? CardButtonLook{"products.btn.unsubscribe", ColorEntry::productActiveHoveredBtnTextColor,
                                    ColorEntry::productActiveHoveredBtnBkgColor,
                                    ColorEntry::productActiveHoveredBtnBorderColor}
                   : CardButtonLook{"products.btn.subscribed", ColorEntry::productActiveBtnTextColor,
                                    ColorEntry::productActiveBtnBkgColor,
                                    ColorEntry::productActiveBtnBorderColor};
    // Leaves the switch for the return below, which also gives any unlisted value the subscribe
    // look.
    case State::subscribe: break;
    }
    return hovered
               ? CardButtonLook{"products.btn.subscribe", ColorEntry::productHoveredBtnTextColor,
                                ColorEntry::productBtnHoverBkgColor, ColorEntry::productBtnHoverBorderColor}
               : CardButtonLook{"products.btn.subscribe", ColorEntry::productBtnTextColor,
                                ColorEntry::productBtnBkgColor, ColorEntry::productBtnBorderColor};
}

// An absent price and NaN are treated alike, and priceText writes the free text for both. Zero is
// a usable price and is shown as an amount.
bool cardPriceUsable(const std::optional<double>& price) { return price && !std::isnan(*price); }

// The part of an amount text before its first ".", the whole text without one.
QString cardIntegerPart(const QString& amount) {
    // Only "." counts as the separator: "12.50" gives "12", while "12,50" comes back whole.
    const qsizetype dot = amount.indexOf(QLatin1Char('.'));
    return dot < 0 ? amount : amount.left(dot);
}

// The text in the small size with the first occurrence of the integer part
// in the large size.
void cardAppendAmount(std::vector<ProductView::PriceRun>& runs, const QString& text, const QString& amount) {
    const QString whole = cardIntegerPart(amount);
    // An empty integer part must be ruled out first, because indexOf finds an empty string at 0
    // and would add an empty large run. With text "12.50 USD" and amount "12.50", "12" is found at
    // 0, so the runs are "12" large and ".50 USD" small.
    const qsizetype at = whole.isEmpty() ? -1 : text.indexOf(whole);
    if (at < 0) {
        runs.push_back({text, false});
        return;
    }
    if (at > 0) {
        runs.push_back({text.left(at), false});
    }
    runs.push_back({whole, true});
    if (at + whole.size() < text.size()) {
        runs.push_back({text.mid(at + whole.size()), false});
    }
}

const QColor& cardColor(ColorEntry entry) { return Colors::shared().color(entry); }

// A face's size in the price text, in pixels.
int cardFontSize(const QFont& font) {
    // QFont reports -1 pixels when its size was set in points; the rounded point size is then used
    // as the pixel number.
    return font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(std::lround(font.pointSizeF()));
}

QPixmap cardPixmap(const QImage& image) { return image.isNull() ? QPixmap() : QPixmap::fromImage(image); }

// The info icon's two pictures. At rest its disc takes the theme's grey
// text colour and its "i" the card's (the picture's own light grey disc read
// 2.1:1 on the light card); hovered, it keeps its own colours.
QPixmap cardInfoIcon(bool hovered) {
    // The hover picture has fixed colours and is kept for the whole run. The resting one is tinted
    // again at each call from a source image loaded once, so it follows the current theme.
    static const QPixmap hover = cardPixmap(namedImage(QStringLiteral("infoIconHoverDark")));
    if (hovered) {
        return hover;
    }
    static const QImage normal = namedImage(QStringLiteral("infoIconDark"));
    return cardPixmap(
        twoToneImage(normal, Colors::shared().grayTextColor(), cardColor(ColorEntry::productBkgColor)));
}

} // namespace

QString ProductView::PriceText::plainText() const {
    QString text;
    for (const PriceRun& run : runs) {
        text += run.text;
    }
    return text;
}

QStringList ProductView::PriceText::largeTexts() const {
    QStringList texts;
    for (const PriceRun& run : runs) {
        if (run.large) {
            texts.push_back(run.text);
        }
    }
    return texts;
}

QString ProductView::PriceText::html() const {
    const QString family = Font::productPrice().family().toHtmlEscaped();
    QString html = QStringLiteral("<span style=\"white-space:nowrap; font-family:'%1'; cardColor:%2\">")
                       .arg(family, cardColor(ColorEntry::productPriceColor).name());
    for (const PriceRun& run : runs) {
        // The run is escaped, so a "<" or "&" in a currency name shows as itself. It is inserted
        // by the last arg call, so a "%" in it is not taken for another place.
        html += QStringLiteral("<span style=\"font-size:%1px\">%2</span>")
                    .arg(cardFontSize(run.large ? Font::productPrice() : Font::productPriceDetail()))
                    .arg(run.text.toHtmlEscaped());
    }
    return html + QStringLiteral("</span>");
}

ProductView::ProductView(QWidget* parent) : QWidget(parent) {
    resize(kWidth, kHeight);
    setupView();
}

ProductView::~ProductView() = default;

// Creates the parts once at fixed places; configure later only changes their content and the
// logo's box.
void ProductView::setupView() {
    setAttribute(Qt::WA_Hover, true);
    // The labels take the card's face and text colour as they are made.
    setFont(Font::regularText());
    QPalette cardPalette = palette();
    cardPalette.setColor(QPalette::WindowText, cardColor(ColorEntry::textFieldTextColor));
    setPalette(cardPalette);
    logoImage_ = new QLabel(this);
    logoImage_->setAlignment(Qt::AlignCenter);
    nameLbl_ = new QLabel(this);
    nameLbl_->setWordWrap(true);
    nameLbl_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    infoView_ = new InfoView(this);
    infoView_->setPixmap(cardInfoIcon(false));
    infoView_->setHoverDelegate(this);
    infoView_->preferedEdge = PopoverEdge::maxY;
    priceLbl_ = new QLabel(this);
    priceLbl_->setTextFormat(Qt::RichText);
    priceLbl_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    subscribeBtn_ = new QLButton(this);
    subscribeBtn_->setFont(Font::doubleLabelTitle());
    subscribeBtn_->cornerRadius = 2;
    subscribeBtn_->setHoverDelegate(this);
    connect(subscribeBtn_, &QAbstractButton::clicked, this, [this] { subscribeAction(); });

    const int inner = kWidth - 2 * kCardPadding;
    logoImage_->setGeometry((kWidth - maxImageSize) / 2, kCardLogoTop, maxImageSize, maxImageSize);
    // The name stops 2 px short of the info icon: it ends at 6 + inner - 16, which is kWidth - 22,
    // and the icon starts at kWidth - 20.
    nameLbl_->setGeometry(kCardPadding, kCardNameTop, inner - kCardInfoSize - 2, kCardNameHeight);
    infoView_->setGeometry(kWidth - kCardPadding - kCardInfoSize, kCardNameTop, kCardInfoSize, kCardInfoSize);
    priceLbl_->setGeometry(kCardPadding, kCardPriceTop, inner, kCardPriceHeight);
    placeButton();
    applyNormalColors();
    // Registered last, when every part that applyTheme touches exists.
    ThemeFollower::follow(*this, [this] { applyTheme(); });
}

void ProductView::applyTheme() {
    QPalette cardPalette = palette();
    cardPalette.setColor(QPalette::WindowText, cardColor(ColorEntry::textFieldTextColor));
    setPalette(cardPalette);
    // The look is rebuilt from the present state, not reset: underMouse keeps the hover pictures
    // of icon and button, and activeLook_ tells which card colours were in use.
    infoView_->setPixmap(cardInfoIcon(infoView_->underMouse()));
    if (activeLook_) {
        applyActiveColors();
    } else {
        applyNormalColors();
    }
    if (product_) {
        applyButtonLook(buttonState(*product_), subscribeBtn_->underMouse());
    }
}

// Runs at setup and after every resize. For a card 130 px high the top is 130 - 6 - 22 = 102, so
// the button ends at 124 with 6 px below it.
void ProductView::placeButton() {
    // At the bottom of the card, whichever height the host gives it.
    subscribeBtn_->setGeometry(kCardPadding, height() - kCardButtonBottom - kCardButtonHeight,
                               width() - 2 * kCardPadding, kCardButtonHeight);
}

void ProductView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButton();
}

ProductView::ButtonState ProductView::buttonState(const Product& product) {
    // The rule the Requests table asks through the store.
    if (product.isOwnRequestCancelable()) {
        return ButtonState::cancelRequest;
    }
    return product.isSubscribed() ? ButtonState::subscribed : ButtonState::subscribe;
}

void ProductView::configure(std::shared_ptr<const Product> product, QObject* delegate,
                            const std::shared_ptr<DataCache>& cache) {
    // Stored before the null check: a null product leaves the parts showing what they had, but
    // subscribeAction then ignores clicks.
    product_ = std::move(product);
    delegate_.reset(delegate);
    if (!product_) {
        return;
    }
    const Product& shown = *product_;
    // Each part is made again only when what it is made from changed: a
    // reload configures every card, and most of them show what they showed.
    if (shownOverview_ != shown.overview()) {
        const QString overview = QString::fromStdString(shown.overview());
        infoView_->setHidden(overview.isEmpty());
        infoView_->infoViewText = overview;
        shownOverview_ = shown.overview();
    }
    if (!infoView_->toolTip().isEmpty()) {
        infoView_->setToolTip(QString());
    }

    // The inputs are gathered first because comparing them is cheaper than setting rich text on
    // the label again. They are saved only after the label was updated, so they describe what it
    // shows.
    PriceInputs inputs = priceInputs(shown, cache);
    if (shownPrice_ != inputs) {
        const PriceText price = priceText(shown, cache);
        priceLbl_->setText(price.html());
        priceLbl_->setToolTip(price.tooltip.value_or(QString()));
        shownPrice_ = std::move(inputs);
    }

    // The accessible names are built from the product's name, so they are renewed with it and not
    // at every configure.
    const bool renamed = shownName_ != shown.name();
    if (renamed) {
        nameLbl_->setText(QString::fromStdString(shown.name()));
        setAccessibilityIdentifiers(shown);
        shownName_ = shown.name();
    }
    if (!toolTip().isEmpty()) {
        setToolTip(QString());
    }

    // Asked for at every configure; logo() keeps drawn documents, so a repeated logo costs a
    // lookup. The label takes the logo's own size and is centred in the maxImageSize square that
    // starts at kCardLogoTop.
    const Logo drawn = logo(shown.productImage());
    logoBox_ = drawn.size;
    logoImage_->setFixedSize(logoBox_);
    logoImage_->move((kWidth - logoBox_.width()) / 2, kCardLogoTop + (maxImageSize - logoBox_.height()) / 2);
    logoImage_->setPixmap(drawn.pixmap);

    // Undoes the disabling done by subscribeAction and the hiding done below, as a card may be
    // configured again with another product.
    subscribeBtn_->setEnabled(true);
    subscribeBtn_->setVisible(true);
    const ButtonState state = buttonState(shown);
    // A card shown again keeps the pointer's hover look on its button.
    applyButtonLook(state, subscribeBtn_->underMouse());
    // The request's time follows the display settings: its tooltip is made
    // at every configure.
    if (state == ButtonState::cancelRequest) {
        subscribeBtn_->setToolTip(productsFormat("products.cancel.request.hover",
                                                 {productRequestTimeText(shown.productRequestTime()),
                                                  productRequestTypeText(shown.productRequestType()),
                                                  QString::fromStdString(shown.name())}));
    } else if (!subscribeBtn_->toolTip().isEmpty()) {
        subscribeBtn_->setToolTip(QString());
    }
    // A default product that is subscribed shows no button, so it cannot be unsubscribed from the
    // card. This must follow setVisible(true) above.
    if (state == ButtonState::subscribed && shown.isDefault()) {
        subscribeBtn_->setVisible(false);
    }
}

void ProductView::setAccessibilityIdentifiers(const Product& product) {
    const QString name = QString::fromStdString(product.name());
    subscribeBtn_->setAccessibleName(name + QStringLiteral("_subscribeBtnID"));
    logoImage_->setAccessibleName(name + QStringLiteral("_imageID"));
    infoView_->setAccessibleName(name + QStringLiteral("_infoBtnID"));
    nameLbl_->setAccessibleName(name + QStringLiteral("_nambLblID"));
    priceLbl_->setAccessibleName(name + QStringLiteral("_priceLblID"));
}

bool ProductView::PriceInputs::operator==(const PriceInputs& other) const {
    const auto samePrice = [](const std::optional<double>& a, const std::optional<double>& b) {
        // Two NaN prices count as equal here. A plain comparison calls them different, so a free
        // product's price would be rebuilt at every configure.
        return a.has_value() == b.has_value() && (!a || *a == *b || (std::isnan(*a) && std::isnan(*b)));
    };
    return samePrice(nonPro, other.nonPro) && samePrice(pro, other.pro) && hasAsset == other.hasAsset &&
           assetName == other.assetName && precision == other.precision && minChange == other.minChange &&
           status == other.status && numberLocale == other.numberLocale && colour == other.colour &&
           family == other.family && largeSize == other.largeSize && smallSize == other.smallSize;
}

ProductView::PriceInputs ProductView::priceInputs(const Product& product,
                                                  const std::shared_ptr<DataCache>& cache) {
    PriceInputs inputs;
    inputs.nonPro = product.productNonProPrice();
    inputs.pro = product.productProPrice();
    if (cache) {
        // A currency missing from the dictionary leaves hasAsset false and the asset fields at
        // their defaults, so the asset's later arrival counts as a change.
        cache->assetTypeDictionary.readValue(product.currencyID(), [&inputs](const AssetType* asset) {
            if (asset != nullptr) {
                inputs.hasAsset = true;
                inputs.assetName = asset->name;
                inputs.precision = asset->precision;
                inputs.minChange = asset->minChange;
            }
        });
        const std::shared_ptr<const Account> account = cache->mainUsersAccount();
        // Only the first status is kept, the same one priceText reads.
        if (account && !account->rules.marketDataSubscriberStatus.empty()) {
            inputs.status = account->rules.marketDataSubscriberStatus.front();
        }
    }
    // The number format, colour and faces end up in the label's html, so a change in any of them
    // has to make the next configure rebuild the price.
    inputs.numberLocale = FormattingSettings::installedNumberLocale();
    inputs.colour = cardColor(ColorEntry::productPriceColor).rgba();
    inputs.family = Font::productPrice().family();
    inputs.largeSize = cardFontSize(Font::productPrice());
    inputs.smallSize = cardFontSize(Font::productPriceDetail());
    return inputs;
}

// The account's first status selects the form: 1 and 2 show the non-pro price, 3 the pro price, 0
// both with a tooltip, and other values the free text. Without a currency the amount is empty.
ProductView::PriceText ProductView::priceText(const Product& product,
                                              const std::shared_ptr<DataCache>& cache) {
    const PriceRun free{productsText("products.price.free"), true};
    const std::optional<double> nonPro = product.productNonProPrice();
    const std::optional<double> pro = product.productProPrice();
    PriceText result;
    // Tested before the account is read, so a product with both prices NaN shows as free even
    // without one. Absent prices do not match here and are dealt with per status below.
    if (nonPro && pro && std::isnan(*nonPro) && std::isnan(*pro)) {
        result.runs.push_back(free);
        return result;
    }
    std::optional<AssetType> asset;
    if (cache) {
        asset = cache->assetTypeDictionary.valueForKey(product.currencyID());
    }
    const QString currency = asset ? QString::fromStdString(asset->name) : QString();
    const std::shared_ptr<const Account> account = cache ? cache->mainUsersAccount() : nullptr;
    // Until an account with a status is known the price stays blank. The status is part of
    // PriceInputs, so its arrival makes the next configure build the text.
    if (!account || account->rules.marketDataSubscriberStatus.empty()) {
        result.runs.push_back({QString(), false});
        return result;
    }
    const std::int64_t status = account->rules.marketDataSubscriberStatus.front();
    const auto amountText = [&asset](double value) {
        return asset ? QString::fromStdString(asset->formattedText(value, CurrencySymbolFormat::full, false))
                     : QString();
    };
    if (status == 1 || status == 2 || status == 3) {
        const std::optional<double> price = status == 3 ? pro : nonPro;
        if (!cardPriceUsable(price)) {
            result.runs.push_back(free);
            return result;
        }
        const QString amount = amountText(*price);
        cardAppendAmount(result.runs, amount + QLatin1Char(' ') + currency, amount);
        return result;
    }
    if (status != 0) {
        result.runs.push_back(free);
        return result;
    }
    const QString freeText = productsText("products.price.free");
    QString nonProLine = freeText;
    QString proLine = freeText;
    if (cardPriceUsable(nonPro)) {
        const QString amount = amountText(*nonPro);
        // With status 0 and amounts "10.00" and "25.00" in USD, the runs are "10" large, ".00"
        // small, "/" large, "25" large and ".00 USD" small, which reads "10.00/25.00 USD".
        cardAppendAmount(result.runs, amount, amount);
        nonProLine = amount + QLatin1Char(' ') + currency;
    } else {
        result.runs.push_back(free);
    }
    // The currency is written once. It normally follows the second amount; when the pro price is
    // free it has to follow the first, as in "10.00 USD/" and then the free text.
    if (cardPriceUsable(nonPro) && !cardPriceUsable(pro)) {
        result.runs.push_back({QLatin1Char(' ') + currency, false});
    }
    result.runs.push_back({QStringLiteral("/"), true});
    if (cardPriceUsable(pro)) {
        const QString amount = amountText(*pro);
        proLine = amount + QLatin1Char(' ') + currency;
        cardAppendAmount(result.runs, proLine, amount);
    } else {
        result.runs.push_back(free);
    }
    // Two lines, non-pro first, each with its own currency or the free text. The status 0 form is
    // the only one that sets a tooltip.
    result.tooltip = productsText("products.tooltip.nonProPrice") + QLatin1Char(' ') + nonProLine +
                     QLatin1Char('\n') + productsText("products.tooltip.proPrice") + QLatin1Char(' ') +
                     proLine;
    return result;
}

// The longer side becomes maxImageSize and the other keeps the proportion: a 200 by 100 box gets
// full width and half of maxImageSize as height. An empty or negative box gives the full square,
// which also avoids a division by zero.
QSize ProductView::logoSize(double width, double height) {
    if (width <= 0 || height <= 0) {
        return {maxImageSize, maxImageSize};
    }
    if (height >= width) {
        return {static_cast<int>(std::lround(maxImageSize * width / height)), maxImageSize};
    }
    return {maxImageSize, static_cast<int>(std::lround(maxImageSize * height / width))};
}

ProductView::Logo ProductView::logo(const std::optional<std::vector<std::uint8_t>>& image) {
    // Drawn once per document: every reload makes new cards of the same logos.
    static std::unordered_map<std::string, Logo> drawn;
    const auto draw = [](const SVGNodePtr& node) {
        Logo result;
        if (!node) {
            return result;
        }
        if (const auto& box = node->boundingBox()) {
            result.size = logoSize(box->width, box->height);
        }
        // Drawn with twice the pixels and marked as such: a logo of 30 by 20 is rendered at 60 by
        // 40 and still takes 30 by 20 on the card, staying sharp on dense screens.
        const qreal ratio = 2;
        if (auto picture = SvgImageRenderer::render(*node, result.size * ratio)) {
            picture->setDevicePixelRatio(ratio);
            result.image = std::move(*picture);
            result.pixmap = QPixmap::fromImage(result.image);
        }
        return result;
    };
    if (image && !image->empty()) {
        // The whole document is the key, so products with identical bytes share one drawing.
        // Entries are kept until the program ends.
        std::string key(image->begin(), image->end());
        if (const auto found = drawn.find(key); found != drawn.end()) {
            return found->second;
        }
        const SVGNodePtr node = svgNodeFromData(key);
        // A document that does not parse or has no bounding box is not stored; it falls through to
        // the default picture and is parsed again next time.
        if (node && node->boundingBox()) {
            return drawn.emplace(std::move(key), draw(node)).first->second;
        }
    }
    // Made once, at the first product without a usable logo. If the resource is not found, draw
    // gets a null node and returns a default Logo.
    static const Logo fallback = [&draw] {
        const std::string path = bundleResourcePath("images/defaultProduct", "svg");
        return draw(path.empty() ? nullptr : SVGNode::parseFile(path));
    }();
    return fallback;
}

void ProductView::subscribeAction() {
    if (!product_) {
        return;
    }
    // Disabled before the delegate is told, so a second click cannot repeat the request while the
    // first is being handled; configure enables it again.
    subscribeBtn_->setEnabled(false);
    if (ProductSubscribeDelegate* delegate = delegate_.get()) {
        delegate->subscribeClicked(product_);
    }
}

void ProductView::applyButtonLook(ButtonState state, bool hovered) {
    const CardButtonLook look = cardButtonLook(state, hovered);
    subscribeBtn_->setText(productsText(look.titleKey));
    subscribeBtn_->buttonTextColor = cardColor(look.text);
    subscribeBtn_->backgroundColor = cardColor(look.background);
    // The focused colours equal the normal ones, so keyboard focus does not change the button's
    // look; only the highlighted background differs.
    subscribeBtn_->backgroundFocusedColor = cardColor(look.background);
    subscribeBtn_->borderColor = cardColor(look.border);
    subscribeBtn_->borderFocusedColor = cardColor(look.border);
    subscribeBtn_->highlightedBackgroundColor =
        state == ButtonState::subscribed ? cardColor(ColorEntry::productActiveHoveredBtnBorderColor)
                                         : cardColor(look.border);
    subscribeBtn_->update();
}

// The card gives up its active look while the pointer is on the button, so only one of them stands
// out. Qt sends the card no leave event when the pointer moves onto a child, so mouseInside_ stays
// true.
void ProductView::buttonHoverEntered() {
    applyButtonLook(product_ ? buttonState(*product_) : ButtonState::subscribe, true);
    applyNormalColors();
}

void ProductView::buttonHoverExited() {
    applyButtonLook(product_ ? buttonState(*product_) : ButtonState::subscribe, false);
    // Going back from the button to the card brings no new enter event, so the active look is
    // restored here; if the pointer has left the card, it stays normal.
    if (mouseInside_) {
        applyActiveColors();
    }
}

void ProductView::infoViewHoverBegan() {
    infoView_->setPixmap(cardInfoIcon(true));
    // As with the button, the card's highlight gives way while the icon shows its own.
    applyNormalColors();
}

void ProductView::infoViewHoverEnded() {
    infoView_->setPixmap(cardInfoIcon(false));
    applyActiveColors();
}

void ProductView::mouseEntered() {
    mouseInside_ = true;
    applyActiveColors();
}

void ProductView::mouseExited() {
    mouseInside_ = false;
    applyNormalColors();
}

void ProductView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    mouseEntered();
}

void ProductView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    mouseExited();
}

void ProductView::applyActiveColors() {
    applyCardColors(ColorEntry::productActiveBkgColor, ColorEntry::productActiveBorderColor, true);
}

void ProductView::applyNormalColors() {
    applyCardColors(ColorEntry::productBkgColor, ColorEntry::productBorderColor, false);
}

void ProductView::applyCardColors(ColorEntry background, ColorEntry border, bool active) {
    cardBackground_ = cardColor(background);
    cardBorder_ = cardColor(border);
    // Remembered so that applyTheme can fetch the same pair again from the new theme; the stored
    // colours themselves would be stale by then.
    activeLook_ = active;
    update();
}

void ProductView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    // The half pixel inset puts the centre of the 1 px border on pixel centres: at the left edge
    // it lies at 0.5 and covers 0 to 1, so the line is crisp and is not cut off by the widget's
    // edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.fillPath(path, cardBackground_);
    painter.strokePath(path, QPen(cardBorder_, 1));
}

} // namespace quantelo
