#include "sim/BoardSim.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "core/Paths.h"
#include "core/SettingsStore.h"
#include "platform/Mount.h"
#include "vehicle/TipoMoto.h"

namespace {

constexpr int kControlloModelloMs = 2000;

// The model code stored in the dashboard's vehicle settings under the root.
int modelloDelCruscotto(const std::string& root) {
  SettingsStore store;
  store.addUInt("I,TIPO_SENSORE_ACQUA", TipoMoto::kDefault);
  store.load(root + "/home/root/settings/conversionSettings.cfg");
  return static_cast<int>(TipoMoto::letto(store.getUInt("I,TIPO_SENSORE_ACQUA")));
}

CanSimulator::Modo modo(Scenario::ModoCan modo) {
  switch (modo) {
    case Scenario::CAN_SILENZIO:
      return CanSimulator::Modo::Silenzio;
    case Scenario::CAN_ERRORI:
      return CanSimulator::Modo::Errori;
    case Scenario::CAN_INONDAZIONE:
      return CanSimulator::Modo::Inondazione;
    default:
      return CanSimulator::Modo::Normale;
  }
}

}  // namespace

BoardSim::BoardSim(const std::string& root, const std::string& logPath, const Scenario& scenario)
    : root_(root),
      scenario_(scenario),
      scheda_(root, logPath),
      tasti_(root),
      chiavetta_(root),
      seriale2_(root, root + "/boardsim/serial2.log") {
  scenario_.applica(ride_);
  scheda_.setRide(&ride_);
  scheda_.setAggiunta([this](std::uint16_t(&campi)[10][BufferScheda::CAMPI]) { gara_.applica(campi); });
  scheda_.setVersioneFirmware(scenario_.versione1, scenario_.versione2);
  scheda_.setAlimentazioneNellaParolaDiStato(scenario_.alimentazioneNellaParolaDiStato);
  scheda_.setVelocitaBus(scenario_.busKhz);
  can_.setRide(&ride_);
  for (int bus = 1; bus <= 2; ++bus) can_.setBitrate(bus, scenario_.canBitrate[bus - 1]);
  seriale2_.setImmagineFirmware(root + "/boardsim/firmware.hex");
  seriale2_.setBootloaderSilenteDa(scenario_.bootloaderSilenteDa);
  seriale2_.setBootloaderFallisceA(scenario_.bootloaderFallisceA);
  connect(&modello_, &QTimer::timeout, this, &BoardSim::seguiModello);
}

void BoardSim::seguiModello() {
  const int tipoMoto = scenario_.canModello != 0 ? scenario_.canModello : modelloDelCruscotto(root_);
  if (tipoMoto == can_.tipoMoto()) return;
  std::printf("boardsim: CAN frames of model %d\n", tipoMoto);
  std::fflush(stdout);
  can_.setTipoMoto(tipoMoto);
}

bool BoardSim::preparaFileSystem() {
  Mount::unmountAllSimulated();
  const QString root = QString::fromStdString(root_);
  const QString sd = root + PATH_SD_DEVICE.boardText();
  if (scenario_.senzaSd)
    QDir(sd).removeRecursively();
  else if (!QDir().mkpath(sd))
    return false;
  QDir().mkpath(root + PATH_SD_MOUNT.boardText());
  QDir().mkpath(root + PATH_USB_MOUNT.boardText());
  // The session data folder, as installed.
  QDir().mkpath(root + PATH_DATI_DIR.boardText());
  QFile marker(root + PATH_USB_MOUNT_MARKER.boardText());
  if (!marker.exists() && !marker.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "boardsim: cannot write %s\n", marker.fileName().toLocal8Bit().constData());
    return false;
  }
  return true;
}

bool BoardSim::avvia() {
  chiavetta_.estrai();
  chiavetta_.setCapacita(scenario_.capacitaChiavetta);
  if (!preparaFileSystem() || !tasti_.prepara() || !scheda_.avvia()) return false;
  if (!scenario_.seriale2Chiusa && !seriale2_.apri()) return false;
  seguiModello();
  // Without CAN the board still plays: the dashboard then finds its buses silent.
  if (can_.avvia()) {
    if (scenario_.canModello == 0) modello_.start(kControlloModelloMs);
  } else {
    std::fputs("boardsim: no CAN buses\n", stderr);
  }
  for (const Scenario::Evento& evento : scenario_.eventi)
    QTimer::singleShot(evento.ms, Qt::PreciseTimer, this, [this, evento] { esegui(evento); });
  return true;
}

void BoardSim::esegui(const Scenario::Evento& evento) {
  static const char* const nomi[] = {"key press", "ignition key", "power",   "usb key",      "fail", "silent",
                                     "stale",     "can",          "serial2", "race control", "end"};
  static_assert(sizeof(nomi) / sizeof(nomi[0]) == Scenario::FINE + 1, "one name per event");
  std::printf("boardsim: %d ms %s\n", evento.ms, nomi[evento.tipo]);
  std::fflush(stdout);
  switch (evento.tipo) {
    case Scenario::TASTO: {
      const SimulatedKeys::Tasto tasto = evento.su ? SimulatedKeys::UP : SimulatedKeys::DN;
      tasti_.imposta(tasto, true);
      QTimer::singleShot(evento.valore, Qt::PreciseTimer, this,
                         [this, tasto] { tasti_.imposta(tasto, false); });
      break;
    }
    case Scenario::CHIAVE:
      scheda_.setChiaveSpenta(!evento.su);
      break;
    case Scenario::ALIMENTAZIONE:
      scheda_.setAlimentazioneSpenta(!evento.su);
      break;
    case Scenario::USB:
      if (evento.su)
        chiavetta_.inserisci();
      else
        chiavetta_.estrai();
      break;
    case Scenario::FALLISCI:
      scheda_.falliscePerTrasferimenti(evento.valore);
      break;
    case Scenario::SILENZIOSA:
      scheda_.silenziosaPer(evento.valore);
      break;
    case Scenario::SENZA_DATI:
      scheda_.senzaDatiNuoviPer(evento.valore);
      break;
    case Scenario::CAN:
      can_.setModo(evento.valore, modo(evento.modoCan));
      break;
    case Scenario::SERIALE2:
      if (evento.su)
        seriale2_.apri();
      else
        seriale2_.chiudi();
      break;
    case Scenario::GARA:
      gara_.esegui(evento.gara, RaceControlPlay::tipoTransponder(root_));
      break;
    case Scenario::FINE:
      emit fine();
      break;
  }
}
