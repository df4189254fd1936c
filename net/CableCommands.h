#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

#include "acquisition/EventEntry.h"
#include "core/RepeatedLog.h"
#include "core/RepeatedLogs.h"
#include "net/SessionList.h"

class DataFileManager;
class PcLinkAccess;
class SettingsReapply;

// The command set of the USB cable, executed in the GUI thread: live data,
// the settings exchange, the session list and deletion, session copies to
// the USB key, the key's mount and unmount, the program and board firmware
// updates and the reset of the session numbering. Every reply goes to the
// cable thread, which adds a CR to each. A session number is read against
// the last list sent on the cable, whatever openings came since: one
// outside it, or any before a list, deletes and copies nothing; a copy that
// did not reach the key is answered "$NO_CHIAVETTA", never as done. Each
// kind of line a PC side can make it log is written at most once a second.
class CableCommands {
 public:
  // riapplica: where the settings are made anew after an upload's end;
  // aggiornaSfondo: the race screen's part of it.
  CableCommands(PcLinkAccess& cockpit, SettingsReapply& riapplica, std::function<void()> aggiornaSfondo);

  void setDataFileManager(DataFileManager* dati) { dati_ = dati; }
  void esegui(const QByteArray& frase);

 private:
  void scrivi(const QByteArray& riga);
  void inviaOnline(const QByteArray& frase);
  void inviaListaFileCavo();
  // The session at place n of the cable's last list, none when its files
  // are gone (`presente`).
  std::optional<EventEntry> sessione(std::optional<int> n, bool presente) const;
  void cancellaFileCavo(std::optional<int> n);
  void scaricaSuChiavetta(std::optional<int> n);
  void copiaSessioneChiavetta(std::optional<int> n);
  // The cable's own mount and unmount of the USB key.
  bool montaChiavettaCavo();
  void smontaChiavettaCavo();
  bool copia(const EventEntry& sessione);
  void aggiornaSoftware();
  void aggiornaFirmware();
  void logSessioneNonValida(const char* comando);

  PcLinkAccess& cockpit_;
  SettingsReapply& riapplica_;
  std::function<void()> aggiornaSfondo_;
  DataFileManager* dati_ = nullptr;
  SessionList sessioni_;
  RepeatedLogs log_;
  // The two copies' requests, one message and a kind each.
  RepeatedLog richiestaOld_{"DEBUG:  richiesta download file indice "};
  RepeatedLog richiestaLogger_{"DEBUG:  richiesta download file indice "};
};
