#pragma once

#include <QColor>
#include <QString>

class PageRows;
class QDialog;
class QFont;
class QLabel;
class QPixmap;
class QWidget;

// What menu and settings pages repeat beyond their rows: the background
// picture, rows of their own widths or spacing, a separator line between
// rows, the colour of a caption, browsing over a range of rows, value steps
// that stop at a limit, and the confirmation box.
namespace PagePattern {

// The picture as the brush of the page's background role, all colour groups.
void setBackground(QWidget* page, const QString& image);
void setBackground(QWidget* page, const QPixmap& picture);

// A row's caption and value widths; a negative width keeps the row's own.
void setRowWidths(PageRows& rows, int row, int captionWidth, int valueWidth = -1);
// The spacing between the rows.
void setRowSpacing(PageRows& rows, int spacing);
// A line without cursor after the rows added so far.
QLabel* addSeparator(PageRows& rows, QWidget* page, const QString& text, int width, const QFont& font);

// The font, or a smaller one of it, in which the whole text fits the width
// (a long network name shown whole).
QFont fittingFont(const QFont& font, const QString& text, int width);

// The window-text colour of a label, all colour groups.
void setTextColour(QLabel* label, const QColor& colour);

// Browsing rows first..last with wrap-around.
int rowAbove(int row, int first, int last);
int rowBelow(int row, int first, int last);

// One step that stops at its limit; a value already past the limit is left
// as it is by the step away from the range and brought back by the other.
int increased(int value, int maximum);
int decreased(int value, int minimum);

// The application's override cursor is the blank one (once, not stacked).
void ensureBlankCursor();

// The confirmation box of a page: a frameless box, child of the page, with
// the text centred (it ends with "DN per confermare UP per annullare"),
// shown without modality; the page keeps its keys. The previous box of the
// same page is dropped.
QDialog* showConfirmation(QWidget* page, QDialog* previous, const QString& text);

}  // namespace PagePattern
