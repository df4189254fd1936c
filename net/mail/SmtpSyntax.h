#pragma once

#include <QByteArray>
#include <QString>

// The text work of the SMTP dialogue: the mail as it goes after DATA, the
// addresses and header fields made safe for the envelope and the head, and
// the lines of a server reply.
namespace SmtpSyntax {

// An address for "MAIL FROM:<...>", "RCPT TO:<...>" and the head: without
// CR, LF and angle brackets, so that it cannot end its line or its brackets.
QString indirizzo(const QString& testo);
// A header field's text without CR and LF.
QString campo(const QString& testo);

// The mail's head ("To:", "From:", "Subject:", its UTF-8 plain-text type)
// and body, every line ended by CR LF (a bare CR or LF becomes CR LF) and
// every line that begins with a dot given a second one (the receiver drops
// it), then the end of data "\r\n.\r\n". No line of the body can end the
// data early.
QByteArray dati(const QString& from, const QString& to, const QString& subject, const QString& body);

// A reply line (with its line end) that ends the reply: fewer than four
// characters before the line end, or a blank as the fourth.
bool rigaFinale(const QByteArray& riga);
// The first three characters of the line.
QByteArray codice(const QByteArray& riga);

}  // namespace SmtpSyntax
