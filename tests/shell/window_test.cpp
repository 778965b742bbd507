// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <set>

#include "shell/application.h"
#include "shell/controls/group_box.h"
#include "shell/controls/line_edit_box.h"
#include "shell/controls/page_container.h"
#include "shell/controls/period_timer.h"
#include "shell/controls/picture_box.h"
#include "shell/controls/text_edit_box.h"
#include "shell/controls/transparent_label.h"
#include "shell/window_layout.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/by_name.h"

namespace qirvo {
namespace {

using test::PrintTo;

using test::WindowTest;

// Maps a layout row's kind to a qobject_cast, so the test passes only when the object found under
// the row's name is of the widget class that kind stands for.
bool HasKind(QObject* o, ControlKind kind) {
  switch (kind) {
    case ControlKind::PictureBox:
      return qobject_cast<PictureBox*>(o);
    case ControlKind::Label:
      return qobject_cast<TransparentLabel*>(o);
    case ControlKind::LineEdit:
      return qobject_cast<LineEditBox*>(o);
    case ControlKind::TextEdit:
      return qobject_cast<TextEditBox*>(o);
    case ControlKind::GroupBox:
      return qobject_cast<GroupBox*>(o);
    case ControlKind::PageContainer:
      return qobject_cast<PageContainer*>(o);
    case ControlKind::Timer:
      return qobject_cast<PeriodTimer*>(o);
  }
  // Reached only for a kind value that none of the cases lists.
  return false;
}

// The page a row lies on, through its parents; -1 for the window's frame.
int PageOf(const ControlRow& row) {
  // A row with its own page, or a top-level row with no parent, answers at once; otherwise the
  // parent row is looked up by name and its page is taken, recursing through nested parents.
  if (row.page >= 0 || !row.parent) return row.page;
  for (const ControlRow& r : WindowLayout())
    if (std::string_view(r.name) == row.parent) return PageOf(r);
  // A parent name that matches no row counts as the frame.
  return -1;
}

// Walks every layout row and checks the built window against it: a unique name, lookup by name,
// class, parent, geometry, visibility, focus policy and the properties of each kind.
TEST_F(WindowTest, HoldsTheSixtySixControlsOfTheLayout) {
  // Pinning the count makes an added or dropped row fail here instead of silently changing what
  // the walk covers.
  ASSERT_EQ(WindowLayout().size(), 66u);
  std::set<std::string_view> names;
  auto* container = Get<PageContainer>(kPageContainer);
  for (const ControlRow& row : WindowLayout()) {
    SCOPED_TRACE(row.name);
    // insert returns false in .second when the name is already in the set.
    EXPECT_TRUE(names.insert(row.name).second) << "name used twice";
    QObject* o = window_->ControlNamed(QString::fromUtf8(row.name));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->objectName(), QString::fromUtf8(row.name));
    EXPECT_TRUE(HasKind(o, row.kind));
    // The parent rule follows the row fields: a page number means that page widget of the
    // container, a parent name means that control, and neither means the window itself.
    const QObject* expectedParent = row.page >= 0 ? container->Page(row.page)
                                    : row.parent
                                        ? window_->ControlNamed(QString::fromUtf8(row.parent))
                                        : window_.get();
    EXPECT_EQ(o->parent(), expectedParent);
    auto* w = qobject_cast<QWidget*>(o);
    // Controls that are not widgets have no geometry, visibility or focus to check.
    if (!w) continue;
    EXPECT_EQ(w->geometry(), row.place);
    const int page = PageOf(row);
    // The window opens on page 0, so only the frame (-1) and page 0 are shown; a row whose PageOf
    // is 2, for example, must be hidden.
    EXPECT_EQ(w->isVisible(), page <= 0);
    // Edit boxes are tab stops, except those under page 4's notice, which nothing reaches.
    EXPECT_EQ(
        w->focusPolicy() != Qt::NoFocus,
        (row.kind == ControlKind::LineEdit || row.kind == ControlKind::TextEdit) && page != 4);
    if (auto* label = qobject_cast<TransparentLabel*>(o)) {
      // An empty text field leaves the label's text unchecked.
      if (*row.text) {
        EXPECT_EQ(label->Text(), QString::fromUtf8(row.text));
      }
      EXPECT_EQ(label->Colour(), QColor::fromRgb(row.colour));
      EXPECT_EQ(label->Alignment(), row.alignment);
      EXPECT_EQ(label->Wraps(), row.wrap);
      // A zero height means the row sets no pixel size, and the font is not checked.
      if (row.songPixelHeight) {
        EXPECT_EQ(label->font().pixelSize(), row.songPixelHeight);
      }
    }
    if (auto* edit = qobject_cast<LineEditBox*>(o)) {
      EXPECT_EQ(edit->Mode(), row.input);
      EXPECT_TRUE(edit->text().isEmpty());
    }
    if (auto* edit = qobject_cast<TextEditBox*>(o)) {
      EXPECT_EQ(edit->isReadOnly(), row.input == InputMode::ReadOnly);
      EXPECT_TRUE(edit->toPlainText().isEmpty());
    }
    if (auto* box = qobject_cast<PictureBox*>(o)) {
      // A picture box holds an image exactly when its row names one.
      EXPECT_EQ(box->Image().isNull(), row.picture == nullptr);
      EXPECT_EQ(box->DisplayMode() == PictureBox::Mode::Stretched, row.stretched);
      // Without whiteBackground the fill follows the window palette's button colour.
      EXPECT_EQ(box->Fill(), row.whiteBackground ? QColor(Qt::white)
                                                 : window_->palette().color(QPalette::Button));
    }
  }
}

TEST_F(WindowTest, StartsFramelessCentredOnTheHomePageWithItsSkin) {
  EXPECT_TRUE(window_->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(window_->size(), QSize(788, 469));
  // Equal minimum and maximum sizes keep the window from being resized.
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("VEXA丶Qirvo"));
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Centred with integer division: on a 1920×1080 screen the position is ((1920−788)/2,
  // (1080−469)/2) = (566, 305).
  EXPECT_EQ(window_->pos(), QPoint((screen.width() - 788) / 2, (screen.height() - 469) / 2));
  EXPECT_EQ(window_->Skin(), 0);
  EXPECT_EQ(window_->CurrentPage(), 0);
  EXPECT_EQ(
      Get<TransparentLabel>("透明标签_下标题")->Text(),
      QStringLiteral("VEXA丶Qirvo - 官方网址:") + QString::fromStdString(services_.Base()) +
          QStringLiteral(" - 更新时间:2014-2-16 - 目前版本:1.0 - 最新版本:正在检测中,请销等..."));
  EXPECT_EQ(Get<PeriodTimer>("时钟_hdp")->Period(), 0);
  EXPECT_TRUE(Get<TransparentLabel>("透明标签_kdp")->isVisible());
}

TEST_F(WindowTest, NavigationLabelsSwitchSkinAndPageAndKeepEveryBox) {
  window_->ShowPage(1);
  Get<LineEditBox>("编辑框_网站域名")->setText("kept.example");
  Get<TextEditBox>("编辑框_信息2")->setPlainText("kept result");
  const char* labels[] = {"按钮_首页", "按钮_IP查询", "按钮_号码吉凶", "按钮_冻结查询",
                          "按钮_提取IP"};
  // Two rounds through 4, 2, 0, 3, 3, 1 switch pages in both directions and press the label of the
  // page already shown once per round.
  for (int round = 0; round < 2; ++round)
    for (int page : {4, 2, 0, 3, 3, 1}) {
      // labels is indexed by page number, so labels[page] is the label expected to bring up that
      // page and skin.
      Press(labels[page]);
      EXPECT_EQ(window_->Skin(), page);
      EXPECT_EQ(window_->CurrentPage(), page);
      EXPECT_TRUE(Get<PageContainer>(kPageContainer)->Page(page)->isVisible());
    }
  // Switching pages only hides and shows page widgets, so text typed on page 1 survives every
  // switch.
  EXPECT_EQ(Get<LineEditBox>("编辑框_网站域名")->text(), "kept.example");
  EXPECT_EQ(Get<TextEditBox>("编辑框_信息2")->toPlainText(), "kept result");
  // Clicks on navigation labels must never count as drags of the window.
  EXPECT_EQ(systemMoves_, 0);
}

TEST_F(WindowTest, DragsOutsideTheLabelsMoveTheWindowAndTapsDoNothing) {
  window_->ShowPage(1);
  // Points are in window coordinates; each lies outside every label that takes a press.
  const QPoint grips[] = {
      {148, 120},                    // the 7-pixel gap between the captions of pages 0 and 1
      {700, 120},                    // the caption row right of the last label
      {3 + 197 + 2, 143 + 100 + 2},  // the face of the domain query, outside its label
      {368, 50},                     // the logo glyph
  };
  // A quick tap asks the window manager for nothing: it might take the pointer only after
  // the button is up, and then follow it until the next click.
  for (const QPoint p : grips) PressAt(p);
  EXPECT_EQ(systemMoves_, 0);

  // The platform's drag threshold decides when a held press turns into a window move.
  const int drag = QApplication::startDragDistance();
  for (int i = 0; i < 4; ++i) {
    const QPoint p = grips[i];
    QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {}, p);
    QTest::mouseMove(window_->windowHandle(), p + QPoint(drag / 2, 0));
    // i is the number of grips already dragged, so the count must not rise while the pointer is
    // only half the threshold away.
    EXPECT_EQ(systemMoves_, i) << "moved before the drag distance";
    QTest::mouseMove(window_->windowHandle(), p + QPoint(drag, drag));
    QTest::mouseRelease(window_->windowHandle(), Qt::LeftButton, {}, p + QPoint(drag, drag));
  }
  // Exactly one system move per grip.
  EXPECT_EQ(systemMoves_, 4);
  EXPECT_EQ(window_->CurrentPage(), 1);
  // The third grip lies on the domain query page, yet dragging there starts no lookup and writes
  // nothing.
  EXPECT_EQ(window_->PendingLookups(), 0);
  EXPECT_EQ(QueryOf(kDomainQuery).result->toPlainText(), "");

  const QWidget* noMove[] = {Controls().pages, Get<QWidget>("透明标签1"),
                             QueryOf(kDomainQuery).input};
  for (const QWidget* w : noMove) {
    // The page container is pressed 10 pixels in from (3, 143), the other widgets at their
    // centres; each drag goes twice the threshold, so only the target decides whether a move is
    // asked for.
    const QPoint p = w == Controls().pages ? QPoint(3 + 10, 143 + 10) : CentreOf(w);
    QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {}, p);
    QTest::mouseMove(window_->windowHandle(), p + QPoint(drag * 2, drag * 2));
    QTest::mouseRelease(window_->windowHandle(), Qt::LeftButton, {},
                        p + QPoint(drag * 2, drag * 2));
  }
  EXPECT_EQ(systemMoves_, 4);  // the tab control's area, a text label and an edit box
}

