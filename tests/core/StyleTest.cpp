#include <gtest/gtest.h>
#include <QFontInfo>

#include "core/Style.h"

namespace {

TEST(StyleTest, FontsAreVeraAtTheirPixelSizes) {
  const struct {
    const StyleObject<QFont>& font;
    int pixels;
    bool bold, italic;
  } cases[] = {
      {font60BoldItalic, 60, true, true}, {font40BoldItalic, 40, true, true}, {font26Bold, 26, true, false},
      {font28Bold, 28, true, false},      {font12, 12, false, false},         {font36Bold, 36, true, false},
      {font20BoldItalic, 20, true, true}, {font22Bold, 22, true, false},      {font20Bold, 20, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixels);
    const QFont& font = c.font;
    EXPECT_EQ(font.family(), "Bitstream Vera Sans");
    EXPECT_EQ(font.pixelSize(), c.pixels);
    EXPECT_EQ(font.weight(), c.bold ? QFont::Bold : QFont::Normal);
    EXPECT_EQ(font.style(), c.italic ? QFont::StyleItalic : QFont::StyleNormal);
    // The family must be installed, or text would measure differently.
    EXPECT_EQ(QFontInfo(font).family(), "Bitstream Vera Sans");
  }
  EXPECT_EQ(&font26Bold.get(), &static_cast<const QFont&>(font26Bold));
}

TEST(StyleTest, PalettesAreWhiteOnBlackInEveryGroup) {
  const struct {
    const StyleObject<QPalette>& palette;
    QColor highlight;
  } cases[] = {{paletteHighlightTransparent, QColor(Qt::transparent)},
               {paletteHighlightBlack, QColor(Qt::black)}};
  for (const auto& c : cases) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      SCOPED_TRACE(group);
      const QPalette& palette = c.palette;
      EXPECT_EQ(palette.color(group, QPalette::Window), QColor(0, 0, 0));
      EXPECT_EQ(palette.color(group, QPalette::Base), QColor(0, 0, 0));
      EXPECT_EQ(palette.color(group, QPalette::WindowText), QColor(255, 255, 255));
      EXPECT_EQ(palette.color(group, QPalette::Text), QColor(255, 255, 255));
      EXPECT_EQ(palette.color(group, QPalette::Highlight), c.highlight);
      EXPECT_EQ(palette.color(group, QPalette::HighlightedText), QColor(255, 255, 255));
      EXPECT_EQ(palette.brush(group, QPalette::Window).style(), Qt::SolidPattern);
    }
  }
}

}  // namespace
