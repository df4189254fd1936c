/*
 * Edits the mail account and the display time of messages, and tries the account on both mail
 * servers. Loading fills the editors from the settings; in edit mode the short keys change the
 * current character or value, and the long up key ends the edit, stores everything and has the
 * clients reload their credentials. A test clears six flags, starts the IMAP and SMTP clients and
 * gives each its own timer. Their signals set flags and texts, and each timeout uses the flags to
 * tell an answered test from a stalled one.
 */
#include "pages/connect/MenuImap.h"

#include <QDate>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include "core/AcquisitionSettings.h"
#include "core/MailProviderSettings.h"
#include "core/OpzioniSettings.h"
#include "core/Style.h"
#include "pages/connect/MailClientAccess.h"
#include "ui/CockpitAccess.h"
#include "ui/EditableLabel.h"
#include "ui/EditableMail.h"
#include "ui/EditablePinLabel.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

// Row numbers in the order the constructor adds the rows. The cursor stops at kRigaTest, so the
// certificate row below it is display only.
enum Riga { kRigaMail, kRigaUtente, kRigaPassword, kRigaCodice, kRigaTempo, kRigaTest, kRigaData };
constexpr int kUltimaRiga = kRigaTest;
constexpr int kLunghezzaMassima = 20;
// Display-time indices: this page offers 0 to 6 and 8, and passes over 7.
constexpr int kIndiceSpento = 8;
constexpr int kIndiceX2 = 7;
constexpr int kUltimoTempo = 6;
constexpr int kGapAbove = 5;
constexpr int kGapBelow = 5;
// In 22 px letters every row fits the screen at its longest: a name of 20
// capital Ws beside the domain, a password of 20 shown while edited.
constexpr int kLarghezzaDidascalia = 340;
constexpr int kLarghezzaValore = 400;
// The two columns of the user row take 590, against 740 in the other rows (340 + 400, or 150 +
// 590). The difference of 150 leaves room for the domain.
constexpr int kLarghezzaDidascaliaUtente = 100;
constexpr int kLarghezzaUtente = 490;
constexpr int kLarghezzaDidascaliaPassword = 150;
constexpr int kLarghezzaPassword = 590;

QFont carattereStato(int pixel) {
  QFont f("Bitstream Vera Sans");
  f.setPixelSize(pixel);
  f.setBold(true);
  return f;
}

const QColor kGiallo = Qt::yellow;
const QColor kVerde = Qt::green;
const QColor kRosso = Qt::red;

}  // namespace

