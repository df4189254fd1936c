/*
 * Edits the WiFi client's settings and applies them through connman, hostapd and the cockpit.
 * loadPageData copies the stored settings into fields and widgets, the keys change those, and
 * savePageData writes them back before it switches the radio. riavvioNecessario links the steps: a
 * visit to the network list, a visit to the hotspot page with the WiFi on, or a passphrase edit
 * sets it, and the next loadPageData or savePageData clears it and has the connman configuration
 * written again.
 */
#include "pages/connect/MenuWifi.h"

#include <unistd.h>
#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

#include "core/AcquisitionSettings.h"
#include "core/Paths.h"
#include "core/Style.h"
#include "platform/ShellCommand.h"
#include "ui/CockpitAccess.h"
#include "ui/EditableLabel.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

// Row indexes, in the order the constructor adds the rows. The cursor visits four of them; kNome
// and kStato are display only.
enum Riga { kConnessione, kReti, kNome, kPassword, kHotspot, kStato };
constexpr int kLunghezza = 20;
constexpr int kLunghezzaMac = 12;
constexpr int kLarghezzaDidascalia = 330;
constexpr int kLarghezzaValore = 415;
// Indexed by indiceModello, so the range test in aggiornaValori must follow the number of entries.
const char* const kModelli[] = {"Hero3+",      "Hero Session", "Hero4",
                                "Hero5 Black", "Hero6 Black",  "Hero7 Black"};

void esegui(const char* riga) { ShellCommand::run(riga); }

}  // namespace

