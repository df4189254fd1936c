/*
 * Converts the device's settings to and from the text lines exchanged with a PC. The outgoing half
 * builds a line per settings group from the global settings objects; the incoming half parses a
 * line into CampiRiga, refuses it whole when completa() finds too few values, then hands the
 * fields to the setters and saves. Fields are found by position, counted from 1 after the prefix,
 * so both halves of a group must change together. They are not always mirror images: the
 * acquisition layouts differ, and the CAN channels go out in one line but come in one per line.
 */
#include "net/SettingsLines.h"

#include <algorithm>
#include <string>

#include "acquisition/DataFileManager.h"
#include "acquisition/SettingsTransfer.h"
#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/ContatoriSettings.h"
#include "core/Edition.h"
#include "core/ModalitaGlobale.h"
#include "core/OpzioniSettings.h"
#include "core/RepeatedLogs.h"
#include "core/VisualSettings.h"
#include "net/ProtocolFields.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"
#include "vehicle/ValueConversions.h"

namespace {

using ProtocolFields::decimale;

// Values as they go out.
QByteArray intero(long long valore) { return QByteArray::number(valore); }
QByteArray booleano(bool valore) { return valore ? "1" : "0"; }
// An empty text goes out as one space, so its field is never zero characters long.
QByteArray testo(const std::string& valore) {
  return valore.empty() ? QByteArray(" ") : QByteArray::fromStdString(valore);
}
// Takes out carriage returns wherever they stand, not just at the end; the Id1 and Id2 code sets
// pass through here on their way out.
std::string senzaCr(std::string valore) {
  valore.erase(std::remove(valore.begin(), valore.end(), '\r'), valore.end());
  return valore;
}

// The key must be spelled as in SettingsTransfer::kSegreti: for one not listed there, fuori()
// sends the value itself and nuovoSegreto() accepts whatever arrives.
bool segreto(const char* chiave) {
  const auto& segreti = SettingsTransfer::kSegreti;
  return std::find(segreti.begin(), segreti.end(), chiave) != segreti.end();
}
// A secret goes out as the placeholder even when it is empty. nuovoSegreto() recognises the same
// placeholder on the way back, so a PC that returns the field untouched does not overwrite the
// password.
QByteArray fuori(const char* chiave, const std::string& valore) {
  return segreto(chiave) ? QByteArray(SettingsLines::kSegnaposto) : testo(valore);
}
// A received secret field; false when it holds the placeholder the device
// sent, which keeps the device's value.
bool nuovoSegreto(const char* chiave, const QByteArray& campo) {
  return !segreto(chiave) || campo != SettingsLines::kSegnaposto;
}

using ProtocolFields::perLog;

// A PC client may send settings lines at any rate: each line these readers
// log is written at most once a second, with the count of those that were
// not (GUI thread only, as the readers are).
RepeatedLogs& registro() {
  // Built at first use and shared by the readers, so the limit carries over from one received line
  // to the next.
  static RepeatedLogs log;
  return log;
}

// A line that lacks values is refused whole.
bool completa(const CampiRiga& campi, int richiesti, const char* prefisso) {
  // A line with more values than required passes too; those past the last field a reader asks for
  // are ignored.
  if (campi.size() >= richiesti) return true;
  registro().evento(std::string("WiFi: riga ") + prefisso + " rifiutata: ",
                    std::to_string(campi.size()) + " valori invece di " + std::to_string(richiesti));
  return false;
}

// Of the display lines' 61 fields the two predictive ones, the last, may be missing.
constexpr int kCampiVisualRichiesti = 59;
// The grid fills fields 12 to 59 of a display line, so it has to stay at 48 cells: any other size
// would run into, or leave a gap before, the predictive fields at 60 and 61.
constexpr int kGriglia = VisualSettings::kBoxPages * VisualSettings::kBoxCells;

// Eleven single values, then the grid one page after another, then the two predictive values. Page
// p, cell v lands in field 12 + p * kBoxCells + v, which is how importaVisual() finds it again.
QByteArray fraseVisual(const char* prefisso, const VisualSettings& v) {
  QByteArray r = QByteArray(prefisso) + ',';
  const unsigned valori[] = {v.getColoreSfondo(),    v.getRpmMax(),          v.getRpmMin(),
                             v.getTipoVel(),         v.getUnitaVel(),        v.getVisualItemArea(1),
                             v.getVisualItemArea(2), v.getVisualItemArea(3), v.getVisualItemArea(4),
                             v.getCambio(),          v.getPaginabox()};
  for (const unsigned valore : valori) r += intero(valore) + ',';
  for (int pagina = 0; pagina < VisualSettings::kBoxPages; ++pagina)
    for (int voce = 0; voce < VisualSettings::kBoxCells; ++voce)
      r += intero(v.getSceltaPagina(pagina, voce)) + ',';
  r += intero(v.getPredictiveMode()) + ',' + intero(v.getPredictiveReference()) + ",\n";
  return r;
}

// Fields 1 to 10, then the grid when the instance takes it, then 60 and 61.
void importaVisual(const CampiRiga& c, VisualSettings& v, bool conGriglia) {
  const auto u = [&c](int i) { return static_cast<unsigned>(c.intero(i)); };
  v.setColoreSfondo(u(1));
  v.setRpmMax(u(2));
  v.setRpmMin(u(3));
  v.setTipoVel(u(4));
  v.setUnitaVel(u(5));
  for (int area = 1; area <= 4; ++area) v.setVisualItemArea(u(5 + area), area);
  v.setCambio(u(10));
  // When the grid is not taken, fields 11 to 59 are passed over but must still be in the line,
  // since the later positions are fixed.
  if (conGriglia) {
    v.setPaginabox(u(11));
    for (int i = 0; i < kGriglia; ++i)
      v.setSceltaPagina(i / VisualSettings::kBoxCells, i % VisualSettings::kBoxCells, u(12 + i));
  }
  // A missing predictive field sets 0; it does not keep the value the device had.
  v.setPredictiveMode(c.presente(60) ? c.intero(60) : 0);
  v.setPredictiveReference(c.presente(61) ? c.intero(61) : 0);
  v.save();
}

// Fewer than the 45 fields fraseAcquisizione() sends: the received layout leaves out tpms_attivo
// and what follows getMostraSessioni(), apart from the memory type that a data logger reads as
// field 40.
constexpr int kCampiAcquisizioneRicevuti = 39;
const char* const kNessunBt = "00:00:00:00:00:00";
// The length of an address written as six pairs of digits with colons, as in kNessunBt.
constexpr std::size_t kIndirizzoBt = 17;

// The alarm line is split after this many channels: the three LED values stand between channel 23
// and channel 24.
constexpr int kCanaliAllarmePrima = 24;
// Four fields per channel, the three LED values and modRpm: with 45 channels, 180 + 3 + 1 = 184,
// which is also the position of modRpm.
constexpr int kCampiAllarmi = AlarmSettings::kChannels * 4 + 3 + 1;

// Alarm channel n's four fields, each after a comma.
void fraseCanaleAllarme(QByteArray& r, int n) {
  const AlarmChannel a = alarmSettings.getCanaleAllarme(n);
  r += ',' + intero(a.canaleAssociato) + ',' + decimale(a.soglia) + ',' + intero(a.dirSoglia) + ',' +
       booleano(a.ledEffect);
}

// The alarm channel whose four fields start at `primo`.
AlarmChannel canaleAllarme(const CampiRiga& c, int primo) {
  AlarmChannel a;
  a.canaleAssociato = static_cast<std::uint32_t>(c.intero(primo));
  a.soglia = c.numero(primo + 1);
  a.dirSoglia = static_cast<std::uint32_t>(c.intero(primo + 2));
  a.ledEffect = c.booleano(primo + 3);
  return a;
}

// The order of the decimals of analog channels 1 to 10 in the conversion line.
constexpr int kOrdineDecimali[10] = {5, 10, 2, 9, 8, 4, 6, 7, 3, 1};
// Fields 1 to 76 hold the analog channels and vehicle values, 77 to 148 fixed filler, 149 to 192
// the sensor tables and tempopit, 193 to 320 the decimals of the 128 CAN channels.
constexpr int kCampiConversione = 320;
constexpr int kCanaliCan = 128;
// Decimals share one index: 0 to 11 belong to analog channels 1 to 12, and the CAN channels follow
// from 12 to 139.
constexpr int kDecimaliCan = 12;

// Minimum, maximum, name: the order analogico() reads. The leading comma closes the field before,
// so the caller adds none.
void fraseAnalogico(QByteArray& r, int n) {
  const DatiCanaleAnalogico d = conversionSettings.canaleAnalogico(n);
  r += ',' + decimale(d.minimo) + ',' + decimale(d.massimo) + ',' + testo(d.nome);
}

// `primo` is the field of the minimum; channel 5, for instance, starts at 1 + 3 * 4 = 13 and takes
// fields 13 to 15.
DatiCanaleAnalogico analogico(const CampiRiga& c, int primo) {
  DatiCanaleAnalogico d;
  d.minimo = c.numero(primo);
  d.massimo = c.numero(primo + 1);
  d.nome = c.stringa(primo + 2);
  return d;
}

// The integer part of a number field; a number past the 32-bit range (the
// PC may send any) is held at its nearest limit.
unsigned parteIntera(const CampiRiga& c, int i) {
  return static_cast<unsigned>(veicolo::saturaInt(c.numero(i)));
}

// Values per CAN channel as sent, the channel number included; the last of them is also the
// position of the CAN line number.
constexpr int kValoriCanaleCan = 16;
constexpr int kValoriCanaleCanRichiesti = 12;
constexpr int kSoglieMarce = CanSettings::kNumeroSoglie;

// One threshold per gear and LED, plus the active flag, whose position is therefore equal to this
// count.
constexpr int kCampiSbk = int(SbkSettings::kMarce * SbkSettings::kLed) + 1;

}  // namespace

