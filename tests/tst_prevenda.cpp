// Linked pre-sale and purchase-order maintenance as a return posts it: quantities taken off the
// pre-sale, its total recomputed in currency arithmetic, and linked purchase orders only on Yes.
#include "Teste.h"

#include "PostoDeTeste.h"
#include "workstation/DAOPrevenda.h"
#include "workstation/NEGLoja.h"
#include "workstation/NEGPrevenda.h"

#include <QTemporaryDir>

using namespace trevalia;
using namespace teste;

namespace {

// The one failure text the tests compare. A posting that fails whole shows exactly this message,
// and the test for the sale's own pre-sale checks that it is absent.
const QString kFalha =
    QStringLiteral("Não foi possivel salvar os dados. Já existe um lançamento com este número!");

} // namespace

// Each test calls posto() once to get a store copied fresh from the model. cleanup() then drops
// it, so no test sees another test's writes.
class TstPrevenda : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the model store, built once in initTestCase and copied again for every test.
    QString m_modelo;
    // Owned here and reset in cleanup(). The reference posto() hands out is valid only until then.
    std::unique_ptr<PostoDeTeste> m_posto;

    // Pre-sale 7, 10 % off: three lamps at 10,00 and two at 5,55; purchase order 3 holds the
    // lamps of product 10 for it.
    PostoDeTeste &posto()
    {
        // Every call copies the model onto loja.db again, so each test starts from the same rows.
        const QString loja = m_dir.filePath(QStringLiteral("loja.db"));
        copiaLoja(m_modelo, loja);
        // Replaces any earlier station, so a second call in one test would invalidate the first
        // reference.
        m_posto = std::make_unique<PostoDeTeste>(m_dir.path(), loja);
        // Setting livraria = 1 makes the store a bookstore. The stored vlValor of 123.45 differs
        // on purpose from the true total, (3×10 + 2×5.55) less 10 % = 41.10 × 0.9 = 36.99. A test
        // can therefore tell a recomputed total from an untouched one. LivroPedido ties product 10
        // of pre-sale 7 to order 3.
        for (const char *sql :
             {"update Configuracao set livraria = 1",
              "insert into Orcamento (nrOrcamento,cdPessoa,vlValor,nrDesconto) values "
              "(7,100,123.45,10)",
              "insert into iteOrcamento (nrOrcamento,cdProduto,nrQtd,vlPreco) values (7,9,3,10)",
              "insert into iteOrcamento (nrOrcamento,cdProduto,nrQtd,vlPreco) values (7,10,2,5.55)",
              "insert into PedidoCompra (nrLancto,cdPessoa) values (3,200)",
              "insert into ItePedComp (nrLancto,cdProduto,NrQtd) values (3,10,2)",
              "insert into LivroPedido (nrLancto,nrOrcamento,cdProduto) values (3,7,10)"})
            m_posto->executa(QLatin1String(sql));
        // The reference stays valid until cleanup() resets m_posto.
        return *m_posto;
    }

    // Fills the return screen and confirms it, as a user would. Customer 100 is the pre-sale's
    // customer. The default number "000007" has the digits 7, so it finds pre-sale 7. Operation 0
    // is the bookstore return; the other operation codes in the data rows leave the pre-sale
    // untouched.
    void devolve(PostoDeTeste &p, const QList<Item> &itens, int operacao = 0,
                 const QString &numero = QStringLiteral("000007"))
    {
        p.operacao(operacao);
        p.cabecalho(numero, 100, QStringLiteral("ANA PAULA FERREIRA"), QStringLiteral("10,00"),
                    false);
        p.itens(itens);
        p.w->BtnConfirmarClick();
    }

    // Lists the pre-sale's items as product×quantity, ordered by product. The fixture gives "9x3
    // 10x2". When no item is left, the result is an empty string.
    QString prevenda(PostoDeTeste &p)
    {
        data::Query q(p.modulo->Conexao);
        q.setSql(QStringLiteral("select cdProduto, nrQtd from iteOrcamento where nrOrcamento = 7 "
                                "order by cdProduto"));
        q.open();
        QStringList l;
        for (q.first(); !q.eof(); q.next())
            l << q.asString(QStringLiteral("cdProduto")) + QLatin1Char('x') +
                     q.asString(QStringLiteral("nrQtd"));
        return l.join(QLatin1Char(' '));
    }

    // QCOMPARE on doubles is fuzzy, so 27.99 read back from the database compares equal.
    double total(PostoDeTeste &p)
    {
        return p.valor(QStringLiteral("select vlValor from Orcamento where nrOrcamento = 7"))
            .toDouble();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The model is built only once for the whole test case, since every test copies it.
        m_modelo = teste::criaLojaModelo(m_dir);
    }

    // Drops the station, so the next posto() starts from a fresh copy.
    void cleanup() { m_posto.reset(); }

    // Totals are what is left, less 10 %. For "1 of 3": 2×10 + 2×5.55 = 31.10, and 31.10 × 0.9 =
    // 27.99. Returning 3 of 3 deletes the row, leaving 11.10 × 0.9 = 9.99. Returning 4 of 3
    // removes nothing, yet the total is still recomputed to 36.99 instead of staying at 123.45. In
    // the last row, two lines act in turn: 1 leaves 2, then 2 deletes the row.
    void returnedQuantityLeavesThePreSale_data()
    {
        QTest::addColumn<QStringList>("quantidades"); // rows of product 9, in order
        QTest::addColumn<QString>("itens");
        QTest::addColumn<double>("total");
        QTest::newRow("1 of 3") << QStringList{"1,000"} << "9x2 10x2" << 27.99;
        QTest::newRow("3 of 3 deletes the item") << QStringList{"3,000"} << "10x2" << 9.99;
        QTest::newRow("4 of 3 changes nothing, total recomputed")
            << QStringList{"4,000"} << "9x3 10x2" << 36.99;
        QTest::newRow("two rows of one product, one after the other")
            << QStringList{"1,000", "2,000"} << "10x2" << 9.99;
    }

    void returnedQuantityLeavesThePreSale()
    {
        QFETCH(QStringList, quantidades);
        QFETCH(QString, itens);
        QFETCH(double, total);
        PostoDeTeste &p = posto();
        QList<Item> linhas;
        for (const QString &q : quantidades)
            linhas << Item{"9", "LÂMPADA LED 9W BIVOLT", q, "10,00", "LED-9", "0,00", ""};
        devolve(p, linhas);
        // Any message shown fails the test, and the joined texts are printed as the reason.
        QVERIFY2(p.textos().isEmpty(), qPrintable(p.textos().join(QLatin1Char('|'))));
        QCOMPARE(prevenda(p), itens);
        QCOMPARE(this->total(p), total); // what is left, less the pre-sale's 10 %
        // There is one posted item per return line, so the return is posted even when the pre-sale
        // is left alone, as in "4 of 3".
        QCOMPARE(p.conta(QStringLiteral("select count(*) from IteLcto where dsStatus = 'G'")),
                 int(quantidades.size()));
    }

    // With product 10 removed first, returning all three of product 9 empties the pre-sale. The
    // total becomes 0, not the stale 123.45.
    void lastItemLeavesATotalOfZero()
    {
        PostoDeTeste &p = posto();
        p.executa(QStringLiteral("delete from iteOrcamento where cdProduto = 10"));
        devolve(p, {{"9", "LÂMPADA LED 9W BIVOLT", "3,000", "10,00", "LED-9", "0,00", ""}});
        QCOMPARE(prevenda(p), QString());
        QCOMPARE(total(p), 0.0);
    }

    void linkedProductAsksFirst_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("No leaves pre-sale and order alone") << false;
        QTest::newRow("Yes removes them") << true;
    }

    // The answer is queued before confirming, so the one question asked gets it. On Yes, product
    // 10 leaves the pre-sale (total 30 × 0.9 = 27.0) and its order item and link are deleted. On
    // No, all three stay and the total keeps its stored 123.45; unlike "4 of 3", it is not
    // recomputed.
    void linkedProductAsksFirst()
    {
        QFETCH(bool, sim);
        PostoDeTeste &p = posto();
        (*p.dlg)->responde(sim ? Resposta::Sim : Resposta::Nao);
        devolve(p, {{"10", "LÂMPADA LED 15W BIVOLT", "2,000", "5,55", "LED-15", "0,00", ""}});
        const QList<MensagemMostrada> &m = (*p.dlg)->mostradas;
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.first().titulo, QStringLiteral("Confirmação"));
        QCOMPARE(m.first().tipo, TipoMensagem::Aviso);
        QCOMPARE(m.first().texto,
                 QStringLiteral("O produto LÂMPADA LED 15W BIVOLT está vinculado ao pedido de "
                                "compra 3.\nDeseja continuar e remover da prévenda e do pedido?"));
        QCOMPARE(prevenda(p), sim ? QStringLiteral("9x3") : QStringLiteral("9x3 10x2"));
        QCOMPARE(total(p), sim ? 27.0 : 123.45);
        QCOMPARE(p.conta(QStringLiteral("select count(*) from ItePedComp where nrLancto = 3")),
                 sim ? 0 : 1);
        QCOMPARE(p.conta(QStringLiteral("select count(*) from LivroPedido where nrLancto = 3")),
                 sim ? 0 : 1);
        // the return is posted either way
        QCOMPARE(p.conta(QStringLiteral("select count(*) from Lancto where dsStatus = 'G'")), 1);
    }

    // Each row either turns bookstore mode off, or keeps it on with a non-return operation:
    // warranty in (1), scrap (3) or supplier return (4).
    void nothingTouchedOutsideABookstoreReturn_data()
    {
        QTest::addColumn<bool>("livraria");
        QTest::addColumn<int>("operacao");
        QTest::newRow("not a bookstore") << false << 0;
        QTest::newRow("warranty in") << true << 1;
        QTest::newRow("scrap") << true << 3;
        QTest::newRow("supplier return") << true << 4;
    }

    // In every case the pre-sale keeps its items and its stored 123.45, and the LivroPedido rows
    // stay as many as after setup.
    void nothingTouchedOutsideABookstoreReturn()
    {
        QFETCH(bool, livraria);
        QFETCH(int, operacao);
        PostoDeTeste &p = posto();
        // Setting null, not 0, is what the check below reads as not a bookstore.
        if (!livraria)
            p.executa(QStringLiteral("update Configuracao set livraria = null"));
        QCOMPARE(TNEGLoja::getConfiguracaoIsLivraria(), livraria);
        devolve(p,
                {{"9", "LÂMPADA LED 9W BIVOLT", "1,000", "10,00", "LED-9", "0,00", ""},
                 {"10", "LÂMPADA LED 15W BIVOLT", "2,000", "5,55", "LED-15", "0,00", ""}},
                operacao);
        QVERIFY2(p.textos().isEmpty(), qPrintable(p.textos().join(QLatin1Char('|'))));
        QCOMPARE(prevenda(p), QStringLiteral("9x3 10x2"));
        QCOMPARE(total(p), 123.45);
        QCOMPARE(p.conta(QStringLiteral("select count(*) from LivroPedido")), 2);
    }

    // The pre-sale is found by the digits of the document: without any, the posting fails whole.
    void numberWithoutDigitsFailsThePosting()
    {
        // Snapshot of the store before posting, so the comparison after it proves nothing was
        // written.
        PostoDeTeste &p = posto();
        const QStringList antes = p.retrato();
        devolve(p, {{"9", "LÂMPADA LED 9W BIVOLT", "1,000", "10,00", "LED-9", "0,00", ""}}, 0,
                QStringLiteral("ABC"));
        // Exactly one message is shown, and it is the failure text.
        QCOMPARE(p.textos(), QStringList{kFalha});
        QCOMPARE(p.retrato(), antes);
    }

    // The pre-sale is the sale under return, taken whole as a 64-bit number: never one whose
    // number is the sale's cut to 32 bits, nor, on a numbering installation, the pre-sale whose
    // number happens to be the return's own.
    void preSaleIsTheSalesOwn_data()
    {
        // In the first row no sale is loaded and the screen number itself exceeds 32 bits. In the
        // second, a numbering installation shows the series number 000001, while the loaded sale
        // 000007 must pick pre-sale 7.
        QTest::addColumn<QString>("instalacao");
        QTest::addColumn<QString>("naTela");
        QTest::addColumn<QString>("venda"); // sale loaded with "..." (numbering installations)
        QTest::addColumn<qint64>("prevenda");
        QTest::newRow("beyond 32 bits") << ""
                                        << "3000000007"
                                        << "" << qint64(3000000007);
        QTest::newRow("numbering store: the sale's number, not the series'")
            << "KORALINDA"
            << "000001"
            << "000007" << qint64(7);
    }

    void preSaleIsTheSalesOwn()
    {
        QFETCH(QString, instalacao);
        QFETCH(QString, naTela);
        QFETCH(QString, venda);
        QFETCH(qint64, prevenda);
        PostoDeTeste &p = posto();
        // 3000000007 cut to 32 bits: the pre-sale a 32-bit reading would touch instead
        const qint64 curto = qint64(qint32(quint32(quint64(3000000007))));
        // Two more pre-sales, each holding 3 of product 9, as decoys next to the fixture's
        // pre-sale 7.
        for (qint64 n : {qint64(3000000007), curto})
            p.executa(
                QStringLiteral("insert into iteOrcamento (nrOrcamento,cdProduto,nrQtd,vlPreco) "
                               "values (%1,9,3,10)")
                    .arg(n));
        // Quantity of product 9 still on pre-sale n.
        const auto qtd = [&p](qint64 n) {
            return p
                .valor(QStringLiteral("select nrQtd from iteOrcamento where nrOrcamento = %1 and "
                                      "cdProduto = 9")
                           .arg(n))
                .toDouble();
        };
        // The installation is set on the session before posting. It is empty for the first row.
        Sessao().vInstalacao = instalacao;
        p.operacao(0);
        p.w->vNumeroVenda = venda;
        devolve(p, {{"9", "LÂMPADA LED 9W BIVOLT", "1,000", "10,00", "LED-9", "0,00", ""}}, 0,
                naTela);
        QVERIFY(!p.textos().contains(kFalha));
        // Returning 1 of 3 leaves 2 on the expected pre-sale only.
        QCOMPARE(qtd(prevenda), 2.0);
        // The other two of the three pre-sales still hold 3. In the first row these are 7 and the
        // cut number; in the second, the two large numbers.
        for (qint64 n : {qint64(7), qint64(3000000007), curto})
            if (n != prevenda)
                QCOMPARE(qtd(n), 3.0);
    }

    // A sale number too long for 64 bits is no pre-sale's: the posting fails whole.
    void saleNumberBeyond64BitsFailsThePosting()
    {
        // 21 digits exceed the largest qint64, 9223372036854775807, which has 19.
        PostoDeTeste &p = posto();
        // A numbering installation, so the loaded sale number, not the screen's 000001, picks the
        // pre-sale.
        Sessao().vInstalacao = QStringLiteral("KORALINDA");
        const QStringList antes = p.retrato();
        p.operacao(0);
        p.w->vNumeroVenda = QStringLiteral("123456789012345678901");
        devolve(p, {{"9", "LÂMPADA LED 9W BIVOLT", "1,000", "10,00", "LED-9", "0,00", ""}}, 0,
                QStringLiteral("000001"));
        QCOMPARE(p.textos(), QStringList{kFalha});
        QCOMPARE(p.retrato(), antes);
    }

    // The discount is a percentage and the result is rounded to a whole unit. Half 10001 is
    // 5000.5, which rounds to even as 5000; 10003 gives 5001.5, which becomes 5002. 311000 × 0.67
    // = 208370 exactly. With no discount the value is unchanged.
    void currencyTotal_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("desconto");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("no discount") << qint64(1258000) << 0.0 << qint64(1258000);
        QTest::newRow("tie goes to even, down") << qint64(10001) << 50.0 << qint64(5000);
        QTest::newRow("tie goes to even, up") << qint64(10003) << 50.0 << qint64(5002);
        QTest::newRow("ordinary rounding") << qint64(311000) << 33.0 << qint64(208370);
    }

    void currencyTotal()
    {
        QFETCH(qint64, total);
        QFETCH(double, desconto);
        QFETCH(qint64, esperado);
        QCOMPARE(totalComDesconto(total, desconto), esperado);
    }
};

// Expands to the test's main function for this class.
TREVALIA_TEST_MAIN(TstPrevenda)
#include "tst_prevenda.moc"
