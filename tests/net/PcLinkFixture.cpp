#include "tests/net/PcLinkFixture.h"

#include <QDir>

#include "core/ModalitaGlobale.h"
#include "core/Paths.h"

void PcLinkTest::SetUp() {
  sbkPrima_ = std::make_unique<SbkSettings>(sbkSettings);
  contatoriPrima_ = std::make_unique<ContatoriSettings>(contatoriSettings);
  modalitaPrima_ = modalitaGlobale;
  GlobalVehicleTest::SetUp();
  sbkSettings = SbkSettings(PATH_SETTINGS_DIR + "sbkSettings.cfg");
  contatoriSettings = ContatoriSettings(PATH_SETTINGS_DIR + "contatoriSettings.cfg");
  modalitaGlobale = 0;
  caricaModalitaGlobale();
  QDir().mkpath(QString::fromStdString(PATH_DATI_DIR.str()));
}

void PcLinkTest::TearDown() {
  GlobalVehicleTest::TearDown();
  sbkSettings = *sbkPrima_;
  contatoriSettings = *contatoriPrima_;
  modalitaGlobale = modalitaPrima_;
  currentVisualSettings = modalitaGlobale == 1 ? &visualSettingsStrada : &visualSettingsPista;
}

std::string PcLinkTest::fileSettaggi() const {
  std::string tutti;
  for (const QString& nome :
       QDir(QString::fromStdString(root() + "/home/root/settings")).entryList(QDir::Files))
    tutti += nome.toStdString() + "\n" + readFile("/home/root/settings/" + nome.toStdString());
  return tutti;
}

void PcLinkTest::scriviSessione(const std::string& nome, const std::string& contenuto) const {
  writeFile(std::string(PATH_DATI_DIR.boardText()) + nome, contenuto);
}