// Compares only the beginning of the line and does not ask for a separator after the prefix, so a
// longer first word that starts with a prefix counts as well.
bool SettingsLines::isRigaSettaggi(const QByteArray& riga) {
  for (const char* prefisso :
       {kOpzioni, kVisualPista, kVisualStrada, kAcquisizione, kAllarmi, kConversione, kCan, kMarce, kSbk})
    if (riga.startsWith(prefisso)) return true;
  return false;
}

// The lines go out in this order. The gear thresholds have no line of their own here, because
// fraseCan() appends them to the channels. Building the acquisition line may also store a setting,
// so this call is not purely a read.
std::vector<QByteArray> SettingsLines::righe(DataFileManager* dati, const QString& versioneSoftware,
                                             const QString& versioneFirmware, bool conSbk) {
  std::vector<QByteArray> righe = {
      fraseOpzioni(),      fraseVisualPista(),
      fraseVisualStrada(), fraseAcquisizione(dati, versioneSoftware, versioneFirmware),
      fraseAllarmi(),      fraseConversione(),
      fraseCan()};
  if (conSbk) righe.push_back(fraseSbk());
  return righe;
}

// Options.

QByteArray SettingsLines::fraseOpzioni() {
  const OpzioniSettings& o = opzioniSettings;
  QByteArray r = QByteArray(kOpzioni) + ',';
  // The order is the field order importaOpzioni() reads, 1 to 9. The mode is reduced to 0 or 1,
  // whatever other value it holds.
  const long long valori[] = {o.getContrast(),     o.getFuso(),         o.getLanguage(),
                              o.getStandByTime(),  o.getTastoDnLungo(), o.getTastoUpCorto(),
                              o.getTastoUpLungo(), o.getTempoSms(),     modalitaGlobale == 0 ? 0 : 1};
  for (const long long valore : valori) r += intero(valore) + ',';
  return r + '\n';
}

