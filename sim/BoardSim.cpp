#include "sim/BoardSim.h"

#include <QTimer>
#include <cstdio>

BoardSim::BoardSim(const std::string& root, const std::string& logPath, const Scenario& scenario)
    : scenario_(scenario), scheda_(root, logPath), tasti_(root), chiavetta_(root) {
  scenario_.applica(ride_);
  scheda_.setRide(&ride_);
  scheda_.setVersioneFirmware(scenario_.versione1, scenario_.versione2);
  scheda_.setAlimentazioneNellaParolaDiStato(scenario_.alimentazioneNellaParolaDiStato);
  scheda_.setVelocitaBus(scenario_.busKhz);
}

bool BoardSim::avvia() {
  chiavetta_.estrai();
  if (!tasti_.prepara() || !scheda_.avvia()) return false;
  for (const Scenario::Evento& evento : scenario_.eventi)
    QTimer::singleShot(evento.ms, Qt::PreciseTimer, this, [this, evento] { esegui(evento); });
  return true;
}

void BoardSim::esegui(const Scenario::Evento& evento) {
  std::printf("boardsim: %d ms event %d\n", evento.ms, static_cast<int>(evento.tipo));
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
    case Scenario::FINE:
      emit fine();
      break;
  }
}
