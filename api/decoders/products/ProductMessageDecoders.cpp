#include "decoders/products/ProductMessageDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/OptionalGroupLists.h"

namespace quantelo {

using namespace decoding;

namespace {

// The distinct values of the list field `id`; nothing when it is absent.
template <class T>
std::optional<std::set<T>> readSet(const FieldOwner& owner, FieldID id) {
    if (const auto* values = owner.getIf<std::vector<T>>(id))
        return std::set<T>(values->begin(), values->end());
    return std::nullopt;
}

// The kind of an unsigned byte: a negative byte names no kind.
template <class E>
std::optional<E> unsignedKind(const FieldOwner& owner, FieldID id) {
    if (const auto* raw = owner.getIf<std::int8_t>(id))
        return fromRaw<E>(static_cast<std::uint8_t>(*raw));
    return std::nullopt;
}

FdProductDefinitionGroup decodeFdDefinition(const FieldOwner& element) {
    FdProductDefinitionGroup definition;
    definition.dateType = unsignedKind<FdDateType>(element, FieldID::type);
    definition.tradingExchanges = readSet<std::string>(element, FieldID::tradingExchanges);
    definition.countryID = read<std::int32_t>(element, FieldID::countryId);
    return definition;
}

DocumentGroup decodeDocument(const FieldOwner& element) {
    DocumentGroup document;
    document.documentID = read<std::int32_t>(element, FieldID::documentID);
    document.name = read<std::string>(element, FieldID::name);
    document.documentContent = read<std::string>(element, FieldID::documentContent);
    return document;
}

} // namespace

std::shared_ptr<ProductMessage> ProductMessageDecoder::decode(const Message& message) {
    auto product = std::make_shared<ProductMessage>();
    product->isDefault = read<bool>(message, FieldID::productIsDefault);
    product->isEnabled = read<bool>(message, FieldID::isActive);
    product->productID = read<std::int32_t>(message, FieldID::productID);
    product->productDataType = read<std::int8_t>(message, FieldID::productType);
    product->name = read<std::string>(message, FieldID::name);
    product->overview = read<std::string>(message, FieldID::description);
    product->currencyID = read<std::int32_t>(message, FieldID::currencyID);
    product->productProPrice = read<double>(message, FieldID::productProPrice);
    product->productNonProPrice = read<double>(message, FieldID::productNonProPrice);
    product->productHasDocuments = read<bool>(message, FieldID::productHasDocuments);
    product->productImage = read<Bytes>(message, FieldID::rawBytes);
    product->productCategory = read<std::string>(message, FieldID::productCategory);
    product->showInSettings = read<bool>(message, FieldID::showInSettigns);
    product->frontColor = read<std::string>(message, FieldID::frontColor);
    product->productDefinitionGroups = decodeGroupsIfPresent(message, GroupType::productDefinitionGroup,
                                                             ProductDefinitionGroupDecoder::decode);
    product->fdProductDefinitionGroups =
        decodeGroupsIfPresent(message, GroupType::fdPoductDefinitionGroup, decodeFdDefinition);
    return product;
}

ProductDefinitionGroup ProductDefinitionGroupDecoder::decode(const FieldOwner& element) {
    ProductDefinitionGroup definition;
    definition.productBasisType = unsignedKind<ProductBasisType>(element, FieldID::productBasisType);
    definition.instrumentIDs = readSet<std::int32_t>(element, FieldID::instrumentIDs);
    definition.instrumentGroupIDs = readSet<std::int32_t>(element, FieldID::instrumentGroupIDs);
    definition.tradingExchanges = readSet<std::string>(element, FieldID::tradingExchanges);
    definition.isDataSource = readOr<bool>(element, FieldID::isDataSource, false);
    definition.isDelay = readOr<bool>(element, FieldID::isDelay, false);
    definition.isSnapshot = readOr<bool>(element, FieldID::isSnapshot, false);
    definition.isL1 = readOr<bool>(element, FieldID::isL1, false);
    definition.isMD = readOr<bool>(element, FieldID::isMD, false);
    definition.isL3 = readOr<bool>(element, FieldID::isL3, false);
    return definition;
}

std::shared_ptr<ProductDocumentResponseMessage>
ProductDocumentResponseMessageDecoder::decode(const Message& message) {
    auto documents = std::make_shared<ProductDocumentResponseMessage>();
    documents->documentGroups = decodeGroups(message, GroupType::documentGroup, decodeDocument);
    return documents;
}

std::shared_ptr<ProductSubscriptionManagementResponseMessage>
ProductSubscriptionManagementResponseMessageDecoder::decode(const Message& message) {
    auto response = std::make_shared<ProductSubscriptionManagementResponseMessage>();
    response->productID = read<std::int32_t>(message, FieldID::productID);
    response->productRequestStatus =
        unsignedKind<ProductRequestStatus>(message, FieldID::productRequestStatus);
    response->productRequestType = unsignedKind<ProductRequestType>(message, FieldID::productRequestType);
    response->productRequestTime = read<std::int64_t>(message, FieldID::productRequestTime);
    response->requestID = read<std::int32_t>(message, FieldID::requestId);
    response->responseEnd = read<bool>(message, FieldID::responceEnd);
    response->errorCode = read<std::int16_t>(message, FieldID::errorCode);
    response->comment = read<std::string>(message, FieldID::comment);
    return response;
}

} // namespace quantelo
