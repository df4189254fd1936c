// The mail reader's parsing of server replies: the input cut into lines as
// the reader cuts them, each taken as a search line and as a fetched
// header's line, and the whole as one header block and one field. What is
// kept of a header stays within its cap, and decoding looks at each byte a
// bounded number of times.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/mail/ImapSyntax.h"
#include "net/mail/SmtpSyntax.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
  std::vector<QByteArray> righe;
  ImapSyntax::LettoreIntestazione lettore;
  int inizio = 0;
  for (int i = 0; i < input.size(); ++i) {
    if (input[i] != '\n') continue;
    righe.push_back(input.mid(inizio, i + 1 - inizio));
    lettore.aggiungi(righe.back());
    inizio = i + 1;
  }
  for (const QByteArray& riga : righe) {
    if (ImapSyntax::isRigaSearch(riga)) (void)ImapSyntax::numeriSearch(riga);
    (void)ImapSyntax::completaCon(riga, "05");
    (void)ImapSyntax::esitoOk(riga);
    (void)SmtpSyntax::rigaFinale(riga);
  }
  const ImapSyntax::Intestazione h = lettore.leggi();
  if (h.oggetto.size() > ImapSyntax::kMaxCampo || h.mittente.size() > ImapSyntax::kMaxCampo) std::abort();
  QString testo;
  (void)ImapSyntax::testoDopoCodice(h.oggetto, "1234", testo);
  qint64 esaminati = 0;
  (void)ImapSyntax::decodificaCampo(input, &esaminati);
  // A byte is looked at once, and by at most four encoded-word starts twice.
  if (esaminati > 9 * qint64(input.size())) std::abort();
  (void)ImapSyntax::comando("02 login", {input, input});
  (void)SmtpSyntax::dati(QString::fromUtf8(input), h.mittente, h.oggetto, QString::fromUtf8(input));
  return 0;
}
