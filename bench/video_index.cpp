// The video file index over a folder of ten thousand recordings (the rescan
// that the video pages make at every show and every edit), and a video's copy
// to the simulated USB key with its progress window, in bytes a second.
// Log lines are dropped while they run: the index logs a line per file.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <string>

#include "acquisition/UsbKeyMount.h"
#include "core/Paths.h"
#include "peripherals/video/FileVideoManager.h"
#include "platform/Mount.h"
#include "platform/RootFolder.h"
#include "sim/SimulatedUsbKey.h"

namespace {

constexpr long long kGiB = 1024LL * 1024 * 1024;

void silenzio(QtMsgType, const QMessageLogContext&, const QString&) {}

void cartellaVuota() {
  QDir(QString::fromStdString(PATH_SD_VIDEO_DIR.str())).removeRecursively();
  QDir().mkpath(QString::fromStdString(PATH_SD_VIDEO_DIR.str()));
}

void BM_LoadTenThousandVideos(benchmark::State& state) {
  cartellaVuota();
  for (int i = 0; i < 10000; ++i) {
    QFile f(QString::fromStdString(PATH_SD_VIDEO_DIR.str() + "Pista" + std::to_string(i) +
                                   "_12052019_101500.mkv"));
    f.open(QIODevice::WriteOnly);
    f.write("frames");
  }
  FileVideoManager indice([] { return 20 * kGiB; });
  const QtMessageHandler prima = qInstallMessageHandler(silenzio);
  for (auto _ : state) {
    indice.load();
    benchmark::DoNotOptimize(indice.frazioneUsata());
  }
  qInstallMessageHandler(prima);
  state.counters["files"] = static_cast<double>(indice.getLista().size());
}
BENCHMARK(BM_LoadTenThousandVideos)->Unit(benchmark::kMillisecond);

void BM_CopyAVideoToTheKey(benchmark::State& state) {
  cartellaVuota();
  const long long byte = state.range(0);
  QFile f(QString::fromStdString(PATH_SD_VIDEO_DIR.str() + "Mugello_12052019_101500.mkv"));
  f.open(QIODevice::WriteOnly);
  QByteArray blocco(1 << 20, 'v');
  for (long long scritti = 0; scritti < byte; scritti += blocco.size()) f.write(blocco);
  f.close();
  const std::string root = RootFolder::prefix();
  QFile marker(QString::fromStdString(PATH_USB_MOUNT_MARKER.str()));
  QDir().mkpath(QString::fromStdString(PATH_USB_MOUNT.str()));
  marker.open(QIODevice::WriteOnly);
  SimulatedUsbKey chiave(root);
  chiave.inserisci();
  UsbKeyMount::montaChiavetta();
  QDir().mkpath(QString::fromStdString(PATH_USB_VIDEO.str()));
  FileVideoManager indice([] { return 20 * kGiB; });
  indice.load();
  QProgressDialog progresso;
  indice.setProgressDialog(&progresso);
  const QtMessageHandler prima = qInstallMessageHandler(silenzio);
  for (auto _ : state) {
    std::string errore;
    if (indice.scaricaVideo(0, errore) != EsitoCopiaVideo::kCopiato) state.SkipWithError(errore.c_str());
  }
  qInstallMessageHandler(prima);
  state.SetBytesProcessed(state.iterations() * byte);
  Mount::unmountAllSimulated();
}
BENCHMARK(BM_CopyAVideoToTheKey)->Arg(64LL * 1024 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
