/*
 * Keeps a simulated WiFi adapter as a handful of small state files and a connmanctl script under
 * the board's root. Scenario words go through leggi into a Comando, and esegui turns that into
 * state: the networks in range, the link, the adapter's absence. Before avvia this state is only
 * held; avvia clears old files, writes the first ones and starts a timer. From then on controlla
 * compares connman's switch, its configuration file and the link with the known networks, and
 * writes files only when the joined network changes.
 */
#include "sim/SimulatedWifi.h"

#include <QDir>
#include <QFile>
#include <fstream>
#include <sstream>

#include "platform/SimWifiWorld.h"
#include "sim/SimulatedBluetooth.h"

namespace {

constexpr const char* kAdattatore = "001122334455";

// connman's service file: the values after "Name=" and "Passphrase=".
void leggiConfigurazione(const std::string& file, QByteArray& nome, QByteArray& passphrase, bool& trovata) {
  std::ifstream in(file, std::ios::binary);
  // Tells only that the file could be opened. A missing key leaves nome or passphrase as the
  // caller passed it, and of repeated keys the last one counts.
  trovata = static_cast<bool>(in);
  for (std::string riga; std::getline(in, riga);) {
    if (riga.rfind("Name=", 0) == 0) nome = QByteArray::fromStdString(riga.substr(5));
    if (riga.rfind("Passphrase=", 0) == 0) passphrase = QByteArray::fromStdString(riga.substr(11));
  }
}

// The case joins both arguments with a blank, so a plain "services" arrives as 'services ' and the
// trailing blank in that pattern is needed. The listing is found from the script's own folder, two
// levels up, so it works under whatever root it is installed in.
const char* const kConnmanctl =
    "#!/bin/sh\n"
    "# boardsim's connman client: the networks in range of the simulated WiFi world.\n"
    "elenco=\"$(dirname \"$0\")/../../boardsim/wifi/services\"\n"
    "case \"$1 $2\" in\n"
    "  'scan wifi') sleep 1; echo 'Scan completed for wifi' ;;\n"
    "  'services ') cat \"$elenco\" 2>/dev/null ;;\n"
    "  *) echo \"Error: unsupported: $*\" >&2; exit 1 ;;\n"
    "esac\n";

}  // namespace

bool SimulatedWifi::leggi(const std::vector<std::string>& p, std::size_t primo, Comando& c) {
  if (primo + 1 >= p.size()) return false;
  c.cosa = p[primo + 1];
  // Cannot wrap below zero, as the check above leaves at least two words from primo on. For "wifi
  // network Box - 55" with primo 0 it is 5 - 0 - 2 = 3, so a strength was given.
  const std::size_t resto = p.size() - primo - 2;
  if (c.cosa == "absent") return resto == 0;
  if (c.cosa == "link") {
    if (resto != 1 || (p[primo + 2] != "up" && p[primo + 2] != "down")) return false;
    c.valore = p[primo + 2] == "up" ? 1 : 0;
    return true;
  }
  if (c.cosa != "network" || (resto != 2 && resto != 3)) return false;
  if (!SimulatedBluetooth::testoEscape(p[primo + 2], c.nome)) return false;
  // A lone "-" leaves the passphrase untouched, as a missing strength leaves valore, so the caller
  // must pass a fresh Comando to get the empty passphrase and 70.
  if (p[primo + 3] != "-" && !SimulatedBluetooth::testoEscape(p[primo + 3], c.passphrase)) return false;
  if (resto == 3) {
    bool ok = false;
    c.valore = QByteArray::fromStdString(p[primo + 4]).toInt(&ok);
    if (!ok || c.valore < 0 || c.valore > 100) return false;
  }
  return true;
}

SimulatedWifi::SimulatedWifi(const std::string& root, const std::string& logPath) : root_(root) {
  // With an empty path, or a file that cannot be opened, log_ stays null and registra does
  // nothing. The times in the log count from here, not from avvia.
  if (!logPath.empty()) log_ = std::fopen(logPath.c_str(), "w");
  avvio_.start();
  controllo_.setInterval(kControlloMs);
  connect(&controllo_, &QTimer::timeout, this, &SimulatedWifi::controlla);
}

SimulatedWifi::~SimulatedWifi() {
  if (log_ != nullptr) std::fclose(log_);
}

void SimulatedWifi::registra(const std::string& evento) {
  if (log_ == nullptr) return;
  std::fprintf(log_, "%lld %s\n", static_cast<long long>(avvio_.elapsed()), evento.c_str());
  std::fflush(log_);
}

