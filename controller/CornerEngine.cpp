#include "controller/CornerEngine.h"

#include <QDebug>
#include <algorithm>
#include <optional>
#include <utility>

#include "controller/SerialLine2.h"
#include "core/Bits.h"
#include "core/Paths.h"
#include "core/SensorDataPacket.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"
#include "vehicle/KdsFile.h"

namespace {

constexpr InsiemeModelli kKawasaki = {47, 68};
constexpr InsiemeModelli kYamaha = {44, 45, 63, 73};
constexpr InsiemeModelli kYamaha2020 = {72, 81};
// A subset of kYamaha: these codes get a sixth field in the PAR-R1 sentence.
constexpr InsiemeModelli kYamahaSeiCampi = {63, 73};
constexpr unsigned kHonda = 84;
constexpr InsiemeModelli kDucatiV4 = {61, 85, 87, 88, 93, 97, 98, 104, 105};
// The Ducati V4 codes whose sections apply in riding mode 2; the others in 1.
constexpr InsiemeModelli kDucatiModo2 = {97, 98, 104, 105};
constexpr InsiemeModelli kBmw = {43, 108};

// Word 18 and word 20 of sample s.
std::uint32_t w18(const SensorDataPacket& p, int s) { return p.parola(s, 18); }
std::uint32_t w20(const SensorDataPacket& p, int s) { return p.parola(s, 20); }

// A record value taken as unsigned, at most massimo and at least minimo.
unsigned limitato(int valore, unsigned piu, unsigned minimo, unsigned massimo) {
  // The addition is unsigned, so -1 with piu 1 gives 0 and is raised to minimo, while -1 with piu
  // 0 wraps to a huge number and lands on massimo.
  return std::clamp(unsigned(valore) + piu, minimo, massimo);
}

// The Yamaha slide and lift targets: 0, 1, 2 give 1, 2, 3 and 3 gives 0.
unsigned yamahaScl(int valore) {
  // Values above 3 also end at 3, and -1 gives 0.
  const unsigned y = unsigned(valore) + 1;
  if (y == 4) return 0;
  return y >= 3 ? 3 : y;
}

}  // namespace

// The last command's time starts at construction, so the first command also waits for the pause.
// It is read through azioni_, which must therefore be declared before ultimoComando_ in the class.
CornerEngine::CornerEngine(SerialLine2& seriale2, Azioni azioni)
    : seriale2_(seriale2), azioni_(std::move(azioni)), ultimoComando_(azioni_.adessoMs()) {}

void CornerEngine::caricaFileKds() {
  fileErrato_ = false;
  tabella_.clear();
  // Recorded even when the file is absent or rejected; otherwise gestisciComandiMoto would read
  // the file again on every packet.
  modelloTabella_ = conversionSettings.getTipoMoto();
  if (const std::optional<std::string> testo = KdsFile::testo(PATH_DYNAMIC_MAP)) {
    KdsFile::Lettura lettura = KdsFile::leggi(*testo, modelloTabella_);
    fileErrato_ = lettura.rifiutata();
    tabella_ = std::move(lettura.tabella);
  }
  // A rejected file may leave the table empty too, so "Error" is set second and wins. The names
  // set here are not saved.
  if (tabella_.empty()) conversionSettings.setNomeKds("Vuoto");
  if (fileErrato_) conversionSettings.setNomeKds("Error");
  ricaricato_ = true;
}

// Relies on fileErrato_ from the last caricaFileKds: after a rejected load, "Error" replaces the
// name found in the first line. Setting prossimoInizio_ to 0 makes the next positive distance
// search the section again; an empty first line leaves it as it was.
void CornerEngine::leggiNomeKds() {
  const std::optional<std::string> testo = KdsFile::testo(PATH_DYNAMIC_MAP);
  if (!testo) {
    prossimoInizio_ = 0;
    return;
  }
  const std::string riga = KdsFile::primaRiga(*testo);
  if (riga.empty()) return;
  if (const std::optional<std::string> nome = KdsFile::nome(riga)) {
    conversionSettings.setNomeKds(*nome);
    conversionSettings.salva();
  }
  if (fileErrato_) {
    conversionSettings.setNomeKds("Error");
    conversionSettings.salva();
  }
  prossimoInizio_ = 0;
}

