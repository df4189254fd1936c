/*
 * Covers the page for the lap service account: its settings are stored as each edit ends, and its
 * account test asks the service for a token and turns the answer into a notice. The test plays the
 * service, since the fake login only notes each request and the test emits the answering signal
 * itself. The account test gets as far as a request only with the laps switch on and the WiFi
 * connected, and a timer covers the case of no answer.
 */
#include "pages/connect/MenuKelvraLaps.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "core/AcquisitionSettings.h"
#include "pages/connect/LapServiceLoginAccess.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"

namespace {

// The login as the test answers it.
class FintoLogin : public LapServiceLoginAccess {
 public:
  void richiediToken(const std::string& utente, const std::string& password) override {
    richieste.emplace_back(utente, password);
  }
  std::vector<std::pair<std::string, std::string>> richieste;
};

class MenuKelvraLapsTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    login = new FintoLogin;
    // The casts make the arguments plain interface pointers, so the registration is not tied to
    // the types of the fakes.
    registerPage<MenuKelvraLaps>(PageId::kMenuKelvraLaps, static_cast<CockpitAccess*>(cockpit.get()),
                                 static_cast<LapServiceLoginAccess*>(login));
    standIns();
    controller->showPage(PageId::kMenuCronoPage);
    controller->goToPage(PageId::kMenuKelvraLaps);
  }
  // Gives an empty text when there is no notice yet; a search in it finds nothing, so the check
  // fails cleanly instead of reading the back of an empty list.
  QString ultimoAvviso() const { return notices->texts.empty() ? QString() : notices->texts.back(); }
  FintoLogin* login = nullptr;
};

TEST_F(MenuKelvraLapsTest, EditsAreStoredAsTheyEndAndHandedToTheUploadClient) {
  ASSERT_EQ(current(), PageId::kMenuKelvraLaps);
  EXPECT_EQ(value(0), "NON ATTIVA");
  EXPECT_EQ(value(2), "NON ATTIVA");
  EXPECT_EQ(value(3), "user");
  EXPECT_EQ(value(4), "") << "no password built in";
  press("DuU");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "lapsActive"), "1");
  EXPECT_EQ(cockpit->inviaCredenzialiCalls, 1);
  press("ddDuU");
  EXPECT_EQ(value(2), "ATTIVA") << "public laps";
  EXPECT_EQ(saved("acquisitionSettings.cfg", "lapsPrivati"), "1");
  press("ddD u U");  // the password's first character
  EXPECT_EQ(saved("acquisitionSettings.cfg", "passwordLaps"), "0");
  EXPECT_EQ(value(4), "*");
  // Three edits have ended by now, the switch, row 2 and the password, with one hand-over for
  // each.
  EXPECT_EQ(cockpit->inviaCredenzialiCalls, 3);
  screenshot("page50_MenuKelvraLaps");
  press("U");
  EXPECT_EQ(current(), PageId::kMenuCronoPage);
  EXPECT_EQ(cockpit->inviaCredenzialiCalls, 3) << "leaving stores nothing";
}

TEST_F(MenuKelvraLapsTest, TheAccountTestTellsWhatTheServiceAnswered) {
  press("dD");
  EXPECT_NE(ultimoAvviso().indexOf("Connessione spenta"), -1);
  acquisitionSettings.setLapsActive(true);
  acquisitionSettings.setUtenteLaps("rider");
  acquisitionSettings.setPasswordLaps("secret");
  // The settings were changed behind the page's back, so it is loaded again before the next key.
  // The cursor stays on the account row, which is why D alone repeats the test.
  controller->loadCurrentPage();
  press("D");
  EXPECT_NE(ultimoAvviso().indexOf("Connessione assente"), -1);
  EXPECT_TRUE(login->richieste.empty());
  cockpit->wifiConnesso = true;
  // The three answers sent as finished carry the same status 200, so only the body tells them
  // apart. The last case uses the other signal and has no body.
  const struct {
    const char* what;
    QByteArray risposta;
    bool tls;
    const char* avviso;
  } casi[] = {
      {"a token", R"({"token":"0123456789abcdef0123456789abcdef01234567"})", false, "Connessione corretta"},
      {"a refused account", R"({"non_field_errors":["no"]})", false, "Controllare utente e password"},
      {"anything else", "<html>", false, "Nessuna risposta ricevuta"},
      {"a refused certificate", "", true, "Errore durante la connessione"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    press("D");
    ASSERT_FALSE(login->richieste.empty());
    EXPECT_EQ(login->richieste.back(), std::make_pair(std::string("rider"), std::string("secret")));
    if (c.tls)
      emit login->sslErrors(0, c.risposta);
    else
      emit login->finished(200, c.risposta);
    EXPECT_NE(ultimoAvviso().indexOf(c.avviso), -1) << ultimoAvviso().toStdString();
    // Counted before a second answer is sent: a page still connected to the login would add
    // another notice.
    const std::size_t avvisi = notices->texts.size();
    emit login->finished(200, R"({"token":"late"})");
    EXPECT_EQ(notices->texts.size(), avvisi) << "the page listens for the one answer only";
  }
  // This request is left unanswered so that the timer keeps running.
  press("D");
  auto* timer = top()->findChild<QTimer*>("timerKelvraLaps");
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), MenuKelvraLaps::kAttesaMs);
  // Fires the timeout by name, which spares the test the real wait of kAttesaMs.
  QMetaObject::invokeMethod(timer, "timeout");
  EXPECT_NE(ultimoAvviso().indexOf("Nessuna risposta dal server"), -1);
  // After a timeout the page must still be listening, unlike after an answer, where a second one
  // is ignored.
  emit login->finished(200, R"({"token":"0123456789abcdef0123456789abcdef01234567"})");
  EXPECT_NE(ultimoAvviso().indexOf("Connessione corretta"), -1) << "a late answer is still shown";
}

}  // namespace
