#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <string>

#include "net/CableThread.h"
#include "platform/PseudoTerminal.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QueuedSignals.h"
#include "tests/support/RootTest.h"

namespace {

constexpr int kAttesaMs = 10000;
constexpr unsigned long kRiprovaMs = 10;

// The cable's device as a pseudo-terminal, its PC end in the test's hands;
// each line handed on is run, as the server runs it, once the test's thread
// has it (unless `esegue_` is off).
class CableThreadTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    ASSERT_TRUE(pc_.open(dispositivo()));
    cavo_ = std::make_unique<CableThread>(dispositivo(), kRiprovaMs);
    impostazioni_ = std::make_unique<QueuedSignals<QString>>(cavo_.get(), &CableThread::settingsArrived);
    comandi_ = std::make_unique<QueuedSignals<QString>>(cavo_.get(), &CableThread::commandArrived);
    collegato_ = std::make_unique<QueuedSignals<>>(cavo_.get(), &CableThread::cavoCollegato);
    scollegato_ = std::make_unique<QueuedSignals<>>(cavo_.get(), &CableThread::cavoScollegato);
    for (auto segnale : {&CableThread::settingsArrived, &CableThread::commandArrived})
      QObject::connect(cavo_.get(), segnale, &contesto_, [this] {
        if (esegue_) cavo_->rigaEseguita();
      });
    cavo_->start();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return cavo_->isCollegato() && collegato_->count() == 1; }, kAttesaMs));
  }
  void TearDown() override {
    cavo_.reset();
    RootTest::TearDown();
  }
  std::string dispositivo() const { return root() + "/dev/ttyUSB0"; }
  bool invia(const std::string& byte) { return pc_.write(byte.data(), byte.size(), kAttesaMs); }
  // The commands that came, once the marker command has come too.
  std::vector<QString> comandiFinoA(const QString& marcatore) {
    const int prima = comandi_->count();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return comandi_->count() > prima && std::get<0>((*comandi_)[comandi_->count() - 1]) == marcatore;
        },
        kAttesaMs));
    std::vector<QString> arrivati;
    for (int i = prima; i < comandi_->count(); ++i) arrivati.push_back(std::get<0>((*comandi_)[i]));
    return arrivati;
  }
  // What the PC end reads, once it ends with `fine`.
  std::string letto(const std::string& fine) {
    std::string dati;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          char blocco[65536];
          for (long n = 1; n > 0;) {
            n = pc_.read(blocco, sizeof blocco, 10);
            if (n > 0) dati.append(blocco, static_cast<std::size_t>(n));
          }
          return dati.size() >= fine.size() &&
                 dati.compare(dati.size() - fine.size(), fine.size(), fine) == 0;
        },
        kAttesaMs));
    return dati;
  }

  PseudoTerminal pc_;
  QObject contesto_;
  bool esegue_ = true;
  std::unique_ptr<CableThread> cavo_;
  std::unique_ptr<QueuedSignals<QString>> impostazioni_;
  std::unique_ptr<QueuedSignals<QString>> comandi_;
  std::unique_ptr<QueuedSignals<>> collegato_;
  std::unique_ptr<QueuedSignals<>> scollegato_;
};

