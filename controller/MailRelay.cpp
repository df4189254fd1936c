/*
 * Wires the mail clients to the race screen. Signals of the IMAP client end in one state setter or
 * in a message shown on the screen, while replies and box requests go the other way to the SMTP
 * client. Both clients stay null until creaClient runs, so the other methods check them first, and
 * the race screen pointer may be null too.
 */
#include "controller/MailRelay.h"

#include <utility>

#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "display/RaceWidgetQuor.h"
#include "net/mail/Imap.h"
#include "net/mail/MailAccount.h"
#include "net/mail/Smtp.h"

MailRelay::MailRelay(RaceWidgetQuor* race, std::function<bool()> wifiConnesso)
    : race_(race), wifiConnesso_(std::move(wifiConnesso)) {}

// Defined here, where Imap and Smtp are complete types, as the unique_ptr members need for
// deletion.
MailRelay::~MailRelay() = default;

void MailRelay::creaClient() {
  // The Bluetooth-only edition has no mail: no client, nothing reads or sends.
  if constexpr (Edition::bluetoothOnly) return;
  // A second call keeps the existing clients and does not connect their signals twice.
  if (imap_) return;
  imap_ = MailAccount::creaImap(wifiConnesso_);
  smtp_ = MailAccount::creaSmtp();
  connect(imap_.get(), &Imap::connesso, this, &MailRelay::setImapConnesso);
  connect(imap_.get(), &Imap::disconnesso, this, &MailRelay::setImapDisconnesso);
  connect(imap_.get(), &Imap::autenticato, this, &MailRelay::setImapAutenticato);
  connect(imap_.get(), &Imap::testoRicevuto, this, &MailRelay::handleSms);
  if (race_ != nullptr) connect(race_, &RaceWidgetQuor::smtpReply, smtp_.get(), &Smtp::replyMail);
  // Reading is set last, once the slots that follow the connection are in place.
  imap_->attivaLettura(acquisitionSettings.getImapAttivo());
}

void MailRelay::setStato(StatoImap stato) {
  statoImap_ = stato;
  if (race_ != nullptr) race_->setImapAttivo();
}

void MailRelay::setImapConnesso() { setStato(kConnesso); }
void MailRelay::setImapAutenticato() { setStato(kAutenticato); }
void MailRelay::setImapDisconnesso() { setStato(kDisconnesso); }

void MailRelay::abilitaImap(bool on) {
  if constexpr (Edition::bluetoothOnly) return;
  if (imap_) imap_->attivaLettura(on);
  if (race_ != nullptr) race_->setImapAttivo();
}

void MailRelay::ricaricaCredenzialiMail() {
  if constexpr (Edition::bluetoothOnly) return;
  if (imap_) imap_->ricaricaCredenziali();
  if (smtp_) smtp_->ricaricaCredenziali();
}

void MailRelay::handleSms(QString s, QString from) {
  if (race_ != nullptr) race_->mostraMessaggioSmsAdattato(true, s.toUtf8().toStdString(), from);
}

bool MailRelay::inviaRichiestaBox(const QString& testo) {
  if (!smtp_) return false;
  if (acquisitionSettings.getUserIMAPCached().empty()) {
    qWarning("SMTP: richiesta al box non inviata: nessun utente di posta");
    return false;
  }
  smtp_->replyMail(MailAccount::indirizzoUtente(), testo);
  // True means handed to the client, not delivered.
  return true;
}
