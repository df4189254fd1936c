/*
 * Lists the ECU's error codes in fixed rows that are made once and rewritten after each update. A
 * sample enters through aggiornaCodice, which takes one word from it and passes it to the slot
 * list; aggiornaEtichette then copies the slots into the labels, asking the derived page for the
 * texts through testoCodice. The slot list decides what is shown and for how long, and the labels
 * hold no state of their own.
 */
#include "pages/vehicles/EcuCodePage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/SensorSample.h"
#include "core/Style.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"

namespace {

constexpr int kLarghezzaPagina = 780;
constexpr int kRientro = 30;
// A three-digit code and the whole warning need a little more than the
// 70 and 650 px of the original layout; the rows still fit the screen.
constexpr int kLarghezzaCodice = 80;
constexpr int kLarghezzaTesto = 650;
constexpr int kLarghezzaAvviso = 720;
constexpr int kSpazioAvviso = 100;
constexpr int kSpazioLogo = 50;
constexpr int kRientroLogo = 520;

// An invisible frame of fixed size, used as indent or vertical gap; the page owns it as its
// parent.
QFrame* spazio(QWidget* pagina, int larghezza, int altezza) {
  auto* f = new QFrame(pagina);
  f->setFrameShape(QFrame::NoFrame);
  f->setFixedSize(larghezza, altezza);
  return f;
}

QHBoxLayout* riga(QVBoxLayout* box) {
  auto* r = new QHBoxLayout;
  r->setAlignment(Qt::AlignLeft);
  box->addLayout(r);
  return r;
}

// The fixed width keeps the description column in place whatever the length of the code beside it.
QLabel* etichetta(QWidget* pagina, const QFont& font, int larghezza) {
  auto* l = new QLabel(pagina);
  l->setFont(font);
  l->setFixedWidth(larghezza);
  return l;
}

}  // namespace

EcuCodePage::EcuCodePage(const QString& titolo, GuiController* controller, QWidget* parent, int parola,
                         const QFont& fontDescrizione, const QString& logo)
    : Page(titolo, controller, parent), parola_(parola) {
  creaLayout(fontDescrizione, logo);
  EcuCodePage::loadPageData();
  // Runs while the derived class is not yet built, when testoCodice is still pure virtual. This
  // works because the list has just been emptied: every slot is 0, so the rows get blanks and no
  // description is looked up.
  aggiornaEtichette();
}

void EcuCodePage::creaLayout(const QFont& fontDescrizione, const QString& logo) {
  layout->addWidget(spazio(this, kLarghezzaPagina, 5));
  // Joined to the page's layout at the end of this method; until then the widgets in it belong to
  // the page through the parent they are given.
  auto* box = new QVBoxLayout;
  box->setSpacing(0);
  QHBoxLayout* intestazione = riga(box);
  intestazione->addWidget(spazio(this, kRientro, 5));
  auto* titoli = new QLabel(QStringLiteral("Codici errore/Descrizione"), this);
  titoli->setFont(font36Bold);
  PagePattern::setTextColour(titoli, Qt::yellow);
  intestazione->addWidget(titoli);
  for (int i = 0; i < EcuCodeSlots::kPosti; ++i) {
    QHBoxLayout* r = riga(box);
    r->addWidget(spazio(this, kRientro, 5));
    etichetteCodice[std::size_t(i)] = etichetta(this, font36Bold, kLarghezzaCodice);
    etichetteDescrizione[std::size_t(i)] = etichetta(this, fontDescrizione, kLarghezzaTesto);
    // Named for the tests, which read the rows.
    etichetteCodice[std::size_t(i)]->setObjectName(QStringLiteral("codice%1").arg(i));
    etichetteDescrizione[std::size_t(i)]->setObjectName(QStringLiteral("descrizione%1").arg(i));
    r->addWidget(etichetteCodice[std::size_t(i)]);
    r->addWidget(etichetteDescrizione[std::size_t(i)]);
  }
  riga(box)->addWidget(spazio(this, kRientro, kSpazioAvviso));
  QHBoxLayout* avviso = riga(box);
  avviso->addWidget(spazio(this, kRientro, 5));
  etichettaAvviso = etichetta(this, font26Bold, kLarghezzaAvviso);
  etichettaAvviso->setObjectName(QStringLiteral("avviso"));
  avviso->addWidget(etichettaAvviso);
  riga(box)->addWidget(spazio(this, kSpazioLogo, kSpazioLogo));
  QHBoxLayout* rigaLogo = riga(box);
  rigaLogo->addWidget(spazio(this, kRientroLogo, kSpazioLogo));
  auto* immagine = new QLabel(this);
  immagine->setObjectName(QStringLiteral("logo"));
  // Without a picture the label is still added, just empty.
  if (!logo.isEmpty()) immagine->setPixmap(QPixmap(logo));
  rigaLogo->addWidget(immagine);
  layout->addLayout(box);
  layout->addWidget(spazio(this, kLarghezzaPagina, 0));
}

void EcuCodePage::aggiornaCodice(const SensorSample& campione) {
  // Every call counts as one update for the ageing of the listed codes, so it has to be made for
  // repeated codes too, not just for new ones. parola_ is used as an index unchecked and must lie
  // within the sample's words.
  codici.aggiorna(static_cast<std::int32_t>(campione.parole[parola_]));
  aggiornaEtichette();
}

QString EcuCodePage::descrizioneCodice(int codice) const {
  const QString testo = testoCodice(codice);
  // Tests for null, not for empty: a table entry with an empty text is shown as it is. The
  // fallback is translated in this class's context, not in the derived page's.
  return testo.isNull() ? tr("Codice sconosciuto") : testo;
}

void EcuCodePage::aggiornaEtichette() {
  for (int i = 0; i < EcuCodeSlots::kPosti; ++i) {
    const std::int32_t c = codici.codice(i);
    etichetteCodice[std::size_t(i)]->setText(c != 0 ? QString::asprintf("%d", c) : QStringLiteral(" "));
    etichetteDescrizione[std::size_t(i)]->setText(c != 0 ? descrizioneCodice(c) : QStringLiteral(" "));
  }
  etichettaAvviso->setText(
      codici.troppiCodici() ? QStringLiteral("Attenzione: sono visualizzati i primi tre errori") : QString());
}

void EcuCodePage::handleKeyUpShort() { controller->back(); }

void EcuCodePage::handleKeyUpLong() { controller->back(); }

void EcuCodePage::handleKeyDownShort() {}

void EcuCodePage::handleKeyDownLong() {}

void EcuCodePage::loadPageData() { codici.azzera(); }

void EcuCodePage::savePageData() {}
