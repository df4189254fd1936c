// The main of benchmarks that draw widgets: an application object on the
// offscreen platform, and the settings folder of the process's root.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include "platform/RootFolder.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QDir().mkpath(QString::fromStdString(RootFolder::resolve("/home/root/settings")));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
