// The trigram index of the product texts: a search through it answers exactly what the plain
// LIKE answers, an older store gets it when opened, and writes to the products keep it in step.
#include "Teste.h"

#include "data/Connection.h"
#include "data/ConnectionString.h"
#include "data/IndiceTrigramas.h"
#include "data/Query.h"
#include "tools/store/Loja.h"
#include "workstation/ProcedureConsulta.h"

#include <QTemporaryDir>
#include <sqlite3.h>

using namespace trevalia;

namespace {

// Defaults give an active product of type "00" with no detail and no bar code. nome may also be
// null, as product 20 shows.
struct Produto
{
    int codigo;
    const char *nome;
    const char *detalhe = nullptr; // the product's detail text
    const char *barras = nullptr;
    const char *ativo = "S";
    const char *tipo = "00";
};

// Texts that differ in case, accents, wildcard and quote characters, and letters whose lower
// case lies outside the store's code page.
const Produto kProdutos[] = {
    {1, "AÇO INOX 1/2", "TAMPA EM AÇO", "7891000000011"},
    {2, "aço inox 3/4", "tampa em aco", "7891000000028"},
    {3, "ACO INOX", nullptr, "789100000003X"},
    {4, "JOÃO DE BARRO", "Ninho \"GRANDE\""},
    {5, "joão pequeno"},
    {6, "JOAO SEM ACENTO"},
    {7, "DESCONTO 50% À VISTA"},
    {8, "PEÇA_ESPECIAL"},
    {9, "PECA ESPECIAL"},
    {10, "D'ÁGUA SANITÁRIA"},
    {11, "CHAVE \"ALLEN\" 5MM"},
    {12, "\u0130NOX TURCO"},                      // İ: its lower case is a plain i
    {13, "\u039c\u0395\u0393\u0386\u039b\u039f"}, // ΜΕΓΆΛΟ
    {14, "\u0152UVRE", nullptr, nullptr, "N"},    // ŒUVRE, inactive
    {15, "STRA\u1E9EE"},                          // STRAẞE
    {16, "straße"},
    {17, "KELVIN 5\u212A"},      // Kelvin sign: lower case k
    {18, "\u00B5 MICRO \u0178"}, // µ and Ÿ
    {19, "AB"},
    {20, nullptr, "SEM NOME"},
    {21, "INOX ITEM DE SERVICO", nullptr, nullptr, "S", "07"},
    {22, "inox inativo", nullptr, nullptr, "N"},
    {23, "1/2 POLEGADA AÇO"}, // the pieces of "aço%1/2", in the other order
};

// A null value typed as QString, so the bound parameter goes to the database as a NULL text.
QVariant nulo()
{
    return QVariant(QMetaType(QMetaType::QString));
}

QVariant texto(const char *t)
{
    // A null pointer becomes nulo(); any other pointer is decoded as UTF-8.
    return t ? QVariant(QString::fromUtf8(t)) : nulo();
}

// The bar code goes into cdFabricante and the detail into dsEspecificacao. The retail price 10 and
// wholesale price 9 are the same for every product.
void insere(data::Connection &c, const Produto &p)
{
    data::Query q(c);
    q.setSql(QStringLiteral(
        "Insert Into Produto (cdProduto, nmProduto, dsEspecificacao, cdFabricante, vlPreco, "
        "vlAtacado, dsAtivo, dsTIPO_ITEM) Values (:cd, :nm, :esp, :barras, 10, 9, :ativo, "
        ":tipo)"));
    q.setInteger(QStringLiteral("cd"), p.codigo);
    q.setValue(QStringLiteral("nm"), texto(p.nome));
    q.setValue(QStringLiteral("esp"), texto(p.detalhe));
    q.setValue(QStringLiteral("barras"), texto(p.barras));
    q.setValue(QStringLiteral("ativo"), texto(p.ativo));
    q.setValue(QStringLiteral("tipo"), texto(p.tipo));
    q.execute();
}

void executa(data::Connection &c, const QString &sql)
{
    data::Query q(c);
    q.setSql(sql);
    q.execute();
}

// The whole answer of a search, in order, with the count the panel shows.
QString busca(data::Connection &c, const QString &parametro, const QString &valor, bool ativos)
{
    ResultadoConsulta r(c);
    // "S" keeps only active products; the null value applies no filter, which gives the "all"
    // answers of indiceAchaOQueOLikeAcha.
    r.setParam(QStringLiteral("@DSATIVO"), ativos ? QVariant(QStringLiteral("S")) : nulo());
    r.setParam(QStringLiteral("@ATACADOVAREJO"), QStringLiteral("V"));
    r.setParam(QStringLiteral("@OPCAO"), QStringLiteral("1"));
    // parametro is given without its '@' and gets it here. For example, "NMPRODUTO2" searches the
    // name and "C_BARRAS" the bar code.
    r.setParam(QLatin1Char('@') + parametro, valor);
    r.open();
    // Fetches up to the last row of the total, so recordCount covers the whole answer and not only
    // the first page.
    r.buscaAte(r.total() - 1);
    QStringList codigos;
    const int col = r.data().columnIndex(QStringLiteral("Código"));
    for (int i = 0; i < r.recordCount(); ++i)
        codigos << data::Dataset::toText(r.data().cell(i, col));
    // For example, one match on product 6 gives "1: 6", and no match gives "0: ".
    return QStringLiteral("%1: %2").arg(r.total()).arg(codigos.join(QLatin1Char(',')));
}

QStringList codigosDe(const QString &resultado)
{
    // SkipEmptyParts turns "0: " into an empty list instead of a list holding one empty string.
    return resultado.section(QStringLiteral(": "), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// FTS5 compares the index with the product table; any difference is an error.
void confereIndice(data::Connection &c)
{
    executa(c, QStringLiteral("INSERT INTO ProdutoBusca (ProdutoBusca, rank) VALUES "
                              "('integrity-check', 1)"));
}

// Opens the file with the SQLite API directly, outside data::Connection, so the check cannot
// itself create the index.
bool temIndice(const QString &arquivo)
{
    sqlite3 *db = nullptr;
    bool tem = false;
    if (sqlite3_open(arquivo.toUtf8().constData(), &db) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE name = 'ProdutoBusca'", -1, &st,
                           nullptr);
        // Any row for that name counts; its type and contents are not examined.
        tem = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
    }
    // Called even when the open failed, since sqlite3_open can hand back a handle that still needs
    // closing, and closing a null handle does nothing.
    sqlite3_close(db);
    return tem;
}

} // namespace

// m_modelo is built once with all the products. Before each test, init copies it to m_loja, so the
// drops and writes of one test never reach the next.
class TstBuscaTextual : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_modelo, m_loja;