MenuImap::MenuImap(QWidget* parent, GuiController* controller, CockpitAccess* cockpit,
                   ImapClientAccess* imapTest, SmtpClientAccess* smtpTest)
    : Page(tr("Message System settings  "), controller, parent),
      cockpit(cockpit),
      imapTest(imapTest),
      smtpTest(smtpTest),
      rows(new PageRows(this, layout, font22Bold, kGapAbove, kGapBelow)),
      utente(new EditableMail(QString(), this)),
      dominio(new QLabel(this)),
      password(new EditableLabel(QString(), this)),
      codice(new EditablePinLabel(QString(), this)),
      data(new QLabel(this)),
      statoImap(new QLabel(this)),
      statoSmtp(new QLabel(this)),
      senzaWifi(new QLabel(QStringLiteral("WiFi NOT CONNECTED"), this)),
      timerTestImap(new QTimer(this)),
      timerTestSmtp(new QTimer(this)) {
  // The page becomes the owner of both clients, so they are destroyed with it.
  imapTest->setParent(this);
  smtpTest->setParent(this);
  utente->setMaxLength(kLunghezzaMassima);
  password->setMaxLength(kLunghezzaMassima);
  password->setMasked(true);

  const int rigaMail = rows->addValueRow(tr("Connessione GMail:"));
  const int rigaUtente = rows->addRowWithValue(tr("Utente:"), utente);
  dominio->setFont(font22Bold);
  rows->addToRow(rigaUtente, dominio);
  const int rigaPassword = rows->addRowWithValue(tr("Password:"), password);
  const int rigaCodice = rows->addRowWithValue(tr("Codice messaggio:"), codice);
  const int rigaTempo = rows->addValueRow(tr("Chiusura messaggio dopo:"), "--");
  rows->addLinkRow(tr("Test connessione"));
  const int rigaData = rows->addRowWithValue(tr("Data ultimo certificato:"), data);
  for (int riga : {rigaMail, rigaCodice, rigaTempo, rigaData})
    PagePattern::setRowWidths(*rows, riga, kLarghezzaDidascalia, kLarghezzaValore);
  PagePattern::setRowWidths(*rows, rigaUtente, kLarghezzaDidascaliaUtente, kLarghezzaUtente);
  PagePattern::setRowWidths(*rows, rigaPassword, kLarghezzaDidascaliaPassword, kLarghezzaPassword);

  auto* righeStato = new QHBoxLayout;
  for (QLabel* l : {statoImap, statoSmtp}) {
    l->setFont(carattereStato(30));
    l->setObjectName(l == statoImap ? "statoImap" : "statoSmtp");
    righeStato->addWidget(l);
    // A hidden widget takes no space in the layout, so the two results and the WiFi notice can
    // share one line.
    l->hide();
  }
  senzaWifi->setObjectName("senzaWifi");
  senzaWifi->setFont(carattereStato(40));
  PagePattern::setTextColour(senzaWifi, kRosso);
  righeStato->addWidget(senzaWifi);
  senzaWifi->hide();
  layout->addLayout(righeStato);
  layout->addStretch();
  rows->setRowCursor(0);

  connect(imapTest, &ImapClientAccess::connesso, this, &MenuImap::imapConnesso);
  connect(imapTest, &ImapClientAccess::autenticato, this, &MenuImap::imapAutenticato);
  connect(imapTest, &ImapClientAccess::certificatoScaduto, this, &MenuImap::avvisoCertificato);
  connect(imapTest, &ImapClientAccess::erroreConnessione, this, &MenuImap::erroreImap);
  connect(smtpTest, &SmtpClientAccess::connesso, this, &MenuImap::smtpConnesso);
  connect(smtpTest, &SmtpClientAccess::autenticato, this, &MenuImap::smtpAutenticato);
  connect(smtpTest, &SmtpClientAccess::erroreConnessione, this, &MenuImap::erroreSmtp);
  // One timeout for each test. A repeating timer would go on stopping the clients every 15
  // seconds.
  for (QTimer* t : {timerTestImap, timerTestSmtp}) t->setSingleShot(true);
  timerTestImap->setObjectName("timerTestImap");
  timerTestSmtp->setObjectName("timerTestSmtp");
  connect(timerTestImap, &QTimer::timeout, this, &MenuImap::timeoutImap);
  connect(timerTestSmtp, &QTimer::timeout, this, &MenuImap::timeoutSmtp);
}

// Index 0 has a word of its own, and 1 to 6 pick from the table at indice - 1: index 3 gives
// kSecondi[2], "30s". Index 8 is the off setting; 7 and values out of range give a null string.
QString MenuImap::testoTempo(int indice) {
  static const char* const kSecondi[] = {"10s", "20s", "30s", "60s", "90s", "120s"};
  if (indice == 0) return tr("Tasti");
  if (indice >= 1 && indice <= kUltimoTempo) return kSecondi[indice - 1];
  if (indice == kIndiceSpento) return tr("0s (OFF)");
  return QString();
}

void MenuImap::aggiornaValori() {
  rows->setValue(kRigaMail, mailAttiva ? tr("ATTIVA") : tr("NON ATTIVA"));
  // Index 7 belongs to page 55: the row keeps what it showed.
  if (indiceTempo != kIndiceX2) rows->setValue(kRigaTempo, testoTempo(indiceTempo));
}

void MenuImap::loadPageData() {
  qDebug("MenuImap: %s", qPrintable(imapTest->statoTls()));
  // One switch stands for both directions: only the IMAP flag is read here, because saving writes
  // the same value to the IMAP and SMTP flags.
  mailAttiva = acquisitionSettings.getImapAttivo();
  utente->setText(QString::fromStdString(acquisitionSettings.getUserIMAPCached()));
  password->setValue(QString::fromStdString(acquisitionSettings.getPasswordIMAPCached()));
  codice->setText(QString::fromStdString(acquisitionSettings.getCodiceMessaggi()));
  dominio->setText('@' + QString::fromStdString(mailProviderSettings.getDomain()));
  indiceTempo = static_cast<int>(opzioniSettings.getTempoSms());
  const QDate oggi = QDate::currentDate();
  data->setText(QString::asprintf("%d-%d-%d", oggi.year(), oggi.month(), oggi.day()));
  aggiornaValori();
}

