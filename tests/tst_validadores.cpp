// Check digits of CPF, CNPJ and card numbers, the state registration rules, and the casing of
// city names. The two corpus files hold registrations and documents gathered from public test
// suites, each with its validity.
#include "Teste.h"

#include "customers/Validadores.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

using namespace trevalia;

namespace {

// One row of either corpus file: the state, the number as written, the validity the file records
// for it, and the suite it came from.
struct Entrada
{
    // Empty for entries that carry no state, as the CPF and CNPJ rows may; corpusCpfCnpj_data only
    // uses it in the row name.
    QString uf;
    QString numero;
    // The validity the corpus file gives; corpusInscricoes_data flips it for entries listed in
    // kExcecoes.
    bool valido;
    QString fonte;
};

// Reads a JSON array of objects from the test data folder into entries. A missing key yields an
// empty string or false. A document that is not an array yields an empty list, and so no rows,
// rather than a failure.
QList<Entrada> leCorpus(const char *arquivo)
{
    QList<Entrada> r;
    // QFINDTESTDATA resolves the relative name against the test's source and build folders, so the
    // test can run from any working directory.
    QFile f(QFINDTESTDATA(QString::fromLatin1(arquivo)));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", arquivo);
    const QJsonArray itens = QJsonDocument::fromJson(f.readAll()).array();
    for (const auto &v : itens) {
        const QJsonObject o = v.toObject();
        // Both corpus files keep the number under the key "ie", so the CPF and CNPJ corpus is read
        // through the same key.
        r.append({o.value(QLatin1String("uf")).toString(), o.value(QLatin1String("ie")).toString(),
                  o.value(QLatin1String("valid")).toBool(),
                  o.value(QLatin1String("source")).toString()});
    }
    return r;
}

// Corpus entries where the state table answers otherwise, on purpose: the corpus's sources
// check things the table does not (prefixes, SP rural producers, exact lengths) or differ among
// themselves. Each is answered the opposite of the corpus, for the reason given.
struct Excecao
{
    const char *uf;
    const char *numero;
    // The validity this entry has in the corpus; exceptionsAreCorpusEntries checks it still
    // matches, and the expected answer is its negation.
    bool corpus;
    // Used only to document the exception; no test reads it.
    const char *motivo;
};

// Looked up by exact state and text, punctuation included, so "P011004243002" and
// "P-01100424.3/002" need entries of their own.
const Excecao kExcecoes[] = {
    {"AC", "12.345.678.901-07", false, "the AC rule has no 01 prefix"},
    {"AM", "00.000.001-2", true, "AM follows the common modulus-11 rule, which gives 9"},
    {"AM", "11.111.222-0", true, "AM follows the common modulus-11 rule, which gives 2"},
    {"AM", "99.999.999-1", true, "AM follows the common modulus-11 rule, which gives 0"},
    {"BA", "6123455745", false, "ten digits: BA is read on its first eight, a valid number"},
    {"BA", "6123456-07", true, "a nine-digit BA takes its modulus from the second digit (10)"},
    {"ES", "0825885710", false, "ten digits: the last nine are kept and they are valid"},
    {"GO", "12.345.678-9", false, "the GO rule has no prefix"},
    {"PB", "99874773539", false, "eleven digits: the last nine are kept and they are valid"},
    {"PI", "99874773539", false, "eleven digits: the last nine are kept and they are valid"},
    {"RN", "20757784410", false, "eleven digits: the last nine are kept and they are valid"},
    {"RN", "99.999.99-4", false, "a nine-digit RN has no prefix rule"},
    {"RO", "00000001499391", false, "its last nine digits pass the first RO rule"},
    {"RO", "00000001656551", false, "its last nine digits pass the first RO rule"},
    {"RO", "0000000362521-3", false, "its last nine digits pass the first RO rule"},
    {"RO", "00000101.62521-3", false, "its last nine digits pass the first RO rule"},
    {"SP", "P-011000424.3/002", true, "SP rural producers are judged by the SP digits rule"},
    {"SP", "P-01100424.3/002", true, "SP rural producers are judged by the SP digits rule"},
    {"SP", "P011004243002", true, "SP rural producers are judged by the SP digits rule"},
    {"SP", "P045098357117", true, "SP rural producers are judged by the SP digits rule"},
    {"SP", "P045274182118", true, "SP rural producers are judged by the SP digits rule"},
    {"TO", "29 05 022783 6", false, "the eleven-digit TO rule skips the type digits"},
    {"TO", "29.04.022783-6", false, "the eleven-digit TO rule skips the type digits"},
    {"TO", "6937427820", false, "ten digits padded to eleven pass the TO rule"},
};

// Linear search over kExcecoes by state and exact number text; null when the pair is not an
// exception. The first match wins if a pair were listed twice.
const Excecao *excecao(const QString &uf, const QString &numero)
{
    for (const auto &e : kExcecoes)
        if (uf == QLatin1String(e.uf) && numero == QLatin1String(e.numero))
            return &e;
    return nullptr;
}

// Runs the callable and returns the what() text of a thrown std::exception, or an empty string
// when nothing is thrown. Exceptions of other types are not caught and fail the test.
QString mensagemDoErro(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

class TstValidadores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each base is the number without its two check digits: nine digits for a CPF and twelve for a
    // CNPJ. The expected value is the base with the digits appended.
    void digitosCpfCnpj_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("esperado");
        // CPF weights 10 down to 2 give 162; 162 mod 11 is 8, and 11 − 8 gives 3. Weights 11 down
        // to 2 over the ten digits give 204, remainder 6, digit 5.
        QTest::newRow("cpf") << "111444777"
                             << "11144477735";
        // The sum is 210, and 210 mod 11 is 1. A remainder below 2 gives a first digit of 0, not
        // 10.
        QTest::newRow("cpf, first digit from remainder 1") << "123456789"
                                                           << "12345678909";
        QTest::newRow("cpf, leading zero") << "068432731"
                                           << "06843273173";
        // CNPJ weights 5,4,3,2,9,8,7,6,5,4,3,2 give 102. 102 mod 11 is 3, and 11 − 3 gives the
        // first digit 8.
        QTest::newRow("cnpj") << "112223330001"
                              << "11222333000181";
        QTest::newRow("cnpj, weights wrap after 9") << "484642450001"
                                                    << "48464245000104";
        QTest::newRow("cnpj branch") << "630255300024"
                                     << "63025530002409";
    }
    void digitosCpfCnpj()
    {
        QFETCH(QString, base);
        QFETCH(QString, esperado);
        QCOMPARE(CalculaDigitosCpfCnpj(base), esperado);
    }

