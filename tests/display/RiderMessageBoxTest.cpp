// The race screen's box for the pit box's messages, on labels of its own
// with a clock the test moves: what it shows and how big, what it answers,
// when it closes; and on the race screen, the key that confirms and, in
// every style, a box that nothing under it shows through.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "core/Edition.h"
#include "display/RiderMessageBox.h"
#include "tests/display/RaceScreenFixture.h"
#include "tests/support/GlobalVehicleTest.h"

namespace {

using Risposte = std::vector<std::pair<QString, QString>>;

// Sets the box on three plain labels and replaces its surroundings with callbacks into the
// fixture. The callbacks for stand-by, flag and clock read the fields at each call, so a test
// changes the situation just by assigning standby, bandiera or adesso. Replies are collected in
// risposte as pairs of recipient and text.
class RiderMessageBoxTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    // Automatic replies are on by default here; the tests on refused messages switch them per
    // case.
    acquisitionSettings.setSmtpAttivo(true);
    schermo = std::make_unique<QWidget>();
    schermo->resize(800, 480);
    // The reference wrappers let the loop assign the three members themselves. The labels are
    // children of schermo, which deletes them.
    for (QLabel*& l : {std::ref(cornice), std::ref(titolo), std::ref(testo)}) l = new QLabel(schermo.get());
    RiderMessageBox::Azioni a;
    a.invia = [this](const QString& to, const QString& t) { risposte.emplace_back(to, t); };
    a.standby = [this] { return standby; };
    a.altraFinestra = [this] { return bandiera; };
    a.posizione = [] { return QString("Position: NO GPS FIX"); };
    a.ora = [] { return QString("10:00:00"); };
    a.adessoMs = [this] { return adesso; };
    box = std::make_unique<RiderMessageBox>(RiderMessageBox::Widgets{cornice, titolo, testo}, std::move(a));
    box->setPosizione(400, 100);
    // The labels' isVisible() is true only while their window is shown, and the closing test
    // relies on it.
    schermo->show();
  }

  std::unique_ptr<QWidget> schermo;
  QLabel* cornice = nullptr;
  QLabel* titolo = nullptr;
  QLabel* testo = nullptr;
  // Declared after schermo and so destroyed before it, while the labels it was given still exist.
  std::unique_ptr<RiderMessageBox> box;
  Risposte risposte;
  bool standby = false;
  bool bandiera = false;
  std::int64_t adesso = 5000;
};

// Opening lines of the automatic replies, with the hour that the ora callback returns.
const QString kOra = "Message reception time (only with active GPS): 10:00:00\n";

