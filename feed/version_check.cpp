// SPDX-License-Identifier: MIT
#include "feed/version_check.h"

#include "core/charset.h"
#include "core/extract.h"
#include "core/product.h"
#include "generated/version.h"

namespace qirvo {
namespace {

// Built once on first use through Once, and shared by every status line.
struct Texts {
  Text head = Concat(Gbk(kProductName), Gbk(" - 官方网址:"));
  Text tail =
      Concat(Gbk(" - 更新时间:2014-2-16 - 目前版本:"), Text(QIRVO_VERSION), Gbk(" - 最新版本:"));
  Text checking = Gbk("正在检测中,请销等...");
  Text left = Gbk("软件（");
  Text right = Gbk("）版本");
  Text failed = Gbk("获取失败,请重新打开本软件！");
  Text current = Gbk(" - 目前是最新版本！");
  Text outdated = Gbk(" - 目前不是最新版本,请到官网下载！");
};

const Texts& T() { return Once<Texts>(); }

constexpr const char* kRunningVersion = QIRVO_VERSION;  // the project's, from CMake

}  // namespace

Text StatusHead(const Services& services) {
  return Concat(T().head, services.productSiteShown, T().tail);
}

Text StatusChecking(const Services& services) { return Concat(StatusHead(services), T().checking); }

Outcome VersionStatus(const Text& info, const Services& services) {
  const Texts& t = T();
  // The latest version is whatever text lies between the left and right markers in the fetched
  // file.
  const Text latest = ExtractBetween(info, t.left, t.right);
  // A file without a version number in it (an error page, say) is a failed check, not
  // news of a version called "".
  if (info.empty() || latest.empty())
    return Outcome::Message(Concat(StatusHead(services), t.failed),
                            info.empty() ? Reason::kUnreachable : Reason::kBadPage);
  // Only an exact match with the running version counts as newest; any other text, older or newer,
  // gets the outdated ending.
  const bool newest = Equal(latest, kRunningVersion);
  // Beside the text, the outcome carries the running and latest versions and whether they match.
  return {Concat(StatusHead(services), latest, newest ? t.current : t.outdated),
          true,
          {{"running", Text(kRunningVersion)}, {"latest", latest}, {"newest", newest}},
          Reason::kNone};
}

Outcome CheckVersion(Network& net, const Services& services) {
  // An empty fetch result is what VersionStatus reports as unreachable.
  return VersionStatus(FetchText(net, Concat(services.productSite, "/rjxx/qrvrjxx.txt")), services);
}

}  // namespace qirvo
