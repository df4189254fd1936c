/*
 * Defines the shared palettes and fonts as StyleObject instances, each holding just a builder
 * function until first use. The first access runs whiteOnBlack or vera with the arguments fixed in
 * that builder, and later accesses return the same object.
 */
#include "core/Style.h"

#include <QColor>

namespace {

QPalette whiteOnBlack(const QColor& highlight) {
  QPalette palette;
  // QPalette::All covers the active, inactive and disabled groups, so a disabled or unfocused
  // widget keeps these colours.
  palette.setColor(QPalette::All, QPalette::Window, Qt::black);
  palette.setColor(QPalette::All, QPalette::Base, Qt::black);
  palette.setColor(QPalette::All, QPalette::WindowText, Qt::white);
  palette.setColor(QPalette::All, QPalette::Text, Qt::white);
  palette.setColor(QPalette::All, QPalette::Highlight, highlight);
  palette.setColor(QPalette::All, QPalette::HighlightedText, Qt::white);
  return palette;
}

// Bit flags: Bold | Italic is 3 and passes both tests in vera, while Normal passes neither.
enum FontStyle { Normal = 0, Bold = 1, Italic = 2 };

QFont vera(int pixels, int style) {
  QFont font;
  font.setFamily("Bitstream Vera Sans");
  // A size in pixels does not change with the screen's dpi, as one in points would.
  font.setPixelSize(pixels);
  if (style & Bold) font.setWeight(QFont::Bold);
  if (style & Italic) font.setStyle(QFont::StyleItalic);
  return font;
}

}  // namespace

// Constant-initialised: usable from any module, whatever the order in
// which the modules are built.
const StyleObject<QPalette> paletteHighlightTransparent([] { return whiteOnBlack(Qt::transparent); });
const StyleObject<QPalette> paletteHighlightBlack([] { return whiteOnBlack(Qt::black); });
const StyleObject<QFont> font60BoldItalic([] { return vera(60, Bold | Italic); });
const StyleObject<QFont> font40BoldItalic([] { return vera(40, Bold | Italic); });
const StyleObject<QFont> font26Bold([] { return vera(26, Bold); });
const StyleObject<QFont> font28Bold([] { return vera(28, Bold); });
const StyleObject<QFont> font12([] { return vera(12, Normal); });
const StyleObject<QFont> font36Bold([] { return vera(36, Bold); });
const StyleObject<QFont> font20BoldItalic([] { return vera(20, Bold | Italic); });
const StyleObject<QFont> font22Bold([] { return vera(22, Bold); });
const StyleObject<QFont> font20Bold([] { return vera(20, Bold); });
