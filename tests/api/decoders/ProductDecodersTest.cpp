/*
 * Builds product, document and subscription messages with MessageFactory, decodes them and
 * compares the result with the values put in. The messages with many fields pass through
 * throughWire before decoding, while the sparse ones go straight from build to decode. Group
 * elements are filled by callbacks and are expected back as one decoded element each, in the order
 * they were added. Much of the checking is about absence: a missing field or an unknown code must
 * give no value, while a list that was sent empty must still exist.
 */
#include "decoders/products/ProductMessageDecoders.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;

// Some message fields land in members with another name: isActive in isEnabled, productType in
// productDataType, description in overview, rawBytes in productImage and showInSettigns in
// showInSettings. A rename on either side has to keep these pairs together.
TEST(ProductMessageDecoder, EveryFieldThroughTheWire) {
    const auto product = ProductMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::productMessage)
             .boolean(FieldID::productIsDefault, true)
             .boolean(FieldID::isActive, false)
             .int32(FieldID::productID, 12)
             .int8(FieldID::productType, 1)
             .text(FieldID::name, "NASDAQ L2")
             .text(FieldID::description, "depth of book")
             .int32(FieldID::currencyID, 840)
             .float64(FieldID::productProPrice, 25)
             .float64(FieldID::productNonProPrice, 5)
             .boolean(FieldID::productHasDocuments, true)
             .data(FieldID::rawBytes, Bytes{0x89, 0x50})
             .text(FieldID::productCategory, "market data")
             .boolean(FieldID::showInSettigns, true)
             .text(FieldID::frontColor, "#336699")
             .group(GroupType::productDefinitionGroup,
                    [](MessageFactory& d) {
                        // instrumentIDs and tradingExchanges repeat a value and instrumentGroupIDs
                        // is sent with no elements, which sets up the set checks below. Nothing is
                        // sent for notFilled.
                        d.int8(FieldID::productBasisType, 2)
                            .int32s(FieldID::instrumentIDs, {5, 5, 7})
                            .int32s(FieldID::instrumentGroupIDs, {})
                            .texts(FieldID::tradingExchanges, {"XNAS", "XNYS", "XNAS"})
                            .boolean(FieldID::isDataSource, true)
                            .boolean(FieldID::isDelay, true)
                            .boolean(FieldID::isSnapshot, true)
                            .boolean(FieldID::isL1, true)
                            .boolean(FieldID::isMD, true)
                            .boolean(FieldID::isL3, true);
                    })
             .group(GroupType::productDefinitionGroup, [](MessageFactory&) {})
             .group(GroupType::fdPoductDefinitionGroup,
                    [](MessageFactory& d) {
                        // Type 1 converts to a date type and the type 2 of the next element does
                        // not, so the two elements cover both outcomes.
                        d.int8(FieldID::type, 1)
                            .texts(FieldID::tradingExchanges, {"XETR"})
                            .int32(FieldID::countryId, 49);
                    })
             .group(GroupType::fdPoductDefinitionGroup, [](MessageFactory& d) { d.int8(FieldID::type, 2); })
             .build()));
    EXPECT_EQ(product->isDefault, true);
    EXPECT_EQ(product->isEnabled, false);
    EXPECT_EQ(product->productID, 12);
    EXPECT_EQ(product->productDataType, 1);
    EXPECT_EQ(product->name, "NASDAQ L2");
    EXPECT_EQ(product->overview, "depth of book");
    EXPECT_EQ(product->currencyID, 840);
    EXPECT_EQ(product->productProPrice, 25);
    EXPECT_EQ(product->productNonProPrice, 5);
    EXPECT_EQ(product->productHasDocuments, true);
    EXPECT_EQ(product->productImage, (Bytes{0x89, 0x50}));
    EXPECT_EQ(product->productCategory, "market data");
    EXPECT_EQ(product->showInSettings, true);
    EXPECT_EQ(product->frontColor, "#336699");

    // The ASSERT forms end the test here on failure, because the lines below dereference the list
    // and index into it.
    ASSERT_TRUE(product->productDefinitionGroups);
    ASSERT_EQ(product->productDefinitionGroups->size(), 2u);
    const ProductDefinitionGroup& definition = (*product->productDefinitionGroups)[0];
    // The raw basis type 2 was sent; the BasisTypes test below covers other raw values.
    EXPECT_EQ(definition.productBasisType, ProductBasisType::instrument);
    // The decoded ids form a set, so the sent 5, 5, 7 shrinks to 5, 7. Code that uses the result
    // cannot recover duplicates or the sent order.
    EXPECT_EQ(definition.instrumentIDs, (std::set<std::int32_t>{5, 7}));
    // A sent empty list is an empty set, not nothing.
    EXPECT_EQ(definition.instrumentGroupIDs, std::set<std::int32_t>{});
    // Exchanges collapse in the same way: XNAS was sent first and last but is kept once.
    EXPECT_EQ(definition.tradingExchanges, (std::set<std::string>{"XNAS", "XNYS"}));
    EXPECT_TRUE(definition.isDataSource && definition.isDelay && definition.isSnapshot && definition.isL1 &&
                definition.isMD && definition.isL3);
    // notFilled stays false even for an element that has all the other flags set.
    EXPECT_FALSE(definition.notFilled);
    // The second element was added with no fields at all, yet it still takes its place in the
    // list.
    const ProductDefinitionGroup& bare = (*product->productDefinitionGroups)[1];
    // These members test as false only when they hold no value; an optional holding an empty set
    // would test as true. That separates this element from the first one, whose instrumentGroupIDs
    // was sent empty.
    EXPECT_FALSE(bare.productBasisType || bare.instrumentIDs || bare.instrumentGroupIDs ||
                 bare.tradingExchanges);
    EXPECT_FALSE(bare.isDataSource || bare.isDelay || bare.isSnapshot || bare.isL1 || bare.isMD ||
                 bare.isL3 || bare.notFilled);

    ASSERT_TRUE(product->fdProductDefinitionGroups);
    ASSERT_EQ(product->fdProductDefinitionGroups->size(), 2u);
    const FdProductDefinitionGroup& calendar = (*product->fdProductDefinitionGroups)[0];
    // Raw type 1 gives dividend.
    EXPECT_EQ(calendar.dateType, FdDateType::dividend);
    EXPECT_EQ(calendar.tradingExchanges, (std::set<std::string>{"XETR"}));
    EXPECT_EQ(calendar.countryID, 49);
    // Raw type 2 gives no date type, but the element itself is kept, so the list size above is
    // still 2.
    EXPECT_FALSE((*product->fdProductDefinitionGroups)[1].dateType);
}

