// SPDX-License-Identifier: MIT
#include "places/place.h"

namespace qirvo {

int Place::Depth() const {
  if (!district.empty()) return 4;
  if (!city.empty()) return 3;
  if (!region.empty()) return 2;
  // A country code alone, without a name, still counts as depth 1.
  return country.empty() && countryCode.empty() ? 0 : 1;
}

}  // namespace qirvo