bool SettingsLines::importaOpzioni(const QByteArray& riga) {
  const CampiRiga c(riga);
  if (!completa(c, 9, kOpzioni)) return false;
  const int modalita = c.intero(9);
  registro().evento("DEBUG: modalita=", std::to_string(modalita) + "  frase=" + perLog(riga).toStdString());
  // A mode above 1 leaves the current one in place, while the other options of the line are still
  // imported.
  if (modalita <= 1) modalitaGlobale = modalita;
  // Stored and then read back, so the mode in use from here on is the one that was saved.
  salvaModalitaGlobale();
  caricaModalitaGlobale();
  OpzioniSettings& o = opzioniSettings;
  o.setContrast(static_cast<unsigned>(c.intero(1)));
  o.setFuso(c.intero(2));
  o.setLanguage(static_cast<unsigned>(c.intero(3)));
  o.setStandByTime(static_cast<unsigned>(c.intero(4)));
  o.setTastoDnLungo(c.intero(5));
  o.setTastoUpCorto(c.intero(6));
  o.setTastoUpLungo(c.intero(7));
  o.setTempoSms(static_cast<unsigned>(c.intero(8)));
  o.save();
  registro().evento("WiFi: Opzioni importate via WiFi");
  return true;
}

// Display, track and road.

QByteArray SettingsLines::fraseVisualPista() { return fraseVisual(kVisualPista, visualSettingsPista); }

QByteArray SettingsLines::fraseVisualStrada() { return fraseVisual(kVisualStrada, visualSettingsStrada); }

bool SettingsLines::importaVisualPista(const QByteArray& riga) {
  const CampiRiga c(riga);
  // The two predictive fields may be absent, so 59 values are enough.
  if (!completa(c, kCampiVisualRichiesti, kVisualPista)) return false;
  importaVisual(c, visualSettingsPista, true);
  registro().evento("WiFi: VisualPista importate via WiFi");
  return true;
}

