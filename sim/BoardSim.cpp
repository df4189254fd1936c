/*
 * Plays the board to the dashboard by wiring the simulated devices together and running the timed
 * events of a scenario. The constructor joins them: one ride feeds the board and the CAN buses,
 * the ECUs and the other plays add their fields to the board's data, and the dashboard's commands
 * and serial phrases go back to them. avvia then prepares the folders, starts the devices and sets
 * a timer for each event, which esegui hands to the device concerned. A watch on the settings
 * folder keeps the ECUs and CAN frames on the dashboard's model. termina powers the board off and
 * reports the exit code through fine.
 */
#include "sim/BoardSim.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "core/Paths.h"
#include "core/SettingsStore.h"
#include "platform/CanBusAccess.h"
#include "platform/Mount.h"
#include "sim/SimulatedVideo.h"
#include "vehicle/TipoMoto.h"

namespace {

// The model code stored in the dashboard's vehicle settings under the root.
// The dashboard's model code and engine pulses a turn, as its settings file holds them.
struct Cruscotto {
  int tipoMoto;
  int impulsiMotore;
};

// Reads with a fresh store each time, so nothing remains from an earlier reading. Both keys are
// registered, the pulses with 2, before the file is loaded.
Cruscotto modelloDelCruscotto(const std::string& root) {
  SettingsStore store;
  store.addUInt("I,TIPO_SENSORE_ACQUA", TipoMoto::kDefault);
  store.addUInt("I,MOTORE_IMPU", 2);
  store.load(root + "/home/root/settings/conversionSettings.cfg");
  return {static_cast<int>(TipoMoto::letto(store.getUInt("I,TIPO_SENSORE_ACQUA"))),
          static_cast<int>(store.getUInt("I,MOTORE_IMPU"))};
}

CanSimulator::Modo modo(Scenario::ModoCan modo) {
  switch (modo) {
    case Scenario::CAN_SILENZIO:
      return CanSimulator::Modo::Silenzio;
    case Scenario::CAN_ERRORI:
      return CanSimulator::Modo::Errori;
    case Scenario::CAN_INONDAZIONE:
      return CanSimulator::Modo::Inondazione;
    // Modes without a case of their own play as normal traffic.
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
      seriale2_(root, root + "/boardsim/serial2.log"),
      cavo_(root),
      bluetooth_(root, root + "/boardsim/bluetooth.log"),
      wifi_(root, root + "/boardsim/wifi.log") {
  // The scenario fills the ride before the board and the CAN simulator are given its address; both
  // play this one object, so their figures agree.
  scenario_.applica(ride_);
  scheda_.setRide(&ride_);
  // Adds to the ten rows of fields the board is about to send. The ECUs work row by row, the
  // others on the whole block. The order counts: where two write the same field, the later call
  // has the last word.
  scheda_.setAggiunta([this](std::uint32_t fineMs, std::uint16_t(&campi)[10][BufferScheda::CAMPI]) {
    for (int i = 0; i < 10; ++i) {
      ecu_.campi(fineMs, i, campi[i]);
      ecu2_.campi(fineMs, i, campi[i]);
    }
    gara_.applica(campi);
    gomme_.applica(campi);
    squadra_.applica(fineMs, campi);
  });
  scheda_.setVersioneFirmware(scenario_.versione1, scenario_.versione2);
  scheda_.setAlimentazioneNellaParolaDiStato(scenario_.alimentazioneNellaParolaDiStato);
  scheda_.setVelocitaBus(scenario_.busKhz);
  // Board commands reach ecu_ and the tyres; ecu2_ hears only the phrases of the second serial
  // port, which go to both ECUs.
  scheda_.setComando([this](std::uint8_t comando, const std::uint8_t(&dati)[32]) {
    ecu_.comando(comando, dati);
    gomme_.comando(comando, dati);
  });
  seriale2_.setRicevitore([this](const std::string& frase) {
    ecu_.frase(frase);
    ecu2_.frase(frase);
  });
  can_.setRide(&ride_);
  can_.setLineeScambiate(scenario_.canScambiati);
  // Buses are numbered from 1 and the scenario's array from 0, so bus 2 takes canBitrate[1].
  for (int bus = 1; bus <= 2; ++bus) can_.setBitrate(bus, scenario_.canBitrate[bus - 1]);
  seriale2_.setImmagineFirmware(root + "/boardsim/firmware.hex");
  seriale2_.setBootloaderSilenteDa(scenario_.bootloaderSilenteDa);
  seriale2_.setBootloaderFallisceA(scenario_.bootloaderFallisceA);
  // Nothing is watched yet: avvia adds the folder once it exists.
  connect(&modello_, &QFileSystemWatcher::directoryChanged, this, &BoardSim::seguiModello);
}

// Runs once at the start and again at each change in the settings folder. Repeating it is harmless
// to a running model, as a model is set again only when its number differs.
void BoardSim::seguiModello() {
  squadra_.setAttiva(TeamRacePlay::squadraDelCruscotto(root_));
  const Cruscotto letto = modelloDelCruscotto(root_);
  const int cruscotto = letto.tipoMoto;
  ecu2_.setImpulsiMotore(letto.impulsiMotore);
  // Asking ecu_ is enough for both, since the two are given their model together.
  if (cruscotto != ecu_.tipoMoto()) {
    std::printf("boardsim: ECU of model %d\n", cruscotto);
    std::fflush(stdout);
    ecu_.setTipoMoto(cruscotto);
    ecu2_.setTipoMoto(cruscotto);
  }
  // avvia must set canAttivo_ before its first call here, or the CAN model would wait for the next
  // change of settings.
  if (!canAttivo_) return;
  // A scenario model other than 0 wins over the dashboard's; with 0 the frames follow the
  // settings.
  const int tipoMoto = scenario_.canModello != 0 ? scenario_.canModello : cruscotto;
  if (tipoMoto == can_.tipoMoto()) return;
  can_.setTipoMoto(tipoMoto);
  // A model without CAN presets plays nothing: the dashboard then rightly
  // finds both buses disconnected.
  const int bus0 = scenario_.canScambiati ? 2 : 1;
  // With buses 1 and 2, 3 - bus0 is the other one: with the lines swapped can0 shows bus 2 and
  // can1 bus 1.
  std::printf("boardsim: CAN frames of model %d: %s on can0, %s on can1\n", tipoMoto,
              can_.haFrame(bus0) ? "some" : "none", can_.haFrame(3 - bus0) ? "some" : "none");
  std::fflush(stdout);
}

bool BoardSim::preparaFileSystem() {
  // Simulated mounts are taken down before the folders they may involve are removed or made.
  Mount::unmountAllSimulated();
  const QString root = QString::fromStdString(root_);
  const QString sd = root + PATH_SD_DEVICE.boardText();
  // The card is a folder under the root. A scenario without it deletes that folder with all it
  // holds, including files from earlier runs.
  if (scenario_.senzaSd)
    QDir(sd).removeRecursively();
  else if (!QDir().mkpath(sd))
    return false;
  QDir().mkpath(root + PATH_SD_MOUNT.boardText());
  QDir().mkpath(root + PATH_USB_MOUNT.boardText());
  // The session data folder, as installed.
  QDir().mkpath(root + PATH_DATI_DIR.boardText());
  // The board's video programs, and the SD card's video folder.
  if (!SimulatedVideo(root_).prepara()) return false;
  QFile marker(root + PATH_USB_MOUNT_MARKER.boardText());
  // Opening for writing creates the marker, but would also empty one already there, so that is
  // done only when it is missing.
  if (!marker.exists() && !marker.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "boardsim: cannot write %s\n", marker.fileName().toLocal8Bit().constData());
    return false;
  }
  return true;
}

// Starts the parts in order and gives up at the first that fails, except for CAN, which may be
// missing. No event is scheduled until all of this has succeeded.
bool BoardSim::avvia() {
  avviato_.start();
  // The USB key starts pulled out, whatever an earlier run left; a scenario event puts it in.
  chiavetta_.estrai();
  chiavetta_.setCapacita(scenario_.capacitaChiavetta);
  if (!preparaFileSystem() || !tasti_.prepara() || !scheda_.avvia()) return false;
  // A port that the scenario wants closed is not a failure; a later serial2 event can open it.
  if (!scenario_.seriale2Chiusa && !seriale2_.apri()) return false;
  if (!bluetooth_.avvia()) return false;
  // The WiFi world as it stands at the start: the adapter, the networks in range.
  for (const Scenario::Evento& evento : scenario_.eventi)
    if (evento.tipo == Scenario::WIFI && evento.ms == 0) wifi_.esegui(evento.wifi);
  if (!wifi_.avvia()) return false;
  if (!cavo_.avvia()) return false;
  if (scenario_.cavoInserito) cavo_.inserisci();
  // Without CAN the board still plays: the dashboard then finds its buses silent.
  canAttivo_ = can_.avvia();
  if (canAttivo_)
    std::printf("boardsim: CAN buses on the virtual bus at port %u\n",
                static_cast<unsigned>(CanBusAccess::virtualPort()));
  else
    std::fputs("boardsim: no CAN buses\n", stderr);
  // The dashboard saves its settings by renaming a new file into their
  // folder: a change there is the only time to look at the model again (the
  // ECU's words follow it, and the CAN frames unless the scenario sets theirs).
  const QString cartella = QString::fromStdString(root_) + PATH_SETTINGS_DIR.boardText();
  // The watcher can only follow a folder that exists, so it is made first.
  QDir().mkpath(cartella);
  modello_.addPath(cartella);
  // The watcher reports only later changes, so the settings already there are read by hand.
  seguiModello();
  for (const Scenario::Evento& evento : scenario_.eventi) {
    // These were played before wifi_.avvia and must not run a second time.
    if (evento.tipo == Scenario::WIFI && evento.ms == 0) continue;
    // The event is captured by value, so each timer has its own copy. Qt's coarse timers may be 5
    // percent off, half a second on an event at 10 s, hence the precise type.
    QTimer::singleShot(evento.ms, Qt::PreciseTimer, this, [this, evento] { esegui(evento); });
  }
  return true;
}

// Plays an event given while running. Its time is replaced by the milliseconds since avvia, so
// that the log line shows when it really happened.
void BoardSim::comando(Scenario::Evento evento) {
  evento.ms = static_cast<int>(avviato_.elapsed());
  esegui(evento);
}

void BoardSim::esegui(const Scenario::Evento& evento) {
  // Indexed by evento.tipo, so the names must stand in the order of the enum; the assertion below
  // checks only how many there are.
  static const char* const nomi[] = {"key press",    "ignition key", "power", "usb key",     "fail",
                                     "silent",       "stale",        "can",   "serial2",     "ecu",
                                     "race control", "bluetooth",    "cable", "tyre sensor", "team",
                                     "wifi",         "end"};
  static_assert(sizeof(nomi) / sizeof(nomi[0]) == Scenario::FINE + 1, "one name per event");
  // Past the end nothing is played: the board is powered off for good.
  if (terminando_) return;
  std::printf("boardsim: %d ms %s\n", evento.ms, nomi[evento.tipo]);
  std::fflush(stdout);
  switch (evento.tipo) {
    case Scenario::TASTO: {
      const SimulatedKeys::Tasto tasto = evento.su ? SimulatedKeys::UP : SimulatedKeys::DN;
      tasti_.imposta(tasto, true);
      // For a key press valore is how long it is held, in milliseconds: 200 releases the key 200
      // ms after pressing it. The call returns at once, so other events can play meanwhile.
      QTimer::singleShot(evento.valore, Qt::PreciseTimer, this,
                         [this, tasto] { tasti_.imposta(tasto, false); });
      break;
    }
    case Scenario::CHIAVE:
      // su means on, while the setters of the ignition key and the power take "off", hence the
      // negation in both.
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
    case Scenario::ECU:
      ecuEvento(evento);
      break;
    case Scenario::GARA:
      // The transponder type is asked for at each event, not once at the start.
      gara_.esegui(evento.gara, RaceControlPlay::tipoTransponder(root_));
      break;
    case Scenario::BLUETOOTH:
      bluetooth_.esegui(evento.bluetooth);
      break;
    case Scenario::GOMME:
      gomme_.esegui(evento.gomme);
      break;
    case Scenario::SQUADRA:
      squadra_.esegui(evento.squadra);
      break;
    case Scenario::WIFI:
      wifi_.esegui(evento.wifi);
      break;
    case Scenario::CAVO:
      if (evento.su)
        cavo_.inserisci();
      else
        cavo_.estrai();
      break;
    case Scenario::FINE:
      termina();
      break;
  }
}

void BoardSim::termina() {
  // A second end must not connect the timer again or emit fine twice.
  if (terminando_) return;
  terminando_ = true;
  // With no program on the board's bus there is nobody to wait for.
  if (scheda_.connessi() == 0) {
    emit fine(0);
    return;
  }
  std::printf("boardsim: power off; the end waits for the programs on the board's bus to close it\n");
  std::fflush(stdout);
  scheda_.setAlimentazioneSpenta(true);
  spento_.start();
  attesaFine_.setInterval(100);
  // Looks every 100 ms: once the bus is free it ends with 0, and after kAttesaFineMs with a
  // program still connected it ends with 1.
  connect(&attesaFine_, &QTimer::timeout, this, [this] {
    if (scheda_.connessi() == 0) {
      std::printf("boardsim: the board's bus is free after %lld ms\n",
                  static_cast<long long>(spento_.elapsed()));
      std::fflush(stdout);
      emit fine(0);
    } else if (spento_.hasExpired(kAttesaFineMs)) {
      std::fprintf(stderr, "boardsim: a program still holds the board's bus %d s after the power-off\n",
                   kAttesaFineMs / 1000);
      emit fine(1);
    } else {
      // Still waiting within the limit: the timer goes on. Only the two branches that emitted fine
      // reach the stop below, so it is emitted once.
      return;
    }
    attesaFine_.stop();
  });
  attesaFine_.start();
}

namespace {

// An ECU event of the scenario, for either simulated ECU: each plays only
// the models it knows.
void eventoEcu(SimulatedEcu& ecu, const Scenario::Evento& evento) {
  // Most modes take the single number in valore; errors and diagnosis take the list in valori. A
  // mode without a case here does nothing.
  switch (evento.modoEcu) {
    case Scenario::ECU_MODO:
      ecu.modo(evento.valore);
      break;
    case Scenario::ECU_LIVELLO:
      ecu.livello(evento.valore);
      break;
    case Scenario::ECU_LAUNCH:
      ecu.launch(evento.valore);
      break;
    case Scenario::ECU_CALIBRAZIONE:
      ecu.calibrazione(evento.valore);
      break;
    case Scenario::ECU_PAGINA:
      ecu.pagina(evento.valore);
      break;
    case Scenario::ECU_TASTO:
      ecu.premi(evento.valore);
      break;
    case Scenario::ECU_ERRORI:
      ecu.errori(evento.valori);
      break;
    case Scenario::ECU_DIAGNOSI:
      ecu.diagnosi(evento.valori);
      break;
  }
}

}  // namespace

void BoardSim::ecuEvento(const Scenario::Evento& evento) {
  eventoEcu(ecu_, evento);
  eventoEcu(ecu2_, evento);
}