void CornerEngine::osservaKawasaki(const SensorDataPacket& p) {
  const auto osserva = [](int& visto, int valore, bool& variato) {
    // A negative visto means nothing seen yet, so the first reading does not count as a change.
    if (visto >= 0 && valore != visto) variato = true;
    visto = valore;
  };
  osserva(trazioneVista_, int(w18(p, 3) & 7), variataTrazione_);
  osserva(potenzaVista_, int(w18(p, 2) & 3), variataPotenza_);
  osserva(frenoVisto_, int((w18(p, 2) >> 7) & 1), variatoFrenoMotore_);
}

// Observation and reloading come before the early returns, so Kawasaki changes are noticed during
// the pause between commands, and the table follows the motorcycle even while the function is
// switched off.
void CornerEngine::gestisciComandiMoto(const SensorDataPacket& p, float distanza) {
  const unsigned modello = conversionSettings.getTipoMoto();
  const int pagina = azioni_.pagina();
  if (kKawasaki.contiene(modello) && pagina == PageId::kRaceWidgetQuor) osservaKawasaki(p);
  // A table checked for another motorcycle is checked again for this one.
  if (modello != modelloTabella_) caricaFileKds();

  if (!conversionSettings.isKdsAttiva()) return;
  if (pagina != PageId::kRaceWidgetQuor && !azioni_.videoDaGara()) return;
  if (KdsFile::famiglia(modello) < 0 || tabella_.empty()) return;
  if (azioni_.adessoMs() <= ultimoComando_ + kPausaMs) return;

  // After a reload settore_ may lie beyond the new table's end, so the search must run before the
  // index is used.
  if (distanza > float(prossimoInizio_) || ricaricato_) aggiornaSettore(distanza);
  const SettaggioKDS& s = tabella_[settore_];
  if (kKawasaki.contiene(modello))
    kawasaki(s, p);
  else if (kYamaha.contiene(modello))
    yamaha(s, p, false);
  else if (kYamaha2020.contiene(modello))
    yamaha(s, p, true);
  else if (modello == kHonda)
    honda(s, p);
  else if (kDucatiV4.contiene(modello))
    ducati(s, p);
  else if (kBmw.contiene(modello))
    bmw(s);
  // The BMW 2015 follows its sections but takes no command.
}

// Needs a table that is not empty, with starts in ascending order, since the last match wins. With
// starts 100, 500 and 900, distance 600 gives section 1 and next start 900; distance 50 gives
// section 2 and next start 100.
void CornerEngine::aggiornaSettore(float distanza) {
  ricaricato_ = false;
  settore_ = 0;
  const std::size_t n = tabella_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (float(tabella_[i].getInizio()) < distanza) {
      settore_ = unsigned(i);
      prossimoInizio_ = i + 1 < n ? tabella_[i + 1].getInizio() : kOltreUltima;
    }
  }
  // Before the first start the lap's last section still applies.
  if (!(float(tabella_[0].getInizio()) <= distanza)) {
    settore_ = unsigned(n - 1);
    prossimoInizio_ = tabella_[0].getInizio();
  }
}

bool CornerEngine::lineaScrivibile() const { return seriale2_.isAperta() && !seriale2_.isMuto(); }