// The definition lists have three states: no group in the message gives no list, a group without
// elements gives an empty list, and a group with elements gives a filled one. Callers must check
// that a list exists before they look at its size.
TEST(ProductMessageDecoder, DefinitionListsExistOnlyWithTheirGroups) {
    const auto none = ProductMessageDecoder::decode(*MessageFactory(MessageID::productMessage).build());
    EXPECT_FALSE(none->productDefinitionGroups || none->fdProductDefinitionGroups || none->productID ||
                 none->name || none->productImage);

    // emptyGroup puts the group into the message without any element, unlike group with an empty
    // callback, which adds one element that has no fields.
    const auto empty = ProductMessageDecoder::decode(*MessageFactory(MessageID::productMessage)
                                                          .emptyGroup(GroupType::productDefinitionGroup)
                                                          .emptyGroup(GroupType::fdPoductDefinitionGroup)
                                                          .build());
    // The first check is for the list being there, the second for it having no elements. Merging
    // the two states in the decoder would fail here.
    ASSERT_TRUE(empty->productDefinitionGroups);
    EXPECT_TRUE(empty->productDefinitionGroups->empty());
    ASSERT_TRUE(empty->fdProductDefinitionGroups);
    EXPECT_TRUE(empty->fdProductDefinitionGroups->empty());
}

