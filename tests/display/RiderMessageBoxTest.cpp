// The race screen's box for the pit box's messages, on labels of its own
// with a clock the test moves: what it shows and how big, what it answers,
// when it closes; and on the race screen, the key that confirms.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QWidget>
#include <utility>
#include <vector>

#include "core/Edition.h"
#include "display/RiderMessageBox.h"
#include "tests/display/RaceScreenFixture.h"
#include "tests/support/GlobalVehicleTest.h"

namespace {

using Risposte = std::vector<std::pair<QString, QString>>;

class RiderMessageBoxTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    acquisitionSettings.setSmtpAttivo(true);
    schermo = std::make_unique<QWidget>();
    schermo->resize(800, 480);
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
    schermo->show();
  }

  std::unique_ptr<QWidget> schermo;
  QLabel* cornice = nullptr;
  QLabel* titolo = nullptr;
  QLabel* testo = nullptr;
  std::unique_ptr<RiderMessageBox> box;
  Risposte risposte;
  bool standby = false;
  bool bandiera = false;
  std::int64_t adesso = 5000;
};

const QString kOra = "Message reception time (only with active GPS): 10:00:00\n";

TEST_F(RiderMessageBoxTest, TheLinesShownAndTheReplyThatListsThem) {
  const struct {
    const char* what;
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
    if (Edition::bluetoothOnly) continue;
    EXPECT_EQ(risposte[0].first, "box@team.test");
    EXPECT_EQ(risposte[0].second,
              kOra + "The Kelvra displayed the following text:\n\n" + c.righe + "\nPosition: NO GPS FIX");
  }
}

TEST_F(RiderMessageBoxTest, TheLettersAreTheLargestThatFit) {
  box->mostraMessaggioSmsAdattato(true, "OK", "b@x");
  const int corto = box->dimensioneCarattere();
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
  EXPECT_TRUE(fm2.horizontalAdvance("WWWWWWWW") > 269 || 4 * fm2.height() > 179);
}

TEST_F(RiderMessageBoxTest, MessagesThatAreNotShownAreAnsweredWithWhy) {
  const struct {
    const char* what;
    unsigned codice;
    bool bandiera;
    bool standby;
    bool risposte;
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
    const std::int64_t inizio = adesso;
    adesso = inizio + (c.secondi < 0 ? 3600 : c.secondi) * 1000;
    box->controllaScadenza();
    EXPECT_TRUE(box->isVisibile()) << "at its time it is still shown";
    adesso += 1;
    box->controllaScadenza();
    EXPECT_EQ(box->isVisibile(), c.secondi < 0);
    EXPECT_EQ(cornice->isVisible(), c.secondi < 0);
    box->chiudi();
  }
}

TEST_F(RiderMessageBoxTest, EightBlanksCloseTheBoxAndAClosingCallAnswersNobody) {
  box->mostraMessaggioSmsAdattato(true, "Box in", "b@x");
  box->mostraMessaggioSmsAdattato(true, "        ", "b@x");
  EXPECT_FALSE(box->isVisibile());
  risposte.clear();
  standby = true;
  box->mostraMessaggioSmsAdattato(false, " ", " ");
  EXPECT_TRUE(risposte.empty());
  EXPECT_EQ(box->mittente(), " ");
}

TEST_F(RiderMessageBoxTest, WithClosingByKeyTheKeyConfirmsToTheSender) {
  opzioniSettings.setTempoSms(0);
  box->mostraMessaggioSmsAdattato(true, "Box in", "box@team.test");
  risposte.clear();
  box->confermaLettura();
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
  EXPECT_TRUE(risposte[automatica][1].toString().startsWith("Confirmation of message reading at time"));
  EXPECT_TRUE(label("labelTestoMessaggio")->isHidden());
  EXPECT_EQ(current(), 1);
}

}  // namespace
