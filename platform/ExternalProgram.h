#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <string>

class QProcess;

// The one way the program runs a program of the board beside it for a while
// (the video recorder and the live viewer, a player pipeline): a child
// process started by its board path with a list of arguments, never through
// a shell, so that no text can change what runs. In simulation the path is
// looked up under the root folder, where boardsim or a test puts a stand-in.
// Its standard input takes command lines; its output is dropped (or kept
// for the owner to read) and its error output goes to ours. It runs in a process group of its own, which a
// kill ends whole (a recorder's pipeline with it). Nothing here waits: the
// end is reported through the event loop of the owner's thread.
class ExternalProgram : public QObject {
  Q_OBJECT
 public:
  explicit ExternalProgram(QObject* parent = nullptr);
  // A program still running is killed (its group) first.
  ~ExternalProgram() override;
  ExternalProgram(const ExternalProgram&) = delete;
  ExternalProgram& operator=(const ExternalProgram&) = delete;

  // From the next start on, its standard output is kept for takeOutput()
  // (a listing to read) instead of dropped.
  void keepOutput();
  // What it wrote on its standard output since the last call.
  QByteArray takeOutput();
  // Starts the program at the board path; whether it could is told by
  // finished() when it could not. Refused (false) while one runs.
  bool start(const std::string& boardPath, const QStringList& arguments = {});
  // Never started, or ended.
  bool isNotRunning() const;
  // Started and not yet running.
  bool isStarting() const;
  // The bytes to its standard input; what is written while it starts
  // reaches it once it runs. False when it is not running.
  bool write(const QByteArray& bytes);
  // SIGKILL to its process group; finished() follows.
  void kill();
  // The path started last, resolved under the root.
  QString program() const;

 signals:
  // Once per start: the program ended (exit, crash or kill) or could not be
  // started.
  void finished();

 private:
  QProcess* process_;
};
