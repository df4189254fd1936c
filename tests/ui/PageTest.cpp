/*
 * Checks the common page frame, its rows and the way keys act on them, using a small settings page
 * written here. Keys pressed through the fixture go to the controller and on to the page on top,
 * which either browses its rows or edits the selected value. Edits stay in a working copy until UP
 * long outside editing saves them and goes back. Geometry checks need the stack shown and pending
 * events processed, which the fixture's SetUp and openSample take care of.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Edition.h"
#include "core/Style.h"
#include "tests/support/PageFixture.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"
#include "ui/WarningText.h"

namespace {

// A settings page built by the page pattern: three value rows 0..9 and a
// link row to page 51, a hint line, save and back on UP long.
class SamplePage : public Page {
 public:
  static constexpr int kValues = 3;
  // Rows are numbered in the order they are added, so the link row, added after values 0 to 2,
  // gets index 3.
  static constexpr int kLinkRow = 3;

  SamplePage(QWidget* parent, GuiController* controller)
      : Page(QStringLiteral("Prova"), controller, parent),
        rows(new PageRows(this, layout, font26Bold, 5, 60)) {
    for (int i = 0; i < kValues; ++i) rows->addValueRow(QString("Valore %1").arg(i + 1));
    rows->addLinkRow(QStringLiteral("Opzioni"));
    hint = addHint(QStringLiteral("Premere Dn a lungo per selezionare, Up a lungo per uscire"));
    // Must follow the adding of the rows, since loading writes the values into their labels.
    // Called from the constructor, it runs this class's own version, which is the one wanted.
    loadPageData();
    rows->setRowCursor(0);
  }

  void handleKeyUpShort() override {
    if (editState == 0) {
      currentRow = rows->selectAbove(currentRow);
    } else {
      // Editing can begin only on a value row, which keeps currentRow within the array here. The
      // value stops at 9 going up and at 0 going down, without wrapping.
      values[currentRow] = std::min(values[currentRow] + 1, 9);
      refresh();
    }
  }
  void handleKeyDownShort() override {
    if (editState == 0) {
      currentRow = rows->selectBelow(currentRow);
    } else {
      values[currentRow] = std::max(values[currentRow] - 1, 0);
      refresh();
    }
  }
  // Ignored while a value is being edited. On the link row it opens the other page and returns
  // before editState changes, so that row never enters editing and the cursor is still on it when
  // the user comes back.
  void handleKeyDownLong() override {
    if (editState != 0) return;
    if (currentRow == kLinkRow) {
      controller->goToPage(PageId::kEndurancePage);
      return;
    }
    editState = 1;
    rows->setEditing(currentRow, true);
  }
  // Works in two steps: the first press while editing only ends the editing, and the next one
  // saves and leaves. The cursor is reset before back() because the page object is kept and shown
  // again later.
  void handleKeyUpLong() override {
    if (editState == 1) {
      editState = 0;
      rows->setEditing(currentRow, false);
      return;
    }
    savePageData();
    currentRow = 0;
    rows->setRowCursor(currentRow);
    controller->back();
  }
  // Overwrites the working copy with the stored values, so edits that were not saved are lost each
  // time the page is shown.
  void loadPageData() override {
    std::copy(std::begin(stored), std::end(stored), std::begin(values));
    refresh();
  }
  void savePageData() override {
    std::copy(std::begin(values), std::end(values), std::begin(stored));
    ++saves;
  }

  PageRows* rows;
  QLabel* hint;
  int currentRow = 0;
  int editState = 0;
  // The working copy that the keys change and the rows show. It reaches stored only through
  // savePageData.
  int values[kValues] = {};
  int stored[kValues] = {4, 5, 6};
  int saves = 0;

 private:
  void refresh() {
    // Stops before the link row, which has no value label.
    for (int i = 0; i < kValues; ++i) rows->setValue(i, QString::number(values[i]));
  }
};

// The bare page, titled or not.
class BarePage : public Page {
 public:
  BarePage(QWidget* parent, GuiController* controller, const QString& title)
      : Page(title, controller, parent) {}
  // Uses the base constructor without a title, which leaves the title label null and the layout
  // empty.
  BarePage(QWidget* parent, GuiController* controller) : Page(controller, parent) {}
  void handleKeyUpShort() override {}
  void handleKeyUpLong() override {}
  void handleKeyDownShort() override {}
  void handleKeyDownLong() override {}
  void loadPageData() override {}
  void savePageData() override {}
  QVBoxLayout* pageLayout() const { return layout; }
  QLabel* titleLabel() const { return title; }
};

class PageTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    registerPage<SamplePage>(PageId::kOpzioniPage);
    standIns();
    stack->show();
  }
  // Gives nullptr when another page is on top, so callers can tell whether the sample page was
  // really opened.
  SamplePage* sample() const { return dynamic_cast<SamplePage*>(top()); }
  // The sample page on top, from the main menu, laid out.
  SamplePage* openSample() {
    open(PageId::kMenuPage);
    // The data logger opens no page by navigation: only the controller shows one.
    if (Edition::dataLogger)
      open(PageId::kOpzioniPage);
    else
      controller->goToPage(PageId::kOpzioniPage);
    // Layouts are computed when events are processed. Without this the positions and widths read
    // by the tests could still be those from before the layout.
    QApplication::processEvents();
    return sample();
  }
};

// An item that holds a nested layout has no widget, so its own rectangle is used instead.
QRect placeOf(QLayoutItem* item) {
  return item->widget() != nullptr ? item->widget()->geometry() : item->geometry();
}

TEST_F(PageTest, ATitledPageShowsGapTitleGapRuleThenItsRows) {
  SamplePage* page = openSample();
  ASSERT_NE(page, nullptr);
  // The qualified call is needed because the page has a member named layout that hides the QWidget
  // function.
  QLayout* layout = page->QWidget::layout();
  ASSERT_NE(layout, nullptr);
  // Seven is the least that fits: items 0 to 3 form the heading, item 5 is read below as the rows,
  // and the hint comes last.
  ASSERT_GE(layout->count(), 7);

  auto* above = qobject_cast<QFrame*>(layout->itemAt(0)->widget());
  auto* title = qobject_cast<QLabel*>(layout->itemAt(1)->widget());
  auto* below = qobject_cast<QFrame*>(layout->itemAt(2)->widget());
  auto* rule = qobject_cast<QLabel*>(layout->itemAt(3)->widget());
  ASSERT_TRUE(above && title && below && rule);
  for (QFrame* gap : {above, below}) {
    EXPECT_EQ(gap->size(), QSize(780, 3));
    EXPECT_EQ(gap->frameShape(), QFrame::NoFrame);
  }
  EXPECT_EQ(title->text(), "Prova");
  EXPECT_TRUE(title->alignment() & Qt::AlignRight);
  EXPECT_EQ(title->font().pixelSize(), 40);
  EXPECT_TRUE(title->font().bold());
  EXPECT_TRUE(title->font().italic());

  // Top to bottom, each below the one before.
  const QRect rows = placeOf(layout->itemAt(5));
  const int order[] = {above->geometry().top(),
                       title->geometry().top(),
                       below->geometry().top(),
                       rule->geometry().top(),
                       rows.top(),
                       page->hint->geometry().top()};
  // is_sorted also accepts equal positions, so the comparisons that follow check separately that
  // the heading parts and the first row do not overlap.
  EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order))) << order[0] << " " << order[1];
  EXPECT_GE(title->geometry().top(), above->geometry().bottom());
  EXPECT_GE(below->geometry().top(), title->geometry().bottom());
  EXPECT_GE(page->rows->captionLabel(0)->geometry().top(), rule->geometry().bottom());
  EXPECT_EQ(layout->itemAt(layout->count() - 1)->widget(), page->hint);
  EXPECT_TRUE(page->autoFillBackground());
  EXPECT_EQ(page->size(), QSize(800, 480));
}

TEST_F(PageTest, AnUntitledPageShowsOnlyWhatItAdds) {
  cockpit->registerPage(PageId::kNeroPage, [this](QStackedWidget* parent) -> QWidget* {
    return new BarePage(parent, controller.get());
  });
  open(PageId::kNeroPage);
  auto* page = dynamic_cast<BarePage*>(top());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->QWidget::layout(), page->pageLayout());
  EXPECT_EQ(page->pageLayout()->count(), 0);
  EXPECT_EQ(page->titleLabel(), nullptr);
  EXPECT_TRUE(page->findChildren<QWidget*>().isEmpty());
  EXPECT_TRUE(page->autoFillBackground());
  // Setting a title on an untitled page must do nothing; in particular it must not create a label,
  // which the child search would find.
  page->setTitle("Nessuno");  // no title to set
  EXPECT_TRUE(page->findChildren<QWidget*>().isEmpty());
}

TEST_F(PageTest, SetTitleChangesTheTitle) {
  // Built directly instead of through the factory. Although it has the stack as parent, it is a
  // local object and is destroyed first, which takes it off the parent's list of children.
  BarePage page(stack.get(), controller.get(), "Prima");
  page.setTitle("Dopo");
  EXPECT_EQ(page.titleLabel()->text(), "Dopo");
}

TEST_F(PageTest, RowsCaptionsAndValues) {
  PageRows* rows = openSample()->rows;
  ASSERT_EQ(rows, this->rows());
  ASSERT_EQ(rows->count(), 4);
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    const bool valueRow = row < SamplePage::kValues;
    // A link row has no value beside it, so its caption takes both widths: 545 + 200 = 745.
    EXPECT_EQ(rows->captionLabel(row)->width(), valueRow ? 545 : 745);
    EXPECT_EQ(rows->captionLabel(row)->font().pixelSize(), 26);
    ASSERT_EQ(rows->valueLabel(row) != nullptr, valueRow);
    if (valueRow) {
      EXPECT_EQ(rows->valueLabel(row)->width(), 200);
      EXPECT_TRUE(rows->valueLabel(row)->alignment() & Qt::AlignRight);
      EXPECT_EQ(rows->valueLabel(row)->font(), rows->captionLabel(row)->font());
      // Cursor, caption and value side by side.
      EXPECT_LT(rows->cursorLabel(row)->x(), rows->captionLabel(row)->x());
      EXPECT_LT(rows->captionLabel(row)->x(), rows->valueLabel(row)->x());
    }
  }
  EXPECT_EQ(rows->caption(1), "Valore 2");
  EXPECT_EQ(rows->value(1), "5");
  EXPECT_EQ(rows->value(SamplePage::kLinkRow), "");
  // An index past the last row gives an empty text instead of failing.
  EXPECT_EQ(rows->caption(9), "");
}

TEST_F(PageTest, SetRowCursor) {
  PageRows* rows = openSample()->rows;
  const struct {
    int row;
    // Rows 4, 100 and -1 do not exist, so they leave no row selected and cursorRow() gives -1. No
    // row index equals -1, so the loop then expects the unselected width on every row.
    int shown;
  } cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, -1}, {100, -1}, {-1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    rows->setRowCursor(c.row);
    EXPECT_EQ(rows->cursorRow(), c.shown);
    for (int row = 0; row < rows->count(); ++row) {
      EXPECT_EQ(rows->cursorLabel(row)->maximumWidth(), row == c.shown ? 22 : 25);
    }
  }
}

// The pattern driven by keys through the page controller.
TEST_F(PageTest, BrowsingWrapsAround) {
  openSample();
  upShort();
  EXPECT_EQ(rows()->cursorRow(), 3);
  downShort();
  EXPECT_EQ(rows()->cursorRow(), 0);
  downShort();
  downShort();
  EXPECT_EQ(rows()->cursorRow(), 2);
}

// A row left out keeps its index: browsing passes over it both ways, and it
// shows nothing and stands in no layout.
TEST_F(PageTest, ARowLeftOutIsPassedOver) {
  PageRows* rows = openSample()->rows;
  // Taken before the row is hidden. The new position can be compared only after events are
  // processed, when the layout has closed the gap.
  const int altezza = rows->captionLabel(2)->y();
  rows->hideRow(1);
  EXPECT_FALSE(rows->isShown(1));
  EXPECT_TRUE(rows->isShown(0));
  EXPECT_EQ(rows->count(), 4);
  EXPECT_TRUE(rows->captionLabel(1)->isHidden());
  EXPECT_TRUE(rows->valueLabel(1)->isHidden());
  QApplication::processEvents();
  EXPECT_LT(rows->captionLabel(2)->y(), altezza) << "the rows below move up";
  // With row 1 hidden, going down from 0 lands on 2. A start outside the rows counts as standing
  // just beyond the end: down gives the first row shown, up gives the last.
  const struct {
    const char* what;
    int from;
    bool below;
    int to;
  } cases[] = {
      {"down over it", 0, true, 2},       {"up over it", 2, false, 0},
      {"down from the last", 3, true, 0}, {"up from the first", 0, false, 3},
      {"down from outside", -1, true, 0}, {"up from outside", 9, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.below ? rows->selectBelow(c.from) : rows->selectAbove(c.from), c.to);
    EXPECT_EQ(rows->cursorRow(), c.to);
  }
  // Now only rows 0 and 2 are shown, so wrapping must use the last row shown and not the last
  // index.
  rows->hideRow(3);
  EXPECT_EQ(rows->selectBelow(2), 0) << "the last row shown wraps to the first";
  EXPECT_EQ(rows->selectAbove(0), 2);
}

TEST_F(PageTest, EditingAValueAndLeaving) {
  SamplePage* page = openSample();
  downShort();
  downLong();  // edit "Valore 2"
  EXPECT_TRUE(rows()->isEditing(1));
  // A Qt palette holds a separate colour for each group. Were only the active one changed, the
  // edited value would lose its yellow whenever the window is inactive or disabled.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    EXPECT_EQ(rows()->valueLabel(1)->palette().color(group, QPalette::WindowText), QColor(Qt::yellow));
  }
  EXPECT_FALSE(rows()->isEditing(0));
  // The value starts at 5, so four presses reach 9 and the fifth must change nothing.
  upShort();
  upShort();
  upShort();
  upShort();
  upShort();
  EXPECT_EQ(rows()->value(1), "9");  // stops at the maximum
  upLong();                          // leaves edit only
  EXPECT_EQ(current(), PageId::kOpzioniPage);
  EXPECT_FALSE(rows()->isEditing(1));
  EXPECT_EQ(rows()->valueLabel(1)->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(page->saves, 0);

  upLong();  // saves and goes back to the parent page
  EXPECT_EQ(page->saves, 1);
  EXPECT_EQ(page->stored[1], 9);
  EXPECT_EQ(current(), PageId::kMenuPage);
  EXPECT_EQ(rows(), nullptr);

  // Next time it opens on its first row with the stored values.
  if (Edition::dataLogger)
    open(PageId::kOpzioniPage);
  else
    controller->goToPage(PageId::kOpzioniPage);
  EXPECT_EQ(rows()->cursorRow(), 0);
  EXPECT_EQ(rows()->value(1), "9");
}

TEST_F(PageTest, ALinkRowOpensItsTarget) {
  if (Edition::dataLogger) GTEST_SKIP() << "no navigation in the data logger";
  openSample();
  // UP from the first row wraps to the link row, index 3, which is the shortest way to it.
  upShort();
  downLong();
  EXPECT_EQ(current(), PageId::kEndurancePage);
  upLong();
  EXPECT_EQ(current(), PageId::kEndurancePage);  // a stand-in: it does not go back by itself
  controller->back();
  EXPECT_EQ(current(), PageId::kOpzioniPage);
  // Following a link skips the reset done by UP long, so the page returns with the cursor where it
  // was left.
  EXPECT_EQ(rows()->cursorRow(), SamplePage::kLinkRow);
  EXPECT_FALSE(rows()->isEditing(SamplePage::kLinkRow));
}

TEST_F(PageTest, TheHintLine) {
  QLabel* hint = openSample()->hint;
  EXPECT_EQ(hint->font().pixelSize(), 20);
  EXPECT_TRUE(hint->font().bold());
  EXPECT_TRUE(hint->font().italic());
  EXPECT_EQ(hint->alignment(), Qt::AlignCenter);
}

TEST(WarningTextTest, TheWarningForm) {
  // The whole text is compared, because the tags give the heading its colour and the line break.
  // The caller's message is placed unchanged between the break and the closing tag.
  EXPECT_EQ(warningText("Chiavetta non accessibile"),
            "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Chiavetta non accessibile</P>");
}

}  // namespace
