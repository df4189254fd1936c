#include "pages/connect/DispositiviDisponibiliPage.h"

#include <gtest/gtest.h>

#include <QBluetoothAddress>
#include <QBluetoothUuid>
#include <QBrush>
#include <QDialog>
#include <QDir>
#include <QTableWidget>

#include "core/AcquisitionSettings.h"
#include "tests/pages/connect/FintaFascia.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"

namespace {

const QBluetoothUuid kBattito(QBluetoothUuid::HeartRate);

// Builds a device as a scan would report it. With lowEnergy false it is a classic-only device,
// which the page must leave out; battito adds the heart rate service, which the page shows as
// "HEART RATE" at the end of the row.
QBluetoothDeviceInfo dispositivo(const QString& indirizzo, const QString& nome, bool battito = false,
                                 bool lowEnergy = true) {
  QBluetoothDeviceInfo info(QBluetoothAddress(indirizzo), nome, 0);
  info.setCoreConfigurations(lowEnergy ? QBluetoothDeviceInfo::LowEnergyCoreConfiguration
                                       : QBluetoothDeviceInfo::BaseRateCoreConfiguration);
  if (battito) info.setServiceUuids(QVector<QBluetoothUuid>{kBattito});
  return info;
}

class DispositiviDisponibiliPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    cockpit->fascia = &fascia;
    registerCockpitPage<DispositiviDisponibiliPage>(PageId::kDispositiviDisponibiliPage);
    standIns();
  }
  // From the strap page, as the rider gets there.
  void apri() {
    // Passing through the strap page first gives the list a page to return to; the tests expect to
    // land there after a choice or on leaving.
    controller->showPage(PageId::kMenuFascia);
    controller->goToPage(PageId::kDispositiviDisponibiliPage);
    ASSERT_EQ(current(), PageId::kDispositiviDisponibiliPage);
  }
  // Looks in the page on top at the time of the call, so it no longer finds this table once the
  // page has been left.
  QTableWidget* lista() const { return top()->findChild<QTableWidget*>(); }
  QString riga(int r) const { return lista()->item(r, 0)->text(); }
  QColor colore(int r) const { return lista()->item(r, 0)->foreground().color(); }
  bool avvisoVisibile() const {
    for (QDialog* d : top()->findChildren<QDialog*>())
      if (d->isVisible()) return true;
    return false;
  }
  // Plays a whole scan: every report first, then its end. The tests read the table straight
  // afterwards, so the page has to handle each signal while it is emitted.
  void scansione(std::initializer_list<QBluetoothDeviceInfo> dispositivi) {
    for (const QBluetoothDeviceInfo& d : dispositivi) emit fascia.deviceDiscovered(d);
    emit fascia.finished();
  }

  FintaFascia fascia;
};

TEST_F(DispositiviDisponibiliPageTest, LowEnergyDevicesAreListedAndTheStoredStrapAddedInRed) {
  apri();
  EXPECT_EQ(cockpit->abilitaBluetoothCalls, std::vector<bool>{false})
      << "the strap connection off while scanning";
  EXPECT_EQ(fascia.ricerche, 1);
  EXPECT_TRUE(avvisoVisibile());
  scansione({dispositivo("AA:BB:CC:DD:EE:01", "Strap", true), dispositivo("AA:BB:CC:DD:EE:02", "Phone"),
             dispositivo("AA:BB:CC:DD:EE:03", "Classic", false, false),
             dispositivo("AA:BB:CC:DD:EE:04", "")});
  EXPECT_FALSE(avvisoVisibile());
  // Three of the four devices, as the classic one is left out and the nameless one kept, plus the
  // stored strap's row.
  ASSERT_EQ(lista()->rowCount(), 4);
  EXPECT_EQ(riga(0), " AA:BB:CC:DD:EE:01 Strap  HEART RATE");
  EXPECT_EQ(riga(1), " AA:BB:CC:DD:EE:02 Phone");
  EXPECT_EQ(riga(2), " AA:BB:CC:DD:EE:04 ");
  EXPECT_EQ(riga(3), " 00:00:00:00:00:00  NoDevice") << "the default stored strap, not found";
  EXPECT_EQ(colore(3), QColor(Qt::red));
  EXPECT_EQ(colore(0), QColor(Qt::black));
  EXPECT_EQ(lista()->currentRow(), 0);
  screenshot("page49_DispositiviDisponibiliPage");
}

TEST_F(DispositiviDisponibiliPageTest, AScanThatFindsNothingLeavesTheRedRowCurrent) {
  apri();
  scansione({});
  ASSERT_EQ(lista()->rowCount(), 1);
  EXPECT_EQ(lista()->currentRow(), 0);
  press("D");
  // The red row can be chosen like the others, and its text is exactly the stored identifier, so
  // choosing it changes nothing.
  EXPECT_EQ(acquisitionSettings.getNomeBt(), " 00:00:00:00:00:00  NoDevice") << "the same identifier again";
}

TEST_F(DispositiviDisponibiliPageTest, TheStoredStrapIsGreenAsItsRowIsAdded) {
  // The identifier is the full text of a row, with its leading space and the two spaces before
  // HEART RATE; it must be written just as the page builds it.
  acquisitionSettings.setNomeBt(" AA:BB:CC:DD:EE:02 Strap  HEART RATE");
  apri();
  emit fascia.deviceDiscovered(dispositivo("AA:BB:CC:DD:EE:01", "Phone"));
  emit fascia.deviceDiscovered(dispositivo("AA:BB:CC:DD:EE:02", "Strap", true));
  // Checked before the scan ends: the colour is given when the row is added, not at the end.
  EXPECT_EQ(colore(1), QColor(Qt::green));
  EXPECT_EQ(colore(0), QColor(Qt::black));
  emit fascia.finished();
  EXPECT_EQ(lista()->rowCount(), 2) << "found: no red row";
  EXPECT_EQ(colore(1), QColor(Qt::green));
}

