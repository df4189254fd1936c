/*
 * Builds three read-only pages from tables of display places and captions, and fills them from
 * packets. The base class constructor paints the captions into the picture and creates the
 * displays; each derived class passes its own tables and the next page of the ring. On a packet,
 * aggiornaValori scales the raw words, writes them with mostra by display index and calls
 * controllaVelocita last. Indices, captions and scalings are tied together only by position, so a
 * change to one table must be followed in the others.
 */
#include "pages/team/SbkDataPage.h"

#include <QPainter>
#include <cstdint>

#include "core/Style.h"
#include "pages/team/SbkDisplay.h"
#include "pages/team/SbkPacket.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"

namespace {

constexpr int kCifre = 7;
constexpr unsigned kVelocitaGara = 50;

}  // namespace

SbkDataPage::SbkDataPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit,
                         const char* immagine, int prossima, const std::vector<Display>& display,
                         const std::vector<Didascalia>& didascalie)
    : Page(controller, parent), cockpit(cockpit), prossima(prossima) {
  sfondo = QPixmap(QString::fromLatin1(immagine));
  // Set before the captions so that a page without them, which returns early below, still has its
  // picture.
  PagePattern::setBackground(this, sfondo);
  // The position in this list is the index that mostra and testo take, and neither checks it. The
  // page is the displays' parent and deletes them.
  for (const Display& d : display) {
    displays.push_back(new SbkDisplay(this, kCifre, d.posto, d.dimensione));
  }
  if (didascalie.empty()) return;
  QPainter p(&sfondo);
  p.setPen(Qt::yellow);
  p.setFont(font26Bold);
  for (const Didascalia& d : didascalie) p.drawText(d.punto, QString::fromLatin1(d.testo));
  p.end();
  // Set again because the captions were painted into sfondo after the first call.
  PagePattern::setBackground(this, sfondo);
}

QString SbkDataPage::testo(int i) const { return displays[std::size_t(i)]->testo(); }

void SbkDataPage::mostra(int i, const QString& testo) { displays[std::size_t(i)]->mostra(testo); }

// Words 243 and 129 give 243 + 256 * 129 = 33267. Two byte-sized words stay within 0 to 65535; the
// sum is unsigned and is read as signed only at the end.
int SbkDataPage::coppia(const SensorDataPacket& p, int campione, int parola) {
  return int(std::int32_t(p.parola(campione, parola) + 256u * p.parola(campione + 1, parola)));
}

void SbkDataPage::controllaVelocita(const SensorDataPacket& p) {
  // Strictly above the limit, so exactly 50 keeps the page.
  if (SbkPacket::velocita(p) > kVelocitaGara) controller->back();
}

void SbkDataPage::handleKeyUpShort() { controller->goToPage(prossima); }

void SbkDataPage::handleKeyUpLong() { cockpit->mostraPaginaSbk(true); }

void SbkDataPage::handleKeyDownLong() { controller->goToPage(PageId::kOpzioniSBK); }

// Displays 0 to 2 run down the left column and 3 to 5 down the right. The captions are listed in
// another order and match a display only by their coordinates.
Sbk2Page::Sbk2Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : SbkDataPage(parent, controller, cockpit, ":gui/res/sbk2.jpg", PageId::kSbk3Page,
                  {{{25, 60}, {400, 85}},
                   {{25, 218}, {400, 85}},
                   {{25, 376}, {400, 85}},
                   {{425, 60}, {400, 85}},
                   {{425, 218}, {400, 85}},
                   {{425, 376}, {400, 85}}},
                  {{{25, 40}, "Front Suspension"},
                   {{425, 40}, "Rear Suspension"},
                   {{25, 356}, "Water Temperature"},
                   {{25, 198}, "Oil Temperature"},
                   {{425, 198}, "Oil Pressure"},
                   {{425, 356}, "Fuel Pressure"}}) {}

