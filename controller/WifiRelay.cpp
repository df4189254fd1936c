/*
 * Keeps the WiFi announcer with the thread its slots run in, remembers the last connection state,
 * and writes the configuration files for connman and hostapd. The writers that need a name and
 * passphrase take them from acquisitionSettings and check them before writing. abilitaHotspot
 * builds on scriviHostapdConf and then runs the board's commands, with hotspotAttivo_ deciding
 * whether there is anything to do. creaAnnunciatore must come before avviaAnnunciatore, which uses
 * the pointer it sets.
 */
#include "controller/WifiRelay.h"

#include <QDebug>
#include <QThread>

#include "core/AcquisitionSettings.h"
#include "core/Paths.h"
#include "core/WifiTexts.h"
#include "net/WifiFiles.h"
#include "net/wifiBroadcastThread.h"
#include "platform/AtomicFile.h"
#include "platform/RootFolder.h"
#include "platform/ShellCommand.h"

namespace {
// The passphrases in these files are for root's eyes only.
constexpr unsigned kSoloRoot = 0600;
}  // namespace

WifiRelay::WifiRelay(std::function<void(bool)> iconaWifi) : iconaWifi_(std::move(iconaWifi)) {}

WifiRelay::~WifiRelay() {
  delete annunciatore_;
  if (slotAnnunciatore_ != nullptr) {
    slotAnnunciatore_->quit();
    // A QThread must not be destroyed while it runs, so quit() ends its event loop and wait()
    // blocks until it has finished.
    slotAnnunciatore_->wait();
    delete slotAnnunciatore_;
  }
}

wifiBroadcastThread* WifiRelay::creaAnnunciatore() {
  annunciatore_ = new wifiBroadcastThread();
  slotAnnunciatore_ = new QThread();
  slotAnnunciatore_->start(QThread::InheritPriority);
  // Slots called through queued connections now run in slotAnnunciatore_. The announcer's own
  // thread begins only with avviaAnnunciatore, so the caller can connect it first.
  annunciatore_->moveToThread(slotAnnunciatore_);
  return annunciatore_;
}

void WifiRelay::avviaAnnunciatore() { annunciatore_->start(QThread::InheritPriority); }

void WifiRelay::mostraConnessione(bool connesso, const QString& indirizzo) {
  connesso_ = connesso;
  indirizzo_ = indirizzo;
  iconaWifi_(connesso);
  qDebug("COCKPIT:Mostrata connessione");
}

int WifiRelay::scriviSettingsConnman(const char* path) {
  qDebug("START: Creo file settings wifi");
  if (!writeFileAtomically(RootFolder::resolve(path), WifiFiles::settingsConnman(), kSoloRoot)) {
    qDebug("ERROR: sctittura file settings wifi: file non aperto");
    return 0;
  }
  qDebug("START: File settings wifi creato");
  return 1;
}

int WifiRelay::scriviConfigurazioneWifi(const char* path) {
  qDebug("DEBUG: Creo file config wifi");
  const std::string nome = acquisitionSettings.getNomeRete();
  const std::string password = acquisitionSettings.getPassword();
  if (!WifiTexts::isSafeText(nome) || !WifiTexts::isSafeText(password)) {
    // A control character or a line break would put lines of its own into connman's file.
    qDebug("ERROR: file wifi non scritto: nome o password con caratteri di controllo");
    return 0;
  }
  if (!writeFileAtomically(RootFolder::resolve(path), WifiFiles::configurazioneWifi(nome, password),
                           kSoloRoot)) {
    qDebug("ERROR: errore sctittura file wifi: file non aperto");
    return 0;
  }
  qDebug("DEBUG:File wifi creato");
  return 1;
}

bool WifiRelay::scriviHostapdConf(const char* path) {
  qDebug("DEBUG: Creo file Hotspot");
  const std::string nome = acquisitionSettings.getNomeReteHot();
  const std::string password = acquisitionSettings.getPasswordHot();
  if (!WifiTexts::isValidHotspotName(nome) || !WifiTexts::isValidPassphrase(password)) {
    // hostapd would not start on them.
    qDebug("ERROR: file hotspot non scritto: nome o password non validi per hostapd");
    return false;
  }
  if (!writeFileAtomically(RootFolder::resolve(path), WifiFiles::hostapdConf(nome, password), kSoloRoot)) {
    qDebug("errore sctittura file hotspot: file non aperto");
    return false;
  }
  qDebug("DEBUG:File Hotspot creato");
  return true;
}

bool WifiRelay::abilitaHotspot(bool on) {
  if (on && !hotspotAttivo_) {
    // Nothing is marked or started until the file is written, so after a failure the next call
    // tries again.
    if (!scriviHostapdConf(PATH_HOSTAPD_CONF.boardText())) return false;
    hotspotAttivo_ = true;
    ShellCommand::run("ifup wlan1");
    ShellCommand::run("/etc/init.d/hostapd start");
    // udhcpd is started once and left running when the hotspot goes off, so a later switch-on must
    // not start a second one.
    if (dhcpDaAvviare_) {
      ShellCommand::run("/usr/sbin/udhcpd");
      dhcpDaAvviare_ = false;
    }
    return true;
  }
  if (!on && hotspotAttivo_) {
    hotspotAttivo_ = false;
    ShellCommand::run("/etc/init.d/hostapd stop");
    ShellCommand::run("ifdown wlan1");
  }
  return true;
}

void WifiRelay::assicuraPasswordHotspot() {
  // A stored passphrase is kept, since a new one would shut out devices that know the old.
  if (!acquisitionSettings.getPasswordHot().empty()) return;
  acquisitionSettings.setPasswordHot(WifiTexts::randomPassphrase());
  // When saving fails, the new passphrase still stands in the settings object.
  if (!acquisitionSettings.save()) qDebug("ERROR: password hotspot non salvata");
}
