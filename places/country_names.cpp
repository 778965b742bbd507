// SPDX-License-Identifier: MIT
#include "places/country_names.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

namespace qirvo {
namespace {

constexpr const char* kList = "/usr/share/iso-codes/json/iso_3166-1.json";
constexpr const char* kDomain = "iso_3166-1";

// Codes the location data uses that are not countries of the list.
constexpr std::pair<const char*, const char*> kRegions[] = {{"EU", "欧盟"}, {"AP", "亚太地区"}};
// The short names Chinese data writes where the list has the long ones. (台湾, 香港 and 澳门
// are Chinese places: chinese_place.cpp gives them their codes.)
constexpr std::pair<const char*, const char*> kCommonNames[] = {
    {"韩国", "KR"},     {"朝鲜", "KP"},     {"伊朗", "IR"},     {"老挝", "LA"},
    {"叙利亚", "SY"},   {"玻利维亚", "BO"}, {"委内瑞拉", "VE"}, {"摩尔多瓦", "MD"},
    {"多米尼加", "DO"}, {"梵蒂冈", "VA"},   {"马其顿", "MK"}};

// gettext has no call that names the language, so it is chosen the way gettext reads it:
// LANGUAGE, which it honours under any locale but plain "C". Both are put back afterwards.
class ChineseMessages {
 public:
  ChineseMessages() {
    if (const char* language = std::getenv("LANGUAGE")) language_ = language;
    if (const char* locale = std::setlocale(LC_MESSAGES, nullptr)) locale_ = locale;
    ::setenv("LANGUAGE", "zh_CN", 1);
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    ::bind_textdomain_codeset(kDomain, "UTF-8");
  }
  ~ChineseMessages() {
    if (language_)
      ::setenv("LANGUAGE", language_->c_str(), 1);
    else
      ::unsetenv("LANGUAGE");
    std::setlocale(LC_MESSAGES, locale_.c_str());
  }
  ChineseMessages(const ChineseMessages&) = delete;
  ChineseMessages& operator=(const ChineseMessages&) = delete;

 private:
  std::optional<std::string> language_;
  std::string locale_ = "C";
};

}  // namespace

CountryNames::CountryNames() {
  std::ifstream file(kList);
  const nlohmann::json list = nlohmann::json::parse(file, nullptr, false);
  for (const auto& [code, name] : kRegions) names_.emplace(code, name);
  for (const auto& [name, code] : kCommonNames) codes_.emplace(name, code);
  if (!list.is_object() || !list.contains("3166-1")) return;
  ChineseMessages chinese;
  for (const nlohmann::json& country : list["3166-1"]) {
    const std::string code = country.value("alpha_2", "");
    const std::string name = country.value("name", "");
    if (code.empty() || name.empty()) continue;
    names_.emplace(code, ::dgettext(kDomain, name.c_str()));
  }
  for (const auto& [code, name] : names_) codes_.emplace(name, code);
}

std::string CountryNames::CodeOf(std::string_view name) const {
  const auto found = codes_.find(std::string(name));
  return found == codes_.end() ? std::string() : found->second;
}

size_t CountryNames::NameAtStart(std::string_view text, std::string& code) const {
  constexpr size_t kLongestName = size_t{3} * 12;  // twelve Chinese characters
  size_t longest = 0;
  for (size_t end = 1; end <= text.size() && end <= kLongestName; ++end) {
    const bool insideACharacter =
        end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
    if (insideACharacter) continue;
    if (const auto found = codes_.find(std::string(text.substr(0, end))); found != codes_.end())
      longest = end, code = found->second;
  }
  return longest;
}

std::string CountryNames::NameOf(std::string_view code) const {
  const auto found = names_.find(std::string(code));
  return found == names_.end() ? std::string(code) : found->second;
}

}  // namespace qirvo
