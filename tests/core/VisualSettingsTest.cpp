#include <gtest/gtest.h>
#include <functional>
#include <vector>

#include "core/Edition.h"
#include "core/Paths.h"
#include "core/VisualSettings.h"
#include "tests/core/SettingsKeys.h"
#include "tests/support/RootTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

const char* const kFile = "/home/root/settings/visualSettingsPista.cfg";

class VisualSettingsTest : public RootTest {
 protected:
  void TearDown() override {
    conversionSettings.setTipoMoto(8);
    RootTest::TearDown();
  }
  VisualSettings withFile(const std::string& text) {
    writeFile(kFile, text);
    return VisualSettings(PATH_SETTINGS_DIR + "visualSettingsPista.cfg");
  }
};

TEST_F(VisualSettingsTest, DefaultsWithoutAFile) {
  const VisualSettings visual(PATH_SETTINGS_DIR + "visualSettingsPista.cfg");
  EXPECT_EQ(visual.store().entries().size(), 61u);
  EXPECT_EQ(visual.getTipoVel(), 1u);
  EXPECT_EQ(visual.getUnitaVel(), 0u);
  EXPECT_EQ(visual.getRpmMin(), 0u);
  EXPECT_EQ(visual.getRpmMax(), 15000u);
  EXPECT_EQ(visual.getVisualItemArea(1), 24u);
  EXPECT_EQ(visual.getVisualItemArea(2), 21u);
  EXPECT_EQ(visual.getVisualItemArea(3), 0u);
  EXPECT_EQ(visual.getVisualItemArea(4), 10u);
  EXPECT_FALSE(visual.isPaginabox());
  for (int page = 0; page < 4; ++page)
    for (int cell = 0; cell < 12; ++cell) EXPECT_EQ(visual.getSceltaPagina(page, cell), 22u);
  EXPECT_FALSE(exists(kFile));
}

TEST_F(VisualSettingsTest, EveryKeyHasItsTypeAndDefault) {
  using T = SettingType;
  std::vector<SettingsKey> keys = {
      {"tipoVel", T::UInt, "1"},
      {"unitaVel", T::UInt, "0"},
      {"rpmMin", T::Int, "0"},
      {"rpmMax", T::Int, "15000"},
      {"visualItem_area1", T::UInt, "24"},
      {"visualItem_area2", T::UInt, "21"},
      {"visualItem_area3", T::UInt, "0"},
      {"visualItem_area4", T::UInt, "10"},
      {"coloreSfondo", T::UInt, "0"},
      {"cambio", T::Int, "0"},
      {"paginabox", T::Int, "0"},
      {"predictiveMode", T::Int, "0"},
      {"predictiveReference", T::Int, "0"},
  };
  for (int page = 0; page < 4; ++page)
    for (int cell = 0; cell < 12; ++cell)
      keys.push_back(
          {"sceltaPagina-" + std::to_string(page) + "-" + std::to_string(cell) + "-", T::UInt, "22"});
  VisualSettings visual = withFile("rpmMax=9000\nsceltaPagina-2-5-=3\n");
  visual.restoreDefaults();
  expectKeys(visual.store(), keys);
}

