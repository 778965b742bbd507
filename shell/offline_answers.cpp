// SPDX-License-Identifier: MIT
#include "shell/offline_answers.h"

#include "core/charset.h"
#include "lookups/ip_query.h"
#include "shell/texts.h"

namespace qirvo {
namespace {

// Appended to every place this class reports, so offline results can be told apart. These strings
// are UTF-8 and are converted to GBK where they are used.
constexpr std::string_view kOfflineMark = "（离线数据）";
constexpr std::string_view kNeedsNetwork = "错误,离线模式下不能查询,此查询需要联网！";
constexpr std::string_view kOfflineStatus =
    " - 离线模式 - IP查询只用本机的DNS和离线数据,不连接任何网站";

}  // namespace

OfflineAnswers::OfflineAnswers(std::shared_ptr<const Locator> locator, ResolverOptions resolver)
    : locator_(std::move(locator)), resolver_(std::move(resolver)) {}

// There are three outcomes. Without a locator, or when it finds nothing, an empty Location is
// described. A match that carries an error gives the damaged-data message. Otherwise the match
// itself is described.
Text OfflineAnswers::PlaceOf(const std::string& ip) const {
  const std::optional<Location> where = locator_ ? locator_->Locate(ip) : std::nullopt;
  const std::string place = !where                 ? Describe(Location{})  // nothing known
                            : where->error.empty() ? Describe(*where)
                                                   : std::string(DamagedDataMessage());
  return Utf8ToGbk(place + std::string(kOfflineMark));
}

// Input arrives as GBK text. It is converted to UTF-8 for the parser and the resolver, and every
// answer goes back to the page in GBK.
Outcome OfflineAnswers::Domain(const Text& domain) const {
  if (domain.empty()) return IpPageMessage(IpPageProblem::kEmptyDomain);
  const std::string name = GbkToUtf8(domain);
  // An address typed for a name gets the page's own answer to that.
  if (ParseAddress(name)) return IpPageMessage(IpPageProblem::kInvalidDomain);
  const Resolution r = Resolve(name, resolver_);
  // Name errors are given the page's own wording. Server or transport failures keep the resolver's
  // message and are reported as unreachable.
  switch (r.failure) {
    case ResolveFailure::kNone:
      break;
    case ResolveFailure::kInvalidName:
      return IpPageMessage(IpPageProblem::kInvalidDomain);
    case ResolveFailure::kNoSuchName:
    case ResolveFailure::kNoAddress:
      return IpPageMessage(IpPageProblem::kUnresolvable);
    case ResolveFailure::kNoAnswer:
    case ResolveFailure::kRefused:
    case ResolveFailure::kServerFailed:
    case ResolveFailure::kFailed:
      return Outcome::Message(Utf8ToGbk(FailureMessage(r.failure)), Reason::kUnreachable);
  }
  // A successful resolution with no addresses still counts as unresolvable.
  if (r.addresses.empty()) return IpPageMessage(IpPageProblem::kUnresolvable);
  const std::string& ip = r.addresses.front().ip;  // the page names one address
  // The domain is echoed exactly as typed, still in GBK.
  return DomainAnswer(domain, Utf8ToGbk(ip), PlaceOf(ip));
}

// Both the empty check and the parse check come before any location lookup. The answer repeats the
// address as the user typed it.
Outcome OfflineAnswers::Ip(const Text& address) const {
  if (address.empty()) return IpPageMessage(IpPageProblem::kEmptyIp);
  const std::string text = GbkToUtf8(address);
  if (!ParseAddress(text)) return IpPageMessage(IpPageProblem::kInvalidIp);
  return IpAnswer(address, PlaceOf(text));
}

// These are static, so the window can show them without any OfflineAnswers instance.
Outcome OfflineAnswers::NeedsNetwork() {
  return Outcome::Message(Utf8ToGbk(kNeedsNetwork), Reason::kOffline);
}

Text OfflineAnswers::Status() { return Concat(Gbk(kProductName), Gbk(kOfflineStatus)); }

}  // namespace qirvo
