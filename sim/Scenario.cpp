/*
 * Reads a scenario text into settings, held inputs and a time-ordered list of events, and hands
 * the ride's part to a Ride. Scenario::leggi splits each line into words and picks a reader by the
 * first; an "at" line goes by its third word to a helper below, which fills one Evento from the
 * whole line. leggiFile and leggiComando only prepare text for leggi, so files and live commands
 * share one grammar. applica is for afterwards and passes on settings and held inputs, not the
 * events.
 */
#include "sim/Scenario.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "sim/EcuSimulator.h"
#include "sim/EcuSimulator2.h"
#include "sim/Ride.h"

namespace {

// The word must be a number to its last character: "0.2" runs into the end of the stream and gives
// 200, while "0.2s" stops at the s and is refused. The limit of 1e6 seconds makes 1e9 ms at most,
// which fits an int.
bool secondiInMs(const std::string& testo, int& ms) {
  std::istringstream in(testo);
  double secondi = 0;
  if (!(in >> secondi) || !in.eof() || secondi < 0 || secondi > 1e6) return false;
  ms = static_cast<int>(std::lround(secondi * 1000));
  return true;
}

constexpr std::size_t kCodiciErroreMassimi = 8;
constexpr std::size_t kParoleDiagnosiMassime = 4;

// The range is checked on the long, before the narrowing to int, and a refusal leaves valore
// alone. "3.5" is refused because reading stops at the point.
bool intero(const std::string& testo, int minimo, int massimo, int& valore) {
  std::istringstream in(testo);
  long v = 0;
  if (!(in >> v) || !in.eof() || v < minimo || v > massimo) return false;
  valore = static_cast<int>(v);
  return true;
}

// valore is overwritten even when the answer is false, so it counts only after a true. The negated
// range test would refuse a NaN too, as it fails both comparisons.
bool numero(const std::string& testo, double minimo, double massimo, double& valore) {
  std::istringstream in(testo);
  if (!(in >> valore) || !in.eof() || !(valore >= minimo && valore <= massimo)) return false;
  return true;
}

bool acceso(const std::string& parola, const char* si, const char* no, bool& valore) {
  if (parola == si) {
    valore = true;
    return true;
  }
  if (parola == no) {
    valore = false;
    return true;
  }
  return false;
}

// Each kind insists on its exact number of words, so a surplus word makes the line invalid instead
// of being dropped. e may be partly filled when the answer is false.
bool evento(const std::vector<std::string>& p, Scenario::Evento& e) {
  if (p.size() < 3 || !secondiInMs(p[1], e.ms)) return false;
  const std::string& cosa = p[2];
  if (cosa == "end") {
    e.tipo = Scenario::FINE;
    return p.size() == 3;
  }
  if (p.size() < 4) return false;
  if (cosa == "up" || cosa == "dn") {
    e.tipo = Scenario::TASTO;
    e.su = cosa == "up";
    if (p[3] == "short" && p.size() == 4) {
      e.valore = Scenario::PRESSIONE_BREVE_MS;
      return true;
    }
    if (p[3] == "long" && p.size() == 4) {
      e.valore = Scenario::PRESSIONE_LUNGA_MS;
      return true;
    }
    // A hold carries its own length: "up hold 2.5" ends with valore 2500, in the same unit as the
    // two fixed presses.
    return p[3] == "hold" && p.size() == 5 && secondiInMs(p[4], e.valore);
  }
  if (p.size() != 4) return false;
  if (cosa == "key") {
    e.tipo = Scenario::CHIAVE;
    return acceso(p[3], "on", "off", e.su);
  }
  if (cosa == "power") {
    e.tipo = Scenario::ALIMENTAZIONE;
    return acceso(p[3], "on", "off", e.su);
  }
  if (cosa == "usb") {
    e.tipo = Scenario::USB;
    return acceso(p[3], "in", "out", e.su);
  }
  if (cosa == "serial2") {
    e.tipo = Scenario::SERIALE2;
    return acceso(p[3], "open", "close", e.su);
  }
  if (cosa == "cable") {
    e.tipo = Scenario::CAVO;
    return acceso(p[3], "in", "out", e.su);
  }
  if (cosa == "fail") {
    e.tipo = Scenario::FALLISCI;
    return intero(p[3], 1, 1000000, e.valore);
  }
  if (cosa == "silent" || cosa == "stale") {
    e.tipo = cosa == "silent" ? Scenario::SILENZIOSA : Scenario::SENZA_DATI;
    return secondiInMs(p[3], e.valore);
  }
  return false;
}

bool eventoCan(const std::vector<std::string>& p, Scenario::Evento& e) {
  if (p.size() != 5 || p[2] != "can" || !secondiInMs(p[1], e.ms) || !intero(p[3], 1, 2, e.valore))
    return false;
  e.tipo = Scenario::CAN;
  const struct {
    const char* parola;
    Scenario::ModoCan modo;
  } modi[] = {{"normal", Scenario::CAN_NORMALE},
              {"silent", Scenario::CAN_SILENZIO},
              {"errors", Scenario::CAN_ERRORI},
              {"flood", Scenario::CAN_INONDAZIONE}};
  for (const auto& m : modi) {
    if (p[4] != m.parola) continue;
    e.modoCan = m.modo;
    return true;
  }
  return false;
}

// "ecu errors CODE... | none" and "ecu diagnosis WORD... | off": a list of
// numbers from the word at 4 on, empty for the one word that ends it.
bool eventoEcuLista(const std::vector<std::string>& p, Scenario::Evento& e) {
  const bool errori = p[3] == "errors";
  e.modoEcu = errori ? Scenario::ECU_ERRORI : Scenario::ECU_DIAGNOSI;
  const std::size_t massimo = errori ? kCodiciErroreMassimi : kParoleDiagnosiMassime;
  if (p.size() == 5 && p[4] == (errori ? "none" : "off")) return true;
  // Four words come before the list, so "errors" allows 12 words in all and "diagnosis" 8.
  if (p.size() > 4 + massimo) return false;
  for (std::size_t i = 4; i < p.size(); ++i) {
    int v = 0;
    if (!intero(p[i], 0, 1023, v)) return false;
    e.valori.push_back(v);
  }
  return true;
}

bool eventoEcu(const std::vector<std::string>& p, Scenario::Evento& e) {
  if (p.size() < 4 || p[2] != "ecu" || !secondiInMs(p[1], e.ms)) return false;
  e.tipo = Scenario::ECU;
  if (p[3] == "errors" || p[3] == "diagnosis") return eventoEcuLista(p, e);
  if (p.size() != 5) return false;
  if (p[3] == "key") {
    e.modoEcu = Scenario::ECU_TASTO;
    // The first simulator wins for a key name that both know. 0 stands for an unknown name, which
    // is refused only when the second does not know it either.
    e.valore = EcuSimulator::tasto(p[4]);
    if (e.valore == 0) e.valore = EcuSimulator2::tasto(p[4]);
    return e.valore != 0;
  }
  const struct {
    const char* parola;
    Scenario::ModoEcu modo;
  } modi[] = {{"mode", Scenario::ECU_MODO},
              {"level", Scenario::ECU_LIVELLO},
              {"launch", Scenario::ECU_LAUNCH},
              {"calibration", Scenario::ECU_CALIBRAZIONE},
              {"page", Scenario::ECU_PAGINA}};
  for (const auto& m : modi) {
    if (p[3] != m.parola) continue;
    e.modoEcu = m.modo;
    return intero(p[4], -7, 1023, e.valore);
  }
  return false;
}

// "analog N RAW" or "level fuel|oil RAW" from the word at 'da' on.
bool tenuta(const std::vector<std::string>& p, std::size_t da, Scenario::Tenuta& t) {
  if (p.size() != da + 3) return false;
  int raw = 0;
  if (p[da] == "analog") {
    // The input number must be read first, because the limit of the raw value depends on it:
    // "analog 9 40000" is accepted, "analog 8 40000" is not.
    if (!intero(p[da + 1], 1, 12, t.ingresso) || !intero(p[da + 2], 0, t.ingresso <= 8 ? 1023 : 65535, raw))
      return false;
    t.raw = static_cast<std::uint16_t>(raw);
    return true;
  }
  if (p[da] != "level") return false;
  if (p[da + 1] == "fuel") {
    // The level sensors share ingresso with the analog inputs under numbers above 12, which the
    // branch above cannot produce, so applica can tell them apart.
    t.ingresso = Scenario::LIVELLO_BENZINA;
  } else if (p[da + 1] == "oil") {
    t.ingresso = Scenario::LIVELLO_OLIO;
  } else {
    return false;
  }
  if (!intero(p[da + 2], 0, 1023, raw)) return false;
  t.raw = static_cast<std::uint16_t>(raw);
  return true;
}

bool eventoGara(const std::vector<std::string>& p, Scenario::Evento& e) {
  e.tipo = Scenario::GARA;
  return secondiInMs(p[1], e.ms) && RaceControlPlay::leggi(p, e.gara);
}

// "absent" is refused at a time during the run; a line without "at" reaches SimulatedWifi::leggi
// without this test.
bool eventoWifi(const std::vector<std::string>& p, Scenario::Evento& e) {
  e.tipo = Scenario::WIFI;
  return secondiInMs(p[1], e.ms) && SimulatedWifi::leggi(p, 2, e.wifi) && e.wifi.cosa != "absent";
}

bool eventoBluetooth(const std::vector<std::string>& p, Scenario::Evento& e) {
  e.tipo = Scenario::BLUETOOTH;
  return secondiInMs(p[1], e.ms) && SimulatedBluetooth::leggi(p, 2, e.bluetooth);
}

bool eventoGomme(const std::vector<std::string>& p, Scenario::Evento& e) {
  e.tipo = Scenario::GOMME;
  return secondiInMs(p[1], e.ms) && SimulatedTyreSensors::leggi(p, 2, e.gomme);
}

bool eventoSquadra(const std::vector<std::string>& p, Scenario::Evento& e) {
  e.tipo = Scenario::SQUADRA;
  return secondiInMs(p[1], e.ms) && TeamRacePlay::leggi(p, 2, e.squadra);
}

}  // namespace

