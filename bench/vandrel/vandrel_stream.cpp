// The data logger's session stream: the cost of one sensor packet (its
// hundred milliseconds of CAN records, every channel every millisecond, out
// as sample lines) by memory type: the internal file alone (0), the internal
// file and the USB key's file (1), the key's file alone (2). The key is the
// simulator's, a folder on this machine's disk: the figure is the program's
// own cost, not a real key's write speed. Counters: us_per_packet, the CPU
// time per packet, and period_%, its share of the 100 ms between packets.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/DataLogger.h"
#include "bench/support/LoggerFeed.h"
#include "bench/support/Measure.h"
#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/Paths.h"
#include "platform/Mount.h"
#include "platform/RootFolder.h"
#include "sim/SimulatedUsbKey.h"

namespace {

constexpr double kPeriodoUs = 100000.0;

std::vector<DatiTempoT*>* recordCan(std::uint32_t da, std::uint32_t a) {
  auto* lista = new std::vector<DatiTempoT*>;
  for (std::uint32_t m = da; m <= a; ++m) {
    auto* record = new DatiTempoT(m);
    for (int c = 8; c <= 135; ++c) record->inserisci(c, static_cast<int>(1000 + c + m % 97));
    lista->push_back(record);
  }
  return lista;
}

void preparaChiavetta() {
  static SimulatedUsbKey chiavetta(RootFolder::prefix());
  chiavetta.inserisci();
  QDir().mkpath(QString::fromStdString(PATH_USB_MOUNT.str()));
  std::ofstream(PATH_USB_MOUNT_MARKER.str());
}

void registra(benchmark::State& state, unsigned tipoMemoria) {
  // The logger's sync timer wants an application object.
  static int argc = 1;
  static char nome[] = "bench_vandrel_stream";
  static char* argv[] = {nome, nullptr};
  static QCoreApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  QDir().mkpath(QString::fromStdString(PATH_DATI_DIR.str()));
  QDir().mkpath(QString::fromStdString(PATH_SETTINGS_DIR.str()));
  preparaChiavetta();
  canSettings = CanSettings(PATH_SETTINGS_DIR + "canSettings.cfg");
  for (int c = 8; c <= 135; ++c) {
    canSettings.setTipoCanale(c, 9);
    canSettings.setFrequenza(c, 1 + c % 4);
  }
  acquisitionSettings.setAcquisitionFrequency(100);
  acquisitionSettings.setTipoMemoria(tipoMemoria);
  DataLogger logger;
  std::uint32_t t = 1000099;
  std::int64_t byte = 0;
  QObject::connect(&logger, &DataLogger::bytesScritti, [&](int n) { byte += n + 1; });
  const auto apri = [&] {
    logger.inizializzaDatalogger();
    logger.setTrack(std::string("Banco"));
    logger.startSession();
  };
  apri();
  if (tipoMemoria != 0 && logger.fileChiavettaAperto().empty()) {
    state.SkipWithError("no key file");
    return;
  }
  double cpuSeconds = 0;
  for (auto _ : state) {
    // The CAN manager builds the records: not the logger's cost.
    state.PauseTiming();
    std::vector<DatiTempoT*>* gruppo = recordCan(t - 99, t);
    state.ResumeTiming();
    const double cpu = Measure::threadCpuSeconds();
    logger.aggiungiDati(gruppo, LoggerFeed::packet(t));
    cpuSeconds += Measure::threadCpuSeconds() - cpu;
    t += 100;
    if (byte > 100 * 1000 * 1000) {
      // Keeps the disk use bounded: the files start again.
      state.PauseTiming();
      const std::string interno = logger.fileAperto();
      const std::string chiavetta = logger.fileChiavettaAperto();
      logger.chiudiDatalogger();
      for (const std::string& f : {interno, chiavetta})
        if (!f.empty()) ::unlink(f.c_str());
      apri();
      byte = 0;
      state.ResumeTiming();
    }
  }
  const double perPacchettoUs = 1e6 * cpuSeconds / static_cast<double>(state.iterations());
  // What reached each file, so that a figure never stands for writes that did not happen.
  const auto dimensione = [](const std::string& f) {
    struct stat info {};
    return !f.empty() && ::stat(f.c_str(), &info) == 0 ? static_cast<double>(info.st_size) : 0.0;
  };
  state.counters["internal_bytes"] = dimensione(logger.fileAperto());
  state.counters["key_bytes"] = dimensione(logger.fileChiavettaAperto());
  state.counters["us_per_packet"] = perPacchettoUs;
  state.counters["period_%"] = 100.0 * perPacchettoUs / kPeriodoUs;
  logger.chiudiDatalogger();
  Mount::unmountAllSimulated();
}

void BM_PacchettoSoloInterno(benchmark::State& state) { registra(state, 0); }
void BM_PacchettoInternoEChiavetta(benchmark::State& state) { registra(state, 1); }
void BM_PacchettoSoloChiavetta(benchmark::State& state) { registra(state, 2); }

BENCHMARK(BM_PacchettoSoloInterno)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PacchettoInternoEChiavetta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PacchettoSoloChiavetta)->Unit(benchmark::kMicrosecond);

}  // namespace
