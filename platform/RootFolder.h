#pragma once

#include <QString>
#include <string>

// The folder under which every board path lives. On the board it is "/";
// on a PC the environment variable KELVRA_ROOT names a folder that stands
// for the board's file system, and the program runs in simulation.
namespace RootFolder {

// The root folder without a trailing slash: empty on the board.
std::string prefix();

// True when KELVRA_ROOT names a folder other than "/".
bool isSimulation();

// The board path (absolute, as written on the board) resolved under the root.
std::string resolve(const char* boardPath);
std::string resolve(const std::string& boardPath);

// One line in the log, for a program's start: the root folder in use and
// whether this is the board or a simulation.
void logAtStart();

}  // namespace RootFolder

// A path as the board knows it. Converting it to text resolves it under the
// root folder, so no code can reach the real file system by accident.
class BoardPath {
 public:
  constexpr explicit BoardPath(const char* boardText) : text_(boardText) {}

  // The text as written on the board, for messages and protocol lines.
  constexpr const char* boardText() const { return text_; }

  std::string str() const { return RootFolder::resolve(text_); }
  QString qstr() const { return QString::fromStdString(str()); }

  operator std::string() const { return str(); }
  operator QString() const { return qstr(); }

 private:
  const char* text_;
};

inline std::string operator+(const BoardPath& path, const std::string& tail) { return path.str() + tail; }
inline std::string operator+(const BoardPath& path, const char* tail) { return path.str() + tail; }
inline QString operator+(const BoardPath& path, const QString& tail) { return path.qstr() + tail; }
