// SPDX-License-Identifier: MIT
// The 纯真 data's two strings (a place written as one run, "江苏省南京市", and an area that is
// mostly the ISP) as the parts of a place.
#pragma once

#include <string_view>

#include "places/place.h"

namespace qirvo {

// Newer editions separate the parts ("中国–江苏–南京", or with tabs); older ones write them
// in one run, which is split at the provinces' names. Anything else is a country's name.
// Levels below the district ("塔城地区 塔城市") stay in the district, one space apart.
Place SplitChinesePlace(std::string_view country, std::string_view area);

// One form for a Chinese place whatever the file wrote: a province by its short name ("江苏"
// for 江苏, 江苏省 and the ZX files' 新疆区 alike), a city without its "市" ("南京"), so that a
// municipality's city equals its province and the answers of two files compare; Hong Kong,
// Macau and Taiwan with their own codes. Other places are left as they are.
void NormalizeChinesePlace(Place& place);

class CountryNames;
// A country's code from its Chinese name where the file gives none, and a place the file
// writes in one run ("美国加利福尼亚州圣克拉拉县山景市") split at the country's name and at
// the first state or province.
void CompleteForeignPlace(Place& place, const CountryNames& countries);

}  // namespace qirvo
