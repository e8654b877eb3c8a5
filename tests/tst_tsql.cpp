// The production path checked without a server: the log of the statement texts the program
// sends, and the checker that parses them, the schema script and the search procedure as T-SQL.
#include "Teste.h"

#include "data/Connection.h"
#include "data/Query.h"
#include "data/StatementLog.h"
#include "workstation/PreCarga.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using data::StatementLog;

namespace {

QString checker()
{
    return QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR))
        .filePath(QStringLiteral("../scripts/check-tsql"));
}

// Every line of a log as (program, text); a line that is not a whole record fails the test.
QList<QPair<QString, QString>> leLog(const QString &caminho)
{
    QList<QPair<QString, QString>> registros;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return registros;
    for (const QByteArray &linha : f.readAll().split('\n')) {
        if (linha.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(linha).object();
        if (!o.contains(QStringLiteral("sql")) || !o.contains(QStringLiteral("programa")))
            qFatal("not a record: %s", linha.constData());
        registros.append({o.value(QStringLiteral("programa")).toString(),
                          o.value(QStringLiteral("sql")).toString()});
    }
    return registros;
}

int conta(const QList<QPair<QString, QString>> &registros, const QString &sql)
{
    int n = 0;
    for (const auto &r : registros)
        n += r.second == sql;
    return n;
}

// Logs to a file of its own while alive, then back to whatever the run logs to.
struct LogDoTeste
{
    explicit LogDoTeste(const QString &caminho) : antes(StatementLog::file())
    {
        StatementLog::setFile(caminho);
    }
    ~LogDoTeste() { StatementLog::setFile(antes); }
    QString antes;
};

} // namespace

