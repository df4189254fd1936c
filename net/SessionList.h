#pragma once

#include <QByteArray>
#include <optional>
#include <string>
#include <vector>

class DataFileManager;

// The recorded sessions as the PC link shows them. A session number is the
// position of the session in the list last sent.
namespace SessionList {

// Rescans the data folder, then one line per session: circuit, date
// (yyyy/mm/dd), size in KB, the name of its copy on the USB key, start time
// (hhmmss), session id, each followed by a comma, then a line feed.
std::vector<QByteArray> righe(DataFileManager& dati);

// Whether n names a session of that list: 0 <= n < count.
bool valido(const DataFileManager* dati, std::optional<int> n);

// The paths of the part files of session n, in part order.
std::vector<std::string> parti(const DataFileManager& dati, int n);

}  // namespace SessionList