bool SettingsLines::importaVisualStrada(const QByteArray& riga) {
  const CampiRiga c(riga);
  if (!completa(c, kCampiVisualRichiesti, kVisualStrada)) return false;
  // The road instance keeps its own box page and grid.
  importaVisual(c, visualSettingsStrada, false);
  registro().evento("WiFi: VisualStrada importate via WiFi");
  return true;
}

// Acquisition.

QByteArray SettingsLines::fraseAcquisizione(DataFileManager* dati, const QString& versioneSoftware,
                                            const QString& versioneFirmware) {
  // Not a const reference, unlike in the other outgoing lines, because the last saved session may
  // have to be filled in below.
  AcquisitionSettings& a = acquisitionSettings;
  // -1 marks a last session not yet known. It is taken from the data-file index once and saved, so
  // later calls skip this; without an index the -1 itself is sent.
  if (a.getUltimaSessioneSalvata() == -1 && dati != nullptr) {
    a.setUltimaSessioneSalvata(dati->ultimoIdSessione());
    a.save();
  }
  std::string bt = a.getNomeBt();
  // The stored name carries one character before the address, which substr(1, ...) drops further
  // down. A short or empty value is replaced first, since substr() throws when it starts beyond
  // the end of the string.
  if (bt.size() < kIndirizzoBt) bt = kNessunBt;
  // The position in this array is the field number in the line, from 1 to 45. Inserting or
  // removing an entry moves those after it for whoever reads the line. Any acquisition frequency
  // other than 100 is sent as 10.
  const QByteArray campi[] = {
      testo(a.getMAC_addressCached()),
      intero(a.getAcquisitionFrequency() == 100 ? 100 : 10),
      intero(a.getAutoStartCriteria()),
      booleano(a.getFlipVideoActive()),
      booleano(a.getGoProActive()),
      intero(a.getMinSpeed()),
      testo(a.getNomeRete()),
      fuori("password", a.getPassword()),
      testo(a.getPrefisso()),
      intero(a.getQualitaVideo()),
      booleano(a.getRecordingActive()),
      booleano(a.getRecordingVideoActive()),
      booleano(a.getWifiActive()),
      testo(a.getId1Code()),
      testo(a.getId2Code()),
      booleano(a.getLapsActive()),
      booleano(a.getLapsPrivati()),
      testo(a.getUtenteLaps()),
      fuori("passwordLaps", a.getPasswordLaps()),
      booleano(a.getBtActive()),
      booleano(a.getSaturaBT()),
      testo(bt.substr(1, kIndirizzoBt)),
      testo(senzaCr(a.getId1CodeSet(0))),
      testo(senzaCr(a.getId1CodeSet(1))),
      testo(senzaCr(a.getId1CodeSet(2))),
      testo(senzaCr(a.getId1CodeSet(3))),
      testo(senzaCr(a.getId2CodeSet(0))),
      testo(senzaCr(a.getId2CodeSet(1))),
      testo(senzaCr(a.getId2CodeSet(2))),
      testo(senzaCr(a.getId2CodeSet(3))),
      booleano(a.getGoProPeriodico()),
      intero(a.getModelloGopro()),
      intero(a.getCode_corrente_front()),
      intero(a.getCode_corrente_rear()),
      intero(a.getTpms_attivo()),
      intero(a.getTipoFasciaBT()),
      intero(a.getHotspot()),
      testo(a.getNomeReteHot()),
      fuori("passwordHot", a.getPasswordHot()),
      booleano(a.getMostraSessioni()),
      intero(a.getTipoMemoria()),
      testo(versioneSoftware.toStdString()),
      testo(versioneFirmware.toStdString()),
      intero(contatoriSettings.getNumeroSessione()),
      intero(a.getUltimaSessioneSalvata()),
  };
  QByteArray r = QByteArray(kAcquisizione) + ',';
  for (const QByteArray& campo : campi) r += campo + ',';
  return r + '\n';
}

