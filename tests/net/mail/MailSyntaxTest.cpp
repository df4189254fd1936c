// The text work of both dialogues as tables: the IMAP arguments, search
// lines and fetched headers, the SMTP data and reply lines.
#include <gtest/gtest.h>

#include "net/mail/ImapSyntax.h"
#include "net/mail/SmtpSyntax.h"
#include "tests/support/QtPrinters.h"

namespace {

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
    int scartati = -1;
    EXPECT_EQ(ImapSyntax::numeriSearch(c.riga, &scartati), c.numeri);
    EXPECT_EQ(scartati, c.scartati);
  }
}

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
    const ImapSyntax::Intestazione h = ImapSyntax::leggiIntestazione(c.righe);
    EXPECT_EQ(h.oggetto, c.oggetto);
    EXPECT_EQ(h.mittente, c.mittente);
  }
}

TEST(ImapSyntaxTest, TheTextAfterTheCode) {
  QString testo;
  EXPECT_TRUE(ImapSyntax::testoDopoCodice("1234 Box in\r\n", "1234", testo));
  EXPECT_EQ(testo, "Box in");
  EXPECT_FALSE(ImapSyntax::testoDopoCodice("Re: 1234 Box in", "1234", testo));
  EXPECT_FALSE(ImapSyntax::testoDopoCodice("1234 x", "", testo));
}

TEST(SmtpSyntaxTest, DataEndsOnlyAtItsEndAndAddressesStayInTheirBrackets) {
  const QByteArray d = SmtpSyntax::dati("r@x>\r\n", "b@y", "S\r\nBcc: e@vil", ".a\n.\nb");
  EXPECT_EQ(d,
            "To: b@y\r\nFrom: r@x\r\nSubject: SBcc: e@vil\r\nMIME-Version: 1.0\r\n"
            "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
            "..a\r\n..\r\nb\r\n.\r\n");
  EXPECT_EQ(d.count("\r\n.\r\n"), 1);
}

TEST(SmtpSyntaxTest, TheFinalLineOfAReply) {
  EXPECT_FALSE(SmtpSyntax::rigaFinale("250-SIZE\r\n"));
  EXPECT_TRUE(SmtpSyntax::rigaFinale("250 OK\r\n"));
  EXPECT_TRUE(SmtpSyntax::rigaFinale("250\r\n"));
  EXPECT_EQ(SmtpSyntax::codice("354 go\r\n"), "354");
}

}  // namespace