    void abre(data::Connection &c, const QString &arquivo)
    {
        c.setConnectionString(data::ConnectionString::sqliteFor(arquivo));
        c.open();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_modelo = m_dir.filePath(QStringLiteral("modelo.db"));
        loja::criaLoja(m_modelo);
        data::Connection c;
        abre(c, m_modelo);
        for (const Produto &p : kProdutos)
            insere(c, p);
        // Enough products holding one text that the search pages them in name order, besides
        // the few it collects by key; two of them on promotion, one twice.
        for (int i = 0; i < 60; ++i) {
            const QByteArray nome = "PARAFUSO INOX " + QByteArray::number(100 - i);
            insere(c, {100 + i, nome.constData(), nullptr, nullptr, i % 7 ? "S" : "N"});
        }
        // Product 101 is on promotion twice and product 1 once. Product 130 has a row, but its
        // dsPromocao is 'N'.
        executa(c, QStringLiteral("Insert Into ItePromocao (cdProduto, dsPromocao, vlPreco, "
                                  "vlAtacado) Values (101, 'S', 8, 7), (101, 'S', 7, 6), (1, "
                                  "'S', 5, 4), (130, 'N', 5, 4)"));
    }

    void init()
    {
        m_loja = m_dir.filePath(QStringLiteral("loja.db"));
        teste::copiaLoja(m_modelo, m_loja);
    }

