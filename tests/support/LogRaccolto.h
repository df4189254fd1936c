/*
 * Gathers Qt log text into one static list that all instances share, under a mutex. The
 * constructor swaps in its own handler and the destructor puts the earlier one back.
 */
#pragma once

#include <QtGlobal>
#include <mutex>
#include <string>
#include <vector>

// Collects the log lines of every thread while it lives.
class LogRaccolto {
 public:
  LogRaccolto() {
    std::lock_guard<std::mutex> lock(mutex());
    // The list outlives the object, so lines left by an earlier one are dropped here.
    righe().clear();
    // The lambda captures nothing, as Qt takes a plain function pointer; hence the static list and
    // mutex.
    precedente_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& testo) {
      std::lock_guard<std::mutex> lock(mutex());
      righe().push_back(testo.toStdString());
    });
  }
  ~LogRaccolto() { qInstallMessageHandler(precedente_); }
  LogRaccolto(const LogRaccolto&) = delete;
  LogRaccolto& operator=(const LogRaccolto&) = delete;

  // How many lines hold the text.
  int conta(const std::string& testo) const {
    std::lock_guard<std::mutex> lock(mutex());
    int n = 0;
    for (const std::string& riga : righe()) n += riga.find(testo) != std::string::npos ? 1 : 0;
    return n;
  }
  bool contiene(const std::string& testo) const { return conta(testo) > 0; }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string>& righe() {
    static std::vector<std::string> r;
    return r;
  }
  QtMessageHandler precedente_;
};
