/*
 * Creates the labels laid over a page's displays and switches them on and off from decoded packet
 * values. Both creation calls must run before any update or query, since the label pointers are
 * null until then. For each packet the page first calls aggiornaMessaggio, then passes its result
 * to the indicators and to the message background so that they agree. The pit time and the code
 * remember their last value, so unchanged packets cost no formatting or picture loading.
 */
#include "pages/team/SbkOverlay.h"

#include <QLabel>
#include <QPixmap>

#include "pages/team/SbkPacket.h"
#include "ui/PagePattern.h"

namespace {

constexpr QPoint kPostoOlio{255, 155};
constexpr QPoint kPostoLaunch{15, 15};
constexpr QSize kAreaTesto{270, 160};
constexpr int kPixelCodice = 40;
constexpr int kPixelMessaggio = 22;
constexpr int kPixelPit = 100;
constexpr int kPixelDidascaliaPit = 30;

// The page owns the label through Qt's parent link. It starts hidden and takes its picture's size,
// as no layout places it.
QLabel* immagine(QWidget* pagina, const char* nome, QPoint posto) {
  auto* l = new QLabel(pagina);
  l->setPixmap(QPixmap(QString::fromLatin1(nome)));
  l->resize(l->pixmap(Qt::ReturnByValue).size());
  l->move(posto);
  l->hide();
  return l;
}

// A text in a fixed area, wrapped.
QLabel* area(QWidget* pagina, int pixel, QPoint posto) {
  QLabel* l = SbkOverlay::etichetta(pagina, QString(), Qt::white, pixel, posto);
  l->setWordWrap(true);
  // etichetta has sized the label to an empty text; the fixed area gives later texts room to wrap
  // without another resize.
  l->resize(kAreaTesto);
  l->hide();
  return l;
}

}  // namespace

QFont SbkOverlay::font(int pixel) {
  QFont f(QStringLiteral("Bitstream Vera Sans"));
  f.setPixelSize(pixel);
  f.setWeight(75);
  return f;
}

QLabel* SbkOverlay::etichetta(QWidget* pagina, const QString& testo, const QColor& colore, int pixel,
                              QPoint posto) {
  auto* l = new QLabel(testo, pagina);
  l->setFont(font(pixel));
  l->setAlignment(Qt::AlignLeft);
  PagePattern::setTextColour(l, colore);
  l->adjustSize();
  l->move(posto);
  return l;
}

void SbkOverlay::creaIndicatori(QWidget* pagina, const Posti& posti) {
  limitatore_ = immagine(pagina, ":gui/res/limiter.jpg", posti.limitatore);
  // Shares the limiter's place, which is why the limiter gives way while a message is present.
  sfondoMessaggio_ = immagine(pagina, ":gui/res/fondoDiag.jpg", posti.limitatore);
  olio_ = immagine(pagina, ":gui/res/OlioTrasp.png", kPostoOlio);
  benzina_ = immagine(pagina, ":gui/res/BenzinaTrasp.png", kPostoOlio);
  erroreBenzina_ = immagine(pagina, ":gui/res/BenzinaTraspError.png", kPostoOlio);
  launch_ = immagine(pagina, ":gui/res/launchSBK.png", kPostoLaunch);
}

void SbkOverlay::creaMessaggi(QWidget* pagina, const Posti& posti) {
  bandiera_ = immagine(pagina, ":gui/res/bandieraGialla.png", posti.bandiera);
  testoCodice_ = area(pagina, kPixelCodice, posti.testoCodice);
  messaggio_ = etichetta(pagina, QString(), Qt::white, kPixelMessaggio, posti.messaggio);
  messaggio_->hide();
  valorePit_ = area(pagina, kPixelPit, posti.valorePit);
  didascaliaPit_ =
      etichetta(pagina, QStringLiteral("PIT TIME:"), Qt::white, kPixelDidascaliaPit, posti.didascaliaPit);
  didascaliaPit_->hide();
  switchA_ = etichetta(pagina, QString(), Qt::green, posti.pixelSwitch, posti.switchA);
  switchD_ = etichetta(pagina, QString(), Qt::red, posti.pixelSwitch, posti.switchD);
}