// Raw 0 and 2 map to a basis type; 3 and -1 lie outside the known values on either side and must
// give no value instead of a cast enum.
TEST(ProductDefinitionGroupDecoder, BasisTypes) {
    // Every pair spells out the same type, std::pair of std::int8_t and std::optional of
    // ProductBasisType. A bare std::nullopt in one row would give that pair another type, and the
    // braced list could no longer be deduced.
    for (auto [raw, basis] : {std::pair{std::int8_t{0}, std::optional{ProductBasisType::tradingExchange}},
                              std::pair{std::int8_t{2}, std::optional{ProductBasisType::instrument}},
                              std::pair{std::int8_t{3}, std::optional<ProductBasisType>{}},
                              std::pair{std::int8_t{-1}, std::optional<ProductBasisType>{}}}) {
        // The group decoder takes the element message itself, so the factory needs no message id
        // and no enclosing product. The raw value is widened to int for the failure text because
        // std::int8_t prints as a character.
        EXPECT_EQ(ProductDefinitionGroupDecoder::decode(
                      *MessageFactory().int8(FieldID::productBasisType, raw).build())
                      .productBasisType,
                  basis)
            << int{raw};
    }
}

TEST(ProductDocumentResponseMessageDecoder, OneDocumentPerElement) {
    const auto documents = ProductDocumentResponseMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::productDocumentResponse)
                          .group(GroupType::documentGroup,
                                 [](MessageFactory& d) {
                                     // allowNext gets no field here, so its absence can be checked
                                     // next to three filled members.
                                     d.int32(FieldID::documentID, 3)
                                         .text(FieldID::name, "Agreement")
                                         .text(FieldID::documentContent, "<p>terms</p>");
                                 })
                          .group(GroupType::documentGroup, [](MessageFactory&) {})
                          .build()));
    // The element with no fields counts as a document too, and the size has to be right before the
    // list is indexed.
    ASSERT_EQ(documents->documentGroups.size(), 2u);
    EXPECT_EQ(documents->documentGroups[0].documentID, 3);
    EXPECT_EQ(documents->documentGroups[0].name, "Agreement");
    EXPECT_EQ(documents->documentGroups[0].documentContent, "<p>terms</p>");
    EXPECT_FALSE(documents->documentGroups[0].allowNext);
    const DocumentGroup& bare = documents->documentGroups[1];
    EXPECT_FALSE(bare.documentID || bare.name || bare.documentContent || bare.allowNext);
    // documentGroups is a plain list: without a group it is just empty, where the product
    // definition lists above do not exist at all.
    EXPECT_TRUE(ProductDocumentResponseMessageDecoder::decode(
                    *MessageFactory(MessageID::productDocumentResponse).build())
                    ->documentGroups.empty());
}

TEST(ProductSubscriptionManagementResponseMessageDecoder, FieldsAndKinds) {
    const auto response = ProductSubscriptionManagementResponseMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::productSubscriptionManagementResponse)
                          .int32(FieldID::productID, 12)
                          .int8(FieldID::productRequestStatus, 3)
                          .int8(FieldID::productRequestType, 1)
                          .int64(FieldID::productRequestTime, 1'700'000'000'000)
                          .int32(FieldID::requestId, 8)
                          .boolean(FieldID::responceEnd, true)
                          .int16(FieldID::errorCode, -5)
                          .text(FieldID::comment, "cancelled by user")
                          .build()));
    EXPECT_EQ(response->productID, 12);
    // Status 3 means canceled and request type 1 means unsubscribe.
    EXPECT_EQ(response->productRequestStatus, ProductRequestStatus::canceled);
    EXPECT_EQ(response->productRequestType, ProductRequestType::unsubscribe);
    EXPECT_EQ(response->productRequestTime, 1'700'000'000'000);
    EXPECT_EQ(response->requestID, 8);
    EXPECT_EQ(response->responseEnd, true);
    EXPECT_EQ(response->errorCode, -5);
    EXPECT_EQ(response->comment, "cancelled by user");

    // Status 4 and type -1 are codes without a meaning. Each must decode to no value, without
    // failing the whole message.
    const auto unknown = ProductSubscriptionManagementResponseMessageDecoder::decode(
        *MessageFactory(MessageID::productSubscriptionManagementResponse)
             .int8(FieldID::productRequestStatus, 4)
             .int8(FieldID::productRequestType, -1)
             .build());
    EXPECT_FALSE(unknown->productRequestStatus);
    EXPECT_FALSE(unknown->productRequestType);
    // Fields that were not sent stay without a value as well, so an unknown status and a missing
    // one look the same to the caller.
    EXPECT_FALSE(unknown->errorCode || unknown->productID || unknown->requestID || unknown->responseEnd);
}

} // namespace
} // namespace quantelo