TEST_F(CableThreadTest, OnlyTheCablesLinesAreHandedOnWithTheirEnds) {
  const struct {
    const char* what;
    std::string invio;
    std::vector<QString> comandi;
    std::vector<QString> impostazioni;
  } casi[] = {
      {"a command ended by CR", "Ready\r", {"Ready\r"}, {}},
      {"a command ended by LF", "$ListaFile\n", {"$ListaFile\n"}, {}},
      {"CR LF: the LF alone is no line", "$ListaFile\r\n", {"$ListaFile\r"}, {}},
      {"the forms of the live-data and download words",
       "$ONLINERAW\r$DownloadFileOld,3\r",
       {"$ONLINERAW\r", "$DownloadFileOld,3\r"},
       {}},
      {"a settings line", "OptionWifiSettings,1,2\r", {}, {"OptionWifiSettings,1,2\r"}},
      {"the shift lights are not the cable's", "SbkWifiSettings,1\r", {}, {}},
      {"an unknown line", "Ciao\r", {}, {}},
      {"a command word not at the start", " Ready\r", {}, {}},
      {"a NUL cuts the line's text", std::string("Ready\0junk\r", 11), {"Ready"}, {}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    const int impostazioniPrima = impostazioni_->count();
    ASSERT_TRUE(invia(c.invio + "$Smonta\r"));
    std::vector<QString> attesi = c.comandi;
    attesi.push_back("$Smonta\r");
    EXPECT_EQ(comandiFinoA("$Smonta\r"), attesi);
    std::vector<QString> impostazioni;
    for (int i = impostazioniPrima; i < impostazioni_->count(); ++i)
      impostazioni.push_back(std::get<0>((*impostazioni_)[i]));
    EXPECT_EQ(impostazioni, c.impostazioni);
  }
}

TEST_F(CableThreadTest, ALineTooLongIsDroppedWithItsRest) {
  LogCapture log;
  // The broken line's rest holds a command: it is not taken for one.
  ASSERT_TRUE(invia(std::string(CableThread::kBufferMax + 5, 'x') + "Ready\rReady\r"));
  EXPECT_EQ(comandiFinoA("Ready\r"), std::vector<QString>{"Ready\r"});
  EXPECT_TRUE(log.contains("ATTENZIONE:Buffer esaurito cable thread"));
  // The longest line that fits.
  const std::string lunga = "Ready" + std::string(CableThread::kBufferMax - 6, 'y') + "\r";
  ASSERT_TRUE(invia(lunga + "$Smonta\r"));
  EXPECT_EQ(comandiFinoA("$Smonta\r"), (std::vector<QString>{QString::fromStdString(lunga), "$Smonta\r"}));
}

// While a line handed on is not run yet, the device is not read: the PC's
// writes stop once the line's buffers are full, whatever it sends, and all
// of it comes in order once the lines run.
TEST_F(CableThreadTest, ALineHandedOnHoldsTheRestInThePc) {
  esegue_ = false;
  const std::string riga = "Ready" + std::string(4994, 'x') + "\r";
  std::string tutto;
  for (int i = 0; i < 100; ++i) tutto += riga;
  std::size_t scritti = 0;
  for (long n = 1; n > 0 && scritti < tutto.size(); scritti += std::size_t(std::max(n, 0L)))
    n = pc_.writeSome(tutto.data() + scritti, tutto.size() - scritti, 200);
  EXPECT_LT(scritti, 256u * 1024) << "held in the PC, not taken";
  ASSERT_TRUE(QTest::qWaitFor([&] { return comandi_->count() == 1; }, kAttesaMs));
  QCoreApplication::processEvents();
  EXPECT_EQ(comandi_->count(), 1) << "one line out";

  cavo_->rigaEseguita();
  ASSERT_TRUE(QTest::qWaitFor([&] { return comandi_->count() == 2; }, kAttesaMs));
  esegue_ = true;
  cavo_->rigaEseguita();
  // The rest as the lines run (they run in this thread, while it waits).
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const long n = pc_.writeSome(tutto.data() + scritti, tutto.size() - scritti, 0);
        if (n > 0) scritti += std::size_t(n);
        return scritti == tutto.size() && comandi_->count() == 100;
      },
      kAttesaMs));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(std::get<0>((*comandi_)[i]), QString::fromStdString(riga)) << i;
}

// The PC's next line is taken once the last reply has left, not once its
// handler has returned: a PC that reads slowly holds its own lines, and the
// replies never pile up in the dashboard.
TEST_F(CableThreadTest, TheNextLineWaitsUntilTheLastReplyHasLeft) {
  esegue_ = false;
  const QString riga(999, 'r');
  int risposte = 0;
  QObject::connect(cavo_.get(), &CableThread::commandArrived, &contesto_, [&] {
    for (int i = 0; i < 1000; ++i) cavo_->scriviFrase(riga);
    cavo_->scriviFrase(QString("Fine%1").arg(++risposte));
    cavo_->rigaEseguita();
  });
  ASSERT_TRUE(invia("Ready\rReady\r"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return comandi_->count() == 1; }, kAttesaMs));
  QTest::qWait(300);
  EXPECT_EQ(comandi_->count(), 1) << "the first reply has not left";
  EXPECT_GT(cavo_->inAttesa(), 0);
  // Read as it comes: both replies whole, in turn.
  const std::string dati = letto("Fine2\r");
  const std::string una = [] {
    std::string r;
    for (int i = 0; i < 1000; ++i) r += std::string(999, 'r') + "\r";
    return r;
  }();
  EXPECT_EQ(dati, una + "Fine1\r" + una + "Fine2\r");
  EXPECT_EQ(comandi_->count(), 2);
}

