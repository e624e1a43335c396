// The one reader and writer of the program's INI files: what it writes it
// reads back unchanged, it keeps every line it did not change, and it reads
// the values that Qt's own writer quoted.

#include "logic/IniFile.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString file() const { return m_dir.filePath(QStringLiteral("tarnelo.ini")); }
    void write(const QByteArray &bytes) const
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Writes `ini` to the file and reads it again.
    IniFile again(const IniFile &ini) const
    {
        write(ini.bytes());
        return IniFile::read(file());
    }

private:
    QTemporaryDir m_dir;
};

// Values that a reader could take for separators, comments, escapes, quotes
// or blanks to drop.
const QString kAwkwardValues[] = {
    QStringLiteral("Seg,redo15"),
    QStringLiteral("Seg;redo15"),
    QStringLiteral("C:\\temp\\x26"),
    QStringLiteral("a=b"),
    QStringLiteral("# não é comentário"),
    QStringLiteral(" com espaços "),
    QStringLiteral("\t"),
    QStringLiteral("\"entre aspas\""),
    QStringLiteral("\"a\\\""),
    QStringLiteral("\""),
    QStringLiteral("\"\""),
    QStringLiteral("termina em \\"),
    QString::fromUtf8("\xF0\x9F\x94\xA5 Br\xC3\xA1s"),
    QStringLiteral("meio\rretorno"),
    QString(),
};

TEST_F(IniFileTest, WhatItWritesItReadsBackUnchanged)
{
    for (const QString &value : kAwkwardValues) {
        IniFile ini(file());
        ini.setValue(QStringLiteral("Database/Password"), value);
        EXPECT_EQ(again(ini).text(QStringLiteral("Database/Password")), value) << value.toStdString();
    }
}

// Whatever Qt's writer quoted (a value with , ; = or outer blanks) reads as Qt wrote it.
TEST_F(IniFileTest, ValuesThatQtQuotedAreReadAsQtWroteThem)
{
    for (const QString &value : kAwkwardValues) {
        QFile::remove(file());
        {
            QSettings qt(file(), QSettings::IniFormat);
            qt.setValue(QStringLiteral("Database/Password"), value);
        }
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        if (!written.contains("Password=\""))
            continue;   // unquoted: Qt's escapes stand as written
        EXPECT_EQ(IniFile::read(file()).text(QStringLiteral("Database/Password")), value) << written.toStdString();
    }
}

// A changed key keeps its place, a new one goes at the end of its section, a
// new section at the end; comments, blank lines, the byte-order mark and the
// CRLF ends stay.
TEST_F(IniFileTest, ChangesKeepTheOtherLines)
{
    write("\xEF\xBB\xBF; Posto\r\n[Database]\r\nDriver=PostgreSQL\r\n  Password = velha \r\n\r\n; Programas\r\n"
          "[Programs]\r\nSpreadsheet=/opt/calc\r\n");
    IniFile ini = IniFile::read(file());
    ini.setValue(QStringLiteral("Database/Password"), QStringLiteral("nova;1"));
    ini.setValue(QStringLiteral("Database/Port"), QStringLiteral("5433"));
    ini.setValue(QStringLiteral("Service/PasswordHash"), QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$x$y"));
    ini.remove(QStringLiteral("Programs/Spreadsheet"));
    EXPECT_EQ(ini.bytes(),
              QByteArray("\xEF\xBB\xBF; Posto\r\n[Database]\r\nDriver=PostgreSQL\r\nPassword=nova;1\r\n"
                         "Port=5433\r\n\r\n; Programas\r\n[Programs]\r\n\r\n[Service]\r\n"
                         "PasswordHash=$argon2id$v=19$m=65536,t=2,p=1$x$y\r\n"));
}

// Arrays as Qt writes them, a key given twice (the last counts), numbers.
TEST_F(IniFileTest, ReadsArraysAndNumbers)
{
    write("[Utilizadores]\nsize=2\n1\\Nome=Ana\n2\\Nome=Rui\n[Exemplo]\nSemente=2015\nSemente=2016\nDias=1.5\n"
          "Instalacoes\\size=1\nInstalacoes\\1\\Nome=Retail Park\n");
    const IniFile ini = IniFile::read(file());
    EXPECT_EQ(ini.arraySize(QStringLiteral("Utilizadores")), 2);
    EXPECT_EQ(ini.text(QStringLiteral("Utilizadores/2/Nome")), QStringLiteral("Rui"));
    EXPECT_EQ(ini.value(QStringLiteral("Utilizadores/2/Nome"))->line, 4);
    EXPECT_EQ(ini.integer(QStringLiteral("Exemplo/Semente"), 1), 2016);
    EXPECT_EQ(ini.integer(QStringLiteral("Exemplo/Obras"), 12), 12);
    EXPECT_EQ(ini.decimal(QStringLiteral("Exemplo/Dias"), 0), 1.5);
    EXPECT_EQ(ini.arraySize(QStringLiteral("Exemplo/Instalacoes")), 1);
    EXPECT_EQ(ini.text(QStringLiteral("Exemplo/Instalacoes/1/Nome")), QStringLiteral("Retail Park"));
    EXPECT_TRUE(ini.hasSection(QStringLiteral("Exemplo")));
    EXPECT_FALSE(ini.hasSection(QStringLiteral("Grupo")));
    try {
        ini.integer(QStringLiteral("Exemplo/Dias"), 0);
        ADD_FAILURE() << "1.5 read as a whole number";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  file() + QStringLiteral(", linha 8: Exemplo/Dias tem de ser um número inteiro, não \"1.5\""));
    }
}

TEST_F(IniFileTest, BytesThatAreNotUtf8AreRefusedWithTheirLine)
{
    const QByteArray broken[] = {
        "\xE9",           // Latin-1
        "\xC3",           // cut short at the end of the line
        "\xC0\xAE",       // overlong
        "\xED\xA0\x80",   // a surrogate
        "\xEF\xBB\xBF\xEF\xBB",
    };
    for (const QByteArray &bytes : broken) {
        write("[Grupo]\r\nNome=Grupo " + bytes + "\r\n");
        EXPECT_THROW(IniFile::read(file()), std::runtime_error) << bytes.toHex().toStdString();
    }
    write("[Grupo]\nNome=Armaz\xC3\xA9m\n");
    EXPECT_EQ(IniFile::read(file()).text(QStringLiteral("Grupo/Nome")), QStringLiteral("Armazém"));
}

TEST_F(IniFileTest, ALineOfAnotherKindIsRefused)
{
    EXPECT_TRUE(IniFile::read(file()).bytes().isEmpty()) << "no file, no lines";
    const char *const broken[] = {"[Grupo]\nNome Grupo\n", "[Grupo\nNome=x\n", "[Grupo]\n= x\n"};
    for (const char *text : broken) {
        write(text);
        EXPECT_THROW(IniFile::read(file()), std::runtime_error) << text;
    }
    EXPECT_THROW(IniFile(file()).setValue(QStringLiteral("Database/Password"), QStringLiteral("a\nb")),
                 std::invalid_argument);
}

}   // namespace