    void indiceAchaOQueOLikeAcha_data()
    {
        QTest::addColumn<QString>("parametro");
        QTest::addColumn<QString>("texto");

        // The name rows try patterns shorter than three letters, the LIKE wildcards % and _ typed
        // literally, quotes, and case folding outside the code page. Each row must give the same
        // answer as the scan.
        const QString nome = QStringLiteral("NMPRODUTO2");
        QTest::newRow("many, upper case") << nome << "INOX";
        QTest::newRow("many, lower case") << nome << "inox";
        QTest::newRow("three letters") << nome << "nox";
        QTest::newRow("two letters") << nome << "no";
        QTest::newRow("one letter") << nome << "x";
        QTest::newRow("few, with a slash") << nome << "inox 1/2";
        QTest::newRow("trailing blank") << nome << "inox ";
        QTest::newRow("cedilla, upper case") << nome << "AÇO";
        QTest::newRow("cedilla, lower case") << nome << "aço";
        QTest::newRow("no cedilla") << nome << "aco";
        QTest::newRow("tilde") << nome << "joão";
        QTest::newRow("tilde, two letters") << nome << "ÃO";
        QTest::newRow("no tilde") << nome << "joao";
        QTest::newRow("percent typed") << nome << "50%";
        QTest::newRow("percent between letters") << nome << "aço%1/2";
        QTest::newRow("percent alone") << nome << "%";
        QTest::newRow("underscore typed") << nome << "peça_";
        QTest::newRow("underscore for a letter") << nome << "pe_a esp";
        QTest::newRow("underscore alone") << nome << "_";
        QTest::newRow("apostrophe") << nome << "d'água";
        QTest::newRow("double quotes") << nome << "\"allen\"";
        QTest::newRow("a double quote alone") << nome << "\"";
        QTest::newRow("dotted capital I") << nome << "inox turco";
        QTest::newRow("greek, lower case") << nome << "\u03bc\u03b5\u03b3\u03ac";
        QTest::newRow("greek without the accent") << nome << "\u03bc\u03b5\u03b3\u03b1";
        QTest::newRow("capital sharp s") << nome << "straße";
        QTest::newRow("kelvin sign") << nome << "n 5k";
        QTest::newRow("micro sign and y diaeresis") << nome << "\u00b5 micro \u00ff";
        QTest::newRow("greek mu for the micro sign") << nome << "\u03bc micro";
        QTest::newRow("oe ligature") << nome << "\u0153uvre";
        QTest::newRow("shorter than the text") << nome << "AB";
        QTest::newRow("longer than any text") << nome << "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        QTest::newRow("nothing") << nome << "xyz";
        // The detail text is searched through DSREFERENCIA. The bar code rows search cdFabricante,
        // and "03x" tests letter case against "789100000003X".
        QTest::newRow("detail text") << "DSREFERENCIA"
                                     << "EM AÇO";
        QTest::newRow("detail text with quotes") << "DSREFERENCIA"
                                                 << "\"grande\"";
        QTest::newRow("bar code") << "C_BARRAS"
                                  << "0000000";
        QTest::newRow("bar code, letter case") << "C_BARRAS"
                                               << "03x";
    }

    // The same search with the index and, on the same store, without it.
    void indiceAchaOQueOLikeAcha()
    {
        QFETCH(QString, parametro);
        QFETCH(QString, texto);
        data::Connection c;
        abre(c, m_loja);
        // Confirms that the copied store really carries the index, so the first two searches go
        // through it.
        QVERIFY(data::IndiceTrigramas::existe(static_cast<sqlite3 *>(c.sqliteHandle())));
        const QString ativosComIndice = busca(c, parametro, texto, true);
        const QString todosComIndice = busca(c, parametro, texto, false);
        // With only the table dropped, the same connection and data answer by scanning. The count,
        // the codes and their order must all match the indexed answers.
        executa(c, QStringLiteral("DROP TABLE ProdutoBusca"));
        QCOMPARE(busca(c, parametro, texto, true), ativosComIndice);
        QCOMPARE(busca(c, parametro, texto, false), todosComIndice);
    }

