#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The pieces of the IMAP dialogue that are plain text work: the arguments
// of a command as the protocol quotes them, the lines of a reply, the
// numbers of a search, and the subject and sender of a fetched header.
// Free functions over bytes; the client and the fuzz target use them.
namespace ImapSyntax {

// A command's bytes as they go out, cut where the server must ask for more
// ("+" continuation) before a literal's bytes may follow: the first piece
// goes at once, each further one after a continuation. The last piece ends
// with CR LF. Each argument is a quoted string when it is printable ASCII,
// else a literal, so that no text can end the command or start another.
std::vector<QByteArray> comando(const QByteArray& inizio, const std::vector<QByteArray>& argomenti);

// Whether a reply line is the tagged completion of the command with this
// tag ("02", "03", ...), and whether its status is OK.
bool completaCon(const QByteArray& riga, const char* tag);
bool esitoOk(const QByteArray& riga);

// The message numbers of an untagged "* SEARCH" line, in the server's
// order; pieces that are not numbers are skipped and counted in scartati.
bool isRigaSearch(const QByteArray& riga);
std::vector<int> numeriSearch(const QByteArray& riga, int* scartati = nullptr);

// What the client takes of a fetched header block (the lines of the
// fetch reply): whether it carried a subject, the subject and the sender's
// address, both decoded from their encoded words and with folded lines
// joined. The address is the text between the first angle brackets, or the
// whole field when it is a bare address; else empty. A header line the
// client could not hold (see Imap) leaves the header incomplete.
struct Intestazione {
  bool conOggetto = false;
  bool incompleta = false;
  QString oggetto;
  QString mittente;
};

// The most kept of a header field, its folded lines included; the rest is
// dropped as it comes. The race screen shows a few words of a subject, and
// so no header costs more than this, whatever a server sends.
constexpr int kMaxCampo = 4096;

// A fetched header block read as its lines come: the first Subject and the
// first From field are kept, each up to kMaxCampo bytes; every other line
// is dropped at once.
class LettoreIntestazione {
 public:
  void aggiungi(const QByteArray& riga);
  // A line too long to be held was dropped.
  void rigaPersa() { incompleta_ = true; }
  Intestazione leggi() const;

 private:
  enum class Campo { kAltro, kOggetto, kMittente };
  Campo corrente_ = Campo::kAltro;
  bool conOggetto_ = false;
  bool conMittente_ = false;
  bool incompleta_ = false;
  QByteArray oggetto_;
  QByteArray mittente_;
};

// A header field's text with its encoded words ("=?charset?B|Q?...?=")
// decoded; other bytes are taken as UTF-8. The bytes looked at are added
// to esaminati: a bounded number for each byte of the field.
QString decodificaCampo(const QByteArray& campo, qint64* esaminati = nullptr);
// The address of a From field as above.
QString indirizzoMittente(const QString& campo);

// The shown part of a subject that begins with the access code: the rest
// after the code and one separator, without the line end; false when the
// subject does not begin with the code.
bool testoDopoCodice(const QString& oggetto, const QString& codice, QString& testo);

}  // namespace ImapSyntax
