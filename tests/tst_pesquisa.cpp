// Product search: the search procedure's answers on the demo store, the paged result against
// the whole one on a generated store, and the panel driven as the employee uses it.
#include "Teste.h"

#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/Sessao.h"
#include "data/ConnectionString.h"
#include "tools/store/Loja.h"
#include "workstation/MoPreVenda.h"
#include "workstation/ProcedureConsulta.h"

#include <QFile>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>

using namespace trevalia;

namespace {

// "K=V;K=V" -> procedure parameters; a value "~" stands for null.
data::ProcedureParams parametros(const QString &texto)
{
    // Builds the list in text order, and SkipEmptyParts drops the empty piece left by the trailing
    // ';' of the shared prefixes. For example, "OPCAO=1;NMPRODUTO=~" gives (OPCAO, "1") and
    // (NMPRODUTO, null). A repeated key is appended again rather than replaced.
    data::ProcedureParams p;
    for (const QString &par : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString k = par.section(QLatin1Char('='), 0, 0);
        // section(1) with no end keeps everything after the first '=', so a value that itself
        // holds '=' stays whole. "LANCAMENTO=" gives an empty, non-null string.
        const QString v = par.section(QLatin1Char('='), 1);
        // Only the exact value "~" becomes a null QVariant of QString type, which lifts a filter
        // such as DSATIVO or STATUS. An empty value is still passed as an empty string.
        p.append(
            {k, v == QLatin1String("~") ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v)});
    }
    return p;
}

// Reads the "Código" column of each row as text, in row order, so comparing these lists also
// checks the order of the answer and not just its members.
QStringList codigos(const data::ResultData &d)
{
    QStringList c;
    const int col = d.columnIndex(QStringLiteral("Código"));
    for (int r = 0; r < d.rowCount(); ++r)
        c << data::Dataset::toText(d.cell(r, col));
    return c;
}

} // namespace

// Every store lives in one temporary folder. The demo store m_modelo is built once and copied onto
// m_loja before each test. The generated stores are shared read-only by the paging tests.
class TstPesquisa : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // m_gerada and m_geradaPromocoes are built once in initTestCase and never rewritten. m_loja is
    // overwritten from m_modelo in init, and from m_gerada in contagemChegaDepoisDaGrade.
    QString m_modelo, m_loja, m_gerada, m_geradaPromocoes;
    // Set only by abreJanela. Tests that never open the window leave it null for cleanup.
    TFrmPrincipalPreVenda *m_w = nullptr;
    // Recreated in init, so a typed answer queued through it in one test never reaches the next.
    std::unique_ptr<DialogosDeTeste> m_dlg;

    // The connection is written to point at m_loja before the data module and the window exist.
    // Any test that changes m_loja's contents must therefore do so before calling this.
    void abreJanela()
    {
        teste::gravaConexao(m_dir.path(), m_loja);
        defineDModulo(new TDModulo(qApp));
        m_w = new TFrmPrincipalPreVenda;
        QVERIFY(m_w->cria());
        m_w->show();
        // Waits until the window is exposed, so the key and mouse clicks that follow reach visible
        // widgets.
        QVERIFY(QTest::qWaitForWindowExposed(m_w));
    }

    // The catalogue answer for a search typed in a mode, in the window.
    void digita(int modo, const QString &texto)
    {
        // The mode is chosen before the text changes, so the search that typing triggers runs in
        // the new mode. digita(mode, QString()) only switches mode and empties the edit.
        m_w->RadioGroup1->setItemIndex(modo);
        // Focus goes to the edit first, so the key events sent by keyClicks and by the arrow tests
        // land in it.
        m_w->EdtConsulta->setFocus();
        m_w->EdtConsulta->clear();
        QTest::keyClicks(m_w->EdtConsulta, texto);
    }

    // Reads display text from column 0, which gradePintaAsRegras checks is headed "Código". The
    // values are therefore formatted as the grid shows them.
    QStringList codigosDaGrade() const
    {
        QStringList c;
        QAbstractItemModel *m = m_w->DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            c << m->index(r, 0).data().toString();
        return c;
    }

