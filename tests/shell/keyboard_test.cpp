// SPDX-License-Identifier: MIT
// The window for keyboard and screen-reader users: where the focus goes when a page is
// shown, the page keys, and what the accessibility tree says.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>

#include "tests/shell/window_fixture.h"
#include "tests/support/by_name.h"

namespace qirvo {
namespace {

class Keyboard : public test::WindowTest {
 protected:
  Keyboard() {
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  // Keys as the platform delivers them: to the window, which hands them to its focus.
  void Type(const char* text) const {
    for (const char* c = text; *c; ++c) QTest::keyClick(window_->windowHandle(), *c);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const {
    QTest::keyClick(window_->windowHandle(), key, modifiers);
  }
  static bool InABox() {
    QWidget* w = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
  }
  // Where the focus must be with `page` shown: its first input box, or no box at all.
  void ExpectFocusFor(int page) const {
    if (QWidget* first = Controls().FirstInput(page)) {
      EXPECT_EQ(QApplication::focusWidget(), first);
    } else {
      EXPECT_FALSE(InABox()) << QApplication::focusWidget()->objectName().toStdString();
    }
  }
};

TEST_F(Keyboard, EachCaptionPressPutsTheFocusInThePagesFirstBox) {
  for (int page : {1, 2, 3, 0, 4, 3, 1}) {
    SCOPED_TRACE(page);
    Press(Controls().navigation[static_cast<size_t>(page)]);
    EXPECT_EQ(window_->CurrentPage(), page);
    ExpectFocusFor(page);
  }
}

TEST_F(Keyboard, KeysTypedAfterASwitchNeverReachAHiddenPage) {
  Press(Controls().navigation[1]);
  Press(QueryOf(kDomainQuery).input);
  Type("ab");
  EXPECT_EQ(QueryOf(kDomainQuery).input->text(), "ab");
  Press(Controls().navigation[0]);
  Type("cd");
  Key(Qt::Key_Return);
  Key(Qt::Key_Tab);
  Type("ef");
  EXPECT_EQ(QueryOf(kDomainQuery).input->text(), "ab");
  EXPECT_EQ(window_->PendingLookups(), 0);
  EXPECT_EQ(services_.PageRequests(), 0);
  QWidget* focus = QApplication::focusWidget();
  EXPECT_TRUE(!focus || focus->isVisible()) << focus->objectName().toStdString();

  Press(Controls().navigation[2]);  // and typing on a page with boxes goes to its first one
  Type("12");
  EXPECT_EQ(QueryOf(kFortuneQuery).input->text(), "12");
  EXPECT_EQ(QueryOf(kDomainQuery).input->text(), "ab");
}

TEST_F(Keyboard, TabOnTheExtractionPageNeverEntersACoveredBox) {
  Press(Controls().navigation[4]);
  for (int i = 0; i < 8; ++i) {
    Key(i % 2 ? Qt::Key_Backtab : Qt::Key_Tab, i % 2 ? Qt::ShiftModifier : Qt::NoModifier);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_FALSE(focus && Controls().pages->Page(4)->isAncestorOf(focus))
        << focus->objectName().toStdString();
  }
  Press(Get<QWidget>("编辑框_数量"));  // the notice lies over it
  EXPECT_FALSE(InABox());
}

struct PageKeyCase {
  const char* name;
  int from;
  bool fromABox;  // the focus in the page's first box, or in none
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int to;
};

using test::PrintTo;

class PageKeys : public Keyboard, public testing::WithParamInterface<PageKeyCase> {};

TEST_P(PageKeys, ShowTheirPageWithItsSkinAndFocus) {
  const PageKeyCase& c = GetParam();
  window_->ShowPage(c.from);
  if (!c.fromABox) window_->setFocus();
  ASSERT_EQ(InABox(), c.fromABox);
  Key(c.key, c.modifiers);
  EXPECT_EQ(window_->CurrentPage(), c.to);
  EXPECT_EQ(window_->Skin(), c.to);
  ExpectFocusFor(c.to);
}

constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, PageKeys,
    testing::Values(
        PageKeyCase{"Ctrl1FromABox", 2, true, Qt::Key_1, kCtrl, 0},
        PageKeyCase{"Ctrl2FromNoBox", 0, false, Qt::Key_2, kCtrl, 1},
        PageKeyCase{"Ctrl3FromABox", 1, true, Qt::Key_3, kCtrl, 2},
        PageKeyCase{"Ctrl4FromNoBox", 4, false, Qt::Key_4, kCtrl, 3},
        PageKeyCase{"Ctrl5FromABox", 3, true, Qt::Key_5, kCtrl, 4},
        PageKeyCase{"CtrlTabFromABox", 1, true, Qt::Key_Tab, kCtrl, 2},
        PageKeyCase{"CtrlTabWrapsFromFour", 4, false, Qt::Key_Tab, kCtrl, 0},
        PageKeyCase{"CtrlPageDownFromNoBox", 0, false, Qt::Key_PageDown, kCtrl, 1},
        PageKeyCase{"CtrlPageDownWraps", 4, false, Qt::Key_PageDown, kCtrl, 0},
        PageKeyCase{"CtrlShiftTabWrapsFromZero", 0, false, Qt::Key_Tab, kCtrlShift, 4},
        PageKeyCase{"CtrlShiftBacktabFromABox", 3, true, Qt::Key_Backtab, kCtrlShift, 2},
        PageKeyCase{"CtrlPageUpFromABox", 1, true, Qt::Key_PageUp, kCtrl, 0},
        PageKeyCase{"CtrlPageUpWrapsFromZero", 0, false, Qt::Key_PageUp, kCtrl, 4}),
    test::ByName());
// clang-format on

// Keys as the X server delivers them, which is not how Qt Test makes them: X reports
// Ctrl+Shift+Tab as Backtab, and a key that matches two shortcuts does nothing at all.
TEST_F(Keyboard, PageKeysWorkAsTheXServerDeliversThem) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs X11";
  const struct {
    const char* keys;
    int page;
  } presses[] = {{"ctrl+shift+Tab", 4}, {"ctrl+Tab", 0}, {"ctrl+Prior", 4},
                 {"ctrl+Next", 0},      {"ctrl+3", 2},   {"ctrl+shift+Tab", 1}};
  for (const auto& p : presses) {
    SCOPED_TRACE(p.keys);
    ASSERT_EQ(QProcess::execute("xdotool", {"key", p.keys}), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->CurrentPage() == p.page; }, 3000))
        << "on page " << window_->CurrentPage();
  }
}

