// SPDX-License-Identifier: MIT
#include "core/text.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/by_name.h"
#include "tests/support/find_model.h"

namespace qirvo {
namespace {

using test::PrintTo;

// One row of the table: a gtest name, the text searched, what is sought, whether ASCII case is
// folded, and the expected 1-based byte position, or -1 for no match.
struct FindCase {
  const char* name;
  std::string hay;
  std::string needle;
  bool ignoreCase;
  int expected;
};

class FindTable : public testing::TestWithParam<FindCase> {};

// Positions count from 1, as "MatchAtEnd" shows: "abc" starts at byte index 2 of "xxabc", and 3 is
// expected. An empty needle gives 1 in "abc" but -1 in empty text.
TEST_P(FindTable, GivesFirstMatchAtACharacterStart) {
  const FindCase& c = GetParam();
  EXPECT_EQ(Find(c.hay, c.needle, c.ignoreCase), c.expected);
}

// "\x81\x41" is one GBK character whose second byte is the letter "A".
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTable,
    testing::Values(
        FindCase{"EmptyNeedleInText", "abc", "", false, 1},
        FindCase{"EmptyNeedleInEmpty", "", "", false, -1},
        FindCase{"NeedleInEmpty", "", "a", true, -1},
        FindCase{"IgnoreCaseFolds", "xABcx", "abc", true, 2},
        FindCase{"ExactDoesNotFold", "xABcx", "abc", false, -1},
        FindCase{"FoldsOnlyAsciiLetters", "[x]", "{X}", true, -1},
        FindCase{"NeedleLongerThanText", "ab", "abc", false, -1},
        FindCase{"MatchAtEnd", "xxabc", "abc", false, 3},
        FindCase{"TrailByteIsNotALetter", "\x81\x41", "A", false, -1},
        FindCase{"TrailByteNotFoldedEither", "\x81\x41", "a", true, -1},
        FindCase{"LetterAfterTwoByteChar", "\x81\x41" "A", "A", false, 3},
        FindCase{"StraddlingMatchSkipped", "\xB0\xA1\xB0\xA1", "\xA1\xB0", false, -1},
        FindCase{"TwoByteNeedle", "a\xB0\xA1", "\xB0\xA1", false, 2},
        FindCase{"LeadByteAtEndOfText", "ab\xB0", "\xB0", false, 3},
        FindCase{"OverlappingPrefix", "aaab", "aab", false, 2}),
    test::ByName());
// clang-format on

using test::ModelFind;

// Checks Find against ModelFind on 20000 random pairs. The alphabet mixes both cases of a letter
// with two bytes that the table uses as lead bytes, and lists 'a' twice so it is drawn more often.
// The fixed seed makes any failure repeat.
TEST(Find, AgreesWithTheCharacterWalkOnRandomText) {
  std::mt19937 rng(7);
  const char alphabet[] = {'a', 'A', 'b', '\x81', '\xB0', 'a'};
  // Gives a string of 0 to max characters, each drawn from alphabet.
  auto draw = [&](size_t max) {
    std::string s(rng() % (max + 1), ' ');
    for (char& c : s) c = alphabet[rng() % sizeof alphabet];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string hay = draw(24), needle = draw(4);
    const bool ignoreCase = rng() % 2;
    ASSERT_EQ(Find(hay, needle, ignoreCase), ModelFind(hay, needle, ignoreCase))
        << "hay=" << testing::PrintToString(hay) << " needle=" << testing::PrintToString(needle);
  }
}

// 16 MiB of 'a' searched for 1000 'a's and then 'b': there is no match, and only the answer is
// checked.
TEST(Find, AdversarialInputsGiveTheRightAnswer) {
  const std::string flood(16u << 20, 'a');
  EXPECT_EQ(Find(flood, std::string(1000, 'a') + "b", false), -1);

  // Every odd position matches byte-wise but none is a character start, until the end.
  std::string pairs;
  for (int i = 0; i < 200000; ++i)
    pairs +=
        "\x81"
        "a";
  std::string needle;
  for (int i = 0; i < 500; ++i) needle += "a\x81";
  EXPECT_EQ(Find(pairs, needle, false), -1);
  // pairs is 400000 bytes and ends on a whole character, so "x" starts a character and the needle
  // begins at byte 400002 counting from 1, which is pairs.size() + 2.
  EXPECT_EQ(Find(pairs + "x" + needle, needle, false), static_cast<int>(pairs.size()) + 2);
}

// Negative counts give an empty result, and counts past the length give the whole text.
TEST(Primitives, LeftClampsItsCount) {
  EXPECT_EQ(Left("abc", 0), "");
  EXPECT_EQ(Left("abc", -1), "");
  EXPECT_EQ(Left("abc", 2), "ab");
  EXPECT_EQ(Left("abc", 9), "abc");
}

TEST(Primitives, LengthEqualAndConcatWorkOnBytes) {
  // Length counts bytes, so a two-byte character followed by one letter gives 3.
  EXPECT_EQ(Length("\xC4\xE3"
                   "a"),
            3);
  EXPECT_TRUE(Equal(Text(), ""));
  EXPECT_FALSE(Equal("a", "A"));
  // Concat takes any mix of string kinds; with no arguments it gives an empty text.
  EXPECT_EQ(Concat("a", Text("b"), std::string_view("c"), ""), "abc");
  EXPECT_EQ(Concat(), "");
}

TEST(Primitives, BytesToTextStopsAtTheFirstNul) {
  // The explicit length 5 reaches past the NUL, so getting "ab" back shows the cut is made at the
  // NUL.
  EXPECT_EQ(BytesToText(Bytes("ab\0cd", 5)), "ab");
  EXPECT_EQ(BytesToText(Bytes("abc")), "abc");
  EXPECT_EQ(BytesToText(Bytes()), "");
}

}  // namespace
}  // namespace qirvo