void CornerEngine::kawasaki(const SettaggioKDS& s, const SensorDataPacket& p) {
  if (!lineaScrivibile()) return;
  // Targets: power 0..2 (3 leaves it), traction code 0..5 (6), engine brake 0..1 (2).
  const int potenza = std::clamp(s.getValore1(), 0, 3);
  const int trazione = std::clamp(s.getValore2(), 0, 6);
  const int freno = std::clamp(s.getValore3(), 0, 2);
  // The motorcycle reports power counted from 1, so target 1 is reached when P is 2.
  const int P = int(w18(p, 2) & 3);
  const int E = int((w18(p, 2) >> 7) & 1);
  const int T = int(w18(p, 3) & 7);
  // Traction code 5 (off) sits below code 0.
  if (T != trazione && trazione != 6) {
    // From lowest to highest the order is 5, 0, 1, 2, 3, 4. From 2, target 4 steps up and target 5
    // steps down; from 5, any other target steps up. Power waits until traction matches, and
    // engine brake until both do.
    passoKawasaki(variataTrazione_, T == 5 || (trazione != 5 && T < trazione) ? "SKTRC_UP\r" : "SKTRC_DN\r");
  } else if (P != potenza + 1 && potenza != 3) {
    passoKawasaki(variataPotenza_, P < potenza + 1 ? "POWER_UP\r" : "POWER_DN\r");
  } else if (E != freno && freno != 2) {
    passoKawasaki(variatoFrenoMotore_, E < freno ? "KEBC__UP\r" : "KEBC__DN\r");
  }
}

// Sends one step. The next goes out once the motorcycle has shown a change of that setting, or
// after kAttesaPassoMs if none is seen; clearing variato arms that wait.
void CornerEngine::passoKawasaki(bool& variato, const char* comando) {
  if (!variato && azioni_.adessoMs() < ultimoComando_ + kAttesaPassoMs) return;
  seriale2_.invia(QString::fromLatin1(comando));
  variato = false;
  segna();
}

void CornerEngine::yamaha(const SettaggioKDS& s, const SensorDataPacket& p, bool modello2020) {
  const std::uint32_t a = w18(p, 2);
  const unsigned modo = (a >> 8) & 3;
  // Sections apply in the riding modes C and D; the 2020 models in D only.
  if (modo != 3 && (modello2020 || modo != 2)) {
    segna();
    return;
  }
  const unsigned potenza = limitato(s.getValore1(), 1, 1, 4);
  const unsigned tcs = limitato(s.getValore2(), 1, 0, 9);
  const unsigned scs = yamahaScl(s.getValore3());
  const unsigned lif = yamahaScl(s.getValore4());
  const unsigned ebm = limitato(s.getValore5(), 1, 1, 3);
  // The reported power counts from 0, hence the added 1. Engine brake is compared for the 2020
  // models only, as only their sentence carries it.
  bool uguali = ((a >> 2) & 15) == tcs && ((a >> 6) & 3) + 1 == potenza && (a & 3) == scs &&
                ((w18(p, 3) >> 6) & 3) == lif;
  if (modello2020) uguali = uguali && (w18(p, 9) & 3) == ebm;
  if (uguali) return;

  const unsigned indice = conversionSettings.getR1Mappa() & 3;
  const unsigned b = conversionSettings.getR1MappaN(indice);
  const unsigned c = conversionSettings.getR1Sospensioni((b >> 14) & 15);
  const unsigned blip = conversionSettings.getR1Blip(indice) & 1;
  // The mask clears bits 0 to 7 and 12 to 13 for the four targets; the stored map's other bits
  // pass through unchanged. Power 1, tcs 5, scs 2 and lif 3 add 0 + 20 + 128 + 12288 = 12436.
  const unsigned x = (b & ~0x30FFu) | (potenza - 1) | tcs << 2 | scs << 6 | lif << 12;
  // The five fields are bytes cut from one run of bits: two of the map index, eighteen of x, then
  // twenty of c. With x = 12436 and index 1, f1 is 1 + 4 * 20 = 81 and f2 is 194.
  const unsigned f1 = indice + 4 * (x & 63);
  const unsigned f2 = (x >> 6) & 255;
  const unsigned f3 = ((x >> 14) & 15) + 16 * (c & 15);
  const unsigned f4 = (c >> 4) & 255;
  const unsigned f5 = (c >> 12) & 255;
  QString frase;
  if (modello2020) {
    // Blip 1, ABS 0 and engine brake 3 give 1 + 0 + 8 = 9.
    const unsigned f6 = blip + 2 * (conversionSettings.getR1Abs(indice) & 1) + 4 * (ebm - 1);
    frase = QString::asprintf("PAR-R1,%u,%u,%u,%u,%u,%u,\r", f1, f2, f3, f4, f5, f6);
  } else if (kYamahaSeiCampi.contiene(conversionSettings.getTipoMoto())) {
    frase = QString::asprintf("PAR-R1,%u,%u,%u,%u,%u,%u,\r", f1, f2, f3, f4, f5, blip);
  } else {
    frase = QString::asprintf("PAR-R1,%u,%u,%u,%u,%u,\r", f1, f2, f3, f4, f5);
  }
  seriale2_.invia(frase);
  segna();
}

