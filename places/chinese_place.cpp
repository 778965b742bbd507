// SPDX-License-Identifier: MIT
#include "places/chinese_place.h"

#include <array>
#include <string>

#include "places/country_names.h"

namespace qirvo {
namespace {

// A province's full name is shortName followed by suffix. SplitProvince and ProvinceOf scan this
// table in order and take the first entry whose short name begins the text.
struct Province {
  std::string_view shortName;
  std::string_view suffix;  // what the full name adds
};
constexpr Province kProvinces[] = {
    {"北京", "市"},         {"天津", "市"},           {"上海", "市"},
    {"重庆", "市"},         {"河北", "省"},           {"山西", "省"},
    {"辽宁", "省"},         {"吉林", "省"},           {"黑龙江", "省"},
    {"江苏", "省"},         {"浙江", "省"},           {"安徽", "省"},
    {"福建", "省"},         {"江西", "省"},           {"山东", "省"},
    {"河南", "省"},         {"湖北", "省"},           {"湖南", "省"},
    {"广东", "省"},         {"海南", "省"},           {"四川", "省"},
    {"贵州", "省"},         {"云南", "省"},           {"陕西", "省"},
    {"甘肃", "省"},         {"青海", "省"},           {"台湾", "省"},
    {"内蒙古", "自治区"},   {"广西", "壮族自治区"},   {"西藏", "自治区"},
    {"宁夏", "回族自治区"}, {"新疆", "维吾尔自治区"}, {"香港", "特别行政区"},
    {"澳门", "特别行政区"},
};

constexpr std::string_view kChina = "中国";
constexpr std::string_view kEnDash = "–";

// Only spaces and tabs are removed, at both ends.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The publisher's mark, which stands where the data knows nothing.
std::string WithoutMark(std::string_view s) {
  std::string out(Trim(s));
  // Every occurrence of the 8-byte mark is erased, and the result is trimmed again, so a string
  // made only of the mark and blanks becomes empty.
  for (size_t at; (at = out.find("CZ88.NET")) != std::string::npos;) out.erase(at, 8);
  return std::string(Trim(out));
}

// "中国–江苏–南京–鼓楼" or "中国\t江苏\t南京"; a fifth level and more join the district.
Place SplitParts(std::string_view text) {
  Place place;
  const std::array<std::string*, 4> parts = {&place.country, &place.region, &place.city,
                                             &place.district};
  // Each pass takes the text up to the nearer separator; std::min picks whichever of the two finds
  // is not npos. The first four parts are stored even when empty, and later non-empty parts are
  // appended to the district.
  for (size_t i = 0;; ++i) {
    const size_t dash = text.find(kEnDash);
    const size_t tab = text.find('\t');
    const size_t cut = std::min(dash, tab);
    const std::string_view part = Trim(text.substr(0, cut));
    if (i < parts.size())
      *parts[i] = part;
    else if (!part.empty())
      place.district += (place.district.empty() ? "" : " ") + std::string(part);
    if (cut == std::string_view::npos) break;
    // Skips the separator itself: the en dash is several bytes in UTF-8, the tab one.
    text.remove_prefix(cut + (cut == dash ? kEnDash.size() : 1));
  }
  return place;
}

// "江苏省南京市鼓楼区": the province by its name, the city up to its "市", the rest.
bool SplitProvince(std::string_view text, Place& place) {
  for (const Province& p : kProvinces) {
    if (!text.starts_with(p.shortName)) continue;
    size_t length = p.shortName.size();
    // The suffix is optional, so "江苏南京" gives region "江苏" and "江苏省南京" gives "江苏省".
    if (text.substr(length).starts_with(p.suffix)) length += p.suffix.size();
    place.country = kChina;
    place.region = text.substr(0, length);
    std::string_view rest = text.substr(length);
    const size_t city = rest.find("市");
    // "市" is three bytes. The city ends after it only when something follows: "南京市鼓楼区" gives city
    // "南京市" and district "鼓楼区", while a bare "南京市" all goes to the city.
    if (city != std::string_view::npos && city + 3 < rest.size()) {
      place.city = rest.substr(0, city + 3);
      place.district = rest.substr(city + 3);
    } else {
      place.city = rest;
    }
    return true;
  }
  return false;
}

// The province `name` writes, in any of the forms the files use; nullptr when it is none.
const Province* ProvinceOf(std::string_view name) {
  for (const Province& p : kProvinces) {
    if (!name.starts_with(p.shortName)) continue;
    const std::string_view rest = name.substr(p.shortName.size());
    // Besides the entry's own suffix, the generic 省, 市, 区 and 自治区 are accepted, so "新疆区" matches
    // 新疆.
    if (rest.empty() || rest == p.suffix || rest == "省" || rest == "市" || rest == "区" ||
        rest == "自治区")
      return &p;
  }
  return nullptr;
}

constexpr std::pair<std::string_view, std::string_view> kOwnCodes[] = {
    {"香港", "HK"}, {"澳门", "MO"}, {"台湾", "TW"}};

bool IsChina(const Place& place) {
  // A place with neither a country nor a code is treated as Chinese.
  return place.country == kChina || place.countryCode == "CN" ||
         (place.country.empty() && place.countryCode.empty());
}

}  // namespace

void CompleteForeignPlace(Place& place, const CountryNames& countries) {
  if (!place.countryCode.empty() || place.country.empty()) return;
  place.countryCode = countries.CodeOf(place.country);
  // Splitting is tried only when the whole name has no code and no region was given.
  if (!place.countryCode.empty() || !place.region.empty()) return;
  std::string code;
  const size_t name = countries.NameAtStart(place.country, code);
  // No leading country name, or nothing after it, leaves the place as it is.
  if (name == 0 || name == place.country.size()) return;
  const std::string rest = place.country.substr(name);
  place.country.resize(name);
  place.countryCode = code;
  size_t end = std::string::npos;
  // The earliest of the three marks ends the region. "美国加利福尼亚州圣克拉拉县山景市" gives region "加利福尼亚州" and
  // city "圣克拉拉县山景市". With no mark, the whole rest is the region.
  for (std::string_view mark : {"州", "省", "邦"})
    if (const size_t at = rest.find(mark); at != std::string::npos && at + mark.size() < end)
      end = at + mark.size();
  place.region = rest.substr(0, end);
  if (end < rest.size()) place.city = rest.substr(end);
}

void NormalizeChinesePlace(Place& place) {
  if (place.country == kChina && place.countryCode.empty()) place.countryCode = "CN";
  const Province* province = ProvinceOf(place.region);
  // Without a province in the region, only a country that names one (with no region) is moved into
  // the region, and the country becomes 中国.
  if (!province) {
    // 香港 written as a country of its own, as some files do
    if (place.region.empty() && (province = ProvinceOf(place.country)) != nullptr)
      place.region = place.country, place.country = kChina;
    else
      return;
  }
  // A foreign place whose region happens to match a province name stays untouched.
  if (!IsChina(place)) return;
  place.region = province->shortName;
  if (place.country.empty()) place.country = kChina;
  // These codes override the "CN" set above.
  for (const auto& [name, code] : kOwnCodes)
    if (place.region == name) place.countryCode = code;
  // A municipality's city is the municipality ("北京市" in 北京: 北京). Elsewhere "南京市" is
  // 南京, but 吉林市 keeps its "市": as "吉林" it would read as the province alone.
  const bool municipality = province->suffix == "市" || province->suffix == "特别行政区";
  if (municipality && ProvinceOf(place.city) == province) {
    place.city = province->shortName;
  } else if (place.city.ends_with("市")) {
    const std::string_view bare(place.city.data(),
                                place.city.size() - std::string_view("市").size());
    // At least six bytes (two characters) must remain, so "南京市" becomes "南京", but a one-character
    // city keeps its "市", and so does a city whose name is the province's.
    if (bare.size() >= 6 && bare != province->shortName) place.city = bare;
  }
}

Place SplitChinesePlace(std::string_view country, std::string_view area) {
  const std::string text = WithoutMark(country);
  Place place;
  // One en dash or tab anywhere selects the separated form.
  if (text.find(kEnDash) != std::string::npos || text.find('\t') != std::string::npos) {
    place = SplitParts(text);
  } else {
    std::string_view rest = text;
    if (rest.starts_with(kChina)) rest.remove_prefix(kChina.size());
    // SplitProvince sets the country to 中国 even when the text did not start with it. With no
    // province match, the whole text becomes the country, e.g. "美国".
    if (!SplitProvince(rest, place)) place.country = text;
  }
  place.isp = WithoutMark(area);
  // "中国 澳门 特别行政区": the area finishes the region's name; it is no ISP.
  const Province* province = ProvinceOf(place.region);
  if (province && place.isp == province->suffix) place.isp.clear();
  return place;
}

}  // namespace qirvo
