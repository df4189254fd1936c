// The PC link's client and the lap service's stand-in, given a command line
// they cannot run: each answers with its own reason alone (no usage line in
// its place, no warning of Qt's before it) and the usage status.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <vector>

namespace {

struct Caso {
  const char* what;
  const char* programma;
  QStringList argomenti;
  // The reason's beginning, and what else its one line must name.
  const char* inizio;
  std::vector<const char*> nomina;
};

TEST(ToolCommandLine, WhatAToolCannotRunItExplainsAlone) {
  if (QString(KELVRA_PCLINK).isEmpty()) GTEST_SKIP() << "built without the programs";
  const char* const usoLapservice = "lapservice: give --cert and --key (PEM) and a port from 0 to 65535";
  const std::vector<Caso> casi = {
      // The cable is never opened for them: the device need not exist.
      {"pclink download over the cable",
       KELVRA_PCLINK,
       {"--cable", "/nonexistent/cable", "download", "0"},
       "pclink: the cable offers no download to the PC",
       {"USB key", "'$DownloadFileOld,N'", "'$DownloadFileLogger,N'"}},
      {"pclink circuits over the cable",
       KELVRA_PCLINK,
       {"--cable", "/nonexistent/cable", "circuits"},
       "pclink: the cable has no command for the circuits' lines",
       {"TCP port"}},
      {"lapservice without arguments", KELVRA_LAPSERVICE, {}, usoLapservice, {}},
      {"lapservice without a key", KELVRA_LAPSERVICE, {"--cert", "/nonexistent/cert.pem"}, usoLapservice, {}},
      {"lapservice on a port out of range",
       KELVRA_LAPSERVICE,
       {"--cert", "/nonexistent/cert.pem", "--key", "/nonexistent/key.pem", "--port", "65536"},
       usoLapservice,
       {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.what);
    QProcess programma;
    programma.start(c.programma, c.argomenti);
    ASSERT_TRUE(programma.waitForFinished(10000));
    EXPECT_EQ(programma.exitCode(), 2);
    EXPECT_TRUE(programma.readAllStandardOutput().isEmpty());
    const QString errore = QString::fromUtf8(programma.readAllStandardError());
    EXPECT_TRUE(errore.startsWith(c.inizio)) << errore.toStdString();
    EXPECT_EQ(errore.count('\n'), 1) << "one line alone: " << errore.toStdString();
    EXPECT_TRUE(errore.endsWith('\n')) << errore.toStdString();
    for (const char* nome : c.nomina)
      EXPECT_TRUE(errore.contains(nome)) << nome << " in " << errore.toStdString();
  }
}

}  // namespace
