#pragma once

#include <QDateTime>
#include <QDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "can/DatiTempoT.h"
#include "core/AcquisitionSettings.h"
#include "core/ContatoriSettings.h"
#include "core/Edition.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "core/SensorDataPacket.h"
#include "core/Time.h"
#include "core/VisualSettings.h"
#include "tests/support/GlobalVehicleTest.h"

// A root folder with empty data and settings folders, fresh global settings
// objects on it (given back at the end), session counter 12, recording at
// 100 Hz and the local clock pinned to 5 June 2021, 14:03:07 (time zone +1),
// so that file names are known in advance.
class RegistrazioneDiProva : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    QDir().mkpath(QString::fromStdString(root() + "/home/root/dati"));
    writeFile("/home/root/settings/contatoriSettings.cfg", "numeroSessione=12\n");
    contatoriSettings = ContatoriSettings(PATH_SETTINGS_DIR + "contatoriSettings.cfg");
    acquisitionSettings.setAcquisitionFrequency(100);
    currentVisualSettings = &visualSettingsPista;
    fissaOrologio(2021, 6, 5, 14, 3, 7);
  }
  void TearDown() override {
    gpsClockOffsetMs = 0;
    GlobalVehicleTest::TearDown();
  }

  std::string dati(const std::string& nome) const { return readFile("/home/root/dati/" + nome); }

 public:
  // A fixture session file as this edition writes it: the data logger marks
  // its files with its own type line.
  static std::string dellEdizione(std::string testo) {
    const std::string completa = "$TYPE_KELVRA,";
    const std::size_t dove = testo.find(completa);
    if (Edition::dataLogger && dove != std::string::npos)
      testo.replace(dove, completa.size(), "$TYPE_VANDREL,");
    return testo;
  }

 public:
  // The local clock at that time, half a second into the second.
  static void fissaOrologio(int anno, int mese, int giorno, int ora, int minuti, int secondi) {
    const std::int64_t locale =
        QDateTime(QDate(anno, mese, giorno), QTime(ora, minuti, secondi, 500), Qt::UTC).toMSecsSinceEpoch();
    gpsClockOffsetMs = locale - systemClockMs() - std::int64_t{opzioniSettings.getFuso()} * 3600000;
  }

  // A packet at time t whose word w of sample s is parola(s, w).
  static SensorDataPacket pacchetto(std::uint32_t t, const std::function<std::uint32_t(int, int)>& parola) {
    SensorDataPacket p;
    for (int s = 0; s < SensorDataPacket::NUMERO_CAMPIONI; ++s)
      for (int w = 0; w < SensorSample::NUMERO_PAROLE; ++w) p.campioni[s].parole[w] = parola(s, w);
    p.tempo = static_cast<std::int32_t>(t);
    return p;
  }
  // Each analog input n (1..12) at 100 n + s, engine and wheels at fixed
  // periods, the tyre word at 10 s, battery, water and oil words fixed.
  static SensorDataPacket pacchettoTipico(std::uint32_t t) {
    return pacchetto(t, [](int s, int w) -> std::uint32_t {
      if (w < 12) return 100u * static_cast<unsigned>(w + 1) + static_cast<unsigned>(s);
      switch (w) {
        case SensorSample::MULTIPLEX:
          return 10u * static_cast<unsigned>(s);
        case SensorSample::MOTORE:
          return 6452;
        case SensorSample::VELOCITA_1:
          return 2742;
        case SensorSample::VELOCITA_2:
          return 2784;
        case SensorSample::BATTERIA:
          return 820;
        case SensorSample::ACQUA:
          return 400;
        case SensorSample::OLIO:
          return 580;
        default:
          return 0;
      }
    });
  }
  static std::vector<DatiTempoT*>* gruppo(
      std::initializer_list<std::pair<std::uint32_t, std::vector<std::pair<int, int>>>> records) {
    auto* lista = new std::vector<DatiTempoT*>;
    for (const auto& [tempo, valori] : records) {
      auto* record = new DatiTempoT(tempo);
      for (const auto& [canale, valore] : valori) record->inserisci(canale, valore);
      lista->push_back(record);
    }
    return lista;
  }

  static std::vector<std::string> righe(const std::string& testo) {
    std::vector<std::string> tutte;
    std::istringstream in(testo);
    for (std::string riga; std::getline(in, riga);) tutte.push_back(riga);
    return tutte;
  }
  // The stamp of a "$VAL" line in ms, and its group.
  static bool stampo(const std::string& riga, int& gruppo, std::uint32_t& ms) {
    unsigned long centesimi = 0, decimo = 0;
    return std::sscanf(riga.c_str(), "$VAL,%d,%lu.%lu,", &gruppo, &centesimi, &decimo) == 3 &&
           (ms = static_cast<std::uint32_t>(centesimi * 10 + decimo), true);
  }
};
