// The outgoing movements report on a small store that holds one of each case the report must
// tell apart, and the renderer features it relies on.
#include "Teste.h"

#include "data/ConnectionString.h"
#include "data/Query.h"
#include "screens/RelEntSai.h"
#include "screens/RelModelo.h"
#include "screens/VisualizaRelatorio.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>
#include <sqlite3.h>

using namespace trevalia;
using namespace trevalia::rel;

namespace {

// May 2024. Customers 501 and 502; seller 1; products 1 and 2.
const char *const kFixture[] = {
    "insert into Pessoa (cdPessoa,nmPessoa,Ser,dsAtivo,Existir) values "
    "(1,'VENDEDOR UM','U','S','F'),(501,'ANA LIMA','C','S','F'),(502,'BRUNO COSTA','C','S','F')",
    "insert into Grupo (cdGrupo,nmGrupo) values (1,'FERRAGENS')",
    "insert into Produto (cdProduto,nmProduto,dsReferencia,cdGrupo,dsAtivo) values "
    "(1,'MARTELO','MT-1',1,'S'),(2,'SERROTE','SR-2',1,'S')",
    // status, number, customer, date, CFOP, referred sale, cancelled, AIDF
    "insert into Lancto (dsLancamento,cdPessoa,dsStatus,dtEmissao,dsCFOP,dsLancamento_1,"
    "dsCancelado,AIDF,cdComissao) values "
    "('000100',501,'E','2024-05-02','5102',NULL,NULL,NULL,1),"
    "('000200',501,'X','2024-05-04',NULL,NULL,NULL,NULL,1),"
    "('000200',502,'X','2024-05-04',NULL,NULL,NULL,NULL,1),"
    "('000300',501,'G','2024-05-10',NULL,'000100',NULL,'0.00',1),"
    "('000301',502,'G','2024-05-11',NULL,'000100',NULL,'0.00',NULL),"
    "('000400',502,'F','2024-05-05',NULL,NULL,NULL,NULL,1),"
    "('000401',502,'G','2024-05-12','1202','000400',NULL,'0.00',1),"
    "('000500',501,'E','2024-05-06',NULL,NULL,'S',NULL,1),"
    "('000501',501,'E','2024-05-07',NULL,NULL,NULL,NULL,1),"
    "('000600',501,'M','2024-05-08',NULL,NULL,NULL,'0.00',1),"
    "('000700',501,'H','2024-05-09',NULL,NULL,NULL,'0.00',1),"
    "('000800',501,'Q','2024-05-31 15:30:00',NULL,NULL,NULL,'0.00',1),"
    "('000801',501,'K','2024-06-01 00:00:00',NULL,NULL,NULL,'0.00',1),"
    "('000802',501,'K','2024-05-20',NULL,NULL,NULL,'0.00',1),"
    "('000900',501,'E','2024-04-30 23:59:00',NULL,NULL,NULL,NULL,1)",
    // number, customer, status, item, product, qty, net, gross, cancelled
    "insert into IteLcto (dsLancamento,cdPessoa,dsStatus,cdIteLcto,cdProduto,nrQtd,vlUnitario,"
    "vlUnitario_Bruto,dsCancelado) values "
    "('000100',501,'E',1,1,2,10,12,NULL),('000100',501,'E',2,1,2,10,12,NULL),"
    "('000200',501,'X',3,2,1,5,5,NULL),('000200',502,'X',4,2,3,5,5,NULL),"
    "('000300',501,'G',5,1,1,10,12,NULL),('000301',502,'G',6,2,1,5,5,NULL),"
    "('000400',502,'F',7,1,1,8,8,NULL),('000401',502,'G',8,1,1,8,8,NULL),"
    "('000500',501,'E',9,1,1,50,50,NULL),"
    "('000501',501,'E',10,2,2,5,5,NULL),('000501',501,'E',11,1,1,100,100,'S'),"
    "('000600',501,'M',12,1,1,9,9,NULL),('000700',501,'H',13,1,1,0,0,NULL),"
    "('000800',501,'Q',14,1,2,3,3,NULL),('000801',501,'K',15,2,1,4,4,NULL),"
    "('000802',501,'K',16,2,1,7,7,NULL),('000900',501,'E',17,2,1,1,1,NULL)",
};

// Shaped as an sqlite3_trace_v2 callback. The context pointer is the int counter installed by
// statementsDoNotGrowWithRows, raised once per traced event; with SQLITE_TRACE_STMT that is once
// per statement run. SQLite asks trace callbacks to return zero.
int contaComandos(unsigned, void *contador, void *, void *)
{
    ++*static_cast<int *>(contador);
    return 0;
}

// Keys each movement as number, status letter, slash and customer code, e.g. "000100E/501", in the
// order the report holds them. Comparisons therefore check order as well as membership, and
// groups() uses the same index to pick a group's header and footer.
QStringList grupos(const TFrmRelEntSai &r)
{
    QStringList g;
    for (const MovimentoSaida &m : r.dados->movimentos)
        g << m.dsLancamento + m.dsStatus + QLatin1Char('/') + QString::number(m.cdCliente);
    return g;
}

// Texts of a band's elements, in order, for every placement of that band.
QList<QStringList> textosDaBanda(const Relatorio &r, TipoBanda tipo)
{
    QList<QStringList> todos;
    // Pages are laid out afresh on each call. p + 1 gives textoDoElemento the 1-based page number
    // the printed page would show.
    const QList<Pagina> paginas = paginacao(r);
    // One list per placement, pages in order and top to bottom. The n-th list therefore belongs to
    // the n-th group when every group header is placed once.
    for (int p = 0; p < paginas.size(); ++p)
        for (const BandaColocada &b : paginas.at(p))
            if (b.tipo == tipo) {
                QStringList t;
                // Ruler elements carry no text and are skipped, so an index into t counts text
                // elements only; groups() relies on that for positions 4 to 6.
                for (const Elemento &e : r.banda(tipo).elementos)
                    if (e.tipo != Elemento::Tipo::Regua)
                        t << textoDoElemento(e, r, b, p + 1);
                todos << t;
            }
    return todos;
}

// Outcome of one run of the admin tool: its exit code (or -1 when it crashed or did not end), plus
// its standard output and error decoded as UTF-8.
struct Execucao
{
    int codigo;
    QString saida, erro;
};

// Starts the program named by TREVALIA_ADMIN with args and blocks until it ends, at most 120000 ms
// (two minutes). A run that takes longer gives code -1 and "não terminou" as its error.
Execucao admin(const QStringList &args)
{
    QProcess p;
    p.start(qEnvironmentVariable("TREVALIA_ADMIN"), args);
    if (!p.waitForFinished(120000))
        return {-1, {}, QStringLiteral("não terminou")};
    // A crash counts as -1, so it never matches the 0 or 1 the rows expect.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// The store file lives in a temporary directory for the whole run and is filled once by
// initTestCase. Tests in this process reach it through one open connection, and rows a test adds
// are rolled back so the fixture stays as every expectation assumes.
class TstSaidas : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_loja;
    // Opened once in initTestCase and released in cleanupTestCase; TFrmRelEntSai and the raw
    // SQLite handle both go through it.
    std::unique_ptr<data::Connection> m_conexao;

    // More returns of sale 000100, each with its own item.
    void insereDevolucoes(int quantas)
    {
        // Numbers run R00000, R00001 and so on: arg(i, 5, 10, '0') pads i in base 10 to five
        // digits, so i = 7 gives "R00007". Each is a return (status G) by customer 501, dated 15
        // May inside the tested month, referring to sale 000100.
        for (int i = 0; i < quantas; ++i) {
            const QString numero = QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0'));
            data::Query q(*m_conexao);
            q.setSql(QStringLiteral("insert into Lancto (dsLancamento,cdPessoa,dsStatus,dtEmissao,"
                                    "dsLancamento_1,AIDF,cdComissao) values "
                                    "(:N,501,'G','2024-05-15','000100','0.00',1)"));
            q.setString(QStringLiteral("N"), numero);
            q.execute();
            q.setSql(QStringLiteral("insert into IteLcto (dsLancamento,cdPessoa,dsStatus,cdIteLcto,"
                                    "cdProduto,nrQtd,vlUnitario,vlUnitario_Bruto) values "
                                    "(:N,501,'G',:ITEM,2,1,1,1)"));
            q.setString(QStringLiteral("N"), numero);
            // Item codes start at 1000, clear of the fixture's items 1 to 17.
            q.setInteger(QStringLiteral("ITEM"), 1000 + i);
            q.execute();
        }
    }

private Q_SLOTS:
    // Creates the store, opens an SQLite connection to it and runs kFixture in order. People,
    // group and products go in first, then the movements and items that refer to them.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_loja = m_dir.filePath(QStringLiteral("saidas.db"));
        loja::criaLoja(m_loja);
        m_conexao = std::make_unique<data::Connection>();
        m_conexao->setConnectionString(data::ConnectionString::sqliteFor(m_loja));
        m_conexao->open();
        for (const char *sql : kFixture) {
            data::Query q(*m_conexao);
            q.setSql(QString::fromUtf8(sql));
            q.execute();
        }
    }

