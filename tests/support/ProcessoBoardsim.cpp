/*
 * Starts boardsim as a child process, reads its output until the ready text comes, and ends it
 * again. The bus port reaches the child through its environment, the rest as arguments.
 */
#include "tests/support/ProcessoBoardsim.h"

#include <QProcessEnvironment>

bool ProcessoBoardsim::avvia(const QString& programma, const std::string& root, const std::string& scenario,
                             std::uint16_t portaCan, std::string& errore, const QStringList& opzioni) {
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("KELVRA_VIRTUALCAN_PORT", QString::number(portaCan));
  processo_.setProcessEnvironment(ambiente);
  // Only standard error is passed through; standard output stays readable here for the ready text.
  processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  processo_.start(programma, QStringList{"--root", QString::fromStdString(root), "--scenario",
                                         QString::fromStdString(scenario)} +
                                 opzioni);
  if (!processo_.waitForStarted(5000)) {
    errore = "boardsim did not start";
    return false;
  }
  QByteArray uscita;
  // Output is added up because the ready text may arrive split over two reads. The ten seconds run
  // anew for each wait, not once for the whole start.
  while (!uscita.contains("boardsim: ready")) {
    if (!processo_.waitForReadyRead(10000)) {
      errore = "boardsim is not ready: " + uscita.toStdString();
      return false;
    }
    uscita += processo_.readAllStandardOutput();
  }
  return true;
}

void ProcessoBoardsim::ferma() {
  // A second call, such as the destructor's after an explicit stop, ends here.
  if (processo_.state() == QProcess::NotRunning) return;
  processo_.terminate();
  processo_.waitForFinished(5000);
}
