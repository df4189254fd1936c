/*
 * Lets race direction and the pit countdown take over part of the race screen. Flag, message and
 * countdown share one frame: mostraFrameX2() hides the readouts it covers and brings them back
 * when it goes. The countdown has priority: while pitVisibile_ is set, flag and message requests
 * are dropped, and starting or ending it clears both. gruppo() turns the current style into the
 * column that the place tables are indexed by.
 */
#include "display/RaceControlDisplay.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <utility>

#include "core/VisualSettings.h"
#include "display/widgets/LcdReadout.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kRimanenteMinimoMs = 1000;
constexpr int kRimanenteMassimoMs = 200999;

// Places differ for styles 5 and 6, for style 7 and for every other style.
enum Gruppo { kStili56 = 0, kStile7 = 1, kAltri = 2 };

Gruppo gruppo() {
  const unsigned stile = currentVisualSettings->getColoreSfondo();
  if (stile == 5 || stile == 6) return kStili56;
  return stile == 7 ? kStile7 : kAltri;
}

const char* const kImmagini[] = {
    nullptr,
    "bandieraVerde.png",
    "bandieraBianca.png",
    "bandieraCroce.png",
    "bandieraBlu.png",
    "bandieraNera.png",
    "bandieraNeraTondo.png",
    "bandieraGiallaRossa.png",
    "bandieraGialla.png",
    "bandieraRossa.png",
    "bandieraDoppia.png",
    "bandieraSafety.png",
    "bandieraScacchi.png",
};

QFont arial(const QFont& base, int pixel) {
  QFont f = base;
  f.setFamily("arial");
  f.setWeight(QFont::Bold);
  f.setPixelSize(pixel);
  return f;
}

// Set for every colour group, so the text is white in a disabled or inactive window too.
void bianco(QWidget* w) {
  QPalette p = w->palette();
  p.setBrush(QPalette::All, QPalette::WindowText, Qt::white);
  w->setPalette(p);
}

}  // namespace

RaceControlDisplay::RaceControlDisplay(Widgets widgets, Azioni azioni)
    : w_(widgets), azioni_(std::move(azioni)) {}

void RaceControlDisplay::mostraFrameX2(bool attiva) {
  if (!attiva) {
    w_.cornice->hide();
    for (QWidget* w : {static_cast<QWidget*>(w_.titoloArea2), static_cast<QWidget*>(w_.area2),
                       static_cast<QWidget*>(w_.area3), static_cast<QWidget*>(w_.area4)})
      w->show();
    return;
  }
  static const struct {
    int x, y;
    bool area2, area3, area4;
  } kCornice[] = {
      {-10, 10, false, false, true}, {235, 250, true, true, true}, {465, 220, false, true, false}};
  // The rows stand in the order of Gruppo, as in the other place tables here: style 7 gives 1, so
  // the frame goes to 235, 250 and the three readouts stay visible.
  const auto& c = kCornice[gruppo()];
  w_.cornice->show();
  w_.titoloArea2->hide();
  w_.cornice->move(c.x, c.y);
  // Over the area titles it covers, under what it frames.
  w_.cornice->raise();
  for (QWidget* sopra : {static_cast<QWidget*>(w_.bandiera), static_cast<QWidget*>(w_.testo),
                         static_cast<QWidget*>(w_.testoPit), static_cast<QWidget*>(w_.lcdPit)})
    sopra->raise();
  w_.area2->setVisible(c.area2);
  w_.area3->setVisible(c.area3);
  w_.area4->setVisible(c.area4);
}

void RaceControlDisplay::setComunicazioneX2Doppia(bool doppia) {
  static const struct {
    int bandieraX, bandieraY, testoX, testoY, larghezza, altezza, pixel;
  } kPosti[2][3] = {
      {{70, 40, 40, 70, 270, 160, 40},
       {320, 280, 290, 310, 270, 160, 40},
       {550, 250, 520, 280, 270, 160, 40}},
      {{70, 22, 10, 205, 270, 80, 32}, {320, 262, 260, 445, 270, 80, 32}, {550, 232, 490, 415, 270, 80, 32}},
  };
  // The first index chooses between a message alone and a message with a flag. For style 5 the
  // lone text sits at y 70 in 40-pixel type, 160 high; the double form moves it down to y 205 in
  // 32-pixel type, 80 high, leaving the upper part to the flag.
  const auto& p = kPosti[doppia ? 1 : 0][gruppo()];
  w_.bandiera->move(p.bandieraX, p.bandieraY);
  w_.testo->move(p.testoX, p.testoY);
  w_.testo->setWordWrap(true);
  w_.testo->setFixedSize(p.larghezza, p.altezza);
  w_.testo->setFont(arial(w_.testo->font(), p.pixel));
  bianco(w_.testo);
  w_.testo->setAlignment(Qt::AlignLeft);
}

