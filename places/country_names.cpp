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
  if (!list.is_object() || !list.contains("3166-1")) return;
  ChineseMessages chinese;
  for (const nlohmann::json& country : list["3166-1"]) {
    const std::string code = country.value("alpha_2", "");
    const std::string name = country.value("name", "");
    if (code.empty() || name.empty()) continue;
    names_.emplace(code, ::dgettext(kDomain, name.c_str()));
  }
}

std::string CountryNames::NameOf(std::string_view code) const {
  const auto found = names_.find(std::string(code));
  return found == names_.end() ? std::string(code) : found->second;
}

}  // namespace qirvo