    void cleanupTestCase() { m_conexao.reset(); }

    // Which movements a choice selects and what they add up to.
    void selection_data()
    {
        QTest::addColumn<int>("produto");
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QStringList>("esperados");
        QTest::addColumn<double>("liquido");
        // Net 114 traced from the items: 000100 2×10+2×10=40, 000200 5 and 15, 000300 10, 000301
        // 5, 000400 8, 000401 8, 000501 only its uncancelled 2×5=10, 000700 0, 000800 6, 000802 7.
        // Left out are 000500 (cancelled), 000600 (status M), 000801 (1 June) and 000900 (30
        // April). 000800, at 15:30 on the last day, stays in.
        QTest::newRow("every product and customer")
            << 0 << 0 << QStringList{"000100E/501", "000200X/501", "000200X/502", "000300G/501",
                                     "000301G/502", "000400F/502", "000401G/502", "000501E/501",
                                     "000700H/501", "000800Q/501", "000802K/501"}
            << 114.0;
        // Product 2 only: 5 + 15 + 5 + 10 + 7 = 42. 000501 appears because its uncancelled line is
        // product 2.
        QTest::newRow("one product") << 2 << 0
                                     << QStringList{"000200X/501", "000200X/502", "000301G/502",
                                                    "000501E/501", "000802K/501"}
                                     << 42.0;
        // Customer 502: 15 + 5 + 8 + 8 = 36.
        QTest::newRow("one customer")
            << 0 << 502 << QStringList{"000200X/502", "000301G/502", "000400F/502", "000401G/502"}
            << 36.0;
        // Product 1 with customer 502 leaves the order sale and its return: 8 + 8 = 16.
        QTest::newRow("product and customer")
            << 1 << 502 << QStringList{"000400F/502", "000401G/502"} << 16.0;
    }