// Reads the received layout, which matches the sent one only up to field 34. The getTipoFasciaBT()
// value, for example, goes out as field 36 but is read back from field 35, so a line the device
// sent cannot be fed back in as it is.
bool SettingsLines::importaAcquisizione(const QByteArray& riga) {
  const CampiRiga c(riga);
  if (!completa(c, kCampiAcquisizioneRicevuti, kAcquisizione)) return false;
  AcquisitionSettings& a = acquisitionSettings;
  // These two have no field in the line. They are copied before any setter runs and written back
  // just before saving, so they end the import as they began it.
  const std::string nomeGopro = a.getNomeGopro();
  const std::string addressGopro = a.getAddressGopro();
  const auto u = [&c](int i) { return static_cast<unsigned>(c.intero(i)); };
  a.setMAC_address(c.stringa(1));
  a.setAcquisitionFrequency(c.intero(2) == 100 ? 100 : 10);
  a.setAutoStartCriteria(u(3));
  a.setFlipVideoActive(c.booleano(4));
  a.setGoProActive(c.booleano(5));
  a.setMinSpeed(u(6));
  a.setNomeRete(c.stringa(7));
  // The placeholder means unchanged, so the setter is skipped; any other content replaces the
  // password.
  if (nuovoSegreto("password", c.testo(8))) a.setPassword(c.stringa(8));
  // A prefix that fails the name check is logged and the old one stays, but the rest of the line
  // is still imported.
  if (ProtocolFields::nomeSicuro(c.stringa(9)))
    a.setPrefisso(c.stringa(9));
  else
    registro().evento("WiFi: prefisso ricevuto rifiutato, resta ", "\"" + a.getPrefisso() + "\"");
  a.setQualitaVideo(c.intero(10));
  a.setRecordingActive(c.booleano(11));
  a.setRecordingVideoActive(c.booleano(12));
  a.setWifiActive(c.booleano(13));
  a.setId1Code(c.stringa(14));
  a.setId2Code(c.stringa(15));
  a.setLapsActive(c.booleano(16));
  a.setLapsPrivati(c.booleano(17));
  a.setUtenteLaps(c.stringa(18));
  if (nuovoSegreto("passwordLaps", c.testo(19))) a.setPasswordLaps(c.stringa(19));
  a.setBtActive(c.booleano(20));
  a.setSaturaBT(c.booleano(21));
  // The space takes the place of the character that fraseAcquisizione() drops: "
  // AA:BB:CC:DD:EE:FF" is stored and its 17 characters from position 1 are sent.
  a.setNomeBt(" " + c.stringa(22));
  // Fields 23 to 26 fill the four Id1 sets and 27 to 30 the four Id2 sets.
  for (int i = 0; i < 4; ++i) a.setId1CodeSet(c.stringa(23 + i), i);
  for (int i = 0; i < 4; ++i) a.setId2CodeSet(c.stringa(27 + i), i);
  a.setGoProPeriodico(c.booleano(31));
  a.setModelloGopro(c.intero(32));
  a.setCode_corrente_front(u(33));
  a.setCode_corrente_rear(u(34));
  // The received layout has no tpms_attivo field: from here on it is one
  // field ahead of the line the device sends.
  a.setTipoFasciaBT(u(35));
  a.setHotspot(u(36));
  a.setNomeReteHot(c.stringa(37));
  if (nuovoSegreto("passwordHot", c.testo(38))) a.setPasswordHot(c.stringa(38));
  a.setMostraSessioni(c.booleano(39));
  // The data logger's memory type is one more field; the dashboards have none.
  a.setTipoMemoria(Edition::dataLogger ? u(40) : 0);
  a.setNomeGopro(nomeGopro);
  a.setAddressGopro(addressGopro);
  a.save();
  return true;
}

// Alarms.

QByteArray SettingsLines::fraseAllarmi() {
  // No comma after the prefix, because each piece appended below begins with its own.
  QByteArray r = kAllarmi;
  for (int n = 0; n < kCanaliAllarmePrima; ++n) fraseCanaleAllarme(r, n);
  r += ',' + intero(alarmSettings.getFuorigiri()) + ',' + intero(alarmSettings.getLedPower()) + ',' +
       booleano(alarmSettings.getSingleLed());
  for (int n = kCanaliAllarmePrima; n < AlarmSettings::kChannels; ++n) fraseCanaleAllarme(r, n);
  return r + ',' + intero(alarmSettings.getModRpm()) + ",\n";
}