private Q_SLOTS:
    // Runs once for the whole class. The two generated stores are shared by every data row of the
    // paging test, so nothing here may write to them later.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_modelo = teste::criaLojaModelo(m_dir);
        m_gerada = m_dir.filePath(QStringLiteral("gerada.db"));
        loja::geraLoja(m_gerada, 3000, 50, 50, 7);
        // The same store as one with many promotion rows: a row far up (on no promotion)
        // makes the search read its pages from the products in the list's order.
        m_geradaPromocoes = m_dir.filePath(QStringLiteral("promocoes.db"));
        // The copy is taken before the insert, so m_gerada keeps no extra promotion row.
        // QFile::copy refuses an existing target, and the fresh temporary folder has none.
        QVERIFY(QFile::copy(m_gerada, m_geradaPromocoes));
        {
            // Scoped so the connection is released before later tests open the same file.
            data::Connection c;
            c.setConnectionString(data::ConnectionString::sqliteFor(m_geradaPromocoes));
            c.open();
            data::Query q(c);
            q.setSql(
                QStringLiteral("Insert Into ItePromocao (rowid, cdProduto, dsPromocao, vlPreco) "
                               "Values (1000000, 1, 'N', 1)"));
            q.execute();
        }
        // Set to the same folder that abreJanela passes to teste::gravaConexao.
        definePastaPrograma(m_dir.path());
    }

    // Resets the session so values set by one test, such as vAtacadoVarejo = "A", do not carry
    // into the next. The fresh store copy likewise drops the products 901 and 902 inserted by the
    // accent tests.
    void init()
    {
        Sessao() = TSessao{};
        m_loja = m_dir.filePath(QStringLiteral("loja.db"));
        teste::copiaLoja(m_modelo, m_loja);
        m_dlg = std::make_unique<DialogosDeTeste>();
    }

    // The window is closed before the dialog helper is dropped. Nulling m_w keeps a later test
    // that never opens the window from touching a deleted one.
    void cleanup()
    {
        teste::fechaPrograma(m_w);
        m_w = nullptr;
        m_dlg.reset();
    }

    // ---------------------------------------------------------------- the procedure

    void procedimento_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("esperados"); // codes in order
        // Written as "a/b": PRECO/VALOR of the first row, or Valor_Venda/Qtd_Vendida when OPCAO=7.
        // It is empty where no row is expected, and then the check stops after the column list.
        QTest::addColumn<QString>("precos");    // PRECO/VALOR of the first row, or the sale's

        // The shared retail, active-only prefix ends in ';', and parametros skips the empty piece
        // this leaves.
        const QString v = QStringLiteral("ATACADOVAREJO=V;DSATIVO=S;");
        // Eleven rows: product 1 and then 10 through 19. Product 1 comes first, with PRECO and
        // VALOR both 39.9.
        QTest::newRow("code prefix, by code") << v + "OPCAO=0;CDPRODUTO=1"
                                              << "1,10,11,12,13,14,15,16,17,18,19"
                                              << "39.9/39.9";
        // Product 5 exists, yet "05" finds nothing, so the code is matched as a text prefix and
        // not as a number.
        QTest::newRow("code prefix matching nothing") << v + "OPCAO=0;CDPRODUTO=05"
                                                      << ""
                                                      << "";
        QTest::newRow("description prefix, by name") << v + "OPCAO=1;NMPRODUTO=LÂMPADA"
                                                     << "10,9"
                                                     << "15.9/15.9";
        // With DSATIVO null the inactive product 38 joins 10 and 9 and comes first, so the prices
        // checked are its 12.9.
        QTest::newRow("inactive listed without the active filter")
            << "ATACADOVAREJO=V;DSATIVO=~;OPCAO=1;NMPRODUTO=LÂMPADA"
            << "38,10,9"
            << "12.9/12.9";
        // For product 22 PRECO is 349 while VALOR is 299, so the two price columns differ here.
        QTest::newRow("contains") << v + "OPCAO=1;NMPRODUTO2=ACRÍLICA"
                                  << "22,23"
                                  << "349/299";
        // In the description mode DSREFERENCIA narrows the answer to products whose detail text
        // holds it. Row 153 shows a text that matches none.
        QTest::newRow("contains plus the product detail text")
            << v + "OPCAO=1;NMPRODUTO2=ACRÍLICA;DSREFERENCIA=PROFISSIONAL"
            << "22,23"
            << "349/299";
        QTest::newRow("product detail text not found")
            << v + "OPCAO=1;NMPRODUTO2=ACRÍLICA;DSREFERENCIA=ECONÔMICA"
            << ""
            << "";
        QTest::newRow("internal reference, by reference") << v + "OPCAO=2;DSREFERENCIA=LED"
                                                          << "10,9"
                                                          << "15.9/15.9";
        QTest::newRow("factory reference, by it") << v + "OPCAO=3;CDCODIGODIC=VD6"
                                                  << "8,7"
                                                  << "319/319";
        QTest::newRow("additional code") << v + "OPCAO=4;NMGRUPO=LED"
                                         << "10,9"
                                         << "15.9/15.9";
        // The bar code is passed with OPCAO=1 and still finds the single product 10.
        QTest::newRow("bar code") << v + "OPCAO=1;C_BARRAS=7891112220103"
                                  << "10"
                                  << "15.9/15.9";
        QTest::newRow("similar products both ways") << v + "OPCAO=6;CDPRODUTO=10"
                                                    << "10,9"
                                                    << "15.9/15.9";
        QTest::newRow("own-use item types left out") << v + "OPCAO=1;NMPRODUTO=SACOLA"
                                                     << ""
                                                     << "";
        // Product 3 is on promotion: PRECO keeps 45 and VALOR carries 39.9.
        QTest::newRow("promotion price in VALOR") << v + "OPCAO=1;NMPRODUTO=MARTELO"
                                                  << "3"
                                                  << "45/39.9";
        // Wholesale: PRECO becomes 40 and VALOR 37.905, which is 39.9 × 0.95.
        // atacadoTrocaLegendaEPrecos expects the same product in the grid.
        QTest::newRow("wholesale prices") << "ATACADOVAREJO=A;DSATIVO=S;OPCAO=1;NMPRODUTO=MARTELO"
                                          << "3"
                                          << "40/37.905";
        QTest::newRow("wholesale, regular product")
            << "ATACADOVAREJO=A;DSATIVO=S;OPCAO=2;DSREFERENCIA=ALU"
            << "1"
            << "35/35";
        // Sale 000101 of customer 100: the first row is product 1 sold at 39.9, with 2 units sold.
        QTest::newRow("sale items, sold price and quantity")
            << "ATACADOVAREJO=V;OPCAO=7;LANCAMENTO=000101;PESSOA=100;STATUS=E"
            << "1,5"
            << "39.9/2";
        QTest::newRow("sale items without a status filter")
            << "ATACADOVAREJO=V;OPCAO=7;LANCAMENTO=000101;PESSOA=100;STATUS=~"
            << "1,5"
            << "39.9/2";
        // The same sale number under another customer gives nothing, so a sale is matched by both
        // its number and its customer.
        QTest::newRow("sale items, another customer's number")
            << "ATACADOVAREJO=V;OPCAO=7;LANCAMENTO=000101;PESSOA=101;STATUS=~"
            << ""
            << "";
        QTest::newRow("sale items filtered by group name")
            << "ATACADOVAREJO=V;OPCAO=7;LANCAMENTO=000103;PESSOA=120;STATUS=X;NMGRUPO=HIDR"
            << "16,17,21"
            << "26/6";
        QTest::newRow("cancelled sale lists nothing")
            << "ATACADOVAREJO=V;OPCAO=7;LANCAMENTO=000108;PESSOA=104;STATUS=X"
            << ""
            << "";
        // Empty LANCAMENTO and PESSOA arrive as empty strings, not nulls, and list nothing.
        QTest::newRow("no sale loaded") << "ATACADOVAREJO=V;OPCAO=7;LANCAMENTO=;PESSOA="
                                        << ""
                                        << "";
    }

    // Each data row opens its own connection on the per-test copy of the demo store and compares
    // codes, columns and the first row's prices.
    void procedimento()
    {
        QFETCH(QString, params);
        QFETCH(QString, esperados);
        QFETCH(QString, precos);
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(m_loja));
        c.open();
        data::StoredProc sp(c, QLatin1String(kProcedureConsulta));
        // Names get an '@' prefix here, while confereAsPaginas and contagemChegaDepoisDaGrade pass
        // the same names without it.
        for (const auto &p : parametros(params))
            sp.setParam(QLatin1Char('@') + p.first, p.second);
        sp.open();
        QCOMPARE(codigos(sp.data()).join(QLatin1Char(',')), esperados);
        // The column set is checked even when the answer is empty, so every mode, the sale mode
        // included, must return all of these fields.
        for (const char *col :
             {"CÓDIGO", "CÓDIGO_BARRAS", "REFERÊNCIA", "DESCRIÇÃO", "FABRICANTE", "PRECO", "VALOR",
              "ESTOQUE", "PEDIDO", "GRUPO", "Valor_Venda", "Qtd_Vendida", "dsCFOPF"})
            QVERIFY2(sp.fieldNames().contains(QString::fromUtf8(col)), col);
        if (precos.isEmpty())
            return;
        // The sale mode is recognised by the substring "OPCAO=7" in the parameter text.
        const bool venda = params.contains(QLatin1String("OPCAO=7"));
        const double a =
            sp.asFloat(venda ? QStringLiteral("Valor_Venda") : QStringLiteral("PRECO"));
        const double b =
            sp.asFloat(venda ? QStringLiteral("Qtd_Vendida") : QStringLiteral("VALOR"));
        // QString::number's default format drops trailing zeros, so 39.9 prints "39.9" and 2
        // prints "2". Comparing text also avoids exact float equality.
        QCOMPARE(QString::number(a) + QLatin1Char('/') + QString::number(b), precos);
    }

    // Every search mode ignores the case of accented letters, as the store's server does, and
    // keeps their accents: "lâmp" finds "LÂMPADA", "lamp" does not.
    void buscaIgnoraACaixaDasLetrasAcentuadas_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("esperados"); // codes in order

        const QString v = QStringLiteral("ATACADOVAREJO=V;DSATIVO=S;");
        QTest::newRow("description, accented letter in lower case") << v + "OPCAO=1;NMPRODUTO=lâmp"
                                                                    << "10,9";
        QTest::newRow("description ending past an accent") << v + "OPCAO=1;NMPRODUTO=chuveiro elé"
                                                           << "39";
        QTest::newRow("description ending before an accent") << v + "OPCAO=1;NMPRODUTO=chuveiro el"
                                                             << "39";
        // Accents are kept: "lampada" does not reach "LÂMPADA", although row 245 finds it with
        // "lâmp".
        QTest::newRow("description without the accent") << v + "OPCAO=1;NMPRODUTO=lampada"
                                                        << "";
        // "óleo" finds only 901 and "oleo" only 902, the two products inserted below that differ
        // only by their accents.
        QTest::newRow("description, accented first letter") << v + "OPCAO=1;NMPRODUTO=óleo"
                                                            << "901";
        QTest::newRow("description, plain first letter") << v + "OPCAO=1;NMPRODUTO=oleo"
                                                         << "902";
        // Ordered by description: "ÓLEO" beside "OLEO", not after every plain letter.
        QTest::newRow("contains, ordered") << v + "OPCAO=1;NMPRODUTO2=leo"
                                           << "901,902";
        QTest::newRow("contains, ç in lower case") << v + "OPCAO=1;NMPRODUTO2=linhaça"
                                                   << "901";
        QTest::newRow("contains without the cedilla") << v + "OPCAO=1;NMPRODUTO2=LINHACA"
                                                      << "";
        QTest::newRow("contains across an accent") << v + "OPCAO=1;NMPRODUTO2=elétrico"
                                                   << "39";
        QTest::newRow("internal reference") << v + "OPCAO=2;DSREFERENCIA=óleo-"
                                            << "901";
        QTest::newRow("internal reference without the accent") << v + "OPCAO=2;DSREFERENCIA=oleo-"
                                                               << "902";
        // Of the inserted columns, only cdCodigoDic holds "ÇX", so the factory reference is
        // searched in that column.
        QTest::newRow("factory reference") << v + "OPCAO=3;CDCODIGODIC=çx"
                                           << "901";
        QTest::newRow("factory reference without the cedilla") << v + "OPCAO=3;CDCODIGODIC=cx"
                                                               << "902";
        // The additional code is matched against the CODADICIONAL rows inserted below, "AÇAÍ-1"
        // against "ACAI-2".
        QTest::newRow("additional code") << v + "OPCAO=4;NMGRUPO=açaí"
                                         << "901";
        QTest::newRow("additional code without the accents") << v + "OPCAO=4;NMGRUPO=acai"
                                                             << "902";
        // Only cdFabricante holds "ÁÉ90", so the bar-code search also matches that column.
        QTest::newRow("bar code") << v + "OPCAO=1;C_BARRAS=áé90"
                                  << "901";
        QTest::newRow("sale items, description past an accent")
            << "ATACADOVAREJO=V;OPCAO=7;LANCAMENTO=000103;PESSOA=120;STATUS=X;"
               "NMPRODUTO=cano pvc soldáv"
            << "16";
    }

    // init gave this test a fresh copy of the demo store, so inserting products 901 and 902 again
    // for each data row never collides with an earlier row's insert.
    void buscaIgnoraACaixaDasLetrasAcentuadas()
    {
        QFETCH(QString, params);
        QFETCH(QString, esperados);
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(m_loja));
        c.open();
        // Two products alike but for their accents, in every searched column.
        data::Query q(c);
        // Both products share group, prices, active flag and item type, and differ only by accents
        // and cedillas in every searched text column.
        q.setSql(QStringLiteral(
            "Insert Into Produto (cdProduto, nmProduto, cdFabricante, dsReferencia, cdCodigoDic, "
            "vlPreco, vlAtacado, dsAtivo, dsTIPO_ITEM, cdGrupo, cdPessoa_1) Values "
            "(901, 'ÓLEO DE LINHAÇA 900ML', 'ÁÉ9010', 'ÓLEO-900', 'ÇX-901', 10, 9, 'S', '00', 4, "
            "304), (902, 'OLEO LUBRIFICANTE 100ML', 'AE9020', 'OLEO-100', 'CX-902', 10, 9, 'S', "
            "'00', 4, 304)"));
        q.execute();
        q.setSql(QStringLiteral("Insert Into CODADICIONAL (CDPRODUTO, CDADICIONAL) Values "
                                "(901, 'AÇAÍ-1'), (902, 'ACAI-2')"));
        q.execute();

        data::StoredProc sp(c, QLatin1String(kProcedureConsulta));
        for (const auto &p : parametros(params))
            sp.setParam(QLatin1Char('@') + p.first, p.second);
        sp.open();
        QCOMPARE(codigos(sp.data()).join(QLatin1Char(',')), esperados);
    }

    // The grid fetches pages; what it ends up holding must be the whole answer, in order.
    void paginasSomamOResultadoInteiro_data()
    {
        QTest::addColumn<QString>("params");
        // Each row must return more than one page on the generated store, as confereAsPaginas
        // checks before paging.
        QTest::newRow("code prefix over several key ranges")
            << "ATACADOVAREJO=V;DSATIVO=S;OPCAO=0;CDPRODUTO=1";
        QTest::newRow("everything, wholesale") << "ATACADOVAREJO=A;DSATIVO=~;OPCAO=0;CDPRODUTO=";
        QTest::newRow("description prefix") << "ATACADOVAREJO=V;DSATIVO=S;OPCAO=1;NMPRODUTO=P";
        QTest::newRow("contains") << "ATACADOVAREJO=V;DSATIVO=S;OPCAO=1;NMPRODUTO2=INOX";
        // Enough products hold it that the text index's answer is paged in name order.
        QTest::newRow("contains, many") << "ATACADOVAREJO=V;DSATIVO=S;OPCAO=1;NMPRODUTO2=ado";
        QTest::newRow("contains, one letter") << "ATACADOVAREJO=A;DSATIVO=~;OPCAO=1;NMPRODUTO2=o";
        // The index answers only part of the text: the page tests the whole pattern.
        QTest::newRow("contains, wildcard typed")
            << "ATACADOVAREJO=V;DSATIVO=S;OPCAO=1;NMPRODUTO2=ado%o";
        QTest::newRow("reference prefix") << "ATACADOVAREJO=V;DSATIVO=S;OPCAO=2;DSREFERENCIA=R1";
    }

    // Checks each row on the plain generated store and on the copy with the far-up promotion row.
    // It returns at the first failure, because a failed QCOMPARE inside the helper only leaves the
    // helper.
    void paginasSomamOResultadoInteiro()
    {
        QFETCH(QString, params);
        for (const QString &loja : {m_gerada, m_geradaPromocoes}) {
            confereAsPaginas(loja, params);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Opens the whole answer once, then compares paged reads of the same parameters against it,
    // codes and count alike, on one shared connection.
    void confereAsPaginas(const QString &loja, const QString &params)
    {
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(loja));
        c.open();
        data::StoredProc inteiro(c, QLatin1String(kProcedureConsulta));
        for (const auto &p : parametros(params))
            inteiro.setParam(p.first, p.second);
        inteiro.open();
        // Without more than a page there would be no second page, and temMais and buscaMais would
        // go untested.
        QVERIFY(inteiro.recordCount() > ResultadoConsulta::kPagina);
        // The first page comes before the count; the count may be asked first or only after
        // the grid scrolled.
        for (const bool contaAntes : {true, false}) {
            ResultadoConsulta paginado(c);
            for (const auto &p : parametros(params))
                paginado.setParam(p.first, p.second);
            paginado.open();
            // Opening fetches exactly one page, and temMais reports that rows remain.
            QCOMPARE(paginado.recordCount(), ResultadoConsulta::kPagina);
            QVERIFY(paginado.temMais());
            if (contaAntes)
                QCOMPARE(paginado.total(), inteiro.recordCount());
            paginado.buscaMais(37); // an odd step crosses page and key-range borders
            // Fetches full pages until none remain, so the final list is the sum of every page.
            while (paginado.temMais())
                paginado.buscaMais(ResultadoConsulta::kPagina);
            // Both the order and the members must match, so a page that repeated, skipped or
            // reordered rows fails here.
            QCOMPARE(codigos(paginado.data()), codigos(inteiro.data()));
            QCOMPARE(paginado.total(), inteiro.recordCount());
        }
    }

    // A search of more than a page shows its rows at once and its count right after.
    void contagemChegaDepoisDaGrade()
    {
        // The window's connection points at m_loja, so the generated store is copied there before
        // abreJanela opens it.
        teste::copiaLoja(m_gerada, m_loja);
        abreJanela();
        m_w->RgOpcoes->setItemIndex(2);
        // Runs the whole search on the window's own connection, as the truth the grid's first page
        // must prefix.
        data::StoredProc inteiro(DModulo()->Conexao, QLatin1String(kProcedureConsulta));
        for (const auto &p :
             parametros(QStringLiteral("ATACADOVAREJO=V;DSATIVO=S;OPCAO=1;NMPRODUTO2=o")))
            inteiro.setParam(p.first, p.second);
        inteiro.open();
        QVERIFY(inteiro.recordCount() > ResultadoConsulta::kPagina);
        // Mode 5 is the description-contains search, here with the one letter "o".
        digita(5, QStringLiteral("o"));
        // Right after typing, the grid holds only the first page, kPagina rows, in the whole
        // answer's order.
        QCOMPARE(m_w->DBGrid1->model()->rowCount(), ResultadoConsulta::kPagina);
        QCOMPARE(codigosDaGrade(), codigos(inteiro.data()).mid(0, ResultadoConsulta::kPagina));
        // Polls because the count label is filled in only after the first page is shown.
        QTRY_COMPARE(m_w->LblListados->text(),
                     QStringLiteral("Listados--> %1").arg(inteiro.recordCount()));
    }

    // ---------------------------------------------------------------- the panel

    void digitarFiltraAGradeEAtualizaOPreco()
    {
        abreJanela();
        m_w->RgOpcoes->setItemIndex(2); // catalogue
        digita(1, QStringLiteral("ali"));
        QCOMPARE(codigosDaGrade(), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
        QCOMPARE(m_w->LblListados->text(), QStringLiteral("Listados--> 2"));
        // The price edit shows the current row's price with three decimals and a comma: 32,500
        // belongs to product 2, the first row.
        QCOMPARE(m_w->EdtPreco->text(), QStringLiteral("32,500"));
        QCOMPARE(m_w->Label5->text(), QStringLiteral("Preço Varejo"));
        QTest::keyClick(m_w->EdtConsulta, Qt::Key_Down);
        // recNo 1 is the second row, product 1, whose price 39,900 follows. The arrow keys move
        // the grid while focus stays in the edit.
        QCOMPARE(m_w->ADOSPConsulta->recNo(), 1);
        QCOMPARE(m_w->EdtPreco->text(), QStringLiteral("39,900"));
        QTest::keyClick(m_w->EdtConsulta, Qt::Key_Up);
        QCOMPARE(m_w->EdtPreco->text(), QStringLiteral("32,500"));
        digita(1, QStringLiteral("XYZ"));
        QCOMPARE(m_w->LblListados->text(), QStringLiteral("Listados--> 0"));
        // With no rows the count drops to 0 and the price edit falls back to 0,000.
        QCOMPARE(m_w->EdtPreco->text(), QStringLiteral("0,000"));
    }

    // The issue as the employee met it: typed in lower case, the accented letter included.
    void digitarAcentoEmMinusculasAchaOProduto()
    {
        abreJanela();
        m_w->RgOpcoes->setItemIndex(2);
        // QTest::keyClicks knows only ASCII keys: each letter goes as the text of a key press.
        const auto digitaComAcentos = [this](const QString &texto) {
            // Switches to the description mode and empties the edit, so the letters below are the
            // whole text.
            digita(1, QString());
            for (const QChar c : texto) {
                // Key code 0 with the letter as text, so characters such as "â" reach the edit.
                // sendEvent delivers it at once.
                QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(m_w->EdtConsulta, &tecla);
            }
            // Confirms every accented letter actually arrived before the grid is checked.
            QCOMPARE(m_w->EdtConsulta->text(), texto);
        };
        digitaComAcentos(QStringLiteral("lâmp"));
        QCOMPARE(codigosDaGrade(), (QStringList{QStringLiteral("10"), QStringLiteral("9")}));
        digitaComAcentos(QStringLiteral("chuveiro elé"));
        QCOMPARE(codigosDaGrade(), QStringList{QStringLiteral("39")});
    }

    void codigoDeBarrasEsperaCincoCaracteres()
    {
        abreJanela();
        m_w->RgOpcoes->setItemIndex(2);
        // Mode 6 is the bar code. At four characters the count is not yet that of the one match.
        digita(6, QStringLiteral("7891"));
        const QString antes = m_w->LblListados->text();
        QVERIFY(antes != QStringLiteral("Listados--> 1"));
        // The full text "789111222010" is a prefix of product 10's bar code 7891112220103, and the
        // search settles on that one product.
        QTest::keyClicks(m_w->EdtConsulta, QStringLiteral("11222010"));
        QCOMPARE(m_w->LblListados->text(), QStringLiteral("Listados--> 1"));
        QCOMPARE(codigosDaGrade(), QStringList{QStringLiteral("10")});
        // Deleting back to 4 characters keeps the grid; deleting everything searches again.
        m_w->EdtConsulta->setText(QStringLiteral("7891"));
        QCOMPARE(m_w->LblListados->text(), QStringLiteral("Listados--> 1"));
        m_w->EdtConsulta->clear();
        QVERIFY(m_w->LblListados->text() != QStringLiteral("Listados--> 1"));
    }

    // Catalogue option 3, where "ESMER" finds nothing while only active products are listed.
    void caixaAtivosRefazABusca()
    {
        abreJanela();
        m_w->RgOpcoes->setItemIndex(3);
        digita(1, QStringLiteral("ESMER"));
        QCOMPARE(codigosDaGrade(), QStringList());
        QTest::mouseClick(m_w->CheckBox1, Qt::LeftButton);
        // Clicking clears the active-only box and reruns the search, which now lists the inactive
        // product 37. The session's release reason reads "0" afterwards.
        QVERIFY(!m_w->CheckBox1->isChecked());
        QCOMPARE(codigosDaGrade(), QStringList{QStringLiteral("37")});
        QCOMPARE(Sessao().vMotivoLiberacao.texto(), QStringLiteral("0"));
    }

    void descricaoContendoPedeODetalhe()
    {
        abreJanela();
        m_w->RgOpcoes->setItemIndex(2);
        // The answer is cut to 20 characters, which here still match every product detail text.
        (*m_dlg)->digita(QStringLiteral("- LINHA PROFISSIONALZZZ"));
        digita(5, QStringLiteral("BRANCA"));
        QVERIFY(m_w->LblEspecificacao->isVisible());
        QCOMPARE(
            m_w->LblEspecificacao->text(),
            QStringLiteral("Localizar especifica\u00e7\u00e3o contendo: - LINHA PROFISSIONAL"));
        // The contains search for "BRANCA" is narrowed by that detail text to 22, 23 and 13, in
        // this order.
        QCOMPARE(codigosDaGrade(),
                 (QStringList{QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("13")}));
        (*m_dlg)->digita(QStringLiteral("NADA DISSO"));
        // Leaving the mode and entering it again makes the panel ask for the detail text anew, and
        // this time it gets "NADA DISSO".
        digita(1, QString());
        digita(5, QStringLiteral("BRANCA"));
        QCOMPARE(codigosDaGrade(), QStringList());
        digita(1, QStringLiteral("TINTA"));
        // Outside the contains mode the detail label is hidden.
        QVERIFY(!m_w->LblEspecificacao->isVisible());
    }

    void atacadoTrocaLegendaEPrecos()
    {
        abreJanela();
        m_w->RgOpcoes->setItemIndex(2);
        // Set after the window opened but before typing, so the next search uses wholesale prices.
        Sessao().vAtacadoVarejo = QStringLiteral("A");
        digita(0, QStringLiteral("3"));
        QCOMPARE(m_w->Label5->text(), QStringLiteral("Preço Atacado"));
        // The price edit shows PRECO (40,000), while grid column 4 shows VALOR, the 39.9 × 0.95
        // promotion price, expected here with two decimals and a comma.
        QCOMPARE(m_w->EdtPreco->text(), QStringLiteral("40,000"));
        QCOMPARE(m_w->DBGrid1->model()->index(0, 4).data().toString(),
                 QString::number(39.90 * 0.95, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    }

    void vendaListaItensComPrecoEQuantidadeVendidos()
    {
        abreJanela();
        m_w->RgOpcoes->setItemIndex(0);
        m_w->EdtLancto->setText(QStringLiteral("000101"));
        m_w->EdtCdCliente->setText(QStringLiteral("100"));
        // The sale's number, customer and status filter are set directly, and PesquisaProdutos
        // runs the search without typing.
        m_w->vFiltroStatus = QStringLiteral("E");
        m_w->PesquisaProdutos();
        QAbstractItemModel *m = m_w->DBGrid1->model();
        QCOMPARE(codigosDaGrade(), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
        // In a sale, column 4 holds the sold price (11,00, discounted) and column 5 the quantity
        // sold (3,000).
        QCOMPARE(m->index(1, 4).data().toString(), QStringLiteral("11,00")); // sold, discounted
        QCOMPARE(m->index(1, 5).data().toString(), QStringLiteral("3,000"));
        QCOMPARE(m_w->EdtPreco->text(), QStringLiteral("39,900"));
        // Switching to another mode drops the code filter of the previous one.
        digita(0, QStringLiteral("5"));
        QCOMPARE(codigosDaGrade(), QStringList{QStringLiteral("5")});
        // The sale's items are still the scope: "ALI" finds only product 1, with no leftover code
        // filter from the previous mode.
        digita(1, QStringLiteral("ALI"));
        QCOMPARE(codigosDaGrade(), QStringList{QStringLiteral("1")});
        // "Cod Adicional" in a sale filters by group name.
        digita(4, QStringLiteral("FERR"));
        QCOMPARE(codigosDaGrade(), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
    }

    // Product 8 has no stock: its code is red and its stock column reads 0,00. Columns 4 and 5
    // keep their fixed backgrounds.
    void gradePintaAsRegras()
    {
        abreJanela();
        m_w->RgOpcoes->setItemIndex(2);
        digita(0, QStringLiteral("8"));
        QAbstractItemModel *m = m_w->DBGrid1->model();
        QCOMPARE(codigosDaGrade(), QStringList{QStringLiteral("8")});
        const QModelIndex codigo = m->index(0, 0);
        QCOMPARE(codigo.data(Qt::BackgroundRole).value<QColor>(), QColor(166, 202, 240));
        // Bold follows the current record: product 8, the only row, is bold. After "1" the second
        // row is not, and after the last-row button row 10 is.
        QVERIFY(codigo.data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(m->index(0, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 220, 192));
        QCOMPARE(m->index(0, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
        QCOMPARE(codigo.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red)); // no stock
        QCOMPARE(m->index(0, 5).data().toString(), QStringLiteral("0,00"));
        const QStringList titulos = {"Código",     "Ref Interna",  "Ref Fabrica", "Descrição",
                                     "Preço",      "Estoque",      "Fabricante",  "Unidade",
                                     "Prateleira", "Código_Barras"};
        for (int i = 0; i < titulos.size(); ++i)
            QCOMPARE(m->headerData(i, Qt::Horizontal).toString(), titulos.at(i));
        digita(0, QStringLiteral("1"));
        QCOMPARE(m->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        QVERIFY(!m->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
        QTest::mouseClick(m_w->BtnMdUltimo, Qt::LeftButton);
        // The last-row button makes product 19 the current record, and the price edit follows it
        // with 22,900.
        QCOMPARE(m_w->ADOSPConsulta->asString(QStringLiteral("Código")), QStringLiteral("19"));
        QVERIFY(m->index(10, 0).data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(m_w->EdtPreco->text(), QStringLiteral("22,900"));
    }

    void listaDeProdutosDaNomePorCodigo()
    {
        abreJanela();
        // Looks the name up by code. An unknown code such as 999 gives an empty string.
        QCOMPARE(m_w->nomeProduto(10), QStringLiteral("LÂMPADA LED 15W BIVOLT"));
        QCOMPARE(m_w->nomeProduto(999), QString());
        // Right after opening, the quantity edit shows 0,00.
        QCOMPARE(m_w->EdtQtd->text(), QStringLiteral("0,00"));
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
TREVALIA_TEST_MAIN(TstPesquisa)
#include "tst_pesquisa.moc"
