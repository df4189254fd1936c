#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "core/Date.h"
#include "core/Paths.h"
#include "core/Position.h"
#include "core/Time.h"
#include "gps/Lap.h"
#include "gps/Track.h"
#include "gps/TrackLine.h"
#include "gps/TrackManager.h"
#include "platform/Mount.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"

// The lap-time and circuit pages on the fake controller's library and
// current circuit, opened from the lap-timer menu; the other pages are
// stand-ins. Circuits, laps and sessions are made here in hundredths and raw
// coordinates.
class LapPageFixture : public BoardPageFixture {
 public:
  // A line at a raw position, valid.
  static TrackLine linea(int lat, int lon, unsigned heading = 0) {
    TrackLine l(Position(Latitude(lat), Longitude(lon)), heading);
    l.setValid(true);
    return l;
  }
  // A circuit with a finish line (at a place of its own) and the splits asked for.
  static Track circuito(const std::string& nome, int splits = 0) {
    Track t(nome);
    t.setFinishLine(linea(27642100, 7946200, 20));
    for (int k = 1; k <= splits; ++k) {
      const TrackLine l = linea(27642100 + 100 * k, 7946200 + 100 * k, 90);
      if (k == 1) t.setSplit1Line(l);
      if (k == 2) t.setSplit2Line(l);
      if (k == 3) t.setSplit3Line(l);
    }
    return t;
  }
  static Time centesimi(unsigned c) { return Time::fromHundredths(c); }
  // A lap of that time with its four sectors (359900: not run) and top speed.
  static Lap giro(unsigned tempo, std::array<unsigned, 4> settori = {359900, 359900, 359900, 359900},
                  float velocita = 0) {
    Lap g;
    g.lapTime = centesimi(tempo);
    for (int k = 0; k < 4; ++k) g.sectorTime[k] = centesimi(settori[static_cast<std::size_t>(k)]);
    g.topSpeed = velocita;
    return g;
  }

 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
  }
  void TearDown() override {
    Mount::unmountAllSimulated();
    BoardPageFixture::TearDown();
  }

  TrackManager& libreria() { return *cockpit->libreria; }

  // The page registered for its id, every other one a stand-in; shown from
  // the lap-timer menu, or directly when the menu has no step to it.
  template <typename P>
  void apri(int id) {
    registerCockpitPage<P>(id);
    standIns();
    open(PageId::kMenuCronoPage);
    controller->goToPage(id);
    if (current() != id) open(id);
  }

  // The library's circuit of that name becomes the current one, as the
  // circuit list loads it.
  void carica(const std::string& nome) {
    cockpit->setTrackCorrente(libreria().getTrack(Track(nome)));
    cockpit->registraMappa = true;
  }

  // The PC's upload of 20 circuits as the controller takes it: the library
  // holds those circuits alone and is saved, the current circuit is an
  // empty one, not the library's.
  void circuitiDalPc(const std::vector<Track>& altri = {}) {
    std::vector<Track> venti = altri;
    for (int i = 1; venti.size() < 20; ++i) venti.push_back(circuito("Pc " + std::to_string(i)));
    libreria() = TrackManager(venti);
    libreria().saveToFile(PATH_CIRCUITI.str());
    cockpit->setTrackCorrente(Track());
    cockpit->registraMappa = false;
  }
  // The circuits of the circuits file, by name.
  std::vector<std::string> nelFile() const {
    std::vector<std::string> nomi;
    for (const Track& t : TrackManager(PATH_CIRCUITI.str()).getTracks()) nomi.push_back(t.getName());
    return nomi;
  }

  // A session of these laps appended to the library's circuit.
  void sessione(const Track& t, const std::vector<Lap>& giri, const Date& data = Date(),
                const Time& ora = Time(10, 0, 0)) {
    libreria().appendSession(t, data, ora);
    for (const Lap& g : giri) libreria().addLap(t, g);
  }
  static std::vector<Lap> giri(int n, unsigned tempo = 10000) { return std::vector<Lap>(n, giro(tempo)); }

  // The confirmation box of the page on top, null when none is shown.
  QDialog* box() const {
    for (QDialog* d : top()->findChildren<QDialog*>())
      if (d->isVisible()) return d;
    return nullptr;
  }
  QString boxText() const {
    const QDialog* d = box();
    const QLabel* label = d != nullptr ? d->findChild<QLabel*>() : nullptr;
    return label != nullptr ? label->text() : QString();
  }
  std::string circuitsFile() const { return readFile("/home/root/circuiti.txt"); }
};
