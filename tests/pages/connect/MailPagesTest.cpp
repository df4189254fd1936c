// The mail settings page (81) and the message-box page (55) on the page
// fixture; the mail settings page's test clients are stand-ins the test
// drives, as the real ones are tested against the servers (tests/net/mail).
// Both pages are also checked as the rider sees them: every text whole on
// the screen, at its longest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <string>
#include <vector>

#include "core/AcquisitionSettings.h"
#include "core/MailProviderSettings.h"
#include "core/OpzioniSettings.h"
#include "pages/connect/MailClientAccess.h"
#include "pages/connect/MenuImap.h"
#include "pages/connect/MenuSms.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

// Every text of the page on top is whole on the screen: no label cuts its
// text, and none lies off the screen.
void expectAllTextsWhole(QWidget* pagina) {
  // As the rider sees it: after the layout took the new texts.
  QApplication::processEvents();
  const QRect schermo(0, 0, 800, 480);
  for (const QLabel* l : pagina->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(pagina) || l->text().isEmpty()) continue;
    SCOPED_TRACE(l->text().toStdString());
    EXPECT_LE(l->sizeHint().width(), l->width()) << "cut";
    EXPECT_TRUE(schermo.contains(QRect(l->mapTo(pagina, QPoint(0, 0)), l->size()))) << "off the screen";
  }
}

struct FintoImap : ImapClientAccess {
  void attivaLettura(bool on) override { chiamate.push_back(on ? "on" : "off"); }
  void aggiornaLettura() override { chiamate.push_back("poll"); }
  void ricaricaCredenziali() override { chiamate.push_back("reload"); }
  QString statoTls() const override { return "TLS"; }
  std::vector<std::string> chiamate;
};
struct FintoSmtp : SmtpClientAccess {
  void inviaMail(QString, QString, QString, QString) override { chiamate.push_back("send"); }
  void chiudi() override { chiamate.push_back("close"); }
  void ricaricaCredenziali() override { chiamate.push_back("reload"); }
  std::vector<std::string> chiamate;
};

class MenuSmsTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerPage<MenuSms>(PageId::kMenuSms, cockpit.get());
    open(PageId::kMenuSms);
    pagina = dynamic_cast<MenuSms*>(top());
  }
  MenuSms* pagina = nullptr;
};

TEST_F(MenuSmsTest, TheStatusRowsFromInfoLines) {
  EXPECT_EQ(rows()->value(0), "NON ATTIVA");
  EXPECT_EQ(rows()->value(1), "---");
  EXPECT_EQ(rows()->value(3), "0.0");
  const struct {
    const char* what;
    std::string riga;
    std::vector<QString> righe;  // rows 0 to 3 afterwards
  } cases[] = {
      {"a whole line", "$INFOSMS,3331234567,S,s,11.5\r", {"ATTIVA", "3331234567", "ATTIVA", "11.5"}},
      {"a word that begins with S is no",
       "$infosms,339,Si,SI,12.0,extra",
       {"NON ATTIVA", "339", "NON ATTIVA", "12.0"}},
      {"four fields: taken, not shown", "$INFOSMS,111,S,S", {"NON ATTIVA", "339", "NON ATTIVA", "12.0"}},
      {"a voltage that is not a number keeps the old one",
       "$INFOSMS,222,N,S,volt",
       {"ATTIVA", "222", "NON ATTIVA", "12.0"}},
      {"another first field: ignored", "$SMS,999,S,S,1.0", {"ATTIVA", "222", "NON ATTIVA", "12.0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pagina->estraiInformazioni(c.riga);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(rows()->value(r), c.righe[r]) << r;
  }
}

TEST_F(MenuSmsTest, TheDisplayTimeIsEditedAndStoredWhenLeaving) {
  opzioniSettings.setTempoSms(6);
  pagina->loadPageData();
  EXPECT_EQ(rows()->value(4), "120s");
  downLong();
  upShort();
  EXPECT_EQ(rows()->value(4), "X2");
  upShort();
  upShort();
  EXPECT_EQ(rows()->value(4), "0s (OFF)");
  upLong();  // the edit ends, nothing stored
  EXPECT_EQ(opzioniSettings.getTempoSms(), 6u);
  upLong();  // leaving stores
  EXPECT_EQ(opzioniSettings.getTempoSms(), 8u);
}

TEST_F(MenuSmsTest, EveryRowIsWholeOnTheScreen) {
  expectAllTextsWhole(pagina);
  screenshot("page55");
  pagina->estraiInformazioni("$INFOSMS,+393331234567,S,S,12.5");
  opzioniSettings.setTempoSms(8);
  pagina->loadPageData();
  press("D");
  EXPECT_EQ(value(4), "0s (OFF)");
  expectAllTextsWhole(pagina);
  screenshot("page55-informazioni");
}

class MenuImapTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    salvato = std::make_unique<MailProviderSettings>(mailProviderSettings);
    mailProviderSettings.setDomain("box.test");
    acquisitionSettings.setUserIMAP("rider");
    acquisitionSettings.setPasswordIMAP("secret");
    acquisitionSettings.setCodeIMAP("907384");
    imap = new FintoImap;
    smtp = new FintoSmtp;
    registerPage<MenuImap>(PageId::kMenuImap, cockpit.get(), static_cast<ImapClientAccess*>(imap),
                           static_cast<SmtpClientAccess*>(smtp));
    open(PageId::kMenuImap);
    pagina = dynamic_cast<MenuImap*>(top());
  }
  void TearDown() override {
    mailProviderSettings = *salvato;
    BoardPageFixture::TearDown();
  }
  QLabel* label(const char* nome) { return pagina->findChild<QLabel*>(nome); }

  std::unique_ptr<MailProviderSettings> salvato;
  FintoImap* imap = nullptr;
  FintoSmtp* smtp = nullptr;
  MenuImap* pagina = nullptr;
};

