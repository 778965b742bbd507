// SPDX-License-Identifier: MIT
#include "core/charset.h"

#include <gtest/gtest.h>

#include "tests/support/by_name.h"

namespace qirvo {
namespace {

using test::PrintTo;

struct ConversionCase {
  const char* name;
  std::string in;
  std::string expected;
};

class Utf8ToGb2312Conversion : public testing::TestWithParam<ConversionCase> {};

// Every failing case expects an empty result, not a partial one: the leading "ok " is dropped when
// a later character cannot be mapped, is not valid UTF-8 or is cut off.
TEST_P(Utf8ToGb2312Conversion, ConvertsAllOrNothing) {
  EXPECT_EQ(ConvertCharset(GetParam().in, "UTF-8", "GB2312"), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToGb2312Conversion,
    testing::Values(
        ConversionCase{"Ascii", "QQ 123", "QQ 123"},
        ConversionCase{"Chinese", "\xE4\xBD\xA0\xE5\xA5\xBD", "\xC4\xE3\xBA\xC3"},  // 你好
        ConversionCase{"Empty", "", ""},
        ConversionCase{"OutsideGb2312", "ok \xC2\xA9 2014", ""},   // ©
        ConversionCase{"InvalidUtf8", "ok \xFF ok", ""},
        ConversionCase{"CutOffSequence", "ok \xE4\xBD", ""}),
    test::ByName());
// clang-format on

TEST(ConvertCharset, UnknownCharsetGivesEmpty) {
  // An unknown target charset gives the same empty result as a failed conversion.
  EXPECT_EQ(ConvertCharset("abc", "UTF-8", "NO-SUCH-CHARSET"), "");
}

// 100000 three-byte UTF-8 characters make 300000 input bytes, and each becomes two GBK bytes, so
// the output must grow to exactly 200000 bytes from a short input string.
TEST(ConvertCharset, LargeInputGrowsTheOutput) {
  std::string in;
  for (int i = 0; i < 100000; ++i) in += "\xE4\xBD\xA0";
  const Bytes out = ConvertCharset(in, "UTF-8", "GBK");
  ASSERT_EQ(out.size(), 200000u);
  EXPECT_EQ(out.substr(0, 4), "\xC4\xE3\xC4\xE3");
}

class Utf8ToGbkTable : public testing::TestWithParam<ConversionCase> {};

// Unlike ConvertCharset, Utf8ToGbk never gives up. Each character GBK cannot hold, each invalid
// byte and a sequence cut off at the end becomes a single '?'. The four-byte emoji and the two
// leftover bytes each yield one '?'.
TEST_P(Utf8ToGbkTable, ReplacesWhatGbkCannotHold) {
  EXPECT_EQ(Utf8ToGbk(GetParam().in), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToGbkTable,
    testing::Values(
        ConversionCase{"Chinese", "\xE4\xBD\xA0" "a", "\xC4\xE3" "a"},
        ConversionCase{"Emoji", "a\xF0\x9F\x98\x80" "b", "a?b"},
        ConversionCase{"InvalidByte", "a\xFF" "b", "a?b"},
        ConversionCase{"CutOffAtEnd", "a\xE4\xBD", "a?"},
        ConversionCase{"Empty", "", ""}),
    test::ByName());
// clang-format on

TEST(GbkToUtf8, ConvertsAndMarksBrokenBytes) {
  // CR LF passes through unchanged. The invalid byte becomes the three-byte UTF-8 replacement
  // character, not '?'.
  EXPECT_EQ(GbkToUtf8("\xC4\xE3\r\n"), "\xE4\xBD\xA0\r\n");
  EXPECT_EQ(GbkToUtf8("a\xFF"
                      "b"),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(Gbk, TurnsUtf8LiteralsIntoGbk) {
  // Gbk takes a UTF-8 literal and returns its GBK bytes. The ASCII comma stays one byte, and every
  // other character, including the full-width '！', becomes two.
  EXPECT_EQ(Gbk("丶"), "\xD8\xBC");
  EXPECT_EQ(Gbk("错误,请重新查询！"),
            "\xB4\xED\xCE\xF3,\xC7\xEB\xD6\xD8\xD0\xC2\xB2\xE9\xD1\xAF\xA3\xA1");
}

}  // namespace
}  // namespace qirvo