TEST_F(Keyboard, EscapeDoesNotCloseTheWindow) {
  for (int page : {0, 1}) {
    window_->ShowPage(page);
    Key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(window_->isVisible());
  }
}

// What an input method (fcitx5, ibus) learns by asking the focus object, as Qt's platform
// input context does when the focus moves into a box.
TEST_F(Keyboard, NumberBoxesKeepTheInputMethodOut) {
  const int pageOf[kQueryCount] = {1, 1, 2, 3};
  for (int q = 0; q < kQueryCount; ++q) {
    LineEditBox* box = Controls().queries[static_cast<size_t>(q)].input;
    SCOPED_TRACE(box->objectName().toStdString());
    window_->ShowPage(pageOf[q]);
    box->setFocus();
    ASSERT_EQ(QGuiApplication::focusObject(), box);
    QInputMethodQueryEvent asked(Qt::ImEnabled | Qt::ImHints);
    QApplication::sendEvent(QGuiApplication::focusObject(), &asked);
    const bool digits = q == kFortuneQuery || q == kFreezeQuery;
    EXPECT_EQ(asked.value(Qt::ImEnabled).toBool(), !digits);
    EXPECT_EQ(bool(asked.value(Qt::ImHints).toInt() & Qt::ImhDigitsOnly), digits);
  }
}

// Screen readers -------------------------------------------------------------------------

QStringList ButtonNames(QAccessibleInterface* parent) {
  QStringList names;
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->role() == QAccessible::Button)
      names << parent->child(i)->text(QAccessible::Name);
  return names;
}

TEST_F(Keyboard, TheWindowIsANamedWindowWithItsButtonsInVisualOrder) {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_.get());
  EXPECT_EQ(window->role(), QAccessible::Window);  // a "frame" over AT-SPI
  EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("VEXA丶Qirvo"));
  EXPECT_EQ(ButtonNames(window),
            QStringList({"首页", "IP查询", "号码吉凶", "冻结查询", "提取IP", "最小化", "关闭"}));
  for (int i = 0; i < window->childCount(); ++i)
    EXPECT_EQ(window->indexOfChild(window->child(i)), i);

  // Inside a page too: the domain's box is read before its result, the IP's after both.
  QAccessibleInterface* page = QAccessible::queryAccessibleInterface(Controls().pages->Page(1));
  QStringList boxes;
  for (int i = 0; i < page->childCount(); ++i)
    for (int j = 0; j < page->child(i)->childCount(); ++j)
      if (page->child(i)->child(j)->role() == QAccessible::EditableText)
        boxes << page->child(i)->child(j)->text(QAccessible::Name);
  EXPECT_EQ(boxes, QStringList({"网站域名", "域名查询结果", "IP地址", "IP查询结果"}));
}

// The change itself reaches a screen reader as AT-SPI text events from Qt's bridge, which is
// active only with an assistive technology listening; what the test can hold is what the
// reader then finds: which query the box answers, and the new text as its value.
TEST_F(Keyboard, AResultBoxSaysWhichQueryItAnswersAndHoldsTheNewText) {
  Press(Controls().navigation[1]);
  QueryOf(kDomainQuery).input->setText("example.com");
  Key(Qt::Key_Return);
  ASSERT_TRUE(WaitForLookups());
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(QueryOf(kDomainQuery).result);
  EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("域名查询结果"));
  EXPECT_EQ(box->text(QAccessible::Description), QStringLiteral("网站域名的查询结果，只读"));
  EXPECT_TRUE(box->state().readOnly);
  ASSERT_NE(box->textInterface(), nullptr);
  EXPECT_EQ(box->text(QAccessible::Value),
            QStringLiteral(
                "所查域名：example.com\n\n所查IP：93.184.216.34\n\n地理位置：美国 example.com"));
}

}  // namespace
}  // namespace qirvo