void RaceControlDisplay::mostraBandieraX2(int tipo) {
  // The request is not kept: a flag sent during the countdown does not appear when it ends.
  if (pitVisibile_) return;
  azioni_.chiudiMessaggio();
  if (tipo == nessuna) {
    w_.bandiera->hide();
    if (bandieraVisibile_) azioni_.inviaFlag(false);
    bandieraVisibile_ = false;
    mostraFrameX2(false);
    return;
  }
  // Keeps the index inside kImmagini. An unknown type leaves the present flag and frame as they
  // were.
  if (tipo < verde || tipo > scacchi) return;
  w_.bandiera->setPixmap(QPixmap(QString(":/gui/res/") + kImmagini[tipo]));
  w_.bandiera->adjustSize();
  w_.bandiera->show();
  mostraFrameX2(true);
  // The green flag never lights the lamp; any flag lets the next "none" put it out.
  if (tipo != verde && !bandieraVisibile_) azioni_.inviaFlag(true);
  bandieraVisibile_ = true;
}

void RaceControlDisplay::mostraComunicazioneX2(bool visibile, const QString& testo) {
  if (pitVisibile_) return;
  azioni_.chiudiMessaggio();
  if (visibile) {
    mostraFrameX2(true);
    w_.testo->setText(testo);
    w_.testo->show();
    comunicazioneX2Visibile_ = true;
    return;
  }
  // A flag still on show keeps the frame; only the text goes.
  if (!bandieraVisibile_) mostraFrameX2(false);
  w_.testo->hide();
  comunicazioneX2Visibile_ = false;
}

void RaceControlDisplay::mostraTempoPitX2(bool attiva) {
  w_.bandiera->hide();
  if (bandieraVisibile_) azioni_.inviaFlag(false);
  bandieraVisibile_ = false;
  comunicazioneX2Visibile_ = false;
  w_.testo->hide();
  azioni_.chiudiMessaggio();
  if (!attiva) {
    w_.testoPit->hide();
    w_.lcdPit->hide();
    mostraFrameX2(false);
    pitVisibile_ = false;
    return;
  }
  // With the pit time set to 0 no countdown starts.
  const unsigned secondi = conversionSettings.getTempopit();
  if (secondi == 0) return;
  mostraFrameX2(true);
  secondiPit_ = static_cast<int>(secondi);
  // The remaining time is worked out from this start on each refresh, so late or missed refreshes
  // do not add up to an error.
  inizioPit_ = azioni_.trascorsoMs();
  w_.testoPit->setFont(arial(w_.testoPit->font(), 23));
  bianco(w_.testoPit);
  w_.testoPit->setText(QStringLiteral("Pit Time Remaining"));
  w_.testoPit->adjustSize();
  w_.testoPit->show();
  w_.lcdPit->show();
  w_.lcdPit->raise();
  static const struct {
    int testoX, testoY, lcdX, lcdY;
  } kPosti[] = {{40, 210, -50, 35}, {290, 445, 210, 270}, {520, 415, 440, 240}};
  const auto& p = kPosti[gruppo()];
  w_.testoPit->move(p.testoX, p.testoY);
  w_.lcdPit->move(p.lcdX, p.lcdY);
  pitVisibile_ = true;
}

void RaceControlDisplay::aggiornaTempoPit() {
  if (!pitVisibile_) return;
  // A setting of thousands of seconds must not overflow the sum.
  const long long rimanente = static_cast<long long>(secondiPit_) * 1000 + inizioPit_ - azioni_.trascorsoMs();
  // Whole seconds, cut down: a 60 s setting read 1500 ms after the start leaves 58500 ms and shows
  // 58.
  const long long secondi = rimanente / 1000;
  // Ends below one second, so 0 is not counted down to, and above 200999 ms: a setting of 300 s is
  // closed by a refresh that still finds 300000 ms. The last test catches a clock that has stepped
  // back by a second or more.
  if (rimanente < kRimanenteMinimoMs || rimanente > kRimanenteMassimoMs || secondi > secondiPit_)
    mostraTempoPitX2(false);
  w_.lcdPit->display(QString::asprintf(" %lld", secondi));
}
