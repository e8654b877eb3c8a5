// The store files: the demo store answers the screens' statements as written for SQL Server,
// the keys protect movements, the generated store is reproducible, the searches typed on every
// keystroke can use an index, and the admin tool's commands.
#include "common/Cifras.h"
#include "data/Connection.h"
#include "data/ConnectionString.h"
#include "data/Query.h"
#include "data/Schema.h"
#include "tools/store/Loja.h"
#include "workstation/ProcedureConsulta.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace data;

namespace {

// The login statement as the screen sends it, SQL Server hints and named parameters included; the
// demo rows and both password tests run it unchanged against SQLite.
const char kLogin[] =
    "Select * From Senha S WITH (NOLOCK) INNER JOIN Permissao P WITH (NOLOCK) ON S.dsNome = "
    "P.dsNome Where P.dsnome = :DSNOME and S.dsSenha = :DSSENHA AND P.NRTAG = 116 AND "
    "P.DSVISUALIZAR = 'x' ";
// The sellers' list, names upper-cased and in name order; used by the demo rows and the accent
// sort test.
const char kVendedores[] =
    "Select UPPER(P.nmPessoa) as nmPessoa,P.cdPessoa From Pessoa P WITH (NOLOCK),Funcionario F "
    "WITH (NOLOCK),Cargo C WITH (NOLOCK) Where P.cdPessoa = F.cdPessoa and F.cdCargo = C.cdCargo "
    "and P.ser = 'U' and P.dsAtivo = 'S' Order By P.nmPessoa";
// The product list; generatedStoreIsReproducible turns it into a count by textual replacement of
// its select list and of " Order By P.nmProduto", so both pieces must stay exactly as written
// here.
const char kProdutos[] =
    "Select P.nmProduto,P.cdProduto,P.cdFabricante,P.vlPreco,P.nrQtdReal,P.dsUnidade, W.nmPessoa "
    "From Produto as P WITH (NOLOCK) Inner Join Pessoa as W WITH (NOLOCK) ON P.cdPessoa_1 = "
    "W.cdPessoa Order By P.nmProduto";
// One row per customer for a number of status E, F or X, labelled NFe for E, NFe or NFCe for X by
// model 55 or 65, and Pedido for F.
const char kVenda[] =
    "Select cdPessoa, cdComissao, dsStatus, case when dsstatus = 'E' then 'NFe' when (dsstatus = "
    "'X' and dsModelo = '55') then 'NFe' when (dsstatus = 'X' and dsModelo = '65') then 'NFCe' "
    "when dsstatus = 'F' then 'Pedido' else 'Outros' end as descStatus from lancto with(nolock) "
    "Where (dsstatus in ('E','F','X')) and dslancamento = :LANCAMENTO";

// The scrambled form, mode "C", that the login compares with the stored dsSenha.
QString senha(const char *texto)
{
    return trevalia::CodificaSenha(QString::fromLatin1(texto), QStringLiteral("C"));
}

// Binds every entry of the map as a named parameter, opens, and reads column N of the current row,
// so each counting statement must alias its count as N.
int conta(Connection &c, const QString &sql, const QVariantMap &params = {})
{
    Query q(c);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setValue(it.key(), it.value());
    q.open();
    return int(q.asInteger(QStringLiteral("N")));
}

// One column's value from every row, in the order the statement gives them.
QStringList lista(Connection &c, const QString &sql, const QString &coluna)
{
    Query q(c);
    q.setSql(sql);
    q.open();
    QStringList r;
    for (; !q.eof(); q.next())
        r << q.asString(coluna);
    return r;
}

// Straight through SQLite, with nothing of the program's connection: the file as it is.
void executaNoArquivo(const QString &path, const QStringList &comandos)
{
    // Each statement runs on its own through sqlite3_exec; a failing one is reported with SQLite's
    // own message.
    sqlite3 *db = nullptr;
    QVERIFY(sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK);
    for (const QString &sql : comandos)
        QVERIFY2(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK,
                 sqlite3_errmsg(db));
    sqlite3_close(db);
}

// Tables whose text columns still compare with SQLite's ASCII-only NOCASE.
QStringList tabelasNocase(const QString &path)
{
    // Searches the stored CREATE text of every table, upper-cased, for COLLATE NOCASE and returns
    // the matching names sorted; a file that does not open gives an empty list.
    sqlite3 *db = nullptr;
    QStringList r;
    if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                           "instr(upper(sql), 'COLLATE NOCASE') > 0 ORDER BY name",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    // Closed on both paths, as sqlite3_open can hand back a handle even when it fails.
    sqlite3_close(db);
    return r;
}

// The statements SQLite itself runs on every connection opened while it lives, whoever sends
// them: what opening a store really does to the file.
class Rastro
{
public:
    // Registering instala as an auto extension makes SQLite run it on every connection opened in
    // the process from now on, whoever opens it. s_atual routes the traced text to this object, so
    // one Rastro at a time.
    Rastro()
    {
        s_atual = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&instala));
    }
    // Unregistered first; connections opened meanwhile keep their trace, but anota drops the text
    // once s_atual is null.
    ~Rastro()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&instala));
        s_atual = nullptr;
    }
    Rastro(const Rastro &) = delete;
    Rastro &operator=(const Rastro &) = delete;

    // The statement texts in the order SQLite started them, as unexpanded SQL with parameters not
    // filled in.
    QStringList textos;

private:
    // The auto-extension entry point: installs the statement trace on the new connection and
    // returns SQLITE_OK, so the opening goes on.
    static int instala(sqlite3 *db, const char **, const void *)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &anota, nullptr);
        return SQLITE_OK;
    }
    // With SQLITE_TRACE_STMT the last argument is the statement's text; SQLite ignores the return
    // value.
    static int anota(unsigned, void *, void *, void *texto)
    {
        if (s_atual)
            s_atual->textos << QString::fromUtf8(static_cast<const char *>(texto));
        return 0;
    }
    static inline Rastro *s_atual = nullptr;
};

