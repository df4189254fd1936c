#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/EventEntry.h"

class DataFileManager;
class QWidget;

// The race screen's quick copy of the newest recorded session to the USB
// key, by one key action: the key is mounted and a notice shown, and the
// next refresh cycles run the copy through the data-file index once the
// session file is closed (the action stops a running recording, and the
// logger closes its file a moment later). The copy is written whole or not
// at all (a full or pulled key leaves no partial file), the key is
// unmounted, and the rider is told how it went: copied, nothing to copy, or
// why it failed. While the copy is pending or running the race screen
// freezes its display work and most keys. GUI thread only.
class QuickSessionCopy {
 public:
  // Longer than the logger takes to close a file after a recording.
  static constexpr std::int64_t kAttesaChiusuraMs = 10000;

  struct Azioni {
    std::function<std::int64_t()> trascorsoMs = [] { return std::int64_t{0}; };
    // The "copy under way" notice of the race screen.
    std::function<void(bool)> mostraCopiaInCorso = [](bool) {};
    // The busy state the controller passes on to the data-exchange server.
    std::function<void(bool)> downloadInCorso = [](bool) {};
    // A session file is open: recording, or the logger still closing it.
    std::function<bool()> fileInScrittura = [] { return false; };
  };

  // fileManager: the index the race screen was given (may be null in tests
  // of the screen alone: nothing to copy then).
  QuickSessionCopy(QWidget* schermo, DataFileManager* fileManager, Azioni azioni);

  // The key action: mounts the key (a notice, and nothing else, when it
  // cannot be reached), makes the data folder and books the copy.
  void downloadRapido();
  // The refresh cycle's step: runs a booked copy once the session file is
  // closed, or after kAttesaChiusuraMs as a failure.
  void ciclo();

  bool isRichiesta() const { return copiaRichiesta_; }
  bool isInCorso() const { return copiaInCorso_; }

  // The newest session: the latest date, then the highest session number,
  // the later entry on a full tie; -1 for an empty list.
  static int sessioneRecente(const std::vector<EventEntry>& eventi);

 private:
  void copiaSessione(bool fileAperto);
  void fine(const QString& avviso, int durataMs);

  QWidget* schermo_;
  DataFileManager* fileManager_;
  Azioni azioni_;
  bool copiaRichiesta_ = false;
  bool copiaInCorso_ = false;
  std::int64_t richiesta_ = 0;
};