TEST_F(DispositiviDisponibiliPageTest, KeysMoveWithoutWrapAndDownLongStoresTheWholeRow) {
  apri();
  scansione({dispositivo("AA:BB:CC:DD:EE:01", "One"), dispositivo("AA:BB:CC:DD:EE:02", "Two", true)});
  press("u");
  EXPECT_EQ(lista()->currentRow(), 0) << "no wrap at the top";
  // There are three rows, the two devices and the red one, so three steps down from row 0 go to 1,
  // to 2 and stay at 2.
  press("ddd");
  EXPECT_EQ(lista()->currentRow(), 2) << "no wrap at the bottom";
  press("u");
  EXPECT_EQ(lista()->currentRow(), 1);
  press("D");
  ASSERT_FALSE(notices->texts.empty());
  EXPECT_EQ(notices->texts.back(),
            "<P ALIGN=CENTER> Dispositivo:   AA:BB:CC:DD:EE:02 Two  HEART RATE  selezionato</P>");
  // Both the settings in memory and the file are checked, as the choice has to outlast a restart.
  EXPECT_EQ(acquisitionSettings.getNomeBt(), " AA:BB:CC:DD:EE:02 Two  HEART RATE");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "nomeBt"), " AA:BB:CC:DD:EE:02 Two  HEART RATE");
  EXPECT_EQ(current(), PageId::kMenuFascia);
}

// The settings file cannot be replaced (a folder where its temporary file
// goes): the strap is told as not saved, not as selected.
TEST_F(DispositiviDisponibiliPageTest, AChoiceNotSavedIsToldSo) {
  apri();
  scansione({dispositivo("AA:BB:CC:DD:EE:01", "One", true)});
  blockSave("/home/root/settings/acquisitionSettings.cfg");
  press("D");
  // Comparing the whole list also shows that no "selezionato" notice was given besides the
  // warning.
  EXPECT_EQ(notices->texts, std::vector<QString>{"<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>"
                                                 "Impostazioni non salvate:<br>memoria non scrivibile</P>"});
  EXPECT_EQ(saved("acquisitionSettings.cfg", "nomeBt"), "");
  EXPECT_EQ(current(), PageId::kMenuFascia);
}

TEST_F(DispositiviDisponibiliPageTest, LeavingStoresNothingAndLaterReportsNeverReachThePage) {
  apri();
  emit fascia.deviceDiscovered(dispositivo("AA:BB:CC:DD:EE:01", "One"));
  press("U");
  EXPECT_EQ(current(), PageId::kMenuFascia);
  EXPECT_EQ(acquisitionSettings.getNomeBt(), " 00:00:00:00:00:00  NoDevice");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "nomeBt"), "");
  // The page that was left is still the last widget of the stack, so its table can be watched
  // while late reports are emitted.
  auto* pagina = dynamic_cast<DispositiviDisponibiliPage*>(stack->widget(stack->count() - 1));
  ASSERT_NE(pagina, nullptr);
  QTableWidget* tabella = pagina->findChild<QTableWidget*>();
  emit fascia.deviceDiscovered(dispositivo("AA:BB:CC:DD:EE:02", "Two"));
  emit fascia.finished();
  // The one row is the device found before leaving: neither the late device nor the red row of the
  // scan's end was added.
  EXPECT_EQ(tabella->rowCount(), 1);
  // Back again: exactly one new scan, an empty list.
  controller->goToPage(PageId::kDispositiviDisponibiliPage);
  EXPECT_EQ(fascia.ricerche, 2);
  EXPECT_EQ(lista()->rowCount(), 0);
}

TEST_F(DispositiviDisponibiliPageTest, ANameWithMarkupIsShownAsTextInTheNotice) {
  apri();
  scansione({dispositivo("AA:BB:CC:DD:EE:01", "<b>Big</b> & <i>x</i>")});
  press("D");
  ASSERT_FALSE(notices->texts.empty());
  // The notice is rich text, so a device's name has to be escaped or its tags would format the
  // message instead of being shown.
  EXPECT_NE(notices->texts.back().indexOf("&lt;b&gt;Big&lt;/b&gt; &amp; &lt;i&gt;x&lt;/i&gt;"), -1)
      << notices->texts.back().toStdString();
}

TEST_F(DispositiviDisponibiliPageTest, ACrowdedScanIsCutAtItsLimitButTheStoredStrapStillComes) {
  acquisitionSettings.setNomeBt(" C0:DE:00:00:00:01 Strap  HEART RATE");
  apri();
  // The counter fills the last two bytes of the address, so all 1000 differ: 999 is 0x3E7 and
  // gives F1:00:00:00:03:E7.
  for (int i = 0; i < 1000; ++i)
    emit fascia.deviceDiscovered(
        dispositivo(QString::asprintf("F1:00:00:00:%02X:%02X", i >> 8, i & 0xFF), QString::number(i)));
  emit fascia.deviceDiscovered(dispositivo("C0:DE:00:00:00:01", "Strap", true));
  emit fascia.finished();
  // The strap is reported after the limit was reached and still gets a row, at index
  // kRigheMassime. Green shows that it counted as found, where the row added for a missing strap
  // would be red.
  ASSERT_EQ(lista()->rowCount(), DispositiviDisponibiliPage::kRigheMassime + 1);
  EXPECT_EQ(colore(DispositiviDisponibiliPage::kRigheMassime), QColor(Qt::green));
}

}  // namespace