TEST_F(WindowTest, MovesByHandWhenTheWindowManagerCannot) {
  // A system move that reports failure makes the window follow the mouse events by itself.
  WindowMover::SetSystemMove([](QWindow*) { return false; });
  const QPoint start = window_->pos();
  const QPoint grab(148, 120);  // between two captions
  // Events go straight to the window with the local position fixed at grab and the global position
  // shifted by drag, as a pointer moving (30, 20) would produce.
  auto send = [&](QEvent::Type type, QPoint drag, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, grab, window_->mapToGlobal(grab) + drag, button, held, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &e);
  };
  send(QEvent::MouseButtonPress, {}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {30, 20}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {30, 20}, Qt::LeftButton, Qt::NoButton);
  // The move may land after the events return, so the position is polled for up to 2 seconds and
  // printed on failure.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->pos() == start + QPoint(30, 20); }, 2000))
      << window_->pos().x() << "," << window_->pos().y();
}

// One row of the query table: the page to show, the label to press, the input box, the text typed
// into it, the result box and the expected text.
struct QueryCase {
  const char* name;
  int page;
  const char* label;
  const char* input;
  const char* typed;
  const char* result;
  const char* expected;
};

class QueryLabels : public WindowTest, public testing::WithParamInterface<QueryCase> {};

