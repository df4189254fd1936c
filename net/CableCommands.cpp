/*
 * Turns one text line from the PC into work on the dashboard and queues the replies. esegui picks
 * the action by the line's first word; commands about a session pass their number through
 * sessione() and go on with the entry it gives back. dati_ stays null until setDataFileManager is
 * called; sessione() and the list command test it, so the steps that follow a found session use it
 * without a test of their own. Replies sent from here leave through scrivi.
 */
#include "net/CableCommands.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDebug>
#include <QString>
#include <cstring>
#include <string>
#include <utility>

#include "acquisition/DataFileManager.h"
#include "acquisition/UsbKeyMount.h"
#include "core/AcquisitionSettings.h"
#include "core/ContatoriSettings.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "net/CableThread.h"
#include "net/PcLinkAccess.h"
#include "net/ProtocolFields.h"
#include "net/SettingsLines.h"
#include "net/SettingsReapply.h"

namespace {

constexpr int kPagineCan = 7;

}  // namespace

void CableCommands::logSessioneNonValida(const char* comando) {
  log_.evento(std::string("DEBUG: cavo: numero di sessione non valido: ") + comando);
}

// Both references are kept, so their objects must outlive this one. aggiornaSfondo_ is called
// later without a test, and an empty std::function would throw std::bad_function_call.
CableCommands::CableCommands(PcLinkAccess& cockpit, SettingsReapply& riapplica,
                             std::function<void()> aggiornaSfondo)
    : cockpit_(cockpit), riapplica_(riapplica), aggiornaSfondo_(std::move(aggiornaSfondo)) {}

// With no cable thread the reply is dropped. The thread adds its CR after the text, so "Ready\n"
// leaves as seven bytes, the last two LF and CR.
void CableCommands::scrivi(const QByteArray& riga) {
  if (CableThread* cavo = cockpit_.getCableThread()) cavo->scriviFrase(QString::fromUtf8(riga));
}

// The words are matched as prefixes, one test after another with no else. The cable thread hands
// on no further line until rigaEseguita() is called; that is not done here, so it is left to the
// caller.
void CableCommands::esegui(const QByteArray& frase) {
  const std::optional<int> n = ProtocolFields::numeroSessione(frase);
  if (frase.startsWith("Ready")) {
    log_.evento("DEBUG: ricevuto Ready");
    scrivi("Ready\n");
  }
  if (frase.startsWith("$ONLINE")) {
    inviaOnline(frase);
    if (frase.startsWith("$ONLINERAW")) return;
  }
  if (frase.startsWith("RiceviSettaggi")) {
    log_.evento("DEBUG: RiceviSettaggi");
    for (const QByteArray& riga :
         SettingsLines::righe(dati_, cockpit_.getVersioneSoftware(), cockpit_.getVersioneFirmware(), false))
      scrivi(riga);
    scrivi("FineSettaggi\n");
  }
  if (frase.startsWith("SettaggiInviati")) {
    // The data logger leaves the settings it now holds on the USB key too.
    if constexpr (Edition::dataLogger) cockpit_.gestisciSettaggiChiavetta();
    log_.evento("DEBUG: SettaggiInviati");
    // Queued before the reapply is asked for, so the confirmation does not wait for that work. The
    // callback below holds this, so the object must still exist when it runs.
    scrivi("SettaggiRicevuti\n");
    riapplica_.chiedi([this] {
      cockpit_.creaElencoIndirizzi();
      cockpit_.inviaSettaggi();
      aggiornaSfondo_();
    });
  }
  if (frase.startsWith("$ListaFile\n")) {
    log_.evento("DEBUG: ricevi file");
    inviaListaFileCavo();
  }
  if (frase.startsWith("$CancellaFile")) cancellaFileCavo(n);
  if (frase.startsWith("$DownloadFileOld")) {
    if (n) richiestaOld_.evento(std::to_string(*n));
    scaricaSuChiavetta(n);
  }
  if (frase.startsWith("$DownloadFileLogger")) {
    if (n) richiestaLogger_.evento(std::to_string(*n));
    copiaSessioneChiavetta(n);
  }
  if (frase.startsWith("$Monta")) {
    log_.evento("DEBUG: Monta chiavetta");
    if (montaChiavettaCavo()) log_.evento("DEBUG: chiavetta montata");
    // Acknowledges the command, not the mount: after a failed mount the PC has already been sent
    // "$NO_CHIAVETTA" and gets this line as well.
    scrivi("$Ricevuto\n");
  }
  if (frase.startsWith("$Smonta")) {
    log_.evento("DEBUG: Smonta chiavetta");
    smontaChiavettaCavo();
    log_.evento("DEBUG: fine smontaggio chiavetta");
  }
  if (frase.startsWith("$UpdateSoftware")) aggiornaSoftware();
  if (frase.startsWith("$ResetSessioni")) {
    // Both results are stored before they are tested: joined directly with &&, a failed first
    // write would skip the second.
    const bool contatori = contatoriSettings.setNumeroSessione();
    acquisitionSettings.setUltimaSessioneSalvata(0);
    const bool acquisizione = acquisitionSettings.save();
    // The protocol has no word for a reset not written: the PC gets no
    // confirmation rather than a false one.
    if (contatori && acquisizione) scrivi("$NumeroAzzerato\n");
  }
  if (frase.startsWith("$UpdateFirmware")) aggiornaFirmware();
}