bool SettingsLines::importaAllarmi(const QByteArray& riga) {
  const CampiRiga c(riga);
  // One value fewer than the full line is enough: only modRpm, the last, may be missing.
  if (!completa(c, kCampiAllarmi - 1, kAllarmi)) return false;
  // Channels 0..23 from field 1, the three LED values, channels 24..44, modRpm.
  const int led = kCanaliAllarmePrima * 4 + 1;
  // The second branch skips the three LED values at 97 to 99: channel 23 starts at 1 + 92 = 93,
  // channel 24 at 4 + 96 = 100, and channel 44 at 4 + 176 = 180.
  const auto primoCampo = [](int n) { return n < kCanaliAllarmePrima ? 1 + 4 * n : 4 + 4 * n; };
  for (int n = 0; n < kCanaliAllarmePrima; ++n)
    registro().evento("canale=", std::to_string(c.intero(primoCampo(n))) + " led=" + std::to_string(n));
  alarmSettings.setLedPower(static_cast<unsigned>(c.intero(led + 1)));
  alarmSettings.setFuorigiri(static_cast<unsigned>(c.intero(led)));
  alarmSettings.setSingleLed(c.booleano(led + 2));
  // A missing field counts as 0, and any value other than 0 becomes 1.
  alarmSettings.setModRpm(c.presente(kCampiAllarmi) && c.intero(kCampiAllarmi) != 0 ? 1 : 0);
  alarmSettings.setSingleLed(c.booleano(led + 2));
  for (int n = 0; n < AlarmSettings::kChannels; ++n)
    alarmSettings.setCanaleAllarme(n, canaleAllarme(c, primoCampo(n)));
  alarmSettings.save();
  registro().evento("WiFi: Allarmi importati via WiFi");
  return true;
}

// Vehicle conversion.

QByteArray SettingsLines::fraseConversione() {
  const ConversionSettings& s = conversionSettings;
  QByteArray r = kConversione;
  // Puts the comma before the value, as fraseAnalogico() does, so the two can be mixed freely and
  // the field count stays right.
  const auto campo = [&r](const QByteArray& valore) { r += ',' + valore; };
  for (int n = 1; n <= 10; ++n) fraseAnalogico(r, n);
  // The decimals do not go out in channel order: field 31 is for channel 5, index 4, and field 40
  // for channel 1, index 0. importaConversione() walks the same table.
  for (const int n : kOrdineDecimali) campo(intero(s.getDecimali(unsigned(n - 1))));
  for (int marcia = 1; marcia <= 6; ++marcia) campo(decimale(s.leggiGears(marcia)));
  campo(intero(s.leggiMotoreImpu()));
  // Cut to a whole number, so a stored 1985.6 is sent as 1985 and the fraction does not survive a
  // round trip.
  campo(intero(static_cast<int>(s.leggiVeloc1Circ())));
  // These values travel one lower than they are stored: 17 goes out as 16 and the import adds the
  // 1 again. They are widened before the subtraction, so a stored 0 becomes -1 and not a huge
  // unsigned number.
  campo(intero(static_cast<long long>(s.leggiVeloc1Coro()) - 1));
  campo(intero(static_cast<long long>(s.leggiVeloc1Impu()) - 1));
  campo(intero(static_cast<long long>(s.leggiVeloc1Pign()) - 1));
  campo(intero(static_cast<int>(s.leggiVeloc2Circ())));
  campo(intero(static_cast<long long>(s.leggiVeloc2Coro()) - 1));
  campo(intero(static_cast<long long>(s.leggiVeloc2Impu()) - 1));
  campo(intero(static_cast<long long>(s.leggiVeloc2Pign()) - 1));
  campo(intero(s.getDravok()));
  campo(intero(s.leggiTipoMoto()));
  campo(booleano(s.isStechioAttiva()));
  campo(booleano(s.leggiLambdaInterna()));
  campo(decimale(s.getSogliaBatt()));
  campo(intero(s.getSogliaBenzina()));
  campo(intero(s.getSogliaOlio()));
  campo(intero(s.getSogliaTemp()));
  campo(intero(s.getTransponder()));
  // Direction flags travel as 1 for true and 2 for false, not as 1 and 0 like the other flags.
  campo(intero(s.isVersoBenzina() ? 1 : 2));
  campo(intero(s.isVersoOlio() ? 1 : 2));
  campo(intero(s.getCanaleLambda()));
  campo(intero(s.getCanaleTps()));
  fraseAnalogico(r, 11);
  fraseAnalogico(r, 12);
  campo(intero(s.getDecimali(10)));
  campo(intero(s.getDecimali(11)));
  // Twelve groups of six constants fill fields 77 to 148. The import never reads them, but they
  // must stay, as the sensor fields after them are found by position.
  for (int i = 0; i < 12; ++i)
    for (const char* costante : {"0", "000", "0", "0", "111", "0"}) campo(costante);
  for (int i = 0; i < 10; ++i) campo(intero(s.getPSensor(i)));
  // Point by point, with the three tables side by side: table 2 at point 4 is field 159 + 4 * 3 +
  // 2 = 173.
  for (unsigned punto = 0; punto < 10; ++punto)
    for (unsigned tabella = 0; tabella < 3; ++tabella) campo(decimale(s.leggiTabellaSensore(tabella, punto)));
  for (unsigned tabella = 0; tabella < 3; ++tabella) campo(intero(s.leggiNumeroSensor(tabella)));
  campo(intero(s.getTempopit()));
  for (int k = 0; k < kCanaliCan; ++k) campo(intero(s.getDecimali(unsigned(kDecimaliCan + k))));
  // The line ends with a comma and a space before the line feed, so one more field holding a space
  // follows the 320 values.
  return r + ", \n";
}