    void lojaAntigaGanhaOIndiceAoAbrir()
    {
        QString antes;
        {
            data::Connection c;
            abre(c, m_loja);
            antes = busca(c, QStringLiteral("NMPRODUTO2"), QStringLiteral("inox"), true);
            // Dropping the three triggers as well leaves the store as an older version wrote it,
            // so the two writes below reach only Produto.
            for (const char *t : {"inclui", "exclui", "altera"})
                executa(c, QStringLiteral("DROP TRIGGER ProdutoBusca_%1").arg(QLatin1String(t)));
            executa(c, QStringLiteral("DROP TABLE ProdutoBusca"));
            // Written by a version without the index: nothing follows it any more.
            insere(c, {900, "INOX NOVO"});
            executa(c, QStringLiteral("Update Produto Set nmProduto = 'ACO COMUM' Where "
                                      "cdProduto = 3"));
        }
        // Checked on the file before and after the open, showing that opening is what creates the
        // index.
        QVERIFY(!temIndice(m_loja));
        data::Connection c;
        abre(c, m_loja);
        QVERIFY(temIndice(m_loja));
        confereIndice(c);
        // It holds what was written while it was missing, and searches as the scan does.
        const QString depois = busca(c, QStringLiteral("NMPRODUTO2"), QStringLiteral("inox"), true);
        QVERIFY(codigosDe(depois).contains(QStringLiteral("900")));
        QVERIFY(!codigosDe(depois).contains(QStringLiteral("3")));
        // One product gained (900) and one lost (3), so the count matches the one taken before.
        QCOMPARE(codigosDe(depois).size(), codigosDe(antes).size());
        executa(c, QStringLiteral("DROP TABLE ProdutoBusca"));
        QCOMPARE(busca(c, QStringLiteral("NMPRODUTO2"), QStringLiteral("inox"), true), depois);
    }

    void gravacoesMantemOIndice_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");

        // "çã" has two letters, fewer than a trigram, so only the scan can answer it. The next row
        // finds the same product through the index with "a ção".
        QTest::newRow("insert") << "Insert Into Produto (cdProduto, nmProduto, dsAtivo) Values "
                                   "(500, 'GRAXA ÇÃO', 'S')"
                                << "çã" // too short for the index: the scan answers
                                << "1: 500";
        QTest::newRow("insert, found by the index")
            << "Insert Into Produto (cdProduto, nmProduto, dsAtivo) Values (500, 'GRAXA ÇÃO', "
               "'S')"
            << "a ção"
            << "1: 500";
        QTest::newRow("rename, old text") << "Update Produto Set nmProduto = 'BALDE' Where "
                                             "cdProduto = 4"
                                          << "joão de"
                                          << "0: ";
        QTest::newRow("rename, new text") << "Update Produto Set nmProduto = 'BALDE' Where "
                                             "cdProduto = 4"
                                          << "balde"
                                          << "1: 4";
        // Changing only the key must move the index entry to code 600; the old code 5 must not
        // remain.
        QTest::newRow("new code") << "Update Produto Set cdProduto = 600 Where cdProduto = 5"
                                  << "pequeno"
                                  << "1: 600";
        QTest::newRow("delete") << "Delete From Produto Where cdProduto = 11"
                                << "allen"
                                << "0: ";
        // The name is rewritten with its own value next to a price change. The index must still
        // pass its check and find product 10.
        QTest::newRow("another column changed")
            << "Update Produto Set vlPreco = 99, nmProduto = nmProduto Where cdProduto = 10"
            << "água"
            << "1: 10";
    }

    void gravacoesMantemOIndice()
    {
        QFETCH(QString, comando);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        data::Connection c;
        abre(c, m_loja);
        executa(c, comando);
        // Checked before searching, so a mismatch between the index and Produto fails here and not
        // as a wrong answer.
        confereIndice(c);
        QCOMPARE(busca(c, QStringLiteral("NMPRODUTO2"), texto, true), esperado);
    }

    void indiceAcompanhaDetalheECodigoDeBarras()
    {
        data::Connection c;
        abre(c, m_loja);
        // Both indexed columns change in one update. Each search then finds only product 6, with
        // "5123" matching inside "555123".
        executa(c, QStringLiteral("Update Produto Set dsEspecificacao = 'CABO LONGO', "
                                  "cdFabricante = '555123' Where cdProduto = 6"));
        confereIndice(c);
        QCOMPARE(busca(c, QStringLiteral("DSREFERENCIA"), QStringLiteral("longo"), true),
                 QStringLiteral("1: 6"));
        QCOMPARE(busca(c, QStringLiteral("C_BARRAS"), QStringLiteral("5123"), true),
                 QStringLiteral("1: 6"));
    }
};

TREVALIA_TEST_MAIN(TstBuscaTextual)
#include "tst_buscatextual.moc"
