/*
 * Checks tag removal by name and the conversion of HTML to text.
 */
#include "foundation/text/HtmlText.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(HtmlTextTest, RemovingHtmlTag) {
    // Case and attributes do not matter, but pre survives although it begins with p.
    EXPECT_EQ(removingHTMLTag("p", "<P class=\"a\">Hi</p> <pre>code</pre><p>x</P>"), "Hi <pre>code</pre>x");
    EXPECT_EQ(removingHTMLTag("b", "no tags"), "no tags");
    EXPECT_EQ(removingHTMLTag("(", "<(>text"), "<(>text") << "an invalid pattern changes nothing";
    EXPECT_EQ(htmlToPlainText("<p>a &amp; b</p>"), "a & b\n");
}

} // namespace
} // namespace quantelo