bool SettingsLines::importaConversione(const QByteArray& riga) {
  const CampiRiga c(riga);
  // Nothing here is optional: the last CAN decimal is field 193 + 127 = 320, so a shorter line
  // would leave fields without a value.
  if (!completa(c, kCampiConversione, kConversione)) return false;
  ConversionSettings& s = conversionSettings;
  const auto u = [&c](int i) { return static_cast<unsigned>(c.intero(i)); };
  for (int k = 0; k < kCanaliCan; ++k) s.setDecimali(unsigned(kDecimaliCan + k), u(193 + k));
  for (int n = 1; n <= 10; ++n) s.setCanaleAnalogico(n, analogico(c, 1 + 3 * (n - 1)));
  // Inverse of the order used in fraseConversione(): i = 0 reads field 31 into index 4, which is
  // channel 5.
  for (int i = 0; i < 10; ++i) s.setDecimali(unsigned(kOrdineDecimali[i] - 1), parteIntera(c, 31 + i));
  for (int marcia = 1; marcia <= 6; ++marcia) s.setGears(marcia, c.numero(40 + marcia));
  s.setMotoreImpu(u(47));
  s.setVeloc1Circ(static_cast<float>(c.intero(48)));
  // Undoes the 1 taken off when sending. A received -1 wraps to the largest unsigned number and
  // the addition brings it back to 0.
  s.setVeloc1Coro(u(49) + 1);
  s.setVeloc1Impu(u(50) + 1);
  s.setVeloc1Pign(u(51) + 1);
  s.setVeloc2Circ(static_cast<float>(c.intero(52)));
  s.setVeloc2Coro(u(53) + 1);
  s.setVeloc2Impu(u(54) + 1);
  s.setVeloc2Pign(u(55) + 1);
  s.setDravok(c.booleano(56));
  s.setTipoMoto(u(57));
  s.setStechioAttiva(c.booleano(58));
  const bool lambdaInterna = c.booleano(59);
  s.setLambdaInterna(lambdaInterna);
  s.setCanaleLambda(u(67));
  s.setCanaleTps(u(68));
  // Only 1 means true; 2, or any other number, means false.
  s.setVersoBenzina(c.intero(65) == 1);
  s.setVersoOlio(c.intero(66) == 1);
  s.setSogliaBatt(c.numero(60));
  s.setSogliaBenzina(parteIntera(c, 61));
  s.setSogliaOlio(parteIntera(c, 62));
  s.setSogliaTemp(parteIntera(c, 63));
  s.setTransponder(u(64));
  // Internal lambda imposes its own name and range on channel 5. This has to come after the loop
  // over the first ten channels, which has just filled channel 5 from fields 13 to 15.
  if (lambdaInterna) s.setCanaleAnalogico(5, DatiCanaleAnalogico{"Lambda int.", 8.0f, 22.0f});
  s.setCanaleAnalogico(11, analogico(c, 69));
  s.setCanaleAnalogico(12, analogico(c, 72));
  s.setDecimali(10, parteIntera(c, 75));
  s.setDecimali(11, parteIntera(c, 76));
  for (int i = 0; i < 10; ++i) s.setPSensor(i, c.intero(149 + i));
  for (unsigned punto = 0; punto < 10; ++punto)
    for (unsigned tabella = 0; tabella < 3; ++tabella)
      s.setTabellaSensore(tabella, punto, c.numero(159 + int(punto * 3 + tabella)));
  for (unsigned tabella = 0; tabella < 3; ++tabella) s.setNumeroSensor(tabella, u(189 + int(tabella)));
  s.setTempopit(u(192));
  // Saved once, after all the setters, so what is stored is the complete line.
  s.salva();
  return true;
}

// CAN channels and gear thresholds.

