#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <vector>

class QBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// The rows of a menu or settings page: per row a cursor, a caption and, on
// value rows, a right-aligned value. The page keeps the selected row and
// its edit state; this draws them. A child of the page, found by tests
// with findChild<PageRows*>().
class PageRows : public QObject {
  Q_OBJECT
 public:
  static constexpr int kFrameWidth = 780;
  static constexpr int kCaptionWidth = 545;
  static constexpr int kWideCaptionWidth = 745;
  static constexpr int kValueWidth = 200;
  static constexpr int kCursorWidth = 22;
  static constexpr int kNoCursorWidth = 25;

  // Adds to the page's layout an empty frame gapAbove px high (none when 0),
  // the rows, and an empty frame gapBelow px high (none when 0).
  PageRows(QWidget* page, QVBoxLayout* pageLayout, const QFont& font, int gapAbove, int gapBelow);

  // Each returns the new row's index.
  int addValueRow(const QString& caption, const QString& value = QString());
  // A link or action row: no value column, a wider caption.
  int addLinkRow(const QString& caption);
  // A value row whose value is a label of the page's own (an editable
  // label), given the rows' font, width and alignment like any value.
  int addRowWithValue(const QString& caption, QLabel* value);
  // A further widget at the end of a row (a second value).
  void addToRow(int row, QWidget* widget);
  // A label in the same place as the row's value, their right edges
  // together: a field that stands in for the value in some layouts.
  void addOverlay(int row, QLabel* label);
  // Rows added from now on go into a new column placed in the layout (rows
  // split around other widgets); the numbering goes on.
  void continueIn(QBoxLayout* layout);
  // A widget of its own after the rows added so far, also before the first.
  void addLine(QWidget* widget);

  int count() const;

  // A row that an edition leaves out: it keeps its index, so the others keep
  // theirs, but it leaves the page's layout, shows nothing and browsing
  // passes over it.
  void hideRow(int row);
  bool isShown(int row) const;

  // The triangle on that row, none on the others; none at all for an index
  // outside the rows.
  void setRowCursor(int row);
  // The row showing the triangle, -1 when none does.
  int cursorRow() const;

  // Browsing with wrap-around over the rows shown: the row above the first
  // is the last and the row below the last is the first. Each moves the
  // cursor there and returns the new row.
  int selectAbove(int row);
  int selectBelow(int row);

  // Yellow value while it is edited, white otherwise.
  void setEditing(int row, bool editing);
  bool isEditing(int row) const;

  void setCaption(int row, const QString& text);
  void setValue(int row, const QString& text);
  QString caption(int row) const;
  QString value(int row) const;

  QLabel* cursorLabel(int row) const;
  QLabel* captionLabel(int row) const;
  // Null on link and action rows.
  QLabel* valueLabel(int row) const;

 private:
  struct Row {
    QLabel* cursor;
    QLabel* caption;
    QLabel* value;
    QBoxLayout* line;
    bool shown = true;
  };
  int addRow(const QString& caption, const QString* value, QLabel* valueLabel = nullptr);
  bool isRow(int row) const;
  int step(int row, int by) const;

  QWidget* page_;
  QVBoxLayout* rows_;
  QFont font_;
  std::vector<Row> list_;
};
