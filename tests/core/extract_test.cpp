// SPDX-License-Identifier: MIT
#include "core/extract.h"

#include <gtest/gtest.h>

#include "core/charset.h"
#include "tests/support/by_name.h"

namespace qirvo {
namespace {

using test::PrintTo;

// left is searched for first and right only after it. expected is what lies between them, or
// empty.
struct ExtractCase {
  const char* name;
  std::string text, left, right, expected;
};

class ExtractTable : public testing::TestWithParam<ExtractCase> {};

// The first left marker is used, and the first right marker after it ends the cut, so "[[x]]"
// gives "[x" and "[a(b[c]" gives "a(b[c". A missing or empty marker, nothing between the markers,
// or a right marker that only occurs before the left gives empty. ASCII case in markers is
// ignored.
TEST_P(ExtractTable, CutsBetweenMarkers) {
  const ExtractCase& c = GetParam();
  EXPECT_EQ(ExtractBetween(c.text, c.left, c.right), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractTable,
    testing::Values(
        ExtractCase{"Simple", "abc[x]def", "[", "]", "x"},
        ExtractCase{"RightMissing", "abc[x]def", "[", ")", ""},
        ExtractCase{"FirstLeftNextRight", "[[x]]", "[", "]", "[x"},
        ExtractCase{"CaseOfTagsIgnored", "<P><SPAN>v</SPAN>", "<p><span>", "</span>", "v"},
        ExtractCase{"EmptyLeft", "a[x]", "", "]", ""},
        ExtractCase{"EmptyRight", "a[x]", "[", "", ""},
        ExtractCase{"LeftAtEnd", "abc[", "[", "]", ""},
        ExtractCase{"Adjacent", "a[]b", "[", "]", ""},
        ExtractCase{"RightOnlyBeforeLeft", "]a[b", "[", "]", ""},
        ExtractCase{"LaterLeftNotTried", "[a(b[c]", "[", "]", "a(b[c"},
        ExtractCase{"LeftMissing", "abc]", "[", "]", ""}),
    test::ByName());
// clang-format on

TEST(ExtractBetween, ComparesChineseMarkersExactly) {
  // The page and the left markers are GBK bytes, as a fetched page would be.
  const Text page = Gbk("所查IP地址是：<span class=\"bred\">1.2.3.4</span>");
  // Upper-case ASCII in the marker still matches. The lower-case "ip" on the next line matches the
  // page's "IP" as well, while the Chinese bytes must match exactly.
  EXPECT_EQ(ExtractBetween(page, Gbk("IP地址是：<SPAN CLASS=\"BRED\">"), "</span>"), "1.2.3.4");
  EXPECT_EQ(ExtractBetween(page, Gbk("ip地址是：<span class=\"bred\">"), "</span>"), "1.2.3.4");
}

// The cut runs to the second ']', not to the ']' right after \xB0, so the right-marker search
// steps over whole two-byte characters.
TEST(ExtractBetween, RightMarkerIsNotFoundInsideATwoByteCharacter) {
  // "\xB0\x5D" is one character whose second byte is "]".
  EXPECT_EQ(ExtractBetween("[a\xB0]b]", "[", "]"), "a\xB0]b");
}

}  // namespace
}  // namespace qirvo
