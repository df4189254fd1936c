#include "app/ScreenCapture.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QWidget>

#include "tests/support/RootTest.h"

namespace {

class ScreenCaptureTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    qputenv("KELVRA_SCREEN_PNG", QByteArray::fromStdString(root() + "/screen.png"));
  }
  void TearDown() override {
    qunsetenv("KELVRA_SCREEN_PNG");
    RootTest::TearDown();
  }
  static void colora(QWidget& w, const QColor& colore) {
    QPalette p = w.palette();
    p.setColor(QPalette::Window, colore);
    w.setPalette(p);
    w.setAutoFillBackground(true);
  }
};

// The window as the rider sees it, the notice over it included.
TEST_F(ScreenCaptureTest, WritesTheWindowWithItsNoticesAsOnePicture) {
  QWidget finestra;
  finestra.setFixedSize(800, 480);
  colora(finestra, Qt::blue);
  finestra.move(0, 0);
  finestra.show();
  QDialog avviso(&finestra, Qt::CustomizeWindowHint);
  avviso.setFixedSize(200, 100);
  colora(avviso, Qt::red);
  avviso.show();
  avviso.move(finestra.mapToGlobal(QPoint(300, 200)));

  ScreenCapture schermata(&finestra);
  ASSERT_TRUE(schermata.scrivi());
  const QImage foto(QString::fromStdString(root() + "/screen.png"));
  ASSERT_EQ(foto.size(), QSize(800, 480));
  EXPECT_EQ(foto.pixelColor(10, 10), QColor(Qt::blue));
  EXPECT_EQ(foto.pixelColor(400, 250), QColor(Qt::red)) << "the notice";
  EXPECT_FALSE(exists("/screen.png.new")) << "written whole or not at all";
}

}  // namespace
