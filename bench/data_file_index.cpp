// The data-file index over a folder of 8,000 session files: 2,000 sessions
// on ten circuits over a season of days, each of four parts, a tenth of them
// today's. The first index (start-up), the rescan that the download and
// acquisition pages, the PC link and the quick copy make, and the count of
// today's files that the gear calculation asks for on the GUI thread; and
// the listing with one size a file alone, which the system's own cost sets
// as the floor of a first index.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <fstream>
#include <string>

#include "acquisition/DataFileManager.h"
#include "core/Date.h"
#include "core/Paths.h"
#include "core/Time.h"

namespace {

constexpr int kSessions = 2000;
constexpr int kParts = 4;

void silenzio(QtMsgType, const QMessageLogContext&, const QString&) {}

void cartellaDati() {
  static bool fatta = false;
  if (fatta) return;
  fatta = true;
  const std::string cartella = PATH_DATI_DIR.str();
  QDir(QString::fromStdString(cartella)).removeRecursively();
  QDir().mkpath(QString::fromStdString(cartella));
  const Date oggi;
  const char* circuiti[] = {"Mugello", "Misano", "Imola",        "Monza", "Vallelunga",
                            "Cremona", "Varano", "Franciacorta", "Adria", "Magione"};
  for (int s = 1; s <= kSessions; ++s) {
    const Date giorno = s % 10 == 0 ? oggi : Date(1 + s % 28, 1 + (s / 28) % 12, 2024);
    const std::string base = std::string(circuiti[s % 10]) + "_" + giorno.toString(1) + "_" +
                             Time(9 + s % 8, s % 60, 0).toString(0) + "_" + std::to_string(s);
    for (int parte = 0; parte < kParts; ++parte) {
      std::ofstream(cartella + base + (parte == 0 ? "" : "_" + std::to_string(parte)) + ".dat")
          << std::string(std::size_t(1024 + 37 * s % 4096), 'x');
    }
  }
}

// The first index of the folder, as at start-up: every size is asked.
void BM_IndexEightThousandFiles(benchmark::State& state) {
  cartellaDati();
  const QtMessageHandler prima = qInstallMessageHandler(silenzio);
  std::size_t file = 0, eventi = 0, giorni = 0;
  for (auto _ : state) {
    DataFileManager indice;
    indice.carica();
    file = indice.files().size();
    eventi = indice.eventi().size();
    giorni = indice.giorni().size();
  }
  qInstallMessageHandler(prima);
  state.counters["files"] = double(file);
  state.counters["events"] = double(eventi);
  state.counters["days"] = double(giorni);
}
BENCHMARK(BM_IndexEightThousandFiles)->Unit(benchmark::kMillisecond);

// A rescan, as the pages and the PC link make: the sizes of the files no
// recording touched since are those read before.
void BM_RescanEightThousandFiles(benchmark::State& state) {
  cartellaDati();
  DataFileManager indice;
  const QtMessageHandler prima = qInstallMessageHandler(silenzio);
  indice.carica();
  for (auto _ : state) {
    indice.carica();
    benchmark::DoNotOptimize(indice.eventi().size());
  }
  qInstallMessageHandler(prima);
  state.counters["files"] = double(indice.files().size());
}
BENCHMARK(BM_RescanEightThousandFiles)->Unit(benchmark::kMillisecond);

// The yardstick of the index: the folder's listing and one size asked of
// the system per file, as the index asks them, and nothing else.
void BM_ListAndSizeEightThousandFiles(benchmark::State& state) {
  cartellaDati();
  const std::string cartella = PATH_DATI_DIR.str();
  std::uint64_t byte = 0;
  for (auto _ : state) {
    DIR* dir = ::opendir(cartella.c_str());
    if (dir == nullptr) {
      state.SkipWithError("the folder cannot be opened");
      return;
    }
    const int fd = ::dirfd(dir);
    byte = 0;
    while (const dirent* voce = ::readdir(dir)) {
      struct stat info {};
      if (voce->d_name[0] != '.' && ::fstatat(fd, voce->d_name, &info, 0) == 0)
        byte += std::uint64_t(info.st_size);
    }
    ::closedir(dir);
    benchmark::DoNotOptimize(byte);
  }
  state.counters["kb"] = double(byte / 1024);
}
BENCHMARK(BM_ListAndSizeEightThousandFiles)->Unit(benchmark::kMillisecond);

void BM_CountTodaysFiles(benchmark::State& state) {
  cartellaDati();
  DataFileManager indice;
  const QtMessageHandler prima = qInstallMessageHandler(silenzio);
  indice.carica();
  std::int32_t oggi = 0;
  for (auto _ : state) {
    oggi = indice.contaFileDiOggi();
    benchmark::DoNotOptimize(oggi);
  }
  qInstallMessageHandler(prima);
  state.counters["todays_files"] = double(oggi);
}
BENCHMARK(BM_CountTodaysFiles)->Unit(benchmark::kMillisecond);

}  // namespace
