/*
 * Checks which addresses count as web addresses and how a query item is read from one.
 */
#include "foundation/text/WebAddress.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(WebAddressTest, WebAddresses) {
    // An address needs the http or https scheme and a host of at least two name parts; a user,
    // password, port, path and query may be present.
    EXPECT_TRUE(isValidWebAddress("https://www.example.com/path?q=1"));
    EXPECT_TRUE(isValidWebAddress("http://my-broker.example.org"));
    EXPECT_TRUE(isValidWebAddress("http://user:pw@example.com:8080/x"));
    EXPECT_FALSE(isValidWebAddress("file:///Users/me/file.txt")) << "no host";
    EXPECT_FALSE(isValidWebAddress("ftp://example.com"));
    EXPECT_FALSE(isValidWebAddress("http://localhost")) << "one name part";
    EXPECT_FALSE(isValidWebAddress("example.com"));
    EXPECT_FALSE(isValidWebAddress(""));

    // Of two items with one name the first is taken, then percent-decoded.
    EXPECT_EQ(queryValue("https://a.com/p?x=1&name=J%C3%BCrg%20N&name=2#frag", "name"), "J\xC3\xBCrg N");
    // An equals sign with nothing after it is a value; a name without the sign has none.
    EXPECT_EQ(queryValue("https://a.com/?empty=", "empty"), "");
    EXPECT_FALSE(queryValue("https://a.com/?flag", "flag")) << "item without a value";
    EXPECT_FALSE(queryValue("https://a.com/?Name=1", "name")) << "names are case-sensitive";
    EXPECT_FALSE(queryValue("https://a.com/p", "x"));
    EXPECT_FALSE(queryValue("https://a.com/p#a?x=1", "x")) << "the fragment holds no query";
}

} // namespace
} // namespace quantelo
