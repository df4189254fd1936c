#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "acquisition/DayEntry.h"
#include "acquisition/EventEntry.h"
#include "acquisition/FileEntry.h"
#include "core/RepeatedLogs.h"

class QProgressDialog;

// The index of the session data files: rebuilt from the names and sizes of
// the data folder on every carica, with the sessions and the days they make,
// the storage they take against a fixed budget, deletion and today's files.
// No lock: the start-up thread loads it once before anyone else uses it, and
// every later call comes from the GUI thread. A rescan is one pass over the
// folder, whatever the number of files; it asks the system for the sizes
// of new files and of those a recording opened or closed since the last
// one (RegistroScritture), the others' sizes being those it read then.
class DataFileManager {
 public:
  static constexpr float BUDGET_KB = 819200.0f;

  // Rescans the data folder; when it cannot be opened the lists stay as they were.
  void carica();

  const std::vector<FileEntry>& files() const { return files_; }
  const std::vector<DayEntry>& giorni() const { return giorni_; }
  const std::vector<EventEntry>& eventi() const { return eventi_; }
  // The files of event `indice` in part order; empty for an index beyond the list.
  std::vector<FileEntry> partiEvento(std::size_t indice) const;

  std::int32_t ultimoIdSessione() const;
  float frazioneUsata() const;
  float megabyteUsati() const;
  // Negative when the indexed files exceed the budget.
  float kilobyteLiberi() const;

  static std::string nomeFile(const FileEntry& file);
  static std::string nomeEvento(const EventEntry& evento);
  static std::string nomeGiorno(const DayEntry& giorno);

  // Reads a data-file name into its fields; false for a name the grammar
  // refuses. The outputs of the steps after a failing one are left alone.
  static bool analizzaNome(const std::string& nome, Date& data, std::string& circuito, Time& inizio,
                           std::int32_t& sessione, std::int32_t& parte);

  // Removes the files of event (or day) `indice` whose circuit is written
  // exactly like the entry's; an index beyond the list removes nothing. The
  // session being recorded (a file of it open for writing) is never
  // removed: refused, and logged as a removal that failed. The lists are
  // not reloaded.
  void cancella(std::size_t indice, bool evento);
  // The same for one session, named by its date, circuit, start time and
  // id, whatever its place in the lists now: the files of it that the folder
  // holds now go. A session whose files are gone removes nothing.
  void cancella(const EventEntry& evento);
  // The files of the data folder that make that session now, from their
  // names (sizes not read), in part order; none once its files are gone.
  std::vector<FileEntry> partiSessione(const EventEntry& evento) const;
  // The place of that session in eventi(), if the last rescan saw it.
  std::optional<std::size_t> indiceEvento(const EventEntry& evento) const;
  // Every indexed file, then everything else the folder holds.
  void cancellaTutto();
  void pulisciDirectory();

  // The files dated today, all parts counted, and the full path of the
  // first of them in the index's order (" " for none). Both read the
  // folder's names afresh, without the sizes: the index's own lists are
  // neither used nor rebuilt, so the GUI thread that asks never waits for a
  // whole rescan.
  std::int32_t contaFileDiOggi();
  QString fileDiOggi() const;

  // The name of a session's copy on the USB key:
  // <session>_<prefix>_<circuit>_<ddmmyyyy>_<hhmmss>.dat.
  static std::string nomeDestinazione(const EventEntry& evento);

  // Copies to the USB key (mounted, PATH_USB_DATI present, the progress
  // window set) one session, the sessions of one day, every session, or the
  // sessions newer than the acquisition setting ultimaSessioneSalvata (none
  // while it is -1). A session's parts are joined in part order into one
  // file in the folder of its circuit and date. Each copy is written whole
  // and checked before it takes its name, so the key never shows a partial
  // copy; an older copy of the same name stays until the new one is
  // complete. True when every session was copied; otherwise the copy stops
  // at the first session that failed and errore names it and why. In the
  // data logger ultimaSessioneSalvata says that every session up to it is
  // on the key: after each copy it moves up over the sessions above it, in
  // order, whose copies on the key are whole and which are no longer being
  // recorded, and stops at the first that is not. A session that failed or
  // was never tried is copied again next time, newer ones copied meanwhile
  // included.
  bool scaricaEvento(std::size_t indice, std::string& errore);
  bool scaricaGiorno(std::size_t indice, std::string& errore);
  bool scaricaTutto(std::string& errore);
  bool scaricaUltimeSessioni(std::string& errore);

  // The window a copy shows its progress in. The data logger hides the one
  // it is given: its copies report over the cable (setPercentuale).
  void setProgressDialog(QProgressDialog* dialog);
  QProgressDialog* progressDialog() const { return progressDialog_; }
  // Where the data logger's copies send their percentages ("$Perc" lines to
  // the PC application).
  void setPercentuale(std::function<void(int)> percentuale) { percentuale_ = std::move(percentuale); }

 private:
  // The files of the data folder that `scelta` takes, from their names
  // alone, in the order of files().
  std::vector<FileEntry> fileCartella(const std::function<bool(const FileEntry&)>& scelta) const;
  std::vector<FileEntry> fileDelGiorno(const Date& giorno) const;
  std::uint32_t sommaKb() const;
  bool copiaParti(const std::vector<FileEntry>& parti, const std::string& destinazione,
                  const std::string& etichetta, std::string& motivo);
  void rimuovi(const FileEntry& file) const;
  // Removes the file unless a recording holds its session (`inScrittura`).
  void togli(const FileEntry& file, const std::vector<FileEntry>& inScrittura) const;
  // The folder of a session's copy on the key, its circuit and date.
  static std::string cartellaChiavetta(const EventEntry& evento);
  // Event `indice` is on the key whole: its copy there as long as its parts
  // are now, and none of them held open by a recording (`inScrittura`).
  bool copiaIntera(std::size_t indice, const std::vector<FileEntry>& inScrittura) const;
  void avanzaUltimaSessioneSalvata();

  // The sizes the last rescan read, by file name, with the rescan that last
  // saw each file; the folder and the writes' mark they were read at.
  struct Dimensione {
    std::uint32_t kb;
    std::uint64_t scansione;
  };
  std::unordered_map<std::string, Dimensione> dimensioni_;
  std::uint64_t scansione_ = 0;
  std::string cartellaDimensioni_;
  std::uint64_t marcaDimensioni_ = 0;
  // A PC client asks for rescans, deletions and copies at any rate: each
  // kind of line they log at most once a second.
  mutable RepeatedLogs log_;

  QProgressDialog* progressDialog_ = nullptr;
  std::function<void(int)> percentuale_ = [](int) {};
  std::vector<FileEntry> files_;
  std::vector<DayEntry> giorni_;
  std::vector<EventEntry> eventi_;
};