// Runs after each confirmed edit and again on leaving the page. The settings are written first
// because the reload call to the cockpit carries no values. A loaded index 7 that was not edited
// is written back unchanged.
void MenuImap::savePageData() {
  acquisitionSettings.setImapAttivo(mailAttiva);
  acquisitionSettings.setSmtpAttivo(mailAttiva);
  acquisitionSettings.setUserIMAP(utente->getText().toStdString());
  acquisitionSettings.setPasswordIMAP(password->getText().toStdString());
  acquisitionSettings.setCodeIMAP(codice->text().toStdString());
  acquisitionSettings.save();
  opzioniSettings.setTempoSms(static_cast<unsigned>(indiceTempo));
  opzioniSettings.save();
  nascondiStato();
  cockpit->ricaricaCredenzialiMail();
  cockpit->abilitaImap(mailAttiva);
}

// Stores the account before asking the test clients and the cockpit to reload it, as those calls
// carry no values. The mail switch and the display time are left to savePageData.
void MenuImap::salvaCredenziali() {
  acquisitionSettings.setUserIMAP(utente->getText().toStdString());
  acquisitionSettings.setPasswordIMAP(password->getText().toStdString());
  acquisitionSettings.setCodeIMAP(codice->text().toStdString());
  acquisitionSettings.save();
  imapTest->ricaricaCredenziali();
  smtpTest->ricaricaCredenziali();
  cockpit->ricaricaCredenzialiMail();
}

void MenuImap::nascondiStato() {
  for (QLabel* l : {statoImap, statoSmtp, senzaWifi}) l->hide();
}

// A null colour keeps the one the label has. A test starts in yellow, so the login text and an
// error before success stay yellow; success sets green and a timeout red.
void MenuImap::stato(QLabel* label, const QString& testo, const QColor* colore) {
  if (colore != nullptr) PagePattern::setTextColour(label, *colore);
  label->setText(testo);
  label->adjustSize();
}

// Applies one short key press to the row being edited; su is true for the up key. The test result
// is hidden afterwards, since it no longer speaks for what is entered.
void MenuImap::modificaSu(bool su) {
  switch (rigaCorrente) {
    case kRigaMail:
      mailAttiva = !mailAttiva;
      break;
    case kRigaUtente:
      su ? utente->nextChar() : utente->prevChar();
      break;
    case kRigaPassword:
      su ? password->nextChar() : password->prevChar();
      break;
    case kRigaCodice:
      su ? codice->nextChar() : codice->prevChar();
      break;
    case kRigaTempo:
      if (su) {
        // Up steps over index 7: from 5 to 6, then 8, where it stays. Down mirrors this, with 8
        // and 7 both giving 6, and stops at 0, so the value does not wrap at either end.
        indiceTempo = indiceTempo >= kUltimoTempo ? kIndiceSpento : indiceTempo + 1;
      } else if (indiceTempo > kUltimoTempo) {
        indiceTempo = kUltimoTempo;
      } else if (indiceTempo > 0) {
        --indiceTempo;
      }
      break;
    default:
      break;
  }
  aggiornaValori();
  nascondiStato();
}

void MenuImap::handleKeyUpShort() {
  if (modifica) {
    modificaSu(true);
    return;
  }
  rigaCorrente = PagePattern::rowAbove(rigaCorrente, 0, kUltimaRiga);
  rows->setRowCursor(rigaCorrente);
  nascondiStato();
}

void MenuImap::handleKeyDownShort() {
  if (modifica) {
    modificaSu(false);
    return;
  }
  rigaCorrente = PagePattern::rowBelow(rigaCorrente, 0, kUltimaRiga);
  rows->setRowCursor(rigaCorrente);
  nascondiStato();
}

void MenuImap::handleKeyDownLong() {
  if (modifica) {
    // Only the three text rows have positions to move along. On the mail switch and the display
    // time this key does nothing in edit mode.
    if (rigaCorrente == kRigaUtente) utente->nextPos();
    if (rigaCorrente == kRigaPassword) password->nextPos();
    if (rigaCorrente == kRigaCodice) codice->nextPos();
    return;
  }
  // The test row never enters edit mode: the press is used up here, before modifica is set.
  if (rigaCorrente == kRigaTest) {
    stato(statoImap, "IMAP: waiting...", &kGiallo);
    stato(statoSmtp, "SMTP: waiting...", &kGiallo);
    // Only this test's outcome: a notice of an earlier one would share the line.
    nascondiStato();
    // Without WiFi this press starts neither client nor timer, and the notice stays until a later
    // key press hides it.
    if (cockpit->isWifiConnesso()) {
      statoImap->show();
      statoSmtp->show();
      eseguiTest();
    } else {
      senzaWifi->show();
    }
    return;
  }
  modifica = true;
  aggiornaValori();
  if (rigaCorrente == kRigaUtente) utente->startEdit();
  if (rigaCorrente == kRigaPassword) password->startEdit();
  if (rigaCorrente == kRigaCodice) codice->startEdit();
  rows->setEditing(rigaCorrente, true);
}

