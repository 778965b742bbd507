// SPDX-License-Identifier: MIT
// The places and texts that users see and press, typed here from the page tables rather
// than read from the window's own table, so a wrong row in that table is caught.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QRect>
#include <map>

#include "shell/controls/transparent_label.h"
#include "tests/shell/window_fixture.h"

namespace qirvo {
namespace {

using test::WindowTest;

// Window-relative rectangles. Page controls sit in the tab control at 3,143; boxes and
// query labels add the place of the picture box that holds them.
const std::map<std::string, QRect> kPlaces = {
    {"按钮_首页", {25, 106, 120, 32}},
    {"按钮_IP查询", {152, 106, 120, 32}},
    {"按钮_号码吉凶", {279, 106, 120, 32}},
    {"按钮_冻结查询", {406, 106, 120, 32}},
    {"按钮_提取IP", {533, 106, 120, 32}},
    {"最小化程序", {716, 14, 21, 20}},
    {"关闭程序", {753, 14, 21, 20}},
    {"透明标签_下标题", {8, 447, 760, 16}},
    {"asdas", {3 + 197 + 6, 143 + 100 + 6, 104, 24}},
    {"asdas1", {3 + 200 + 6, 143 + 235 + 6, 104, 24}},
    {"asdas2", {3 + 197 + 6, 143 + 100 + 6, 104, 24}},
    {"asdas3", {3 + 197 + 6, 143 + 100 + 6, 104, 24}},
    {"编辑框_网站域名", {3 + 95 + 6, 143 + 56 + 1, 208, 24}},
    {"编辑框_信息1", {3 + 333 + 2, 143 + 56 + 1, 428, 79}},
    {"编辑框_IP查询", {3 + 96 + 6, 143 + 191 + 1, 208, 24}},
    {"编辑框_信息2", {3 + 333 + 2, 143 + 192 + 1, 428, 78}},
    {"编辑框_号码吉凶", {3 + 95 + 6, 143 + 56 + 1, 208, 24}},
    {"编辑框_信息3", {3 + 333 + 2, 143 + 56 + 1, 428, 79}},
    {"编辑框_冻结", {3 + 95 + 6, 143 + 56 + 1, 208, 24}},
    {"编辑框_信息4", {3 + 333 + 2, 143 + 56 + 1, 428, 79}},
    {"sfsd1f56ds1f6", {3 + 461 + 1 + 3, 143 + 89 + 7 + 4, 280, 174}},
    {"透明标签_kdp", {3 + 461 + 1 + 31, 143 + 89 + 7 + 81, 224, 16}},
};

// Every label of the window with its text; the labels that only take presses have none.
const std::map<std::string, std::string> kTexts = {
    {"按钮_首页", ""},
    {"按钮_IP查询", ""},
    {"按钮_号码吉凶", ""},
    {"按钮_冻结查询", ""},
    {"按钮_提取IP", ""},
    {"最小化程序", ""},
    {"关闭程序", ""},
    {"asdas", ""},
    {"asdas1", ""},
    {"asdas2", ""},
    {"asdas3", ""},
    {"sfsd1f56ds1f6", ""},
    {"按钮_一键提取", ""},
    {"透明标签_公告",
     "欢迎使用VEXA丶Qirvo,你们的支持是我们的动力,没有我们做不到的,只有你想不到的！"},
    {"透明标签_软件简介",
     "为了操作方便、快捷、才开发本作品、VEXA丶Qirvo、这是开始的第一步\r\n\r\n\r\n"
     "支持系统:Win_xp32位、Win7_32位、Win7_64位、Win8_32位、Win8_64位\r\n\r\n\r\n"
     "联系作者:QQ 10001 (加好友请注明来意)"},
    {"透明标签_kdp", "图片正在加载中,请销等..."},
    {"透明标签1", "网站域名:"},
    {"透明标签2", "IP查询:"},
    {"透明标签3", "号码吉凶:"},
    {"透明标签4", "QQ号码:"},
    {"透明标签9", "本功能在下个版本,即可使用,敬请期待！"},
    {"透明标签8", "开头："},
    {"透明标签7", "地区："},
    {"透明标签6", "端口："},
    {"透明标签5", "数量："},
};

TEST_F(WindowTest, ControlsThatActOrShowTextLieWhereThePageTablesPutThem) {
  for (const auto& [name, place] : kPlaces) {
    SCOPED_TRACE(name);
    auto* w = qobject_cast<QWidget*>(window_->ControlNamed(QString::fromStdString(name)));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(QRect(w->mapTo(window_.get(), QPoint(0, 0)), w->size()), place);
  }
}

TEST_F(WindowTest, EveryLabelShowsExactlyItsText) {
  int labels = 0;
  for (auto* label : window_->findChildren<TransparentLabel*>()) {
    const std::string name = label->objectName().toStdString();
    SCOPED_TRACE(name);
    ++labels;
    if (name == "透明标签_下标题") continue;  // the status line has a test of its own
    ASSERT_TRUE(kTexts.contains(name)) << "a label the page tables do not have";
    EXPECT_EQ(label->Text().toStdString(), kTexts.at(name));
  }
  EXPECT_EQ(labels, static_cast<int>(kTexts.size()) + 1);
}

// Labels draw with no fallback face (it would cost a font search at start-up), so a
// character their own face lacks would show as an empty box.
TEST_F(WindowTest, EveryLabelsFaceHoldsEveryCharacterOfItsText) {
  for (auto* label : window_->findChildren<TransparentLabel*>()) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QFontMetrics metrics(label->font());
    for (const char32_t c : label->Text().toUcs4()) {
      if (c == U'\r' || c == U'\n') continue;
      EXPECT_TRUE(metrics.inFontUcs4(c)) << "U+" << std::hex << static_cast<uint32_t>(c);
    }
  }
}

}  // namespace
}  // namespace qirvo
