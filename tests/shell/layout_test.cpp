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

// Every visible control of the window, at its place in its parent (the window, a page of the
// tab control, or the picture box or frame that holds it), with its size.
const std::map<std::string, QRect> kPlacesInParent = {
    {"图片框14", {328, 8, 80, 88}},
    {"按钮_首页", {25, 106, 120, 32}},
    {"按钮_IP查询", {152, 106, 120, 32}},
    {"按钮_号码吉凶", {279, 106, 120, 32}},
    {"按钮_冻结查询", {406, 106, 120, 32}},
    {"按钮_提取IP", {533, 106, 120, 32}},
    {"最小化程序", {716, 14, 21, 20}},
    {"关闭程序", {753, 14, 21, 20}},
    {"高级选择夹", {3, 143, 782, 295}},
    {"透明标签_下标题", {8, 447, 760, 16}},
    {"图片框_公告背景", {19, 40, 736, 32}},
    {"透明标签_公告", {106, 4, 616, 24}},
    {"图片框1", {19, 93, 434, 188}},
    {"透明标签_软件简介", {20, 32, 392, 136}},
    {"分组框1", {461, 89, 288, 192}},
    {"图片框_幻灯片", {1, 7, 285, 183}},
    {"sfsd1f56ds1f6", {3, 4, 280, 174}},
    {"透明标签_kdp", {31, 81, 224, 16}},
    {"透明标签1", {28, 56, 64, 24}},
    {"图片框_网站域名", {95, 56, 217, 26}},
    {"编辑框_网站域名", {6, 1, 208, 24}},
    {"网站域名_一键查询", {197, 100, 115, 37}},
    {"asdas", {6, 6, 104, 24}},
    {"图片框3", {333, 56, 432, 81}},
    {"编辑框_信息1", {2, 1, 428, 79}},
    {"图片框2", {-3, 153, 785, 1}},
    {"透明标签2", {39, 191, 53, 24}},
    {"图片框_IP", {96, 191, 217, 26}},
    {"编辑框_IP查询", {6, 1, 208, 24}},
    {"IP查询_一键查询", {200, 235, 115, 37}},
    {"asdas1", {6, 6, 104, 24}},
    {"图片框4", {333, 192, 432, 81}},
    {"编辑框_信息2", {2, 1, 428, 78}},
    {"透明标签3", {29, 56, 64, 24}},
    {"图片框_网站域名1", {95, 56, 217, 26}},
    {"编辑框_号码吉凶", {6, 1, 208, 24}},
    {"网站域名_一键查询1", {197, 100, 115, 37}},
    {"asdas2", {6, 6, 104, 24}},
    {"图片框5", {333, 56, 432, 81}},
    {"编辑框_信息3", {2, 1, 428, 79}},
    {"透明标签4", {39, 57, 56, 24}},
    {"图片框_网站域名2", {95, 56, 217, 26}},
    {"编辑框_冻结", {6, 1, 208, 24}},
    {"网站域名_一键查询2", {197, 100, 115, 37}},
    {"asdas3", {6, 6, 104, 24}},
    {"图片框6", {333, 56, 432, 81}},
    {"编辑框_信息4", {2, 1, 428, 79}},
    {"图片框13", {21, 41, 744, 240}},
    {"透明标签9", {264, 80, 224, 48}},
    {"图片框12", {33, 213, 180, 42}},
    {"按钮_一键提取", {6, 5, 168, 32}},
    {"图片框11", {237, 56, 520, 201}},
    {"编辑框_IP", {4, 6, 514, 192}},
    {"图片框10", {69, 176, 144, 24}},
    {"编辑框_开头", {4, 4, 139, 16}},
    {"透明标签8", {30, 177, 48, 24}},
    {"图片框9", {69, 136, 144, 24}},
    {"编辑框_地区", {4, 4, 139, 16}},
    {"透明标签7", {30, 138, 40, 24}},
    {"图片框8", {69, 96, 144, 24}},
    {"编辑框_端口", {4, 4, 139, 16}},
    {"透明标签6", {30, 98, 40, 24}},
    {"透明标签5", {30, 59, 40, 24}},
    {"图片框7", {69, 57, 144, 24}},
    {"编辑框_数量", {4, 4, 139, 16}},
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

TEST_F(WindowTest, EveryVisibleControlLiesWhereThePageTablesPutItInItsParent) {
  int widgets = 0;
  for (auto* w : window_->findChildren<QWidget*>()) {
    const std::string name = w->objectName().toStdString();
    if (name.empty() || !window_->ControlNamed(w->objectName())) continue;  // Qt's own parts
    SCOPED_TRACE(name);
    ++widgets;
    ASSERT_TRUE(kPlacesInParent.contains(name)) << "a control the page tables do not have";
    EXPECT_EQ(w->geometry(), kPlacesInParent.at(name));
  }
  EXPECT_EQ(widgets, static_cast<int>(kPlacesInParent.size()));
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
