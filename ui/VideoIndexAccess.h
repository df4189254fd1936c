#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Date.h"
#include "core/Time.h"

class QProgressDialog;

// One recorded video of the SD card, as its file name and size tell it.
struct VideoEntry {
  Date date;
  // The start of the recording.
  Time time;
  std::string circuit;
  // Kilobytes, rounded down.
  std::uint32_t size = 0;
  // The file's own name in the video folder.
  std::string file;
};

// What a copy of videos to the USB key came to.
enum class EsitoCopiaVideo { kCopiato, kSpazioInsufficiente, kFallito };

// What the video pages may ask of the video file index. They hold it
// through this interface and never include the index itself, which lives in
// a layer above them; positions count from 0 in the list of the last load,
// and a position beyond it throws std::out_of_range.
class VideoIndexAccess {
 public:
  // Rescans the video folder.
  virtual void load() = 0;
  // A copy of the list of the last load, in the order the folder gave.
  virtual std::vector<VideoEntry> getLista() const = 0;

  // Share of the video quota the listed files take (1 = full), and their
  // megabytes.
  virtual float frazioneUsata() const = 0;
  virtual float megabyteUsati() const = 0;
  // Minutes of recording left at a quality (1..3; any other is the highest).
  virtual int minutiResidui(int qualita) const = 0;

  // The name an entry is shown with.
  virtual std::string nomeFile(const VideoEntry& video) const = 0;
  // False when the file could not be removed; the list is not reloaded.
  virtual bool cancella(std::size_t posizione) = 0;
  // Every listed video, then everything else in the folder; false when
  // something could not be removed.
  virtual bool cancellaTutti() = 0;

  // The copies to the USB key, mounted with its video folder made: one
  // video, or every video in list order up to the first that fails. The
  // progress window is set before a copy and may be null. errore names the
  // file and why when the copy failed.
  virtual void setProgressDialog(QProgressDialog* dialog) = 0;
  virtual EsitoCopiaVideo scaricaVideo(std::size_t posizione, std::string& errore) = 0;
  virtual EsitoCopiaVideo scaricaTutto(std::string& errore) = 0;

 protected:
  ~VideoIndexAccess() = default;
};
