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
  struct Lettore {
    const char* prefisso;
    bool (*importa)(const QByteArray&);
  };
  const Lettore lettori[] = {{SettingsLines::kOpzioni, SettingsLines::importaOpzioni},
                             {SettingsLines::kVisualPista, SettingsLines::importaVisualPista},
                             {SettingsLines::kVisualStrada, SettingsLines::importaVisualStrada},
                             {SettingsLines::kAcquisizione, SettingsLines::importaAcquisizione},
                             {SettingsLines::kAllarmi, SettingsLines::importaAllarmi},
                             {SettingsLines::kConversione, SettingsLines::importaConversione},
                             {SettingsLines::kCan, SettingsLines::importaCan},
                             {SettingsLines::kMarce, SettingsLines::importaMarce},
                             {SettingsLines::kSbk, SettingsLines::importaSbk}};
  const Lettore& l = lettori[data[0] % 9];
  l.importa(QByteArray(l.prefisso) + resto);

  DataFileManager dati;
  check(campi(SettingsLines::fraseOpzioni()) == 11);
  check(campi(SettingsLines::fraseVisualPista()) == 63 && campi(SettingsLines::fraseVisualStrada()) == 63);
  const QByteArray acquisizione = SettingsLines::fraseAcquisizione(&dati, "v", "f");
  check(campi(acquisizione) >= 47);
  check(campi(SettingsLines::fraseAllarmi()) == 186);
  check(campi(SettingsLines::fraseSbk()) == 45);
  check(SettingsLines::fraseCan().count(';') >= CanSettings::kNumeroCanali + 2);
  // Texts may hold commas: only the lines of numbers have a fixed count.
  const QByteArray conversione = SettingsLines::fraseConversione();
  check(conversione.endsWith(", \n"));

  // What the device sends comes back whole.
  check(SettingsLines::importaOpzioni(SettingsLines::fraseOpzioni()));
  check(SettingsLines::importaAllarmi(SettingsLines::fraseAllarmi()));
  check(SettingsLines::importaSbk(SettingsLines::fraseSbk()));
  check(SettingsLines::importaVisualPista(SettingsLines::fraseVisualPista()));
  if (campi(acquisizione) == 47) {
    QList<QByteArray> c = acquisizione.split(',');
    c = c.mid(0, 35) + c.mid(36, 5);
    check(SettingsLines::importaAcquisizione(c.join(',') + ",\n"));
  }
  return 0;
}