    void selection()
    {
        QFETCH(int, produto);
        QFETCH(int, cliente);
        QFETCH(QStringList, esperados);
        QFETCH(double, liquido);
        TFrmRelEntSai r(*m_conexao);
        // Period start, period end, product and customer; 0 in the last two means no filter, as
        // the rows show.
        r.carrega({QDate(2024, 5, 1), QDate(2024, 5, 31), produto, cliente});
        QCOMPARE(grupos(r), esperados);
        // The movement count must equal the number of groups.
        QCOMPARE(r.Conta_Lancamentos, esperados.size());
        QCOMPARE(r.vTotalLiquido, liquido);
    }

    // Group headers: the referred sale's date is the movement's own customer's sale, empty when
    // that customer has none (never the date of the group before); a CFOP makes the kind "Nota";
    // the seller comes with the movement. Footers: the discount, empty for a zero gross sum.
    void groups_data()
    {
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("venda");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("vendedor");
        QTest::addColumn<QStringList>("rodape"); // discount, gross, net
        // Both identical item lines count. Gross is 2×12 + 2×12 = 48 and net 40, so the discount
        // is (48 − 40) / 48 = 16,67%; figures use the comma decimal.
        QTest::newRow("sale with a duplicated item line")
            << "000100E/501"
            << ""
            << "Nota"
            << "Vendedor -> VENDEDOR UM" << QStringList{"16,67%", "48,00", "40,00"};
        QTest::newRow("same number, other customer")
            << "000200X/502"
            << ""
            << "Nota"
            << "Vendedor -> VENDEDOR UM" << QStringList{"0,00%", "15,00", "15,00"};
        // 000300 refers to 000100, which customer 501 has, so the date is 000100's 2024-05-02,
        // shown day first.
        QTest::newRow("return of the customer's sale")
            << "000300G/501"
            << "02/05/2024"
            << "D"
            << "Vendedor -> VENDEDOR UM" << QStringList{"16,67%", "12,00", "10,00"};
        // Customer 502 has no 000100, so the date stays empty. Its cdComissao is NULL, so no
        // seller name follows the arrow.
        QTest::newRow("return of another customer's sale number")
            << "000301G/502"
            << ""
            << "D"
            << "Vendedor -> " << QStringList{"0,00%", "5,00", "5,00"};
        // Status G alone gives "D", but the CFOP 1202 turns the kind into "Nota". The referred
        // 000400 is customer 502's own sale, dated 5 May.
        QTest::newRow("return of an order sale, with a CFOP")
            << "000401G/502"
            << "05/05/2024"
            << "Nota"
            << "Vendedor -> VENDEDOR UM" << QStringList{"0,00%", "8,00", "8,00"};
        QTest::newRow("order sale")
            << "000400F/502"
            << ""
            << "Ped"
            << "Vendedor -> VENDEDOR UM" << QStringList{"0,00%", "8,00", "8,00"};
        QTest::newRow("one item cancelled")
            << "000501E/501"
            << ""
            << "Nota"
            << "Vendedor -> VENDEDOR UM" << QStringList{"0,00%", "10,00", "10,00"};
        QTest::newRow("scrap at no value")
            << "000700H/501"
            << ""
            << "SUC"
            << "Vendedor -> VENDEDOR UM" << QStringList{"", "0,00", "0,00"};
        // Dated 15:30 on 31 May and still in the report, so the end date covers the whole last
        // day. Status Q shows as "GE" here and K as "GS" below.
        QTest::newRow("warranty in on the last day, with a time")
            << "000800Q/501"
            << ""
            << "GE"
            << "Vendedor -> VENDEDOR UM" << QStringList{"0,00%", "6,00", "6,00"};
        QTest::newRow("warranty out")
            << "000802K/501"
            << ""
            << "GS"
            << "Vendedor -> VENDEDOR UM" << QStringList{"0,00%", "7,00", "7,00"};
    }

