#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class DataFileManager;

// The PC application's settings lines: one line per settings class, its
// prefix and the class's values in a fixed order between commas, ended by a
// line feed. Each frase* builds the line the device sends; each importa*
// stores a received line through the class's setters and saves its file.
// GUI thread only, like the settings objects they use.
//
// A received line with fewer values than its layout needs is refused whole
// (logged, nothing applied): a missing value must never take the text of
// another. The secret fields (the keys of SettingsTransfer::kSegreti) go out
// as kSegnaposto, and a received field that still holds it keeps the
// device's value. A file-name prefix that could leave its folder ("/", "..",
// control characters) keeps the device's prefix.
class SettingsLines {
 public:
  // What a secret field carries out: the USB export leaves secrets out, a
  // line must carry a field.
  static constexpr const char* kSegnaposto = "********";

  static constexpr const char* kOpzioni = "OptionWifiSettings";
  static constexpr const char* kVisualPista = "VisualPistaWifiSettings";
  static constexpr const char* kVisualStrada = "VisualStradaWifiSettings";
  static constexpr const char* kAcquisizione = "AcquisitionWifiSettings";
  static constexpr const char* kAllarmi = "AlarmWifiSettings";
  static constexpr const char* kConversione = "ConversionWifiSettings";
  static constexpr const char* kCan = "CanWifiSettings";
  static constexpr const char* kMarce = "MarceWifiSettings";
  static constexpr const char* kSbk = "SbkWifiSettings";

  // Whether the line starts with one of the nine prefixes.
  static bool isRigaSettaggi(const QByteArray& riga);

  static QByteArray fraseOpzioni();
  static QByteArray fraseVisualPista();
  static QByteArray fraseVisualStrada();
  // A stored ultimaSessioneSalvata of -1 first becomes the newest session
  // id of the data files (saved); the versions are the software's and the
  // board firmware's.
  static QByteArray fraseAcquisizione(DataFileManager* dati, const QString& versioneSoftware,
                                      const QString& versioneFirmware);
  static QByteArray fraseAllarmi();
  static QByteArray fraseConversione();
  static QByteArray fraseCan();
  static QByteArray fraseSbk();

  // The reply to "RiceviSettaggi": the lines of options, track and road
  // display, acquisition, alarms, vehicle conversion, CAN and (over WiFi
  // only) shift lights, in this order.
  static std::vector<QByteArray> righe(DataFileManager* dati, const QString& versioneSoftware,
                                       const QString& versioneFirmware, bool conSbk);

  // Each answers whether it applied the line.
  static bool importaOpzioni(const QByteArray& riga);
  static bool importaVisualPista(const QByteArray& riga);
  static bool importaVisualStrada(const QByteArray& riga);
  // The controller's follow-ups (credentials, prefix, TPMS ids) are the caller's.
  static bool importaAcquisizione(const QByteArray& riga);
  static bool importaAllarmi(const QByteArray& riga);
  // The board link's re-read of the model is the caller's.
  static bool importaConversione(const QByteArray& riga);
  static bool importaCan(const QByteArray& riga);
  static bool importaMarce(const QByteArray& riga);
  static bool importaSbk(const QByteArray& riga);
};
