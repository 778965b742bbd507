// SPDX-License-Identifier: MIT
#include "shell/window_controls.h"

#include <QtGlobal>

#include "shell/controls/line_edit_box.h"
#include "shell/controls/page_container.h"
#include "shell/controls/period_timer.h"
#include "shell/controls/picture_box.h"
#include "shell/controls/text_edit_box.h"
#include "shell/controls/transparent_label.h"
#include "shell/window_layout.h"

namespace qirvo {
namespace {

// Looks a control up by its object name and casts it to T with qobject_cast, so T must be a Qt
// meta-object type. A missing name and a control of the wrong type both end the program through
// qFatal, so the returned pointer is never null.
template <typename T>
T* Require(const QHash<QString, QObject*>& byName, const char* name) {
  QObject* control = byName.value(QString::fromUtf8(name));
  if (!control) qFatal("the window's table has no control named %s", name);
  auto* typed = qobject_cast<T*>(control);
  if (!typed)
    qFatal("control %s is a %s, not a %s", name, control->metaObject()->className(),
           T::staticMetaObject.className());
  return typed;
}

// Builds one page's query from three names, in press, input, result order, each held to its own
// control type.
QueryControls RequireQuery(const QHash<QString, QObject*>& byName, const char* press,
                           const char* input, const char* result) {
  return {Require<TransparentLabel>(byName, press), Require<LineEditBox>(byName, input),
          Require<TextEditBox>(byName, result)};
}

}  // namespace

// The designated initialisers must follow the declaration order of WindowControls's fields. The
// elements of a braced list are evaluated left to right, so when several names are missing, the
// first one in this list is the one reported.
WindowControls WindowControls::From(const QHash<QString, QObject*>& byName) {
  const auto label = [&](const char* name) { return Require<TransparentLabel>(byName, name); };
  // The queries array is indexed by Query, so its four entries must stay in the order
  // kDomainQuery, kIpQuery, kFortuneQuery, kFreezeQuery.
  return {
      .navigation = {label("按钮_首页"), label("按钮_IP查询"), label("按钮_号码吉凶"),
                     label("按钮_冻结查询"), label("按钮_提取IP")},
      .minimise = label("最小化程序"),
      .close = label("关闭程序"),
      .pages = Require<PageContainer>(byName, kPageContainer),
      .status = label("透明标签_下标题"),
      .queries = {RequireQuery(byName, "asdas", "编辑框_网站域名", "编辑框_信息1"),
                  RequireQuery(byName, "asdas1", "编辑框_IP查询", "编辑框_信息2"),
                  RequireQuery(byName, "asdas2", "编辑框_号码吉凶", "编辑框_信息3"),
                  RequireQuery(byName, "asdas3", "编辑框_冻结", "编辑框_信息4")},
      .slideFrame = Require<PictureBox>(byName, "图片框_幻灯片"),
      .slideLink = label("sfsd1f56ds1f6"),
      .slideLoading = label("透明标签_kdp"),
      .slideTimer = Require<PeriodTimer>(byName, "时钟_hdp"),
      .extractionCover = Require<PictureBox>(byName, "图片框13"),
  };
}

// Page numbers follow the container's page order. Page 1 holds two queries, and its domain box,
// which comes first, takes the keyboard rather than the IP box.
LineEditBox* WindowControls::FirstInput(int page) const {
  switch (page) {
    case 1:
      return queries[kDomainQuery].input;
    case 2:
      return queries[kFortuneQuery].input;
    case 3:
      return queries[kFreezeQuery].input;
    default:
      return nullptr;  // the home page and the extraction page take no typing
  }
}

}  // namespace qirvo
