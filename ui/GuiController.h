#pragma once

#include <QObject>

#include "ui/PageId.h"

class CockpitAccess;
class QStackedWidget;

// Decides which screen of the page stack is shown: opens a page when the
// navigation table allows the move from the page on screen, goes back by
// the back table, and hands the key events to the screen on top. Pages are
// built on their first show by the controller's page factory. GUI thread
// only.
class GuiController : public QObject {
  Q_OBJECT
 public:
  // The race screen must already be the stack's widget 0.
  GuiController(QStackedWidget* stack, CockpitAccess* cockpit);

  int currentPageId() const;
  // The live camera view opened from the race screen stands for it.
  bool isVideoViewFromRace() const;
  // Set by some moves from the race screen, so that back returns to it.
  bool isEnteredFromRaceScreen() const;

  // Makes a page current without the navigation table, building it first if
  // needed, and prepares it.
  void showPage(int id);
  // Opens a page when the navigation table allows the move; otherwise does
  // nothing, or shows the start-up notice for the guarded moves.
  void goToPage(int id);
  // To the parent page of the one on screen, by the back table.
  void back();
  // Refills the page on top.
  void loadCurrentPage();

 public slots:
  void keyUpShort();
  void keyUpLong();
  void keyDownShort();
  void keyDownLong();

 private:
  template <typename Call>
  void deliverKey(Call call);
  void prepare(int id);
  void backTo(int id);
  void backToRaceOr(int id);

  int currentId_ = 0;
  int pageIndex_[PageId::kCount];
  QStackedWidget* stack_;
  CockpitAccess* cockpit_;
  bool enteredFromRaceScreen_ = false;
  // A key handler or a page preparation is running.
  bool busy_ = false;
};
