// SPDX-License-Identifier: MIT
#include "addresses/address.h"

#include <gtest/gtest.h>

#include "tests/support/by_name.h"

namespace qirvo {
namespace {

using test::PrintTo;

// One parsing case: name labels the test through test::ByName, text is the input, written is what
// FormatAddress must give back, and family is 4 or 6.
struct KindCase {
  const char* name;
  const char* text;
  const char* written;  // as FormatAddress writes it
  int family;
  AddressKind kind;
};

class AddressKinds : public testing::TestWithParam<KindCase> {};

TEST_P(AddressKinds, AreParsedWrittenAndSorted) {
  const std::optional<Address> a = ParseAddress(GetParam().text);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(FormatAddress(*a), GetParam().written);
  EXPECT_EQ(a->family, GetParam().family);
  EXPECT_EQ(KindOf(*a), GetParam().kind);
}

using enum AddressKind;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, AddressKinds, testing::Values(
    KindCase{"Public4", "8.8.8.8", "8.8.8.8", 4, kPublic},
    KindCase{"Public6", "2001:4860:4860::8888", "2001:4860:4860::8888", 6, kPublic},
    KindCase{"Upper6", "2400:3200::ABCD", "2400:3200::abcd", 6, kPublic},
    KindCase{"Mapped", "::ffff:8.8.8.8", "8.8.8.8", 4, kPublic},
    KindCase{"MappedPrivate", "::ffff:192.168.0.1", "192.168.0.1", 4, kPrivate},
    KindCase{"Ten", "10.1.2.3", "10.1.2.3", 4, kPrivate},
    KindCase{"OneSevenTwo", "172.31.255.255", "172.31.255.255", 4, kPrivate},
    KindCase{"JustPast172", "172.32.0.1", "172.32.0.1", 4, kPublic},
    KindCase{"Home", "192.168.1.1", "192.168.1.1", 4, kPrivate},
    KindCase{"CarrierNat", "100.64.0.1", "100.64.0.1", 4, kPrivate},
    KindCase{"JustPastCarrierNat", "100.128.0.1", "100.128.0.1", 4, kPublic},
    KindCase{"LinkLocal4", "169.254.1.1", "169.254.1.1", 4, kPrivate},
    KindCase{"Ula", "fd00::1", "fd00::1", 6, kPrivate},
    KindCase{"LinkLocal6", "fe80::1", "fe80::1", 6, kPrivate},
    KindCase{"Loopback4", "127.0.0.1", "127.0.0.1", 4, kLoopback},
    KindCase{"LoopbackFar", "127.255.0.9", "127.255.0.9", 4, kLoopback},
    KindCase{"Loopback6", "::1", "::1", 6, kLoopback},
    KindCase{"ThisNetwork", "0.0.0.0", "0.0.0.0", 4, kReserved},
    KindCase{"Documentation4", "203.0.113.9", "203.0.113.9", 4, kReserved},
    KindCase{"Benchmarking", "198.19.0.1", "198.19.0.1", 4, kReserved},
    KindCase{"Multicast4", "224.0.0.251", "224.0.0.251", 4, kReserved},
    KindCase{"Broadcast", "255.255.255.255", "255.255.255.255", 4, kReserved},
    KindCase{"Unspecified6", "::", "::", 6, kReserved},
    KindCase{"Documentation6", "2001:db8::1", "2001:db8::1", 6, kReserved},
    KindCase{"Multicast6", "ff02::1", "ff02::1", 6, kReserved},
    KindCase{"Unallocated6", "4000::1", "4000::1", 6, kReserved}),
    test::ByName());
// clang-format on

TEST(ParseAddress, RefusesWhatIsNotExactlyAnAddress) {
  // Each text is refused for its own reason: empty, surrounding spaces, three or five parts, an
  // octet over 255, a leading zero, a sign, a zone, a prefix length, nine groups, a non-hex digit,
  // a host name, a trailing NUL kept by the length-8 string constructor, or a hundred digits.
  for (const std::string& text : std::vector<std::string>{
           "", " 8.8.8.8", "8.8.8.8 ", "8.8.8", "8.8.8.8.8", "256.1.1.1", "08.8.8.8", "1.2.3.-4",
           "fe80::1%eth0", "2001:db8::/32", "1:2:3:4:5:6:7:8:9", "gggg::1", "example.com",
           std::string("8.8.8.8\0", 8), std::string(100, '1')})
    EXPECT_FALSE(ParseAddress(text).has_value()) << text;
}

}  // namespace
}  // namespace qirvo
