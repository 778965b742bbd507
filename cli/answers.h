// SPDX-License-Identifier: MIT
// What qirvo-query prints for one input: the text for people and the JSON for scripts.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

#include "dns/resolver.h"
#include "lookups/outcome.h"
#include "places/locator.h"

namespace qirvo {

struct Answer {
  bool answered = false;
  std::string text;             // UTF-8, LF line breaks
  nlohmann::ordered_json json;  // the members after "command", "input" and "answered"
  bool unreachable = false;     // the services did not answer
  std::string problem;          // for stderr: a file that failed on this input
  std::string_view reason;      // why there is no answer: "not-found", …; empty when answered
};

// The window's text of an online lookup, and its fields.
Answer AnswerOf(const Outcome& outcome);
// `locator` may be null: the addresses come without their places. Without `json`, the
// answer's JSON is left empty: building it costs more than a lookup in the location data.
Answer AnswerOf(const Resolution& resolution, const Locator* locator, bool json);
Answer Locate(const Locator& locator, std::string_view input, bool json);

// One line of --json output.
std::string JsonLine(std::string_view command, std::string_view input, const Answer& answer);

// Which databases `locator` reads, how old they are and how to update them.
void PrintDatabases(const Locator& locator, std::ostream& out);
// The same as one JSON object.
std::string DatabasesJson(const Locator& locator);

}  // namespace qirvo
