#pragma once

#include <QDir>
#include <string>

#include "core/Paths.h"
#include "tests/support/RootTest.h"
#include "vehicle/ConversionSettings.h"

// Vehicle settings built on a settings file of a given text, in a root folder
// of the test's own that has its settings folder.
class ConversionFileTest : public RootTest {
 protected:
  static constexpr const char* kFile = "/home/root/settings/conversionSettings.cfg";

  void SetUp() override {
    RootTest::SetUp();
    QDir().mkpath(QString::fromStdString(root() + "/home/root/settings"));
  }

  ConversionSettings conFile(const std::string& text) {
    writeFile(kFile, text);
    return senzaFile();
  }
  static ConversionSettings senzaFile() {
    return ConversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
  }
  ConversionSettings modello(unsigned codice, const std::string& altro = "") {
    return conFile("I,TIPO_SENSORE_ACQUA=" + std::to_string(codice) + "\n" + altro);
  }
  // The text of the file after a save.
  std::string salvato(ConversionSettings& settings) {
    settings.salva();
    return readFile(kFile);
  }
};

// Sensor table A of ten points at 0, 113.67, ... 1023.
inline const std::string kTabellaA =
    "0,SENSOR_A=0\n1,SENSOR_A=10\n2,SENSOR_A=30\n3,SENSOR_A=60\n4,SENSOR_A=100\n"
    "5,SENSOR_A=150\n6,SENSOR_A=210\n7,SENSOR_A=280\n8,SENSOR_A=360\n9,SENSOR_A=450\n";
