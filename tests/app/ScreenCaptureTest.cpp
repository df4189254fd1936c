#include "app/ScreenCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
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

// The window as the rider sees it, the notice over it included, from the
// moment it is shown: the capture is made before the window, as the program
// makes it before its controller's start-up; a widget drawn into a picture
// without being shown is not the screen.
TEST_F(ScreenCaptureTest, WritesTheWindowWithItsNoticesAsOnePictureFromItsShow) {
  ScreenCapture schermata;
  QWidget disegnato;
  disegnato.setFixedSize(20, 10);
  colora(disegnato, Qt::green);
  disegnato.grab();
  QWidget finestra;
  finestra.setFixedSize(800, 480);
  colora(finestra, Qt::blue);
  finestra.move(0, 0);
  finestra.show();
  const std::string png = root() + "/screen.png";
  for (int i = 0; i < 100 && !exists("/screen.png"); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(exists("/screen.png")) << "written once shown, not a period later";
  EXPECT_EQ(QImage(QString::fromStdString(png)).pixelColor(10, 10), QColor(Qt::blue));

  QDialog avviso(&finestra, Qt::CustomizeWindowHint);
  avviso.setFixedSize(200, 100);
  colora(avviso, Qt::red);
  avviso.show();
  avviso.move(finestra.mapToGlobal(QPoint(300, 200)));
  ASSERT_TRUE(schermata.scrivi());
  const QImage foto(QString::fromStdString(png));
  ASSERT_EQ(foto.size(), QSize(800, 480));
  EXPECT_EQ(foto.pixelColor(10, 10), QColor(Qt::blue));
  EXPECT_EQ(foto.pixelColor(400, 250), QColor(Qt::red)) << "the notice";
  EXPECT_FALSE(exists("/screen.png.new")) << "written whole or not at all";
}

}  // namespace
