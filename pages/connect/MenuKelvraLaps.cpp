/*
 * Edits the account of the lap service and tests it by asking for a token. Members hold the two
 * switches and the password itself, while the password label shows a mask outside an edit. Ending
 * an edit stores everything and calls the cockpit, and a test works on the stored account, not on
 * the labels. For a test the page connects to the login object, shows a waiting dialog and starts
 * a timer; an answer, a refused certificate or the timeout then hides the dialog and brings up a
 * notice.
 */
#include "pages/connect/MenuKelvraLaps.h"

#include <QDebug>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/AcquisitionSettings.h"
#include "core/Style.h"
#include "pages/connect/LapServiceLoginAccess.h"
#include "ui/CockpitAccess.h"
#include "ui/EditableMail.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

// Row numbers in the order the constructor adds the rows. kVerifica is the only link row, which is
// why the loop over the column widths leaves it out.
enum Riga { kConnessione, kVerifica, kPubblici, kUtente, kPassword };
constexpr int kLunghezza = 30;
constexpr int kLarghezzaDidascalia = 290;
constexpr int kLarghezzaValore = 455;

// One asterisk for each character: a password of 8 shows 8 of them, an empty one shows nothing.
QString mascherata(const QString& testo) { return QString(testo.size(), QLatin1Char('*')); }

}  // namespace

MenuKelvraLaps::MenuKelvraLaps(QWidget* parent, GuiController* controller, CockpitAccess* cockpit,
                               LapServiceLoginAccess* login)
    : Page(tr("KelvraLaps  "), controller, parent),
      cockpit(cockpit),
      login(login),
      rows(new PageRows(this, layout, font36Bold, 0, 0)),
      utente(new EditableMail(QString(), this)),
      password(new EditableMail(QString(), this)),
      timer(new QTimer()) {
  // The page takes over the login object, which is then destroyed with it.
  login->setParent(this);
  timer->setParent(this);
  utente->setMaxLength(kLunghezza);
  password->setMaxLength(kLunghezza);
  rows->addValueRow(tr("Connessione:"));
  rows->addLinkRow(tr("Verifica connessione"));
  rows->addValueRow(tr("Dati pubblici:"));
  rows->addRowWithValue(tr("Utente:"), utente);
  rows->addRowWithValue(tr("Password:"), password);
  // Centred in its row, also when a long text has smaller letters.
  utente->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  password->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (int r : {kConnessione, kPubblici, kUtente, kPassword})
    PagePattern::setRowWidths(*rows, r, kLarghezzaDidascalia, kLarghezzaValore);
  layout->addStretch();
  rows->setRowCursor(riga);
  aggiornaMenu();
  timer->setSingleShot(true);
  timer->setObjectName("timerKelvraLaps");
  connect(timer, &QTimer::timeout, this, &MenuKelvraLaps::fineTimer);
}

void MenuKelvraLaps::aggiornaMenu() {
  rows->setValue(kConnessione, servizioAttivo ? tr("ATTIVA") : tr("NON ATTIVA"));
  rows->setValue(kPubblici, pubblici ? tr("ATTIVA") : tr("NON ATTIVA"));
}

void MenuKelvraLaps::loadPageData() {
  servizioAttivo = acquisitionSettings.getLapsActive();
  pubblici = acquisitionSettings.getLapsPrivati();
  utente->setText(QString::fromStdString(acquisitionSettings.getUtenteLaps()));
  // Kept apart from the label, which gets only the mask. Saving from the label would store
  // asterisks as the password.
  passwordTesto = QString::fromStdString(acquisitionSettings.getPasswordLaps());
  password->setText(mascherata(passwordTesto));
  adatta(utente, utente->text());
  adatta(password, password->text());
  aggiornaMenu();
}

// The font depends on the text, so it is chosen again when a text is loaded and when an edit
// starts or ends. Characters changed during an edit do not refit it.
void MenuKelvraLaps::adatta(QLabel* valore, const QString& testo) {
  valore->setFont(PagePattern::fittingFont(font36Bold, testo, kLarghezzaValore));
}

// Writes all four values, whichever row was edited. The cockpit is called after the save and is
// not reached if saving throws.
void MenuKelvraLaps::savePageData() {
  acquisitionSettings.setLapsActive(servizioAttivo);
  acquisitionSettings.setLapsPrivati(pubblici);
  acquisitionSettings.setUtenteLaps(utente->text().toStdString());
  acquisitionSettings.setPasswordLaps(passwordTesto.toStdString());
  acquisitionSettings.save();
  cockpit->inviaCredenziali();
}

void MenuKelvraLaps::handleKeyUpShort() {
  if (!modifica) {
    riga = rows->selectAbove(riga);
    return;
  }
  if (riga == kConnessione) servizioAttivo = !servizioAttivo;
  if (riga == kPubblici) pubblici = !pubblici;
  if (riga == kUtente) utente->nextChar();
  if (riga == kPassword) password->nextChar();
  aggiornaMenu();
}

void MenuKelvraLaps::handleKeyDownShort() {
  if (!modifica) {
    riga = rows->selectBelow(riga);
    return;
  }
  // A switch has two states, so down toggles it just as up does. Only the text rows tell the two
  // directions apart.
  if (riga == kConnessione) servizioAttivo = !servizioAttivo;
  if (riga == kPubblici) pubblici = !pubblici;
  if (riga == kUtente) utente->prevChar();
  if (riga == kPassword) password->prevChar();
  aggiornaMenu();
}

