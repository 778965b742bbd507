// SPDX-License-Identifier: MIT
#include "lookups/ip_query.h"

#include "core/charset.h"
#include "core/extract.h"
#include "core/idna.h"
#include "lookups/messages.h"

namespace qirvo {
namespace {

// Answers the IP query page by fetching the location service's /today.asp page and cutting the
// address and place out of its HTML with fixed GBK markers kept in Texts. LookupDomain and
// LookupIp reject empty input, check the online state before fetching, and then turn the page into
// an Outcome. That Outcome is either a message with a Reason or an answer built by DomainAnswer or
// IpAnswer. Those builders and IpPageMessage are public, so answers from another source use the
// same words byte for byte.
struct Texts {
  Text ipLeft = Gbk("所查IP地址是：<span class=\"bred\">");
  Text ipRight = Gbk("</span>，&nbsp;属于：<span class=\"bred\">");
  Text domainLocationLeft = Gbk("属于：<span class=\"bred\">");
  Text ipLocationLeft = Gbk("&nbsp;属于：<span class=\"bred\">");
  Text locationRight = Gbk("</span></p>");
  Text errorPage = Gbk("无效的域名</h1>无效的IP地址");
  Text unresolvable = Gbk("该地址无法解析为Ip");
  Text emptyDomain = Gbk("请输入网站域名地址！");
  Text emptyIp = Gbk("错误,请输入IP地址！");
  Text invalidDomain = Gbk("错误,无效的域名无效的IP地址！");
  Text unresolvableMessage = Gbk("错误,该地址无法解析为Ip！");
  Text invalidIp = Gbk("错误,无效的IP地址！");
  Text domainLabel = Gbk("所查域名：");
  Text ipLabel = Gbk("\r\n\r\n所查IP：");
  Text firstIpLabel = Gbk("所查IP：");
  Text locationLabel = Gbk("\r\n\r\n地理位置：");
};

const Texts& T() { return Once<Texts>(); }

Text FetchLocationPage(const Text& input, Network& net, const Services& services) {
  // The input goes into the query string unchanged. An empty result is what both callers treat as
  // nothing fetched.
  return FetchText(net, QueryUrl(services.ipLocation, "/today.asp?ip=", input));
}

}  // namespace

Outcome LookupDomain(const Text& domain, Network& net, const Services& services) {
  const Texts& t = T();
  if (domain.empty()) return Outcome::Message(t.emptyDomain, Reason::kEmptyInput);
  // A name in Chinese goes out as a browser sends it (IDNA), anything else as typed; the
  // answer names it as typed.
  const std::optional<std::string> ascii = ToAsciiName(GbkToUtf8(domain));
  if (!net.IsOnline()) return Outcome::Message(OfflineMessage(), Reason::kOffline);
  // When ToAsciiName yields no name, the typed GBK text is sent as it is.
  const Text page = FetchLocationPage(ascii ? Utf8ToGbk(*ascii) : domain, net, services);
  // An empty ip below stands for a page that lacks the address between these two markers.
  const Text ip = ExtractBetween(page, t.ipLeft, t.ipRight);
  // The page's own message for each; the reason tells a dead service from a bad name.
  if (ip.empty() && page.empty()) return Outcome::Message(t.invalidDomain, Reason::kUnreachable);
  if (Find(page, t.errorPage, false) != -1)
    return Outcome::Message(t.invalidDomain, Reason::kInvalidInput);
  if (ip.empty()) return Outcome::Message(t.invalidDomain, Reason::kBadPage);
  // An address equal to the typed domain is read as the service refusing the name, not as a real
  // address.
  if (Equal(ip, domain)) return Outcome::Message(t.invalidDomain, Reason::kInvalidInput);
  // The unresolvable phrase can stand where the address belongs, so it is caught here before it
  // could be reported as one.
  if (Equal(ip, t.unresolvable)) return Outcome::Message(t.unresolvableMessage, Reason::kNotFound);
  // The location's left marker lacks the leading &nbsp; that LookupIp's marker has.
  return DomainAnswer(domain, ip, ExtractBetween(page, t.domainLocationLeft, t.locationRight));
}

Outcome LookupIp(const Text& address, Network& net, const Services& services) {
  const Texts& t = T();
  if (address.empty()) return Outcome::Message(t.emptyIp, Reason::kEmptyInput);
  if (!net.IsOnline()) return Outcome::Message(OfflineMessage(), Reason::kOffline);
  const Text page = FetchLocationPage(address, net, services);
  // Nothing fetched at all is a failed query, not a location that happens to be empty.
  if (page.empty()) return Outcome::Message(RetryMessage(), Reason::kUnreachable);
  const Text location = ExtractBetween(page, t.ipLocationLeft, t.locationRight);
  // A location of exactly "()" is how the page rejects an address; an empty location still passes
  // as an answer.
  if (Equal(location, "()")) return Outcome::Message(t.invalidIp, Reason::kInvalidInput);
  return IpAnswer(address, location);
}

Outcome DomainAnswer(const Text& domain, const Text& ip, const Text& location) {
  const Texts& t = T();
  return {Concat(t.domainLabel, domain, t.ipLabel, ip, t.locationLabel, location),
          true,
          {{"domain", domain}, {"ip", ip}, {"location", location}},
          Reason::kNone};
}

Outcome IpAnswer(const Text& address, const Text& location) {
  const Texts& t = T();
  // The label has no leading blank line because the address opens the text.
  return {Concat(t.firstIpLabel, address, t.locationLabel, location),
          true,
          {{"ip", address}, {"location", location}},
          Reason::kNone};
}

// Each problem gets the same text and Reason that the live lookups give for it. kInvalidIp, and
// any value outside the enum, falls through to the invalid-IP message.
Outcome IpPageMessage(IpPageProblem problem) {
  const Texts& t = T();
  switch (problem) {
    case IpPageProblem::kEmptyDomain:
      return Outcome::Message(t.emptyDomain, Reason::kEmptyInput);
    case IpPageProblem::kEmptyIp:
      return Outcome::Message(t.emptyIp, Reason::kEmptyInput);
    case IpPageProblem::kInvalidDomain:
      return Outcome::Message(t.invalidDomain, Reason::kInvalidInput);
    case IpPageProblem::kUnresolvable:
      return Outcome::Message(t.unresolvableMessage, Reason::kNotFound);
    case IpPageProblem::kInvalidIp:
      break;
  }
  return Outcome::Message(t.invalidIp, Reason::kInvalidInput);
}

}  // namespace qirvo