// The result box is pre-filled with "old text", so an exact match proves the lookup replaces the
// text rather than appending to it.
TEST_P(QueryLabels, RunTheirLookupAndWriteTheExactText) {
  const QueryCase& c = GetParam();
  window_->ShowPage(c.page);
  Get<TextEditBox>(c.result)->setPlainText("old text");
  Get<LineEditBox>(c.input)->setText(QString::fromUtf8(c.typed));
  Press(c.label);
  ASSERT_TRUE(WaitForLookups());
  QString expected = QString::fromUtf8(c.expected);
  // The table writes line breaks as CRLF; the box holds LF, so expected is converted in place
  // before the comparison.
  EXPECT_EQ(Get<TextEditBox>(c.result)->toPlainText(), expected.replace("\r\n", "\n"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryLabels,
    testing::Values(
        QueryCase{"Domain", 1, "asdas", "编辑框_网站域名", "example.com", "编辑框_信息1",
                  "所查域名：example.com\r\n\r\n所查IP：93.184.216.34\r\n\r\n"
                  "地理位置：美国 example.com"},
        QueryCase{"DomainEmpty", 1, "asdas", "编辑框_网站域名", "", "编辑框_信息1",
                  "请输入网站域名地址！"},
        QueryCase{"Ip", 1, "asdas1", "编辑框_IP查询", "8.8.8.8", "编辑框_信息2",
                  "所查IP：8.8.8.8\r\n\r\n地理位置：美国 8.8.8.8"},
        QueryCase{"IpOutsideGbk", 1, "asdas1", "编辑框_IP查询", "1😀", "编辑框_信息2",
                  "所查IP：1?\r\n\r\n地理位置：美国 1?"},
        QueryCase{"Fortune", 2, "asdas2", "编辑框_号码吉凶", "12345", "编辑框_信息3",
                  "[吉] 顺！\r\n\r\n好。"},
        QueryCase{"FortuneShort", 2, "asdas2", "编辑框_号码吉凶", "1234", "编辑框_信息3",
                  "错误,帐号不能少于5字数！"},
        QueryCase{"Freeze", 3, "asdas3", "编辑框_冻结", "10002", "编辑框_信息4",
                  "错误,你输入的QQ号不存在！"},
        QueryCase{"FreezeEmpty", 3, "asdas3", "编辑框_冻结", "", "编辑框_信息4", "请输入QQ帐号！"}),
    test::ByName());
// clang-format on

TEST_F(WindowTest, ALookupStartsWhenTheButtonGoesDown) {
  window_->ShowPage(1);
  Get<LineEditBox>("编辑框_IP查询")->setText("slow");
  // A long delay holds the lookup open so its pending state can be observed until releaseSlow lets
  // it through.
  services_.slowDelayMs = 60'000;  // held until released below
  QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {}, CentreOf("asdas1"));
  // The lookup is pending as soon as the button goes down, before any release.
  EXPECT_EQ(window_->PendingLookups(), 1);
  QTest::mouseRelease(window_->windowHandle(), Qt::LeftButton, {}, CentreOf("asdas1"));
  services_.releaseSlow = true;
  ASSERT_TRUE(WaitForLookups());

  // Requests served so far; a right-button press must not add to this count.
  const int served = services_.PageRequests();
  QTest::mousePress(window_->windowHandle(), Qt::RightButton, {}, CentreOf("asdas1"));
  EXPECT_EQ(window_->PendingLookups(), 0);  // the right button starts nothing
  // A short wait gives a wrongly started request time to reach the server before the count is
  // compared.
  QTest::qWait(100);
  EXPECT_EQ(services_.PageRequests(), served);
}

TEST_F(WindowTest, LookupsRunInOrderWhileTheWindowStaysResponsive) {
  window_->ShowPage(1);
  auto* input = Get<LineEditBox>("编辑框_IP查询");
  auto* result = Get<TextEditBox>("编辑框_信息2");
  QStringList written;
  // Every text the result box takes is recorded, so the number and order of writes can be
  // compared.
  QObject::connect(result, &QPlainTextEdit::textChanged, [&] { written << result->toPlainText(); });
  services_.slowDelayMs = 60'000;  // held until the checks below are done

  input->setText("slow-first");
  Press("asdas1");
  // The first press has already captured "slow-first", so changing the box now affects only the
  // second lookup.
  input->setText("second");  // the first press already took its input
  Press("asdas1");
  // A busy cursor is shown while lookups are pending.
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);

  // Navigation is handled even while both lookups wait on the held server.
  Press("按钮_号码吉凶");  // served at once, while the lookups wait on the server
  EXPECT_EQ(window_->CurrentPage(), 2);
  EXPECT_EQ(window_->PendingLookups(), 2);

  services_.releaseSlow = true;
  ASSERT_TRUE(WaitForLookups());
  // Exactly two writes, in press order, each carrying its own input.
  EXPECT_EQ(written, QStringList({"所查IP：slow-first\n\n地理位置：美国 slow-first",
                                  "所查IP：second\n\n地理位置：美国 second"}));
  // The override cursor is removed once the queue empties.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WindowTest, DigitsOnlyBoxesDropTypedLettersButTakePastes) {
  window_->ShowPage(2);
  auto* digits = Get<LineEditBox>("编辑框_号码吉凶");
  digits->setFocus();
  // Typing "12ab-3 x" keeps only digits and '-', giving "12-3": letters and spaces are dropped.
  QTest::keyClicks(digits, "12ab-3 x");
  EXPECT_EQ(digits->text(), "12-3");

  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("一2二"));
  // An input-method commit is filtered in the same way: only the "2" of the commit string is kept.
  QApplication::sendEvent(digits, &commit);
  EXPECT_EQ(digits->text(), "12-32");

  QApplication::clipboard()->setText("ab 9");
  // A paste goes in unfiltered, letters and space included.
  QTest::keyClick(digits, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(digits->text(), "12-32ab 9");
  QTest::keyClick(digits, Qt::Key_Backspace);
  // Backspace still edits normally after an unfiltered paste.
  EXPECT_EQ(digits->text(), "12-32ab ");

  window_->ShowPage(1);
  auto* normal = Get<LineEditBox>("编辑框_网站域名");
  normal->setFocus();
  QTest::keyClicks(normal, "ab-1.cn");
  // The same commit into a box without the digit filter keeps every character.
  QApplication::sendEvent(normal, &commit);
  EXPECT_EQ(normal->text(), QStringLiteral("ab-1.cn一2二"));
}

