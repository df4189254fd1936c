"""The tests' own mail world on loopback: a certificate that only they
trust, and an SMTP server with implicit TLS (aiosmtpd) that logs each step
of a dialogue and saves each mail it takes.

  mail_servers.py cert DIR [--host NAME] [--future]
      DIR/key.pem and DIR/cert.pem, for NAME (default localhost and
      127.0.0.1); --future: valid only from tomorrow.
  mail_servers.py imap DIR USER [PASSWORD]
      starts dovecot (it runs in the background) on a free loopback port with
      DIR/cert.pem and DIR/key.pem, one passwd-file user whose maildir is
      DIR/mail/rider, its configuration DIR/dovecot.conf and its log
      DIR/dovecot.log; prints "PORT n" once it listens. Stopped with
      "dovecot -c DIR/dovecot.conf stop".
  mail_servers.py deliver DIR FROM TO SUBJECT TEXT
      drops a mail into that maildir's new/ folder, as a delivery would.
  mail_servers.py smtp DIR USER [PASSWORD]
      serves on a free loopback port with DIR/cert.pem and DIR/key.pem,
      prints "PORT n" once listening; DIR/smtp.log gets one JSON line per
      step, DIR/mail-N.eml each mail as received. Ends on SIGTERM.
  Without PASSWORD, imap and smtp take it from MAIL_PASSWORD.
"""
import asyncio
import datetime
import ipaddress
import json
import os
import pwd
import signal
import socket
import ssl
import subprocess
import sys
import time


def cert(folder, host, future):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, host)])
    now = datetime.datetime.utcnow()
    start = now + datetime.timedelta(days=1) if future else now - datetime.timedelta(days=1)
    names = [x509.DNSName(host)]
    if host == "localhost":
        names.append(x509.IPAddress(ipaddress.ip_address("127.0.0.1")))
    certificate = (
        x509.CertificateBuilder()
        .subject_name(name)
        .issuer_name(name)
        .public_key(key.public_key())
        .serial_number(x509.random_serial_number())
        .not_valid_before(start)
        .not_valid_after(start + datetime.timedelta(days=30))
        .add_extension(x509.SubjectAlternativeName(names), critical=False)
        .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
        .sign(key, hashes.SHA256())
    )
    # The key is a secret: its owner's alone from its first byte.
    with os.fdopen(os.open(os.path.join(folder, "key.pem"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600),
                   "wb") as f:
        os.fchmod(f.fileno(), 0o600)
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption()))
    with open(os.path.join(folder, "cert.pem"), "wb") as f:
        f.write(certificate.public_bytes(serialization.Encoding.PEM))