class TstTsql : public QObject
{
    Q_OBJECT

private slots:
    void serverText_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("servidor");
        QTest::newRow("parameters") << "Update T Set a = :VALOR Where cd = :CD and x = :VALOR"
                                    << "Update T Set a = @VALOR Where cd = @CD and x = @VALOR";
        QTest::newRow("none") << "Select CONVERT(CHAR(8),GETDATE(),14) as hora"
                              << "Select CONVERT(CHAR(8),GETDATE(),14) as hora";
        QTest::newRow("quoted, bracketed, commented")
            << "Select ':A' as [b:c], \"d:e\" From T -- :F\nWhere h = '10:30' and g = :G"
            << "Select ':A' as [b:c], \"d:e\" From T -- :F\nWhere h = '10:30' and g = @G";
        QTest::newRow("quote inside a literal") << "Select 'Voçê''s :X' as t Where a = :A_1"
                                                << "Select 'Voçê''s :X' as t Where a = @A_1";
        QTest::newRow("at the end, after a bracket") << "Insert Into T (a,b) Values (:a,:b)"
                                                     << "Insert Into T (a,b) Values (@a,@b)";
    }
    void serverText()
    {
        QFETCH(QString, comando);
        QFETCH(QString, servidor);
        QCOMPARE(StatementLog::serverText(comando), servidor);
    }

    // What a statement is sent through reaches the log in its server form, once per process,
    // and another program logging to the same file adds to it instead of replacing it.
    void statementsReachTheLog()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("comandos.jsonl"));
        const QString loja = dir.filePath(QStringLiteral("loja.db"));
        const QString consulta =
            QStringLiteral("Select cdCodigo From Sequencial WITH (NOLOCK) Where cdCodigo = :CD");
        {
            LogDoTeste logDoTeste(log);
            trevalia::loja::criaLoja(loja);
            data::Connection c;
            c.setConnectionString(data::ConnectionString::sqliteFor(loja));
            c.open();
            for (int i = 0; i < 2; ++i) {
                data::Query q(c);
                q.setSql(consulta);
                q.setInteger(QStringLiteral("CD"), i);
                q.open();
            }
            // SQLite's own statements are not T-SQL and never reach the server.
            c.ensureSequencialColumn();
            data::Query plano(c);
            plano.setSql(QStringLiteral("EXPLAIN QUERY PLAN Select * From Sequencial"));
            plano.open();
            // The product list of the search panel is read straight through SQLite.
            trevalia::leListaProdutos(c);
        }
        QProcess admin;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("TREVALIA_LOG_SQL"), log);
        admin.setProcessEnvironment(ambiente);
        admin.start(qEnvironmentVariable("TREVALIA_ADMIN"),
                    {QStringLiteral("cria-loja"), dir.filePath(QStringLiteral("outra.db"))});
        QVERIFY(admin.waitForFinished(60000));
        QCOMPARE(admin.exitCode(), 0);

        const auto registros = leLog(log);
        QCOMPARE(conta(registros, QStringLiteral("Select cdCodigo From Sequencial WITH (NOLOCK) "
                                                 "Where cdCodigo = @CD")),
                 1);
        bool leuLista = false, doAdmin = false;
        for (const auto &[programa, sql] : registros) {
            QVERIFY2(!sql.contains(QLatin1String("PRAGMA")) &&
                         !sql.contains(QLatin1String("EXPLAIN")),
                     qPrintable(sql));
            leuLista = leuLista || (programa == QLatin1String("tst_tsql") &&
                                    sql.contains(QLatin1String("From Produto as P WITH (NOLOCK)")));
            doAdmin = doAdmin || (programa == QLatin1String("trevalia-admin") &&
                                  sql.startsWith(QLatin1String("Insert Into Sequencial")));
        }
        QVERIFY2(leuLista, "the product list read through SQLite was not logged");
        QVERIFY2(doAdmin, "the second program's statements are missing");
        QCOMPARE(conta(registros, QStringLiteral("BEGIN TRANSACTION")), 2); // one per program
    }

    // The checker fails on a text that is not T-SQL, naming it, where it is and who sent it,
    // and passes on the forms the program's statements use.
    void checkerFindsBrokenTsql_data()
    {
        QTest::addColumn<QString>("tipo");         // log, procedimento or script
        QTest::addColumn<QString>("texto");        // the log's lines, or the file
        QTest::addColumn<QStringList>("esperado"); // in the output; empty when it passes

        const auto registro = [](const char *programa, const char *sql) {
            return QString::fromUtf8(
                       QJsonDocument(QJsonObject{{"programa", programa}, {"sql", sql}})
                           .toJson(QJsonDocument::Compact)) +
                   QLatin1Char('\n');
        };
        QTest::newRow("log, one broken statement")
            << "log"
            << registro("tst_bom",
                        "Select nmPessoa From Pessoa WITH (NOLOCK) Where cdPessoa = @CD") +
                   registro("tst_quebrado",
                            "Update Sequencial Set nrGarantia = @NR\nWhere cdCodigo = = 1")
            << QStringList{"tst_quebrado", "Where cdCodigo = = 1", "linha 2"};
        QTest::newRow("log, the program's forms")
            << "log"
            << registro("tst_a", "Select CONVERT(CHAR(10),GETDATE(),103) as data") +
                   registro("tst_a", "Select nrGarantia From Sequencial WITH(UPDLOCK,HOLDLOCK) "
                                     "Where cdCodigo = 1") +
                   registro("tst_b", "Delete ItemLancamento Where nrLancamento = @NR") +
                   registro("tst_b", "BEGIN TRANSACTION")
            << QStringList{};
        // The procedure is checked a block at a time: a slip in a middle block still shows,
        // with its line in the whole text.
        const QString cabecalho = QStringLiteral("ALTER PROCEDURE [dbo].[SP_X]\n"
                                                 "  @OPCAO varchar(40) = NULL\nAS\nBEGIN\n"
                                                 "  SET NOCOUNT ON\n");
        const QString bloco = QStringLiteral("  IF @OPCAO = '%1'\n  BEGIN\n"
                                             "    SELECT P.cdProduto FROM Produto P %2\n"
                                             "    RETURN\n  END\n");
        QTest::newRow("procedure, a broken block")
            << "procedimento"
            << cabecalho + bloco.arg(QLatin1String("A"), QLatin1String("WITH (NOLOCK)")) +
                   bloco.arg(QLatin1String("B"), QLatin1String("WHERE P.cdProduto >")) +
                   bloco.arg(QLatin1String("C"), QString()) + QStringLiteral("END\n")
            << QStringList{"linha 11"};
        QTest::newRow("procedure, a block without its END")
            << "procedimento"
            << cabecalho + bloco.arg(QLatin1String("A"), QString()) +
                   bloco.arg(QLatin1String("B"), QString()).remove(QStringLiteral("  END\n")) +
                   QStringLiteral("END\n")
            << QStringList{"T-SQL que não passa"};
        QTest::newRow("procedure, whole")
            << "procedimento"
            << cabecalho + bloco.arg(QLatin1String("A"), QString()) +
                   bloco.arg(QLatin1String("B"), QString()) + QStringLiteral("END\n")
            << QStringList{};
        QTest::newRow("script, a broken batch")
            << "script"
            << "SET ANSI_NULLS ON\nGO\nCREATE TABLE T (a int NOT NULL,\n  b varchar(10)\nGO\n"
               "CREATE INDEX IX_T ON T (a)\nGO\n"
            << QStringList{"lote da linha 3"};
    }
    void checkerFindsBrokenTsql()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral("-c"), QStringLiteral("import sqlfluff")}) != 0)
            QSKIP("sqlfluff is not installed (scripts/deps installs it)");
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("entrada"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
        f.close();
        QStringList args;
        if (tipo != QLatin1String("log"))
            args << QStringLiteral("--") + tipo;
        args << arquivo;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(checker(), args);
        QVERIFY(p.waitForFinished(300000));
        const QString saida = QString::fromUtf8(p.readAll());
        QCOMPARE(p.exitCode() != 0, !esperado.isEmpty());
        for (const QString &e : esperado)
            QVERIFY2(saida.contains(e), qPrintable(saida));
        if (tipo == QLatin1String("log") && !esperado.isEmpty())
            QVERIFY2(!saida.contains(QLatin1String("tst_bom")), qPrintable(saida));
    }
};

TREVALIA_TEST_MAIN(TstTsql)
#include "tst_tsql.moc"