TEST_F(WindowTest, EveryInputBoxTakesAMegabytePaste) {
  // 1 << 20 is 1,048,576 characters.
  const QString huge(1 << 20, u'8');
  QApplication::clipboard()->setText(huge);
  for (const ControlRow& row : WindowLayout()) {
    if (row.kind != ControlKind::LineEdit) continue;
    auto* box = Get<LineEditBox>(row.name);
    box->clear();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // QLineEdit's default maximum length of 32767 would cut the paste, so each box must take the
    // whole megabyte.
    EXPECT_EQ(box->text().size(), huge.size()) << row.name;
  }
  window_->ShowPage(2);
  // The fortune box now holds a million digits, which its lookup rejects as longer than 11.
  Press("asdas2");
  ASSERT_TRUE(WaitForLookups());
  EXPECT_EQ(Get<TextEditBox>("编辑框_信息3")->toPlainText(),
            QStringLiteral("错误,帐号不能大于11字数！"));
}

TEST_F(WindowTest, HostileInputInEveryQueryBoxMakesOneRequestAndTheExactText) {
  // Holds URL separators, a percent escape, control characters, a CJK character and an emoji that
  // GBK cannot encode.
  const QString hostile = QStringLiteral("1&ip=2#x %41\x01\t你😀");
  // Encoding to GBK turns the emoji into '?'.
  const QString sent = QStringLiteral("1&ip=2#x %41\x01\t你?");  // what GBK can hold
  // The echoing service decodes %41 into 'A', while the query line shows the text as sent.
  const QString echoed = QStringLiteral("1&ip=2#x A\x01\t你?");  // the service decodes %41
  const struct {
    int page;
    const char *label, *input, *result;
    QString expected;
  } pages[] = {
      {1, "asdas", "编辑框_网站域名", "编辑框_信息1",
       "所查域名：" + sent + "\n\n所查IP：93.184.216.34\n\n地理位置：美国 " + echoed},
      {1, "asdas1", "编辑框_IP查询", "编辑框_信息2",
       "所查IP：" + sent + "\n\n地理位置：美国 " + echoed},
      {2, "asdas2", "编辑框_号码吉凶", "编辑框_信息3", QStringLiteral("错误,帐号不能大于11字数！")},
      {3, "asdas3", "编辑框_冻结", "编辑框_信息4", QStringLiteral("错误,你输入的QQ号不存在！")},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.input);
    window_->ShowPage(p.page);
    // setText bypasses the keystroke filter, so the digit boxes take the text whole.
    Get<LineEditBox>(p.input)->setText(hostile);  // as pasted: digit boxes filter only typing
    const int before = services_.PageRequests();
    Press(p.label);
    ASSERT_TRUE(WaitForLookups());
    EXPECT_EQ(Get<TextEditBox>(p.result)->toPlainText().toStdString(), p.expected.toStdString());
    // The fortune page rejects the input with no request; each other page makes exactly one, so
    // the separators never split the input into several requests.
    EXPECT_EQ(services_.PageRequests() - before, p.page == 2 ? 0 : 1);
  }
}

