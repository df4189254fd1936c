/*
 * The helpers keep no state of their own and change widgets that a page or its PageRows already
 * has. Those that work on a row reach its labels through captionLabel and valueLabel, which give
 * null for an index outside the rows, so a bad index changes nothing. The row spacing needs a
 * search through the page's layouts, because PageRows does not hand out its column. The browsing
 * and step helpers are plain arithmetic, and the caller stores the result.
 */
#include "ui/PagePattern.h"

#include <QBoxLayout>
#include <QCursor>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include "core/Style.h"
#include "ui/PageRows.h"

namespace PagePattern {

namespace {

// The layout that holds the widget directly, searched from root down.
QLayout* layoutHolding(QLayout* root, QWidget* widget) {
  // An item that holds a widget has no layout, so the recursion below arrives here with null and
  // goes no deeper.
  if (root == nullptr) return nullptr;
  if (root->indexOf(widget) >= 0) return root;
  for (int i = 0; i < root->count(); ++i) {
    if (QLayout* found = layoutHolding(root->itemAt(i)->layout(), widget)) return found;
  }
  return nullptr;
}

// The rows' own vertical layout: the parent of the first row's line.
QBoxLayout* rowsLayout(PageRows& rows) {
  QLabel* caption = rows.captionLabel(0);
  if (caption == nullptr) return nullptr;
  QLayout* line = layoutHolding(caption->parentWidget()->layout(), caption);
  // addLayout made the column the parent of the line, so one step up from row 0 reaches it. After
  // continueIn this is still the first column, and the later ones keep their spacing. With row 0
  // hidden, its caption is in no layout and the result is null.
  return line != nullptr ? qobject_cast<QBoxLayout*>(line->parent()) : nullptr;
}

}  // namespace

void setBackground(QWidget* page, const QString& image) { setBackground(page, QPixmap(image)); }

void setBackground(QWidget* page, const QPixmap& picture) {
  QPalette palette = page->palette();
  palette.setBrush(QPalette::All, page->backgroundRole(), QBrush(picture));
  page->setPalette(palette);
}

void setRowWidths(PageRows& rows, int row, int captionWidth, int valueWidth) {
  if (QLabel* caption = rows.captionLabel(row); caption != nullptr && captionWidth >= 0) {
    caption->setFixedWidth(captionWidth);
  }
  if (QLabel* value = rows.valueLabel(row); value != nullptr && valueWidth >= 0)
    value->setFixedWidth(valueWidth);
}

void setRowSpacing(PageRows& rows, int spacing) {
  if (QBoxLayout* layout = rowsLayout(rows)) layout->setSpacing(spacing);
}

QLabel* addSeparator(PageRows& rows, QWidget* page, const QString& text, int width, const QFont& font) {
  auto* label = new QLabel(text, page);
  label->setFont(font);
  label->setFixedWidth(width);
  rows.addLine(label);
  return label;
}

QFont fittingFont(const QFont& font, const QString& text, int width) {
  QFont f = font;
  // A font sized in points has a pixelSize of -1, so the loop is skipped and the font comes back
  // unchanged. From 12 the sizes tried are 12, 11, 10 and 9, and 9 is kept even when the text is
  // still too wide.
  for (int pixels = font.pixelSize(); pixels > 8; --pixels) {
    f.setPixelSize(pixels);
    if (QFontMetrics(f).horizontalAdvance(text) <= width) break;
  }
  return f;
}

void setTextColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::All, QPalette::WindowText, colour);
  label->setPalette(palette);
}

// With first 2 and last 5, row 4 gives 3, row 2 wraps to 5, and row 9, outside the range, also
// gives 5.
int rowAbove(int row, int first, int last) { return row <= first || row > last ? last : row - 1; }

int rowBelow(int row, int first, int last) { return row >= last || row < first ? first : row + 1; }

int increased(int value, int maximum) { return value < maximum ? value + 1 : value; }

int decreased(int value, int minimum) { return value > minimum ? value - 1 : value; }

void ensureBlankCursor() {
  const QCursor* cursore = QGuiApplication::overrideCursor();
  // Each setOverrideCursor call pushes onto a stack that needs as many restores, hence the test of
  // the shape before pushing.
  if (cursore == nullptr || cursore->shape() != Qt::BlankCursor)
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
}

QDialog* showConfirmation(QWidget* page, QDialog* previous, const QString& text) {
  if (previous != nullptr) {
    // Hidden at once, because deleteLater destroys the box only when control is back in the event
    // loop.
    previous->hide();
    previous->deleteLater();
  }
  auto* box = new QDialog(page, Qt::CustomizeWindowHint);
  box->setFont(font26Bold);
  box->setPalette(paletteHighlightBlack);
  auto* layout = new QVBoxLayout;
  layout->addWidget(new QLabel(text, box));
  box->setLayout(layout);
  box->show();
  // Showing a new window can take activation and focus away, so both are given back to the page.
  page->activateWindow();
  page->setFocus(Qt::OtherFocusReason);
  return box;
}

}  // namespace PagePattern
