/*
 * Three live pages over a shared base, which makes the cells, paints the captions and handles
 * keys; each page adds its captions, its cell places and the source of each value. The base
 * constructor makes the cells first, then the page's own constructor calls creaInterfaccia to
 * place them. With each packet the first two pages mix controller channels with raw packet words
 * scaled by fixed factors, while the third reads channels only. The long Down key leads from page
 * to page and then to kOnlinePageQuor.
 */
#include "pages/live/OnlinePageCiv.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdint>

#include "display/widgets/LCDNumber.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"

namespace {

const char* const kSfondo = ":gui/res/sfondoWss.png";
constexpr QSize kAltezzaPagina{780, 500};
// Speeds here are in km/h whatever unit the settings hold: 100 knots show as 185.2.
constexpr double kNodiKmh = 1.852;

// The index in testi is the cell number, so a null entry skips a cell without shifting the later
// captions.
std::vector<LiveGrid::Didascalia> didascalieGriglia(const std::vector<const char*>& testi) {
  std::vector<LiveGrid::Didascalia> d;
  for (std::size_t k = 0; k < testi.size(); ++k)
    if (testi[k] != nullptr) d.push_back({LiveGrid::puntoDidascalia(int(k)), QString::fromLatin1(testi[k])});
  return d;
}

std::vector<QPoint> postiGriglia(int n) {
  std::vector<QPoint> posti;
  for (int k = 0; k < n; ++k) posti.push_back(LiveGrid::posizioneCella(k));
  return posti;
}

QString uno(double v) { return QString::asprintf("%.1f", v); }

std::uint32_t w(const SensorDataPacket& p, int campione, int parola) { return p.parola(campione, parola); }

QLabel* etichettaBianca(QWidget* pagina) {
  auto* l = new QLabel(QStringLiteral("        "), pagina);
  QFont font(QStringLiteral("arial"));
  font.setPixelSize(34);
  font.setWeight(75);
  l->setFont(font);
  PagePattern::setTextColour(l, Qt::white);
  l->adjustSize();
  return l;
}

}  // namespace

OnlinePageCivBase::OnlinePageCivBase(QWidget* parent, GuiController* controller, CockpitAccess* cockpit,
                                     int n, int prossima)
    : Page(controller, parent), cockpit(cockpit), prossima(prossima) {
  PagePattern::setBackground(this, QString::fromLatin1(kSfondo));
  for (int k = 0; k < n; ++k) {
    auto* c = new LCDNumber(this);
    c->display(0);
    celle.push_back(c);
  }
}

// To be called once, from the page's constructor, since each call adds another frame to the
// layout. Surplus places or cells are ignored: the shorter list decides.
void OnlinePageCivBase::creaInterfaccia(const std::vector<LiveGrid::Didascalia>& didascalie,
                                        const std::vector<QPoint>& posti) {
  // The cells are placed by move and take no part in the layout; this empty frame gives it its
  // size.
  auto* altezza = new QFrame(this);
  altezza->setFrameShape(QFrame::NoFrame);
  altezza->setFixedSize(kAltezzaPagina);
  layout->addWidget(altezza);
  sfondo = LiveGrid::sfondoConDidascalie(didascalie, QString::fromLatin1(kSfondo));
  for (std::size_t k = 0; k < posti.size() && k < celle.size(); ++k) celle[k]->move(posti[k]);
  PagePattern::setBackground(this, sfondo);
}

float OnlinePageCivBase::canale(int n) const { return cockpit->getValoreCanale(n); }

void OnlinePageCivBase::handleKeyUpShort() { controller->back(); }

void OnlinePageCivBase::handleKeyUpLong() { controller->back(); }

void OnlinePageCivBase::handleKeyDownLong() { controller->goToPage(prossima); }

