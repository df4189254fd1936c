/*
 * Shows one diagnosis item at a time: its name, its raw value turned into display text and, for
 * item 61, the description of the fault whose code is the value. aggiornaValori() takes an item
 * and its value, ignores a pair equal to the one held, and otherwise stores it and lets
 * aggiornaEtichette() rewrite the labels. The fault texts come from DiagnosiR1's table, except one
 * kept here. Formatting is not free of side effects: items 7 and 16 add to running sums, which
 * loadPageData() sets back to 0.
 */
#include "pages/vehicles/yamaha/AutodiagnosiR1Page.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <tuple>

#include "core/Style.h"
#include "pages/vehicles/yamaha/DiagnosiR1.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

constexpr int kLarghezzaPagina = 780;
constexpr int kRientro = 30;
constexpr int kAvvisoMs = 2000;
// For this item the value is itself a fault code, so the two lower labels are filled.
constexpr int kItemStorico = 61;
// Answered by testoGuasto() itself, as DiagnosiR1's table has no entry for it.
constexpr int kGuastoCan = 89;

QFrame* spazio(QWidget* pagina, int larghezza, int altezza) {
  auto* f = new QFrame(pagina);
  f->setFrameShape(QFrame::NoFrame);
  f->setFixedSize(larghezza, altezza);
  return f;
}

struct Voce {
  int codice;
  const char* testo;
};

// Marks the literals for Qt's translation tools and leaves them unchanged in the table; the lookup
// happens in testoMonitor(), when the text is shown.
#define A(t) QT_TRANSLATE_NOOP("AutodiagnosiR1Page", t)

const Voce kMonitor[] = {
    {1, A("(1) Posizione farfalla 1")},
    {2, A("(2) Pressione atmosferica")},
    {3, A("(3) Pressione di aspirazione 1")},
    {5, A("(5) Temperatura di aspirazione")},
    {6, A("(6) Temperatura dell'acqua")},
    {7, A("(7) Impulsi ruota posteriore")},
    {8, A("(8) Sensore di ribaltamento del mezzo")},
    {9, A("(9) Tensione batteria")},
    {13, A("(13) Posizione farfalla 2")},
    {14, A("(14) Posizione acceleratore 1")},
    {15, A("(15) Posizione acceleratore 2")},
    {16, A("(16) Impulsi  ruota anteriore")},
    {17, A("(17) Angolo di rollio")},
    {20, A("(20) Cavalletto/limitatore box")},
    {21, A("(21) Folle/mappe YMS")},
    {30, A("(30) Bobina di accensione N 1")},
    {31, A("(31) Bobina di accensione N 2")},
    {32, A("(32) Bobina di accensione N 3")},
    {33, A("(33) Bobina di accensione N 4")},
    {34, A("(34) Imbuto di aspirazione")},
    {36, A("(36) Iniettore (primario) N 1")},
    {37, A("(37) Iniettore (primario) N 2")},
    {38, A("(38) Iniettore (primario) N 3")},
    {39, A("(39) Iniettore (primario) N 4")},
    {40, A("(40) Iniettore (secondario) N 1")},
    {41, A("(41) Iniettore (secondario) N 2")},
    {42, A("(42) Iniettore (secondario) N 3")},
    {43, A("(43) Iniettore (secondario) N 4")},
    {47, A("(47) Solenoide bloccasterzo")},
    {48, A("(48) AIS (sistema induzione aria)")},
    {49, A("(49) Solenoide Intec")},
    {50, A("(50) Rele' principale")},
    {51, A("(51) Ventola radiatore")},
    {52, A("(52) Fari anteriori")},
    {60, A("(60) Codici EEPROM")},
    {61, A("(61) Storico guasti")},
    {62, A("(62) Cancellazione storico")},
    {63, A("(63) Controllo contenuto")},
    {67, A("(67) ISC/ISU")},
    {70, A("(70) Versione del programma")},
    {86, A("(86) Interruttore cambio")},
    {87, A("(87) Interruttore Blip")},
    {88, A("(88) Tensione input cambio [V]")},
};

#undef A

QString zeroDecimali(float v) { return QString::asprintf("%.0f", double(v)); }
QString unDecimale(float v) { return QString::asprintf("%.1f", double(v)); }

}  // namespace

AutodiagnosiR1Page::AutodiagnosiR1Page(QWidget* parent, GuiController* controller, MonotonicMs orologio)
    : Page(tr("Autodiagnosi R1 "), controller, parent), orologio(std::move(orologio)) {
  // The parameter hides the member of the same name and has been moved from, so the clock must be
  // called through this.
  ultimoAggiornamento = this->orologio();
  creaLayout();
  // The labels must exist by now, since loadPageData() writes to them.
  AutodiagnosiR1Page::loadPageData();
  qDebug("creata pagina autodiagnosi");
}