// Settings go straight into the fields and the lists are appended to, so a second call adds to the
// first, and a failed one leaves the lines before the bad one in place. Reading stops at the first
// bad line.
bool Scenario::leggi(const std::string& testo, std::string& errore) {
  std::istringstream righe(testo);
  std::string riga;
  for (int numeroRiga = 1; std::getline(righe, riga); ++numeroRiga) {
    // Without a '#' find answers npos and the whole line stays. The error message quotes the line
    // as cut here.
    riga = riga.substr(0, riga.find('#'));
    std::istringstream parole(riga);
    std::vector<std::string> p;
    for (std::string parola; parole >> parola;) p.push_back(parola);
    if (p.empty()) continue;
    bool valida = false;
    const std::string& comando = p[0];
    if (comando == "ride" && p.size() == 2 && p[1] == "default") {
      costante = false;
      valida = true;
    } else if (comando == "ride" && p.size() == 4 && p[1] == "constant") {
      valida = numero(p[2], 0, 400, kmh) && intero(p[3], 0, Ride::MARCE, marcia);
      costante = valida;
    } else if (comando == "wheels" && p.size() == 3) {
      valida = numero(p[1], 100, 5000, ruota1) && numero(p[2], 100, 5000, ruota2);
    } else if (comando == "analog" && p.size() == 3) {
      int n = 0, raw = 0;
      valida = intero(p[1], 1, 12, n) && intero(p[2], 0, n <= 8 ? 1023 : 65535, raw);
      if (valida) analogici.emplace_back(n, static_cast<std::uint16_t>(raw));
    } else if (comando == "level") {
      Tenuta t;
      valida = tenuta(p, 0, t);
      if (valida) tenute.push_back(t);
    } else if (comando == "firmware" && p.size() == 3) {
      int a = 0, b = 0;
      valida = intero(p[1], 0, 255, a) && intero(p[2], 0, 255, b);
      versione1 = static_cast<std::uint8_t>(a);
      versione2 = static_cast<std::uint8_t>(b);
    } else if (comando == "power-in-status" && p.size() == 2) {
      valida = acceso(p[1], "on", "off", alimentazioneNellaParolaDiStato);
    } else if (comando == "bus-khz" && p.size() == 2) {
      valida = intero(p[1], 0, 5000, busKhz);
    } else if (comando == "can-model" && p.size() == 2) {
      valida = intero(p[1], 0, 200, canModello);
    } else if (comando == "can-bitrate" && p.size() == 3) {
      int bus = 0;
      // bus is 0 until the first intero succeeds; the && keeps canBitrate[bus - 1] from being
      // evaluated with index -1.
      valida = intero(p[1], 1, 2, bus) && intero(p[2], 10000, 1000000, canBitrate[bus - 1]);
    } else if (comando == "can-swap" && p.size() == 1) {
      canScambiati = true;
      valida = true;
    } else if (comando == "serial2" && p.size() == 2 && p[1] == "closed") {
      seriale2Chiusa = true;
      valida = true;
    } else if (comando == "bootloader" && p.size() >= 2 && p[1] == "silent" && p.size() <= 3) {
      // Set before the optional number is read, so "bootloader silent" alone starts at item 0
      // instead of keeping the default -1.
      bootloaderSilenteDa = 0;
      valida = p.size() == 2 || intero(p[2], 0, 1000000, bootloaderSilenteDa);
    } else if (comando == "bootloader" && p.size() == 3 && p[1] == "fail") {
      valida = intero(p[2], 1, 1000000, bootloaderFallisceA);
    } else if (comando == "usb" && p.size() == 3 && p[1] == "capacity") {
      double byte = 0;
      valida = numero(p[2], 0, 1e12, byte);
      capacitaChiavetta = static_cast<long long>(byte);
    } else if (comando == "sd" && p.size() == 2 && p[1] == "absent") {
      senzaSd = true;
      valida = true;
    } else if (SimulatedBluetooth::isComando(comando)) {
      // A device line without "at" becomes an event at the default time of 0 ms, so the state at
      // the start travels in the same list as later changes.
      Evento e;
      e.tipo = BLUETOOTH;
      valida = SimulatedBluetooth::leggi(p, 0, e.bluetooth);
      if (valida) eventi.push_back(e);
    } else if (SimulatedTyreSensors::isComando(comando)) {
      Evento e;
      e.tipo = GOMME;
      valida = SimulatedTyreSensors::leggi(p, 0, e.gomme);
      if (valida) eventi.push_back(e);
    } else if (SimulatedWifi::isComando(comando)) {
      Evento e;
      e.tipo = WIFI;
      valida = SimulatedWifi::leggi(p, 0, e.wifi);
      if (valida) eventi.push_back(e);
    } else if (comando == "cable" && p.size() == 2 && p[1] == "in") {
      cavoInserito = true;
      valida = true;
    } else if (comando == "at") {
      Evento e;
      Tenuta t;
      if (p.size() > 2 && (p[2] == "analog" || p[2] == "level")) {
        // A held input is the ride's, not an event of the run.
        valida = secondiInMs(p[1], t.ms) && tenuta(p, 2, t);
        if (valida) tenute.push_back(t);
      } else {
        // Each family is recognised by its word, and what is left goes to evento, which refuses
        // words it does not know. The size test guards p[2] on a short line such as "at 5".
        if (p.size() > 2 && p[2] == "can")
          valida = eventoCan(p, e);
        else if (p.size() > 2 && p[2] == "ecu")
          valida = eventoEcu(p, e);
        else if (p.size() > 2 && RaceControlPlay::isComando(p[2]))
          valida = eventoGara(p, e);
        else if (p.size() > 2 && SimulatedBluetooth::isComando(p[2]))
          valida = eventoBluetooth(p, e);
        else if (p.size() > 2 && SimulatedTyreSensors::isComando(p[2]))
          valida = eventoGomme(p, e);
        else if (p.size() > 2 && TeamRacePlay::isComando(p[2]))
          valida = eventoSquadra(p, e);
        else if (p.size() > 2 && SimulatedWifi::isComando(p[2]))
          valida = eventoWifi(p, e);
        else
          valida = evento(p, e);
        if (valida) eventi.push_back(e);
      }
    }
    if (!valida) {
      errore = "line " + std::to_string(numeroRiga) + ": cannot read \"" + riga + "\"";
      return false;
    }
  }
  // Events with the same time keep the order of the text, which a plain sort would not promise:
  // after "at 2 key off", "at 2 key on" stays second.
  std::stable_sort(eventi.begin(), eventi.end(),
                   [](const Evento& a, const Evento& b) { return a.ms < b.ms; });
  return true;
}

