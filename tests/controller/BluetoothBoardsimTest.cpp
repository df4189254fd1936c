// The full dashboard with boardsim playing the heart-rate strap and the
// camera over the simulated Bluetooth LE seam, in real time: the heart rate
// on the race screen and in the session file, the camera recording with the
// session, a silent strap answered by one Bluetooth restart.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controller/Cockpit.h"
#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "platform/ShellCommand.h"
#include "sim/SimulatedBluetooth.h"
#include "tests/support/BoardsimCockpitTest.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

constexpr int kBattito = 96;
constexpr int kAttesaMs = 30000;

std::vector<std::string> campi(const std::string& riga) {
  std::vector<std::string> c;
  std::istringstream in(riga);
  for (std::string f; std::getline(in, f, ',');) c.push_back(f);
  return c;
}

class BluetoothBoardsim : public BoardsimCockpitTest {
 protected:
  void SetUp() override {
    BoardsimCockpitTest::SetUp();
    if (HasFatalFailure()) return;
    ShellCommand::clearRecorded();
    acquisitionSettings.setRecordingActive(true);
    acquisitionSettings.setAutoStartCriteria(1);
    acquisitionSettings.setMinSpeed(20);
    acquisitionSettings.setBtActive(true);
    acquisitionSettings.setNomeBt(std::string(" ") + SimulatedBluetooth::kIndirizzoFascia +
                                  " Polar H10 SIM  HEART RATE");
    acquisitionSettings.setGoProActive(true);
    acquisitionSettings.setAddressGopro(SimulatedBluetooth::kIndirizzoCamera);
    acquisitionSettings.save();
  }
  // Lines of boardsim's Bluetooth log that hold the text.
  int nelLog(const std::string& testo) const {
    std::istringstream log(readFile("/boardsim/bluetooth.log"));
    int n = 0;
    for (std::string riga; std::getline(log, riga);) n += riga.find(testo) != std::string::npos;
    return n;
  }
  int riavvii() const {
    const std::vector<std::string> righe = ShellCommand::recorded();
    return int(std::count(righe.begin(), righe.end(), "/home/root/restartBt.sh"));
  }
  // The heart on the race screen beats: one of its two pictures is up.
  bool cuoreCheBatte() const {
    const auto* cuore = cockpit_->finestra()->widget(0)->findChild<QLabel*>("labelCuore");
    if (cuore == nullptr || !cuore->isVisible()) return false;
    const QImage immagine = cuore->pixmap(Qt::ReturnByValue).toImage();
    return immagine == QPixmap(":gui/res/cuore.png").toImage() ||
           immagine == QPixmap(":gui/res/cuorePiccolo.png").toImage();
  }
  // The heart-rate column of the session file's 10 Hz lines holds the rate.
  bool battitoNelFile() const {
    const QStringList sessioni =
        QDir(QString::fromStdString(root() + "/home/root/dati")).entryList({"*.dat"}, QDir::Files);
    if (sessioni.isEmpty()) return false;
    std::istringstream file(readFile("/home/root/dati/" + sessioni[0].toStdString()));
    int colonna = -1;
    for (std::string riga; std::getline(file, riga);) {
      const std::vector<std::string> c = campi(riga);
      if (c.size() > 2 && c[0] == "$CANALI" && c[1] == "10") {
        const auto id = std::find(c.begin() + 2, c.end(), "57");
        if (id != c.end()) colonna = int(id - c.begin()) + 1;
      }
      if (colonna > 0 && c.size() > std::size_t(colonna) && c[0] == "$VAL" && c[1] == "10" &&
          c[colonna] == std::to_string(kBattito))
        return true;
    }
    return false;
  }
};