// Each setter writes its own key and the getter answers the new value.
TEST_F(VisualSettingsTest, EverySetterWritesItsOwnKey) {
  using V = VisualSettings;
  const struct {
    const char* key;
    unsigned value;
    std::function<void(V&)> set;
    std::function<unsigned(const V&)> get;
  } cases[] = {
      {"tipoVel", 3, [](V& v) { v.setTipoVel(3); }, &V::getTipoVel},
      {"unitaVel", 2, [](V& v) { v.setUnitaVel(2); }, &V::getUnitaVel},
      {"rpmMin", 4000, [](V& v) { v.setRpmMin(4000); }, &V::getRpmMin},
      {"rpmMax", 18000, [](V& v) { v.setRpmMax(18000); }, &V::getRpmMax},
      {"coloreSfondo", 5, [](V& v) { v.setColoreSfondo(5); }, &V::getColoreSfondo},
      {"cambio", 1, [](V& v) { v.setCambio(1); }, &V::getCambio},
      {"predictiveMode", 1, [](V& v) { v.setPredictiveMode(1); },
       [](const V& v) { return static_cast<unsigned>(v.getPredictiveMode()); }},
      {"predictiveReference", 1, [](V& v) { v.setPredictiveReference(1); },
       [](const V& v) { return static_cast<unsigned>(v.getPredictiveReference()); }},
      {"visualItem_area1", 101, [](V& v) { v.setVisualItemArea(101, 1); },
       [](const V& v) { return v.getVisualItemArea(1); }},
      {"visualItem_area2", 102, [](V& v) { v.setVisualItemArea(102, 2); },
       [](const V& v) { return v.getVisualItemArea(2); }},
      {"visualItem_area4", 104, [](V& v) { v.setVisualItemArea(104, 4); },
       [](const V& v) { return v.getVisualItemArea(4); }},
      {"sceltaPagina-2-7-", 60, [](V& v) { v.setSceltaPagina(2, 7, 60); },
       [](const V& v) { return v.getSceltaPagina(2, 7); }},
      {"paginabox", 3, [](V& v) { v.setPaginabox(3); }, &V::getPaginabox},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    VisualSettings visual = withFile("");
    SettingsStore expected = visual.store();
    expected.setUInt(c.key, c.value);
    c.set(visual);
    EXPECT_EQ(c.get(visual), c.value);
    EXPECT_EQ(visual.store().toText(), expected.toText());
  }
}

