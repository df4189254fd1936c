#pragma once

#include <QString>
#include <string>
#include <vector>

class CableThread;
class Track;

// What the PC link asks of the controller: the cable, the board pushes that
// follow a settings upload, the circuit library, the relays to the other
// links, the USB key and the updates, and the live-data lines. The
// controller's PC-link relay answers it; tests give their own.
class PcLinkAccess {
 public:
  virtual ~PcLinkAccess() = default;

  // The cable thread, or none before start-up stage 3.
  virtual CableThread* getCableThread() const = 0;

  // After a settings upload: the CAN address list rebuilt, every setting
  // to the acquisition board.
  virtual void creaElencoIndirizzi() = 0;
  virtual void inviaSettaggi() = 0;
  // After an acquisition line: the lap-service credentials and the file-name
  // prefix announced again, the mail clients' credentials reloaded; after a
  // conversion line: the board link re-reads the model.
  virtual void inviaCredenziali() = 0;
  virtual void inviaPrefisso() = 0;
  virtual void ricaricaCredenzialiMail() = 0;
  virtual void aggiornaTipoMotoI2C() = 0;
  virtual QString getVersioneSoftware() const = 0;
  virtual QString getVersioneFirmware() = 0;

  // The circuit library's finish and split lines; the PC's 20 circuits
  // merged into it (false when it could not be saved).
  virtual std::vector<std::string> getRigheCircuiti() const = 0;
  virtual bool importaCircuiti(const std::vector<Track>& circuiti) = 0;

  // The USB key and the updates from it.
  virtual bool montaChiavetta() = 0;
  virtual bool smontaChiavetta() = 0;
  virtual bool aggiornaSoftware() = 0;
  virtual bool aggiornaFirmwareScheda() = 0;
  // The current settings files to the USB key, when it mounts (the data
  // logger's answer to a settings upload on the cable).
  virtual void gestisciSettaggiChiavetta() = 0;

  // The live-data lines, each ending in a line feed.
  virtual QString fraseOnlineRaw() const = 0;
  virtual QString fraseOnlineTpms() const = 0;
  virtual QString fraseOnlineAnalogici() const = 0;
  virtual QString fraseOnlineDigitali() const = 0;
  virtual QString fraseOnlineMulti() const = 0;
  virtual QString fraseOnlineCan(int pagina) const = 0;
  virtual QString fraseRssi() const = 0;
};
