// The main of benchmarks that need Qt's event loop (the CAN manager's poll
// and the virtual bus): an application object, and the settings folder of
// the process's root.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>

#include "platform/RootFolder.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QDir().mkpath(QString::fromStdString(RootFolder::resolve("/home/root/settings")));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