// A reply the queue cannot take whole is cut where it could take no more,
// and none of its later lines goes out, its end line among them: the PC
// never reads a cut reply as a whole one. The next reply goes out whole.
TEST_F(CableThreadTest, AReplyThatCannotGoWholeLosesItsEndToo) {
  esegue_ = false;
  const QString grande(1000000, 'g');
  bool prima = true;
  QObject::connect(cavo_.get(), &CableThread::commandArrived, &contesto_, [&] {
    if (prima) {
      for (int i = 0; i < 5; ++i) cavo_->scriviFrase(grande);
      cavo_->scriviFrase("FineSettaggi");
    } else {
      cavo_->scriviFrase("Ready");
    }
    prima = false;
    cavo_->rigaEseguita();
  });
  const LogCapture log;
  ASSERT_TRUE(invia("RiceviSettaggi\rReady\r"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return comandi_->count() == 1; }, kAttesaMs));
  const std::string dati = letto("Ready\r");
  EXPECT_EQ(dati.find("FineSettaggi"), std::string::npos);
  const std::size_t taglio = dati.size() - std::string("Ready\r").size();
  EXPECT_EQ(taglio % 1000001, 0u) << "whole lines up to the cut";
  EXPECT_LT(taglio, 5u * 1000001);
  EXPECT_TRUE(log.contains("il PC non legge"));
}

TEST_F(CableThreadTest, APulledCableIsOpenedAgainAndStartsClean) {
  ASSERT_TRUE(invia("Rea"));
  pc_.close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return scollegato_->count() == 1; }, kAttesaMs));
  EXPECT_FALSE(cavo_->isCollegato());
  cavo_->scriviFrase("lost");
  EXPECT_EQ(cavo_->inAttesa(), 0) << "nothing is written while the cable is out";

  ASSERT_TRUE(pc_.open(dispositivo()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return cavo_->isCollegato() && collegato_->count() == 2; }, kAttesaMs));
  // The half line before the pull is gone.
  ASSERT_TRUE(invia("dy\rReady\r"));
  EXPECT_EQ(comandiFinoA("Ready\r"), std::vector<QString>{"Ready\r"});
  EXPECT_EQ(collegato_->count(), 2);
  EXPECT_EQ(scollegato_->count(), 1);
}

TEST_F(CableThreadTest, RepliesLeaveAsUtf8WithACarriageReturn) {
  cavo_->scriviFrase("Ready\n");
  cavo_->scriviFrase(QString::fromUtf8("Circuito Nürburgring é\n"));
  EXPECT_EQ(letto("é\n\r"), "Ready\n\rCircuito Nürburgring é\n\r");
}

TEST_F(CableThreadTest, APcThatDoesNotReadNeverHoldsTheCaller) {
  const QString riga(1000, 'z');
  for (int i = 0; i < 10000; ++i) cavo_->scriviFrase(riga);
  EXPECT_LE(cavo_->inAttesa(), CableThread::kCodaMax);
  // Once the PC reads, what was queued goes out in order, whole replies only.
  std::string dati;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        char blocco[65536];
        for (long n = 1; n > 0;) {
          n = pc_.read(blocco, sizeof blocco, 10);
          if (n > 0) dati.append(blocco, static_cast<std::size_t>(n));
        }
        return cavo_->inAttesa() == 0;
      },
      kAttesaMs));
  ASSERT_GT(dati.size(), 0u);
  EXPECT_EQ(dati.size() % 1001, 0u);
  EXPECT_EQ(dati.substr(0, 1001), std::string(1000, 'z') + "\r");
}

}  // namespace
