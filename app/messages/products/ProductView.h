#pragma once

#include "controls/WeakDelegate.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/InfoView.h"
#include "messages/products/ProductSubscribeDelegate.h"

#include <QImage>
#include <QPixmap>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace quantelo {

class DataCache;
class Product;
enum class ColorEntry : std::uint16_t;

// The card of one market-data product: its logo, its name, an info icon whose
// pop-up shows the overview, the price text and one button that follows the
// subscription state (subscribe; subscribed, offering to unsubscribe under
// the pointer; cancel while a request is processed). A click disables the
// button and tells the delegate; the host configures the card again when the
// product changes (every part shown anew, the button enabled). The card's own
// look is active while the pointer is over it and not over its button or info
// icon. Main thread only.
class ProductView : public QWidget, public QLButtonHoverDelegate, public InfoViewHoverDelegate {
    Q_OBJECT
public:
    static constexpr int kWidth = 116;
    static constexpr int kHeight = 140;
    // The longer side of the logo.
    static constexpr int maxImageSize = 40;
    // The bundle's drawing ("images/defaultProduct.svg") for a product without a usable logo.
    static constexpr const char* defaultProductImage = "defaultProduct";

    // The button's resting states, decided in this order.
    enum class ButtonState { cancelRequest, subscribed, subscribe };

    // One stretch of the price text, in the large (18) or small (12) size.
    struct PriceRun {
        QString text;
        bool large = false;
    };
    struct PriceText {
        std::vector<PriceRun> runs;
        // The price label's tooltip (subscriber status 0 only).
        std::optional<QString> tooltip;
        QString plainText() const;
        // The stretches that are set in the large size, in order.
        QStringList largeTexts() const;
        QString html() const;
    };
    // A logo as drawn: the picture (null when it could not be rendered) and
    // its box.
    struct Logo {
        QImage image;
        QPixmap pixmap;
        QSize size{maxImageSize, maxImageSize};
    };

    explicit ProductView(QWidget* parent = nullptr);
    ~ProductView() override;

    // Shows the product; `delegate` must implement ProductSubscribeDelegate
    // (held weakly). The cache gives the price's asset and the main
    // account's subscriber status; none: empty texts.
    void configure(std::shared_ptr<const Product> product, QObject* delegate,
                   const std::shared_ptr<DataCache>& cache);

    // The button's action: disables the button and tells the delegate.
    void subscribeAction();

    static ButtonState buttonState(const Product& product);
    static PriceText priceText(const Product& product, const std::shared_ptr<DataCache>& cache);
    // The logo of an SVG document's bytes (the project's "defaultProduct"
    // without usable ones), drawn once per distinct document.
    static Logo logo(const std::optional<std::vector<std::uint8_t>>& image);
    // The box of a drawing of the size: its longer side maxImageSize.
    static QSize logoSize(double width, double height);

    const std::shared_ptr<const Product>& product() const { return product_; }
    QLButton* subscribeBtn() const { return subscribeBtn_; }
    InfoView* infoView() const { return infoView_; }
    QLabel* logoImage() const { return logoImage_; }
    QLabel* nameLbl() const { return nameLbl_; }
    QLabel* priceLbl() const { return priceLbl_; }
    QSize logoBox() const { return logoBox_; }
    bool mouseInsideProductView() const { return mouseInside_; }
    // The card's look: active (pointer over the card itself) or normal.
    bool isActiveLook() const { return activeLook_; }
    QColor cardBackground() const { return cardBackground_; }
    QColor cardBorder() const { return cardBorder_; }

    // QLButtonHoverDelegate
    void buttonHoverEntered() override;
    void buttonHoverExited() override;
    // InfoViewHoverDelegate
    void infoViewHoverBegan() override;
    void infoViewHoverEnded() override;

    // The pointer came over the card or left it.
    void mouseEntered();
    void mouseExited();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupView();
    void placeButton();
    void setAccessibilityIdentifiers(const Product& product);
    void applyButtonLook(ButtonState state, bool hovered);
    void applyActiveColors();
    void applyNormalColors();
    void applyCardColors(ColorEntry background, ColorEntry border, bool active);
    // The card's colours, its button's and its info icon's in the theme in
    // force: at each switch of the theme.
    void applyTheme();

    // What a card's price text is made from: the product's prices and
    // currency, the asset's name and rounding, the subscriber status, the
    // number locale and the price's colour and faces. Prices that are NaN on
    // both sides are the same.
    struct PriceInputs {
        std::optional<double> nonPro;
        std::optional<double> pro;
        bool hasAsset = false;
        std::string assetName;
        int precision = 0;
        double minChange = 0;
        std::optional<std::int64_t> status;
        std::optional<std::string> numberLocale;
        QRgb colour = 0;
        QString family;
        int largeSize = 0;
        int smallSize = 0;
        bool operator==(const PriceInputs& other) const;
    };
    static PriceInputs priceInputs(const Product& product, const std::shared_ptr<DataCache>& cache);

    QLabel* logoImage_ = nullptr;
    QLabel* nameLbl_ = nullptr;
    InfoView* infoView_ = nullptr;
    QLabel* priceLbl_ = nullptr;
    QLButton* subscribeBtn_ = nullptr;
    QSize logoBox_{maxImageSize, maxImageSize};
    std::shared_ptr<const Product> product_;
    WeakDelegate<ProductSubscribeDelegate> delegate_;
    bool mouseInside_ = false;
    bool activeLook_ = false;
    QColor cardBackground_;
    QColor cardBorder_;
    // The inputs of the texts shown: a reload configures every card again,
    // and a card whose product did not change keeps its texts untouched.
    std::optional<PriceInputs> shownPrice_;
    std::optional<std::string> shownName_;
    std::optional<std::string> shownOverview_;
};

} // namespace quantelo
