/*
 * Each row is a horizontal line of labels in a vertical column, and its position in list_ is its
 * index. Every row is made by addRow, and entries are never erased, so an index stays valid as
 * long as the object lives. Later calls look the labels up by index, and the accessors turn an
 * index outside the rows into null. Neither the selected row nor the edit state is stored:
 * cursorRow reads the first from the width of the cursor labels and isEditing reads the second
 * from the colour of the value.
 */
#include "ui/PageRows.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

const char* const kNoCursorImage = ":gui/res/trasparente.png";
const char* const kCursorImage = ":gui/res/triangolino.png";

QFrame* gap(QWidget* page, int height) {
  auto* frame = new QFrame(page);
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFixedSize(PageRows::kFrameWidth, height);
  return frame;
}

// The two widths must stay different, because cursorRow recognises the selected row by the width
// set here.
void showCursor(QLabel* label, bool shown) {
  label->setPixmap(QPixmap(shown ? kCursorImage : kNoCursorImage));
  label->setFixedWidth(shown ? PageRows::kCursorWidth : PageRows::kNoCursorWidth);
}

}  // namespace

PageRows::PageRows(QWidget* page, QVBoxLayout* pageLayout, const QFont& font, int gapAbove, int gapBelow)
    : QObject(page), page_(page), rows_(new QVBoxLayout), font_(font) {
  rows_->setSpacing(0);
  if (gapAbove > 0) pageLayout->addWidget(gap(page, gapAbove));
  pageLayout->addLayout(rows_);
  if (gapBelow > 0) pageLayout->addWidget(gap(page, gapBelow));
}

int PageRows::addValueRow(const QString& caption, const QString& value) { return addRow(caption, &value); }

int PageRows::addLinkRow(const QString& caption) { return addRow(caption, nullptr); }

int PageRows::addRowWithValue(const QString& caption, QLabel* value) {
  // addRow takes a non-null text pointer as the sign of a value row. The text itself is not read
  // there when a label is passed along.
  const QString text = value->text();
  return addRow(caption, &text, value);
}

// A null value makes a link row with a caption 745 wide; otherwise the caption is 545 and the
// value 200, which adds up to the same 745. A valueLabel passed in takes the place of a new label.
int PageRows::addRow(const QString& caption, const QString* value, QLabel* valueLabel) {
  auto* line = new QHBoxLayout;
  line->setAlignment(Qt::AlignLeft);
  Row row{new QLabel(page_), new QLabel(caption, page_), nullptr, line};
  showCursor(row.cursor, false);
  row.caption->setFont(font_);
  row.caption->setFixedWidth(value != nullptr ? kCaptionWidth : kWideCaptionWidth);
  line->addWidget(row.cursor);
  line->addWidget(row.caption);
  if (value != nullptr) {
    row.value = valueLabel != nullptr ? valueLabel : new QLabel(*value, page_);
    row.value->setFont(font_);
    row.value->setFixedWidth(kValueWidth);
    row.value->setAlignment(Qt::AlignRight);
    line->addWidget(row.value);
  }
  // This also makes the column the parent of the line, which hideRow relies on to find the column
  // again.
  rows_->addLayout(line);
  list_.push_back(row);
  return count() - 1;
}

void PageRows::addToRow(int row, QWidget* widget) {
  if (!isRow(row)) return;
  list_[row].line->addWidget(widget);
}

void PageRows::addOverlay(int row, QLabel* label) {
  QLabel* value = valueLabel(row);
  if (value == nullptr) return;
  QBoxLayout* line = list_[row].line;
  // The value and the overlay share one grid cell in the value's place.
  const int at = line->indexOf(value);
  // Only the layout item goes; the label itself lives on and can be put into the grid. The
  // position has to be read before this, since afterwards the line no longer knows the label.
  line->removeWidget(value);
  auto* cell = new QGridLayout;
  cell->setContentsMargins(0, 0, 0, 0);
  cell->addWidget(value, 0, 0, Qt::AlignLeft);
  cell->addWidget(label, 0, 0, Qt::AlignRight);
  label->setFont(font_);
  label->setAlignment(Qt::AlignRight);
  line->insertLayout(at, cell);
}