// A plain "$ONLINE" queues 12 replies: four lines, CAN pages 0 to 6, then the one from fraseRssi.
// "$ONLINERAW" queues a single one.
void CableCommands::inviaOnline(const QByteArray& frase) {
  const auto riga = [this](const QString& testo) { scrivi(testo.toUtf8()); };
  if (frase.startsWith("$ONLINERAW")) {
    riga(cockpit_.fraseOnlineRaw());
    return;
  }
  riga(cockpit_.fraseOnlineTpms());
  riga(cockpit_.fraseOnlineAnalogici());
  riga(cockpit_.fraseOnlineDigitali());
  riga(cockpit_.fraseOnlineMulti());
  for (int pagina = 0; pagina < kPagineCan; ++pagina) riga(cockpit_.fraseOnlineCan(pagina));
  riga(cockpit_.fraseRssi());
}

// Without a data manager the PC still gets the end line, so it sees an empty list instead of
// waiting for one.
void CableCommands::inviaListaFileCavo() {
  if (dati_ != nullptr)
    for (const QByteArray& riga : sessioni_.invia(*dati_)) scrivi(riga);
  else
    sessioni_.dimentica();
  scrivi("$FineLista\n");
}

std::optional<EventEntry> CableCommands::sessione(std::optional<int> n, bool presente) const {
  if (dati_ == nullptr) return std::nullopt;
  std::optional<EventEntry> s = sessioni_.sessione(n);
  // The copies pass true, as they need files to read; deletion passes false, so an entry whose
  // files are already gone still reaches cancella.
  if (s && presente && dati_->partiSessione(*s).empty()) return std::nullopt;
  return s;
}

void CableCommands::cancellaFileCavo(std::optional<int> n) {
  if (const std::optional<EventEntry> s = sessione(n, false))
    dati_->cancella(*s);
  else
    logSessioneNonValida("$CancellaFile");
  scrivi("$FileCancellato\n");
}

// The shell mount is judged by isMontata, not by a result of its own; the direct call is tried
// only if the key is still not there, and 0 from it means mounted. A failure is answered here, so
// callers need not report it again.
bool CableCommands::montaChiavettaCavo() {
  UsbKeyMount::montaConShell();
  if (!UsbKeyMount::isMontata() && UsbKeyMount::montaConChiamata() != 0) {
    scrivi("$NO_CHIAVETTA\n");
    log_.evento(" ATTENZIONE:non sono riuscito a montare la chiavetta....");
    return false;
  }
  // Only on the key: a folder on the empty mount point would take copies
  // meant for the key into the device's own storage.
  ::mkdir(PATH_USB_DATI.str().c_str(), 0775);
  return true;
}

void CableCommands::smontaChiavettaCavo() {
  const int errore = UsbKeyMount::smonta();
  if (errore == 0) return;
  // The error text is printed only when evento returns true, so it is held back together with the
  // line it explains.
  if (log_.evento(" ATTENZIONE:non sono riuscito a smontare la chiavetta...."))
    qDebug("Messaggio relativo allo  smontaggio:  %s\n", std::strerror(errore));
}

// Needs a session found by sessione(), which guarantees that dati_ is not null. The index is
// looked up at the time of the copy; if there is none, the initial text of errore is the reason
// logged.
bool CableCommands::copia(const EventEntry& sessione) {
  std::string errore = "sessione non trovata";
  const std::optional<std::size_t> indice = dati_->indiceEvento(sessione);
  if (indice && dati_->scaricaEvento(*indice, errore)) return true;
  log_.evento("DEBUG: cavo: sessione ", std::to_string(sessione.session) + " non copiata: " + errore);
  return false;
}

void CableCommands::scaricaSuChiavetta(std::optional<int> n) {
  const std::optional<EventEntry> s = sessione(n, true);
  if (!s) {
    logSessioneNonValida("$DownloadFileOld");
    scrivi("$NO_CHIAVETTA\n");
    return;
  }
  // Reading *n relies on SessionList::sessione giving no entry for a missing number.
  log_.evento("DEBUG: download to usb ", std::to_string(*n));
  if (!montaChiavettaCavo()) return;
  scrivi(copia(*s) ? "$File copiato\n" : "$NO_CHIAVETTA\n");
  // Reached after a failed copy too, so the key is not left mounted by this command.
  smontaChiavettaCavo();
}

// Unlike scaricaSuChiavetta, this neither mounts nor unmounts, so several copies can follow one
// "$Monta". With no key mounted the && skips the copy. sync runs before the reply, so that written
// data is flushed before the PC reads that the copy is done.
void CableCommands::copiaSessioneChiavetta(std::optional<int> n) {
  const std::optional<EventEntry> s = sessione(n, true);
  if (!s) {
    logSessioneNonValida("$DownloadFileLogger");
    scrivi("$NO_CHIAVETTA\n");
    return;
  }
  log_.evento("DEBUG: download to usb logger ", std::to_string(*n));
  // The key must be mounted already ("$Monta").
  const bool copiata = UsbKeyMount::isMontata() && copia(*s);
  ::sync();
  scrivi(copiata ? "$File copiato logger\n" : "$NO_CHIAVETTA\n");
}

// Uses the cockpit's mount, not the cable's own, and pairs it with the cockpit's unmount whether
// the update succeeds or not.
void CableCommands::aggiornaSoftware() {
  if (!cockpit_.montaChiavetta()) {
    scrivi("$ErroreChiavetta\n");
    return;
  }
  scrivi(cockpit_.aggiornaSoftware() ? "$UpdateSoftwareSuperato\n" : "$ErroreUpdateSoftware\n");
  cockpit_.smontaChiavetta();
}

void CableCommands::aggiornaFirmware() {
  if (!cockpit_.montaChiavetta()) {
    scrivi("$ErroreChiavetta\n");
    return;
  }
  // Once started the upload keeps the key and reports its progress itself.
  if (cockpit_.aggiornaFirmwareScheda()) return;
  scrivi("$ErroreUpdateFirmware\n");
  // Only an upload that did not start gives the key back here; unmounting after a successful start
  // would take the key from under it.
  cockpit_.smontaChiavetta();
}