void MenuImap::handleKeyUpLong() {
  if (!modifica) {
    savePageData();
    controller->back();
    return;
  }
  if (rigaCorrente == kRigaMail) cockpit->abilitaImap(mailAttiva);
  // An editor is closed before its text is read for storing.
  if (rigaCorrente == kRigaUtente) utente->endEdit();
  if (rigaCorrente == kRigaPassword) password->endEdit();
  if (rigaCorrente == kRigaCodice) codice->endEdit();
  // Both calls are needed: this one reloads the page's test clients, which savePageData does not,
  // while savePageData adds the mail switch and the display time.
  salvaCredenziali();
  modifica = false;
  rows->setEditing(rigaCorrente, false);
  savePageData();
}

void MenuImap::eseguiTest() {
  // Cleared before the clients start. An imapAutenticatoOk left from an earlier test would make
  // timeoutImap return without reporting a stalled one.
  imapCollegato = imapAutenticatoOk = smtpCollegato = smtpAutenticatoOk = imapErrore = smtpErrore = false;
  imapTest->attivaLettura(true);
  imapTest->aggiornaLettura();
  // The SMTP client has no separate call for a login, so the test goes through inviaMail with a
  // single space in each field. smtpAutenticato closes the client as soon as the login is
  // accepted.
  smtpTest->inviaMail(" ", " ", " ", " ");
  // Each server has its own 15 seconds, so one that stalls does not hold back the other's result.
  // Starting a running timer gives a repeated test the full time again.
  timerTestImap->start(kDurataTestMs);
  timerTestSmtp->start(kDurataTestMs);
}

void MenuImap::imapConnesso() {
  // From here on a failure counts as a login problem: erroreImap and timeoutImap choose their text
  // by this flag.
  imapCollegato = true;
  stato(statoImap, "IMAP: login...");
}

void MenuImap::imapAutenticato() {
  imapAutenticatoOk = true;
  stato(statoImap, "IMAP: OK", &kVerde);
  // Success ends the IMAP half of the test: the timeout is called off, and reading, switched on
  // only for the test, goes off again.
  timerTestImap->stop();
  imapTest->attivaLettura(false);
}

void MenuImap::smtpConnesso() {
  smtpCollegato = true;
  stato(statoSmtp, "SMTP: login...");
}

void MenuImap::smtpAutenticato() {
  smtpAutenticatoOk = true;
  stato(statoSmtp, "SMTP: OK", &kVerde);
  // The timer is left running. When it ends, timeoutSmtp calls chiudi once more and returns at the
  // flag, so the green text stays.
  smtpTest->chiudi();
}

// An error does not stop the timer: its timeout still switches reading off, but leaves the error
// text in place because imapErrore is set.
void MenuImap::erroreImap() {
  imapErrore = true;
  stato(statoImap, imapCollegato ? "IMAP: login failed" : "IMAP: Error");
}

void MenuImap::erroreSmtp() {
  smtpErrore = true;
  // An error before the connection is up reads "SMTP: Error", one after it "SMTP: login failed".
  stato(statoSmtp, smtpCollegato ? "SMTP: login failed" : "SMTP: Error");
}

void MenuImap::timeoutImap() {
  // Comes before the early return, so that reading is also switched off after an error.
  imapTest->attivaLettura(false);
  if (imapAutenticatoOk || imapErrore) return;
  stato(statoImap, "IMAP: login timeout", &kRosso);
  // The server was never reached, so the login text gives way to this one. No colour is passed,
  // and the label stays red.
  if (!imapCollegato) stato(statoImap, "IMAP: no connection");
}

void MenuImap::timeoutSmtp() {
  // As in timeoutImap, the client is closed whatever the outcome; only then do the flags decide
  // whether there is a timeout to report.
  smtpTest->chiudi();
  if (smtpAutenticatoOk || smtpErrore) return;
  stato(statoSmtp, "SMTP: login timeout", &kRosso);
  if (!smtpCollegato) stato(statoSmtp, "SMTP: no connection");
}

// Sets no flag, so the test goes on and its outcome is still reported by the other slots or by the
// timeout.
void MenuImap::avvisoCertificato() {
  TimeoutMessageDialog(
      tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Certificato scaduto.<br>"
         "Attendere il fix del GPS e<br> riavviare completamente il tevrano <br>(Uscendo dallo "
         "stand-by)</P>"),
      this, 5000, false);
}
