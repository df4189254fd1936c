/*
 * Gives each PC link test a fresh data folder and the global mode set to 0, then puts the earlier
 * mode back.
 */
#include "tests/net/PcLinkFixture.h"

#include <QDir>

#include "core/ModalitaGlobale.h"
#include "core/Paths.h"

void PcLinkTest::SetUp() {
  modalitaPrima_ = modalitaGlobale;
  GlobalVehicleTest::SetUp();
  modalitaGlobale = 0;
  caricaModalitaGlobale();
  QDir().mkpath(QString::fromStdString(PATH_DATI_DIR.str()));
}

void PcLinkTest::TearDown() {
  GlobalVehicleTest::TearDown();
  modalitaGlobale = modalitaPrima_;
  // The pointer follows the mode, so it is chosen again from the restored value.
  currentVisualSettings = modalitaGlobale == 1 ? &visualSettingsStrada : &visualSettingsPista;
}

std::string PcLinkTest::fileSettaggi() const {
  std::string tutti;
  for (const QString& nome :
       QDir(QString::fromStdString(root() + "/home/root/settings")).entryList(QDir::Files))
    tutti += nome.toStdString() + "\n" + readFile("/home/root/settings/" + nome.toStdString());
  // entryList() sorts by name, so two snapshots of the same files compare equal.
  return tutti;
}

void PcLinkTest::scriviSessione(const std::string& nome, const std::string& contenuto) const {
  writeFile(std::string(PATH_DATI_DIR.boardText()) + nome, contenuto);
}