TEST_F(BluetoothBoardsim, HeartRateOnTheRaceScreenAndInTheSessionCameraRecordingAndOneRestart) {
  if (Edition::dataLogger) GTEST_SKIP() << "the data logger has no Bluetooth";
  ASSERT_TRUE(
      avviaBoardsim("strap bpm " + std::to_string(kBattito) + "\nat 20 strap silent\nat 38 strap talking\n"));
  cockpit_ = std::make_unique<Cockpit>();
  notices_ = std::make_unique<NoticeRecorder>();

  ASSERT_TRUE(QTest::qWaitFor([&] { return cuoreCheBatte(); }, kAttesaMs)) << "the strap's beats";
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit_->isRegistrazioneAttiva(); }, kAttesaMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return nelLog(" camera recording on") == 1; }, kAttesaMs))
      << "the camera records with the session";
  EXPECT_TRUE(cockpit_->isGoproConnessa());
  ASSERT_TRUE(QTest::qWaitFor([&] { return battitoNelFile(); }, kAttesaMs)) << "the rate in the session file";
  EXPECT_EQ(riavvii(), 0);

  // Silent from 20 s: more than 15 s later the strap asks for a restart.
  ASSERT_TRUE(QTest::qWaitFor([&] { return riavvii() == 1; }, 2 * kAttesaMs));
  // Talking again from 38 s, the strap is linked anew after the restart's
  // wait and beats again; nobody asks for a second restart meanwhile.
  const int battitiPrima = nelLog(" strap beat ");
  ASSERT_TRUE(QTest::qWaitFor([&] { return nelLog(" strap beat ") > battitiPrima + 3; }, kAttesaMs));
  EXPECT_EQ(nelLog(" strap connected"), 2);
  EXPECT_EQ(riavvii(), 1);
}

// The device list opened in the first seconds after start-up, while the
// strap's switch-on is still due: its scan ends as the scan does, the
// stored strap found, and the strap chosen there is linked once the rider
// is back on the strap page.
TEST_F(BluetoothBoardsim, TheDeviceListOpenedRightAfterStartUpEndsItsScan) {
  if (Edition::dataLogger) GTEST_SKIP() << "the data logger has no Bluetooth";
  ASSERT_TRUE(avviaBoardsim("ble scan 6\n"));
  TimeoutMessageDialog::setTimeScale(0.1);
  cockpit_ = std::make_unique<Cockpit>();
  notices_ = std::make_unique<NoticeRecorder>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, kAttesaMs));
  gui().showPage(PageId::kMenuFascia);
  press("dD");
  ASSERT_EQ(gui().currentPageId(), PageId::kDispositiviDisponibiliPage);
  QWidget* pagina = cockpit_->finestra()->currentWidget();
  auto* lista = pagina->findChild<QTableWidget*>();
  ASSERT_NE(lista, nullptr);
  const auto inCorso = [&] {
    for (QDialog* d : pagina->findChildren<QDialog*>())
      if (d->isVisible()) return true;
    return false;
  };
  EXPECT_TRUE(inCorso());

  ASSERT_TRUE(QTest::qWaitFor([&] { return !inCorso(); }, kAttesaMs)) << "the scan notice goes";
  ASSERT_GE(lista->currentRow(), 0) << "a row is current";
  int fascia = -1;
  for (int r = 0; r < lista->rowCount(); ++r)
    if (lista->item(r, 0)->text().startsWith(QString(" ") + SimulatedBluetooth::kIndirizzoFascia)) fascia = r;
  ASSERT_GE(fascia, 0);
  EXPECT_EQ(lista->item(fascia, 0)->foreground().color(), QColor(Qt::green)) << "the stored strap, found";

  const int collegamenti = nelLog(" strap connected");
  for (int r = lista->currentRow(); r < fascia; ++r) press("d");
  press("D");
  EXPECT_EQ(gui().currentPageId(), PageId::kMenuFascia);
  EXPECT_EQ(acquisitionSettings.getNomeBt(), lista->item(fascia, 0)->text().toStdString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return nelLog(" strap connected") > collegamenti; }, kAttesaMs));
}

}  // namespace