TEST_F(WindowTest, ManyQuickPressesAreServedInOrderByOneWorker) {
  // Counts this process's threads through /proc/self/task, which has one entry per thread.
  auto threads = [] {
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
  };
  window_->ShowPage(1);
  auto* input = Get<LineEditBox>("编辑框_IP查询");
  auto* result = Get<TextEditBox>("编辑框_信息2");
  QStringList written, expected;
  QObject::connect(result, &QPlainTextEdit::textChanged, [&] { written << result->toPlainText(); });
  const auto before = threads();
  for (int i = 0; i < 30; ++i) {
    input->setText(QString::number(i));
    Press("asdas1");
    expected << QStringLiteral("所查IP：%1\n\n地理位置：美国 %1").arg(i);
  }
  // Thirty presses add no threads: the lookups queue on the worker that already exists.
  EXPECT_EQ(threads(), before);  // the presses queue; they don't start threads
  // A longer limit covers thirty round trips.
  ASSERT_TRUE(WaitForLookups(30000));
  // The writes arrive in press order, 0 through 29.
  EXPECT_EQ(written, expected);
}

// Every control that takes a press or input: the labels with a handler and the edit boxes.
bool TakesPressOrInput(const ControlRow& row) {
  // The thirteen labels with press handlers: navigation, minimize and close, the four queries and
  // two others.
  static const std::set<std::string_view> pressable = {
      "按钮_首页",  "按钮_IP查询",   "按钮_号码吉凶", "按钮_冻结查询", "按钮_提取IP",
      "最小化程序", "关闭程序",      "asdas",         "asdas1",        "asdas2",
      "asdas3",     "sfsd1f56ds1f6", "按钮_一键提取"};
  // Every line and text edit box counts as taking input.
  return pressable.contains(row.name) || row.kind == ControlKind::LineEdit ||
         row.kind == ControlKind::TextEdit;
}