    void groups()
    {
        QFETCH(QString, grupo);
        QFETCH(QString, venda);
        QFETCH(QString, tipo);
        QFETCH(QString, vendedor);
        QFETCH(QStringList, rodape);
        TFrmRelEntSai r(*m_conexao);
        // The whole month without filters, so the index taken from grupos matches the group's
        // header and footer placements.
        r.carrega({QDate(2024, 5, 1), QDate(2024, 5, 31), 0, 0});
        const Relatorio rel = r.relatorio();
        // indexOf gives -1 for a key not in the report; the failure message then names that key.
        const int indice = int(grupos(r).indexOf(grupo));
        QVERIFY2(indice >= 0, qPrintable(grupo));
        const QStringList cabecalho = textosDaBanda(rel, TipoBanda::CabecalhoGrupo).at(indice);
        // number, person, issue, CFOP, sale date, seller, kind
        QCOMPARE(cabecalho.at(4), venda);
        QCOMPARE(cabecalho.at(5), vendedor);
        QCOMPARE(cabecalho.at(6), tipo);
        const QStringList pe = textosDaBanda(rel, TipoBanda::RodapeGrupo).at(indice);
        // The footer's first element is left out; the rest are discount, gross and net, as in the
        // rows.
        QCOMPARE(pe.mid(1), rodape);
    }

