// SPDX-License-Identifier: MIT
#include "netmodule/local_answers.h"

#include <cstdio>

#include "core/charset.h"
#include "datastore/data_store.h"
#include "lookups/ip_query.h"
#include "places/describe.h"

namespace qirvo {
namespace {

// Answers the IP query page from this machine alone. Names go through Resolve with the configured
// resolver options, and addresses go through a Locator. Each result is handed to the ip_query
// builders and IpPageMessage, so it reads like the online page. PlaceOf adds an offline mark to
// every place and reads places as unknown when no Locator could be opened. OpenLocalAnswers opens
// that Locator, writing its warnings or its DatabaseError to stderr.
constexpr std::string_view kOfflineMark = "（离线数据）";

// Without the IP location data the addresses still resolve; only their places are unknown.
std::shared_ptr<const Locator> OpenLocatorOrNone() {
  // Only DatabaseError is caught and turned into a null locator; any other exception leaves this
  // function.
  try {
    auto locator = std::make_shared<const Locator>(LocatorFiles{"", InstalledPlaceFiles()});
    for (const std::string& warning : locator->Warnings())
      std::fprintf(stderr, "qirvo: warning: %s\n", warning.c_str());
    return locator;
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "qirvo: %s\n", e.what());
    return nullptr;
  }
}

}  // namespace

LocalAnswers::LocalAnswers(std::shared_ptr<const Locator> locator, ResolverOptions resolver)
    : locator_(std::move(locator)), resolver_(std::move(resolver)) {}

Text LocalAnswers::PlaceOf(const std::string& ip) const {
  // A null locator and a text that Locate turns down both end as no location.
  const std::optional<Location> where = locator_ ? locator_->Locate(ip) : std::nullopt;
  // With no location, an empty Location is described; a location carrying an error gives the
  // damaged-data message in place of any place.
  const std::string place = !where                 ? Describe(Location{})  // nothing known
                            : where->error.empty() ? Describe(*where)
                                                   : std::string(DamagedDataMessage());
  return Utf8ToGbk(place + std::string(kOfflineMark));
}

Outcome LocalAnswers::Domain(const Text& domain) const {
  if (domain.empty()) return IpPageMessage(IpPageProblem::kEmptyDomain);
  const std::string name = GbkToUtf8(domain);
  // An address typed for a name gets the page's own answer to that.
  if (ParseAddress(name)) return IpPageMessage(IpPageProblem::kInvalidDomain);
  const Resolution r = Resolve(name, resolver_);
  // Failures that speak of the name map to the page's own messages. Server and transport failures
  // carry the resolver's message with kUnreachable, since the name itself may be fine.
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
  // A success with no addresses still reads as unresolvable.
  if (r.addresses.empty()) return IpPageMessage(IpPageProblem::kUnresolvable);
  const std::string& ip = r.addresses.front().ip;  // the page names one address
  return DomainAnswer(domain, Utf8ToGbk(ip), PlaceOf(ip));
}

Outcome LocalAnswers::Ip(const Text& address) const {
  if (address.empty()) return IpPageMessage(IpPageProblem::kEmptyIp);
  const std::string text = GbkToUtf8(address);
  // The answer shows the address as typed, while its UTF-8 form is what gets located.
  if (!ParseAddress(text)) return IpPageMessage(IpPageProblem::kInvalidIp);
  return IpAnswer(address, PlaceOf(text));
}

std::shared_ptr<const OfflineAnswers> OpenLocalAnswers(const std::string& dns) {
  return std::make_shared<const LocalAnswers>(OpenLocatorOrNone(), ResolverOptions{dns});
}

}  // namespace qirvo
