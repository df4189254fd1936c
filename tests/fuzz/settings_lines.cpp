// Any bytes as a received settings line of each class (the input behind the
// class's prefix): an import never crashes; afterwards every line the device
// sends has its layout's fields, and a line the device sent is taken back
// whole (the acquisition line in the layout the PC writes back).
#include <QByteArray>
#include <QDir>
#include <QList>
#include <cstdint>
#include <cstdlib>

#include "acquisition/DataFileManager.h"
#include "can/CanSettings.h"
#include "core/Paths.h"
#include "net/SettingsLines.h"

namespace {

void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

void check(bool ok) {
  if (!ok) std::abort();
}

int campi(const QByteArray& riga) { return riga.count(',') + 1; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  QDir().mkpath(QString::fromStdString(PATH_SETTINGS_DIR.str()));
  QDir().mkpath(QString::fromStdString(PATH_DATI_DIR.str()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const QByteArray resto(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1));
  struct Classe {
    const char* prefisso;
    bool (*importa)(const QByteArray&);
    // The line the device sends, as the PC writes it back (none for the
    // lines of one CAN channel and of the gear thresholds).
    QByteArray (*indietro)();
  };
  DataFileManager dati;
  static DataFileManager* indice = &dati;
  indice = &dati;
  const Classe classi[] = {
      {SettingsLines::kOpzioni, SettingsLines::importaOpzioni, SettingsLines::fraseOpzioni},
      {SettingsLines::kVisualPista, SettingsLines::importaVisualPista, SettingsLines::fraseVisualPista},
      {SettingsLines::kVisualStrada, SettingsLines::importaVisualStrada, SettingsLines::fraseVisualStrada},
      {SettingsLines::kAcquisizione, SettingsLines::importaAcquisizione,
       [] {
         QList<QByteArray> c = SettingsLines::fraseAcquisizione(indice, "v", "f").split(',');
         return c.size() == 47 ? (c.mid(0, 35) + c.mid(36, 5)).join(',') + ",\n" : QByteArray();
       }},
      {SettingsLines::kAllarmi, SettingsLines::importaAllarmi, SettingsLines::fraseAllarmi},
      {SettingsLines::kConversione, SettingsLines::importaConversione, nullptr},
      {SettingsLines::kCan, SettingsLines::importaCan, nullptr},
      {SettingsLines::kMarce, SettingsLines::importaMarce, nullptr},
      {SettingsLines::kSbk, SettingsLines::importaSbk, SettingsLines::fraseSbk},
  };
  const Classe& c = classi[data[0] % 9];
  c.importa(QByteArray(c.prefisso) + resto);

  // Every line the device sends keeps its layout whatever was stored.
  check(campi(SettingsLines::fraseOpzioni()) == 11);
  check(campi(SettingsLines::fraseVisualPista()) == 63 && campi(SettingsLines::fraseVisualStrada()) == 63);
  check(campi(SettingsLines::fraseAcquisizione(&dati, "v", "f")) >= 47);
  check(campi(SettingsLines::fraseAllarmi()) == 186);
  check(campi(SettingsLines::fraseSbk()) == 45);
  check(SettingsLines::fraseCan().count(';') >= CanSettings::kNumeroCanali + 2);
  check(SettingsLines::fraseConversione().endsWith(", \n"));

  // And comes back whole (texts may hold commas: such a line is not checked).
  if (c.indietro != nullptr) {
    const QByteArray riga = c.indietro();
    if (!riga.isEmpty()) check(c.importa(riga));
  }
  return 0;
}
