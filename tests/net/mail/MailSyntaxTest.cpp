// The text work of both dialogues as tables: the IMAP arguments, search
// lines and fetched headers, the SMTP data and reply lines.
#include <gtest/gtest.h>

#include "net/mail/ImapSyntax.h"
#include "net/mail/SmtpSyntax.h"
#include "tests/support/QtPrinters.h"

namespace {

ImapSyntax::Intestazione intestazione(const std::vector<QByteArray>& righe) {
  ImapSyntax::LettoreIntestazione lettore;
  for (const QByteArray& r : righe) lettore.aggiungi(r);
  return lettore.leggi();
}

QByteArray volte(const QByteArray& pezzo, int n) {
  QByteArray tutto;
  for (int i = 0; i < n; ++i) tutto += pezzo;
  return tutto;
}

// Each element of pezzi is one piece to send. A quoted string cannot hold a line break, so such a
// value goes as a literal: its length in braces ends the first piece and the value follows in the
// second. The length counts bytes, not characters: "a\r\nb" is 4, and "p\xc3\xa4ss" is 5 though it
// shows four letters.
TEST(ImapSyntaxTest, ArgumentsAreQuotedStringsOrLiterals) {
  const struct {
    const char* what;
    QByteArray valore;
    std::vector<QByteArray> pezzi;
  } cases[] = {
      {"plain", "secret", {"02 login \"u\" \"secret\"\r\n"}},
      {"quote and backslash escaped", "a\"b\\c", {"02 login \"u\" \"a\\\"b\\\\c\"\r\n"}},
      {"a line break goes as a literal", "a\r\nb", {"02 login \"u\" {4}\r\n", "a\r\nb\r\n"}},
      {"8-bit text goes as a literal", "p\xc3\xa4ss", {"02 login \"u\" {5}\r\n", "p\xc3\xa4ss\r\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ImapSyntax::comando("02 login", {"u", c.valore}), c.pezzi);
  }
}

// In the last case x, -1 and 99999999999, too large for an int, are the three discarded pieces; 4
// and 7 around them still count.
TEST(ImapSyntaxTest, SearchLinesGiveTheirNumbersAndCountWhatIsNot) {
  const struct {
    const char* what;
    QByteArray riga;
    std::vector<int> numeri;
    int scartati;
  } cases[] = {
      {"none", "* SEARCH\r\n", {}, 0},
      {"three", "* SEARCH 2 5 9\r\n", {2, 5, 9}, 0},
      {"a blank before the line end", "* SEARCH 3 \r\n", {3}, 0},
      {"pieces that are not numbers", "* SEARCH 4 x -1 99999999999 7\r\n", {4, 7}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at a value no case expects, so a call that leaves it unset fails.
    int scartati = -1;
    EXPECT_EQ(ImapSyntax::numeriSearch(c.riga, &scartati), c.numeri);
    EXPECT_EQ(scartati, c.scartati);
  }
}

// Unfolding drops the line break and keeps the blank after it, so "1234 a" and " b" give "1234 a
// b". The blank between two encoded words is dropped instead, and in a Q word an underscore stands
// for a blank.
TEST(ImapSyntaxTest, TheHeaderGivesSubjectAndSenderAddress) {
  const struct {
    const char* what;
    std::vector<QByteArray> righe;
    QString oggetto;
    QString mittente;
  } cases[] = {
      {"plain", {"Subject: 1234 Box in\r\n", "From: <b@x.test>\r\n"}, "1234 Box in", "b@x.test"},
      {"display name", {"From: Pit Box <b@x.test>\r\n", "Subject: s\r\n"}, "s", "b@x.test"},
      {"bare address", {"From: b@x.test\r\n", "Subject: s\r\n"}, "s", "b@x.test"},
      {"no address at all", {"From: Pit Box\r\n", "Subject: s\r\n"}, "s", ""},
      {"folded subject", {"Subject: 1234 a\r\n", " b\r\n", "From: <b@x.test>\r\n"}, "1234 a b", "b@x.test"},
      {"encoded words, B and Q, joined",
       {"Subject: =?UTF-8?B?MTIzNCBD?= =?utf-8?q?aff=C3=A8?=\r\n"},
       QString::fromUtf8("1234 Caff\xc3\xa8"),
       ""},
      {"Latin-1 encoded word",
       {"Subject: =?ISO-8859-1?Q?1234_caf=E8?=\r\n"},
       QString::fromUtf8("1234 caf\xc3\xa8"),
       ""},
      {"a broken encoded word stays as it is", {"Subject: =?UTF-8?X?abc?=\r\n"}, "=?UTF-8?X?abc?=", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ImapSyntax::Intestazione h = intestazione(c.righe);
    EXPECT_EQ(h.oggetto, c.oggetto);
    EXPECT_EQ(h.mittente, c.mittente);
  }
}

// Fields a sender can make of anything: decoding looks at each byte a
// bounded number of times, so that no subject can hold the GUI thread.
TEST(ImapSyntaxTest, DecodingLooksAtEachByteABoundedNumberOfTimes) {
  // With 20000 openings of 7 bytes, a decoder that searched from each one to the end would look at
  // about 1.4 billion bytes; the limit below for those 140000 bytes is 1120000.
  const int n = 20000;
  const struct {
    const char* what;
    QByteArray campo;
    QString testo;
  } cases[] = {
      {"openings that never close, with blanks", volte("=?a?B? ", n), volte("=?a?B? ", n)},
      {"openings that never close, without blanks", volte("=?a?B?x", n), volte("=?a?B?x", n)},
      {"openings alone", volte("=?", n), volte("=?", n)},
      {"a charset that never ends", "=?" + QByteArray(7 * n, 'a'), "=?" + QString(7 * n, 'a')},
      {"question marks and equals", volte("?=?", n), volte("?=?", n)},
      {"encoded words back to back", volte("=?UTF-8?B?QQ==?=", n), QString(n, 'A')},
      {"encoded words with unknown encodings", volte("=?a?X?b?=", n), volte("=?a?X?b?=", n)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qint64 esaminati = 0;
    EXPECT_EQ(ImapSyntax::decodificaCampo(c.campo, &esaminati), c.testo);
    EXPECT_LE(esaminati, 8 * qint64(c.campo.size()));
  }
}

TEST(ImapSyntaxTest, AHeaderKeepsOfEachFieldNoMoreThanItsCap) {
  // A subject of 200 KB in folded lines, a second subject and many other
  // fields, then the sender.
  std::vector<QByteArray> righe = {"* 3 FETCH (BODY[HEADER.FIELDS (SUBJECT FROM)] {200000}\r\n",
                                   "Subject: 1234 =?a?B? =?a?B?\r\n"};
  // Each folded line holds 7 characters before its line break, 140000 in all, far more than the
  // subject may keep.
  for (int i = 0; i < 20000; ++i) righe.push_back(" =?a?B?\r\n");
  for (int i = 0; i < 1000; ++i) righe.push_back("Subject: another\r\n");
  // Comes after the long subject and its repeats: the reader must go on past both to find the
  // sender.
  righe.push_back("From: Box <b@x.test>\r\n");
  righe.push_back(")\r\n");
  const ImapSyntax::Intestazione h = intestazione(righe);
  EXPECT_TRUE(h.conOggetto);
  EXPECT_FALSE(h.incompleta);
  EXPECT_TRUE(h.oggetto.startsWith("1234 =?a?B? =?a?B? =?a?B?")) << h.oggetto.left(40).toStdString();
  EXPECT_LE(h.oggetto.size(), ImapSyntax::kMaxCampo);
  // The lower bound shows a subject filled up to the cap; the upper one alone would also pass for
  // a subject cut much too short.
  EXPECT_GT(h.oggetto.size(), ImapSyntax::kMaxCampo - 20);
  EXPECT_EQ(h.mittente, "b@x.test");
}

TEST(ImapSyntaxTest, TheTextAfterTheCode) {
  QString testo;
  EXPECT_TRUE(ImapSyntax::testoDopoCodice("1234 Box in\r\n", "1234", testo));
  EXPECT_EQ(testo, "Box in");
  EXPECT_FALSE(ImapSyntax::testoDopoCodice("Re: 1234 Box in", "1234", testo));
  EXPECT_FALSE(ImapSyntax::testoDopoCodice("1234 x", "", testo));
}

TEST(SmtpSyntaxTest, DataEndsOnlyAtItsEndAndAddressesStayInTheirBrackets) {
  // The sender loses its bracket and line break, and the subject its line break, so "Bcc:" stays
  // text in the Subject line and makes no header. A body line that begins with a dot gets a second
  // one, which the receiver takes off again.
  const QByteArray d = SmtpSyntax::dati("r@x>\r\n", "b@y", "S\r\nBcc: e@vil", ".a\n.\nb");
  EXPECT_EQ(d,
            "To: b@y\r\nFrom: r@x\r\nSubject: SBcc: e@vil\r\nMIME-Version: 1.0\r\n"
            "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
            "..a\r\n..\r\nb\r\n.\r\n");
  // An undoubled "." line in the body would end the mail early, with the rest read as commands.
  EXPECT_EQ(d.count("\r\n.\r\n"), 1);
}

// The character after the code decides: "-" announces more lines, a blank or the line's end closes
// the reply.
TEST(SmtpSyntaxTest, TheFinalLineOfAReply) {
  EXPECT_FALSE(SmtpSyntax::rigaFinale("250-SIZE\r\n"));
  EXPECT_TRUE(SmtpSyntax::rigaFinale("250 OK\r\n"));
  EXPECT_TRUE(SmtpSyntax::rigaFinale("250\r\n"));
  EXPECT_EQ(SmtpSyntax::codice("354 go\r\n"), "354");
}

}  // namespace
