#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ui/VideoIndexAccess.h"

// The index of the videos recorded on the SD card: one entry per file of the
// video folder whose name reads circuit_ddmmyyyy_hhmmss.<extension> (the
// circuit may hold "_": the name is read from the right), with its size.
// It gives the share of the 10 GiB video quota they take, how much may still
// be recorded (the smaller of the quota left and the card's own free space
// less a reserve), the minutes left per quality, deletion, and copies to the
// USB key. The start-up thread loads it once at boot, while the GUI thread
// may already ask for the free quota; every other call comes from the GUI
// thread. The list is guarded by a lock.
class FileVideoManager final : public VideoIndexAccess {
 public:
  static constexpr std::uint32_t kQuotaKb = 10485760;
  // Kept free on the card beyond the last recording: a minute at the
  // highest quality, and room for the circuits' backup.
  static constexpr std::uint32_t kRiservaKb = 71680;

  // spazioLiberoSd: the bytes free on the card holding the video folder
  // (negative when it cannot be reached); by default the file system's.
  explicit FileVideoManager(std::function<long long()> spazioLiberoSd = {});

  // Rescans the video folder; when it cannot be opened the list stays as it was.
  void load() override;
  std::vector<VideoEntry> getLista() const override;

  // Reads a video's file name into its fields; false for a name that is not
  // circuit_ddmmyyyy_hhmmss followed by "." and an extension or by nothing.
  static bool analizzaNome(const std::string& nome, Date& data, Time& ora, std::string& circuito);
  // The name a recording gets: circuit_ddmmyyyy_hhmmss.mkv.
  static std::string nomeVideo(const std::string& circuito, const Date& data, const Time& ora);
  // The file's own name (what the recorder gave it).
  std::string nomeFile(const VideoEntry& video) const override;
  // The file on the SD card, and its copy's path on the USB key:
  // Video/<prefix>_<circuit>_<ddmmyyyy>_<hhmmss>.<extension>, the prefix
  // and circuit made safe for the key.
  QString percorsoSd(std::size_t posizione) const;
  QString nomeDestinazione(std::size_t posizione) const;

  float frazioneUsata() const override;
  float megabyteUsati() const override;
  // What may still be recorded, in KB; negative when the listed files are
  // beyond the quota or the card is fuller than its reserve.
  float memoriaLiberaKb() const;
  int minutiResidui(int qualita) const override;

  // True when the file is gone (also when it had gone already).
  bool cancella(std::size_t posizione) override;
  bool cancellaTutti() override;
  // Everything in the video folder that is not a folder, listed or not
  // (the recorder's working file too); false when something stayed.
  bool pulizia();

  void setProgressDialog(QProgressDialog* dialog) override { progressDialog_ = dialog; }
  // The file's size now, in KB.
  std::uint32_t dimensioneKb(std::size_t posizione) const;
  // The KB free on the USB key mounted on its mount point.
  std::uint32_t kilobyteLiberiChiavetta() const;
  // A copy is refused when the file's KB are not below the key's free KB.
  EsitoCopiaVideo scaricaVideo(std::size_t posizione, std::string& errore) override;
  EsitoCopiaVideo scaricaTutto(std::string& errore) override;

 private:
  VideoEntry voce(std::size_t posizione) const;
  std::string percorso(std::size_t posizione) const;
  std::uint64_t sommaKb() const;

  std::function<long long()> spazioLiberoSd_;
  QProgressDialog* progressDialog_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<VideoEntry> lista_;
};
