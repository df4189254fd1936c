#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <string>

// Stands for a debug log that discards everything: progress texts sent to it
// have no effect. Real logging goes through the toolkit's debug output.
class MyDebug : public QObject {
  Q_OBJECT
 public:
  explicit MyDebug(const std::string& logPath);

 public slots:
  void dbg(std::string msg);
  void dbg(QString msg);
  void dbg(const char* msg);
  void dbg(std::exception ex);
  void close();
};

// The process's debug log, built first of the global objects (app/).
extern MyDebug myDebug;
