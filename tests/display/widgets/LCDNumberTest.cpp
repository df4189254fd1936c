/*
 * Checks the seven-cell number display by pixels: the text put in by display is drawn onto a
 * transparent image, cut into cells, and compared with pictures that glifo returns for the
 * expected characters. The pictures themselves are compared first with the resource files, so the
 * cell test can rely on glifo as its reference. Numbers are checked through text(), without
 * drawing. Drawing needs a running QApplication, because widgets and pixmaps are used.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "display/widgets/LCDNumber.h"

namespace {

constexpr int kW = LCDNumber::kLarghezzaCella;
constexpr int kH = LCDNumber::kAltezzaCella;

// QImage equality also compares the pixel format, so both sides are brought to one format before
// they are compared.
QImage comparable(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// The widget drawn on a transparent image.
QImage drawn(LCDNumber& lcd) {
  QImage image(lcd.size(), QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels, and an empty cell must compare equal to a transparent
  // one.
  image.fill(Qt::transparent);
  lcd.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// Cell k from the right, as drawn.
QImage cell(const QImage& image, int k) { return image.copy(kW * (7 - 1 - k), 0, kW, kH); }

// Gives a transparent cell when there is no picture, so a missing glyph and an empty cell compare
// equal.
QImage glyph(QChar c) {
  const QPixmap* picture = LCDNumber::glifo(c);
  QImage blank(kW, kH, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  if (picture == nullptr) return blank;
  QImage image = blank;
  // The temporary painter ends with this statement, before the image is returned.
  QPainter(&image).drawPixmap(0, 0, *picture);
  return image;
}

TEST(LCDNumberTest, EachCharacterHasItsPictureOrNone) {
  struct Case {
    const char* what;
    QChar c;
    const char* picture;
  } cases[] = {
      {"blank", ' ', "0_0.png"},
      {"digit 5", '5', "0_21.png"},
      {"digit 0", '0', "0_16.png"},
      {"digit 9", '9', "0_25.png"},
      {"minus", '-', "0_13.png"},
      {"point", '.', "0_14.png"},
      {"colon", ':', nullptr},
      {"letter", 'e', nullptr},
      {"plus", '+', nullptr},
      {"code 127", QChar(127), nullptr},
      {"below the table", QChar(31), nullptr},
      {"beyond the table", QChar(0xE8), nullptr},
      {"far beyond", QChar(0x20AC), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QPixmap* picture = LCDNumber::glifo(c.c);
    if (c.picture == nullptr) {
      EXPECT_EQ(picture, nullptr);
    } else {
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(comparable(picture->toImage()), comparable(QImage(QString(":gui/res/") + c.picture)));
    }
  }
}

TEST(LCDNumberTest, TextsOfNumbers) {
  LCDNumber lcd(nullptr);
  EXPECT_EQ(lcd.size(), QSize(196, 52));
  EXPECT_EQ(lcd.text(), "");
  lcd.display(7);
  EXPECT_EQ(lcd.text(), "7");
  lcd.display(-15);
  EXPECT_EQ(lcd.text(), "-15");
  lcd.display(0.5);
  EXPECT_EQ(lcd.text(), "0.5");
  // The exponent is 6, which reaches the six significant digits of the general number format, so
  // the exponent form is expected.
  lcd.display(2500000.0);
  EXPECT_EQ(lcd.text(), "2.5e+06");
  lcd.display(0.0);
  EXPECT_EQ(lcd.text(), "0");
}

TEST(LCDNumberTest, CellsAreFilledFromTheRightAndUnknownCharactersLeaveTheirsEmpty) {
  struct Case {
    const char* what;
    QString text;
    QString cells;  // the seven cells left to right, '_' for an empty one
  } cases[] = {
      {"empty text", "", "_______"},
      {"right-aligned", "12", "_____12"},
      {"a character without a picture", "1:2", "____1_2"},
      {"exponent form", "2.5e+06", "2.5__06"},
      {"only the last seven fit", "123456789", "3456789"},
      {"outside the table", QString("4") + QChar(0x20AC) + "5", "____4_5"},
  };
  LCDNumber lcd(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lcd.display(c.text);
    const QImage image = drawn(lcd);
    for (int i = 0; i < 7; ++i) {
      SCOPED_TRACE(i);
      const QChar expected = c.cells.at(i);
      // The strings run left to right but cell counts from the right: i = 4 is cell 2, at x = 4 *
      // kW. A colon has no picture, so it stands for the empty cell.
      EXPECT_EQ(cell(image, 6 - i), glyph(expected == '_' ? QChar(':') : expected));
    }
  }
}

TEST(LCDNumberTest, InstancesShareOnePicturePerCharacter) {
  LCDNumber a(nullptr), b(nullptr);
  a.display(8);
  b.display(8);
  drawn(a);
  drawn(b);
  // Glyphs are compared by address: two lookups must give the same pixmap, not an equal copy.
  EXPECT_EQ(LCDNumber::glifo('8'), LCDNumber::glifo('8'));
  EXPECT_NE(LCDNumber::glifo('8'), nullptr);
}

}  // namespace
