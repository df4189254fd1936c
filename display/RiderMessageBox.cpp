/*
 * Lays out a short message in three labels it does not own, answers its sender and closes the box
 * again. A message first passes the refusal checks, is then cut into lines, measured for its
 * letter size and placed. The timed check and the key confirmation both close by calling the same
 * method with visibile false, while chiudi only hides the labels. These paths share the visible
 * flag, the time of showing and the sender.
 */
#include "display/RiderMessageBox.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "core/AcquisitionSettings.h"
#include "core/OpzioniSettings.h"
#include "core/Time.h"

namespace {

// Closing codes that the code below treats specially; the others stand for a number of seconds.
constexpr unsigned kSoloTasto = 0;
constexpr unsigned kMaiPerTempo = 7;
constexpr unsigned kSpento = 8;
constexpr int kDimensioneMinima = 25;
constexpr int kDimensioneMassima = 119;
// One pixel under the 270 x 180 area, so a text must be strictly smaller than it.
constexpr int kLarghezzaMassima = 269;
constexpr int kAltezzaMassima = 179;

QFont carattereMessaggio(int pixel) {
  QFont f("Bitstream Vera Sans");
  f.setWeight(QFont::Bold);
  f.setPixelSize(pixel);
  return f;
}

}  // namespace

RiderMessageBox::RiderMessageBox(Widgets widgets, Azioni azioni) : w_(widgets), azioni_(std::move(azioni)) {
  if (!azioni_.ora) azioni_.ora = [] { return QString::fromStdString(Time::now().toString(4)); };
  oraMessaggio_ = azioni_.adessoMs();
}

// Codes 0 and 7 give -1, which controllaScadenza takes as no time limit. Code 1 and any unlisted
// code fall to the default of 10 s.
int RiderMessageBox::secondiChiusura(unsigned codice) {
  switch (codice) {
    case kSoloTasto:
    case kMaiPerTempo:
      return -1;
    case 2:
      return 20;
    case 3:
      return 30;
    case 4:
      return 60;
    case 5:
      return 90;
    case 6:
      return 120;
    case kSpento:
      return 0;
    default:
      return 10;
  }
}

// Only stores the corner; the labels move when the next message is shown.
void RiderMessageBox::setPosizione(int x, int y) {
  posX_ = x;
  posY_ = y;
}

QString RiderMessageBox::intestazione() const {
  return "Message reception time (only with active GPS): " + azioni_.ora() + "\n";
}

void RiderMessageBox::invia(const QString& to, const QString& testo) const {
  // Closing calls leave no sender: nothing can be answered then.
  if (to.trimmed().isEmpty()) return;
  azioni_.invia(to, testo);
}

