// SPDX-License-Identifier: MIT
#include "cli/answers.h"

#include <ctime>

#include "cli/batch.h"
#include "core/charset.h"
#include "lookups/messages.h"
#include "places/describe.h"

namespace qirvo {
namespace {

using Json = nlohmann::ordered_json;

// The window's CR LF line breaks as a terminal wants them.
std::string WithoutCarriageReturns(const std::string& text) {
  // Removes a CR only when an LF follows it, so a lone CR or one at the very end stays: "a\r\nb\r"
  // becomes "a\nb\r".
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

// An empty string becomes JSON null, so scripts test for null rather than for "".
Json OrNull(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

// Country is an object only when it has a code or a name, and "as" only when the number is not
// zero; otherwise both are null. Sources lists only the names that are set, so it may be {}.
// Because the JSON is ordered, the keys keep the order written below.
Json LocationJson(const Location& l) {
  Json flags = Json::array();
  for (std::string_view flag : l.flags) flags.push_back(flag);
  Json country = nullptr;
  if (!l.countryCode.empty() || !l.countryName.empty())
    country = {{"code", OrNull(l.countryCode)}, {"name", OrNull(l.countryName)}};
  Json as = nullptr;
  if (l.asNumber != 0) as = {{"number", l.asNumber}, {"name", OrNull(l.asName)}};
  Json sources = Json::object();
  if (!l.placeSource.empty()) sources["place"] = l.placeSource;
  if (!l.ispSource.empty()) sources["isp"] = l.ispSource;
  if (!l.networkSource.empty()) sources["network"] = l.networkSource;
  if (!l.attribution.empty()) sources["attribution"] = l.attribution;
  return {{"ip", l.ip},
          {"kind", KindName(l.kind)},
          {"country", std::move(country)},
          {"region", OrNull(l.region)},
          {"city", OrNull(l.city)},
          {"district", OrNull(l.district)},
          {"isp", OrNull(l.isp)},
          {"as", std::move(as)},
          {"flags", std::move(flags)},
          {"sources", std::move(sources)}};
}

// 180 days in seconds: 180 × 86,400 = 15,552,000.
constexpr std::time_t kStaleAfter = std::time_t{180} * 24 * 3600;

// Gives the UTC date as YYYY-MM-DD, or "unknown" when the time is zero, negative or gmtime_r
// fails.
std::string Date(std::time_t when) {
  char text[16] = "unknown";
  std::tm tm{};
  if (when > 0 && ::gmtime_r(&when, &tm)) std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

}  // namespace

// Boolean fields stay booleans, and all other fields are converted from GBK to UTF-8. The JSON
// "text" keeps the window's CR LF breaks, while the text for people loses them. Offline and
// unreachable outcomes both count as unreachable.
Answer AnswerOf(const Outcome& outcome) {
  Json fields = Json::object();
  for (const auto& [name, value] : outcome.fields) {
    if (const auto* flag = std::get_if<bool>(&value))
      fields[name] = *flag;
    else
      fields[name] = GbkToUtf8(std::get<Text>(value));
  }
  const std::string text = GbkToUtf8(outcome.text);
  const bool unreachable =
      outcome.reason == Reason::kOffline || outcome.reason == Reason::kUnreachable;
  Answer answer{outcome.answered,
                WithoutCarriageReturns(text),
                Json{{"text", text}, {"fields", std::move(fields)}},
                unreachable,
                "",
                {}};
  answer.reason = ReasonName(outcome.reason);
  return answer;
}

namespace {

// An empty reason means the name resolved. A bad name is invalid input, and an unknown name or one
// without addresses is not-found. Every other failure, including refusal and server failure, falls
// through to unreachable.
std::string_view ReasonOf(ResolveFailure failure) {
  switch (failure) {
    case ResolveFailure::kNone:
      return "";
    case ResolveFailure::kInvalidName:
      return ReasonName(Reason::kInvalidInput);
    case ResolveFailure::kNoSuchName:
    case ResolveFailure::kNoAddress:
      return ReasonName(Reason::kNotFound);
    case ResolveFailure::kNoAnswer:
    case ResolveFailure::kRefused:
    case ResolveFailure::kServerFailed:
    case ResolveFailure::kFailed:
      break;
  }
  return ReasonName(Reason::kUnreachable);
}

}  // namespace

Answer AnswerOf(const Resolution& r, const Locator* locator, bool json) {
  Answer answer{r.failure == ResolveFailure::kNone, "", Json::object(), false, "", {}};
  answer.reason = ReasonOf(r.failure);
  std::string chain = r.name;
  for (const std::string& alias : r.cnames) chain.append(" → ").append(alias);
  Json addresses = Json::array();
  std::string lines;
  for (const ResolvedAddress& a : r.addresses) {
    // A null locator leaves each address without a place, and its JSON location is null.
    std::optional<Location> where = locator ? locator->Locate(a.ip) : std::nullopt;
    lines.append("\n").append(a.ip);
    if (where) lines.append("\t").append(Describe(*where));
    if (json)
      addresses.push_back({{"ip", a.ip},
                           {"family", a.family},
                           {"location", where ? LocationJson(*where) : nullptr}});
  }
  // The address lines are built even on failure, but only a resolved name shows them.
  answer.text = answer.answered ? chain + lines : std::string(FailureMessage(r.failure));
  if (json)
    answer.json = {{"text", answer.text},
                   {"name", r.name},
                   {"cnames", r.cnames},
                   {"addresses", std::move(addresses)}};
  return answer;
}

// Input that is not an address gets the invalid-input reason. In JSON it still carries every
// location key, set to null or empty, so scripts see the same shape as for a located address.
Answer Locate(const Locator& locator, std::string_view input, bool json) {
  const std::optional<Location> where = locator.Locate(input);
  if (!where) {
    const std::string text(NotAnAddressMessage());
    Answer answer{false, text, {}, false, "", {}};
    answer.reason = ReasonName(Reason::kInvalidInput);
    if (!json) return answer;
    Json parts = {{"text", text},
                  {"ip", nullptr},
                  {"kind", nullptr},
                  {"country", nullptr},
                  {"region", nullptr},
                  {"city", nullptr},
                  {"district", nullptr},
                  {"isp", nullptr},
                  {"as", nullptr},
                  {"flags", Json::array()},
                  {"sources", Json::object()}};
    answer.json = std::move(parts);
    return answer;
  }
  // A damaged file is said to be damaged, never taken for "not known".
  const bool damaged = !where->error.empty();
  // Addresses that are not public, such as private ranges, count as known even without a place. A
  // public address needs Known().
  const bool known = !damaged && (where->kind != AddressKind::kPublic || where->Known());
  std::string text = damaged ? std::string(DamagedDataMessage())
                     : known ? Describe(*where)
                             : std::string(UnknownAddressMessage());
  Answer answer{known, text, {}, false, where->error, {}};
  // A damaged file leaves the answer unanswered with "damaged-data", and where->error goes to
  // problem for stderr.
  answer.reason = damaged ? "damaged-data" : known ? "" : ReasonName(Reason::kNotFound);
  if (!json) return answer;
  answer.json = {{"text", text}};
  Json parts = LocationJson(*where);
  // The location's keys are added after "text", so "text" comes first in the object.
  for (auto& [key, value] : parts.items()) answer.json[key] = std::move(value);
  return answer;
}

// The fixed members come first, with an empty reason written as null. The answer's own JSON
// members follow in their order.
std::string JsonLine(std::string_view command, std::string_view input, const Answer& answer) {
  Json line = {{"command", command},
               {"input", input},
               {"answered", answer.answered},
               {"reason", answer.reason.empty() ? Json(nullptr) : Json(answer.reason)}};
  for (const auto& [key, value] : answer.json.items()) line[key] = value;
  // Input that is not UTF-8 is shown with U+FFFD rather than refused.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// An IPv4-only database shows "IPv4", and one with both families shows both.
std::string Families(const DatabaseInfo& db) {
  if (db.ipv4 && db.ipv6) return "IPv4, IPv6";
  return db.ipv4 ? "IPv4" : "IPv6";
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string all;
  for (const std::string& part : parts) all += (all.empty() ? "" : ", ") + part;
  return all;
}

// A database with an unknown build time (0) is never stale. Otherwise it is stale once it is more
// than 180 days older than the current clock.
bool Stale(const DatabaseInfo& db) {
  return db.built > 0 && std::time(nullptr) - db.built > kStaleAfter;
}

}  // namespace

// Each description line after the first is indented 13 spaces, to line up under "  data:      ".
// Empty lines are dropped, and rows for zero or empty values are left out. The update hint follows
// all entries.
void PrintDatabases(const Locator& locator, std::ostream& out) {
  const std::vector<DatabaseInfo> all = locator.Databases();
  for (const DatabaseInfo& db : all) {
    std::string kind;  // a description of several lines, indented under its label
    for (const std::string& line : SplitLines(db.kind))
      if (!line.empty()) kind += (kind.empty() ? "" : "\n             ") + line;
    out << db.path << "\n  format:    " << db.format << " (" << Families(db) << ")\n";
    if (!kind.empty()) out << "  data:      " << kind << '\n';
    out << "  built:     " << Date(db.built) << (Stale(db) ? "  (older than 180 days)" : "")
        << '\n';
    if (db.networks) out << "  networks:  " << db.networks << '\n';
    if (!db.fields.empty()) out << "  fields:    " << Joined(db.fields) << '\n';
    if (!db.languages.empty()) out << "  languages: " << Joined(db.languages) << '\n';
    if (!db.vendor.empty()) out << "  vendor:    " << db.vendor << '\n';
    if (!db.licence.empty()) out << "  licence:   " << db.licence << '\n';
    if (!db.origin.empty()) out << "  from:      " << db.origin << '\n';
  }
  out << "\nThe IP location data is updated with `location update` (as root, with network);\n"
         "it writes /var/lib/location/database.db, which is read in preference.\n";
  // The hint on city-level data appears only when the locator reads exactly one database.
  if (all.size() == 1)
    out << "No city-level data: `qirvo-query db install ip2region-v4` (and ip2region-v6)\n"
           "downloads ip2region's open data; `qirvo-query db import FILE` adds a file you have\n"
           "(IPDB, xdb, qqwry.dat, ipv6wry.db, MaxMind DB).\n";
}

// These are the same facts as the printed form. An unknown date, zero networks and empty text
// become null instead of being left out.
std::string DatabasesJson(const Locator& locator) {
  Json all = Json::array();
  for (const DatabaseInfo& db : locator.Databases())
    all.push_back({{"path", db.path},
                   {"format", db.format},
                   {"description", OrNull(db.kind)},
                   {"built", db.built > 0 ? Json(Date(db.built)) : Json(nullptr)},
                   {"stale", Stale(db)},
                   {"networks", db.networks ? Json(db.networks) : Json(nullptr)},
                   {"ipv4", db.ipv4},
                   {"ipv6", db.ipv6},
                   {"fields", db.fields},
                   {"languages", db.languages},
                   {"licence", OrNull(db.licence)},
                   {"origin", OrNull(db.origin)}});
  return Json{{"databases", std::move(all)}}.dump(-1, ' ', false,
                                                  nlohmann::json::error_handler_t::replace);
}

}  // namespace qirvo
