// SPDX-License-Identifier: MIT
// Typed handles to the controls that code acts on, filled once from the window's table.
#pragma once

#include <QHash>
#include <QString>
#include <array>

class QObject;

namespace qirvo {

class LineEditBox;
class PageContainer;
class PeriodTimer;
class PictureBox;
class TextEditBox;
class TransparentLabel;

// One page's query: the label pressed, the box read and the box written.
struct QueryControls {
  TransparentLabel* press;
  LineEditBox* input;
  TextEditBox* result;
};

enum Query { kDomainQuery, kIpQuery, kFortuneQuery, kFreezeQuery, kQueryCount };

struct WindowControls {
  std::array<TransparentLabel*, 5> navigation;  // one caption per page, in page order
  TransparentLabel* minimise;
  TransparentLabel* close;
  PageContainer* pages;
  TransparentLabel* status;
  std::array<QueryControls, kQueryCount> queries;
  PictureBox* slideFrame;
  TransparentLabel* slideLink;
  TransparentLabel* slideLoading;
  PeriodTimer* slideTimer;
  PictureBox* extractionCover;  // page 4's notice, over controls of a later version

  // Where the keyboard goes when `page` is shown: its first input box, or none.
  LineEditBox* FirstInput(int page) const;

  // Every handle filled from the controls built by name; a name missing from the table,
  // or a control of another kind, ends the program at once with a message naming it.
  static WindowControls From(const QHash<QString, QObject*>& byName);
};

}  // namespace qirvo