void Sbk2Page::aggiornaValori(SensorDataPacket p) {
  // The float sum over 100, less the offset in double precision, back to float.
  const auto sospensione = [&p](int campione, double offset) {
    // Front example: a sum of 33267 becomes 332.67, less 327.67 is 5.00. The rear reads samples 2
    // and 3 with its own offset, so there 16884 gives the same 5.00. Smaller sums come out
    // negative.
    return double(float(double(float(coppia(p, campione, 4)) / 100.0f) - offset));
  };
  mostra(0, QString::asprintf("%.2f", sospensione(0, 327.67)));
  mostra(3, QString::asprintf("%.2f", sospensione(2, 163.84)));
  mostra(2, QString::asprintf("%d", int(p.parola(0, SensorSample::ACQUA))));
  mostra(1, QString::asprintf("%d", int(p.parola(0, SensorSample::OLIO))));
  mostra(4, QString::asprintf("%.1f", double(float(p.parola(1, SensorSample::OLIO))) / 10.0));
  mostra(5, QString::asprintf("%.2f", double(float(p.parola(2, SensorSample::OLIO))) / 20.0));
  controllaVelocita(p);
}

Sbk3Page::Sbk3Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : SbkDataPage(parent, controller, cockpit, ":gui/res/sbk3.jpg", PageId::kSbk4Page,
                  {{{-65, 48}, {400, 65}},
                   {{195, 48}, {400, 65}},
                   {{455, 48}, {400, 65}},
                   {{-15, 180}, {400, 100}},
                   {{-15, 360}, {400, 100}},
                   {{380, 180}, {400, 100}},
                   {{380, 360}, {400, 100}}},
                  {{{545, 40}, "Water Temp."},
                   {{25, 40}, "RPM"},
                   {{285, 40}, "TPS"},
                   {{25, 166}, "LAMBDA 1"},
                   {{415, 166}, "LAMBDA 2"},
                   {{25, 338}, "LAMBDA 3"},
                   {{415, 338}, "LAMBDA 4"}}) {}

void Sbk3Page::aggiornaValori(SensorDataPacket p) {
  // Each lambda takes two consecutive samples, hence the steps of two in the calls below; a sum of
  // 985 shows as 0.985.
  const auto lambda = [&p](int campione) { return double(float(coppia(p, campione, 5))) / 1000.0; };
  mostra(2, QString::asprintf("%d", int(p.parola(0, SensorSample::ACQUA))));
  mostra(0, QString::asprintf("%d", int(p.parola(9, SensorSample::MOTORE))));
  // Low part first, as in coppia: 132 and 3 give 900, shown as 90.0.
  const unsigned tps = p.parola(3, SensorSample::ACQUA) + 256u * p.parola(4, SensorSample::ACQUA);
  mostra(1, QString::asprintf("%.1f", double(float(tps)) / 10.0));
  mostra(3, QString::asprintf("%.3f", lambda(0)));
  // Display 5 is the upper right one and display 4 the lower left, so lambda 2 goes to 5 and
  // lambda 3 to 4.
  mostra(5, QString::asprintf("%.3f", lambda(2)));
  mostra(4, QString::asprintf("%.3f", lambda(4)));
  mostra(6, QString::asprintf("%.3f", lambda(6)));
  controllaVelocita(p);
}

Sbk4Page::Sbk4Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : SbkDataPage(
          parent, controller, cockpit, ":gui/res/sbk4.jpg", PageId::kSbk1Page,
          {{{25, 250}, {400, 65}}, {{25, 370}, {400, 65}}, {{425, 250}, {400, 65}}, {{425, 370}, {400, 65}}},
          {}) {}

// Samples 0 and 2 fill the left column, 4 and 6 the right one: in each pair the first is the
// pressure and the second the temperature.
void Sbk4Page::aggiornaValori(SensorDataPacket p) {
  const auto parola = [&p](int campione) { return float(std::int32_t(p.parola(campione, 0))); };
  // A raw 200 gives 2.74.
  const auto pressione = [&](int campione) { return double(float(double(parola(campione)) * 0.0137)); };
  mostra(0, QString::asprintf("%.2f", pressione(0)));
  mostra(2, QString::asprintf("%.2f", pressione(4)));
  // The raw value carries an offset of 50, which lets it express negative temperatures: 130 shows
  // 80.00 and 0 shows -50.00.
  mostra(1, QString::asprintf("%.2f", double(parola(2) - 50.0f)));
  mostra(3, QString::asprintf("%.2f", double(parola(6) - 50.0f)));
  controllaVelocita(p);
}