// True when any character lies in the CJK Unified Ideographs block, U+4E00 to U+9FFF.
bool HasChinese(const QString& s) {
  return std::any_of(s.begin(), s.end(),
                     [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

TEST_F(WindowTest, ScreenReadersHearAChineseNameAndDescriptionForEveryControlThatActs) {
  int named = 0;
  for (const ControlRow& row : WindowLayout()) {
    // Display-only controls are skipped here; one of them is checked by its text below.
    if (!TakesPressOrInput(row)) continue;
    SCOPED_TRACE(row.name);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Get<QWidget>(row.name));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(HasChinese(a->text(QAccessible::Name))) << a->text(QAccessible::Name).toStdString();
    EXPECT_TRUE(HasChinese(a->text(QAccessible::Description)));
    // Pressable labels must report the button role, not that of static text.
    if (row.kind == ControlKind::Label) {
      EXPECT_EQ(a->role(), QAccessible::Button);
    }
    ++named;
  }
  // The total is 13 pressable labels plus 13 edit boxes.
  EXPECT_EQ(named, 13 + 13);  // 13 pressable labels, 8 input and 5 result boxes
  auto name = [&](const char* control) {
    return QAccessible::queryAccessibleInterface(Get<QWidget>(control))->text(QAccessible::Name);
  };
  // The four query labels share one accessible name.
  for (const char* query : {"asdas", "asdas1", "asdas2", "asdas3"})
    EXPECT_EQ(name(query), "一键查询");
  EXPECT_EQ(name("按钮_冻结查询"), "冻结查询");
  EXPECT_EQ(name("关闭程序"), "关闭");
  // A label that only shows text reads as that text.
  EXPECT_EQ(
      QAccessible::queryAccessibleInterface(Get<QWidget>("透明标签9"))->text(QAccessible::Name),
      QStringLiteral("本功能在下个版本,即可使用,敬请期待！"));
}

TEST_F(WindowTest, AScreenReaderCanPressTheQueryButton) {
  window_->ShowPage(3);
  Get<LineEditBox>("编辑框_冻结")->setText("10002");
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Get<QWidget>("asdas3"));
  ASSERT_TRUE(button->actionInterface());
  // The accessibility press action runs the same lookup that a mouse press starts.
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(WaitForLookups());
  EXPECT_EQ(Get<TextEditBox>("编辑框_信息4")->toPlainText(),
            QStringLiteral("错误,你输入的QQ号不存在！"));
}

TEST_F(WindowTest, EnterInAnInputBoxRunsItsPagesQueryAndKeepsTheFocus) {
  window_->ShowPage(1);
  // Keyboard events in the test reach the focused box only in the active window.
  window_->activateWindow();
  auto* domain = Get<LineEditBox>("编辑框_网站域名");
  domain->setFocus();
  QTest::keyClicks(domain, "example.com");
  QTest::keyClick(domain, Qt::Key_Return);
  ASSERT_TRUE(WaitForLookups());
  EXPECT_EQ(Get<TextEditBox>("编辑框_信息1")->toPlainText(),
            QStringLiteral(
                "所查域名：example.com\n\n所查IP：93.184.216.34\n\n地理位置：美国 example.com"));
  EXPECT_TRUE(domain->hasFocus());
  // Enter runs only its own page's domain query; the IP query's result box stays empty.
  EXPECT_EQ(Get<TextEditBox>("编辑框_信息2")->toPlainText(), "");
}

TEST_F(WindowTest, TabReachesEveryInputBoxOfThePageShown) {
  window_->ShowPage(1);
  window_->activateWindow();
  // Tab moves focus only inside the active window, so the test waits for activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  Get<LineEditBox>("编辑框_网站域名")->setFocus();
  QStringList visited;
  for (int i = 0; i < 4; ++i) {
    // Each step records the focused widget before Tab is pressed: four entries in all.
    visited << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(visited,
            QStringList({"编辑框_网站域名", "编辑框_信息1", "编辑框_IP查询", "编辑框_信息2"}));
  // After the last box of page 1, focus wraps to the first; boxes of hidden pages are never
  // reached.
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "编辑框_网站域名");  // round again
}

struct ImeCase {
  const char* name;
  const char* box;
  int page;
  QString expected;
};

class InputMethod : public WindowTest, public testing::WithParamInterface<ImeCase> {};

TEST_P(InputMethod, CommitsChineseToNormalBoxesAndOnlyDigitsToDigitBoxes) {
  window_->ShowPage(GetParam().page);
  auto* box = Get<LineEditBox>(GetParam().box);
  box->setFocus();
  // A preedit string is shown while composing but is not part of the box's text.
  QInputMethodEvent composing(QStringLiteral("zhong"), {});
  QApplication::sendEvent(box, &composing);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("中文12-"));
  QApplication::sendEvent(box, &commit);
  // Digit boxes keep "12-" out of the commit "中文12-", while normal boxes keep all of it.
  EXPECT_EQ(box->text(), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Boxes, InputMethod,
    testing::Values(ImeCase{"Domain", "编辑框_网站域名", 1, QStringLiteral("中文12-")},
                    ImeCase{"Ip", "编辑框_IP查询", 1, QStringLiteral("中文12-")},
                    ImeCase{"Fortune", "编辑框_号码吉凶", 2, QStringLiteral("12-")},
                    ImeCase{"Freeze", "编辑框_冻结", 3, QStringLiteral("12-")}),
    test::ByName());
// clang-format on

TEST_F(WindowTest, ExtractionPageShowsOnlyItsNotice) {
  Press("按钮_提取IP");
  // The picture box that covers page 4 apart from its notice.
  auto* cover = Get<PictureBox>("图片框13");
  for (const char* hidden : {"编辑框_数量", "编辑框_端口", "编辑框_地区", "编辑框_开头",
                             "编辑框_IP", "按钮_一键提取", "透明标签5"}) {
    // childAt gives the topmost widget at each control's centre; it must be the cover or inside
    // it, so none of those controls can be clicked.
    QWidget* top = window_->childAt(CentreOf(hidden));
    EXPECT_TRUE(top == cover || cover->isAncestorOf(top)) << hidden;
  }
  EXPECT_EQ(Get<TransparentLabel>("透明标签9")->Text(),
            QStringLiteral("本功能在下个版本,即可使用,敬请期待！"));
  Press("编辑框_数量");
  // Pressing a covered edit box does not give it focus.
  EXPECT_FALSE(Get<LineEditBox>("编辑框_数量")->hasFocus());
}

TEST_F(WindowTest, LongResultsWrapAndScrollWithTheCaretWithoutScrollBars) {
  window_->ShowPage(1);
  auto* box = Get<TextEditBox>("编辑框_信息1");
  QStringList lines;
  for (int i = 0; i < 30; ++i) lines << QStringLiteral("第%1行").arg(i);
  // A 500-character line with no break points must be wrapped to fit.
  lines << QString(500, u'x');
  box->setPlainText(lines.join('\n'));
  // Processing events lets the layout settle before the scroll bars are checked.
  QApplication::processEvents();
  EXPECT_FALSE(box->verticalScrollBar()->isVisible());
  EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
  // A zero range shows that the long line wraps instead of widening the view.
  EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);  // the long line wraps
  box->setFocus();
  QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
  // The vertical scroll bar stays hidden, yet its value follows the caret down to the end.
  EXPECT_GT(box->verticalScrollBar()->value(), 0);  // the caret took the view along
}

}  // namespace
}  // namespace qirvo