bool SimulatedWifi::avvia() {
  const QString root = QString::fromStdString(root_);
  for (const char* cartella : {"/var/lib/connman", "/etc", "/usr/bin", SimWifiWorld::kFolder})
    if (!QDir().mkpath(root + cartella)) return false;
  // What a previous run left is not this board's.
  for (const char* file : {"connman", "wlan0", "wlan1", "udhcpd"})
    QFile::remove(QString::fromStdString(SimWifiWorld::path(file)));
  QFile::remove(root + SimWifiWorld::kHostapdControl);
  const QString programma = root + "/usr/bin/connmanctl";
  QFile script(programma);
  if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate) || script.write(kConnmanctl) < 0) return false;
  script.close();
  // The client is started as a program, so the script needs its execute bit.
  script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  avviato_ = true;
  if (!assente_) {
    SimWifiWorld::write("wlan0", "down");
    SimWifiWorld::write("wlan1", "down");
    registra("adapter present");
  } else {
    registra("adapter absent");
  }
  scriviReti();
  controllo_.start();
  return true;
}

void SimulatedWifi::esegui(const Comando& c) {
  if (c.cosa == "absent") {
    assente_ = true;
  } else if (c.cosa == "link") {
    link_ = c.valore == 1;
    registra(link_ ? "link up" : "link down");
  } else if (c.cosa == "network") {
    reti_.push_back({c.nome, c.passphrase, c.valore});
    registra("network in range " + c.nome.toHex().toStdString());
  }
  // Before avvia the folders may not exist yet, so commands only change the state. Afterwards the
  // files follow at once, without waiting for the next timer tick.
  if (avviato_) {
    scriviReti();
    controlla();
  }
}

std::string SimulatedWifi::elencoServizi() const {
  std::string elenco;
  for (const Rete& r : reti_) {
    std::string nome = r.nome.toStdString();
    // Without the isEmpty test a network with an empty name would be marked as joined while
    // nothing is.
    const bool qui = !collegata_.isEmpty() && r.nome == collegata_;
    std::string riga = qui ? "*AR " : "    ";
    if (nome.size() < 20) nome.append(20 - nome.size(), ' ');
    riga += nome + " wifi_" + kAdattatore + "_" + r.nome.toHex().toStdString() + "_managed_psk\n";
    elenco += riga;
  }
  return elenco;
}

void SimulatedWifi::scriviReti() {
  std::string reti;
  for (const Rete& r : reti_)
    reti += std::to_string(r.forza) + ' ' +
            (r.passphrase.isEmpty() ? "-" : r.passphrase.toHex().toStdString()) + ' ' +
            (r.nome.isEmpty() ? "-" : r.nome.toHex().toStdString()) + '\n';
  // A line reads "70 - 426f78" for an open network Box; "-" holds the place of an empty field so
  // that there are three in each line.
  if (!reti.empty()) reti.pop_back();
  SimWifiWorld::write("networks", reti);
  std::string servizi = elencoServizi();
  if (!servizi.empty()) servizi.pop_back();
  SimWifiWorld::write("services", servizi);
}

void SimulatedWifi::controlla() {
  if (assente_) return;
  QByteArray nome, passphrase;
  bool configurata = false;
  leggiConfigurazione(root_ + "/var/lib/connman/wifi.config", nome, passphrase, configurata);
  QByteArray collegata;
  std::string rifiuto;
  // The join is worked out afresh at each pass. If connman is off, the link is down or the file is
  // gone, collegata stays empty and the network counts as left.
  if (SimWifiWorld::read("connman") == "enabled" && link_ && configurata) {
    for (const Rete& r : reti_) {
      if (r.nome != nome) continue;
      if (r.passphrase == passphrase)
        collegata = r.nome;
      else
        rifiuto = "join refused, wrong passphrase, " + r.nome.toHex().toStdString();
    }
  }
  // A refusal that persists is logged once, not at every tick. Once it clears, ultimoRifiuto_ is
  // emptied, so the same refusal is logged again if it returns.
  if (!rifiuto.empty() && rifiuto != ultimoRifiuto_) registra(rifiuto);
  ultimoRifiuto_ = rifiuto;
  if (collegata == collegata_) return;
  // Must be set before scriviReti, whose service listing marks the joined network from this field.
  collegata_ = collegata;
  registra(collegata_.isEmpty() ? "left" : "joined " + collegata_.toHex().toStdString());
  SimWifiWorld::write("wlan0", collegata_.isEmpty() ? std::string("down")
                                                    : std::string("up ") + SimWifiWorld::kClientAddress);
  scriviReti();
}