TEST_F(RiderMessageBoxTest, TheLinesShownAndTheReplyThatListsThem) {
  // A message is split at the bars into four lines of at most eight characters. Missing fields
  // stay as empty lines, so three line breaks are always there: ABCDEFGHIJK gives ABCDEFGH and
  // three breaks.
  const struct {
    const char* what;
    // UTF-8 bytes. The last case has 13 bytes but 9 characters; cutting after the eighth character
    // keeps 12 bytes and drops the exclamation mark, where cutting by bytes would lose two of the
    // accented letters.
    std::string testo;
    QString righe;
  } cases[] = {
      {"three fields", "PIT|IN|NOW", "PIT\nIN\nNOW\n"},
      {"a field cut to eight characters", "ABCDEFGHIJK", "ABCDEFGH\n\n\n"},
      {"an empty field in the middle", "A||C", "A\n\nC\n"},
      {"fields after the fourth dropped", "1|2|3|4|5", "1\n2\n3\n4"},
      {"non-ASCII letters count as one each", "Caff\xc3\xa8\xc3\xa8\xc3\xa8\xc3\xa8!",
       QString::fromUtf8("Caff\xc3\xa8\xc3\xa8\xc3\xa8\xc3\xa8") + "\n\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    risposte.clear();
    box->mostraMessaggioSmsAdattato(true, c.testo, "box@team.test");
    EXPECT_TRUE(box->isVisibile());
    EXPECT_EQ(testo->text(), c.righe);
    // The Bluetooth-only edition sends no mail: no automatic reply.
    ASSERT_EQ(risposte.size(), Edition::bluetoothOnly ? 0u : 1u);
    // Without a reply there is no first element to read below.
    if (Edition::bluetoothOnly) continue;
    EXPECT_EQ(risposte[0].first, "box@team.test");
    // The reply repeats the lines as displayed, after the cut, so the sender sees what the rider
    // could read.
    EXPECT_EQ(risposte[0].second,
              kOra + "The Kelvra displayed the following text:\n\n" + c.righe + "\nPosition: NO GPS FIX");
  }
}

TEST_F(RiderMessageBoxTest, TheLettersAreTheLargestThatFit) {
  box->mostraMessaggioSmsAdattato(true, "OK", "b@x");
  // The size belongs to the message last shown, so it has to be read before the next one is
  // displayed.
  const int corto = box->dimensioneCarattere();
  // Four full lines of a wide letter press on both limits at once: 269 pixels across for eight
  // letters and 179 down for four lines, so a line may be at most 44 pixels high.
  box->mostraMessaggioSmsAdattato(true, "WWWWWWWW|WWWWWWWW|WWWWWWWW|WWWWWWWW", "b@x");
  const int lungo = box->dimensioneCarattere();
  EXPECT_GT(corto, lungo);
  EXPECT_GE(lungo, 25);
  const QFontMetrics fm(testo->font());
  EXPECT_LE(fm.horizontalAdvance("WWWWWWWW"), 269);
  EXPECT_LE(4 * fm.height(), 179);
  // One size more would not fit.
  QFont piu = testo->font();
  piu.setPixelSize(lungo + 1);
  const QFontMetrics fm2(piu);
  // Breaking either limit is enough, since which one is reached first depends on the font.
  EXPECT_TRUE(fm2.horizontalAdvance("WWWWWWWW") > 269 || 4 * fm2.height() > 179);
}

// Covers the three reasons for refusing a message. Off mode and a visible flag are answered only
// with replies on, stand-by even with replies off.
TEST_F(RiderMessageBoxTest, MessagesThatAreNotShownAreAnsweredWithWhy) {
  const struct {
    const char* what;
    unsigned codice;
    bool bandiera;
    bool standby;
    bool risposte;
    // Qt compares a null QString and an empty one as equal, so the empty text here matches the
    // QString() used when nothing was sent.
    QString risposta;  // empty: none
  } cases[] = {
      {"off mode", 8, false, false, true, kOra + "Message not displayed. Off mode"},
      {"off mode, replies off", 8, false, false, false, ""},
      {"a flag shown", 3, true, false, true,
       kOra + "Message not displayed. Flag, Dorna comunciations or Pit Time are visible at this moment."},
      {"a flag shown, replies off", 3, true, false, false, ""},
      {"stand-by, replies off too", 3, false, true, false,
       kOra + "Message not displayed. The Kelvra is on standby."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    risposte.clear();
    opzioniSettings.setTempoSms(c.codice);
    bandiera = c.bandiera;
    standby = c.standby;
    acquisitionSettings.setSmtpAttivo(c.risposte);
    box->mostraMessaggioSmsAdattato(true, "Box in", "box@team.test");
    // A refused message must leave the box closed, whether or not an answer goes out.
    EXPECT_FALSE(box->isVisibile());
    // The Bluetooth-only edition answers as with replies off.
    EXPECT_EQ(risposte.empty() ? QString() : risposte[0].second,
              Edition::bluetoothOnly && c.risposte ? QString() : c.risposta);
  }
}

TEST_F(RiderMessageBoxTest, AShownMessageClosesAfterTheTimeOfItsCode) {
  const struct {
    unsigned codice;
    int secondi;  // -1: never by time
  } cases[] = {{0, -1}, {1, 10}, {2, 20}, {3, 30}, {4, 60}, {5, 90}, {6, 120}, {7, -1}, {9, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codice);
    opzioniSettings.setTempoSms(c.codice);
    box->mostraMessaggioSmsAdattato(true, "Box in", "b@x");
    // The clock is not set back between cases, so each one measures from where it stands.
    const std::int64_t inizio = adesso;
    // The limit itself still counts as shown. With code 2 the box is open at start + 20000 ms and
    // closed at start + 20001. For codes that never expire, an hour stands in for the limit.
    adesso = inizio + (c.secondi < 0 ? 3600 : c.secondi) * 1000;
    box->controllaScadenza();
    EXPECT_TRUE(box->isVisibile()) << "at its time it is still shown";
    adesso += 1;
    box->controllaScadenza();
    EXPECT_EQ(box->isVisibile(), c.secondi < 0);
    EXPECT_EQ(cornice->isVisible(), c.secondi < 0);
    // Closes the codes that do not expire, so the next case starts with a closed box.
    box->chiudi();
  }
}

TEST_F(RiderMessageBoxTest, EightBlanksCloseTheBoxAndAClosingCallAnswersNobody) {
  box->mostraMessaggioSmsAdattato(true, "Box in", "b@x");
  box->mostraMessaggioSmsAdattato(true, "        ", "b@x");
  EXPECT_FALSE(box->isVisibile());
  risposte.clear();
  // In stand-by a message to show would be answered, so the silence below comes from the false
  // argument alone.
  standby = true;
  box->mostraMessaggioSmsAdattato(false, " ", " ");
  EXPECT_TRUE(risposte.empty());
  // The closing call still replaces the stored sender, although it answers nobody.
  EXPECT_EQ(box->mittente(), " ");
}

TEST_F(RiderMessageBoxTest, WithClosingByKeyTheKeyConfirmsToTheSender) {
  opzioniSettings.setTempoSms(0);
  box->mostraMessaggioSmsAdattato(true, "Box in", "box@team.test");
  // Drops the automatic reply, so that what is counted next comes from the key.
  risposte.clear();
  box->confermaLettura();
  // The confirmation does not depend on the edition, unlike the automatic reply.
  ASSERT_EQ(risposte.size(), 1u);
  EXPECT_EQ(risposte[0],
            std::make_pair(QString("box@team.test"),
                           QString("Confirmation of message reading at time (only with active GPS): "
                                   "10:00:00\n")));
  EXPECT_FALSE(box->isVisibile());
  // With another code a key confirms nothing.
  opzioniSettings.setTempoSms(3);
  box->mostraMessaggioSmsAdattato(true, "Box in", "box@team.test");
  risposte.clear();
  box->confermaLettura();
  EXPECT_TRUE(risposte.empty());
  EXPECT_TRUE(box->isVisibile());
}

class RaceScreenMessageTest : public RaceScreenFixture {};

TEST_F(RaceScreenMessageTest, AMessageOnTheRaceScreenIsConfirmedByDnShortWhichAlsoOpensTheMenu) {
  opzioniSettings.setTempoSms(0);
  acquisitionSettings.setSmtpAttivo(true);
  // The screen sends its replies as a signal; argument 0 is the recipient and argument 1 the text.
  QSignalSpy risposte(race, &RaceWidgetQuor::smtpReply);
  race->mostraMessaggioSmsAdattato(true, "Box in", "box@team.test");
  EXPECT_FALSE(label("labelTestoMessaggio")->isHidden());
  EXPECT_FALSE(label("labelMessaggio")->isHidden());
  // The Bluetooth-only edition sends no automatic reply; the key's
  // confirmation still goes out.
  const int automatica = Edition::bluetoothOnly ? 0 : 1;
  ASSERT_EQ(risposte.count(), automatica);
  if (automatica > 0) {
    EXPECT_EQ(risposte[0][0].toString(), "box@team.test");
  }
  race->handleKeyDownShort();
  ASSERT_EQ(risposte.count(), automatica + 1);
  // The confirmation follows the automatic reply where there is one, so the number of automatic
  // replies is also its index.
  EXPECT_TRUE(risposte[automatica][1].toString().startsWith("Confirmation of message reading at time"));
  EXPECT_TRUE(label("labelTestoMessaggio")->isHidden());
  // One key press does both: it confirms the message and moves the stack on to page 1.
  EXPECT_EQ(current(), 1);
}

TEST_F(RaceScreenMessageTest, TheRefreshClosesAMessageByTheRaceScreensClock) {
  opzioniSettings.setTempoSms(1);
  race->mostraMessaggioSmsAdattato(true, "Box in", "box@team.test");
  // The screen's own refresh checks the deadline; nothing here calls the box directly. As in the
  // box's test, the exact limit still shows the message.
  refresh(10000);
  EXPECT_FALSE(label("labelMessaggio")->isHidden()) << "at its 10 s it is still shown";
  refresh(100);
  EXPECT_TRUE(label("labelMessaggio")->isHidden());
  EXPECT_TRUE(label("labelTestoMessaggio")->isHidden());
}

// WCAG's contrast ratio of two colours: 1 (none) to 21 (black on white).
double contrasto(const QColor& a, const QColor& b) {
  const auto luminanza = [](const QColor& c) {
    const auto lineare = [](double v) {
      // Undoes the sRGB encoding of one channel, linear near black and a power curve above,
      // because luminance is a weighted sum of linear light.
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineare(c.redF()) + 0.7152 * lineare(c.greenF()) + 0.0722 * lineare(c.blueF());
  };
  const double la = luminanza(a), lb = luminanza(b);
  // The lighter colour goes on top, so the order of the arguments does not matter. White on black
  // gives 1.05 / 0.05 = 21, and equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of the rectangle have: the ground behind a text.
QColor fondo(const QImage& immagine, const QRect& r) {
  // Letters cover fewer pixels than the ground between them, so the most frequent colour is the
  // ground. The rectangle must hold at least one pixel and lie inside the image.
  std::map<QRgb, int> conta;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++conta[immagine.pixel(x, y)];
  return QColor(std::max_element(conta.begin(), conta.end(), [](const auto& a, const auto& b) {
                  return a.second < b.second;
                })->first);
}

TEST_F(RaceScreenMessageTest, InEveryStyleTheBoxHidesWhatLiesUnderItAndItsTextsStandOut) {
  // Code 7 does not expire, so no refresh can close the box between the two pictures.
  opzioniSettings.setTempoSms(7);
  cockpit->valoriCanale = {{8, 9500.0f}, {11, 88.0f}, {14, 13.4f}};
  // Pictures are saved only when this variable names a folder; the checks run either way.
  const QString cartella = qEnvironmentVariable("KELVRA_SCREENSHOTS");
  for (int s = 0; s <= 7; ++s) {
    SCOPED_TRACE(s);
    style(s);
    refresh();
    race->mostraMessaggioSmsAdattato(true, "Box in|PIT", "box@team.test");
    QApplication::processEvents();
    const QImage conSotto = race->grab().toImage();
    if (!cartella.isEmpty()) conSotto.save(QString("%1/race-message-style%2.png").arg(cartella).arg(s));

    // The same box over nothing but a ground of another colour.
    QLabel* cornice = label("labelMessaggio");
    QLabel* titolo = label("labelTitoloMessaggio");
    QLabel* testo = label("labelTestoMessaggio");
    std::vector<QWidget*> nascosti;
    for (QWidget* w : race->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      // Widgets already hidden are left out of the list, so the loop that shows them again does
      // not reveal indicators that were off.
      if (w == cornice || w == titolo || w == testo || w->isHidden()) continue;
      w->hide();
      nascosti.push_back(w);
    }
    const QPalette palette = race->palette();
    QPalette magenta = palette;
    // Hiding the widgets alone would miss a box that lets the screen's own ground through; another
    // ground colour makes that differ as well.
    magenta.setBrush(QPalette::Window, QColor(255, 0, 255));
    race->setPalette(magenta);
    const QImage senza = race->grab().toImage();
    // The palette and the widgets are put back before the checks, so the next style starts from a
    // normal screen.
    race->setPalette(palette);
    for (QWidget* w : nascosti) w->show();

    // Inside the frame, clear of its rounded corners.
    const QRect dentro = cornice->geometry().adjusted(12, 12, -12, -12);
    // Pixels are read by coordinate below, which is valid only inside the 800 by 480 picture.
    ASSERT_TRUE(QRect(0, 0, 800, 480).contains(dentro));
    int diversi = 0;
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
      for (int x = dentro.left(); x <= dentro.right(); ++x)
        diversi += conSotto.pixel(x, y) != senza.pixel(x, y);
    EXPECT_EQ(diversi, 0) << "pixels of the box that show what lies under it";

    // The message has two fields, so only the first two line heights hold letters; the ground is
    // measured there and kept inside the frame.
    const QRect righe(testo->pos(), QSize(testo->width(), QFontMetrics(testo->font()).height() * 2));
    // 7 and 4.5 are WCAG's enhanced and minimum ratios for text.
    EXPECT_GE(contrasto(testo->palette().color(QPalette::WindowText), fondo(senza, righe & dentro)), 7.0);
    EXPECT_GE(contrasto(titolo->palette().color(QPalette::WindowText), fondo(senza, titolo->geometry())), 4.5)
        << "the title on its strip";
    race->mostraMessaggioSmsAdattato(false, " ", " ");
  }
}

}  // namespace