    // Per-kind totals go by the movement's letter (the CFOP return counts as D); they are
    // worked out once, so drawing every page twice leaves them as they were.
    void totalsOnceWhateverIsDrawn()
    {
        TFrmRelEntSai r(*m_conexao);
        r.carrega({QDate(2024, 5, 1), QDate(2024, 5, 31), 0, 0});
        // Same order as totais(). Nota 70 = 000100 40 + 000200 20 + 000501 10; Pedido 8; D 23 =
        // 000300 10 + 000301 5 + 000401 8, the CFOP return counted by its letter; GE 6; GS 7; SUC
        // 0; quantity 18; gross 124; net 114.
        const QList<double> esperado = {70, 8, 23, 6, 7, 0, 18, 124, 114};
        const auto totais = [&r] {
            return QList<double>{r.vTotalNota, r.vTotalPEdido, r.vTotalD,
                                 r.vTotalGE,   r.vTotalGS,     r.vTotalSuc,
                                 r.vQtdTotal,  r.vTotalBruto,  r.vTotalLiquido};
        };
        QCOMPARE(totais(), esperado);
        const Relatorio rel = r.relatorio();
        const QStringList resumo = textosDaBanda(rel, TipoBanda::Resumo).at(0);
        for (int vez = 0; vez < 2; ++vez) {
            const QList<Pagina> paginas = paginacao(rel);
            // 816 × 1056 pixels is a Letter page at 96 dpi (8.5 × 11 inches).
            QImage imagem(816, 1056, QImage::Format_RGB32);
            for (int p = 0; p < paginas.size(); ++p) {
                // One painter per page on the same image; it ends when it leaves scope, before the
                // next page starts another.
                QPainter painter(&imagem);
                desenhaPagina(painter, rel, paginas, p);
            }
        }
        // If drawing added to the totals, two passes would leave doubled sums here.
        QCOMPARE(totais(), esperado);
        QCOMPARE(textosDaBanda(rel, TipoBanda::Resumo).at(0), resumo);
        QVERIFY(resumo.contains(QStringLiteral("114,00")));
        QVERIFY(resumo.contains(QStringLiteral("23,00")));
    }

    // One statement for the data, whatever the number of rows and movements.
    void statementsDoNotGrowWithRows()
    {
        // The raw sqlite3 pointer behind the connection; without it no trace can be set.
        auto *db = static_cast<sqlite3 *>(m_conexao->sqliteHandle());
        QVERIFY(db);
        const auto comandos = [&] {
            int contador = 0;
            // Tracing covers only the report's load, so the inserts made between the two counts
            // are not counted.
            sqlite3_trace_v2(db, SQLITE_TRACE_STMT, contaComandos, &contador);
            TFrmRelEntSai r(*m_conexao);
            r.carrega({QDate(2024, 5, 1), QDate(2024, 5, 31), 0, 0});
            // Cleared before the lambda returns, because the callback holds the address of the
            // local contador.
            sqlite3_trace_v2(db, 0, nullptr, nullptr);
            return contador;
        };
        const int antes = comandos();
        QVERIFY(antes > 0);
        // The 40 extra returns exist only inside this transaction and are rolled back after the
        // second count, leaving the fixture as the other tests expect.
        m_conexao->beginTrans();
        insereDevolucoes(40);
        const int depois = comandos();
        m_conexao->rollbackTrans();
        // Forty more movements, each with its own item, must not add statements: the data comes
        // from a fixed number of queries.
        QCOMPARE(depois, antes);
    }

    // The statement as written for the server: both halves take the same parameters, dates are
    // bound, and only the filters asked for appear.
    void statementParameters_data()
    {
        QTest::addColumn<bool>("produto");
        QTest::addColumn<bool>("cliente");
        QTest::newRow("none") << false << false;
        QTest::newRow("both") << true << true;
    }

    void statementParameters()
    {
        QFETCH(bool, produto);
        QFETCH(bool, cliente);
        // Only the SQL text is checked here; no statement is run.
        const QString sql = sqlRelatorioSaidas(produto, cliente);
        QCOMPARE(sql.contains(QStringLiteral(":CDPRODUTO1")), produto);
        QCOMPARE(sql.contains(QStringLiteral(":CDPESSOA1")), cliente);
        QVERIFY(sql.contains(QStringLiteral("UNION ALL")));
        // :DTE21 is looked for in both rows, with filters and without.
        QVERIFY(sql.contains(QStringLiteral(":DTE21")));
    }

