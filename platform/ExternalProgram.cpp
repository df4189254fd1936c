#include "platform/ExternalProgram.h"

#include <signal.h>
#include <unistd.h>
#include <QDebug>
#include <QProcess>

#include "platform/RootFolder.h"

namespace {

// The child leads a process group of its own, so that a kill reaches what
// it starts too.
class GroupProcess : public QProcess {
 public:
  using QProcess::QProcess;

 protected:
  void setupChildProcess() override { ::setpgid(0, 0); }
};

}  // namespace

ExternalProgram::ExternalProgram(QObject* parent) : QObject(parent), process_(new GroupProcess(this)) {
  process_->setStandardOutputFile(QProcess::nullDevice());
  process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  connect(process_, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
          [this] { emit finished(); });
  connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    qDebug("Programma esterno %s non avviato: %s", qUtf8Printable(process_->program()),
           qUtf8Printable(process_->errorString()));
    emit finished();
  });
}

ExternalProgram::~ExternalProgram() {
  // Nothing is reported from here on. QProcess waits for a child it kills:
  // after SIGKILL that is at once.
  disconnect(process_, nullptr, this, nullptr);
  if (isNotRunning()) return;
  kill();
  process_->waitForFinished(1000);
}

void ExternalProgram::keepOutput() { process_->setStandardOutputFile(QString()); }

QByteArray ExternalProgram::takeOutput() { return process_->readAllStandardOutput(); }

bool ExternalProgram::start(const std::string& boardPath, const QStringList& arguments) {
  if (!isNotRunning()) return false;
  process_->start(QString::fromStdString(RootFolder::resolve(boardPath)), arguments, QIODevice::ReadWrite);
  return true;
}

bool ExternalProgram::isNotRunning() const { return process_->state() == QProcess::NotRunning; }

bool ExternalProgram::isStarting() const { return process_->state() == QProcess::Starting; }

bool ExternalProgram::write(const QByteArray& bytes) {
  if (isNotRunning()) return false;
  return process_->write(bytes) == bytes.size();
}

void ExternalProgram::kill() {
  if (isNotRunning()) return;
  const qint64 pid = process_->processId();
  if (pid > 0) ::kill(static_cast<pid_t>(-pid), SIGKILL);
  // Before the child has made its group, the group kill finds nothing.
  process_->kill();
}

QString ExternalProgram::program() const { return process_->program(); }