void PageRows::continueIn(QBoxLayout* layout) {
  // The earlier column stays in the layout it was added to; only the target for new rows and lines
  // changes.
  rows_ = new QVBoxLayout;
  rows_->setSpacing(0);
  layout->addLayout(rows_);
}

void PageRows::addLine(QWidget* widget) { rows_->addWidget(widget); }

int PageRows::count() const { return static_cast<int>(list_.size()); }

bool PageRows::isRow(int row) const { return row >= 0 && row < count(); }

void PageRows::setRowCursor(int row) {
  // Clearing every row first leaves at most one triangle, and an index such as -1 leaves none.
  for (const Row& r : list_) showCursor(r.cursor, false);
  if (isRow(row)) showCursor(list_[row].cursor, true);
}

int PageRows::cursorRow() const {
  for (int i = 0; i < count(); ++i) {
    // setFixedWidth sets the maximum width at once, so this holds even before the page has been
    // laid out.
    if (list_[i].cursor->maximumWidth() == kCursorWidth) return i;
  }
  return -1;
}

int PageRows::step(int row, int by) const {
  const int n = count();
  // Without rows the modulo below would divide by zero.
  if (n == 0) return 0;
  // From outside the rows, the first step lands on the last (up) or the first (down).
  int next = row < 0 || row >= n ? (by < 0 ? n : -1) : row;
  for (int i = 0; i < n; ++i) {
    // Adding n keeps the operand from going negative. With 5 rows, up from row 0 is (0 - 1 + 5) %
    // 5 = 4, and down from row 4 is (4 + 1 + 5) % 5 = 0. The outside starts give (5 - 1 + 5) % 5 =
    // 4 and (-1 + 1 + 5) % 5 = 0.
    next = (next + by + n) % n;
    if (list_[next].shown) return next;
  }
  // After n tries every row has been seen and all are hidden, so the caller gets its own row back.
  return row;
}

int PageRows::selectAbove(int row) {
  const int above = step(row, -1);
  setRowCursor(above);
  return above;
}

int PageRows::selectBelow(int row) {
  const int below = step(row, 1);
  setRowCursor(below);
  return below;
}

void PageRows::hideRow(int row) {
  if (!isRow(row) || !list_[row].shown) return;
  Row& r = list_[row];
  r.shown = false;
  // Its column, which need not be the last one begun.
  if (auto* column = qobject_cast<QLayout*>(r.line->parent())) column->removeItem(r.line);
  for (QLabel* label : {r.cursor, r.caption, r.value}) {
    // Link rows have no value label.
    if (label == nullptr) continue;
    // The labels are children of the page, not of the line, so taking the line out of its column
    // would not make them disappear.
    r.line->removeWidget(label);
    label->hide();
  }
}

bool PageRows::isShown(int row) const { return isRow(row) && list_[row].shown; }

void PageRows::setEditing(int row, bool editing) {
  QLabel* label = valueLabel(row);
  if (label == nullptr) return;
  QPalette palette = label->palette();
  // Without a colour group, setColor changes all groups, so isEditing finds the same colour
  // whether or not the window is active.
  palette.setColor(QPalette::WindowText, editing ? Qt::yellow : Qt::white);
  label->setPalette(palette);
}

bool PageRows::isEditing(int row) const {
  const QLabel* label = valueLabel(row);
  return label != nullptr && label->palette().color(QPalette::WindowText) == QColor(Qt::yellow);
}

void PageRows::setCaption(int row, const QString& text) {
  if (isRow(row)) list_[row].caption->setText(text);
}

void PageRows::setValue(int row, const QString& text) {
  if (QLabel* label = valueLabel(row)) label->setText(text);
}

QString PageRows::caption(int row) const { return isRow(row) ? list_[row].caption->text() : QString(); }

QString PageRows::value(int row) const {
  const QLabel* label = valueLabel(row);
  return label != nullptr ? label->text() : QString();
}

QLabel* PageRows::cursorLabel(int row) const { return isRow(row) ? list_[row].cursor : nullptr; }

QLabel* PageRows::captionLabel(int row) const { return isRow(row) ? list_[row].caption : nullptr; }

QLabel* PageRows::valueLabel(int row) const { return isRow(row) ? list_[row].value : nullptr; }
