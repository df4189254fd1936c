/*
 * Checks the text lines that carry the device's settings to a PC and back. A line is built from
 * the settings objects, turned by rispedita into what the PC returns, often changed in one field,
 * then handed to a reader, directly or through importa. The outcome is read from the global
 * settings objects, from the saved files or from the log. Those objects are shared state that the
 * readers overwrite, so a line has to be built before the values it should carry are changed. Some
 * expected values depend on the Edition the test is built for.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/DataFileManager.h"
#include "acquisition/SettingsTransfer.h"
#include "core/Edition.h"
#include "core/ModalitaGlobale.h"
#include "core/OpzioniSettings.h"
#include "net/CableThread.h"
#include "net/SettingsLines.h"
#include "tests/net/PcLinkFixture.h"
#include "tests/support/LogCapture.h"
#include "vehicle/TpmsSwitch.h"

namespace {

// Index 0 is the prefix, so value n sits at index n. What follows the last comma is a part too:
// "P,1,\n" gives three parts, the last one the bare line end. The field counts and cut positions
// in the tests below include it.
QList<QByteArray> campi(const QByteArray& riga) { return riga.split(','); }

// The line the PC application writes back for a line it read: the same,
// but the acquisition line has no tpms_attivo field and ends at
// mostraSessioni, and the CAN table goes one channel a line, its gear
// thresholds on a line of their own.
std::vector<QByteArray> rispedita(const QByteArray& riga) {
  // Indexes 0 to 34 stay, 35 (tpms_attivo) goes, and 36 to 40 move down by one. A field the device
  // sends at 39 is therefore at 38 in the PC's line, while those below 35 keep their place.
  if (riga.startsWith(SettingsLines::kAcquisizione)) {
    QList<QByteArray> c = campi(riga);
    c = c.mid(0, 35) + c.mid(36, 5);
    return {c.join(',') + ",\n"};
  }
  if (!riga.startsWith(SettingsLines::kCan)) return {riga};
  // Split at the semicolons, part 0 is the prefix and part n holds channel n-1, already starting
  // with its own number. The part after the last channel starts with ",M" and holds the gear
  // thresholds.
  std::vector<QByteArray> righe;
  const QList<QByteArray> parti = riga.trimmed().split(';');
  for (int n = 1; n <= CanSettings::kNumeroCanali; ++n)
    righe.push_back(QByteArray(SettingsLines::kCan) + ',' + parti[n] + '\n');
  // Only the two characters ",M" are cut. The comma behind them stays and separates the new prefix
  // from the first threshold.
  QByteArray marce = parti[CanSettings::kNumeroCanali + 1];
  righe.push_back(QByteArray(SettingsLines::kMarce) + marce.mid(QByteArray(",M").size()) + '\n');
  return righe;
}

// Hands a line to the reader its prefix names and returns that reader's verdict. The prefixes are
// tried in table order and the first match decides; a line with no known prefix gives false, the
// same as a refused one.
bool importa(const QByteArray& riga) {
  struct Lettore {
    const char* prefisso;
    bool (*importa)(const QByteArray&);
  };
  const Lettore lettori[] = {{SettingsLines::kOpzioni, SettingsLines::importaOpzioni},
                             {SettingsLines::kVisualPista, SettingsLines::importaVisualPista},
                             {SettingsLines::kVisualStrada, SettingsLines::importaVisualStrada},
                             {SettingsLines::kAcquisizione, SettingsLines::importaAcquisizione},
                             {SettingsLines::kAllarmi, SettingsLines::importaAllarmi},
                             {SettingsLines::kConversione, SettingsLines::importaConversione},
                             {SettingsLines::kCan, SettingsLines::importaCan},
                             {SettingsLines::kMarce, SettingsLines::importaMarce},
                             {SettingsLines::kSbk, SettingsLines::importaSbk}};
  for (const Lettore& l : lettori)
    if (riga.startsWith(l.prefisso)) return l.importa(riga);
  return false;
}

// Gives the tests the full set of lines as the device sends them, and a set of stored values that
// differ from the defaults. Without the latter, a reader that ignored a field could go unnoticed,
// the default being there already.
class SettingsLinesTest : public PcLinkTest {
 protected:
  std::vector<QByteArray> righe() { return SettingsLines::righe(&dati_, "BRASK 10.1", "12-3", true); }
  // Values away from the defaults in every class, each one the lines carry exactly.
  void valoriDiProva() {
    opzioniSettings.setContrast(5);
    opzioniSettings.setFuso(-3);
    opzioniSettings.setTempoSms(12);
    if (Edition::dataLogger)
      for (const auto set : {&OpzioniSettings::setTastoUpLungo, &OpzioniSettings::setTastoUpCorto,
                             &OpzioniSettings::setTastoDnLungo})
        (opzioniSettings.*set)(6);
    opzioniSettings.save();
    visualSettingsPista.setRpmMax(14500);
    visualSettingsPista.setSceltaPagina(2, 7, 31);
    visualSettingsPista.setPredictiveMode(1);
    visualSettingsPista.save();
    visualSettingsStrada.setUnitaVel(1);
    visualSettingsStrada.save();
    acquisitionSettings.setAcquisitionFrequency(100);
    acquisitionSettings.setNomeRete("Box 7");
    acquisitionSettings.setPrefisso("Gara");
    acquisitionSettings.setNomeBt(" AA:BB:CC:DD:EE:FF");
    acquisitionSettings.setPassword("wifi-secret");
    acquisitionSettings.setPasswordHot("hot-secret");
    acquisitionSettings.setPasswordLaps("laps-secret");
    acquisitionSettings.setId1CodeSet("1234567", 2);
    acquisitionSettings.setHotspot(1);
    acquisitionSettings.setTipoFasciaBT(2);
    // The data logger's fixed readers go out as their constants: its file
    // holds them already, so that what comes back is what was there.
    if (Edition::dataLogger) {
      acquisitionSettings.setMostraSessioni(true);
      acquisitionSettings.setRecordingActive(true);
    }
    acquisitionSettings.save();
    AlarmChannel allarme;
    allarme.canaleAssociato = 9;
    // The fractions used here are halves and quarters (105.5, 150.25, 1.75, -2.5), which a float
    // holds exactly. Printing and reading them back gives the same number, so a comparison byte
    // for byte is possible; 0.1 would carry a rounding error.
    allarme.soglia = 105.5f;
    allarme.dirSoglia = 2;
    allarme.ledEffect = true;
    alarmSettings.setCanaleAllarme(30, allarme);
    alarmSettings.setLedPower(1);
    alarmSettings.save();
    // Its own name for analog 5 (the line's reader has one of its own).
    conversionSettings.setLambdaInterna(Edition::dataLogger);
    // With the internal lambda on, the conversion reader sets analog 5 to "Lambda int." from 8 to
    // 22 whatever the line says. Storing those same values beforehand keeps the round trip free of
    // changes; another name or range would be replaced on the way back.
    if (Edition::dataLogger) {
      conversionSettings.setStechioAttiva(false);
      conversionSettings.setCanaleAnalogico(5, DatiCanaleAnalogico{"Lambda int.", 8.0f, 22.0f});
    }
    conversionSettings.setCanaleAnalogico(3, DatiCanaleAnalogico{"Olio", 0.5f, 150.25f});
    // Decimals are indexed from 0 and analog channels from 1: index 4 here belongs to analog 5,
    // not to the channel named on the line above.
    conversionSettings.setDecimali(4, 2);
    conversionSettings.setDecimali(12 + 100, 3);
    conversionSettings.setGears(3, 1.75f);
    conversionSettings.setVeloc1Coro(42);
    conversionSettings.setTabellaSensore(1, 4, 3.5f);
    conversionSettings.salva();
    canSettings.setNomeCanale(20, "Pressione");
    canSettings.setIndirizzo(20, "1280");
    canSettings.setMinimo(20, -2.5f);
    canSettings.setSoglia(3, 2.25f);
    canSettings.salva();
    // Gear 4 and LED 6 are value 7 * 3 + 5 = 26 counted from 0, so field 27 of the shift lights
    // line.
    sbkSettings.setGearLed(4, 6, 11750);
    sbkSettings.save();
  }

  DataFileManager dati_;
};

// Two comparisons are needed. Equal lines show that the settings in memory came through; equal
// files show that what the readers saved is the same as well. Both references are taken before the
// first import, since each import rewrites the shared settings.
TEST_F(SettingsLinesTest, EveryClassReadAndWrittenBackIsByteIdentical) {
  valoriDiProva();
  const std::vector<QByteArray> lette = righe();
  ASSERT_EQ(lette.size(), 8u);
  const std::string prima = fileSettaggi();
  // Eight lines go out but more come back: the CAN line alone returns as one line for each channel
  // and one for the gear thresholds.
  for (const QByteArray& riga : lette)
    for (const QByteArray& indietro : rispedita(riga))
      EXPECT_TRUE(importa(indietro)) << indietro.left(40).data();
  EXPECT_EQ(righe(), lette);
  EXPECT_EQ(fileSettaggi(), prima);
}

// The PC's vehicle line sets the model again, which switches off every user
// CAN channel the model has no preset for: with the tyre sensors on, their
// channels come back for the model the line carries, and are written.
TEST_F(SettingsLinesTest, TheVehicleLineKeepsTheTyreSensorsChannelsOfItsModel) {
  const struct {
    const char* what;
    const char* modello;
    const char* indirizzo;
    int linea;
  } cases[] = {
      {"the same model", "14", "1688", 2}, {"model 71", "71", "223", 1}, {"back to 14", "14", "1688", 2}};
  impostaTipoMotoSenzaSeguito(14);
  TpmsSwitch().imposta(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The line is built again for each case from the device's present state, so that only field
    // 57, the model, differs from it. The cases build on each other: the sensors are switched on
    // once, and the last case has to replace the channels of model 71 with those of 14.
    QList<QByteArray> campo = campi(SettingsLines::fraseConversione());
    campo[57] = c.modello;
    ASSERT_TRUE(SettingsLines::importaConversione(campo.join(',')));
    if constexpr (Edition::bluetoothOnly) {
      EXPECT_EQ(canSettings.getTipoCanale(130), 9);
      EXPECT_EQ(canSettings.getIndirizzo(130), c.indirizzo);
      EXPECT_EQ(canSettings.getLineaCan(130), c.linea);
      // The getters above show only what is in memory. The saved file must hold the channel too,
      // with the address of the model just imported.
      EXPECT_NE(readFile("/home/root/settings/canSettings.cfg")
                    .find(std::string("canale130=9,FrontPress,1,0.013760,-0.013760,0,") + c.indirizzo + ","),
                std::string::npos);
    } else {
      EXPECT_EQ(canSettings.getTipoCanale(130), 0) << "the board's packet carries the sensors";
    }
  }
}

TEST_F(SettingsLinesTest, TheLayoutsFieldByField) {
  // The counts follow campi: the options line's 11 parts are the prefix, nine values and the line
  // end. A field added to or removed from a line moves those behind it, and with them the fixed
  // indexes used by the other tests and by rispedita.
  const struct {
    const char* what;
    QByteArray riga;
    int campi;  // the prefix and the part after the last comma included
    QByteArray fine;
  } casi[] = {
      {"options", SettingsLines::fraseOpzioni(), 11, ",\n"},
      {"track display", SettingsLines::fraseVisualPista(), 63, ",\n"},
      {"road display", SettingsLines::fraseVisualStrada(), 63, ",\n"},
      {"acquisition", SettingsLines::fraseAcquisizione(&dati_, "BRASK 10.1", "12-3"), 47, ",12-3,1,0,\n"},
      {"alarms", SettingsLines::fraseAllarmi(), 186, ",\n"},
      {"conversion", SettingsLines::fraseConversione(), 322, ", \n"},
      {"shift lights", SettingsLines::fraseSbk(), 45, ",0,\n"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(campi(c.riga).size(), c.campi);
    EXPECT_TRUE(c.riga.endsWith(c.fine)) << c.riga.right(30).data();
    // What the PC writes back must pass the cable's line buffer.
    for (const QByteArray& indietro : rispedita(c.riga)) EXPECT_LE(indietro.size(), CableThread::kBufferMax);
  }
  const QByteArray can = SettingsLines::fraseCan();
  EXPECT_TRUE(can.startsWith("CanWifiSettings;0,"));
  // One semicolon follows the prefix, one each channel and one the gear thresholds, hence the 2 on
  // top of the channel count.
  EXPECT_EQ(can.count(';'), CanSettings::kNumeroCanali + 2);
  // The search starts at the semicolon before ",M," and the + 1 steps over it. The text then
  // begins with a comma, so the first part is empty, the second is "M" and the thresholds follow.
  EXPECT_EQ(campi(can.mid(can.indexOf(";,M,") + 1)).size(), 1 + 1 + CanSettings::kNumeroSoglie);
  EXPECT_TRUE(can.endsWith(";\n"));
}

TEST_F(SettingsLinesTest, SecretsGoOutAsThePlaceholderAndComeBackAsTheDevicesOwn) {
  // The three values share the word "secret", so one search of the outgoing line covers them all.
  acquisitionSettings.setPassword("wifi-secret");
  acquisitionSettings.setPasswordHot("hot-secret");
  acquisitionSettings.setPasswordLaps("laps-secret");
  const QByteArray uscita = SettingsLines::fraseAcquisizione(&dati_, "BRASK 10.1", "12-3");
  EXPECT_FALSE(uscita.contains("secret"));
  const QList<QByteArray> c = campi(uscita);
  // These are positions in the line as sent. In the PC's line the third one is at 38, because
  // field 35 has been dropped before it.
  for (const int campo : {8, 19, 39}) EXPECT_EQ(c[campo], SettingsLines::kSegnaposto) << campo;

  // Written back untouched: the device keeps its secrets; a new one is taken.
  QList<QByteArray> indietro = campi(rispedita(uscita).front());
  // Field 19 lies before the dropped field, so its index is the same in both forms. The other two
  // secrets still hold the placeholder, which the reader takes as "keep what is stored".
  indietro[19] = "new-laps";
  ASSERT_TRUE(SettingsLines::importaAcquisizione(indietro.join(',')));
  EXPECT_EQ(acquisitionSettings.getPassword(), "wifi-secret");
  EXPECT_EQ(acquisitionSettings.getPasswordHot(), "hot-secret");
  EXPECT_EQ(acquisitionSettings.getPasswordLaps(), "new-laps");
}

TEST_F(SettingsLinesTest, APrefixThatCouldLeaveItsFolderKeepsTheDevicesOwn) {
  acquisitionSettings.setPrefisso("Gara");
  const QByteArray uscita = rispedita(SettingsLines::fraseAcquisizione(&dati_, "BRASK 10.1", "12-3")).front();
  const struct {
    const char* what;
    QByteArray prefisso;
    std::string atteso;
  } casi[] = {
      {"a plain name is taken", "Prove", "Prove"},
      {"a slash", "../x", "Gara"},
      {"a folder of its own", "a/b", "Gara"},
      {"two dots", "x..y", "Gara"},
      {"a control character", QByteArray("a\x01b"), "Gara"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    // Set again for every case, because the accepted name "Prove" would otherwise still be there
    // when the refused ones are checked against "Gara".
    acquisitionSettings.setPrefisso("Gara");
    QList<QByteArray> riga = campi(uscita);
    riga[9] = c.prefisso;
    // A bad prefix does not refuse the line: the reader still returns true and only the prefix
    // keeps its stored value.
    ASSERT_TRUE(SettingsLines::importaAcquisizione(riga.join(',')));
    EXPECT_EQ(acquisitionSettings.getPrefisso(), c.atteso);
  }
}

TEST_F(SettingsLinesTest, AShortLineIsRefusedWholeAndChangesNothing) {
  valoriDiProva();
  std::vector<QByteArray> righe;
  // The this-> is needed: the local vector has the same name as the method and hides it.
  for (const QByteArray& riga : this->righe())
    for (const QByteArray& r : rispedita(riga)) righe.push_back(r);
  const std::string prima = fileSettaggi();
  // The refusals are logged; of one kind of line, at most once a second.
  LogCapture log;
  std::vector<QByteArray> prefissi;
  for (const QByteArray& intera : righe) {
    QList<QByteArray> c = campi(intera);
    // A closing comma leaves a last part holding only the line end or a blank. It is no value and
    // would make the count one too high; the gear line ends with its last value and loses nothing
    // here.
    if (c.last().trimmed().isEmpty()) c.removeLast();
    // Values that may be missing: the display lines' last two, the alarm
    // line's last, the CAN line's last four. The line keeps one value fewer
    // than its layout needs.
    int richiesti = c.size() - 1;
    if (intera.startsWith(SettingsLines::kVisualPista) || intera.startsWith(SettingsLines::kVisualStrada))
      richiesti = 59;
    if (intera.startsWith(SettingsLines::kAllarmi)) richiesti = 183;
    if (intera.startsWith(SettingsLines::kCan)) richiesti = 12;
    const int tieni = richiesti;
    // Each value made different, then the line cut one value short.
    for (int i = 1; i < c.size(); ++i) c[i] = "7";
    const QByteArray corta = c.mid(0, tieni).join(',') + ",\n";
    SCOPED_TRACE(corta.left(30).data());
    EXPECT_FALSE(importa(corta));
    prefissi.push_back(c[0]);
  }
  EXPECT_EQ(fileSettaggi(), prima);
  // The list names the CAN prefix once for each channel, yet one logged refusal satisfies them
  // all, as the log is only searched for the text.
  for (const QByteArray& prefisso : prefissi)
    EXPECT_TRUE(log.contains("WiFi: riga " + prefisso.toStdString() + " rifiutata")) << prefisso.data();
}

// A PC client may send settings lines at any rate: whatever it sends, and
// however long a line, each kind of line the readers log is written at most
// once a second, a line's beginning only.
TEST_F(SettingsLinesTest, APcClientCannotFillTheStoreThroughTheirLog) {
  valoriDiProva();
  std::vector<QByteArray> righe;
  for (const QByteArray& riga : this->righe())
    if (!riga.startsWith(SettingsLines::kCan)) righe.push_back(riga);
  righe.push_back(QByteArray(SettingsLines::kMarce) + ",1,2,3,4,5,6,7\n");
  righe.push_back(QByteArray(SettingsLines::kOpzioni) + ",1,2\n");  // short: refused
  // The nine values the options need are all there, followed by 64 KiB of filler, so the log could
  // grow by the length of one line even if the number of lines were limited. The size check at the
  // end covers that.
  righe.push_back(QByteArray(SettingsLines::kOpzioni) + ",1,2,3,4,5,6,7,8,0," + QByteArray(64 * 1024, 'x') +
                  "\n");
  const int kGiri = 100;
  // Real time is measured because the limit on the log runs on it and the length of the loop
  // depends on the machine. The timer starts before the first import, so no logged line falls
  // outside the measured span.
  QElapsedTimer durata;
  durata.start();
  const LogCapture log;
  for (int giro = 0; giro < kGiri; ++giro)
    for (const QByteArray& riga : righe) importa(riga);
  // Rounded up to seconds begun: 2.3 s gives 3, and the bound below is then 15 * 4 = 60 lines.
  // Fifteen kinds written at 0, 1 and 2 seconds make 45, well below the thousand imports made.
  const qint64 secondi = durata.elapsed() / 1000 + 1;
  const std::vector<std::string> scritte = log.lines();
  // Some fifteen kinds of line, each once in every second begun.
  EXPECT_LE(static_cast<qint64>(scritte.size()), 15 * (secondi + 1)) << "in " << secondi << " s";
  for (const std::string& riga : scritte) EXPECT_LE(riga.size(), 400u) << riga.substr(0, 80);
}

TEST_F(SettingsLinesTest, TheReadersRulesOnTheirFields) {
  // The cases run in this order on one fixture, and what one stores is still there for the next.
  // The first expects mode 0 at its start and leaves mode 1 behind, so a case that needs a given
  // value sets it itself. A failed ASSERT leaves only its own function, and the cases after it
  // still run.
  const struct {
    const char* what;
    std::function<void()> prova;
  } casi[] = {
      {"options: a ninth field of 5 keeps the mode, 1 switches to road",
       [this] {
         QList<QByteArray> c = campi(SettingsLines::fraseOpzioni());
         c[9] = "5";
         ASSERT_TRUE(SettingsLines::importaOpzioni(c.join(',')));
         EXPECT_EQ(modalitaGlobale, 0);
         c[9] = "1";
         ASSERT_TRUE(SettingsLines::importaOpzioni(c.join(',')));
         EXPECT_EQ(modalitaGlobale, 1);
         EXPECT_EQ(currentVisualSettings.get(), &visualSettingsStrada);
       }},
      {"road display: the box page and grid stay the road's",
       [this] {
         visualSettingsStrada.setPaginabox(1);
         visualSettingsStrada.setSceltaPagina(1, 1, 17);
         QList<QByteArray> c = campi(SettingsLines::fraseVisualStrada());
         // Every field from 11 to 59 gets a value unlike the stored 1 and 17, so taking over any
         // box page or grid field would show. The new rpm limit in field 2 proves that the line
         // was applied and not just refused.
         for (int i = 11; i <= 59; ++i) c[i] = "3";
         c[2] = "9000";
         ASSERT_TRUE(SettingsLines::importaVisualStrada(c.join(',')));
         EXPECT_EQ(visualSettingsStrada.getRpmMax(), 9000u);
         EXPECT_EQ(visualSettingsStrada.getPaginabox(), 1u);
         EXPECT_EQ(visualSettingsStrada.getSceltaPagina(1, 1), 17u);
       }},
      {"track display: the predictive fields may be missing",
       [this] {
         visualSettingsPista.setPredictiveMode(1);
         const QList<QByteArray> c = campi(SettingsLines::fraseVisualPista());
         // Sixty parts are the prefix and the 59 values needed. The mode was set to 1 before, so
         // the 0 read afterwards comes from the reader: a missing field resets the mode and does
         // not keep it.
         ASSERT_TRUE(SettingsLines::importaVisualPista(c.mid(0, 60).join(',') + "\n"));
         EXPECT_EQ(visualSettingsPista.getPredictiveMode(), 0);
       }},
      {"acquisition written back as it was sent: tpms_attivo's 1 becomes tipoFasciaBT",
       [this] {
         acquisitionSettings.setTipoFasciaBT(0);
         acquisitionSettings.setTpms_attivo(1);
         // The line skips rispedita on purpose of the case, so field 35 is still tpms_attivo. The
         // reader expects the PC's form, where tipoFasciaBT has moved into that place, and stores
         // the 1 there.
         ASSERT_TRUE(SettingsLines::importaAcquisizione(SettingsLines::fraseAcquisizione(&dati_, "v", "f")));
         EXPECT_EQ(acquisitionSettings.getTipoFasciaBT(), 1u);
       }},
      {"acquisition: tpms_attivo goes out as read: stored 0, off where the switch is the rider's",
       [this] {
         acquisitionSettings.setTpms_attivo(0);
         const QList<QByteArray> c = campi(SettingsLines::fraseAcquisizione(&dati_, "v", "f"));
         EXPECT_EQ(c[35], Edition::bluetoothOnly ? "0" : "1");
       }},
      {"acquisition: an empty network name goes as a blank and a blank comes back as a blank",
       [this] {
         acquisitionSettings.setNomeRete("");
         const QByteArray uscita = SettingsLines::fraseAcquisizione(&dati_, "v", "f");
         EXPECT_EQ(campi(uscita)[7], " ");
         // An empty name does not survive the round trip unchanged, it returns as one blank. The
         // byte for byte test therefore depends on valoriDiProva storing a real name.
         ASSERT_TRUE(SettingsLines::importaAcquisizione(rispedita(uscita).front()));
         EXPECT_EQ(acquisitionSettings.getNomeRete(), " ");
       }},
      {"acquisition: the camera pairing stays, the memory type becomes 0 (the PC's line has none)",
       [this] {
         acquisitionSettings.setNomeGopro("GP1234");
         acquisitionSettings.setTipoMemoria(3);
         const QByteArray indietro = rispedita(SettingsLines::fraseAcquisizione(&dati_, "v", "f")).front();
         // Changed after the line was built: if the import brought the pairing back from the line,
         // "GP1234" would return here.
         acquisitionSettings.setNomeGopro("altro");
         ASSERT_TRUE(SettingsLines::importaAcquisizione(indietro));
         EXPECT_EQ(acquisitionSettings.getNomeGopro(), "altro");
         EXPECT_EQ(acquisitionSettings.getTipoMemoria(), 0u);
       }},
      {"acquisition: the data logger takes its memory type from the 40th field",
       [this] {
         QList<QByteArray> c = campi(rispedita(SettingsLines::fraseAcquisizione(&dati_, "v", "f")).front());
         const struct {
           QByteArray campo;
           unsigned registratore;
         } valori[] = {{"3", 3}, {"1", 1}, {"x", 0}, {"", 0}};
         // The PC's line has 41 parts, so index 40 is the bare line end behind the closing comma;
         // writing there adds a 40th value. The type is set to 2 before each import, so that a 0
         // is seen to be stored and not left over. Text and an empty field both read as 0.
         for (const auto& v : valori) {
           SCOPED_TRACE(v.campo.toStdString());
           acquisitionSettings.setTipoMemoria(2);
           c[40] = v.campo;
           ASSERT_TRUE(SettingsLines::importaAcquisizione(c.join(',')));
           EXPECT_EQ(acquisitionSettings.getTipoMemoria(), Edition::dataLogger ? v.registratore : 0u);
         }
         // A line without it.
         acquisitionSettings.setTipoMemoria(2);
         ASSERT_TRUE(SettingsLines::importaAcquisizione(c.mid(0, 40).join(',') + ",\n"));
         EXPECT_EQ(acquisitionSettings.getTipoMemoria(), 0u);
       }},
      {"conversion: the internal lambda makes analog 5 \"Lambda int.\" from 8 to 22",
       [this] {
         QList<QByteArray> c = campi(SettingsLines::fraseConversione());
         // Field 59 switches the internal lambda on, while fields 13 to 15 carry a different range
         // and name for analog 5. The reader has to let the fixed ones win over what the line
         // says.
         c[59] = "1";
         c[13] = "1.000000";
         c[14] = "2.000000";
         c[15] = "Altro";
         ASSERT_TRUE(SettingsLines::importaConversione(c.join(',')));
         const DatiCanaleAnalogico cinque = conversionSettings.canaleAnalogico(5);
         EXPECT_EQ(cinque.nome, "Lambda int.");
         EXPECT_FLOAT_EQ(cinque.minimo, 8.0f);
         EXPECT_FLOAT_EQ(cinque.massimo, 22.0f);
       }},
      {"conversion: a number stored as its integer part is held at the 32-bit limits",
       [this] {
         QList<QByteArray> c = campi(SettingsLines::fraseConversione());
         c[31] = "3e9";    // the decimals of analog channel 5
         c[61] = "1e30";   // the fuel threshold
         c[62] = "-1e30";  // the oil threshold
         c[63] = "-7.9";   // the temperature threshold
         ASSERT_TRUE(SettingsLines::importaConversione(c.join(',')));
         // 3e9 is above 2147483647 and stops there. The getters return unsigned, so the lower
         // limit -2147483648 shows as 2147483648, and -7.9, cut towards zero to -7, shows as
         // 4294967289.
         EXPECT_EQ(conversionSettings.getDecimali(4), 2147483647u);
         EXPECT_EQ(conversionSettings.getSogliaBenzina(), 2147483647u);
         EXPECT_EQ(conversionSettings.getSogliaOlio(), 2147483648u);
         EXPECT_EQ(conversionSettings.getSogliaTemp(), static_cast<unsigned>(-7));
       }},
      {"conversion: the model code is the setter's (65 reads as 8)",
       [this] {
         QList<QByteArray> c = campi(SettingsLines::fraseConversione());
         c[57] = "29";
         ASSERT_TRUE(SettingsLines::importaConversione(c.join(',')));
         EXPECT_EQ(conversionSettings.getTipoMoto(), 29u);
       }},
      {"CAN: channel 140 changes nothing",
       [this] {
         const std::string prima = readFile("/home/root/settings/canSettings.cfg");
         // One number above the channels and one below: both must be refused before they are used
         // as an index, and the file must stay as it was.
         EXPECT_FALSE(
             SettingsLines::importaCan("CanWifiSettings,140,1,X,1,0,1,0,100,0,1,1111111111111111,0,\n"));
         EXPECT_FALSE(
             SettingsLines::importaCan("CanWifiSettings,-1,1,X,1,0,1,0,100,0,1,1111111111111111,0,\n"));
         EXPECT_EQ(readFile("/home/root/settings/canSettings.cfg"), prima);
       }},
      {"CAN: a channel with twelve values keeps its format, multiplex and line",
       [this] {
         // These four settings belong to the values a line may leave out. They are stored with
         // values of their own first, so that a reader filling the gaps with zeros would be
         // caught.
         canSettings.setFormato(20, 1);
         canSettings.setByteMultiplex(20, 2);
         canSettings.setValoreMultiplex(20, 5);
         canSettings.setLineaCan(20, 2);
         ASSERT_TRUE(SettingsLines::importaCan(
             "CanWifiSettings,20,1,Giri,2,0.5,2.5,0,1536,0,1,1111111111111111,2\n"));
         EXPECT_EQ(canSettings.getNomeCanale(20), "Giri");
         EXPECT_EQ(canSettings.getIndirizzo(20), "1536");
         EXPECT_EQ(canSettings.getDivisione(20), 2);
         EXPECT_EQ(canSettings.getFormato(20), 1);
         EXPECT_EQ(canSettings.getByteMultiplex(20), 2);
         EXPECT_EQ(canSettings.getValoreMultiplex(20), 5);
         EXPECT_EQ(canSettings.getLineaCan(20), 2);
       }},
      {"gear thresholds: seven numbers",
       [this] {
         ASSERT_TRUE(SettingsLines::importaMarce("MarceWifiSettings,0.5,1,1.5,2,2.5,3,3.5\n"));
         // Thresholds are indexed from 0, so the seventh number is at 6.
         EXPECT_FLOAT_EQ(canSettings.getSoglia(6), 3.5f);
       }},
      {"shift lights: value i to gear i/7+1 and LED i%7+1",
       [this] {
         QList<QByteArray> c = campi(SettingsLines::fraseSbk());
         // The 1 steps over the prefix and leaves i = 18: 18 / 7 + 1 is gear 3 and 18 % 7 + 1 is
         // LED 5.
         c[1 + 7 * 2 + 4] = "12345";
         ASSERT_TRUE(SettingsLines::importaSbk(c.join(',')));
         EXPECT_EQ(sbkSettings.getGearLed(3, 5), 12345);
       }},
      {"alarms: the modRpm field may be missing and reads 0",
       [this] {
         alarmSettings.setModRpm(1);
         const QList<QByteArray> c = campi(SettingsLines::fraseAllarmi());
         // 184 parts are the prefix and 183 values, the fewest the reader accepts. The 1 stored
         // before shows that the missing field is written as 0 and not skipped.
         ASSERT_TRUE(SettingsLines::importaAllarmi(c.mid(0, 184).join(',') + "\n"));
         EXPECT_EQ(alarmSettings.getModRpm(), 0u);
       }},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    c.prova();
  }
}

}  // namespace