OnlinePageCiv::OnlinePageCiv(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : OnlinePageCivBase(parent, controller, cockpit, 12, PageId::kOnlinePageCiv2) {
  creaInterfaccia(didascalieGriglia({"RPM", "Temp. acqua", "Pressione olio", "TPS", "Vel. post.",
                                     "Temp. airbox", "Press. olio sp.", "Grip", "Vel. ant.", "Temp. olio",
                                     "Press. benzina", "Forza cambio"}),
                  postiGriglia(12));
}

void OnlinePageCiv::aggiornaValori(SensorDataPacket p) {
  celle[0]->display(double(canale(8)));
  celle[1]->display(uno(double(canale(11))));
  celle[2]->display(uno(double(canale(12))));
  celle[3]->display(uno(double(canale(0))));
  celle[4]->display(uno(double(canale(10)) * kNodiKmh));
  // Raw words are scaled here: 100 gives 80.0 with 0.8 and 12.8 with 0.128.
  celle[5]->display(uno(double(float(w(p, 1, SensorSample::ACQUA))) * 0.8));
  celle[6]->display(uno(double(float(w(p, 9, SensorSample::ACQUA))) * 0.128));
  celle[7]->display(uno(double(canale(6))));
  celle[8]->display(uno(double(canale(9)) * kNodiKmh));
  celle[9]->display(uno(double(float(w(p, 3, SensorSample::OLIO))) * 0.8));
  celle[10]->display(uno(double(float(w(p, 2, SensorSample::ACQUA))) * 0.128));
  // A signed 16-bit force of two byte-sized words.
  const auto forza =
      std::int16_t(std::uint16_t(w(p, 3, SensorSample::ACQUA) + 256u * w(p, 4, SensorSample::ACQUA)));
  // Low word 156 and high word 255 make 65436, which is -100 as a signed 16-bit number and shows
  // as -10.0.
  celle[11]->display(uno(double(float(forza)) * 0.1));
}

OnlinePageCiv2::OnlinePageCiv2(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : OnlinePageCivBase(parent, controller, cockpit, 13, PageId::kOnlinePageCiv3) {
  pulsanti = etichettaBianca(this);
  versione = etichettaBianca(this);
  std::vector<QPoint> posti = postiGriglia(12);
  // A thirteenth cell without a caption, in the row of cell 2 and starting left of the screen's
  // edge.
  posti.emplace_back(-70, 290);
  creaInterfaccia(didascalieGriglia({"Freno ant.", "Forcella", "Trasmissione", "Diag. V. ant", "Freno post.",
                                     "Mono", "Pulsanti", "Diag V. post", "Press. airbox", "Benzina usata",
                                     "Versione", "Diag. launch"}),
                  posti);
  // Both labels stand 30 px right of and 5 px below the corner of the cell they replace, 6 and 10.
  pulsanti->move(340, 295);
  versione->move(610, 295);
  // The two labels stand in their places.
  celle[6]->hide();
  // Hidden, not left out, so that the cell numbers still match the captions.
  celle[10]->hide();
}

void OnlinePageCiv2::aggiornaValori(SensorDataPacket p) {
  const auto senza = [](std::uint32_t v) { return QString::asprintf("%u", v); };
  celle[0]->display(uno(double(canale(3))));
  celle[1]->display(uno(double(canale(1))));
  celle[2]->display(senza(w(p, 5, SensorSample::ACQUA)));
  celle[12]->display(senza(w(p, 1, SensorSample::OLIO)));
  celle[3]->display(senza(w(p, 7, SensorSample::ACQUA)));
  celle[4]->display(uno(double(canale(5))));
  celle[5]->display(uno(double(canale(2))));
  const std::uint32_t tasti = w(p, 6, SensorSample::ACQUA);
  const char* const nomi[] = {"PIT SW", "RUN SW", "QS UP", "FUEL SW", "TILT SW"};
  // Stays blank when none of bits 0 to 4 is set; a value of 5 writes PIT SW first and then QS UP
  // over it.
  QString testo = QStringLiteral("    ");
  // The highest set bit of the five names the label.
  for (int bit = 0; bit < 5; ++bit)
    if ((tasti >> bit) & 1u) testo = QString::fromLatin1(nomi[bit]);
  pulsanti->setText(testo);
  celle[7]->display(senza(w(p, 2, SensorSample::OLIO)));
  celle[8]->display(uno(double(float(w(p, 8, SensorSample::ACQUA))) * 0.128));
  celle[9]->display(QString::asprintf("%.1fL", double(float(w(p, 4, SensorSample::OLIO))) * 0.08));
  versione->setText(QString::asprintf("Vers. %d", int(std::int32_t(w(p, 7, SensorSample::OLIO)))));
  // Below 8 the unsigned difference wraps round and the cast brings it back: 5 gives -3.
  celle[11]->display(QString::asprintf("%d", int(std::int32_t(w(p, 5, SensorSample::OLIO) - 8u))));
  // The new texts may be wider than the old ones and would be cut off.
  pulsanti->adjustSize();
  versione->adjustSize();
}

OnlinePageCiv3::OnlinePageCiv3(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : OnlinePageCivBase(parent, controller, cockpit, 3, PageId::kOnlinePageQuor) {
  // Places of its own, 265 px apart instead of the grid's 270, with each caption still 15 px left
  // of and above its cell.
  creaInterfaccia({{{25, 35}, QStringLiteral("Lean angle")},
                   {{290, 35}, QStringLiteral("Freno ant. sp.")},
                   {{555, 35}, QStringLiteral("Freno post. sp.")}},
                  {{40, 50}, {305, 50}, {570, 50}});
}

void OnlinePageCiv3::aggiornaValori(SensorDataPacket) {
  celle[0]->display(uno(double(canale(7))));
  celle[1]->display(uno(double(canale(20))));
  celle[2]->display(uno(double(canale(21))));
}
