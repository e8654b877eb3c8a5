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

const char kSeparador[] = "\n-- fim do procedimento --\n";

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
            // SQLite's own statements are not T-SQL and never reach the server; what the
            // server gets in their place is logged although the embedded store never runs it.
            c.ensureSequencialColumn();
            c.installProcedure(QStringLiteral("ALTER PROCEDURE [dbo].[SP_X] AS\nBEGIN\n"
                                              "  SET NOCOUNT ON\nEND\n"));
            // A procedure the embedded store runs itself: logged with the parameter list
            // the server gets.
            data::Connection::registerProcedure(
                QStringLiteral("SP_TSQL_TESTE;1"),
                [](data::Connection &, const data::ProcedureParams &, data::ResultData &) {});
            data::StoredProc sp(c, QStringLiteral("SP_TSQL_TESTE;1"));
            sp.setParam(QStringLiteral("@OPCAO"), QStringLiteral("1"));
            sp.setParam(QStringLiteral("lista"), QStringLiteral("V"));
            sp.open();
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
        QCOMPARE(conta(registros, QStringLiteral("ALTER PROCEDURE [dbo].[SP_X] AS\nBEGIN\n"
                                                 "  SET NOCOUNT ON\nEND\n")),
                 1);
        QCOMPARE(conta(registros, QStringLiteral("EXEC SP_TSQL_TESTE;1 @OPCAO=?,@LISTA=?")), 1);
        bool colunaDoServidor = false;
        for (const auto &r : registros)
            colunaDoServidor = colunaDoServidor ||
                               (r.second.startsWith(QLatin1String("DECLARE @TESTE AS INTEGER")) &&
                                r.second.endsWith(QLatin1String("add nrGarantia int END")));
        QVERIFY2(colunaDoServidor, "the server's start-up column check was not logged");
        QVERIFY2(leuLista, "the product list read through SQLite was not logged");
        QVERIFY2(doAdmin, "the second program's statements are missing");
        QCOMPARE(conta(registros, QStringLiteral("BEGIN TRANSACTION")), 2); // one per program
    }

    // The checker fails on a text that is not T-SQL, naming it, where it is, who sent it and
    // where the sources write it, and passes on the forms the program's statements use.
    void checkerFindsBrokenTsql_data()
    {
        // log, procedimento, script or admin; "procedimento,log": a procedure's text, then
        // after kSeparador a log of its calls
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("texto"); // the log's lines, the file, or the admin program
        QTest::addColumn<bool>("cache");    // checked a second time with the first run's cache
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
            << false << QStringList{"tst_quebrado", "Where cdCodigo = = 1", "linha 2"};
        QTest::newRow("log, the program's forms")
            << "log"
            << registro("tst_a", "Select CONVERT(CHAR(10),GETDATE(),103) as data") +
                   registro("tst_a", "Select nrGarantia From Sequencial WITH(UPDLOCK,HOLDLOCK) "
                                     "Where cdCodigo = 1") +
                   registro("tst_b", "Delete ItemLancamento Where nrLancamento = @NR") +
                   registro("tst_b", "BEGIN TRANSACTION")
            << false << QStringList{};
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
            << false << QStringList{"linha 11"};
        QTest::newRow("procedure, a block without its END")
            << "procedimento"
            << cabecalho + bloco.arg(QLatin1String("A"), QString()) +
                   bloco.arg(QLatin1String("B"), QString()).remove(QStringLiteral("  END\n")) +
                   QStringLiteral("END\n")
            << false << QStringList{"T-SQL que não passa"};
        QTest::newRow("procedure, whole")
            << "procedimento"
            << cabecalho + bloco.arg(QLatin1String("A"), QString()) +
                   bloco.arg(QLatin1String("B"), QString()) + QStringLiteral("END\n")
            << false << QStringList{};
        QTest::newRow("script, a broken batch")
            << "script"
            << "SET ANSI_NULLS ON\nGO\nCREATE TABLE T (a int NOT NULL,\n  b varchar(10)\nGO\n"
               "CREATE INDEX IX_T ON T (a)\nGO\n"
            << false << QStringList{"lote da linha 3"};
        // A statement of the sources with a slip is traced back to where it is written.
        QTest::newRow("log, a statement of the sources")
            << "log"
            << registro("tst_a", "DECLARE @TESTE AS INTEGER SET @TESTE = (SELECT "
                                 "COUNT(COLUMN_NAME) AS OK FROM INFORMATION_SCHEMA.COLUMNS "
                                 "WHERE TABLE_NAME = 'SEQUENCIAL' AND COLUMN_NAME = "
                                 "'nrGarantia') IF (@TESTE = 0) BEGIN alter table SEQUENCIAL "
                                 "add nrGarantia int")
            << false << QStringList{"escrito em: data/Connection.cpp:"};
        // A log that stayed empty means nothing was logged at all: that is no pass.
        QTest::newRow("log, empty") << "log"
                                    << "" << false << QStringList{"nenhum comando registrado"};
        // With the cache, a text that parsed clean is not parsed again, and a broken one still
        // fails the second run.
        QTest::newRow("log, clean, cached")
            << "log" << registro("tst_a", "Select CONVERT(CHAR(10),GETDATE(),103) as data") << true
            << QStringList{};
        QTest::newRow("log, broken, cached")
            << "log"
            << registro("tst_bom", "Select nmPessoa From Pessoa WITH (NOLOCK)") +
                   registro("tst_quebrado", "Select nmPessoa Fromm Pessoa")
            << true << QStringList{"tst_quebrado", "2 textos conferidos, 1 pelo sqlfluff"};
        // The numbered procedure's EXEC is no form the dialect reads: it is held to its form,
        // and its parameters to those the procedure declares.
        const QString buscaDeclarada =
            QStringLiteral("ALTER PROCEDURE [dbo].[SP_CON_ESTOQUE_TOLVAN]\n"
                           "  @OPCAO varchar(40) = NULL,\n  @STATUS varchar(1) = NULL\nAS\n"
                           "BEGIN\n  SET NOCOUNT ON\nEND\n") +
            QLatin1String(kSeparador);
        QTest::newRow("search, declared parameters")
            << "procedimento,log"
            << buscaDeclarada + registro("tst_a", "EXEC SP_CON_ESTOQUE_TOLVAN;1") +
                   registro("tst_a", "EXEC SP_CON_ESTOQUE_TOLVAN;1 @OPCAO=?,@STATUS=?")
            << false << QStringList{};
        QTest::newRow("search, an undeclared parameter")
            << "procedimento,log"
            << buscaDeclarada + registro("tst_a", "EXEC SP_CON_ESTOQUE_TOLVAN;1 @OPCAO=?,@STATU=?")
            << false << QStringList{"@STATU não é parâmetro", "tst_a"};
        // A procedure whose header cannot be read would let every parameter pass unchecked.
        QTest::newRow("search, header not read")
            << "procedimento,log"
            << QStringLiteral("ALTER PROCEDURE [dbo].[SP_CON_ESTOQUE_TOLVAN] @OPCAO varchar(40) "
                              "AS BEGIN SET NOCOUNT ON END\n") +
                   QLatin1String(kSeparador) +
                   registro("tst_a", "EXEC SP_CON_ESTOQUE_TOLVAN;1 @OPCAO=?")
            << false << QStringList{"não foi lido"};
        QTest::newRow("search, not the form")
            << "log" << registro("tst_a", "EXEC SP_CON_ESTOQUE_TOLVAN;1 @OPCAO=?,") << false
            << QStringList{"T-SQL que não passa", "tst_a"};
        // The schema script and the procedure are built from tables and blocks: a failure
        // names the function and file that write them and the batch or block's first line.
        const auto admin = [](const QString &esquema, const QString &procedimento) {
            return QStringLiteral("#!/bin/sh\ncase \"$1\" in\n"
                                  "esquema-sqlserver) cat <<'FIM'\n%1FIM\n;;\n"
                                  "procedimento-sqlserver) cat <<'FIM'\n%2FIM\n;;\n"
                                  "*) exit 1 ;;\nesac\n")
                .arg(esquema, procedimento);
        };
        const QString esquemaBom = QStringLiteral("SET ANSI_NULLS ON\nGO\nCREATE TABLE "
                                                  "[dbo].[Pessoa] (\n    [cdPessoa] INT NOT "
                                                  "NULL\n)\nGO\n");
        const QString procedimentoBom = cabecalho + bloco.arg(QLatin1String("A"), QString()) +
                                        bloco.arg(QLatin1String("B"), QString()) +
                                        QStringLiteral("END\n");
        QTest::newRow("admin, a broken schema batch")
            << "admin"
            << admin(QString(esquemaBom).remove(QStringLiteral("\n)\n")), procedimentoBom) << false
            << QStringList{"trevalia-admin esquema-sqlserver, lote da linha 3",
                           "escrito em: data/Schema.cpp:", "(sqlServerSchema)",
                           "lote da linha 3: «CREATE TABLE [dbo].[Pessoa] (», definido em "
                           "data/Schema.cpp:"};
        QTest::newRow("admin, a broken procedure block")
            << "admin"
            << admin(esquemaBom,
                     cabecalho + bloco.arg(QLatin1String("A"), QString()) +
                         bloco.arg(QLatin1String("B"), QLatin1String("WHERE P.cdProduto >")) +
                         QStringLiteral("END\n"))
            << false
            << QStringList{"trevalia-admin procedimento-sqlserver",
                           "escrito em: workstation/ProcedureConsulta.cpp:",
                           "(textoProcedureConsulta)", "bloco da linha 11: «IF @OPCAO = 'B'»"};
    }
    void checkerFindsBrokenTsql()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, texto);
        QFETCH(bool, cache);
        QFETCH(QStringList, esperado);
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral("-c"), QStringLiteral("import sqlfluff")}) != 0)
            QSKIP("sqlfluff is not installed (scripts/deps installs it)");
        QTemporaryDir dir;
        QStringList args;
        const QStringList partes = texto.split(QLatin1String(kSeparador));
        const QStringList tipos = tipo.split(QLatin1Char(','));
        for (qsizetype i = 0; i < tipos.size(); ++i) {
            const QString arquivo = dir.filePath(QStringLiteral("entrada%1").arg(i));
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(partes.value(i).toUtf8());
            f.close();
            if (tipos[i] == QLatin1String("admin"))
                f.setPermissions(f.permissions() | QFile::ExeOwner);
            if (tipos[i] != QLatin1String("log"))
                args << QStringLiteral("--") + tipos[i];
            args << arquivo;
        }
        if (cache)
            args << QStringLiteral("--cache") << dir.filePath(QStringLiteral("limpos.txt"));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QString saida;
        for (int vez = 0; vez < (cache ? 2 : 1); ++vez) {
            p.start(checker(), args);
            QVERIFY(p.waitForFinished(300000));
            saida = QString::fromUtf8(p.readAll());
        }
        QCOMPARE(p.exitCode() != 0, !esperado.isEmpty());
        // Everything parsed clean the first time: the second run leaves sqlfluff out.
        if (cache && esperado.isEmpty())
            QVERIFY2(saida.contains(QLatin1String(" 0 pelo sqlfluff")), qPrintable(saida));
        for (const QString &e : esperado)
            QVERIFY2(saida.contains(e), qPrintable(saida));
        if (tipo.endsWith(QLatin1String("log")) && !esperado.isEmpty())
            QVERIFY2(!saida.contains(QLatin1String("tst_bom")), qPrintable(saida));
    }
};

TREVALIA_TEST_MAIN(TstTsql)
#include "tst_tsql.moc"