MenuWifi::MenuWifi(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Configurazione WiFi "), controller, parent),
      cockpit(cockpit),
      rows(new PageRows(this, layout, font36Bold, 0, 0)),
      nome(new QLabel(this)),
      password(new EditableLabel(QString(), this)),
      mac(new EditableLabel(QString(), this)),
      modelloGopro(new QLabel(this)) {
  password->setMaxLength(kLunghezza);
  password->setMasked(true);
  mac->setMaxLength(kLunghezzaMac);
  // A network's name is arbitrary text. Without this a name such as "<b>x</b>" would be drawn as
  // markup, because a QLabel detects rich text by default.
  nome->setTextFormat(Qt::PlainText);
  // Hidden, yet still in use: savePageData reads the MAC address back from this widget.
  mac->hide();
  modelloGopro->hide();
  rows->addValueRow(tr("Connessione:"));
  rows->addLinkRow(tr("Mostra reti disponibili"));
  rows->addRowWithValue(tr("Nome rete:"), nome);
  rows->addRowWithValue(tr("Password rete:"), password);
  // Centred in its row, also when a long text has smaller letters.
  nome->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  rows->addValueRow(tr("Kelvra Hotspot:"));
  rows->addValueRow(tr("Status:"));
  // kReti is left out because it is a link row without a value.
  for (int r : {kConnessione, kNome, kPassword, kHotspot, kStato})
    PagePattern::setRowWidths(*rows, r, kLarghezzaDidascalia, kLarghezzaValore);
  layout->addStretch();
  rows->setRowCursor(riga);
}

void MenuWifi::mostraNome(const QString& testo) {
  // The whole name, however long: smaller letters rather than a cut.
  nome->setFont(PagePattern::fittingFont(font36Bold, testo, kLarghezzaValore));
  // The label is also the page's only copy of the name: savePageData reads it back from here, so
  // the text must stay exactly the stored name, without decoration or shortening.
  nome->setText(testo);
}

void MenuWifi::aggiornaValori() {
  rows->setValue(kConnessione, wifiAttiva ? tr("ATTIVA") : tr("NON ATTIVA"));
  // With the WiFi off the row shows "---" whatever hotspotAttivo holds; the stored choice itself
  // is untouched.
  rows->setValue(kHotspot, !wifiAttiva ? QStringLiteral("---") : hotspotAttivo ? tr("ON") : tr("OFF"));
  // An index outside 0 to 5 shows the first model instead of reading past the table; the index
  // itself is not corrected.
  modelloGopro->setText(kModelli[(indiceModello >= 0 && indiceModello <= 5) ? indiceModello : 0]);
}

void MenuWifi::aggiornaConnessione(bool connesso, const std::string& indirizzo) {
  connessione = connesso ? 1 : 0;
  rows->setValue(kStato, connesso
                             ? QString::asprintf("%s(%s)", qUtf8Printable(tr("connesso")), indirizzo.c_str())
                             : tr("non connesso"));
}

void MenuWifi::loadPageData() {
  wifiAttiva = acquisitionSettings.getWifiActive();
  mostraNome(QString::fromStdString(acquisitionSettings.getNomeRete()));
  password->setValue(QString::fromStdString(acquisitionSettings.getPassword()));
  mac->setValue(QString::fromStdString(acquisitionSettings.getMAC_addressCached()));
  goproAttiva = acquisitionSettings.getGoProActive();
  goproPeriodico = acquisitionSettings.getGoProPeriodico();
  indiceModello = acquisitionSettings.getModelloGopro();
  hotspotAttivo = acquisitionSettings.getHotspot() != 0;
  // The state is unknown after loading, so it starts as not connected until aggiornaConnessione is
  // called.
  rows->setValue(kStato, tr("non connesso"));
  connessione = 0;
  aggiornaValori();
  // Last, because riavviaConnman decides from wifiAttiva and hotspotAttivo, which must already
  // hold the stored values.
  if (riavvioNecessario) riavviaConnman();
}

// Takes the hotspot and the WiFi down, writes the configuration while the WiFi is disabled, then
// brings back up only what the settings ask for. Keep this order, so that connman enables the WiFi
// with the new file in place.
void MenuWifi::riavviaConnman() {
  qDebug("MenuWifi: Aggiorno file configurazione wifi 1");
  riavvioNecessario = false;
  esegui("/etc/init.d/hostapd stop");
  esegui("ifdown wlan1");
  esegui("connmanctl disable wifi");
  cockpit->scriviConfigurazioneWifi(PATH_CONNMAN_WIFI_CONFIG.boardText());
  // With the WiFi off everything stays down, the hotspot included, even if hotspotAttivo is true.
  if (!wifiAttiva) {
    cockpit->abilitaTrasmissioneBroadcast(false);
    return;
  }
  esegui("connmanctl enable wifi");
  cockpit->abilitaTrasmissioneBroadcast(true);
  if (hotspotAttivo) {
    // The interface comes up before hostapd starts on it, the reverse of the shutdown above, where
    // hostapd stops first.
    esegui("ifup wlan1");
    esegui("/etc/init.d/hostapd start");
  }
}

// Runs both on leaving the page and at the end of each edit, so the settings are stored and the
// radio switched each time, even when nothing changed.
void MenuWifi::savePageData() {
  cockpit->abilitaGopro(goproAttiva);
  acquisitionSettings.setWifiActive(wifiAttiva);
  acquisitionSettings.setNomeRete(nome->text().toStdString());
  acquisitionSettings.setPassword(password->getText().toStdString());
  acquisitionSettings.setMAC_address(mac->getText().toStdString());
  acquisitionSettings.setGoProActive(goproAttiva);
  acquisitionSettings.setGoProPeriodico(goproPeriodico);
  acquisitionSettings.setModelloGopro(indiceModello);
  acquisitionSettings.save();
  ::sync();
  // Only a pending change of network, passphrase or hotspot needs the file written again. The WiFi
  // goes down first, and the wifiAttiva branch below enables it again with the new file.
  if (riavvioNecessario) {
    qDebug("MenuWifi: Aggiorno file configurazione wifi 3");
    riavvioNecessario = false;
    cockpit->abilitaHotspot(false);
    esegui("connmanctl disable wifi");
    cockpit->scriviConfigurazioneWifi(PATH_CONNMAN_WIFI_CONFIG.boardText());
  }
  if (wifiAttiva) {
    esegui("connmanctl enable wifi");
    // The hotspot follows the WiFi: it is raised after the WiFi is enabled and, in the other
    // branch, taken down before the WiFi is disabled.
    if (hotspotAttivo) cockpit->abilitaHotspot(true);
  } else {
    cockpit->abilitaHotspot(false);
    esegui("connmanctl disable wifi");
  }
  cockpit->abilitaTrasmissioneBroadcast(wifiAttiva);
}

void MenuWifi::handleKeyUpShort() {
  if (modifica) {
    // The connection has two states, so UP and DN both toggle it. The only other row that can be
    // in edit is the passphrase, where they step through the characters.
    if (riga == kConnessione) {
      wifiAttiva = !wifiAttiva;
      aggiornaValori();
    } else {
      password->nextChar();
    }
    return;
  }
  // The cursor runs in a ring, upwards from Connessione to Hotspot, Password, Reti and back to
  // Connessione, skipping the display rows. handleKeyDownShort holds the same ring reversed, so a
  // new row must go into both.
  riga = riga == kConnessione ? kHotspot
         : riga == kHotspot   ? kPassword
         : riga == kPassword  ? kReti
                              : kConnessione;
  rows->setRowCursor(riga);
}

void MenuWifi::handleKeyDownShort() {
  if (modifica) {
    if (riga == kConnessione) {
      wifiAttiva = !wifiAttiva;
      aggiornaValori();
    } else {
      password->prevChar();
    }
    return;
  }
  riga = riga == kConnessione ? kReti
         : riga == kReti      ? kPassword
         : riga == kPassword  ? kHotspot
                              : kConnessione;
  rows->setRowCursor(riga);
}

void MenuWifi::handleKeyDownLong() {
  if (modifica) {
    if (riga == kPassword) password->nextPos();
    return;
  }
  if (riga == kReti) {
    if (!wifiAttiva) {
      TimeoutMessageDialog(
          tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Wifi non attiva</P>"), this,
          kAvvisoMs, false);
      return;
    }
    // Set before leaving, so that loadPageData restarts connman on return, whether or not a
    // network was chosen.
    riavvioNecessario = true;
    controller->goToPage(PageId::kRetiDisponibiliPage);
    return;
  }
  if (riga == kHotspot) {
    // With the WiFi off there is no running connection to restart.
    if (wifiAttiva) riavvioNecessario = true;
    controller->goToPage(PageId::kHotspotPage);
    return;
  }
  // Only Connessione and Password get here, since the two rows that open other pages have returned
  // above.
  modifica = true;
  aggiornaValori();
  rows->setEditing(riga, true);
  if (riga == kPassword) password->startEdit();
}

void MenuWifi::handleKeyUpLong() {
  if (!modifica) {
    savePageData();
    controller->back();
    return;
  }
  try {
    if (riga == kPassword) {
      password->endEdit();
      acquisitionSettings.setPassword(password->getText().toStdString());
      acquisitionSettings.save();
      // Makes the savePageData call below write the connman configuration with the new passphrase.
      // A change of the connection row leaves the flag alone and just enables or disables the
      // WiFi.
      riavvioNecessario = true;
    }
    modifica = false;
    rows->setEditing(riga, false);
    savePageData();
  } catch (const std::exception&) {
    qDebug("errore salvataggio");
  }
}