// The admin tool's exit code, −1 when it did not end normally, with its standard output and error.
struct Saida
{
    int codigo;
    QString out;
    QString err;
};

// Runs the program named by TREVALIA_ADMIN and waits up to 120000 ms; one that never starts or
// does not finish in time gives −1 and a message in err.
Saida admin(const QStringList &args)
{
    QProcess p;
    p.start(qEnvironmentVariable("TREVALIA_ADMIN"), args);
    if (!p.waitForFinished(120000))
        return {-1, {}, QStringLiteral("não terminou")};
    // A crash counts as −1 whatever exit code is reported.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// The demo store is made once and shared through m_conn, and tests that write to it do so inside a
// TransactionGuard they never commit, so each sees the demo as created. The upgrade and admin
// tests build files of their own in m_dir.
class TstLoja : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_demo;
    Connection m_conn;

    // A fingerprint of the rows a benchmark depends on.
    QByteArray impressao(const QString &path)
    {
        // Its own connection to the given file. Products, natural persons with their CPF and
        // movement items are read in key order, each field hashed with '|' after it, so "ab","c"
        // and "a","bc" differ and any changed value, row or order changes the result.
        Connection c;
        c.setConnectionString(ConnectionString::sqliteFor(path));
        c.open();
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const char *sql :
             {"Select cdProduto, nmProduto, cdFabricante, dsReferencia, vlPreco, dsAtivo From "
              "Produto Order By cdProduto",
              "Select P.cdPessoa, P.nmPessoa, F.dsCpf From Pessoa P, P_Fisica F Where "
              "F.cdPessoa = P.cdPessoa Order By P.cdPessoa",
              "Select L.dsLancamento, L.cdPessoa, L.dsStatus, L.dtEmissao, I.cdProduto, I.nrQtd "
              "From Lancto L, IteLcto I Where I.dsLancamento = L.dsLancamento and I.cdPessoa = "
              "L.cdPessoa and I.dsStatus = L.dsStatus Order By I.cdIteLcto"}) {
            Query q(c);
            q.setSql(QString::fromLatin1(sql));
            q.open();
            for (; !q.eof(); q.next())
                for (const QString &f : q.fieldNames())
                    h.addData(q.asString(f).toUtf8() + '|');
        }
        return h.result();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_demo = m_dir.filePath(QStringLiteral("demo.db"));
        // m_demo is created before m_conn opens it; every later test of the class relies on both.
        trevalia::loja::lojaDemo(m_demo);
        m_conn.setConnectionString(ConnectionString::sqliteFor(m_demo));
        m_conn.open();
    }

    // The screens' statements, exactly as they are sent to SQL Server.
    void demoAnswersStatements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value"); // found in some row of the column

        const QString login = QString::fromLatin1(kLogin);
        // The stored view mark is "X": the case-insensitive comparison with 'x' lets it pass,
        // and the text tag "116" equals the number 116.
        QTest::newRow("login ADMIN")
            << login << QVariantMap{{"DSNOME", "ADMIN"}, {"DSSENHA", senha("1234")}} << 1
            << "cdPessoa" << QVariant(1);
        // Each user finds their own row with their own scrambled password: CAIXA with 4321 is
        // person 2.
        QTest::newRow("login CAIXA")
            << login << QVariantMap{{"DSNOME", "CAIXA"}, {"DSSENHA", senha("4321")}} << 1
            << "cdPessoa" << QVariant(2);
        // The name typed in lower case still matches, and the row gives back ADMIN as stored.
        QTest::newRow("login user typed in lower case")
            << login << QVariantMap{{"DSNOME", "admin"}, {"DSSENHA", senha("1234")}} << 1
            << "dsNome" << QVariant("ADMIN");
        // CAIXA's password under ADMIN finds nothing.
        QTest::newRow("login with another user's password")
            << login << QVariantMap{{"DSNOME", "ADMIN"}, {"DSSENHA", senha("4321")}} << 0
            << QString() << QVariant();
        // The plain text against the stored scrambled form finds nothing.
        QTest::newRow("login password not scrambled")
            << login << QVariantMap{{"DSNOME", "ADMIN"}, {"DSSENHA", "1234"}} << 0 << QString()
            << QVariant();

        // The demo holds exactly one configuration row.
        QTest::newRow("configuration row") << "Select * From Configuracao WITH (NOLOCK) "
                                           << QVariantMap{} << 1 << "CAMPO_25" << QVariant("S");
        // The counter has no number yet: isnull turns it into 0, plus 1 gives 1.
        QTest::newRow("next number, empty counter")
            << "Select DISTINCT (isnull(nrGarantia,0) + 1) as Lancto From Sequencial Where "
               "cdCodigo = 1"
            << QVariantMap{} << 1 << "Lancto" << QVariant(1);
        // The same with the locking hints, which must be accepted as written.
        QTest::newRow("next number under lock")
            << "Select DISTINCT (isnull(nrGarantia,0) + 1) as Lancto From Sequencial "
               "WITH(UPDLOCK,HOLDLOCK) Where cdCodigo = 1"
            << QVariantMap{} << 1 << "Lancto" << QVariant(1);

        // Active employees with a job; the seller who left is not offered.
        QTest::newRow("sellers") << QString::fromLatin1(kVendedores) << QVariantMap{} << 5
                                 << "nmPessoa" << QVariant(QStringLiteral("JOÃO CARLOS SANTOS"));
        // All 40 products come with their maker.
        QTest::newRow("products with their makers")
            << QString::fromLatin1(kProdutos) << QVariantMap{} << 40 << "nmPessoa"
            << QVariant("TRAMONTINA");

        const QString venda = QString::fromLatin1(kVenda);
        // 000105 belongs to two customers, so two rows, one labelled Pedido.
        QTest::newRow("sale number of two customers")
            << venda << QVariantMap{{"LANCAMENTO", "000105"}} << 2 << "descStatus"
            << QVariant("Pedido");
        // 000103 is a single row labelled NFCe, status X with model 65.
        QTest::newRow("consumer invoice") << venda << QVariantMap{{"LANCAMENTO", "000103"}} << 1
                                          << "descStatus" << QVariant("NFCe");
        // No row, and no column to look for.
        QTest::newRow("unknown sale")
            << venda << QVariantMap{{"LANCAMENTO", "999999"}} << 0 << QString() << QVariant();
    }
    void demoAnswersStatements()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantMap, params);
        QFETCH(int, rows);
        QFETCH(QString, column);
        QFETCH(QVariant, value);

        Query q(m_conn);
        q.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setValue(it.key(), it.value());
        q.open();
        // recordCount must match exactly; locate then looks for the value in any row of the
        // column.
        QCOMPARE(q.recordCount(), rows);
        if (!column.isEmpty())
            QVERIFY2(q.locate(column, value), qPrintable(value.toString()));
    }

    // A password whose scrambled form passes code 255 was stored through Windows' best-fit
    // conversion; its user must still get in.
    void passwordStoredByWindowsLogsIn_data()
    {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("guardada"); // as the installations' rows hold it

        QTest::newRow("z first, U+0110") << "zeze12"
                                         << "ÐüEþËÍ";
        QTest::newRow("ê first, U+0180") << "êxito1"
                                         << "bdaccÌ";
        QTest::newRow("ó first, U+0189") << "ótimo1"
                                         << "ÐcaCcÌ";
        QTest::newRow("ª first, no best fit") << "ª1234"
                                              << "?ÈÊÌÎ";
    }
    // The stored form is inserted as the data gives it into Senha and Permissao; the login then
    // runs with the typed password scrambled, and one row means that stored form is accepted.
    void passwordStoredByWindowsLogsIn()
    {
        QFETCH(QString, senha);
        QFETCH(QString, guardada);

        TransactionGuard t(m_conn); // never committed
        Query q(m_conn);
        q.setSql(QStringLiteral("Insert Into Senha (dsNome,dsSenha,cdPessoa) Values "
                                "('LOGINTESTE',:S,1)"));
        q.setString(QStringLiteral("S"), guardada);
        q.execute();
        // Permissao gets the tag as text '116' and the view mark as upper-case 'X', the forms the
        // login must still match.
        q.setSql(QStringLiteral("Insert Into Permissao (dsNome,dsSenha,nrTag,dsVisualizar) "
                                "Values ('LOGINTESTE',:S,'116','X')"));
        q.setString(QStringLiteral("S"), guardada);
        q.execute();

        q.setSql(QString::fromLatin1(kLogin));
        q.setString(QStringLiteral("DSNOME"), QStringLiteral("LOGINTESTE"));
        q.setString(QStringLiteral("DSSENHA"), trevalia::CodificaSenha(senha, QStringLiteral("C")));
        q.open();
        QCOMPARE(q.recordCount(), 1);
    }

    // The user name is compared as the server compares it: case ignored, accents kept.
    void loginIgnoresTheCaseOfAccentedLetters_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("linhas");

        QTest::newRow("as stored") << "JOÃO" << 1;
        QTest::newRow("lower case") << "joão" << 1;
        QTest::newRow("mixed case") << "João" << 1;
        QTest::newRow("without the accent") << "JOAO" << 0;
    }
    // JOÃO is added with password 1234 and the login run with the name as typed: any case of the
    // accented letter matches, and dropping the accent finds nothing.
    void loginIgnoresTheCaseOfAccentedLetters()
    {
        QFETCH(QString, digitado);
        QFETCH(int, linhas);

        TransactionGuard t(m_conn); // never committed
        Query q(m_conn);
        q.setSql(
            QStringLiteral("Insert Into Senha (dsNome,dsSenha,cdPessoa) Values ('JOÃO',:S,3)"));
        q.setString(QStringLiteral("S"), senha("1234"));
        q.execute();
        q.setSql(QStringLiteral("Insert Into Permissao (dsNome,dsSenha,nrTag,dsVisualizar) "
                                "Values ('JOÃO',:S,'116','X')"));
        q.setString(QStringLiteral("S"), senha("1234"));
        q.execute();

        q.setSql(QString::fromLatin1(kLogin));
        q.setString(QStringLiteral("DSNOME"), digitado);
        q.setString(QStringLiteral("DSSENHA"), senha("1234"));
        q.open();
        QCOMPARE(q.recordCount(), linhas);
    }

    // The people lists are read in name order: an accented initial sorts with its letter, not
    // after Z, and case does not count.
    void peopleListSortsAccentedNamesWithTheirLetters()
    {
        TransactionGuard t(m_conn);
        Query q(m_conn);
        // Two more sellers with job 1, one typed in lower case; UPPER gives ÉRICA SOUZA, and the
        // expected order puts Á between ADMIN and CAIXA and É between CAIXA and JOÃO.
        q.setSql(QStringLiteral("Insert Into Pessoa (cdPessoa,nmPessoa,Ser,dsAtivo) Values "
                                "(7,'ÁLVARO DIAS','U','S'),(8,'érica souza','U','S')"));
        q.execute();
        q.setSql(QStringLiteral("Insert Into Funcionario (cdPessoa,cdCargo) Values (7,1),(8,1)"));
        q.execute();
        QCOMPARE(lista(m_conn, QString::fromLatin1(kVendedores), QStringLiteral("nmPessoa")),
                 (QStringList{"ADMIN", "ÁLVARO DIAS", "CAIXA", "ÉRICA SOUZA", "JOÃO CARLOS SANTOS",
                              "LUCAS MENDES", "MARIA APARECIDA LIMA"}));
    }

    // Every product list row joins its maker: a product pointing at a missing person would
    // vanish from the list.
    void productListHasEveryProduct()
    {
        // Equal counts mean the inner join to the maker lost no product.
        QCOMPARE(conta(m_conn, QStringLiteral("Select count(*) as N From Produto")),
                 conta(m_conn, QStringLiteral("Select count(*) as N From Produto P Inner Join "
                                              "Pessoa W ON P.cdPessoa_1 = W.cdPessoa")));
    }

    // The movement key: a second posting of the same document fails instead of doubling it.
    void duplicateMovementFails_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("pessoa");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("falha");

        QTest::newRow("same key") << "000101" << 100 << "E" << true;
        // Status e collides with E, so the key ignores the case of the status.
        QTest::newRow("status in lower case") << "000101" << 100 << "e" << true;
        // A different customer or status makes a different key, so these inserts must succeed.
        QTest::newRow("same number, other customer") << "000101" << 101 << "E" << false;
        QTest::newRow("same number, other kind") << "000101" << 100 << "G" << false;
    }
    void duplicateMovementFails()
    {
        QFETCH(QString, numero);
        QFETCH(int, pessoa);
        QFETCH(QString, status);
        QFETCH(bool, falha);

        TransactionGuard t(m_conn); // never committed: the demo stays as created
        Query q(m_conn);
        q.setSql(QStringLiteral("Insert Into Lancto (dsLancamento,cdPessoa,dsStatus,cdTipo,"
                                "dtEmissao) Values (:dsLancamento,:cdPessoa,:dsStatus,14,:dt)"));
        q.setString(QStringLiteral("dsLancamento"), numero);
        q.setInteger(QStringLiteral("cdPessoa"), pessoa);
        q.setString(QStringLiteral("dsStatus"), status);
        q.setDate(QStringLiteral("dt"), QDate::currentDate());
        // Only a DbError from execute counts as the refusal; anything else thrown ends the test.
        bool falhou = false;
        try {
            q.execute();
        } catch (const DbError &) {
            falhou = true;
        }
        QCOMPARE(falhou, falha);
    }

    // Changing a stored operation deletes its movement and cash rows only; the items and
    // instalments must go with the movement, while cash entries are never deleted implicitly.
    void deletingMovementTakesItsRows()
    {
        TransactionGuard t(m_conn);
        // The key of 000104: customer 102, status F; every count below filters by it.
        const QVariantMap chave{{"L", "000104"}, {"C", 102}, {"S", "F"}};
        const QString onde = QStringLiteral(" Where dsLancamento = :L and cdPessoa = :C and "
                                            "dsStatus = :S");
        // Precondition: the movement has items and exactly one instalment.
        QVERIFY(conta(m_conn, "Select count(*) as N From IteLcto" + onde, chave) > 0);
        QCOMPARE(conta(m_conn, "Select count(*) as N From Parcela" + onde, chave), 1);

        Query caixa(m_conn);
        // A cash row for the same movement, which must survive the delete.
        caixa.setSql(QStringLiteral("Insert Into Caixa (dsLancamento,cdPessoa,dsStatus,vlValor) "
                                    "Values ('000104',102,'F',10)"));
        caixa.execute();

        Query apaga(m_conn);
        // SQL Server's Delete without From, as the program sends it; exactly one movement row
        // goes.
        apaga.setSql(QStringLiteral("Delete LANCTO where dslancamento = :LANCTO and dsStatus = "
                                    ":Status and cdPessoa = :CD"));
        apaga.setString(QStringLiteral("LANCTO"), QStringLiteral("000104"));
        apaga.setString(QStringLiteral("Status"), QStringLiteral("F"));
        apaga.setInteger(QStringLiteral("CD"), 102);
        QCOMPARE(apaga.execute(), 1);

        // Items and the instalment went with the movement; the cash row stayed.
        QCOMPARE(conta(m_conn, "Select count(*) as N From IteLcto" + onde, chave), 0);
        QCOMPARE(conta(m_conn, "Select count(*) as N From Parcela" + onde, chave), 0);
        QCOMPARE(conta(m_conn, "Select count(*) as N From Caixa" + onde, chave), 1);
        // The other customer's document with the same number is untouched.
        QCOMPARE(
            conta(m_conn, QStringLiteral("Select count(*) as N From IteLcto Where dsLancamento = "
                                         "'000105'")),
            4);
    }

    // The typed searches: a prefix LIKE must be answered from an index, not by a scan.
    void prefixSearchUsesIndex_data()
    {
        // tabela and coluna are pasted into the statement, so coluna may be an expression, as in
        // the last row.
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");

        QTest::newRow("product name") << "Produto"
                                      << "nmProduto";
        QTest::newRow("product reference") << "Produto"
                                           << "dsReferencia";
        QTest::newRow("bar code") << "Produto"
                                  << "cdFabricante";
        QTest::newRow("additional code") << "Produto"
                                         << "cdCodigoDic";
        QTest::newRow("additional code table") << "CODADICIONAL"
                                               << "CDADICIONAL";
        QTest::newRow("customer name") << "Pessoa"
                                       << "nmPessoa";
        QTest::newRow("movement number") << "Lancto"
                                         << "dsLancamento";
        // Same table and column as before, but the data tag below selects an accented pattern.
        QTest::newRow("customer name, accented") << "Pessoa"
                                                 << "nmPessoa";
        // The column wrapped in a conversion must still be searched through an index.
        QTest::newRow("company document, converted") << "P_Juridica"
                                                     << "(convert(varchar(14),CGC))";
    }
    void prefixSearchUsesIndex()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);

        Query q(m_conn);
        q.setSql(QStringLiteral("EXPLAIN QUERY PLAN Select * From %1 WITH (NOLOCK) Where %2 "
                                "Like :P")
                     .arg(tabela, coluna));
        // Every row uses ab% except the accented one, which uses jõ%.
        q.setString(QStringLiteral("P"),
                    QTest::currentDataTag() == QLatin1String("customer name, accented")
                        ? QStringLiteral("jõ%")
                        : QStringLiteral("ab%"));
        q.open();
        QString plano;
        for (; !q.eof(); q.next())
            plano += q.asString(QStringLiteral("detail")) + QLatin1Char('\n');
        // An indexed plan reads like "SEARCH Produto USING INDEX …", with both words; a plain
        // "SCAN Produto" has neither.
        QVERIFY2(plano.contains(QLatin1String("USING")) && plano.contains(QLatin1String("INDEX")),
                 qPrintable(plano));
    }

    // The product search's own statements, in every mode typed as a prefix: the products (or
    // additional codes) are read through an index range of the searched column, never scanned.
    void productSearchUsesIndex_data()
    {
        // opcao selects the search mode, parametro names the parameter that carries texto, and
        // coluna holds the alternatives the range must be on.
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QString>("parametro");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("coluna"); // whose range the plan must read

        // By code the range may be on cdProduto or on rowid, so both are allowed.
        QTest::newRow("code") << "0"
                              << "CDPRODUTO"
                              << "1"
                              << "cdProduto|rowid";
        QTest::newRow("description") << "1"
                                     << "NMPRODUTO"
                                     << "lâmp"
                                     << "nmProduto";
        // The range's bounds are letters past ASCII from the first one on.
        QTest::newRow("description, accented first letter") << "1"
                                                            << "NMPRODUTO"
                                                            << "ângulo"
                                                            << "nmProduto";
        QTest::newRow("internal reference") << "2"
                                            << "DSREFERENCIA"
                                            << "Led"
                                            << "dsReferencia";
        QTest::newRow("factory reference") << "3"
                                           << "CDCODIGODIC"
                                           << "ph9"
                                           << "cdCodigoDic";
        // The additional-code mode must read a range of CDADICIONAL.
        QTest::newRow("additional code") << "4"
                                         << "NMGRUPO"
                                         << "açaí"
                                         << "CDADICIONAL";
    }
    void productSearchUsesIndex()
    {
        QFETCH(QString, opcao);
        QFETCH(QString, parametro);
        QFETCH(QString, texto);
        QFETCH(QString, coluna);

        // Matches a plan's range step such as "nmProduto>? AND nmProduto<?"; with alternatives,
        // each side accepts either name.
        const QRegularExpression faixa(QStringLiteral("\\b(%1)>\\? AND (%1)<\\?").arg(coluna));
        // DSATIVO S and ATACADOVAREJO V go with every mode, plus the mode and its text.
        const ProcedureParams p{
            {"DSATIVO", "S"}, {"ATACADOVAREJO", "V"}, {"OPCAO", opcao}, {parametro, texto}};
        // Two statements, a count and a page, and both must meet the rule.
        const trevalia::SqlConsultaEmbutida sql = trevalia::sqlConsultaEmbutida(m_conn, p);
        // The raw handle, so EXPLAIN QUERY PLAN is prepared straight from the text; its parameters
        // stay unbound, which the plan does not need.
        auto *db = static_cast<sqlite3 *>(m_conn.sqliteHandle());
        for (const QString &comando : {sql.contagem, sql.pagina}) {
            QVERIFY(!comando.isEmpty());
            sqlite3_stmt *st = nullptr;
            const QByteArray texto = ("EXPLAIN QUERY PLAN " + comando).toUtf8();
            QVERIFY2(sqlite3_prepare_v2(db, texto.constData(), -1, &st, nullptr) == SQLITE_OK,
                     sqlite3_errmsg(db));
            QStringList plano;
            while (sqlite3_step(st) == SQLITE_ROW)
                plano << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
            sqlite3_finalize(st);
            const QString detalhe = plano.join(QLatin1Char('\n'));
            QVERIFY2(plano.filter(faixa).size() > 0, qPrintable(detalhe));
            // No step may scan P or A, even through an index, as a scan reads it whole.
            for (const QString &passo : plano)
                QVERIFY2(!passo.startsWith(QLatin1String("SCAN P")) &&
                             !passo.startsWith(QLatin1String("SCAN A")),
                         qPrintable(detalhe));
        }
    }

    // A store made by an earlier version (text columns COLLATE NOCASE) is rebuilt with the
    // server's comparison when the program opens it, keeping its rows, keys, cascades and
    // statistics. A key whose values only the old comparison told apart keeps its table as it
    // was, and the store still opens.
    void olderStoreIsUpgradedOnOpening_data()
    {
        QTest::addColumn<QStringList>("usuarios");
        QTest::addColumn<QStringList>("antigas"); // tables left with NOCASE

        QTest::newRow("store of an earlier version") << QStringList{"JOÃO"} << QStringList{};
        QTest::newRow("user names differing only in the case of an accent")
            << QStringList{"JOÃO", "joão"} << QStringList{"Senha"};
    }
    void olderStoreIsUpgradedOnOpening()
    {
        QFETCH(QStringList, usuarios);
        QFETCH(QStringList, antigas);

        // One file per data row, named by the number of users and removed first, so a rerun starts
        // from nothing.
        const QString arquivo = m_dir.filePath(QStringLiteral("antiga-%1.db").arg(usuarios.size()));
        QFile::remove(arquivo);
        QStringList comandos;
        // The current schema with its comparison swapped back to NOCASE gives the older layout.
        for (const QString &sql : sqliteSchema())
            comandos << QString(sql).replace(QLatin1String("COLLATE CI_AS"),
                                             QLatin1String("COLLATE NOCASE"));
        // Two people differ only in the case of ã: under NOCASE, which folds only ASCII letters,
        // they differ, and after the upgrade the count of 'joão da silva' must be 2.
        comandos << "INSERT INTO Pessoa (cdPessoa, nmPessoa) VALUES (1, 'JOÃO DA SILVA'), "
                    "(2, 'joão da silva'), (3, 'ÁLVARO')"
                 << "INSERT INTO Lancto (dsLancamento, cdPessoa, dsStatus, cdTipo) VALUES "
                    "('000001', 1, 'E', 1)"
                 << "INSERT INTO IteLcto (dsLancamento, cdPessoa, dsStatus, cdIteLcto, cdProduto) "
                    "VALUES ('000001', 1, 'E', 1, 5), ('000001', 1, 'E', 2, 6)";
        // With JOÃO and joão both present the new comparison makes them equal, the case in which
        // Senha must stay as it was.
        for (const QString &u : usuarios)
            comandos
                << QStringLiteral("INSERT INTO Senha (dsNome, dsSenha) VALUES ('%1', 'x')").arg(u);
        // Statistics the rebuild must carry over, checked through sqlite_stat1 below.
        comandos << "ANALYZE";
        executaNoArquivo(arquivo, comandos);
        // Precondition: the file really is of the older kind.
        QVERIFY(tabelasNocase(arquivo).contains(QLatin1String("Produto")));

        {
            Connection c;
            c.setConnectionString(ConnectionString::sqliteFor(arquivo));
            c.open();
            // The rebuilt file passes SQLite's integrity check with the single line "ok".
            QCOMPARE(lista(c, QStringLiteral("PRAGMA integrity_check"),
                           QStringLiteral("integrity_check")),
                     QStringList{"ok"});
            QCOMPARE(conta(c, QStringLiteral("Select count(*) as N From Pessoa Where nmPessoa = "
                                             "'joão da silva'")),
                     2);
            // Every user row is kept, including the two that now compare equal.
            QCOMPARE(conta(c, QStringLiteral("Select count(*) as N From Senha")),
                     int(usuarios.size()));
            QVERIFY(conta(c, QStringLiteral("Select count(*) as N From sqlite_stat1 Where tbl = "
                                            "'IteLcto'")) > 0);
            // The indexes were rebuilt in the new order.
            QCOMPARE(
                lista(c,
                      QStringLiteral("Select coll From pragma_index_xinfo('IX_Pessoa_nmPessoa') "
                                     "Where name = 'nmPessoa'"),
                      QStringLiteral("coll")),
                QStringList{"CI_AS"});
            // The items came along and still belong to their movement.
            QCOMPARE(conta(c, QStringLiteral("Select count(*) as N From IteLcto")), 2);
            // Deleting the movement still takes its two items, so the cascade survived the
            // rebuild.
            Query apaga(c);
            apaga.setSql(QStringLiteral("Delete From Lancto Where dsLancamento = '000001'"));
            apaga.execute();
            QCOMPARE(conta(c, QStringLiteral("Select count(*) as N From IteLcto")), 0);
        }
        // Only a refused table keeps NOCASE: none in the first row, Senha in the second.
        QCOMPARE(tabelasNocase(arquivo), antigas);
        // Opening it again rebuilds nothing: the upgraded tables are done, and a refused one is
        // remembered (refusedRebuildIsNotRepeated).
        Connection outra;
        outra.setConnectionString(ConnectionString::sqliteFor(arquivo));
        outra.open();
        // A second opening reads the same three people.
        QCOMPARE(conta(outra, QStringLiteral("Select count(*) as N From Pessoa")), 3);
    }

    // A table whose rebuild failed is not copied again at every opening (a write lock, a copy
    // of the table and its rollback each time) while the two rows that collided still do; once
    // a change to the store parts them, the next opening tries again.
    void refusedRebuildIsNotRepeated_data()
    {
        QTest::addColumn<QStringList>("usuarios");
        QTest::addColumn<QStringList>("mudanca"); // written to the file between openings
        QTest::addColumn<bool>("tentaDeNovo");
        QTest::addColumn<bool>("recriada");

        // JOÃO and joão collide under the new comparison, so in every row the first opening
        // refuses Senha.
        const QStringList dois{"JOÃO", "joão"};
        QTest::newRow("nothing changed") << dois << QStringList{} << false << false;
        // A new name leaves the pair colliding: no retry.
        QTest::newRow("another user added")
            << dois << QStringList{"INSERT INTO Senha (dsNome) VALUES ('MARIA')"} << false << false;
        // João still equals JOÃO: no retry.
        QTest::newRow("the second name rewritten in another case")
            << dois << QStringList{"UPDATE Senha SET dsNome = 'João' WHERE dsNome = 'joão'"}
            << false << false;
        // With the pair parted the retry succeeds and Senha is rebuilt.
        QTest::newRow("one of the two removed")
            << dois << QStringList{"DELETE FROM Senha WHERE dsNome = 'joão'"} << true << true;
        // JOANA parts them too.
        QTest::newRow("one of the two renamed")
            << dois << QStringList{"UPDATE Senha SET dsNome = 'JOANA' WHERE dsNome = 'joão'"}
            << true << true;
        // The pair remembered is parted, another still collides: refused again, and remembered.
        QTest::newRow("three spellings, one removed")
            << QStringList{"CONCEIÇÃO", "conceição", "CONCEIçÃO"}
            << QStringList{"DELETE FROM Senha WHERE dsNome = 'CONCEIçÃO'"} << true << false;
    }
    void refusedRebuildIsNotRepeated()
    {
        QFETCH(QStringList, usuarios);
        QFETCH(QStringList, mudanca);
        QFETCH(bool, tentaDeNovo);
        QFETCH(bool, recriada);

        // One file reused by every row, removed first.
        const QString arquivo = m_dir.filePath(QStringLiteral("recusada.db"));
        QFile::remove(arquivo);
        QStringList comandos;
        for (const QString &sql : sqliteSchema())
            comandos << QString(sql).replace(QLatin1String("COLLATE CI_AS"),
                                             QLatin1String("COLLATE NOCASE"));
        for (const QString &u : usuarios)
            comandos << QStringLiteral("INSERT INTO Senha (dsNome) VALUES ('%1')").arg(u);
        executaNoArquivo(arquivo, comandos);

        // Whether opening the store tried to rebuild a table, and the users it then holds.
        const auto abre = [&arquivo](bool &tentou) {
            // The trace lives only while this store is opened; a rebuild attempt shows as a
            // statement containing SAVEPOINT recria.
            Rastro rastro;
            Connection c;
            c.setConnectionString(ConnectionString::sqliteFor(arquivo));
            c.open();
            tentou = !rastro.textos.filter(QLatin1String("SAVEPOINT recria")).isEmpty();
            return lista(c, QStringLiteral("Select dsNome From Senha Order By dsNome"),
                         QStringLiteral("dsNome"));
        };
        bool tentou = false;
        // The first opening tries and is refused, keeping every row and leaving Senha NOCASE; the
        // second neither tries nor changes the rows.
        QStringList antes = abre(tentou);
        QVERIFY(tentou);
        QCOMPARE(antes.size(), usuarios.size());
        QCOMPARE(tabelasNocase(arquivo), QStringList{"Senha"});
        QCOMPARE(abre(tentou), antes);
        QVERIFY(!tentou);

        // The change goes straight into the file, past the program's connection.
        executaNoArquivo(arquivo, mudanca);
        antes = abre(tentou);
        // Whether it tries again follows whether the remembered pair was parted; whether Senha
        // ends rebuilt follows whether any pair still collides.
        QCOMPARE(tentou, tentaDeNovo);
        QCOMPARE(tabelasNocase(arquivo), recriada ? QStringList{} : QStringList{"Senha"});
        // Whatever happened, a further opening keeps the rows and does not try again.
        QCOMPARE(abre(tentou), antes); // rows kept whatever happened
        QVERIFY(!tentou);
        // What the store remembers of a refusal goes once nothing is refused.
        Connection c;
        c.setConnectionString(ConnectionString::sqliteFor(arquivo));
        c.open();
        // The schema object named trevalia_colacao_recusada is there while a refusal is remembered
        // and gone after a successful rebuild.
        QCOMPARE(conta(c, QStringLiteral("Select count(*) as N From sqlite_schema Where name = "
                                         "'trevalia_colacao_recusada'")),
                 recriada ? 0 : 1);
    }

    // A store with the name index of an earlier version gets the wider one, with statistics as
    // the rest of the store has them, once; the old index stays for the stations not updated.
    void widerIndexIsAddedOnOpening()
    {
        const QString arquivo = m_dir.filePath(QStringLiteral("indice-antigo.db"));
        QFile::remove(arquivo);
        const QString novo = QStringLiteral("IX_Pessoa_nmPessoa_cdPessoa_Ser_Existir_dsAtivo");
        const QString antigo = QStringLiteral("IX_Pessoa_nmPessoa_Ser_Existir_dsAtivo");
        QStringList comandos;
        // The current schema minus anything naming the new index, plus the old index, two people
        // and statistics.
        for (const QString &sql : sqliteSchema())
            if (!sql.contains(novo))
                comandos << QString(sql).replace(QLatin1String("COLLATE CI_AS"),
                                                 QLatin1String("COLLATE NOCASE"));
        comandos << QStringLiteral("CREATE INDEX %1 ON Pessoa (nmPessoa, Ser, Existir, dsAtivo)")
                        .arg(antigo)
                 << QStringLiteral("INSERT INTO Pessoa (cdPessoa, nmPessoa, Ser, dsAtivo) VALUES "
                                   "(1, 'ANA', 'C', 'S'), (2, 'BIA', 'C', 'S')")
                 << QStringLiteral("ANALYZE");
        executaNoArquivo(arquivo, comandos);
        // Ordered by name, the old index comes first, as S sorts before c in byte order.
        const QString indices =
            QStringLiteral("Select name From sqlite_schema Where type = 'index' and tbl_name = "
                           "'Pessoa' and name like 'IX_Pessoa_nmPessoa_%' Order By name");
        // Two openings: each must find both indexes and exactly one statistics row for the new
        // one, so the second opening neither adds it again nor duplicates its statistics.
        for (int vez = 0; vez < 2; ++vez) {
            Connection c;
            c.setConnectionString(ConnectionString::sqliteFor(arquivo));
            c.open();
            QCOMPARE(lista(c, indices, QStringLiteral("name")), (QStringList{antigo, novo}));
            QCOMPARE(conta(c,
                           QStringLiteral("Select count(*) as N From sqlite_stat1 Where idx = "
                                          ":I"),
                           {{QStringLiteral("I"), novo}}),
                     1);
        }
    }

    void generatedStoreIsReproducible()
    {
        const QString a = m_dir.filePath(QStringLiteral("a.db"));
        const QString b = m_dir.filePath(QStringLiteral("b.db"));
        const QString c = m_dir.filePath(QStringLiteral("c.db"));
        // The last argument is the only difference between b and c; the counts checked below are
        // 300 products, 120 customers and 80 sales.
        trevalia::loja::geraLoja(a, 300, 120, 80, 7);
        trevalia::loja::geraLoja(b, 300, 120, 80, 7);
        trevalia::loja::geraLoja(c, 300, 120, 80, 8);
        // Same arguments give the same rows; another last argument gives other rows.
        QCOMPARE(impressao(a), impressao(b));
        QVERIFY(impressao(a) != impressao(c));

        Connection g;
        g.setConnectionString(ConnectionString::sqliteFor(a));
        g.open();
        QCOMPARE(conta(g, QStringLiteral("Select count(*) as N From Produto")), 300);
        // Customers are people of Ser C with a Cliente row.
        QCOMPARE(conta(g, QStringLiteral("Select count(*) as N From Pessoa P, Cliente C "
                                         "Where C.cdPessoa = P.cdPessoa and P.Ser = 'C'")),
                 120);
        // Sales are movements of status E, X or F.
        QCOMPARE(conta(g, QStringLiteral("Select count(*) as N From Lancto Where dsStatus IN "
                                         "('E','X','F')")),
                 80);
        // A generated return refers to a sale of its own customer.
        QCOMPARE(conta(g, QStringLiteral("Select count(*) as N From Lancto L Where L.dsStatus = "
                                         "'G' and not exists (Select 1 From Lancto V Where "
                                         "V.dsLancamento = L.dsLancamento_1 and V.cdPessoa = "
                                         "L.cdPessoa and V.dsStatus IN ('E','X','F'))")),
                 0);
        // Every movement has items, every item a product, every product its maker.
        QCOMPARE(conta(g, QStringLiteral("Select count(*) as N From Lancto L Where not exists "
                                         "(Select 1 From IteLcto I Where I.dsLancamento = "
                                         "L.dsLancamento and I.cdPessoa = L.cdPessoa)")),
                 0);
        // kProdutos turned into a count: 300 means every product joined its maker.
        QCOMPARE(
            conta(g, QString::fromLatin1(kProdutos)
                         .replace(QLatin1String("Select P.nmProduto,P.cdProduto,P.cdFabricante,"
                                                "P.vlPreco,P.nrQtdReal,P.dsUnidade, W.nmPessoa"),
                                  QLatin1String("Select count(*) as N"))
                         .remove(QLatin1String(" Order By P.nmProduto"))),
            300);
    }

    // The commands that make stores: the files they write open as stores.
    void adminCreatesStores_data()
    {
        QTest::addColumn<QStringList>("args"); // the new file goes second

        QTest::newRow("empty store") << QStringList{"cria-loja"};
        QTest::newRow("demo store") << QStringList{"loja-demo"};
        QTest::newRow("generated store")
            << QStringList{"gera-loja", "--produtos", "20", "--clientes", "5", "--vendas", "3"};
    }
    void adminCreatesStores()
    {
        QFETCH(QStringList, args);
        // The file is named after the command, for example criada-loja-demo.db, and goes in as the
        // second argument.
        const QString arquivo = m_dir.filePath(QStringLiteral("criada-%1.db").arg(args.first()));
        args.insert(1, arquivo);

        const Saida s = admin(args);
        QVERIFY2(s.codigo == 0, qPrintable(s.err));
        // A fresh store has no NOCASE table left to upgrade, and it opens with its single
        // configuration row.
        QCOMPARE(tabelasNocase(arquivo), QStringList()); // nothing left to upgrade
        Connection c;
        c.setConnectionString(ConnectionString::sqliteFor(arquivo));
        c.open();
        QCOMPARE(conta(c, QStringLiteral("Select count(*) as N From Configuracao")), 1);
    }

    void adminRejectsBadCommands_data()
    {
        QTest::addColumn<QStringList>("args");

        // A path that does not exist yet.
        const QString novo = m_dir.filePath(QStringLiteral("novo.db"));
        QTest::newRow("unknown command") << QStringList{"apaga-tudo"};
        QTest::newRow("store file missing") << QStringList{"loja-demo"};
        // The only row naming an existing file, the shared demo, which must not be overwritten.
        QTest::newRow("empty store over an existing file") << QStringList{"cria-loja", m_demo};
        QTest::newRow("generated store without sizes") << QStringList{"gera-loja", novo};
        QTest::newRow("size not a number") << QStringList{
            "gera-loja", novo, "--produtos", "muitos", "--clientes", "1", "--vendas", "1"};
        // A folder that does not exist.
        QTest::newRow("connection file missing") << QStringList{"le-conexao", m_dir.path() + "/x"};
    }
    void adminRejectsBadCommands()
    {
        QFETCH(QStringList, args);
        // A hash of the demo file taken before the command runs; an unreadable file gives an empty
        // value.
        const QByteArray antes = [this] {
            QFile f(m_demo);
            return f.open(QIODevice::ReadOnly)
                       ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5)
                       : QByteArray();
        }();

        const Saida s = admin(args);
        // A refusal exits with a positive code and exactly one non-empty line on standard error.
        QVERIFY(s.codigo > 0);
        QCOMPARE(s.err.trimmed().count(QLatin1Char('\n')), 0);
        QVERIFY(!s.err.trimmed().isEmpty());

        QFile f(m_demo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The demo's bytes are unchanged afterwards.
        QCOMPARE(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5), antes);
    }

    void adminConnectionFileRoundTrip()
    {
        // A full connection text with a password and a named instance with port, written to a
        // station folder and read back unchanged.
        const QString texto = QStringLiteral("Provider=SQLOLEDB.1;Password=s3nh@;Persist Security "
                                             "Info=True;User ID=sa;Initial Catalog=Loja;Data "
                                             "Source=SERVIDOR\\SQLEXPRESS,1433");
        const QString pasta = m_dir.filePath(QStringLiteral("estacao"));
        QVERIFY(QDir().mkpath(pasta));

        QCOMPARE(admin({"grava-conexao", pasta, texto}).codigo, 0);
        const Saida lida = admin({"le-conexao", pasta});
        QCOMPARE(lida.codigo, 0);
        QCOMPARE(lida.out.trimmed(), texto);

        // Other programs of the family read the file with plain INI routines.
        QFile ini(pasta + QStringLiteral("/ConfSQL.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly | QIODevice::Text));
        // Read as Latin-1 and split on newlines, empty ones skipped: exactly a [BD] section and
        // one Path= line.
        const QStringList linhas =
            QString::fromLatin1(ini.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas[0], QStringLiteral("[BD]"));
        QVERIFY(linhas[1].startsWith(QLatin1String("Path=")));
        // mid(5) skips "Path="; deciphering the rest with mode D gives back the original text.
        QCOMPARE(trevalia::Criptografa(QStringLiteral("D"), linhas[1].mid(5)), texto);
    }
};

QTEST_GUILESS_MAIN(TstLoja)
#include "tst_loja.moc"
