// SPDX-License-Identifier: MIT
// The address scanner and annotator on any bytes: every address found is a real one, the
// output is the input with notes inserted and nothing else changed, and it does not depend
// on how the input was cut into pieces.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "addresses/address.h"
#include "addresses/address_scanner.h"
#include "addresses/annotator.h"

namespace {

std::string Annotated(std::string_view text, size_t piece) {
  qirvo::Annotator annotator([](std::string_view a) { return std::string(a); });
  std::string out;
  for (size_t at = 0; at < text.size(); at += piece) annotator.Feed(text.substr(at, piece), out);
  annotator.Finish(out);
  return out;
}

}  // namespace

// Input: one byte for the size of the pieces; one that, when odd, puts a run of the third
// byte, 65,400 to 65,655 long, before the text, so that short inputs reach past the 64 KiB
// the annotator holds; then the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  std::string padded;
  if (data[1] % 2) padded.assign(65400 + data[1], static_cast<char>(data[2]));
  padded.append(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::string_view text(padded);
  std::string expected;
  size_t copied = 0;
  for (const qirvo::Span& span : qirvo::FindAddresses(text)) {
    if (span.start < copied || span.size == 0 || span.start + span.size > text.size()) std::abort();
    const std::string_view address = text.substr(span.start, span.size);
    if (!qirvo::ParseAddress(address)) std::abort();
    expected.append(text.substr(copied, span.start + span.size - copied));
    expected.append(" [").append(address).append("]");
    copied = span.start + span.size;
  }
  expected.append(text.substr(copied));
  if (Annotated(text, text.size() + 1) != expected) std::abort();
  if (Annotated(text, 1 + data[0] * 257u) != expected) std::abort();
  return 0;
}
