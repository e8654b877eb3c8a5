// The band report renderer: the order of the bands on the pages, the values they show, masks,
// and the PDF it writes; and the full-page operation report built on it.
#include "Teste.h"

#include "PostoDeTeste.h"
#include "screens/RelModelo.h"
#include "screens/RelPedidos.h"

#include <QTemporaryDir>

using namespace trevalia;
using namespace trevalia::rel;
using namespace teste;

namespace {

// Short codes for the expected strings below. RodapePagina leaves the switch, so the return after
// it yields "RP" for that type and for any value outside the enum.
QString sigla(TipoBanda t)
{
    switch (t) {
    case TipoBanda::Titulo:
        return QStringLiteral("T");
    case TipoBanda::CabecalhoPagina:
        return QStringLiteral("CP");
    case TipoBanda::CabecalhoGrupo:
        return QStringLiteral("CG");
    case TipoBanda::Detalhe:
        return QStringLiteral("D");
    case TipoBanda::RodapeGrupo:
        return QStringLiteral("RG");
    case TipoBanda::Resumo:
        return QStringLiteral("R");
    case TipoBanda::RodapePagina:
        break;
    }
    return QStringLiteral("RP");
}

// Two groups (3 and 4 records) on 60 mm pages: 5 mm margins and a 5 mm page footer leave the
// bands 45 mm.
Relatorio pequeno()
{
    // Page 100 mm wide and 60 mm tall. The 5 mm margins put the page footer at y = 60 − 5 − 5 =
    // 50.
    Relatorio r;
    r.pagina = QSizeF(100, 60);
    r.margens = QMarginsF(5, 5, 5, 5);
    r.titulo.altura = 10;
    r.titulo.elementos << texto({0, 0, 90, 10}, QStringLiteral("VENDAS"));
    r.cabecalhoPagina.altura = 5;
    r.cabecalhoPagina.elementos << numeroPagina({0, 0, 90, 5}, QStringLiteral("Página: "));
    r.cabecalhoGrupo.altura = 4;
    r.cabecalhoGrupo.elementos << campo({0, 0, 40, 4}, QStringLiteral("grupo"));
    r.detalhe.altura = 5;
    r.detalhe.elementos << campo({0, 0, 40, 5}, QStringLiteral("nome"))
                        << campo({40, 0, 20, 5}, QStringLiteral("valor"), QStringLiteral("0.00"),
                                 Alinhamento::Direita);
    r.rodapeGrupo.altura = 4;
    // Sums valor within each group. Group A gives 1000 + 2.5 + 0.125 = 1002.625, shown as
    // "1.002,63"; group B gives 4 + 5 + 6 + 7.75 = 22.75.
    r.rodapeGrupo.elementos << soma({40, 0, 20, 4}, QStringLiteral("valor"),
                                    QStringLiteral("#,##0.00"));
    r.resumo.altura = 8;
    // Sums every record, 1025.375, shown without a thousands separator as "1025,38".
    r.resumo.elementos << soma({40, 0, 20, 8}, QStringLiteral("valor"), QStringLiteral("0.00"));
    r.rodapePagina.altura = 5;
    // The records are already listed in group order, A three times then B four times, which gives
    // the two groups.
    r.campoGrupo = QStringLiteral("grupo");
    const std::pair<const char *, double> dados[] = {
        {"A", 1000}, {"A", 2.5}, {"A", 0.125}, {"B", 4}, {"B", 5}, {"B", 6}, {"B", 7.75}};
    int n = 0;
    // n numbers the names item 1 to item 7 in record order.
    for (const auto &[grupo, valor] : dados)
        r.registros << Registro{{QStringLiteral("grupo"), QLatin1String(grupo)},
                                {QStringLiteral("nome"), QStringLiteral("item %1").arg(++n)},
                                {QStringLiteral("valor"), valor}};
    return r;
}

} // namespace

