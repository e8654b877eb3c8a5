// The register checks of trevalia-admin: one answer per input line in order, exit codes a
// script can act on, and the list of active customers whose documents fail.
#include "common/Cifras.h"
#include "customers/Validadores.h"
#include "data/Connection.h"
#include "data/ConnectionString.h"
#include "data/Query.h"
#include "tools/store/Conferencia.h"
#include "tools/store/Loja.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace trevalia::loja;

namespace {

// Tests the register checks valida-ie, valida-doc and confere-clientes in two ways: in process
// through comandoDeConferencia over string-backed streams (roda), and as a real trevalia-admin
// process whose path comes from the TREVALIA_ADMIN environment variable (admin). initTestCase
// builds one SQLite store from kPessoas, and each customer-list test must reproduce kListaEsperada
// exactly. Across the tests, exit code 0 means every answer was valid, 1 means at least one was
// invalid, and 2 means a usage or store error. Code 2 also leaves stdout empty and writes the
// message to stderr. The slots ending in _data supply rows that the slot of the same name reads
// with QFETCH.
struct Resultado
{
    // Exit code; roda uses -1 when the command was not taken, and admin uses -1 when the process
    // did not start, did not finish or did not exit normally.
    int codigo;
    QString saida;
    QString erro;
};

Resultado roda(const QStringList &args, const QString &entradaTexto = QString())
{
    QString in = entradaTexto, out, err;
    QTextStream entrada(&in, QIODevice::ReadOnly), saida(&out), erro(&err);
    // An empty optional means the command name was not recognised, as otherCommandsAreNotTaken
    // checks.
    const auto codigo = comandoDeConferencia(args, entrada, saida, erro);
    // The streams buffer their output, so flushing is needed before out and err are copied into
    // the result.
    saida.flush();
    erro.flush();
    return {codigo.value_or(-1), out, err};
}

// Runs the built program with entrada as its standard input and waits up to 120 seconds for it to
// finish.
Resultado admin(const QStringList &args, const QByteArray &entrada = QByteArray())
{
    QProcess p;
    p.start(qEnvironmentVariable("TREVALIA_ADMIN"), args);
    if (!p.waitForStarted())
        return {-1, {}, QStringLiteral("não iniciou")};
    p.write(entrada);
    // Closing stdin gives the program end of input; without this, a command that reads lines from
    // "-" would wait until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return {-1, {}, QStringLiteral("não terminou")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// One customer fixture. Each one becomes a Pessoa row, then a P_Fisica or P_Juridica row, and an
// Endereco row only when uf is set.
struct Pessoa
{
    int codigo;
    const char *nome;
    const char *ser;
    const char *ativo;
    char tipo; // 'F' person, 'J' company
    const char *documento;
    const char *inscricao;
    const char *uf; // nullptr: no address
};

// One case per reason a customer is listed or left out.
const Pessoa kPessoas[] = {
    {1, "ANA CPF CERTO", "C", "S", 'F', "52998224725", "", "SE"},
    {2, "BRUNO CPF ERRADO", "C", "S", 'F', "52998224726", "", "SE"},
    {3, "CARLA INATIVA", "C", "N", 'F', "52998224726", "", "SE"},
    {4, "DISTRIBUIDORA FORNECEDORA", "F", "S", 'J', "11222333000182", "", "SE"},
    {5, "EMPRESA EM ORDEM", "C", "S", 'J', "11.222.333/0001-81", "110.042.490.114", "SP"},
    {6, "EMPRESA IE ERRADA", "C", "S", 'J', "11222333000181", "110042490115", "SP"},
    {7, "CNPJ NO CAMPO DO CPF", "C", "S", 'F', "11222333000181", "", "SE"},
    {8, "EMPRESA SEM ENDERECO", "C", "S", 'J', "11222333000181", "271234563", nullptr},
    {9, "EMPRESA ISENTA", "C", "S", 'J', "", "Isento", "SE"},
    {10, "CPF ZERADO", "C", "S", 'F', "000.000.000-00", "", "SE"},
    {11, "JOSÉ D'ÁVILA E CIA", "C", "S", 'J', "11.222.333/0001-80", "27123456-4", "SE"},
    {12, "PRODUTOR RURAL", "C", "S", 'F', "11144477735", "271234563", "SE"},
    {13, "IE DE OUTRO ESTADO", "C", "S", 'J', "", "271234563", "BA"},
    {14, "CLIENTE E FORNECEDOR", "I", "S", 'J', "11222333000180", "", "SE"},
    {15, "NOME\tCOM\nQUEBRAS", "C", "S", 'F', "5299822472\t6", "", "SE"},
};

// One tab-separated line per failing document: code, name, kind (CPF, CNPJ or IE/state) and the
// document as stored, in code order. Customer 11 appears twice because both of its documents fail.
// Customer 8 has no address and shows IE/--. The tab and newline inside customer 15's fields come
// out as spaces, so each record stays one line of four fields. Customers 1, 5, 9 and 12 are
// absent. So are 3 (dsAtivo "N") and 4 (Ser "F").
const char kListaEsperada[] = "2\tBRUNO CPF ERRADO\tCPF\t52998224726\n"
                              "6\tEMPRESA IE ERRADA\tIE/SP\t110042490115\n"
                              "7\tCNPJ NO CAMPO DO CPF\tCPF\t11222333000181\n"
                              "8\tEMPRESA SEM ENDERECO\tIE/--\t271234563\n"
                              "10\tCPF ZERADO\tCPF\t000.000.000-00\n"
                              "11\tJOSÉ D'ÁVILA E CIA\tCNPJ\t11.222.333/0001-80\n"
                              "11\tJOSÉ D'ÁVILA E CIA\tIE/SE\t27123456-4\n"
                              "13\tIE DE OUTRO ESTADO\tIE/BA\t271234563\n"
                              "14\tCLIENTE E FORNECEDOR\tCNPJ\t11222333000180\n"
                              "15\tNOME COM QUEBRAS\tCPF\t5299822472 6\n";

// Binds each map key as a named parameter of sql, then runs the statement.
void insere(data::Connection &c, const QString &sql, const QVariantMap &valores)
{
    data::Query q(c);
    q.setSql(sql);
    for (auto it = valores.begin(); it != valores.end(); ++it)
        q.setValue(it.key(), it.value());
    q.execute();
}

void gravaPessoas(const QString &arquivo)
{
    // criaLoja runs first so the Pessoa, P_Fisica, P_Juridica and Endereco tables exist before the
    // inserts.
    criaLoja(arquivo);
    data::Connection c;
    c.setConnectionString(data::ConnectionString::sqliteFor(arquivo));
    c.open();
    for (const Pessoa &p : kPessoas) {
        insere(c,
               QStringLiteral("Insert Into Pessoa (cdPessoa,nmPessoa,Ser,dsAtivo,Existir) Values "
                              "(:CDPESSOA,:NMPESSOA,:SER,:DSATIVO,:EXISTIR)"),
               {{QStringLiteral("CDPESSOA"), p.codigo},
                {QStringLiteral("NMPESSOA"), QString::fromUtf8(p.nome)},
                {QStringLiteral("SER"), QString::fromLatin1(p.ser)},
                {QStringLiteral("DSATIVO"), QString::fromLatin1(p.ativo)},
                {QStringLiteral("EXISTIR"), QString(QLatin1Char(p.tipo))}});
        // A person ('F') keeps the document in dsCpf; any other type goes to P_Juridica under CGC.
        // Customer 7 stores a company-length number as a CPF this way.
        if (p.tipo == 'F')
            insere(c,
                   QStringLiteral("Insert Into P_Fisica (cdPessoa,dsCpf,dsInscricaoEstadual) "
                                  "Values (:CDPESSOA,:DSCPF,:DSINSCRICAOESTADUAL)"),
                   {{QStringLiteral("CDPESSOA"), p.codigo},
                    {QStringLiteral("DSCPF"), QString::fromLatin1(p.documento)},
                    {QStringLiteral("DSINSCRICAOESTADUAL"), QString::fromLatin1(p.inscricao)}});
        else
            insere(c,
                   QStringLiteral("Insert Into P_Juridica (cdPessoa,CGC,dsInscricaoEstadual) "
                                  "Values (:CDPESSOA,:CGC,:DSINSCRICAOESTADUAL)"),
                   {{QStringLiteral("CDPESSOA"), p.codigo},
                    {QStringLiteral("CGC"), QString::fromLatin1(p.documento)},
                    {QStringLiteral("DSINSCRICAOESTADUAL"), QString::fromLatin1(p.inscricao)}});
        // Only customers with a state get an address, always numbered 1; customer 8 has none.
        if (p.uf)
            insere(c,
                   QStringLiteral("Insert Into Endereco (cdPessoa,cdEndereco,dsUf) Values "
                                  "(:CDPESSOA,1,:DSUF)"),
                   {{QStringLiteral("CDPESSOA"), p.codigo},
                    {QStringLiteral("DSUF"), QString::fromLatin1(p.uf)}});
    }
}

} // namespace

// All slots share the single store that initTestCase writes into m_dir, which lives as long as the
// test object.
class TstConferencia : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_loja;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_loja = m_dir.filePath(QStringLiteral("clientes.db"));
        gravaPessoas(m_loja);
    }

    // The single-number form: a wrong argument count gives code 2 and no stdout. The state is
    // matched case-insensitively, and an unknown state makes the answer invalida rather than an
    // error.
    void umNumero_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("saida");
        auto caso = [](const char *nome, QStringList args, int codigo, const char *saida) {
            QTest::newRow(nome) << args << codigo << QString::fromLatin1(saida);
        };
        caso("ie valid", {"valida-ie", "SP", "110.042.490.114"}, 0, "valida\n");
        caso("ie invalid", {"valida-ie", "SP", "110.042.490.115"}, 1, "invalida\n");
        caso("ie state in lower case", {"valida-ie", "sp", "110042490114"}, 0, "valida\n");
        caso("ie unknown state", {"valida-ie", "XX", "110042490114"}, 1, "invalida\n");
        caso("ie without number", {"valida-ie", "SP"}, 2, "");
        caso("ie too many", {"valida-ie", "SP", "1", "2"}, 2, "");
        caso("doc cpf", {"valida-doc", "529.982.247-25"}, 0, "valido\n");
        caso("doc cnpj", {"valida-doc", "11.222.333/0001-81"}, 0, "valido\n");
        caso("doc wrong digit", {"valida-doc", "11.222.333/0001-80"}, 1, "invalido\n");
        caso("doc without number", {"valida-doc"}, 2, "");
        caso("clientes without store", {"confere-clientes"}, 2, "");
    }
    void umNumero()
    {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, saida);
        const Resultado r = roda(args);
        QCOMPARE(r.saida, saida);
        QCOMPARE(r.codigo, codigo);
        // Only usage errors (code 2) write to stderr; valid and invalid answers leave it empty.
        QCOMPARE(r.erro.isEmpty(), codigo != 2);
    }

    void otherCommandsAreNotTaken()
    {
        QString in, out, err;
        QTextStream e(&in), s(&out), x(&err);
        // A command outside this group returns no value and writes nothing to either stream.
        QVERIFY(!comandoDeConferencia({QStringLiteral("loja-demo"), QStringLiteral("x")}, e, s, x));
        QVERIFY(out.isEmpty() && err.isEmpty());
    }

    // With "-" as the argument, each input line gets one answer line. The exit code is 1 if any
    // line was invalid, and 0 when all lines were valid or there was no input.
    void linhas_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("saida");
        QTest::addColumn<int>("codigo");
        QTest::newRow("ie in order") << "valida-ie"
                                     << "SP 110042490114\nSP 110042490115\nRR 240000001\n"
                                     << "valida\ninvalida\nvalida\n"
                                     << 1;
        // Leading and trailing blanks, a tab between the fields, CRLF line ends and a lower-case
        // state are all accepted.
        QTest::newRow("ie all valid, windows line ends, blanks")
            << "valida-ie"
            << "  sp\t110.042.490.114 \r\nBA   123456-63\r\n"
            << "valida\nvalida\n"
            << 0;
        // A blank line, a line with only a state and a line with only a number each still get
        // invalida. That keeps answer N matched to line N, and the last line is answered without a
        // trailing newline.
        QTest::newRow("ie malformed lines still answered")
            << "valida-ie"
            << "\nSP\n110042490114\nSP 110042490114"
            << "invalida\ninvalida\ninvalida\nvalida\n"
            << 1;
        QTest::newRow("ie no input") << "valida-ie"
                                     << ""
                                     << "" << 0;
        // A blank line in doc mode is answered invalido, not skipped.
        QTest::newRow("doc in order") << "valida-doc"
                                      << "529.982.247-25\n111.111.111-11\n\n11222333000181\n"
                                      << "valido\ninvalido\ninvalido\nvalido\n"
                                      << 1;
    }
    void linhas()
    {
        QFETCH(QString, comando);
        QFETCH(QString, entrada);
        QFETCH(QString, saida);
        QFETCH(int, codigo);
        const Resultado r = roda({comando, QStringLiteral("-")}, entrada);
        QCOMPARE(r.saida, saida);
        QCOMPARE(r.codigo, codigo);
    }

    void clientes()
    {
        // Given the store file directly, the list goes to stdout with code 1 because it is not
        // empty.
        const Resultado r = roda({QStringLiteral("confere-clientes"), m_loja});
        QCOMPARE(r.saida, QString::fromUtf8(kListaEsperada));
        QCOMPARE(r.codigo, 1);
        QCOMPARE(r.erro, QString());
    }

    // The folder form reads the store from its ConfSQL.ini, as the program does.
    void clientesByFolder()
    {
        QTemporaryDir pasta;
        QSettings ini(QDir(pasta.path()).filePath(QStringLiteral("ConfSQL.ini")),
                      QSettings::IniFormat);
        // BD/Path holds the connection string enciphered with Criptografa under key "C"; the
        // command must decipher it to find the store.
        ini.setValue(
            QStringLiteral("BD/Path"),
            trevalia::Criptografa(QStringLiteral("C"), data::ConnectionString::sqliteFor(m_loja)));
        // Written to disk before the command reads the file.
        ini.sync();
        const Resultado r = roda({QStringLiteral("confere-clientes"), pasta.path()});
        QCOMPARE(r.saida, QString::fromUtf8(kListaEsperada));
        QCOMPARE(r.codigo, 1);
    }

    void clientesAllValid()
    {
        const QString limpa = m_dir.filePath(QStringLiteral("limpa.db"));
        // A new store with no customers gives no list lines and code 0.
        criaLoja(limpa);
        const Resultado r = roda({QStringLiteral("confere-clientes"), limpa});
        QCOMPARE(r.saida, QString());
        QCOMPARE(r.codigo, 0);
    }

    void storeThatCannotOpen_data()
    {
        QTest::addColumn<QString>("loja");
        QTest::addColumn<QString>("mensagem");
        // Allocated on the heap so the folder is not removed when this _data function returns,
        // since the rows hold paths inside it.
        QTemporaryDir *d = new QTemporaryDir; // lives until the test program ends
        QFile texto(d->filePath(QStringLiteral("texto.db")));
        texto.open(QIODevice::WriteOnly);
        // 4096 bytes of 'x', which SQLite cannot open as a database.
        texto.write(QByteArray(4096, 'x'));
        texto.close();
        // A plain-text BD/Path; the temporary QSettings writes it when it is destroyed at the end
        // of this statement.
        QSettings(d->filePath(QStringLiteral("ConfSQL.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("BD/Path"), QStringLiteral("nada disso"));
        QDir(d->path()).mkdir(QStringLiteral("vazia"));
        QTest::newRow("missing file") << d->filePath(QStringLiteral("falta.db")) << "não existe";
        QTest::newRow("not a store") << texto.fileName() << "não foi possível abrir a loja";
        QTest::newRow("folder without ConfSQL.ini")
            << d->filePath(QStringLiteral("vazia")) << "ConfSQL.ini não existe";
        // The folder itself holds the ConfSQL.ini written above, whose value is not enciphered.
        QTest::newRow("ConfSQL.ini not enciphered") << d->path() << "não é uma conexão cifrada";
    }
    void storeThatCannotOpen()
    {
        QFETCH(QString, loja);
        QFETCH(QString, mensagem);
        // Runs through the real process to check how the program itself reports errors.
        const Resultado r = admin({QStringLiteral("confere-clientes"), loja});
        QCOMPARE(r.codigo, 2);
        QCOMPARE(r.saida, QString());
        QVERIFY2(r.erro.startsWith(QLatin1String("trevalia-admin: ")), qPrintable(r.erro));
        QVERIFY2(r.erro.contains(mensagem), qPrintable(r.erro));
        // Each failure is reported as exactly one line, prefixed with the program name.
        QCOMPARE(r.erro.count(QLatin1Char('\n')), 1); // one line
    }

    // The whole registration corpus through the program's standard input: one answer per line,
    // in order, across many reads of the input.
    void programAnswersEveryLine()
    {
        QFile f(QFINDTESTDATA("data/ie-corpus.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray entrada;
        QStringList esperado;
        for (const auto &v : QJsonDocument::fromJson(f.readAll()).array()) {
            const QString uf = v.toObject().value(QLatin1String("uf")).toString();
            const QString ie = v.toObject().value(QLatin1String("ie")).toString();
            entrada += (uf + QLatin1Char(' ') + ie + QLatin1Char('\n')).toUtf8();
            // The expected answer comes from the library check itself; it takes the number first
            // and the state second, the reverse of the input line.
            esperado << (trevalia::ValidaInscricaoEstadual(ie, uf) ? QStringLiteral("valida")
                                                                   : QStringLiteral("invalida"));
        }
        const Resultado r = admin({QStringLiteral("valida-ie"), QStringLiteral("-")}, entrada);
        // Code 1 holds only if the corpus has at least one invalid entry.
        QCOMPARE(r.codigo, 1);
        QCOMPARE(r.saida, esperado.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    void programSingleNumber()
    {
        const Resultado r = admin({QStringLiteral("valida-doc"), QStringLiteral("529.982.247-25")});
        QCOMPARE(r.saida, QStringLiteral("valido\n"));
        QCOMPARE(r.codigo, 0);
        // valida-ie with no number is a usage error, which the program reports on stderr.
        const Resultado s = admin({QStringLiteral("valida-ie")});
        QCOMPARE(s.codigo, 2);
        QVERIFY(s.erro.contains(QLatin1String("uso: trevalia-admin valida-ie")));
    }
};

// Provides main without a GUI application; the moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstConferencia)
#include "tst_conferencia.moc"
