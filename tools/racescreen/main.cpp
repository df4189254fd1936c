// Renders the race screen offscreen in each style to PNG files, for looking
// at it: racescreen FOLDER [STYLE...]. A still ride on a fresh root folder:
// engine at 9500, 187 km/h, a lap running, GPS at four bars, recording.
#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <cstdio>

#include "core/AcquisitionSettings.h"
#include "core/VisualSettings.h"
#include "display/RaceWidgetQuor.h"
#include "tests/support/FakeCockpit.h"
#include "ui/GuiController.h"

int main(int argc, char** argv) {
  // The QApplication constructor picks the platform plugin, so the variable has to be set before
  // it runs; with "offscreen" the tool needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: racescreen FOLDER [STYLE...]\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  QList<int> styles;
  // toInt gives 0 for an argument that is not a number, so such an argument renders style 0.
  for (int i = 2; i < argc; ++i) styles << QString(argv[i]).toInt();
  if (styles.isEmpty()) styles = {0, 1, 2, 3, 4, 5, 6, 7};

  QStackedWidget stack;
  stack.setFixedSize(800, 480);
  FakeCockpit cockpit(&stack);
  GuiController controller(&stack, &cockpit);
  cockpit.valoriCanale = {{8, 9500.0f}, {11, 88.0f}, {14, 13.4f}};
  cockpit.tempoCronometro = Time(0, 1, 23, 450);
  cockpit.contatori.setContA(73.2f);
  acquisitionSettings.setRecordingActive(true);
  std::int64_t now = 0;
  // The widget's clock reads now by reference: time stands still for it except where the loop
  // moves it on.
  auto* race = new RaceWidgetQuor(&controller, &cockpit, nullptr, &stack, [&now] { return now; });
  stack.addWidget(race);
  stack.show();
  race->setTrackName("Mugello");
  race->setGpsStrength(4);
  race->setGpsScollegato(true);
  race->setRecording(true);
  race->mostraStartup(false);

  for (int style : styles) {
    visualSettingsPista.setColoreSfondo(unsigned(style));
    race->aggiornaSfondo();
    race->setSpeed(187);
    // The first style is drawn at 1000 and, with the default list, the eighth at 8000.
    now += 1000;
    race->updateDisplayAreas(&cockpit, SensorDataPacket(), Time(14, 5, 0));
    // Delivers the events still queued by the calls above, so that the grab shows this style's
    // state.
    app.processEvents();
    const QString file = QString("%1/race_style%2.png").arg(folder).arg(style);
    // The first failed write ends the run with 1, keeping the pictures already written; a missing
    // folder argument gives 2.
    if (!stack.grab().save(file)) {
      std::fprintf(stderr, "racescreen: cannot write %s\n", qPrintable(file));
      return 1;
    }
    std::printf("%s\n", qPrintable(file));
  }
  return 0;
}
