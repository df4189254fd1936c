// The mail settings page (81) and the message-box page (55) on the page
// fixture; the mail settings page's test clients are stand-ins the test
// drives, as the real ones are tested against the servers (tests/net/mail).
#include <gtest/gtest.h>

#include <QLabel>
#include <string>
#include <vector>

#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "core/MailProviderSettings.h"
#include "core/OpzioniSettings.h"
#include "pages/connect/MailClientAccess.h"
#include "pages/connect/MenuImap.h"
#include "pages/connect/MenuSms.h"
#include "tests/support/PageFixture.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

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

class MenuSmsTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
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

class MenuImapTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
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
    PageFixture::TearDown();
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

TEST_F(MenuImapTest, LeavingStoresTheAccountAndTellsTheControllersClients) {
  downLong();  // row 0: mail on or off
  upShort();
  upLong();
  EXPECT_TRUE(acquisitionSettings.store().getBool("ImapAttivo"));
  EXPECT_TRUE(acquisitionSettings.store().getBool("SmtpAttivo"));
  // Stored on, read as off where the edition has no mail.
  EXPECT_EQ(acquisitionSettings.getImapAttivo(), !Edition::bluetoothOnly);
  EXPECT_EQ(acquisitionSettings.getSmtpAttivo(), !Edition::bluetoothOnly);
  EXPECT_EQ(acquisitionSettings.getCodeIMAPCached(), "9157");
  EXPECT_EQ(cockpit->mailCalls, (std::vector<std::string>{"abilitaImap(1)", "ricaricaCredenzialiMail",
                                                          "ricaricaCredenzialiMail", "abilitaImap(1)"}));
}

}  // namespace
