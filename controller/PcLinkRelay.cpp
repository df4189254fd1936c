/*
 * Joins the PC link's server and cable thread to the controller. Signals from the two objects
 * reach the controller, the race screen and the server through Qt connections made once at
 * creation, while requests going the other way arrive as PcLinkAccess calls and pass straight to
 * the Cockpit. creaServer has to run before creaCavo, because the cable's lines are connected only
 * to a server that already exists. The relay keeps no state beyond the two owned objects and the
 * Cockpit reference, which must outlive it.
 */
#include "controller/PcLinkRelay.h"

#include "acquisition/DataFileManager.h"
#include "controller/Cockpit.h"
#include "core/Edition.h"
#include "display/RaceWidgetQuor.h"
#include "net/CableThread.h"
#include "net/ServerWifi.h"

PcLinkRelay::PcLinkRelay(Cockpit& cockpit) : cockpit_(cockpit) {}

PcLinkRelay::~PcLinkRelay() {
  // Never run by the program; tests end a controller this way.
  cavo_.reset();
  server_.reset();
}

// The percentage callback holds the bare server pointer, so the data manager must not report
// progress once the server is destroyed. With a null dati the server is still created and
// connected, but no callback is set.
void PcLinkRelay::creaServer(DataFileManager* dati) {
  server_ = std::make_unique<ServerWifi>(*this);
  server_->setDataFileManager(dati);
  // The data logger's session copies tell the PC application how far they got.
  if (dati != nullptr) dati->setPercentuale([server = server_.get()](int p) { server->inviaPercentuale(p); });
  QObject::connect(server_.get(), &ServerWifi::aggiornaSfondo, &cockpit_, &Cockpit::aggiornaSfondo);
  QObject::connect(server_.get(), &ServerWifi::aggiornaSensoriTpms, &cockpit_, &Cockpit::aggiornaSensoriTpms);
}

void PcLinkRelay::creaCavo(RaceWidgetQuor& schermo) {
  cavo_ = std::make_unique<CableThread>();
  CableThread* cavo = cavo_.get();
  // The Bluetooth-only edition reads the cable and acts on none of its
  // lines; its race screen's cable icon follows the USB key only.
  if constexpr (!Edition::bluetoothOnly) {
    QObject::connect(cavo, &CableThread::cavoCollegato, &schermo, &RaceWidgetQuor::setCavoConnesso);
    QObject::connect(cavo, &CableThread::cavoScollegato, &schermo, &RaceWidgetQuor::setCavoDisconnesso);
    // Checked once, at this moment: a server created later would receive neither the settings nor
    // the commands read from the cable.
    if (server_) {
      QObject::connect(cavo, &CableThread::settingsArrived, server_.get(), &ServerWifi::gestisciImportazioni);
      QObject::connect(cavo, &CableThread::commandArrived, server_.get(), &ServerWifi::gestisciComandiUsb);
    }
    QObject::connect(cavo, &CableThread::aggiornaSfondo, &cockpit_, &Cockpit::aggiornaSfondo);
  }
  QObject::connect(&cockpit_, &Cockpit::rispostaCavo, cavo, &CableThread::scriviFrase);
  // Started last, so the thread cannot emit a signal before its receivers are connected.
  cavo->start(QThread::InheritPriority);
}

// This and the following operations are direct calls: they run in the caller's thread, with no
// queue or lock here, and results come back unchanged.
void PcLinkRelay::creaElencoIndirizzi() { cockpit_.creaElencoIndirizzi(); }

void PcLinkRelay::inviaSettaggi() { cockpit_.inviaSettaggi(); }

void PcLinkRelay::inviaCredenziali() { cockpit_.inviaCredenziali(); }

void PcLinkRelay::inviaPrefisso() { cockpit_.inviaPrefisso(); }

void PcLinkRelay::ricaricaCredenzialiMail() { cockpit_.ricaricaCredenzialiMail(); }

void PcLinkRelay::aggiornaTipoMotoI2C() { cockpit_.aggiornaTipoMotoI2C(); }

QString PcLinkRelay::getVersioneSoftware() const { return cockpit_.getVersioneSoftware(); }

QString PcLinkRelay::getVersioneFirmware() { return cockpit_.getVersioneFirmware(); }

std::vector<std::string> PcLinkRelay::getRigheCircuiti() const { return cockpit_.getRigheCircuiti(); }

bool PcLinkRelay::importaCircuiti(const std::vector<Track>& circuiti) {
  return cockpit_.importaCircuiti(circuiti);
}

bool PcLinkRelay::montaChiavetta() { return cockpit_.montaChiavetta(); }

bool PcLinkRelay::smontaChiavetta() { return cockpit_.smontaChiavetta(); }

bool PcLinkRelay::aggiornaSoftware() { return cockpit_.aggiornaSoftware(); }

bool PcLinkRelay::aggiornaFirmwareScheda() { return cockpit_.aggiornaFirmwareScheda(); }

// The one forward whose name differs from the controller's operation: the request becomes the
// export esportaSettaggiAvvio.
void PcLinkRelay::gestisciSettaggiChiavetta() { cockpit_.esportaSettaggiAvvio(); }

QString PcLinkRelay::fraseOnlineRaw() const { return cockpit_.fraseOnlineRaw(); }

QString PcLinkRelay::fraseOnlineTpms() const { return cockpit_.fraseOnlineTpms(); }

QString PcLinkRelay::fraseOnlineAnalogici() const { return cockpit_.fraseOnlineAnalogici(); }

QString PcLinkRelay::fraseOnlineDigitali() const { return cockpit_.fraseOnlineDigitali(); }

QString PcLinkRelay::fraseOnlineMulti() const { return cockpit_.fraseOnlineMulti(); }

// The page number is not checked here; its range is the controller's concern.
QString PcLinkRelay::fraseOnlineCan(int pagina) const { return cockpit_.fraseOnlineCan(pagina); }

QString PcLinkRelay::fraseRssi() const { return cockpit_.fraseRssi(); }