DOVECOT = "/usr/sbin/dovecot"
DOVEADM = "/usr/bin/doveadm"
MAILDIR = "mail/rider"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def imap(folder, user, password):
    dovecot = pwd.getpwnam("dovecot")
    # dovecot's processes run as its own user and read the files in here.
    os.chmod(folder, 0o711)
    for sub in ("base", "state"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    for sub in ("mail", MAILDIR, MAILDIR + "/new", MAILDIR + "/cur", MAILDIR + "/tmp"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
        os.chown(os.path.join(folder, sub), dovecot.pw_uid, dovecot.pw_gid)
    # The password hashed, by dovecot's own tool (from its input, out of the
    # process list), in a file that dovecot's user alone reads.
    hashed = subprocess.run([DOVEADM, "pw", "-s", "SHA512-CRYPT"], input="%s\n%s\n" % (password, password),
                            stdout=subprocess.PIPE, universal_newlines=True, check=True).stdout.strip()
    passwd = os.path.join(folder, "passwd")
    with os.fdopen(os.open(passwd, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as f:
        os.fchmod(f.fileno(), 0o600)
        os.fchown(f.fileno(), dovecot.pw_uid, dovecot.pw_gid)
        f.write("%s:%s:%d:%d::%s::\n" % (user, hashed, dovecot.pw_uid, dovecot.pw_gid,
                                         os.path.join(folder, MAILDIR)))
    port = free_port()
    conf = os.path.join(folder, "dovecot.conf")
    with open(conf, "w") as f:
        f.write("""protocols = imap
listen = 127.0.0.1
base_dir = {d}/base
state_dir = {d}/state
log_path = {d}/dovecot.log
ssl = required
ssl_cert = <{d}/cert.pem
ssl_key = <{d}/key.pem
first_valid_uid = 1
auth_mechanisms = plain login
mail_location = maildir:~
passdb {{
  driver = passwd-file
  args = {d}/passwd
}}
userdb {{
  driver = passwd-file
  args = {d}/passwd
}}
service imap-login {{
  inet_listener imap {{
    port = 0
  }}
  inet_listener imaps {{
    port = {port}
    ssl = yes
  }}
}}
default_internal_user = dovecot
default_login_user = dovenull
""".format(d=folder, port=port))
    if subprocess.call([DOVECOT, "-c", conf]) != 0:
        sys.exit("dovecot did not start")
    deadline = time.monotonic() + 10
    while True:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            break
        except OSError:
            if time.monotonic() > deadline:
                sys.exit("dovecot does not listen")
            time.sleep(0.05)
    print("PORT %d" % port, flush=True)


def deliver(folder, sender, to, subject, text):
    dovecot = pwd.getpwnam("dovecot")
    box = os.path.join(folder, MAILDIR)
    name = "%d.M%dP%d.demo" % (time.time(), time.monotonic_ns(), os.getpid())
    date = datetime.datetime.now(datetime.timezone.utc).strftime("%a, %d %b %Y %H:%M:%S +0000")
    mail = "From: %s\r\nTo: %s\r\nSubject: %s\r\nDate: %s\r\n\r\n%s\r\n" % (sender, to, subject, date, text)
    with open(os.path.join(box, "tmp", name), "wb") as f:
        f.write(mail.encode("utf-8"))
    os.chown(os.path.join(box, "tmp", name), dovecot.pw_uid, dovecot.pw_gid)
    os.rename(os.path.join(box, "tmp", name), os.path.join(box, "new", name))


def smtp(folder, user, password):
    from aiosmtpd.smtp import SMTP, AuthResult

    log = open(os.path.join(folder, "smtp.log"), "a", buffering=1)
    count = [0]

    def step(**fields):
        log.write(json.dumps(fields) + "\n")

    class Handler:
        async def handle_EHLO(self, server, session, envelope, hostname, responses):
            step(step="EHLO", host=hostname)
            session.host_name = hostname
            return responses

        async def handle_MAIL(self, server, session, envelope, address, options):
            step(step="MAIL", address=address)
            envelope.mail_from = address
            return "250 OK"

        async def handle_RCPT(self, server, session, envelope, address, options):
            step(step="RCPT", address=address)
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            count[0] += 1
            path = os.path.join(folder, "mail-%d.eml" % count[0])
            with open(path + ".tmp", "wb") as f:
                f.write(envelope.original_content or envelope.content)
            os.rename(path + ".tmp", path)
            step(step="DATA", file=os.path.basename(path), to=envelope.rcpt_tos)
            return "250 OK taken"

        async def handle_QUIT(self, server, session, envelope):
            step(step="QUIT")
            return "221 Bye"

    def authenticator(server, session, envelope, mechanism, data):
        login = data.login.decode("utf-8", "replace")
        ok = login == user and data.password.decode("utf-8", "replace") == password
        step(step="AUTH", mechanism=mechanism, login=login, ok=ok)
        return AuthResult(success=ok, handled=False)

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem"))
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        lambda: SMTP(Handler(), authenticator=authenticator, auth_require_tls=False, decode_data=False,
                     hostname="mail.test"),
        sock=listener, ssl=context))
    loop.add_signal_handler(signal.SIGTERM, loop.stop)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    loop.run_forever()
    server.close()


def password_argument(index):
    # The password of the account: the argument, or MAIL_PASSWORD, which
    # keeps a password that is not the tests' own out of the process list.
    return sys.argv[index] if len(sys.argv) > index else os.environ["MAIL_PASSWORD"]


if __name__ == "__main__":
    if sys.argv[1] == "cert":
        host = sys.argv[sys.argv.index("--host") + 1] if "--host" in sys.argv else "localhost"
        cert(sys.argv[2], host, "--future" in sys.argv)
    elif sys.argv[1] == "imap":
        imap(os.path.abspath(sys.argv[2]), sys.argv[3], password_argument(4))
    elif sys.argv[1] == "deliver":
        deliver(os.path.abspath(sys.argv[2]), *sys.argv[3:7])
    elif sys.argv[1] == "smtp":
        smtp(sys.argv[2], sys.argv[3], password_argument(4))
