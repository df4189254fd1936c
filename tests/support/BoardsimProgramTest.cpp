/*
 * Runs a dashboard program as a child process next to the simulator, both on the test's root and
 * on the bus port that usaPortaBusVirtuale() gives. The program's output goes to a file, and log()
 * and nelLog() read that file rather than the process. Waiting is done by polling through
 * qWaitFor, which keeps Qt events running meanwhile.
 */
#include "tests/support/BoardsimProgramTest.h"

#include <QTest>
#include <utility>

#include "tests/support/PortaBusVirtuale.h"

BoardsimProgramTest::BoardsimProgramTest(std::string log) : log_(std::move(log)) {}

void BoardsimProgramTest::TearDown() {
  if (programma_.state() != QProcess::NotRunning) {
    programma_.kill();
    programma_.waitForFinished(5000);
  }
  sim_.ferma();
  RootTest::TearDown();
}

::testing::AssertionResult BoardsimProgramTest::avviaBoardsim(const std::string& scenario,
                                                              const QStringList& opzioni) {
  writeFile("/scenario.txt", scenario);
  std::string errore;
  if (!sim_.avvia(KELVRA_BOARDSIM, root(), root() + "/scenario.txt", usaPortaBusVirtuale(), errore, opzioni))
    return ::testing::AssertionFailure() << errore;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult BoardsimProgramTest::avviaProgramma(const QString& programma,
                                                               const QProcessEnvironment& inPiu) {
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("KELVRA_ROOT", QString::fromStdString(root()));
  ambiente.insert("QT_QPA_PLATFORM", "offscreen");
  ambiente.insert("KELVRA_VIRTUALCAN_PORT", QString::number(usaPortaBusVirtuale()));
  ambiente.insert("KELVRA_EXCHANGE_PORT", "0");
  // Inserted last, so the caller's variables replace the defaults above when the names match, for
  // instance another KELVRA_EXCHANGE_PORT.
  ambiente.insert(inPiu);
  programma_.setProcessEnvironment(ambiente);
  // Merges standard error into standard output, so the single log file receives both.
  programma_.setProcessChannelMode(QProcess::MergedChannels);
  programma_.setStandardOutputFile(QString::fromStdString(root() + log_));
  programma_.start(programma, QStringList());
  if (!programma_.waitForStarted(5000))
    return ::testing::AssertionFailure() << programma.toStdString() << " did not start";
  return ::testing::AssertionSuccess();
}

std::string BoardsimProgramTest::log() const { return readFile(log_); }

bool BoardsimProgramTest::nelLog(const std::string& testo, int attesaMs) {
  return QTest::qWaitFor([&] { return log().find(testo) != std::string::npos; }, attesaMs);
}

bool BoardsimProgramTest::fileFermo(const std::string& percorso, std::string& contenuto, int attesaMs) const {
  contenuto.clear();
  int uguali = 0;
  return QTest::qWaitFor(
      [&] {
        const std::string ora = readFile(percorso);
        // Counts consecutive reads equal to the one before; any change starts again from 0. A file
        // already holding "ab" differs from the cleared contenuto on the first read, then needs 20
        // equal ones, 21 reads in all. Steady empty reads succeed too, leaving contenuto empty.
        uguali = ora == contenuto ? uguali + 1 : 0;
        contenuto = ora;
        return uguali == 20;
      },
      attesaMs);
}
