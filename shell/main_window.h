// SPDX-License-Identifier: MIT
// The skinned, frameless main window: its controls, pages, skins and the query presses.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/network.h"
#include "core/services.h"
#include "feed/slideshow.h"
#include "lookups/lookup.h"
#include "shell/controls/window_mover.h"
#include "shell/window_controls.h"

namespace qirvo {

class LookupWorker;
class OfflineAnswers;

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  using Lookup = std::function<LookupFunction>;

  MainWindow(Services services, std::shared_ptr<Network> network, QWidget* parent = nullptr);
  ~MainWindow() override;

  const WindowControls& Controls() const { return controls_; }
  // Any control by its name in the table; null for a name the table does not hold.
  QObject* ControlNamed(const QString& name) const { return byName_.value(name); }

  void ShowPage(int n);
  void SetSkin(int n);
  int Skin() const { return skin_; }
  int CurrentPage() const;
  void Minimise();
  int PendingLookups() const { return pendingLookups_; }

  // Runs once, when the window is first shown, before the user can act.
  void SetOnCreated(std::function<void(MainWindow&)> hook) { onCreated_ = std::move(hook); }
  // Wires the slideshow and starts it and the version check against the window's services.
  // Their downloads (the first use of the network) begin after the window's first frame.
  void StartFeed(SlidePeriods periods = {});
  // From now on the IP page answers from this machine and the QQ pages say they need the
  // network; the status line says so.
  void AnswerOffline(const std::shared_ptr<const OfflineAnswers>& answers);
  // The slideshow of the pictures the program carries, fetching nothing.
  void ShowBuiltInSlides(SlidePeriods periods = {});

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void mousePressEvent(QMouseEvent* e) override { mover_.Press(this, e); }
  void mouseMoveEvent(QMouseEvent* e) override { mover_.Move(e); }
  void mouseReleaseEvent(QMouseEvent*) override { mover_.Release(); }

 private:
  void OnWindowCreated();
  // Runs `work` right after the first frame is on screen (at once if it already is; a
  // moment after the window is shown if no frame comes, say on a hidden desktop).
  void AfterFirstFrame(std::function<void()> work);
  void RunAfterFirstFrame();
  void WireFrame();
  void WirePageKeys();
  void KeepFocusOutOfCoveredControls();
  void FocusFirstInput(int page);
  void WireQuery(int q);
  void RunQuery(int q);
  void LookupDone();

  Services services_;
  std::shared_ptr<Network> network_;
  QHash<QString, QObject*> byName_;
  WindowControls controls_;
  std::array<QPixmap, 5> skins_;
  int skin_ = -1;
  bool created_ = false;
  bool firstFrameDone_ = false;
  std::vector<std::function<void()>> afterFirstFrame_;
  int pendingLookups_ = 0;
  WindowMover mover_;
  std::function<void(MainWindow&)> onCreated_;
  std::unique_ptr<LookupWorker> worker_;
  std::array<Lookup, kQueryCount> lookups_;
};

}  // namespace qirvo
