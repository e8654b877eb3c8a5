// The connection-string cipher and the password scrambling: stored files and rows written by
// the installations must keep reading back the same.
#include "Teste.h"

#include "common/Cifras.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

using namespace trevalia;

namespace {

// Windows' best-fit table of Windows-1252 for U+0100..U+02FF, as exported from Windows: one row
// per code point that has a best fit, "U+hhhh<TAB>byte in hex".
QMap<char32_t, char> leTabelaDoWindows()
{
    QMap<char32_t, char> tabela;
    QFile f(QFINDTESTDATA("data/bestfit1252-0100-02FF.tsv"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return tabela;
    while (!f.atEnd()) {
        const QString linha = QString::fromLatin1(f.readLine()).trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        const QStringList campos = linha.split(QLatin1Char('\t'));
        bool ok1 = false, ok2 = false;
        const uint codigo = campos.value(0).mid(2).toUInt(&ok1, 16);
        const uint byte = campos.value(1).toUInt(&ok2, 16);
        if (campos.size() == 2 && ok1 && ok2 && byte <= 0xFF)
            tabela.insert(char32_t(codigo), char(byte));
    }
    return tabela;
}

} // namespace

class TstCifras : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyTextStaysEmpty()
    {
        for (const char *acao : {"C", "D", "X"})
            QCOMPARE(Criptografa(QLatin1String(acao), QString()), QString());
        QCOMPARE(Criptografa(QStringLiteral("c"), QStringLiteral("abc")), QString()); // upper only
    }

    void roundTripForEveryStartValue()
    {
        const QString texto = QStringLiteral(
            "Provider=SQLOLEDB.1;Password=s3nh@;Persist Security Info=True;User ID=sa;"
            "Initial Catalog=Loja;Data Source=SERVIDOR\\SQLEXPRESS");
        static const QRegularExpression hex(QStringLiteral("^[0-9A-F]*$"));
        for (int inicio = 0; inicio < 256; ++inicio) {
            const QString cifrado = CriptografaComInicio(texto, inicio);
            QCOMPARE(cifrado.size(), 2 + 2 * texto.size());
            QVERIFY(hex.match(cifrado).hasMatch());
            QCOMPARE(cifrado.left(2).toInt(nullptr, 16), inicio);
            QCOMPARE(Criptografa(QStringLiteral("D"), cifrado), texto);
            QCOMPARE(Criptografa(QStringLiteral("D"), cifrado.toLower()), texto);
        }
        // the random start value still deciphers
        const QString a = Criptografa(QStringLiteral("C"), texto);
        QCOMPARE(Criptografa(QStringLiteral("D"), a), texto);
    }

    // Worked by hand from the rule: start 0x10, 'A' (65): (65+16) mod 255 = 81, xor 'P' (80) = 1.
    void knownValue()
    {
        QCOMPARE(CriptografaComInicio(QStringLiteral("A"), 0x10), QStringLiteral("1001"));
        QCOMPARE(Criptografa(QStringLiteral("D"), QStringLiteral("1001")), QStringLiteral("A"));
    }

    void keyWrapsAfter94Characters()
    {
        // Equal plain characters after equal cipher bytes at positions 1 and 95 give equal output
        // only if the 95th uses the first key character again.
        const QString texto = QString(94, QLatin1Char('z')) + QLatin1Char('z');
        const QString c = CriptografaComInicio(texto, 0);
        const int primeiro = c.mid(2, 2).toInt(nullptr, 16);
        const int anterior95 = c.mid(2 + 93 * 2, 2).toInt(nullptr, 16);
        const int quinto95 = c.mid(2 + 94 * 2, 2).toInt(nullptr, 16);
        QCOMPARE(quinto95, ((int('z') + anterior95) % 255) ^ int('P'));
        QCOMPARE(primeiro, (int('z') % 255) ^ int('P'));
    }

    void codesOutsideOneTo255_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("volta");
        QTest::newRow("0 comes back as 255") << 0 << 255;
        QTest::newRow("255 survives") << 255 << 255;
        QTest::newRow("1 survives") << 1 << 1;
        QTest::newRow("256 comes back as 1") << 256 << 1;
    }

    void codesOutsideOneTo255()
    {
        QFETCH(int, codigo);
        QFETCH(int, volta);
        const QString texto = QString(QChar(char16_t(codigo)));
        // (a previous byte of 255 would turn 255 into 0: the rule has no room for it, and the
        // stored files depend on the rule as it is)
        for (int inicio : {0, 1, 128, 254})
            QCOMPARE(Criptografa(QStringLiteral("D"), CriptografaComInicio(texto, inicio))
                         .at(0)
                         .unicode(),
                     char16_t(volta));
    }