TEST_F(VisualSettingsTest, StoredValuesAreCorrectedWhenRead) {
  const struct {
    const char* line;
    unsigned (VisualSettings::*getter)() const;
    unsigned expected;
  } cases[] = {
      {"rpmMax=25000\n", &VisualSettings::getRpmMax, 15000},
      {"rpmMax=20000\n", &VisualSettings::getRpmMax, 20000},
      {"rpmMax=-1\n", &VisualSettings::getRpmMax, 15000},
      {"rpmMin=20001\n", &VisualSettings::getRpmMin, 0},
      {"rpmMin=20000\n", &VisualSettings::getRpmMin, 20000},
      {"tipoVel=5\n", &VisualSettings::getTipoVel, 1},
      {"tipoVel=4\n", &VisualSettings::getTipoVel2, 4},
      {"unitaVel=4\n", &VisualSettings::getUnitaVel, 0},
      {"unitaVel=3\n", &VisualSettings::getUnitaVel, 3},
      {"coloreSfondo=8\n", &VisualSettings::getColoreSfondo, 0},
      // The Bluetooth-only edition has six styles: the two others read as the first.
      {"coloreSfondo=7\n", &VisualSettings::getColoreSfondo, Edition::bluetoothOnly ? 0u : 7u},
      {"coloreSfondo=6\n", &VisualSettings::getColoreSfondo, Edition::bluetoothOnly ? 0u : 6u},
      {"coloreSfondo=5\n", &VisualSettings::getColoreSfondo, 5},
      {"cambio=3\n", &VisualSettings::getCambio, 0},
      {"cambio=2\n", &VisualSettings::getCambio, 2},
      {"paginabox=9\n", &VisualSettings::getPaginabox, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const VisualSettings visual = withFile(c.line);
    EXPECT_EQ((visual.*c.getter)(), c.expected);
  }
  const VisualSettings areas = withFile("visualItem_area3=167\nvisualItem_area4=166\n");
  EXPECT_EQ(areas.getVisualItemArea(3), 0u);
  EXPECT_EQ(areas.getVisualItemArea(4), 166u);
}

TEST_F(VisualSettingsTest, PredictiveOptionsAnswerOnlyZeroOrOne) {
  const struct {
    const char* text;
    int mode, reference;
  } cases[] = {
      {"predictiveMode=1\npredictiveReference=1\n", 1, 1},
      {"predictiveMode=2\npredictiveReference=-1\n", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const VisualSettings visual = withFile(c.text);
    EXPECT_EQ(visual.getPredictiveMode(), c.mode);
    EXPECT_EQ(visual.getPredictiveReference(), c.reference);
  }
}

TEST_F(VisualSettingsTest, AreaNumbersOutsideTwoToFourReadAreaOne) {
  const VisualSettings visual = withFile("visualItem_area1=30\n");
  for (int area : {0, 1, 5, 7, -1}) EXPECT_EQ(visual.getVisualItemArea(area), 30u) << area;
}

TEST_F(VisualSettingsTest, TwoModelsForceBackgroundStyleFour) {
  const VisualSettings visual = withFile("coloreSfondo=6\n");
  const unsigned tech = Edition::bluetoothOnly ? 0 : 6;
  const struct { unsigned model, style; } cases[] = {{8, tech}, {68, 4}, {89, 4}, {90, tech}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    // The style follows a model change at once, with no refresh.
    conversionSettings.setTipoMoto(c.model);
    EXPECT_EQ(visual.getColoreSfondo(), c.style);
  }
}

TEST_F(VisualSettingsTest, SettersWriteTheirKeyAndRefresh) {
  VisualSettings visual = withFile("");
  visual.setVisualItemArea(30, 3);
  visual.setSceltaPagina(3, 11, 40);
  visual.setRpmMax(21000);
  visual.setPredictiveMode(1);
  EXPECT_EQ(visual.getVisualItemArea(3), 30u);
  EXPECT_EQ(visual.store().getUInt("visualItem_area3"), 30u);
  EXPECT_EQ(visual.getSceltaPagina(3, 11), 40u);
  EXPECT_EQ(visual.store().getUInt("sceltaPagina-3-11-"), 40u);
  EXPECT_EQ(visual.getRpmMax(), 15000u);
  EXPECT_EQ(visual.getPredictiveMode(), 1);
  visual.setPaginabox(2);
  EXPECT_TRUE(visual.isPaginabox());
  EXPECT_EQ(visual.getPaginabox(), 2u);
  visual.setPaginaboxFlag(0);
  EXPECT_FALSE(visual.isPaginabox());
  EXPECT_EQ(visual.store().getInt("paginabox"), 0);
  // Cells and areas that do not exist are neither read nor written.
  visual.setVisualItemArea(5, 5);
  visual.setSceltaPagina(4, 0, 1);
  visual.setSceltaPagina(0, 12, 1);
  EXPECT_EQ(visual.getSceltaPagina(4, 0), 22u);
  EXPECT_EQ(visual.getSceltaPagina(0, -1), 22u);
  EXPECT_EQ(visual.store().entries().size(), 61u);
  EXPECT_EQ(readFile(kFile), "");
}

TEST_F(VisualSettingsTest, ReloadAndRestoreDefaultsRefresh) {
  VisualSettings visual = withFile("unitaVel=1\n");
  writeFile(kFile, "unitaVel=2\n");
  visual.reload();
  EXPECT_EQ(visual.getUnitaVel(), 2u);
  visual.restoreDefaults();
  EXPECT_EQ(visual.getUnitaVel(), 0u);
}

TEST_F(VisualSettingsTest, FileRoundTripsByteExact) {
  const std::string fixture = testData("visualSettings.cfg");
  ASSERT_FALSE(fixture.empty());
  VisualSettings visual = withFile(fixture);
  EXPECT_EQ(visual.getSceltaPagina(0, 0), 0u);
  EXPECT_EQ(visual.getSceltaPagina(1, 10), 40u);
  EXPECT_EQ(visual.getSceltaPagina(3, 11), 166u);
  EXPECT_EQ(visual.getRpmMax(), 16000u);
  writeFile(kFile, "");
  visual.save();
  EXPECT_EQ(readFile(kFile), fixture);
}

TEST_F(VisualSettingsTest, AssignmentTakesStorePathAndCache) {
  VisualSettings global = withFile("");
  const VisualSettings imported = withFile(testData("visualSettings.cfg"));
  global = imported;
  EXPECT_EQ(global.path(), imported.path());
  EXPECT_EQ(global.store().toText(), imported.store().toText());
  EXPECT_EQ(global.getUnitaVel(), 2u);
  EXPECT_EQ(global.getTipoVel(), 4u);
  EXPECT_EQ(global.getSceltaPagina(1, 10), 40u);
  EXPECT_TRUE(global.isPaginabox());
}

}  // namespace
