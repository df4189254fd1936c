#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controller/ClockMs.h"
#include "vehicle/SettaggioKDS.h"

class SensorDataPacket;
class SerialLine2;

// The corner-by-corner dynamic setting (KDS): the table of lap sections of
// the device's setting file and, on every sensor packet, the section the
// motorcycle is in by its distance from the finish line, whose values go to
// the ECU on serial line 2 when the ECU reports others: one level step for
// the Kawasaki and the BMW, a whole parameter sentence for the Yamaha, the
// Honda and the Ducati V4. At most one command a call and none within a
// second of the last one, so that the ECU can take a step and report it;
// a target outside its family's range is taken at the range's end. GUI
// thread only.
class CornerEngine {
 public:
  // The pause after a command, and the one after a Kawasaki step whose
  // result the ECU has not reported yet.
  static constexpr std::int64_t kPausaMs = 1000;
  static constexpr std::int64_t kAttesaPassoMs = 2000;
  // The boundary after the last section: nothing changes until the next lap.
  static constexpr int kOltreUltima = 65535;

  struct Azioni {
    ClockMs adessoMs = &monotonicClockMs;
    // The page on screen, and the live video page opened from the race screen.
    std::function<int()> pagina = [] { return 0; };
    std::function<bool()> videoDaGara = [] { return false; };
    // The board link: every setting sent, and the CBR 2020 sentence with
    // the four values of a section.
    std::function<bool()> settaggiInviati = [] { return true; };
    std::function<QString(unsigned, unsigned, unsigned, unsigned)> fraseParCbr =
        [](unsigned, unsigned, unsigned, unsigned) { return QString(); };
    // The level the BMW ECU reports, -7..7.
    std::function<int()> livelloBmw = [] { return 0; };
  };

  CornerEngine(SerialLine2& seriale2, Azioni azioni);

  // The table again from the device's file, for the model code in use. A
  // file refused whole leaves the table empty and the name "Error"; a
  // table without sections has the name "Vuoto" (neither is saved).
  void caricaFileKds();
  // The name of the device file's name line into the vehicle settings,
  // saved ("Error" after a refused file); the section is looked for again.
  void leggiNomeKds();
  std::vector<SettaggioKDS> copiaDatiKds() const { return tabella_; }
  // With the distance back to 0 at the finish line: the next positive
  // distance finds the section again.
  void azzeraInizio() { prossimoInizio_ = 0; }

  // One sensor packet, after the distance has been advanced for it.
  void gestisciComandiMoto(const SensorDataPacket& p, float distanza);

  unsigned settore() const { return settore_; }
  int prossimoInizio() const { return prossimoInizio_; }
  bool isFileErrato() const { return fileErrato_; }

 private:
  // The Kawasaki ECU's values as the race screen sees them change.
  void osservaKawasaki(const SensorDataPacket& p);
  void aggiornaSettore(float distanza);
  bool lineaScrivibile() const;
  void segna() { ultimoComando_ = azioni_.adessoMs(); }
  void kawasaki(const SettaggioKDS& s, const SensorDataPacket& p);
  // A Kawasaki step, held back while the ECU has not reported the last one.
  void passoKawasaki(bool& variato, const char* comando);
  void yamaha(const SettaggioKDS& s, const SensorDataPacket& p, bool modello2020);
  void honda(const SettaggioKDS& s, const SensorDataPacket& p);
  void ducati(const SettaggioKDS& s, const SensorDataPacket& p);
  void bmw(const SettaggioKDS& s);

  SerialLine2& seriale2_;
  Azioni azioni_;

  std::vector<SettaggioKDS> tabella_;
  unsigned modelloTabella_ = 0;
  bool fileErrato_ = false;
  bool ricaricato_ = false;
  int prossimoInizio_ = 0;
  unsigned settore_ = 0;
  std::int64_t ultimoComando_;
  bool variataTrazione_ = false;
  bool variataPotenza_ = false;
  bool variatoFrenoMotore_ = false;
  // The Kawasaki values last seen; -1 before the first report.
  int trazioneVista_ = -1;
  int potenzaVista_ = -1;
  int frenoVisto_ = -1;
};