class TstRelatorio : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Each band is written as page:code, plus the first record index for details, then @y. On page
    // 2 the page header sits at 5, details at 10 to 25, group B's footer at 30 and the summary at
    // 34. Group B's header is not repeated there. Both pages end with the page footer at 50.
    void bandsInOrderAcrossPages()
    {
        const Relatorio r = pequeno();
        const QList<Pagina> paginas = paginacao(r);
        QStringList obtido;
        for (int p = 0; p < paginas.size(); ++p)
            for (const BandaColocada &b : paginas.at(p))
                obtido << QStringLiteral("%1:%2%3@%4")
                              .arg(p + 1)
                              .arg(sigla(b.tipo))
                              .arg(b.tipo == TipoBanda::Detalhe ? QString::number(b.primeiro)
                                                                : QString())
                              .arg(b.y);
        // Page 1: 5+10+5 = 20; group A header 24, details to 39, footer 43, group B header
        // 47; detail 3 would end at 52 > 50 and goes over.
        const QStringList esperado = {"1:T@5",   "1:CP@15", "1:CG@20", "1:D0@24", "1:D1@29",
                                      "1:D2@34", "1:RG@39", "1:CG@43", "1:RP@50", "2:CP@5",
                                      "2:D3@10", "2:D4@15", "2:D5@20", "2:D6@25", "2:RG@30",
                                      "2:R@34",  "2:RP@50"};
        QCOMPARE(obtido, esperado);
    }

    // Indices follow the list in bandsInOrderAcrossPages. p1.at(7) is group B's header, p1.at(4)
    // is the detail of item 2, p1.at(6) is group A's footer, and p2.at(5) and p2.at(6) are group
    // B's footer and the summary. 1002.625 shows as "1.002,63", so an exact tie rounds up here,
    // unlike currencyTotal's ties to even.
    void bandValues()
    {
        const Relatorio r = pequeno();
        const QList<Pagina> paginas = paginacao(r);
        const Pagina &p1 = paginas.at(0);
        const Pagina &p2 = paginas.at(1);
        QCOMPARE(textoDoElemento(r.cabecalhoPagina.elementos.at(0), r, p2.at(0), 2),
                 QStringLiteral("Página: 2"));
        QCOMPARE(textoDoElemento(r.cabecalhoGrupo.elementos.at(0), r, p1.at(7), 1),
                 QStringLiteral("B"));
        QCOMPARE(textoDoElemento(r.detalhe.elementos.at(1), r, p1.at(4), 1),
                 QStringLiteral("2,50"));
        QCOMPARE(textoDoElemento(r.rodapeGrupo.elementos.at(0), r, p1.at(6), 1),
                 QStringLiteral("1.002,63"));
        QCOMPARE(textoDoElemento(r.rodapeGrupo.elementos.at(0), r, p2.at(5), 2),
                 QStringLiteral("22,75"));
        QCOMPARE(textoDoElemento(r.resumo.elementos.at(0), r, p2.at(6), 2),
                 QStringLiteral("1025,38"));
    }

    // With no records there are no group or detail bands, yet a single page still holds the fixed
    // bands.
    void emptyReportStillHasItsPage()
    {
        Relatorio r = pequeno();
        r.registros.clear();
        const QList<Pagina> paginas = paginacao(r);
        QCOMPARE(paginas.size(), 1);
        QCOMPARE(paginas.at(0).size(), 4); // title, page header, summary, page footer
    }

    // The masks use a comma for decimals and a dot for thousands. A negative that rounds to zero
    // loses its minus sign.
    void masks_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("texto");
        QTest::newRow("two decimals") << 3.0 << "0.00"
                                      << "3,00";
        QTest::newRow("thousands") << 1234567.891 << "#,##0.00"
                                   << "1.234.567,89";
        QTest::newRow("negative") << -2.5 << "0.00"
                                  << "-2,50";
        QTest::newRow("negative rounding to zero has no sign") << -0.001 << "0.00"
                                                               << "0,00";
        QTest::newRow("prices") << 1.0005 << "0.000"
                                << "1,001";
        QTest::newRow("movement number") << 42.0 << "000000"
                                         << "000042";
        QTest::newRow("rates") << 12.5 << "0.00000"
                               << "12,50000";
    }

    void masks()
    {
        QFETCH(double, valor);
        QFETCH(QString, mascara);
        QFETCH(QString, texto);
        QCOMPARE(aplicaMascara(valor, mascara), texto);
    }

    // Counts page objects, with each of the four patterns requiring a separator after "/Type
    // /Page". "/Type /Pages" is therefore not counted. The count must match the two pages from
    // paginacao.
    void pdfHasEveryPage()
    {
        const QString arquivo = m_dir.filePath(QStringLiteral("pequeno.pdf"));
        QVERIFY(salvaPdf(pequeno(), arquivo));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") +
                     pdf.count("/Type /Page/") + pdf.count("/Type /Page "),
                 2);
        // Saving into a directory that does not exist must report failure.
        QVERIFY(!salvaPdf(pequeno(), m_dir.filePath(QStringLiteral("nao/existe/x.pdf"))));
    }

    // The operation report on the demo store: a company customer is shown by code and company
    // name, a person by name; the page is 210 x 140 mm.
    void operationReport_data()
    {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QString>("nome");
        QTest::newRow("company") << 120 << "120-CONSTRUTORA ARACAJU LTDA";
        QTest::newRow("person") << 100 << "ANA PAULA FERREIRA";
    }

    // The demo model is built only on the first row, then reused. Each row copies it to a fresh
    // loja.db and adds operation 000077 with two items: quantity 1 and 2, each at 10,50. The 31,50
    // passed to carrega is 10,50 + 21,00.
    void operationReport()
    {
        QFETCH(int, cliente);
        QFETCH(QString, nome);
        const QString modelo = m_dir.filePath(QStringLiteral("modelo.db"));
        if (!QFile::exists(modelo))
            loja::lojaDemo(modelo);
        const QString loja = m_dir.filePath(QStringLiteral("loja.db"));
        copiaLoja(modelo, loja);
        PostoDeTeste p(m_dir.path(), loja);
        p.executa(QStringLiteral("insert into Lancto (dsLancamento,cdPessoa,dsStatus,cdTipo,"
                                 "dtEmissao,Dt_Efefiva_E_S,dsObs,dsCFOP) values ('000077',%1,'G',"
                                 "14,'2024-05-10','2024-05-12','RISCADO','1202')")
                      .arg(cliente));
        for (int i = 1; i <= 2; ++i)
            p.executa(QStringLiteral("insert into IteLcto (dsLancamento,cdPessoa,dsStatus,"
                                     "cdIteLcto,cdProduto,nrQtd,vlUnitario,nrAliquotaIpi) values "
                                     "('000077',%1,'G',%2,%3,%2,10.5,5)")
                          .arg(cliente)
                          .arg(i)
                          .arg(i + 10));
        TfrmRelPedidos rel;
        rel.carrega({QStringLiteral("**Devolução**"), true, QStringLiteral("G"),
                     QString::number(cliente), QStringLiteral("000077"), QStringLiteral("31,50"),
                     QStringLiteral("3"), QStringLiteral("JOÃO CARLOS SANTOS")});
        // A company customer shows as code-name and a person by name alone, as the data rows give.
        QCOMPARE(rel.QrlCliente, nome);
        QCOMPARE(rel.QRLblEmpresa, QStringLiteral("LOJA MODELO TREVALIA MATERIAIS DE CONSTRUÇÃO"));
        QCOMPARE(rel.QrlEmissao, QStringLiteral("Emissão: 10/05/2024"));
        QCOMPARE(rel.QrlEntrada, QStringLiteral("Entrada: 12/05/2024"));
        QCOMPARE(rel.QrlCFOP, QStringLiteral("CFOP: 1202"));
        QCOMPARE(rel.QrlObservacao, QStringLiteral("RISCADO"));
        QCOMPARE(rel.QrlVendedor, QStringLiteral("Vendedor: 3 JOÃO CARLOS SANTOS"));
        QVERIFY(rel.QrlTelefone.startsWith(QStringLiteral("Telefone: 79")));
        QCOMPARE(rel.itens.size(), 2);
        const Relatorio r = rel.relatorio();
        QCOMPARE(r.pagina, QSizeF(210, 140));
        const QList<Pagina> paginas = paginacao(r);
        QCOMPARE(paginas.size(), 1);
        // The band at index 2 must be a detail, and its text is read for the second item.
        const BandaColocada &segunda = paginas.at(0).at(2);
        QCOMPARE(segunda.tipo, TipoBanda::Detalhe);
        // Element 7 of the second item's detail reads 2 × 10,50 = 21,00.
        QCOMPARE(textoDoElemento(r.detalhe.elementos.at(7), r, segunda, 1),
                 QStringLiteral("21,00"));
        QVERIFY(salvaPdf(r, m_dir.filePath(QStringLiteral("operacao.pdf"))));
    }
};

TREVALIA_TEST_MAIN(TstRelatorio)
#include "tst_relatorio.moc"
