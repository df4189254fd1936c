/*
 * Decodes a four-word diagnosis record into a list of fault numbers and shows its state, the fault
 * counter and the text of one fault. Each new record passes through aggiornaValori(), which keeps
 * the words in parole, rebuilds guasti from their bits and refreshes the labels. Short key presses
 * step through guasti without touching the record. The labels are written in aggiornaEtichette(),
 * so whatever changes parole or guasti has to call it afterwards.
 */
#include "pages/vehicles/suzuki/gsxrPage.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <iterator>

#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"

namespace {

// Bit 7 of word 0 marks the record as valid. It is not a fault, which is why the first entry of
// kCampi covers only 7 bits.
constexpr std::uint32_t kValido = 0x80;
constexpr int kLarghezzaTitolo = 500;
constexpr int kLarghezzaValore = 245;
constexpr int kLarghezzaGuasto = 800;
constexpr int kPixelGuasto = 45;

QFrame* spazio(QWidget* pagina, int altezza) {
  auto* f = new QFrame(pagina);
  f->setFrameShape(QFrame::NoFrame);
  f->setFixedSize(PageRows::kFrameWidth, altezza);
  return f;
}

// Where each word's faults start and how many bits it has.
struct Campo {
  int parola;
  int primo;
  int bit;
};
// A fault's number is primo plus its bit: bit 2 of word 1 gives 9 + 2 = 11. The numbers run up to
// 25 + 3 = 28, the last index of kTesti in testoGuasto(), so a wider field needs more entries
// there. Number 8 is never produced.
constexpr Campo kCampi[] = {{0, 1, 7}, {1, 9, 8}, {2, 17, 8}, {3, 25, 4}};

}  // namespace

// The labels have to exist before aggiornaValori(), which writes to them. mostraUltimo() needs the
// list already filled, and the labels are then refreshed a second time because it changes the
// fault on show.
gsxrPage::gsxrPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C*)
    : Page(tr("Gsx-R Diagnosys "), controller, parent) {
  creaLayout();
  aggiornaValori(cockpit->getDiagnosiGsxr());
  guasti.mostraUltimo();
  aggiornaEtichette();
}

void gsxrPage::creaLayout() {
  layout->addWidget(spazio(this, 5));
  auto* box = new QVBoxLayout;
  box->setSpacing(0);
  // Builds one title and value row. The value label goes out through the pointer reference, which
  // sets the member, and the title is returned so that the caller can recolour it.
  const auto riga = [&](const QString& titolo, QLabel*& valore, const QString& testo) {
    auto* r = new QHBoxLayout;
    r->setAlignment(Qt::AlignLeft);
    auto* marcatore = new QLabel(this);
    marcatore->setPixmap(QPixmap(QStringLiteral(":gui/res/trasparente.png")));
    marcatore->setFixedWidth(PageRows::kNoCursorWidth);
    auto* etichetta = new QLabel(titolo, this);
    etichetta->setFont(font36Bold);
    etichetta->setFixedWidth(kLarghezzaTitolo);
    valore = new QLabel(testo, this);
    valore->setFont(font36Bold);
    valore->setFixedWidth(kLarghezzaValore);
    valore->setAlignment(Qt::AlignRight);
    r->addWidget(marcatore);
    r->addWidget(etichetta);
    r->addWidget(valore);
    box->addLayout(r);
    return etichetta;
  };
  riga(tr("Diagnosi suzuki:"), etichettaStato, tr("NON ATTIVA"));
  // Named for the tests, which read them.
  etichettaStato->setObjectName(QStringLiteral("stato"));
  QLabel* titoloCodici = riga(tr("Codici errore:"), etichettaContatore, QStringLiteral("0"));
  PagePattern::setTextColour(titoloCodici, Qt::yellow);
  PagePattern::setTextColour(etichettaContatore, Qt::yellow);
  etichettaContatore->setObjectName(QStringLiteral("contatore"));
  box->addWidget(spazio(this, 145));
  auto* rigaGuasto = new QHBoxLayout;
  rigaGuasto->setAlignment(Qt::AlignRight);
  etichettaGuasto = new QLabel(this);
  etichettaGuasto->setObjectName(QStringLiteral("guasto"));
  QFont carattere = font();
  carattere.setFamily(QStringLiteral("Bitstream Vera Sans"));
  carattere.setPixelSize(kPixelGuasto);
  carattere.setWeight(QFont::Bold);
  etichettaGuasto->setFont(carattere);
  etichettaGuasto->setFixedWidth(kLarghezzaGuasto);
  etichettaGuasto->setAlignment(Qt::AlignCenter);
  rigaGuasto->addWidget(etichettaGuasto);
  box->addLayout(rigaGuasto);
  layout->addLayout(box);
  layout->addWidget(spazio(this, 150));
}