void CornerEngine::honda(const SettaggioKDS& s, const SensorDataPacket& p) {
  const unsigned a = limitato(s.getValore1(), 1, 1, 5);
  const unsigned b = limitato(s.getValore2(), 0, 0, 9);
  const unsigned c = limitato(s.getValore3(), 1, 1, 3);
  const unsigned d = limitato(s.getValore4(), 0, 0, 3);
  const std::uint32_t s2 = w18(p, 2);
  // Equal values return without segna(), so the next packet is compared again with no new pause.
  if ((s2 & 7) == a && ((s2 >> 3) & 15) == b && ((w18(p, 3) >> 3) & 3) == c && (w18(p, 4) & 15) == d) return;
  seriale2_.invia(azioni_.fraseParCbr(a, b, c, d));
  segna();
}

void CornerEngine::ducati(const SettaggioKDS& s, const SensorDataPacket& p) {
  const std::uint32_t s2 = w18(p, 2);
  // The ECU takes nothing before the board has its settings, nor while it blocks.
  if (!azioni_.settaggiInviati() || bit(s2, 2)) return;
  const unsigned modo = kDucatiModo2.contiene(conversionSettings.getTipoMoto()) ? 2 : 1;
  if ((s2 & 3) != modo) {
    segna();
    return;
  }
  const unsigned dtc = limitato(s.getValore1(), 0, 0, 8);
  const unsigned ebc = limitato(s.getValore2(), 1, 1, 3);
  const unsigned dwc = limitato(s.getValore3(), 0, 0, 8);
  const unsigned dsc = limitato(s.getValore4(), 0, 0, 2);
  const std::uint32_t s3 = w18(p, 3);
  // The level counts only while its flag bit is set: low bits 4 mean level 5, and a clear flag
  // means 0. The ebc target is at least 1, so a clear flag there always differs and causes a
  // sentence.
  const unsigned dtcEcu = bit(s3, 3) ? (s3 & 7) + 1 : 0;
  const unsigned ebcEcu = bit(s3, 6) ? ((s3 >> 4) & 3) + 1 : 0;
  if (dtcEcu == dtc && ebcEcu == ebc && ((w20(p, 9) >> 4) & 15) == dwc && (w20(p, 2) & 7) == dsc) return;
  seriale2_.invia(QString::asprintf("PAR-V4,%u,%u,%u,%u,\r", dtc, ebc, dwc, dsc));
  segna();
}

// Moves one level per call towards the target: from 2 to 5 takes three UP commands, each after the
// pause, as livelloBmw() follows.
void CornerEngine::bmw(const SettaggioKDS& s) {
  if (!lineaScrivibile()) return;
  const int livello = std::clamp(s.getValore1(), -7, 7);
  const int ecu = azioni_.livelloBmw();
  if (ecu == livello) return;
  if (ecu < livello) {
    seriale2_.invia(QStringLiteral("BMW___UP\r"));
    qDebug("KDS BMW UP");
  } else {
    seriale2_.invia(QStringLiteral("BMW___DN\r"));
    qDebug("KDS BMW DN");
  }
  segna();
}