// The text is written even when no message is to be shown; visibility is left to
// mostraSfondoMessaggio, which the caller must give this result.
bool SbkOverlay::aggiornaMessaggio(const SensorDataPacket& p) {
  messaggio_->setText(SbkPacket::testoMessaggio(p));
  messaggio_->adjustSize();
  return SbkPacket::messaggioPresente(p);
}

void SbkOverlay::aggiornaSwitch(int a, int d) {
  switchA_->setText(QString::asprintf("%d", a));
  switchA_->adjustSize();
  switchD_->setText(QString::asprintf("%d", d));
  switchD_->adjustSize();
}

// Bits 0 to 4 stand for limiter, oil, fuel, fuel error and launch. With bit = 6, oil and fuel are
// both set but only oil shows; with 12, fuel hides the fuel error.
void SbkOverlay::aggiornaIndicatori(std::uint32_t bit, bool messaggio) {
  const auto acceso = [bit](int n) { return ((bit >> n) & 1u) != 0; };
  limitatore_->setVisible(acceso(0) && !messaggio);
  // One place for the three: oil before fuel before the fuel error.
  olio_->setVisible(acceso(1));
  benzina_->setVisible(acceso(2) && !acceso(1));
  erroreBenzina_->setVisible(acceso(3) && !acceso(1) && !acceso(2));
  launch_->setVisible(acceso(4));
}

void SbkOverlay::mostraSfondoMessaggio(bool messaggio) {
  sfondoMessaggio_->setVisible(messaggio);
  messaggio_->setVisible(messaggio);
}

void SbkOverlay::mostraPit(bool mostrato, int pit) {
  valorePit_->setVisible(mostrato);
  didascaliaPit_->setVisible(mostrato);
  if (!mostrato) {
    // Forgetting the value makes the next pit stop write its text even if it starts with the same
    // number.
    ultimoPit_ = -1;
    return;
  }
  if (pit == ultimoPit_) return;
  ultimoPit_ = pit;
  // 1234 becomes 12.34 and shows as 12.3.
  valorePit_->setText(QString::asprintf("%.1f", double(float(pit) / 100.0f)));
}

void SbkOverlay::mostraCodice(bool mostrato, int codice) {
  if (!mostrato) {
    bandiera_->hide();
    testoCodice_->hide();
    // Resetting here is what makes the early return below correct: an unchanged code means its
    // label is already visible, while the same code after a hidden spell is shown anew.
    ultimoCodice_ = -1;
    return;
  }
  if (codice == ultimoCodice_) return;
  ultimoCodice_ = codice;
  // A code shows either its picture or its text; the branch hides the other label, which the
  // previous code may have left visible.
  if (const char* nome = SbkPacket::immagineCodice(codice)) {
    bandiera_->setPixmap(QPixmap(QString::fromLatin1(nome)));
    // Flag pictures may differ in size, so the label follows each one.
    bandiera_->resize(bandiera_->pixmap(Qt::ReturnByValue).size());
    bandiera_->show();
    testoCodice_->hide();
  } else {
    testoCodice_->setText(SbkPacket::testoCodice(codice));
    testoCodice_->show();
    bandiera_->hide();
  }
}

namespace {
// isVisibleTo asks whether the label would show if its page did, so the answer holds even while
// the page itself is not on screen.
QString seVisibile(const QLabel* l) { return l->isVisibleTo(l->parentWidget()) ? l->text() : QString(); }
}  // namespace

QString SbkOverlay::messaggioMostrato() const { return seVisibile(messaggio_); }
QString SbkOverlay::codiceMostrato() const { return seVisibile(testoCodice_); }
QString SbkOverlay::pitMostrato() const { return seVisibile(valorePit_); }
bool SbkOverlay::isBandieraVisibile() const { return bandiera_->isVisibleTo(bandiera_->parentWidget()); }
bool SbkOverlay::isLimitatoreVisibile() const {
  return limitatore_->isVisibleTo(limitatore_->parentWidget());
}

bool SbkOverlay::isIndicatoreVisibile(int bit) const {
  // The order must follow the bit numbers in aggiornaIndicatori. The range test below comes first,
  // so a bad bit yields false instead of an invalid read.
  const QLabel* indicatori[] = {limitatore_, olio_, benzina_, erroreBenzina_, launch_};
  return bit >= 0 && bit < 5 && indicatori[bit]->isVisibleTo(indicatori[bit]->parentWidget());
}
