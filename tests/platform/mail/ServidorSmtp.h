/*
 * Runs a Python SMTP script as a child process for as long as the object lives, and collects the
 * messages that the script leaves as numbered files in a temporary folder.
 */
#pragma once
// A real SMTP server on 127.0.0.1 for the tests (python3-aiosmtpd): every
// message it takes is read back as JSON.

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

class ServidorSmtp {
public:
    ServidorSmtp(const QString& usuario, const QString& senha, bool exigeAutenticacao)
    {
        processo.setProgram(QStringLiteral("/usr/bin/python3"));
        processo.setArguments({QStringLiteral(SMTP_SERVER_SCRIPT), pasta.path(), usuario, senha,
                               exigeAutenticacao ? QStringLiteral("auth") : QStringLiteral("livre")});
        processo.start();
        // The first line the script prints is taken as its port. If starting or waiting fails,
        // porta stays 0, which the tests check before sending.
        if (processo.waitForStarted(10000) && processo.waitForReadyRead(20000))
            porta = processo.readLine().trimmed().toInt();
    }
    ~ServidorSmtp()
    {
        processo.kill();
        processo.waitForFinished(5000);
    }

    // The messages taken so far, in order.
    QList<QJsonObject> mensagens() const
    {
        QList<QJsonObject> r;
        // Numbering starts at 1 and the first missing file ends the list.
        for (int i = 1;; ++i) {
            QFile f(QDir(pasta.path()).filePath(QStringLiteral("mensagem%1.json").arg(i)));
            if (!f.open(QIODevice::ReadOnly))
                break;
            r << QJsonDocument::fromJson(f.readAll()).object();
        }
        return r;
    }

    // Declared before processo, so the folder is destroyed after it.
    QTemporaryDir pasta;
    QProcess processo;
    int porta = 0;
};