    // Only nine and twelve digits are accepted. The lengths around them, and the empty text, must
    // throw with that exact message.
    void digitosCpfCnpjRefusesOtherLengths_data()
    {
        QTest::addColumn<QString>("base");
        // The base doubles as the row name, so the empty base gives a row with an empty name.
        for (const char *b : {"", "12345678", "1234567890", "12345678901", "1234567890123"})
            QTest::newRow(b) << QString::fromLatin1(b);
    }
    void digitosCpfCnpjRefusesOtherLengths()
    {
        QFETCH(QString, base);
        QCOMPARE(mensagemDoErro([&] { CalculaDigitosCpfCnpj(base); }),
                 QStringLiteral("Número inválido"));
    }

    void corpusCpfCnpj_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("valido");
        // The running index keeps row names unique even if the corpus repeats a number.
        int i = 0;
        for (const Entrada &e : leCorpus("data/cpf-cnpj-corpus.json"))
            QTest::addRow("%d %s %s", ++i, qPrintable(e.uf), qPrintable(e.numero))
                << e.numero << e.valido;
    }
    void corpusCpfCnpj()
    {
        QFETCH(QString, numero);
        QFETCH(bool, valido);
        QCOMPARE(CpfCnpjValido(numero), valido);
    }

    // What the register would store or type besides the corpus: the placeholder numbers of one
    // repeated digit pass the check digits but are never issued.
    void cpfCnpjValido_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("valido");
        // All-zero numbers pass the weighted sums, because every remainder is 0, so rejecting them
        // takes a check of their own.
        QTest::newRow("all zeros cpf") << "00000000000" << false;
        QTest::newRow("all zeros cnpj") << "00.000.000/0000-00" << false;
        QTest::newRow("repeated 9 cpf") << "999.999.999-99" << false;
        // Blanks, dots, dashes, slashes and a backslash are dropped before the length check. A
        // letter is not dropped and fails the number.
        QTest::newRow("cpf with blanks") << " 111 444 777 35 " << true;
        QTest::newRow("cnpj with backslash") << "11.222.333\\0001-81" << true;
        QTest::newRow("letter inside") << "111.444.777-3X" << false;
        QTest::newRow("twelve digits") << "111444777351" << false;
        QTest::newRow("cpf check digits swapped") << "11144477753" << false;
        QTest::newRow("empty") << "" << false;
    }
    void cpfCnpjValido()
    {
        QFETCH(QString, numero);
        QFETCH(bool, valido);
        QCOMPARE(CpfCnpjValido(numero), valido);
    }

    // The expected digits fit weights 2 to 9 from the rightmost digit, repeating: for "123", 3·2 +
    // 2·3 + 1·4 = 16, 16 mod 11 = 5, and 11 − 5 gives 6.
    void digitoModulo11_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("digito");
        QTest::newRow("123") << "123"
                             << "6";
        QTest::newRow("1") << "1"
                           << "9";
        QTest::newRow("remainder 1 gives 1, not 10") << "5"
                                                     << "1";
        QTest::newRow("remainder 0 gives 1, not 11") << "0"
                                                     << "1";
        // The weights cycle back to 2 after 9: a lone 1 ninth from the right sums to 2, and 11 − 2
        // gives 9.
        QTest::newRow("ninth from the right weighs 2 again") << "100000000"
                                                             << "9";
        QTest::newRow("eighth from the right weighs 9") << "10000000"
                                                        << "2";
    }
    void digitoModulo11()
    {
        QFETCH(QString, numero);
        QFETCH(QString, digito);
        QCOMPARE(DigitoModulo11(numero), digito);
    }

    // Sweeps 0 to 1999 so that every remainder occurs. The result must always be one character
    // between 1 and 9, never 0 or a two-digit text.
    void digitoModulo11NeverZero()
    {
        for (int n = 0; n < 2000; ++n) {
            const QString d = DigitoModulo11(QString::number(n));
            QVERIFY2(d.size() == 1 && d >= QLatin1String("1") && d <= QLatin1String("9"),
                     qPrintable(QString::number(n)));
        }
    }

    // A letter, an inner blank or a minus sign must each make DigitoModulo11 throw. Any message
    // passes; only its presence is checked.
    void digitoModulo11RefusesNonDigits()
    {
        for (const char *t : {"12a", "1 2", "-1"})
            QVERIFY2(!mensagemDoErro([&] { DigitoModulo11(QString::fromLatin1(t)); }).isEmpty(), t);
    }

    // Each corpus entry becomes a row. Entries found in kExcecoes expect the opposite of the
    // corpus and are marked in the row name.
    void corpusInscricoes_data()
    {
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("valido");
        int i = 0;
        for (const Entrada &e : leCorpus("data/ie-corpus.json")) {
            const Excecao *x = excecao(e.uf, e.numero);
            const bool esperado = x ? !e.valido : e.valido;
            QTest::addRow("%d %s %s%s", ++i, qPrintable(e.uf), qPrintable(e.numero),
                          x ? " (exception)" : "")
                << e.uf << e.numero << esperado;
        }
    }
    void corpusInscricoes()
    {
        QFETCH(QString, uf);
        QFETCH(QString, numero);
        QFETCH(bool, valido);
        QCOMPARE(ValidaInscricaoEstadual(numero, uf), valido);
    }

    // An exception that no longer matches the corpus would hide a change of behaviour.
    void exceptionsAreCorpusEntries()
    {
        // The corpus is read again here rather than shared with the data function, so this check
        // stands on its own.
        const QList<Entrada> corpus = leCorpus("data/ie-corpus.json");
        for (const auto &x : kExcecoes) {
            bool achou = false;
            for (const Entrada &e : corpus)
                if (e.uf == QLatin1String(x.uf) && e.numero == QLatin1String(x.numero)) {
                    // Every corpus line with the same state and number must agree with the
                    // exception, so a duplicate with a different validity also fails.
                    QCOMPARE(e.valido, x.corpus);
                    achou = true;
                }
            // An exception absent from the corpus would never be applied; the number itself is the
            // failure message.
            QVERIFY2(achou, x.numero);
        }
    }

    void inscricoes_data()
    {
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("valido");
        auto caso = [](const char *nome, const char *uf, const char *numero, bool valido) {
            QTest::newRow(nome) << QString::fromLatin1(uf) << QString::fromUtf8(numero) << valido;
        };
        // Nine zeros pass, and an empty SE number pads to the same nine zeros and passes too. An
        // empty BA number fails.
        caso("SE nine zeros", "SE", "000000000", true);
        caso("SE eight zeros and 1", "SE", "000000001", false);
        caso("SE empty pads to zeros", "SE", "", true);
        caso("SE punctuation ignored", "SE", "27.123.456-3", true);
        caso("SE wrong digit", "SE", "27.123.456-4", false);
        caso("unknown state", "EX", "000000000", false);
        // The state must be given in upper case; lower case is looked up as is and finds no rule.
        caso("state in lower case is not in the table", "se", "000000000", false);

        caso("RR right digit", "RR", "240000001", true);
        caso("RR right digit, not 24", "RR", "250000003", false);
        // For RN the sum is multiplied by ten before the modulus. The next row shows the plain
        // modulus-11 digit fails.
        caso("RN sum times ten", "RN", "200400401", true);
        caso("RN without the times ten", "RN", "200400400", false);
        caso("RN ten digits", "RN", "20.0.040.040-0", true);
        caso("RN ten digits, wrong digit", "RN", "2000400403", false);
        caso("RN ten digits not starting 20", "RN", "19.0.040.040-5", false);

        caso("AL by its rule", "AL", "24.102.324-6", true);
        caso("AL wrong digit", "AL", "24.102.324-7", false);
        caso("AL third digit 1", "AL", "241065550", true);
        caso("AL third digit 2", "AL", "242258174", true);
        caso("AL third digit 4", "AL", "244036977", true);
        caso("AL third digit 6", "AL", "246014342", true);
        caso("AL not starting 24", "AL", "200400401", false);

        caso("BA modulus 10", "BA", "123456-63", true);
        caso("BA modulus 10 typed after a blank", "BA", " 123456-63", true);
        caso("BA modulus 10 typed after a dot", "BA", ".123456-63", true);
        caso("BA modulus 11", "BA", "61234557", true);
        caso("BA seven digits", "BA", "1234566", false);
        caso("BA empty", "BA", "", false);
        caso("BA nine digits, modulus 10", "BA", "1000003-06", true);
        // A nine-digit BA number picks modulus 10 or 11 from its second digit, here 6, where the
        // eight-digit form uses the first.
        caso("BA nine digits, modulus 11 by second digit", "BA", "0635718-30", true);
        caso("BA nine digits, first check digit wrong", "BA", "1000003-16", false);
        caso("BA nine digits, second check digit wrong", "BA", "1000003-07", false);

        caso("TO eleven digits", "TO", "29.01.022783-6", true);
        caso("TO nine digits", "TO", "29.022.783-6", true);
        caso("TO nine digits, wrong digit", "TO", "29.022.783-7", false);

        // DF numbers starting 07 or 08 pass; 09 fails even with correct check digits, so the
        // prefix is checked apart from the digits.
        caso("DF 07", "DF", "0700000000102", true);
        caso("DF 08", "DF", "0800000000176", true);
        caso("DF 09 with right digits", "DF", "0900000000148", false);
        caso("DF 07 second digit wrong", "DF", "0700000000103", false);

        caso("PA 15", "PA", "150000006", true);
        caso("PA 75", "PA", "750000007", true);
        caso("PA 79", "PA", "790000008", true);
        caso("PA 74 with right digit", "PA", "740000004", false);
        caso("PA 80 with right digit", "PA", "800000005", false);

        caso("RO nine digits", "RO", "101.62521-3", true);
        caso("RO nine digits, wrong digit", "RO", "101.62521-4", false);
        caso("RO fourteen digits of its own", "RO", "12345678901231", true);
        caso("RO fourteen digits, wrong digit", "RO", "12345678901232", false);

        // GO 11094402 accepts either 0 or 1 as its digit. Inside the 10103105–10119997 range a
        // result of 10 gives 1, and outside it gives 0; each bound is probed on both sides.
        caso("GO 11094402 with 0", "GO", "11094402-0", true);
        caso("GO 11094402 with 1", "GO", "11094402-1", true);
        caso("GO 11094402 with 2", "GO", "11094402-2", false);
        caso("GO range lower bound, 10 gives 1", "GO", "101031051", true);
        caso("GO range lower bound, not 0", "GO", "101031050", false);
        caso("GO range upper bound, 10 gives 1", "GO", "101199971", true);
        caso("GO range upper bound, not 0", "GO", "101199970", false);
        caso("GO above the range, 10 gives 0", "GO", "101200030", true);
        caso("GO above the range, not 1", "GO", "101200031", false);
        caso("GO below the range, 10 gives 0", "GO", "101030860", true);

        // The AP rows probe each bound of the two ranges with the digit the range yields and with
        // the plain digit, which must fail there.
        caso("AP below the ranges", "AP", "030000009", true);
        caso("AP first range lower bound", "AP", "030000012", true);
        caso("AP first range lower bound, plain digit", "AP", "030000017", false);
        caso("AP first range upper bound", "AP", "030170007", true);
        caso("AP first range upper bound, plain digit", "AP", "030170001", false);
        caso("AP second range lower bound", "AP", "030170011", true);
        caso("AP second range lower bound, plain digit", "AP", "030170010", false);
        caso("AP second range upper bound", "AP", "030190225", true);
        caso("AP second range upper bound, plain digit", "AP", "030190223", false);
        caso("AP second range, 11 gives 1", "AP", "030170071", true);
        caso("AP second range, 11 not 0", "AP", "030170070", false);
        caso("AP above the ranges", "AP", "030190231", true);
        caso("AP above the ranges, range digit", "AP", "030190233", false);
        caso("AP not starting 03, right digit", "AP", "040000001", false);
    }
    void inscricoes()
    {
        QFETCH(QString, uf);
        QFETCH(QString, numero);
        QFETCH(bool, valido);
        QCOMPARE(ValidaInscricaoEstadual(numero, uf), valido);
    }

    // City names are cased word by word. Connectives stay lower case only when typed lower case,
    // since "RIO DE JANEIRO" gives "De". A d' prefix drops to lower case and the letter after the
    // apostrophe rises.
    void nomeProprio_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        auto caso = [](const char *t, const char *e) {
            QTest::newRow(t) << QString::fromUtf8(t) << QString::fromUtf8(e);
        };
        caso("SANTA BARBARA D'OESTE", "Santa Barbara d'Oeste");
        caso("PINGO D'ÁGUA", "Pingo d'Água");
        caso("DIAS D'ÁVILA", "Dias d'Ávila");
        caso("D'ÁVILA", "d'Ávila");
        caso("rio de janeiro", "Rio de Janeiro");
        caso("RIO DE JANEIRO", "Rio De Janeiro");
        caso("são joão del rei", "São João del Rei");
        caso("ÁGUAS LINDAS DE GOIÁS", "Águas Lindas De Goiás");
        caso("ESTÂNCIA", "Estância");
        // Runs of blanks are kept as typed, and two letters on their own are cased like any other
        // word.
        caso("aracaju  se", "Aracaju  Se");
        caso("'A", "'A");
        caso("XX'", "Xx'");
        caso("", "");
    }
    void nomeProprio()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(NomeProprio(texto), esperado);
    }

    // Letters with and without accents must convert both ways, and converting a letter already in
    // the target case must leave it unchanged.
    void caixaAcentuada_data()
    {
        QTest::addColumn<QChar>("minuscula");
        QTest::addColumn<QChar>("maiuscula");
        // Pairs that convert both ways.
        QTest::newRow("a") << QChar(u'a') << QChar(u'A');
        QTest::newRow("z") << QChar(u'z') << QChar(u'Z');
        QTest::newRow("à") << QChar(u'à') << QChar(u'À');
        QTest::newRow("ç") << QChar(u'ç') << QChar(u'Ç');
        QTest::newRow("ý") << QChar(u'ý') << QChar(u'Ý');
    }
    void caixaAcentuada()
    {
        QFETCH(QChar, minuscula);
        QFETCH(QChar, maiuscula);
        QCOMPARE(MaiusculaAcentuada(minuscula), maiuscula);
        QCOMPARE(MinusculaAcentuada(maiuscula), minuscula);
        // Converting a letter already in the target case must not change it.
        QCOMPARE(MaiusculaAcentuada(maiuscula), maiuscula);
        QCOMPARE(MinusculaAcentuada(minuscula), minuscula);
    }

    // These characters sit just beside the letter ranges, in ASCII and in Latin-1, or have no
    // single-character pair. Both conversions must return them unchanged.
    void caixaAcentuadaLeavesOthers_data()
    {
        QTest::addColumn<QChar>("c");
        QTest::newRow("multiplication sign") << QChar(u'×');
        QTest::newRow("division sign") << QChar(u'÷');
        QTest::newRow("sharp s") << QChar(u'ß');
        QTest::newRow("thorn") << QChar(u'þ');
        QTest::newRow("capital thorn") << QChar(u'Þ');
        QTest::newRow("y diaeresis") << QChar(u'ÿ');
        // @, [, ` and { are the neighbours of A–Z and a–z in ASCII, so they catch off-by-one range
        // checks.
        QTest::newRow("at sign") << QChar(u'@');
        QTest::newRow("bracket") << QChar(u'[');
        QTest::newRow("backquote") << QChar(u'`');
        QTest::newRow("brace") << QChar(u'{');
        QTest::newRow("digit") << QChar(u'7');
        QTest::newRow("apostrophe") << QChar(u'\'');
    }
    void caixaAcentuadaLeavesOthers()
    {
        QFETCH(QChar, c);
        QCOMPARE(MaiusculaAcentuada(c), c);
        QCOMPARE(MinusculaAcentuada(c), c);
    }
};

TREVALIA_TEST_MAIN(TstValidadores)
#include "tst_validadores.moc"