    void damagedTextRaises_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("not hex") << "ZZ0102";
        QTest::newRow("start value only") << "7F";
        QTest::newRow("bad pair") << "7F0G";
    }

    void damagedTextRaises()
    {
        QFETCH(QString, texto);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Criptografa(QStringLiteral("D"), texto));
    }

    void passwordScrambling_data()
    {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("guardada");
        QTest::newRow("abc") << "abc" << QStringLiteral("\u00F7\u00F9\u00FB"); // 247 249 251
        QTest::newRow("digits") << "1234"
                                << QString::fromLatin1("\xC7\xC9\xCB\xCD"); // 199 201 203 205
        QTest::newRow("cut to six")
            << "12345678" << QString::fromLatin1("\xC7\xC9\xCB\xCD\xCF\xD1");
        // late lower-case letters pass 255 and fold as Windows' best fit does
        QTest::newRow("best fit A a")
            << "aaaaaj" << QStringLiteral("\u00F7\u00F8\u00F9\u00FA\u00FBa");
        QTest::newRow("best fit Ð d E e") << "zzzzzz" << QStringLiteral("ÐdEeEe"); // 272..277
        QTest::newRow("best fit C c") << "qqqqqq" << QStringLiteral("cCcCcC");     // 263..268
        // ó + 150 = U+0189 (Ð again), © + 150 = U+013F (no best fit), û + 150 = U+0191 (ƒ);
        // ÿ in sixth place reaches U+019A, the highest code a password can reach (l).
        QTest::newRow("best fit of ó") << "ó" << QStringLiteral("Ð");
        QTest::newRow("no best fit") << "©1" << QStringLiteral("?È");
        QTest::newRow("best fit of û") << "û" << QStringLiteral("ƒ");
        QTest::newRow("highest code") << "aaaaaÿ" << QStringLiteral("÷øùúûl");
        QTest::newRow("cp1252 high byte") << "\x01" << QStringLiteral("\u2014"); // 151 = em dash
    }

    void passwordScrambling()
    {
        QFETCH(QString, senha);
        QFETCH(QString, guardada);
        QCOMPARE(CodificaSenha(senha, QStringLiteral("C")), guardada);
    }

    // Windows' best-fit table, read from the file taken from Windows, against every code point of
    // its block: listed ones give their byte, the others '?'.
    void bestFitTableOfWindows()
    {
        const QMap<char32_t, char> tabela = leTabelaDoWindows();
        QVERIFY(!tabela.isEmpty());
        QStringList diferentes;
        for (char32_t c = 0x0100; c <= 0x02FF; ++c) {
            const QByteArray esperado(1, tabela.value(c, '?'));
            const QByteArray obtido = paraWindows1252(QString::fromUcs4(&c, 1));
            if (obtido != esperado)
                diferentes << QStringLiteral("U+%1: %2 em vez de %3")
                                  .arg(quint32(c), 4, 16, QLatin1Char('0'))
                                  .arg(QString::fromLatin1(obtido.toHex()),
                                       QString::fromLatin1(esperado.toHex()));
        }
        QVERIFY2(diferentes.isEmpty(), qPrintable(diferentes.join(QStringLiteral("; "))));
    }

    // Every code above 255 that scrambling can reach (a Windows-1252 byte plus 150..155) comes out
    // as Windows' table says, so the stored rows of the installations keep matching.
    void scramblingFoldsEveryReachableCodeAsWindows()
    {
        const QMap<char32_t, char> tabela = leTabelaDoWindows();
        QStringList diferentes;
        for (int codigo = 0x0100; codigo <= 255 + 149 + 6; ++codigo) {
            const int posicao = std::max(1, codigo - 149 - 255); // the byte at most 255
            const int byte = codigo - 149 - posicao;
            const QString senha =
                QString(posicao - 1, QLatin1Char('a')) + deWindows1252(QByteArray(1, char(byte)));
            const QString esperado =
                deWindows1252(QByteArray(1, tabela.value(char32_t(codigo), '?')));
            const QString obtido = CodificaSenha(senha, QStringLiteral("C")).mid(posicao - 1);
            if (obtido != esperado)
                diferentes << QStringLiteral("U+%1: '%2' em vez de '%3'")
                                  .arg(codigo, 4, 16, QLatin1Char('0'))
                                  .arg(obtido, esperado);
        }
        QVERIFY2(diferentes.isEmpty(), qPrintable(diferentes.join(QStringLiteral("; "))));
    }

    void scramblingIsReversibleForShortCodes()
    {
        const QString s = CodificaSenha(QStringLiteral("abc"), QStringLiteral("C"));
        QCOMPARE(CodificaSenha(s, QStringLiteral("D")), QStringLiteral("abc"));
        QCOMPARE(CodificaSenha(s, QStringLiteral("qualquer")), QStringLiteral("abc"));
    }
};

TREVALIA_TEST_MAIN(TstCifras)
#include "tst_cifras.moc"