QByteArray SettingsLines::fraseCan() {
  // Unlike the other lines this one also uses semicolons: one after the prefix and one after each
  // channel's 16 values. All channels go out together, whereas importaCan() takes a single channel
  // per line.
  const CanSettings& s = canSettings;
  QByteArray r = QByteArray(kCan) + ';';
  for (int n = 0; n < CanSettings::kNumeroCanali; ++n) {
    const QByteArray valori[] = {intero(n),
                                 intero(s.getTipoCanale(n)),
                                 testo(s.getNomeCanale(n)),
                                 intero(s.getFrequenza(n)),
                                 decimale(s.getMinimo(n)),
                                 decimale(s.getMassimo(n)),
                                 intero(s.getTipoSensore(n)),
                                 testo(s.getIndirizzo(n)),
                                 intero(s.getByteLsb(n)),
                                 intero(s.getByteMsb(n)),
                                 testo(s.getMaschera(n)),
                                 intero(s.getDivisione(n)),
                                 intero(s.getFormato(n)),
                                 intero(s.getByteMultiplex(n)),
                                 intero(s.getValoreMultiplex(n)),
                                 intero(s.getLineaCan(n))};
    for (const QByteArray& valore : valori) r += valore + ',';
    r += ';';
  }
  // The "M" marks where the channels end and the gear thresholds begin; they come back in a line
  // of their own, read by importaMarce().
  r += ",M";
  for (int i = 0; i < kSoglieMarce; ++i) r += ',' + decimale(s.getSoglia(i));
  return r + ";\n";
}

bool SettingsLines::importaCan(const QByteArray& riga) {
  const CampiRiga c(riga);
  if (!completa(c, kValoriCanaleCanRichiesti, kCan)) return false;
  const int n = c.intero(1);
  // The channel number comes from the PC and is used as an index by every setter below, so it is
  // checked before any of them runs.
  if (n < 0 || n >= CanSettings::kNumeroCanali) {
    registro().evento("WiFi: canale CAN ", std::to_string(n) + " inesistente");
    return false;
  }
  CanSettings& s = canSettings;
  s.setTipoCanale(n, c.intero(2));
  s.setNomeCanale(n, c.stringa(3));
  s.setFrequenza(n, c.intero(4));
  s.setMinimo(n, c.numero(5));
  s.setMassimo(n, c.numero(6));
  s.setTipoSensore(n, c.intero(7));
  s.setIndirizzo(n, c.stringa(8));
  s.setByteLsb(n, c.intero(9));
  s.setByteMsb(n, c.intero(10));
  s.setMaschera(n, c.stringa(11));
  s.setDivisione(n, c.intero(12));
  // The last four came later: an older line lacks them.
  if (c.presente(13)) s.setFormato(n, c.intero(13));
  if (c.presente(14)) s.setByteMultiplex(n, c.intero(14));
  if (c.presente(15)) s.setValoreMultiplex(n, c.intero(15));
  if (c.presente(kValoriCanaleCan)) s.setLineaCan(n, c.intero(kValoriCanaleCan));
  s.salva();
  return true;
}

bool SettingsLines::importaMarce(const QByteArray& riga) {
  const CampiRiga c(riga);
  if (!completa(c, kSoglieMarce, kMarce)) return false;
  registro().evento("DEBUG: ricevuto stringa marce ", perLog(riga).toStdString());
  // Threshold i is field i + 1. They are kept in the same settings object as the CAN channels, so
  // saving stores both together.
  for (int i = 0; i < kSoglieMarce; ++i) canSettings.setSoglia(i, c.numero(1 + i));
  canSettings.salva();
  return true;
}

// Shift lights.

QByteArray SettingsLines::fraseSbk() {
  // Gears and LEDs count from 1, with all LEDs of a gear in a row before the next gear.
  QByteArray r = kSbk;
  for (unsigned marcia = 1; marcia <= SbkSettings::kMarce; ++marcia)
    for (unsigned led = 1; led <= SbkSettings::kLed; ++led)
      r += ',' + intero(sbkSettings.getGearLed(marcia, led));
  return r + ',' + booleano(sbkSettings.getGEAR_ACTIVE()) + ",\n";
}

bool SettingsLines::importaSbk(const QByteArray& riga) {
  const CampiRiga c(riga);
  if (!completa(c, kCampiSbk, kSbk)) return false;
  // Turns the running index back into gear and LED: i = 0 is gear 1, LED 1, and i = kLed is gear
  // 2, LED 1. The last field is left out, as it is the flag.
  for (int i = 0; i < kCampiSbk - 1; ++i)
    sbkSettings.setGearLed(unsigned(i) / SbkSettings::kLed + 1, unsigned(i) % SbkSettings::kLed + 1,
                           static_cast<unsigned>(c.intero(1 + i)));
  // Only 1 switches the shift lights on; any other number turns them off.
  sbkSettings.setGEAR_ACTIVE(c.intero(kCampiSbk) == 1);
  sbkSettings.save();
  registro().evento("WiFi: sbk settingsi importati via WiFi");
  return true;
}