TEST_F(MenuImapTest, TheAccountAsShownThePasswordMaskedAndTheCodeOfFourDigits) {
  EXPECT_EQ(rows()->value(1), "rider");
  EXPECT_EQ(rows()->value(2), "******");
  // A stored code of six digits shows (and is used) as the default code.
  EXPECT_EQ(rows()->value(3), "9157");
  EXPECT_EQ(acquisitionSettings.getCodiceMessaggi(), "9157");
  // While edited the password shows as it is.
  downShort();
  downShort();
  downLong();
  EXPECT_TRUE(rows()->value(2).contains("ecret"));
  upLong();
  EXPECT_EQ(rows()->value(2), "******");
  EXPECT_EQ(acquisitionSettings.getPasswordIMAPCached(), "secret");
}

TEST_F(MenuImapTest, TheTestShowsEachSidesOutcome) {
  const auto riga5 = [&] {
    for (int i = 0; i < 5; ++i) downShort();
  };
  // No WiFi: only the notice.
  riga5();
  downLong();
  EXPECT_FALSE(label("senzaWifi")->isHidden());
  EXPECT_TRUE(imap->chiamate.empty());
  upShort();
  downShort();
  EXPECT_TRUE(label("senzaWifi")->isHidden());

  cockpit->wifiConnesso = true;
  downLong();
  EXPECT_EQ((imap->chiamate), (std::vector<std::string>{"on", "poll"}));
  EXPECT_EQ(smtp->chiamate, std::vector<std::string>{"send"});
  EXPECT_EQ(label("statoImap")->text(), "IMAP: waiting...");
  emit imap->connesso();
  emit imap->autenticato();
  EXPECT_EQ(label("statoImap")->text(), "IMAP: OK");
  emit smtp->connesso();
  emit smtp->erroreConnessione();
  EXPECT_EQ(label("statoSmtp")->text(), "SMTP: login failed");
  pagina->timeoutSmtp();
  EXPECT_EQ(label("statoSmtp")->text(), "SMTP: login failed");

  // Again, nothing answers: the time-outs say whether a connection came up.
  downLong();
  emit smtp->connesso();
  pagina->timeoutImap();
  pagina->timeoutSmtp();
  EXPECT_EQ(label("statoImap")->text(), "IMAP: no connection");
  EXPECT_EQ(label("statoSmtp")->text(), "SMTP: login timeout");
}

TEST_F(MenuImapTest, EveryRowIsWholeOnTheScreenWithTheLongestAccount) {
  // Twenty of the widest letters the editors offer, and the default domain.
  mailProviderSettings.setDomain("gmail.com");
  acquisitionSettings.setUserIMAP(std::string(20, 'W'));
  acquisitionSettings.setPasswordIMAP(std::string(20, 'W'));
  opzioniSettings.setTempoSms(8);
  pagina->loadPageData();
  EXPECT_EQ(value(4), "0s (OFF)");
  expectAllTextsWhole(pagina);
  screenshot("page81");
  const struct {
    const char* what;
    std::string tasti;
  } cases[] = {
      {"the user name edited, the domain beside it", "dD"},
      {"the password edited, in clear", "ddD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    press(c.tasti);
    expectAllTextsWhole(pagina);
    screenshot(QString("page81-") + (c.tasti.size() == 2 ? "utente" : "password"));
    press("U");
    for (int i = cursor(); i > 0; --i) press("u");
  }

  // The test's outcomes side by side, then the notice without WiFi.
  press("uD");
  EXPECT_FALSE(label("senzaWifi")->isHidden());
  expectAllTextsWhole(pagina);
  screenshot("page81-senza-wifi");
  cockpit->wifiConnesso = true;
  press("D");
  pagina->timeoutImap();
  pagina->timeoutSmtp();
  EXPECT_EQ(label("statoSmtp")->text(), "SMTP: no connection");
  expectAllTextsWhole(pagina);
  screenshot("page81-test");
}

TEST_F(MenuImapTest, IndexSevenOfPage55KeepsTheRowsTextAndIsSkipped) {
  // A page built with index 7 stored shows the constructor's text.
  opzioniSettings.setTempoSms(7);
  MenuImap nuova(stack.get(), controller.get(), cockpit.get(), new FintoImap, new FintoSmtp);
  nuova.loadPageData();
  EXPECT_EQ(nuova.findChild<PageRows*>()->value(4), "--");
  // This one keeps what it showed, and the steps leave 7 out.
  opzioniSettings.setTempoSms(3);
  pagina->loadPageData();
  opzioniSettings.setTempoSms(7);
  pagina->loadPageData();
  EXPECT_EQ(value(4), "30s");
  press("ddddD");
  press("u");
  EXPECT_EQ(value(4), "0s (OFF)");
  opzioniSettings.setTempoSms(7);
  pagina->loadPageData();
  press("d");
  EXPECT_EQ(value(4), "120s");
}

TEST_F(MenuImapTest, LeavingStoresTheAccountAndTellsTheControllersClients) {
  downLong();  // row 0: mail on or off
  upShort();
  upLong();
  EXPECT_TRUE(acquisitionSettings.getImapAttivo());
  EXPECT_TRUE(acquisitionSettings.getSmtpAttivo());
  EXPECT_EQ(acquisitionSettings.getCodeIMAPCached(), "9157");
  EXPECT_EQ(cockpit->mailCalls, (std::vector<std::string>{"abilitaImap(1)", "ricaricaCredenzialiMail",
                                                          "ricaricaCredenzialiMail", "abilitaImap(1)"}));
}

}  // namespace