// A closing call skips the first two refusals, and its blank sender makes invia drop any reply.
void RiderMessageBox::mostraMessaggioSmsAdattato(bool visibile, const std::string& testo,
                                                 const QString& from) {
  mittenteSms_ = from;
  const QString h = intestazione();
  const unsigned codice = opzioniSettings.getTempoSms();
  const bool risposte = acquisitionSettings.getSmtpAttivo();
  if (codice == kSpento && visibile) {
    if (risposte) invia(from, h + "Message not displayed. Off mode");
    return;
  }
  if (visibile && azioni_.altraFinestra()) {
    if (risposte)
      invia(from,
            h + "Message not displayed. Flag, Dorna comunciations or Pit Time are visible at this moment.");
    return;
  }
  if (azioni_.standby()) {
    invia(from, h + "Message not displayed. The Kelvra is on standby.");
    return;
  }

  // The fields as characters: a letter of two bytes stays whole.
  const QString tutto = QString::fromStdString(testo);
  const QStringList parti = tutto.split('|');
  QString l[kCampi];
  int n = 1;
  for (int i = 0; i < kCampi && i < parti.size(); ++i) {
    l[i] = parti[i];
    l[i].remove('\r');
    l[i].remove('\n');
    l[i] = l[i].left(kCaratteriCampo);
    // Counts up to the last filled line, so empty lines between count too: "A||C" gives 3.
    if (i > 0 && !l[i].isEmpty()) n = i + 1;
  }
  const QString corpo = l[0] + "\n" + l[1] + "\n" + l[2] + "\n" + l[3];
  if (risposte && visibile) {
    invia(from, h + "The Kelvra displayed the following text:\n\n" + corpo + "\n" + azioni_.posizione());
  }

  // The largest letters with which every line fits the 270 x 180 area.
  int scelta = kDimensioneMinima;
  for (int pixel = kDimensioneMinima; pixel <= kDimensioneMassima; ++pixel) {
    const QFontMetrics fm(carattereMessaggio(pixel));
    int larghezza = 0;
    for (const QString& riga : l) larghezza = std::max(larghezza, fm.horizontalAdvance(riga));
    // Height limits the letters as well as width: four lines need a font height of at most 44, as
    // 4 * 45 = 180 exceeds 179. If even the smallest size does not fit, it is used all the same.
    if (larghezza > kLarghezzaMassima || n * fm.height() > kAltezzaMassima) break;
    scelta = pixel;
  }
  dimensione_ = scelta;
  const QFont font = carattereMessaggio(scelta);
  const QFontMetrics fm(font);
  int larghezza = 0;
  for (const QString& riga : l) larghezza = std::max(larghezza, fm.horizontalAdvance(riga));
  const int h1 = fm.height();
  w_.testo->setFont(font);
  QPalette p = w_.testo->palette();
  p.setBrush(QPalette::All, QPalette::WindowText, Qt::white);
  w_.testo->setPalette(p);
  w_.testo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  w_.testo->setFixedSize(280, 220);
  w_.testo->setText(corpo);

  // A text of exactly eight spaces is not shown and closes a box that is open.
  if (visibile && tutto != QString(8, ' ')) {
    messaggioVisibile_ = true;
    // A new message restarts the closing time, even if it replaces a shown one.
    oraMessaggio_ = azioni_.adessoMs();
    // Over the display areas: the frame, then its title and text.
    w_.cornice->show();
    w_.cornice->raise();
    w_.testo->show();
    w_.titolo->move(posX_ + 110, posY_ + 3);
    w_.titolo->show();
    w_.titolo->raise();
    w_.cornice->move(posX_, posY_);
    // The label is larger than the area and aligned top left, so moving it does the centring: a
    // text 200 wide starts 10 + 35 right of the corner.
    w_.testo->move(posX_ + 10 + (kLarghezzaArea - larghezza) / 2, posY_ + 40 + (kAltezzaArea - h1 * n) / 2);
    w_.testo->raise();
  } else if (messaggioVisibile_) {
    chiudi();
  }
}

void RiderMessageBox::controllaScadenza() {
  const unsigned codice = opzioniSettings.getTempoSms();
  if (!messaggioVisibile_) return;
  const int secondi = secondiChiusura(codice);
  if (secondi < 0) return;
  // The comparison is strict: with 20 s, the box closes at the first check after more than 20000
  // ms.
  if (oraMessaggio_ + std::int64_t(secondi) * 1000 < azioni_.adessoMs())
    mostraMessaggioSmsAdattato(false, " ", " ");
}

void RiderMessageBox::confermaLettura() {
  if (!messaggioVisibile_ || opzioniSettings.getTempoSms() != kSoloTasto) return;
  // Must come before the closing call, which overwrites the stored sender with a blank.
  invia(mittenteSms_,
        "Confirmation of message reading at time (only with active GPS): " + azioni_.ora() + "\n");
  mostraMessaggioSmsAdattato(false, " ", " ");
}

void RiderMessageBox::chiudi() {
  messaggioVisibile_ = false;
  w_.cornice->hide();
  w_.titolo->hide();
  w_.testo->hide();
}