// Puts "at 0" before the command and reads it as a scenario of one line: "up" becomes "at 0 up
// short". evento is written only on success.
bool Scenario::leggiComando(const std::string& riga, Evento& evento) {
  std::istringstream parole(riga.substr(0, riga.find('#')));
  std::string testo;
  int conteggio = 0;
  for (std::string parola; parole >> parola; ++conteggio) testo += " " + parola;
  if (testo == " up" || testo == " dn") testo += " short";
  Scenario s;
  std::string errore;
  // A held input such as "analog 3 500" is read without error but goes to tenute, so eventi is
  // empty and the command is refused.
  if (conteggio == 0 || !s.leggi("at 0" + testo, errore) || s.eventi.size() != 1) return false;
  evento = s.eventi.front();
  return true;
}

bool Scenario::leggiFile(const std::string& percorso, std::string& errore) {
  std::ifstream in(percorso);
  if (!in) {
    errore = "cannot open " + percorso;
    return false;
  }
  // leggi wants the whole text at once. An empty file gives an empty text, which is valid and
  // changes no setting.
  std::ostringstream testo;
  testo << in.rdbuf();
  return leggi(testo.str(), errore);
}

// The analog values without a time are set first, then the held inputs in the order of the text,
// since tenute is not sorted. Without "ride constant" the ride's speed and gear are not touched
// here.
void Scenario::applica(Ride& ride) const {
  if (costante) ride.impostaCostante(kmh, marcia);
  ride.impostaRuote(ruota1, ruota2);
  for (const auto& [n, valore] : analogici) ride.fissaAnalogico(n, valore);
  for (const Tenuta& t : tenute) {
    const auto da = static_cast<std::uint32_t>(t.ms);
    if (t.ingresso == LIVELLO_BENZINA || t.ingresso == LIVELLO_OLIO)
      ride.fissaLivello(t.ingresso == LIVELLO_BENZINA, t.raw, da);
    else
      ride.fissaAnalogico(t.ingresso, t.raw, da);
  }
}