// Without the valid bit the whole record is cleared, so leftover fault bits are not listed and the
// state reads NON ATTIVA. limitaIndice() comes after the rebuild because the new list may be
// shorter than the one the index was set for.
void gsxrPage::aggiornaValori(const DiagnosiGsxr& record) {
  parole = record;
  if ((parole[0] & kValido) == 0) parole.fill(0);
  espandiGuasti();
  guasti.limitaIndice();
  aggiornaEtichette();
}

// Starts from an empty list, otherwise each record would add its faults to the earlier ones.
// Faults are added in rising number order, and bits outside kCampi are ignored.
void gsxrPage::espandiGuasti() {
  guasti.azzera();
  for (const Campo& c : kCampi)
    for (int b = 0; b < c.bit; ++b)
      if ((parole[std::size_t(c.parola)] >> b) & 1) guasti.aggiungi(c.primo + b);
}

QString gsxrPage::testoGuasto(int numero) const {
  static const char* const kTesti[] = {
      nullptr,                  // 0
      QT_TR_NOOP("Errore 32"),  // 1
      QT_TR_NOOP("Errore 33"),  // 2
      QT_TR_NOOP("Errore 34"),  // 3
      QT_TR_NOOP("Errore 35"),  // 4
      QT_TR_NOOP("Errore 41"),  // 5
      QT_TR_NOOP("Errore 42"),  // 6
      nullptr,                  // 7
      nullptr,                  // 8: no such fault
      QT_TR_NOOP("Errore 22"),  // 9
      QT_TR_NOOP("Errore 15"),  // 10
      QT_TR_NOOP("Errore 11"),  // 11
      QT_TR_NOOP("Errore 12"),  // 12
      QT_TR_NOOP("Errore 24"),  // 13
      QT_TR_NOOP("Errore 25"),  // 14
      QT_TR_NOOP("Errore 26"),  // 15
      QT_TR_NOOP("Errore 27"),  // 16
      QT_TR_NOOP("Errore 49"),  // 17
      QT_TR_NOOP("Errore 62"),  // 18
      nullptr,                  // 19
      QT_TR_NOOP("Errore 44"),  // 20
      QT_TR_NOOP("Errore 23"),  // 21
      QT_TR_NOOP("Errore 21"),  // 22
      QT_TR_NOOP("Errore 17"),  // 23
      nullptr,                  // 24
      nullptr,                  // 25
      nullptr,                  // 26
      nullptr,                  // 27
      QT_TR_NOOP("Errore 70"),  // 28
  };
  // The range is tested before the table is read. A number with a null entry, such as 7, gets the
  // same fallback text as one outside the table.
  const bool noto = numero >= 0 && numero < int(std::size(kTesti)) && kTesti[numero] != nullptr;
  return tr(noto ? kTesti[numero] : "Codice non ancora codificato");
}

void gsxrPage::aggiornaEtichette() {
  etichettaContatore->setText(guasti.contatore());
  etichettaGuasto->setText(guasti.testo([this](int numero) { return testoGuasto(numero); }));
  etichettaStato->setText((parole[0] & kValido) != 0 ? tr("ATTIVA") : tr("NON ATTIVA"));
}

void gsxrPage::handleKeyUpShort() {
  guasti.avanti();
  aggiornaEtichette();
}

void gsxrPage::handleKeyDownShort() {
  guasti.indietro();
  aggiornaEtichette();
}

void gsxrPage::handleKeyUpLong() { controller->back(); }

void gsxrPage::handleKeyDownLong() {}

// Works from the words already in parole and does not ask the cockpit for a new record. Unlike
// aggiornaValori(), it calls mostraUltimo(), so opening the page does not resume at the fault last
// browsed.
void gsxrPage::loadPageData() {
  espandiGuasti();
  guasti.mostraUltimo();
  aggiornaEtichette();
}

// Nothing on this page can be edited, so there is nothing to store.
void gsxrPage::savePageData() {}
