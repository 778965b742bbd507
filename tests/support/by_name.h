// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace qirvo::test {

// Names each row of a parameter table after its `name` field.
struct ByName {
  template <typename Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

template <typename Row>
concept NamedRow = requires(const Row& r) {
  {std::string(r.name)};
};

// A failed row prints as its name, which finds it in its table, instead of a dump of bytes.
// Test files bring it into the namespace of their rows with `using test::PrintTo;`.
template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* os) {
  *os << "row " << row.name;
}

}  // namespace qirvo::test