void AutodiagnosiR1Page::creaLayout() {
  layout->addWidget(spazio(this, kLarghezzaPagina, 50));
  auto* box = new QVBoxLayout;
  box->setSpacing(0);
  // Takes the addresses of the label members, so that one call both creates the labels of a row
  // and stores them in the page.
  const auto riga = [&](std::initializer_list<std::tuple<QLabel**, int, const char*>> etichette) {
    auto* r = new QHBoxLayout;
    r->setAlignment(Qt::AlignLeft);
    r->addWidget(spazio(this, kRientro, 5));
    for (const auto& [etichetta, larghezza, nome] : etichette) {
      *etichetta = new QLabel(this);
      (*etichetta)->setObjectName(nome);
      (*etichetta)->setFont(font26Bold);
      (*etichetta)->setFixedWidth(larghezza);
      r->addWidget(*etichetta);
    }
    box->addLayout(r);
  };
  // Named for the tests, which read them.
  riga({{&etichettaMonitor, 650, "monitor"}, {&etichettaValore, 80, "valore"}});
  box->addWidget(spazio(this, kLarghezzaPagina, 50));
  riga({{&etichettaTitoloGuasto, 720, "titoloGuasto"}});
  riga({{&etichettaGuasto, 720, "guasto"}});
  layout->addLayout(box);
  layout->addWidget(spazio(this, kLarghezzaPagina, 250));
}

// The clock is refreshed before the comparison, so a repeated pair still counts as an update and
// does not show up later as a delay.
void AutodiagnosiR1Page::aggiornaValori(int c, int v) {
  const std::int64_t adesso = orologio();
  // Strictly more than 500 ms is logged; a gap of exactly 500 is not.
  if (adesso > ultimoAggiornamento + kRitardoMs)
    qDebug("Ritardo autodiagnosi:%d", int(adesso - ultimoAggiornamento));
  ultimoAggiornamento = orologio();
  if (c == codice && v == valore) return;
  codice = c;
  valore = v;
  aggiornaEtichette();
}

// An item without an entry is shown by its number alone: 4 gives "(4)".
QString AutodiagnosiR1Page::testoMonitor(int c) const {
  for (const Voce& voce : kMonitor)
    if (voce.codice == c) return tr(voce.testo);
  return QString::asprintf("(%d)", c);
}

// Each group of items has its own linear scale, rounded by the format. Call it once per update, as
// items 7 and 16 change the sums.
QString AutodiagnosiR1Page::formattaValore(int c, int v) {
  const float grezzo = float(v);
  switch (c) {
    case 1:
    case 13:
    case 14:
    case 15:
      // Raw 100 gives 47.25 + 0.6105 = 47.86, shown as "48".
      return zeroDecimali(grezzo * 0.4725f + 0.6105f);
    case 2:
    case 3:
      // Raw 200 gives 99.36 - 0.5891 = 98.77, shown as "99".
      return zeroDecimali(float(double(grezzo) * 0.4968 - 0.5891));
    case 5:
    case 6:
      // Raw 110 gives 80. The subtraction is done in 64 bits so that it cannot overflow an int.
      return zeroDecimali(float(std::int64_t(v) - 30));
    case 7:
      impulsiPosteriore += v;
      return zeroDecimali(float(impulsiPosteriore));
    case 9:
      // Raw 170 gives 12.563 - 0.0988 = 12.46, shown as "12.5".
      return unDecimale(float(double(grezzo) * 0.0739 - 0.0988));
    case 16:
      impulsiAnteriore += v;
      return zeroDecimali(float(impulsiAnteriore));
    case 20:
    case 21:
    case 86:
    case 87:
      // The sense is inverted: 0 reads ON and every other value OFF.
      return v == 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
    case 88:
      // Scales 0..255 to 0..5: raw 128 gives 2.51, shown as "2.5". The double operand keeps the
      // division from being an integer one.
      return unDecimale(float(double(grezzo) * 5 / 255));
    default:
      return zeroDecimali(grezzo);
  }
}

QString AutodiagnosiR1Page::testoGuasto(int c) const {
  if (c == kGuastoCan) return tr("Cominicazione CAN con tevrano");
  const char* testo = DiagnosiR1::testoYamaha(c);
  return testo != nullptr ? tr(testo) : tr("Codice sconosciuto");
}

void AutodiagnosiR1Page::aggiornaEtichette() {
  etichettaMonitor->setText(testoMonitor(codice));
  etichettaValore->setText(formattaValore(codice, valore));
  const bool storico = codice == kItemStorico;
  // A single space clears the text left by a history item when another item follows.
  etichettaGuasto->setText(storico ? testoGuasto(valore) : QStringLiteral(" "));
  etichettaTitoloGuasto->setText(storico ? tr("Descrizione errore:") : QStringLiteral(" "));
}

void AutodiagnosiR1Page::handleKeyDownShort() {
  TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> tasto DN premuto</P>"),
                       this, kAvvisoMs, false);
}

void AutodiagnosiR1Page::handleKeyUpShort() {}

void AutodiagnosiR1Page::handleKeyUpLong() {}

void AutodiagnosiR1Page::handleKeyDownLong() {}

// Drawing item 0 with value 0 takes the default format, so the sums just cleared stay at 0.
void AutodiagnosiR1Page::loadPageData() {
  codice = 0;
  valore = 0;
  impulsiAnteriore = 0;
  impulsiPosteriore = 0;
  aggiornaEtichette();
}

void AutodiagnosiR1Page::savePageData() {}
