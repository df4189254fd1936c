#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "acquisition/DayEntry.h"
#include "acquisition/EventEntry.h"
#include "acquisition/FileEntry.h"

class QProgressDialog;

// The index of the session data files: rebuilt from the names and sizes of
// the data folder on every carica, with the sessions and the days they make,
// the storage they take against a fixed budget, deletion and today's files.
// No lock: the start-up thread loads it once before anyone else uses it, and
// every later call comes from the GUI thread.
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
  // lists are not reloaded.
  void cancella(std::size_t indice, bool evento);
  // Every indexed file, then everything else the folder holds.
  void cancellaTutto();
  void pulisciDirectory();

  // Rescans, then counts the files dated today.
  std::int32_t contaFileDiOggi();
  // The full path of the first file dated today, or " ".
  QString fileDiOggi() const;

  void setProgressDialog(QProgressDialog* dialog) { progressDialog_ = dialog; }
  QProgressDialog* progressDialog() const { return progressDialog_; }

 private:
  std::uint32_t sommaKb() const;
  void rimuovi(const FileEntry& file) const;

  QProgressDialog* progressDialog_ = nullptr;
  std::vector<FileEntry> files_;
  std::vector<DayEntry> giorni_;
  std::vector<EventEntry> eventi_;
};
