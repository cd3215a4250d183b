#pragma once

#include <memory>

namespace quantelo {

class Product;

// Told when the action button of a product card is pressed, with the card's
// product; the products page asks for confirmation and sends the request.
// Cards and groups hold it weakly. Main thread.
class ProductSubscribeDelegate {
public:
    virtual ~ProductSubscribeDelegate() = default;
    virtual void subscribeClicked(const std::shared_ptr<const Product>& product) = 0;
};

} // namespace quantelo
