// The data logger's cost per second of recording at 100 Hz: ten packets and
// their thousand milliseconds, each through the channel table and out as
// sample lines flushed to a file. Without CAN, and with a full CAN list (all
// 128 channels logged, spread over the four rates, a record with every
// channel each millisecond), called directly in one thread. The CPU time per
// iteration over the second it records is the share of one core the logger
// takes (core_%); logger_thread measures it in its own thread, in real time.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <string>
#include <vector>

#include "acquisition/DataLogger.h"
#include "bench/support/LoggerFeed.h"
#include "bench/support/Measure.h"
#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/Paths.h"

namespace {

std::vector<DatiTempoT*>* recordCan(std::uint32_t da, std::uint32_t a) {
  auto* lista = new std::vector<DatiTempoT*>;
  for (std::uint32_t m = da; m <= a; ++m) {
    auto* record = new DatiTempoT(m);
    for (int c = 8; c <= 135; ++c) record->inserisci(c, static_cast<int>(1000 + c + m % 97));
    lista->push_back(record);
  }
  return lista;
}

void registra(benchmark::State& state, bool can) {
  // The logger's sync timer wants an application object.
  static int argc = 1;
  static char nome[] = "bench_data_logger";
  static char* argv[] = {nome, nullptr};
  static QCoreApplication app(argc, argv);
  QDir().mkpath(QString::fromStdString(PATH_DATI_DIR.str()));
  QDir().mkpath(QString::fromStdString(PATH_SETTINGS_DIR.str()));
  canSettings = CanSettings(PATH_SETTINGS_DIR + "canSettings.cfg");
  for (int c = 8; c <= 135; ++c) {
    canSettings.setTipoCanale(c, can ? 9 : 0);
    canSettings.setFrequenza(c, 1 + c % 4);
  }
  acquisitionSettings.setAcquisitionFrequency(100);
  DataLogger logger;
  logger.inizializzaDatalogger();
  logger.setTrack(std::string("Banco"));
  logger.startSession();
  std::uint32_t t = 1000099;
  std::int64_t byte = 0;
  QObject::connect(&logger, &DataLogger::bytesScritti, [&](int n) { byte += n + 1; });
  std::vector<std::vector<DatiTempoT*>*> gruppi(10);
  double cpuSeconds = 0;
  for (auto _ : state) {
    // The CAN manager builds the records: not the logger's cost.
    state.PauseTiming();
    for (int i = 0; i < 10; ++i) gruppi[i] = can ? recordCan(t + 100 * i - 99, t + 100 * i) : nullptr;
    state.ResumeTiming();
    const double cpu = Measure::threadCpuSeconds();
    for (int i = 0; i < 10; ++i, t += 100) logger.aggiungiDati(gruppi[i], LoggerFeed::packet(t));
    cpuSeconds += Measure::threadCpuSeconds() - cpu;
    if (byte > 200 * 1000 * 1000) {
      // Keeps the disk use bounded: the file starts again.
      state.PauseTiming();
      const std::string aperto = logger.fileAperto();
      logger.chiudiDatalogger();
      ::unlink(aperto.c_str());
      logger.setTrack(std::string("Banco"));
      logger.startSession();
      byte = 0;
      state.ResumeTiming();
    }
  }
  // CPU seconds per recorded second, as a percentage.
  state.counters["core_%"] = 100 * cpuSeconds / static_cast<double>(state.iterations());
  logger.chiudiDatalogger();
}

void BM_UnSecondoSenzaCan(benchmark::State& state) { registra(state, false); }
void BM_UnSecondoListaCanPiena(benchmark::State& state) { registra(state, true); }

BENCHMARK(BM_UnSecondoSenzaCan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnSecondoListaCanPiena)->Unit(benchmark::kMillisecond);

}  // namespace