    void masks_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("texto");
        // The percent sign is only a suffix: 16.666 is rounded to two places, not multiplied by
        // 100, and printed with a comma decimal.
        QTest::newRow("percent suffix") << 16.666 << "0.00%"
                                        << "16,67%";
        // The sign comes after the prefix and thousands are grouped with a dot, so -1234.5 gives
        // "R$ -1.234,50 cr".
        QTest::newRow("prefix and suffix") << -1234.5 << "R$ #,##0.00 cr"
                                           << "R$ -1.234,50 cr";
        // Infinity, NaN and a value too large for the mask all give an empty text.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "0.00%"
                                  << "";
        QTest::newRow("NaN") << std::nan("") << "#,##0.00"
                             << "";
        QTest::newRow("too large for the digits") << 1e300 << "0.00"
                                                  << "";
    }

    void masks()
    {
        QFETCH(double, valor);
        QFETCH(QString, mascara);
        QFETCH(QString, texto);
        QCOMPARE(aplicaMascara(valor, mascara), texto);
    }

    // Groups keyed on several fields: equal numbers with different people are two groups.
    void groupsOnSeveralFields()
    {
        Relatorio r;
        r.cabecalhoGrupo.altura = 5;
        r.rodapeGrupo.altura = 5;
        r.detalhe.altura = 5;
        r.rodapeGrupo.elementos << soma({0, 0, 20, 5}, QStringLiteral("v"), QStringLiteral("0"));
        r.camposGrupo = {QStringLiteral("n"), QStringLiteral("p")};
        // Four records (n, p, v). Keyed on n and p they form groups (1,1) summing 1+2=3, (1,2)
        // summing 4 and (2,2) summing 8. Keyed on n alone, the first group would hold 1+2+4=7.
        for (const auto &[n, p, v] : {std::tuple{"1", 1, 1}, {"1", 1, 2}, {"1", 2, 4}, {"2", 2, 8}})
            r.registros << Registro{{QStringLiteral("n"), QLatin1String(n)},
                                    {QStringLiteral("p"), p},
                                    {QStringLiteral("v"), v}};
        QStringList somas;
        for (const QStringList &t : textosDaBanda(r, TipoBanda::RodapeGrupo))
            somas << t.at(0);
        QCOMPARE(somas, (QStringList{"3", "4", "8"}));
    }

    // The preview draws the page it shows, not the whole report up front.
    void previewDrawsOnlyTheShownPage()
    {
        TFrmRelEntSai r(*m_conexao);
        r.carrega({QDate(2024, 5, 1), QDate(2024, 5, 31), 0, 0});
        // Repeat the rows until the report spans several pages.
        auto muitos = std::make_shared<DadosSaidas>(*r.dados);
        for (int i = 0; i < 12; ++i)
            muitos->itens << r.dados->itens;
        r.dados = muitos;
        const Relatorio rel = r.relatorio();
        auto *previa = new TVisualizaRelatorio(rel);
        QVERIFY(previa->paginas() > 3);
        // Nothing is drawn before the window shows. Showing draws page 1, and jumping to the last
        // page adds one drawing rather than every page in between.
        QCOMPARE(previa->paginasDesenhadas(), 0);
        previa->show();
        QCOMPARE(previa->paginasDesenhadas(), 1);
        // mostraPagina takes a 0-based index, since pagina() then reads paginas() − 1.
        previa->mostraPagina(previa->paginas() - 1);
        QCOMPARE(previa->paginasDesenhadas(), 2);
        QCOMPARE(previa->pagina(), previa->paginas() - 1);
        previa->close();
    }

    // The report without a window: the same movements, or one clear line and a failure.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem"); // on standard error, or in the PDF on success
        QTest::newRow("the month")
            << QStringList{"--de", "01/05/2024", "--ate", "31/05/2024"} << 0 << "114,00";
        QTest::newRow("one customer")
            << QStringList{"--de", "01/05/2024", "--ate", "31/05/2024", "--cliente", "502"} << 0
            << "36,00";
        QTest::newRow("bad date") << QStringList{"--de", "31/02/2024", "--ate", "31/05/2024"} << 1
                                  << "data inválida em --de: '31/02/2024'";
        QTest::newRow("period backwards")
            << QStringList{"--de", "31/05/2024", "--ate", "01/05/2024"} << 1 << "antes de começar";
        QTest::newRow("unknown customer")
            << QStringList{"--de", "01/05/2024", "--ate", "31/05/2024", "--cliente", "999"} << 1
            << "cliente 999 não encontrado.";
        QTest::newRow("unknown product")
            << QStringList{"--de", "01/05/2024", "--ate", "31/05/2024", "--produto", "77"} << 1
            << "produto 77 não encontrado.";
    }

    void commandLine()
    {
        QFETCH(QStringList, opcoes);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        if (qEnvironmentVariableIsEmpty("TREVALIA_ADMIN"))
            QSKIP("run through ctest, which names trevalia-admin");
        const QString pdf = m_dir.filePath(QStringLiteral("linha.pdf"));
        // Removed first, so a PDF left by an earlier row cannot pass the check that a failed run
        // wrote none.
        QFile::remove(pdf);
        const Execucao e = admin(QStringList{QStringLiteral("relatorio-saidas"), m_loja} + opcoes +
                                 QStringList{QStringLiteral("--pdf"), pdf});
        QCOMPARE(e.codigo, codigo);
        if (codigo != 0) {
            // Trimmed standard error with no newline means the failure is reported in exactly one
            // line.
            QCOMPARE(e.erro.trimmed().count(QLatin1Char('\n')), 0);
            QVERIFY2(e.erro.contains(mensagem), qPrintable(e.erro));
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QProcess p;
        // -layout keeps the page's columns, and "-" sends the text to standard output.
        p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished();
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(texto.contains(mensagem), qPrintable(texto));
    }

    void storeItCannotOpen()
    {
        if (qEnvironmentVariableIsEmpty("TREVALIA_ADMIN"))
            QSKIP("run through ctest, which names trevalia-admin");
        // A file that does not exist and the temporary directory itself; both must fail to open,
        // with code 1.
        for (const QString &loja :
             {m_dir.filePath(QStringLiteral("nao-existe.db")), m_dir.path()}) {
            const Execucao e =
                admin({QStringLiteral("relatorio-saidas"), loja, QStringLiteral("--de"),
                       QStringLiteral("01/05/2024"), QStringLiteral("--ate"),
                       QStringLiteral("31/05/2024"), QStringLiteral("--pdf"),
                       m_dir.filePath(QStringLiteral("x.pdf"))});
            QCOMPARE(e.codigo, 1);
            QVERIFY2(
                e.erro.startsWith(QStringLiteral("trevalia-admin: não foi possível abrir a loja")),
                qPrintable(e.erro));
        }
    }

    // The PDF: Letter pages, the company and the title on page 1, the totals on the last.
    // The PDF: one Letter page per laid-out page (the rows repeated to fill several), the
    // company, the title and the first movement on page 1, the totals on the last page only.
    void pdf()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (pdftotext.isEmpty() || pdfinfo.isEmpty())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
        TFrmRelEntSai r(*m_conexao);
        r.carrega({QDate(2024, 5, 1), QDate(2024, 5, 31), 0, 0});
        auto muitos = std::make_shared<DadosSaidas>(*r.dados);
        for (int i = 0; i < 12; ++i)
            muitos->itens << r.dados->itens;
        r.dados = muitos;
        const Relatorio rel = r.relatorio();
        // pdfinfo must report exactly this many pages, one per laid-out page.
        const int paginas = int(paginacao(rel).size());
        QVERIFY(paginas > 1);
        const QString arquivo = m_dir.filePath(QStringLiteral("saidas.pdf"));
        QVERIFY(salvaPdf(rel, arquivo));
        const auto roda = [](const QString &programa, const QStringList &args) {
            QProcess p;
            p.start(programa, args);
            p.waitForFinished();
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        const QString info = roda(pdfinfo, {arquivo});
        // Matches the "Pages:" line with the count followed by a newline, so a count of 2 cannot
        // match 20.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(paginas))),
                 qPrintable(info));
        // 612 × 792 points is 8.5 × 11 inches at 72 points per inch.
        QVERIFY2(info.contains(QStringLiteral("612 x 792 pts")), qPrintable(info)); // Letter
        // Extracts a single page's text by giving the same page to -f and -l.
        const auto texto = [&](int pagina) {
            return roda(pdftotext, {QStringLiteral("-f"), QString::number(pagina),
                                    QStringLiteral("-l"), QString::number(pagina),
                                    QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        };
        const QString primeira = texto(1);
        QVERIFY2(primeira.contains(QStringLiteral("LOJA")), qPrintable(primeira));
        QVERIFY(primeira.contains(QStringLiteral("Saídas")));
        QVERIFY(primeira.contains(QStringLiteral("ANA LIMA")));
        QVERIFY(primeira.contains(QStringLiteral("Des e Totais parciais -->")));
        // The totals appear on the last page only.
        QVERIFY(!primeira.contains(QStringLiteral("Totalizações")));
        QVERIFY(texto(paginas).contains(QStringLiteral("Totalizações")));
    }
};

TREVALIA_TEST_MAIN(TstSaidas)
#include "tst_saidas.moc"