void MenuKelvraLaps::handleKeyDownLong() {
  // The switches have no positions, so on their rows this key does nothing in edit mode.
  if (modifica) {
    if (riga == kUtente) utente->nextPos();
    if (riga == kPassword) password->nextPos();
    return;
  }
  // Handled before modifica is set, so the check row never enters edit mode.
  if (riga == kVerifica) {
    verificaConnessione();
    return;
  }
  modifica = true;
  aggiornaMenu();
  rows->setEditing(riga, true);
  if (riga == kUtente) {
    utente->startEdit();
    adatta(utente, utente->getText());
  }
  if (riga == kPassword) {
    // The edit starts from the password itself, not from its mask.
    password->setText(passwordTesto);
    password->startEdit();
    adatta(password, password->getText());
  }
}

void MenuKelvraLaps::handleKeyUpLong() {
  if (!modifica) {
    controller->back();
    return;
  }
  try {
    if (riga == kUtente) {
      utente->endEdit();
      adatta(utente, utente->getText());
    }
    if (riga == kPassword) {
      password->endEdit();
      // The typed text has to be taken before the mask replaces it in the label; savePageData then
      // stores this member.
      passwordTesto = password->getText();
      password->setText(mascherata(passwordTesto));
      adatta(password, password->text());
    }
    // Edit mode ends before the save. If saving throws, the failure goes to the log and the page
    // is back in cursor mode with the new values in its members.
    modifica = false;
    rows->setEditing(riga, false);
    savePageData();
  } catch (const std::exception&) {
    qDebug("errore salvataggio internet");
  }
}

void MenuKelvraLaps::verificaConnessione() {
  // The service switch and the WiFi are checked before anything is sent, each with a notice of its
  // own.
  if (!servizioAttivo) {
    TimeoutMessageDialog(
        tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Connessione spenta</P>"), this,
        kAvvisoMs, false);
    return;
  }
  if (!cockpit->isWifiConnesso()) {
    TimeoutMessageDialog(
        tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Connessione assente</P>"), this,
        kAvvisoMs, false);
    return;
  }
  // Built at the first test and used again later: the handlers only hide it, and as a child of the
  // page it is deleted with it.
  if (attesa == nullptr) {
    attesa = new QDialog(this);
    attesa->setObjectName("attesaKelvraLaps");
    attesa->setPalette(paletteHighlightBlack);
    auto* l = new QVBoxLayout(attesa);
    auto* testo =
        new QLabel(tr("<P ALIGN=CENTER> Accesso al server in corso... <br>e attendere...</P>"), attesa);
    testo->setFont(font26Bold);
    l->addWidget(testo);
  }
  attesa->show();
  // Cleared for each test, because fineTimer reads it to decide whether to report a missing
  // answer.
  rispostaRicevuta = false;
  // Earlier connections go first. After a timeout they are still in place, and connecting again on
  // top of them would bring each answer twice.
  scollega();
  connect(login, &LapServiceLoginAccess::finished, this, &MenuKelvraLaps::handleNetworkData);
  connect(login, &LapServiceLoginAccess::sslErrors, this, &MenuKelvraLaps::handleSSLErrors);
  // The stored account: every edit was saved as it ended.
  login->richiediToken(acquisitionSettings.getUtenteLaps(), acquisitionSettings.getPasswordLaps());
  timer->start(kAttesaMs);
}

// Removes the connections from login to this page only; those to other receivers stay.
void MenuKelvraLaps::scollega() { login->disconnect(this); }

void MenuKelvraLaps::handleNetworkData(int statoHttp, QByteArray testo) {
  if (attesa != nullptr) attesa->hide();
  timer->stop();
  qDebug("handle data menu");
  qDebug("Status code menu=%d", statoHttp);
  // Disconnected before a notice opens, so nothing more from this request reaches the page.
  scollega();
  rispostaRicevuta = true;
  // The verdict rests on how the text starts; the HTTP status is only logged. The match is exact,
  // with no space allowed after the brace. This branch returns before the text is logged, so a
  // token is not written there.
  if (testo.startsWith("{\"token\"")) {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER> Connessione corretta </P>"), this, kAvvisoMs, false);
    return;
  }
  qDebug("ricevuto:%s", testo.constData());
  // The service answered but did not accept the account. Any other text, an empty one included,
  // falls through to the notice about a missing answer.
  if (testo.startsWith("{\"non_field_errors\"")) {
    TimeoutMessageDialog(
        tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Errore di connessione.<br> "
           "Controllare utente e password </P>"),
        this, kAvvisoMs, false);
    return;
  }
  TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Nessuna risposta "
                          "ricevuta.<br>  Verificare la connessione internet.</P>"),
                       this, kAvvisoMs, false);
}

void MenuKelvraLaps::handleSSLErrors(int statoHttp, QByteArray testo) {
  if (attesa != nullptr) attesa->hide();
  timer->stop();
  qDebug("handle error");
  qDebug("Status code menu=%d", statoHttp);
  qDebug("ricevuto:%s", testo.constData());
  // The refused request can still report finished as it fails. With the page disconnected, that
  // brings up no second notice.
  scollega();
  rispostaRicevuta = false;
  TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Errore durante la "
                          "connessione.<br> Verificare la connessione Internet</P>"),
                       this, kAvvisoMs, false);
}

void MenuKelvraLaps::fineTimer() {
  timer->stop();
  if (attesa != nullptr) attesa->hide();
  qDebug("Timer scaduto");
  // Both answer handlers stop the timer, so getting here normally means that nothing came. The
  // flag covers a timeout delivered after an answer.
  if (!rispostaRicevuta)
    TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Nessuna risposta dal "
                            "server</P>"),
                         this, kAvvisoMs, false);
}
