// Any bytes as connman's services listing: every name the networks page
// would show is part of one line of it, never empty, and holds no line end,
// NUL or trailing blank; no line gives more than one name.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pages/connect/RetiDisponibiliPage.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray elenco(reinterpret_cast<const char*>(data), static_cast<int>(size));
  const QList<QByteArray> righe = elenco.split('\n');
  const QStringList nomi = RetiDisponibiliPage::nomiReti(elenco);
  check(nomi.size() <= righe.size());
  for (const QString& nome : nomi) {
    check(!nome.isEmpty());
    check(!nome.contains('\n') && !nome.contains(QChar(0)) && !nome.endsWith(' '));
  }
  for (const QByteArray& riga : righe) {
    const std::string intera = riga.toStdString();
    const std::string nome = RetiDisponibiliPage::pulisciStringa(intera);
    check(nome.size() <= intera.size());
    check(intera.find(nome) != std::string::npos);
    check(nome.empty() || (nome.back() != ' ' && nome.back() != '\n' && nome.back() != '\r'));
  }
  return 0;
}
