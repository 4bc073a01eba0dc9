#!/usr/bin/python3
"""A local SMTP server for the mail tests: listens on 127.0.0.1 (a free
port, printed on the first line of stdout), accepts the user and password
given on the command line when AUTH is used, and writes each message it takes
as JSON (sender, recipients, subject, body, attachments with name and size)
into the output folder."""
import json
import os
import socket
import sys
import time
from email import policy
from email.parser import BytesParser

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def main():
    saida, usuario, senha = sys.argv[1], sys.argv[2], sys.argv[3]
    exige_auth = len(sys.argv) > 4 and sys.argv[4] == "auth"
    contador = [0]

    class Recebe:
        async def handle_DATA(self, server, session, envelope):
            msg = BytesParser(policy=policy.default).parsebytes(envelope.original_content)
            corpo = msg.get_body(preferencelist=("plain", "html"))
            anexos = []
            for parte in msg.iter_attachments():
                dados = parte.get_payload(decode=True) or b""
                anexos.append({"nome": parte.get_filename(), "tamanho": len(dados),
                               "tipo": parte.get_content_type()})
            contador[0] += 1
            registro = {
                "de": envelope.mail_from,
                "para": envelope.rcpt_tos,
                "cabecalho_de": str(msg["From"]),
                "cabecalho_para": str(msg["To"]),
                "assunto": str(msg["Subject"]),
                "corpo": corpo.get_content() if corpo is not None else "",
                "anexos": anexos,
                "autenticado": getattr(session, "authenticated", False),
            }
            caminho = os.path.join(saida, "mensagem%d.json" % contador[0])
            with open(caminho + ".tmp", "w", encoding="utf-8") as f:
                json.dump(registro, f, ensure_ascii=False)
            os.rename(caminho + ".tmp", caminho)
            return "250 OK"

    def autentica(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login.decode() == usuario and auth_data.password.decode() == senha)
        return AuthResult(success=ok, handled=False)

    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        porta = s.getsockname()[1]
    controller = Controller(Recebe(), hostname="127.0.0.1", port=porta, enable_SMTPUTF8=True,
                            authenticator=autentica, auth_required=exige_auth,
                            auth_require_tls=False)
    controller.start()
    print(porta, flush=True)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
