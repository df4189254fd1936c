/*
 * Checks what choosing a motorcycle model with impostaTipoMoto does to the global settings objects
 * and to their files. One call can rewrite analog inputs, fuel and oil thresholds, sprockets and
 * gear ratios, and for some models also the CAN, display, alarm and acquisition settings. The
 * tests read the results through the getters and, where saving matters, look for the key lines in
 * the file itself. Because the objects are shared, calls within a test build on each other: a
 * value that a model leaves alone is still the one from the call before, so the order of the calls
 * is part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>

#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/Edition.h"
#include "core/OpzioniSettings.h"
#include "core/VisualSettings.h"
#include "tests/support/GlobalVehicleTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

const std::string kFile = "/home/root/settings/conversionSettings.cfg";

class ImpostaTipoMotoTest : public GlobalVehicleTest {
 protected:
  // Compares one analog input as a whole; the number streamed after each check tells which input
  // failed.
  static void expectIngresso(int n, const char* nome, float minimo, float massimo) {
    const DatiCanaleAnalogico d = conversionSettings.canaleAnalogico(n);
    EXPECT_EQ(d.nome, nome) << n;
    EXPECT_FLOAT_EQ(d.minimo, minimo) << n;
    EXPECT_FLOAT_EQ(d.massimo, massimo) << n;
  }
  // Each pair is a direction flag followed by its threshold, fuel first and then oil.
  static void expectBenzinaOlio(bool vb, unsigned sb, bool vo, unsigned so) {
    const ConversionSettings& s = conversionSettings;
    EXPECT_EQ(s.isVersoBenzina(), vb);
    EXPECT_EQ(s.getSogliaBenzina(), sb);
    EXPECT_EQ(s.isVersoOlio(), vo);
    EXPECT_EQ(s.getSogliaOlio(), so);
  }
  static void expectPignoniCorone(unsigned p1, unsigned c1, unsigned p2, unsigned c2) {
    const ConversionSettings& s = conversionSettings;
    EXPECT_EQ(s.leggiVeloc1Pign(), p1);
    EXPECT_EQ(s.leggiVeloc1Coro(), c1);
    EXPECT_EQ(s.leggiVeloc2Pign(), p2);
    EXPECT_EQ(s.leggiVeloc2Coro(), c2);
  }
  // Taking the areas as a reference to an array of exactly four makes the compiler refuse a longer
  // list. The gear display, lowest rpm and speed unit are not parameters: they must be 0 for each
  // model checked here.
  static void expectVista(const VisualSettings& v, unsigned colore, unsigned rpmMax, unsigned tipoVel,
                          const unsigned (&aree)[4]) {
    EXPECT_EQ(v.getCambio(), 0u);
    EXPECT_EQ(v.getColoreSfondo(), colore);
    EXPECT_EQ(v.getRpmMax(), rpmMax);
    EXPECT_EQ(v.getRpmMin(), 0u);
    EXPECT_EQ(v.getTipoVel(), tipoVel);
    EXPECT_EQ(v.getUnitaVel(), 0u);
    for (int a = 1; a <= 4; ++a) EXPECT_EQ(v.getVisualItemArea(a), aree[a - 1]) << a;
  }
};

TEST_F(ImpostaTipoMotoTest, AnalogInputsThroughTheStore) {
  conversionSettings.setCanaleAnalogico(11, {"Lean", -45.5f, 45.5f});
  expectIngresso(11, "Lean", -45.5f, 45.5f);
  conversionSettings.salva();
  const std::string testo = readFile(kFile);
  // The line feed is part of the searched text, so a longer number such as 45.50 would not match.
  EXPECT_NE(testo.find("I,ANALOG11_MAX=45.5\n"), std::string::npos);
  EXPECT_NE(testo.find("I,ANALOG11_MIN=-45.5\n"), std::string::npos);
  EXPECT_NE(testo.find("I,ANALOG11_NAM=Lean\n"), std::string::npos);
  // A name edited on a PC loses its carriage return.
  writeFile(kFile, "I,ANALOG3_NAM=Shock\r\nI,ANALOG3_MAX=84.4\r\n");
  // The object works from values in memory, so the edited file has no effect until it is read
  // again.
  conversionSettings.ricarica();
  EXPECT_EQ(conversionSettings.canaleAnalogico(3).nome, "Shock");
  // Inputs outside 1..12 have no keys: nothing written, an empty record read.
  conversionSettings.setCanaleAnalogico(0, {"X", 1, 2});
  conversionSettings.setCanaleAnalogico(13, {"X", 1, 2});
  EXPECT_EQ(conversionSettings.canaleAnalogico(0).nome, "");
  EXPECT_EQ(conversionSettings.canaleAnalogico(13).nome, "");
}

TEST_F(ImpostaTipoMotoTest, SetUpsOfEveryFamily) {
  conversionSettings.impostaTipoMoto(14);
  EXPECT_EQ(conversionSettings.getTipoMoto(), 14u);
  expectIngresso(1, "TPS", 0, 804);
  expectIngresso(8, "TC", 0, 14614);
  expectBenzinaOlio(true, 412, true, 372);
  EXPECT_NE(readFile(kFile).find("I,TIPO_SENSORE_ACQUA=14\n"), std::string::npos);

  conversionSettings.impostaTipoMoto(17);
  expectIngresso(1, "TPS", 0, 512);
  expectBenzinaOlio(true, 112, false, 16);

  conversionSettings.impostaTipoMoto(41);
  expectIngresso(1, "TPS", 0, 1023);
  // This oil pair equals the one checked after model 17 just above, so a model put between the two
  // calls could change what is read here.
  EXPECT_FALSE(conversionSettings.isVersoOlio());
  EXPECT_EQ(conversionSettings.getSogliaOlio(), 16u);
  EXPECT_EQ(conversionSettings.leggiVeloc1Pign(), 1u);
  EXPECT_EQ(conversionSettings.leggiVeloc1Coro(), 1u);

  conversionSettings.impostaTipoMoto(57);
  expectBenzinaOlio(false, 85, true, 372);
  EXPECT_EQ(conversionSettings.leggiMotoreImpu(), 1u);
  EXPECT_EQ(conversionSettings.leggiVeloc1Impu(), 48u);
  EXPECT_EQ(conversionSettings.leggiVeloc2Impu(), 48u);

  conversionSettings.impostaTipoMoto(61);
  expectIngresso(1, "APS", 0, 512);
  expectIngresso(11, "Lean Angle", -450, 450);
  expectIngresso(12, "Pitch Angle", -450, 450);
  expectBenzinaOlio(false, 512, true, 512);

  conversionSettings.impostaTipoMoto(96);
  expectIngresso(1, "TPS", -19.76f, 575);
  expectBenzinaOlio(false, 187, true, 400);
  expectPignoniCorone(1, 1, 1, 1);
  EXPECT_FLOAT_EQ(conversionSettings.leggiVeloc1Circ(), 1950);
  EXPECT_FLOAT_EQ(conversionSettings.leggiVeloc2Circ(), 1980);
  // The CAN presets follow: the R7 reads its gear from the dashboard's input.
  EXPECT_EQ(canSettings.getTipoCanale(7), 1);
  EXPECT_FLOAT_EQ(canSettings.getSoglia(1), 0.611f);

  // A second model after 96 shows that the CAN channels are set again on a change of model and do
  // not stay as the first one left them.
  conversionSettings.impostaTipoMoto(44);
  EXPECT_EQ(canSettings.getTipoCanale(8), 10);
  EXPECT_EQ(canSettings.getNomeCanale(8), "AX");
}

TEST_F(ImpostaTipoMotoTest, OlderModelsAreStoredAsTheirFamily) {
  // Code 30 is replaced by 11 before anything is stored, so the getter, the name and the file all
  // show 11. Code 65, tested further down, is kept in the file as given.
  conversionSettings.impostaTipoMoto(30);
  EXPECT_EQ(conversionSettings.getTipoMoto(), 11u);
  EXPECT_EQ(ConversionSettings::nomeTipoMoto(conversionSettings.getTipoMoto()), "Honda");
  EXPECT_EQ(conversionSettings.leggiMotoreImpu(), 2u);
  EXPECT_EQ(conversionSettings.leggiVeloc1Impu(), 32u);
  const float rapporti[6] = {84.4293f, 79.4178f, 72.1336f, 64.1697f, 54.1524f, 42.0818f};
  for (int n = 1; n <= 6; ++n) EXPECT_FLOAT_EQ(conversionSettings.leggiGears(n), rapporti[n - 1]) << n;
  expectBenzinaOlio(true, 400, true, 513);
  EXPECT_EQ(conversionSettings.leggiVeloc1Pign(), 16u);
  EXPECT_EQ(conversionSettings.leggiVeloc1Coro(), 45u);
  EXPECT_NE(readFile(kFile).find("I,TIPO_SENSORE_ACQUA=11\n"), std::string::npos);

  const struct {
    int scelto;
    // The order matters: 53 must stay last, because the checks after the loop read the settings it
    // leaves behind.
    unsigned memorizzato;
  } casi[] = {{31, 9}, {32, 9}, {33, 13}, {34, 11}, {35, 8}, {53, 45}};
  for (const auto& c : casi) {
    conversionSettings.impostaTipoMoto(c.scelto);
    EXPECT_EQ(conversionSettings.getTipoMoto(), c.memorizzato) << c.scelto;
  }
  // The GMT94 team's R1 is an R1 2015 with the team's display and its inputs
  // (the display the data logger does not show).
  EXPECT_NE(readFile(kFile).find("I,GMT94=1\n"), std::string::npos);
  // The file holds 1 in both editions, while the getter answers 0 in the data logger, so the file
  // and the getter are checked separately.
  EXPECT_EQ(conversionSettings.getGmt94(), Edition::dataLogger ? 0u : 1u);
  expectIngresso(7, "APS", 0, 147);
  expectBenzinaOlio(true, 430, true, 372);
}

TEST_F(ImpostaTipoMotoTest, ACodeThePickersNeverOffer) {
  // A name and range that no set-up would give: finding them unchanged after the call shows that
  // the inputs were not rewritten.
  conversionSettings.setCanaleAnalogico(1, {"Mine", 1, 2});
  conversionSettings.impostaTipoMoto(65);
  EXPECT_EQ(conversionSettings.getTipoMoto(), 8u);
  EXPECT_EQ(conversionSettings.leggiTipoMoto(), 8u);
  expectIngresso(1, "Mine", 1, 2);
  // Stored as given, but not saved: model 8 has no set-up.
  EXPECT_FALSE(exists(kFile) && readFile(kFile).find("=65") != std::string::npos);
  // Only this explicit save brings 65 into the file. The getters answer 8 while the stored code
  // remains 65, so the two must not be taken for the same value.
  conversionSettings.salva();
  EXPECT_NE(readFile(kFile).find("I,TIPO_SENSORE_ACQUA=65\n"), std::string::npos);
}

TEST_F(ImpostaTipoMotoTest, TheDravokTeamSetUp) {
  // Code 21 selects the team's set-up but is stored as model 47, with a separate flag to tell it
  // from an ordinary 47.
  conversionSettings.impostaTipoMoto(21);
  EXPECT_EQ(conversionSettings.getTipoMoto(), 47u);
  EXPECT_EQ(conversionSettings.getDravok(), Edition::dataLogger ? 0u : 1u);
  expectIngresso(2, "Forcella", -21.8474f, 128.152f);
  expectIngresso(8, "10WC1TC", 0, 1023);
  EXPECT_EQ(conversionSettings.getCanaleTps(), 0u);
  EXPECT_EQ(conversionSettings.getCanaleLambda(), 4u);
  EXPECT_EQ(conversionSettings.getKawaPower(), 1);
  EXPECT_EQ(conversionSettings.getKawaTc(), 1);
  // Like the team flag, this getter depends on the edition: it is true only outside the data
  // logger.
  EXPECT_EQ(conversionSettings.isStechioAttiva(), !Edition::dataLogger);
  EXPECT_NE(readFile(kFile).find("I,DRAVOK=1\n"), std::string::npos);

  expectVista(visualSettingsPista, 0, 15000, 2, {22, 1, 22, 22});
  expectVista(visualSettingsStrada, 0, 14000, 2, {23, 21, 14, 15});
  // The one call also saves the display, alarm and acquisition settings, each in its own file; no
  // save is requested by the test.
  EXPECT_TRUE(exists("/home/root/settings/visualSettingsPista.cfg"));
  EXPECT_TRUE(exists("/home/root/settings/visualSettingsStrada.cfg"));

  // Channels the set-up does not use are put in one common state: no associated input, direction
  // 0, threshold 1000 and no LED effect.
  for (int c : {0, 8, 9, 10, 11}) {
    const AlarmChannel a = alarmSettings.getCanaleAllarme(c);
    EXPECT_EQ(a.canaleAssociato, 0u) << c;
    EXPECT_EQ(a.dirSoglia, 0u) << c;
    EXPECT_FLOAT_EQ(a.soglia, 1000) << c;
    EXPECT_FALSE(a.ledEffect) << c;
  }
  // Channels 1 to 7 all watch input 8 in direction 3, with thresholds that rise from 12400 to
  // 14000. Index c - 1 applies because channel 0 is not part of the series; only channel 1 has the
  // LED effect.
  const float soglie[7] = {12400, 12700, 13000, 13500, 13700, 13900, 14000};
  for (int c = 1; c <= 7; ++c) {
    const AlarmChannel a = alarmSettings.getCanaleAllarme(c);
    EXPECT_EQ(a.canaleAssociato, 8u) << c;
    EXPECT_EQ(a.dirSoglia, 3u) << c;
    EXPECT_FLOAT_EQ(a.soglia, soglie[c - 1]) << c;
    EXPECT_EQ(a.ledEffect, c == 1) << c;
  }
  EXPECT_EQ(alarmSettings.getLedPower(), 0u);
  EXPECT_EQ(alarmSettings.getModRpm(), 0u);
  EXPECT_FALSE(alarmSettings.getSingleLed());
  EXPECT_EQ(alarmSettings.getFuorigiri(), 1u);
  EXPECT_TRUE(exists("/home/root/settings/alarmSettings.cfg"));
  EXPECT_EQ(acquisitionSettings.getAcquisitionFrequency(), 100u);
  EXPECT_EQ(acquisitionSettings.getAutoStartCriteria(), 4u);
  EXPECT_TRUE(acquisitionSettings.getRecordingActive());
  EXPECT_TRUE(exists("/home/root/settings/acquisitionSettings.cfg"));

  // Any other model switches the team's display off again.
  conversionSettings.impostaTipoMoto(14);
  EXPECT_EQ(conversionSettings.getDravok(), 0u);
  EXPECT_NE(readFile(kFile).find("I,DRAVOK=0\n"), std::string::npos);
}

TEST_F(ImpostaTipoMotoTest, RaceScreensOfTheMectronikAndMotecModels) {
  const struct {
    int codice;
    unsigned tipoVel;
  } casi[] = {{59, 3}, {71, 3}, {91, 3}, {99, 3}, {89, 2}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.codice);
    // Values that differ from the expected 4 and 15000 are put in first. Without them, the second
    // and later models could pass on what the previous one had left in the shared objects.
    visualSettingsPista.setColoreSfondo(1);
    visualSettingsStrada.setRpmMax(9000);
    conversionSettings.impostaTipoMoto(c.codice);
    expectVista(visualSettingsPista, 4, 15000, c.tipoVel, {24, 2, 0, 1});
    expectVista(visualSettingsStrada, 4, 15000, c.tipoVel, {24, 2, 0, 1});
  }
  // The loop ends with 89, so these inputs and thresholds are that model's; changing the order of
  // the cases would change what is compared here.
  expectIngresso(9, "Spare freno ant", 0, 10.23f);
  expectBenzinaOlio(false, 1024, true, 1);

  conversionSettings.impostaTipoMoto(91);
  expectIngresso(9, "CUT LEVEL", 0, 102.3f);
  expectIngresso(12, "Virtual RPM", 0, 1023);
  conversionSettings.impostaTipoMoto(78);
  expectIngresso(7, "GAS", 0, 102.3f);
  expectIngresso(8, "Cut Level", 0, 1023);

  // The test bike: only the gear display and area 4, and no save.
  visualSettingsPista.setCambio(1);
  writeFile(kFile, "");
  conversionSettings.impostaTipoMoto(50);
  EXPECT_EQ(visualSettingsPista.getCambio(), 0u);
  EXPECT_EQ(visualSettingsStrada.getVisualItemArea(4), 35u);
  EXPECT_EQ(visualSettingsPista.getVisualItemArea(4), 35u);
  // The file was emptied before the call, so finding it still empty proves that model 50 did not
  // save.
  EXPECT_EQ(readFile(kFile), "");
}

TEST_F(ImpostaTipoMotoTest, NamesInTheRidersLanguage) {
  conversionSettings.impostaTipoMoto(19);
  expectIngresso(2, "Forcella", 0, 204.6f);
  expectIngresso(3, "Mono", 0, 84.4f);
  opzioniSettings.setLanguage(1);
  // The names are chosen while the set-up runs, so the same model is set again after the language
  // changes. Only the text differs: the ranges 204.6 and 84.4 stay the same.
  conversionSettings.impostaTipoMoto(19);
  expectIngresso(2, "Fork", 0, 204.6f);
  expectIngresso(3, "Shock", 0, 84.4f);
  expectIngresso(8, "DtcTOT", 0, 100);
  conversionSettings.impostaTipoMoto(37);
  expectIngresso(4, "Brake", 0, 1023);
  expectIngresso(8, "TC CUT", 0, 401.17648f);
}

TEST_F(ImpostaTipoMotoTest, AModelWithoutASetUpKeepsTheInputs) {
  // Model 71 fills the inputs first, so that the test can tell what a later model without a set-up
  // keeps from what it resets. Choosing 8 puts the circumference back from 2000 to 1950 and clears
  // the flags, but inputs 1 and 12 are still those of 71.
  conversionSettings.impostaTipoMoto(71);
  conversionSettings.setVeloc1Circ(2000);
  conversionSettings.setGmt94(true);
  conversionSettings.setYec(true);
  conversionSettings.impostaTipoMoto(8);
  EXPECT_FLOAT_EQ(conversionSettings.leggiVeloc1Circ(), 1950);
  EXPECT_FLOAT_EQ(conversionSettings.leggiVeloc2Circ(), 1980);
  EXPECT_EQ(conversionSettings.getDravok(), 0u);
  EXPECT_EQ(conversionSettings.getGmt94(), 0u);
  EXPECT_EQ(conversionSettings.getYec(), 0u);
  expectIngresso(1, "TPS", -10, 92.3f);
  expectIngresso(12, "Virtual RPM", 0, 1023);
}

}  // namespace
