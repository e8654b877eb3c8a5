// Item grid: the returnable and stock limits, whole units, removal and withdrawal, totals,
// the per-group summary and the total discount, on the demo store.
#include "Teste.h"

#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/Sessao.h"
#include "data/ConnectionString.h"
#include "tools/store/Loja.h"
#include "workstation/MoPreVenda.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

using namespace trevalia;

namespace {
// The refusal a return over the returnable quantity raises, compared whole; %1 is the remaining
// maximum as the screen writes it, with a comma and three places. For example, it is "1,000" when
// 5 were sold, 2 returned and 2 are already in the grid.
const QString kExcedida = QStringLiteral("Quantidade excedida! Máximo permitido de (%1) para "
                                         "devolução ou garantia!");
}

// Each test works on a fresh copy of the model store holding sale 000300 of customer 101 with 5
// units of product 4. It drives the pre-sale window through its public fields and handlers, and
// checks the messages the scripted dialogs recorded in place of showing them.
class TstItens : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // m_modelo is built once for the run; m_loja is the per-test copy that both executa and the
    // window's connection file point at.
    QString m_modelo, m_loja;
    TFrmPrincipalPreVenda *m_w = nullptr;
    // Recreated in init, so each test starts with no recorded messages.
    std::unique_ptr<DialogosDeTeste> m_dlg;
    // Unwraps the unique_ptr and then DialogosDeTeste's own operator* to reach the scripted
    // dialogs whose mostradas list the tests read and clear.
    DialogosRoteirizados *dlg() { return &**m_dlg; }

    // Opens a connection of its own to the per-test store for every statement, apart from the
    // window's, so the seeded rows go straight to the file.
    void executa(const QString &sql)
    {
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(m_loja));
        c.open();
        data::Query q(c);
        q.setSql(sql);
        q.execute();
    }

    // A movement of one item of product 4.
    void movimento(const QString &numero, const QString &status, double qtd, int pessoa = 101)
    {
        // The first arg fills %1 and %2 with number and status, the second fills %3, the person,
        // which stands before '%2' in the text: movimento("000300", "G", 2) writes Lancto
        // ('000300', 101, 'G', 1, '2024-01-10').
        executa(QStringLiteral("insert into Lancto (dsLancamento, cdPessoa, dsStatus, cdTipo, "
                               "dtEmissao) values ('%1', %3, '%2', 1, '2024-01-10')")
                    .arg(numero, status)
                    .arg(pessoa));
        // One item, numbered 900, for product 4 at 12.9; arg(double) writes a dot whatever the
        // locale, so a quantity of 1.9999 reaches the SQL as written.
        executa(QStringLiteral("insert into IteLcto (dsLancamento, cdPessoa, dsStatus, cdIteLcto, "
                               "cdProduto, nrNumeroItem, nrQtd, vlUnitario, vlUnitario_Desc) "
                               "values ('%1', %4, '%2', 900, 4, 1, %3, 12.9, 12.9)")
                    .arg(numero, status)
                    .arg(qtd)
                    .arg(pessoa));
    }

    // Needs init to have run, since the connection file written first names m_loja; the data
    // module is installed before the window is built and the window must become active before any
    // key or focus step.
    void abreJanela(int operacao)
    {
        teste::gravaConexao(m_dir.path(), m_loja);
        defineDModulo(new TDModulo(qApp));
        m_w = new TFrmPrincipalPreVenda;
        QVERIFY(m_w->cria());
        m_w->show();
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w));
        // Picks the operation by index: limiteDevolvivel uses 0 for returns, and the rows of
        // limiteDeEstoque name 2 as warranty out, 3 as scrap and 4 as return to supplier.
        m_w->RgOpcoes->setItemIndex(operacao);
        // Leave the number field before filling it, as a loaded document would be.
        m_w->EdtConsulta->setFocus();
        QCoreApplication::processEvents();
        // Only when the window left it empty, so the document number is never blank in the tests.
        if (m_w->EdtLancto->text().isEmpty())
            m_w->EdtLancto->setText(QStringLiteral("900"));
        // Messages raised while opening are dropped, so each test compares only the ones its own
        // steps cause.
        dlg()->mostradas.clear();
    }

    // The sale 000300 of customer 101 as the document under return.
    void carregaVenda()
    {
        // 000300 and 101 match the movement init writes; status E restricts the search to that
        // sale before PesquisaProdutos lists its products.
        m_w->EdtLancto->setText(QStringLiteral("000300"));
        m_w->EdtCdCliente->setText(QStringLiteral("101"));
        m_w->vFiltroStatus = QStringLiteral("E");
        m_w->PesquisaProdutos();
    }

    // Search mode 0 looks up by code; typing the text must move ADOSPConsulta to that product,
    // which the QCOMPARE requires before anything is sent.
    void escolhe(const QString &codigo)
    {
        m_w->RadioGroup1->setItemIndex(0);
        m_w->EdtConsulta->setText(codigo);
        QCOMPARE(m_w->ADOSPConsulta->asString(QStringLiteral("Código")), codigo);
    }

    // Without a price, the item goes with the price of the current product row; with one, the
    // typed price is used. Either way EnviaProdutos ends in a new grid row or a recorded message.
    void envia(const QString &qtd, const QString &preco = QString())
    {
        m_w->EdtQtd->setText(qtd);
        if (!preco.isEmpty())
            m_w->EdtPreco->setText(preco);
        else
            m_w->BtnMdPrimeiroClick(); // the sold price comes back with the product row
        m_w->EnviaProdutos();
    }

    // Only the texts, in the order shown; the message type is checked apart where it matters.
    QStringList textos() const
    {
        QStringList t;
        for (const MensagemMostrada &m : m_dlg->operator*().mostradas)
            t << m.texto;
        return t;
    }

    // Row 0 of SgDados holds the column titles, so items start at row 1.
    QStringList linha(int r) const { return m_w->SgDados->Rows(r); }

private Q_SLOTS:
    // The model store is made once and copied per test in init; the program folder is the
    // temporary directory, the same one abreJanela writes the connection file into.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_modelo = teste::criaLojaModelo(m_dir);
        definePastaPrograma(m_dir.path());
    }

    // The session is reset and the store recopied, so nothing a previous test wrote or set carries
    // over; the 5 units of product 4 sold under 000300 are the base every return limit below is
    // reckoned from.
    void init()
    {
        Sessao() = TSessao{};
        m_loja = m_dir.filePath(QStringLiteral("loja.db"));
        teste::copiaLoja(m_modelo, m_loja);
        m_dlg = std::make_unique<DialogosDeTeste>();
        movimento(QStringLiteral("000300"), QStringLiteral("E"), 5);
    }

    // The window is closed while the scripted dialogs still exist, and only then are they
    // destroyed.
    void cleanup()
    {
        teste::fechaPrograma(m_w);
        m_w = nullptr;
        m_dlg.reset();
    }

    // anteriores lists movements separated by ';', each number/status/quantity with an optional
    // person that defaults to 101. An empty segunda ends the test after the first send, and an
    // empty recusa with a segunda means the second must be accepted.
    void limiteDevolvivel_data()
    {
        QTest::addColumn<QString>("anteriores"); // number/status/qty of earlier movements
        QTest::addColumn<QString>("primeira");
        QTest::addColumn<QString>("segunda");
        QTest::addColumn<QString>("recusa"); // maximum shown when the second is refused
        // 5 sold minus 2 returned leaves 3, so sending 3 passes.
        QTest::newRow("5 sold, 2 returned: 3 allowed") << "000300/G/2"
                                                       << "3"
                                                       << ""
                                                       << "";
        // 5 − 2 returned − 2 in the grid leaves 1, so a second 2 is refused with "1,000".
        QTest::newRow("2 and 2 more refused") << "000300/G/2"
                                              << "2"
                                              << "2"
                                              << "1,000";
        // The Q movement under "000300." counts too: 5 − 1 − 2 = 2, the first send takes both, and
        // 0,5 more is refused at "0,000".
        QTest::newRow("incoming warranty counts like a return") << "000300./Q/1;000300/G/2"
                                                                << "2"
                                                                << "0,5"
                                                                << "0,000";
        // 4 returned under "000300:" leave 1; the first send uses it and the next is refused at
        // "0,000".
        QTest::newRow("returns under a suffixed number count") << "000300:/G/4"
                                                               << "1"
                                                               << "1"
                                                               << "0,000";
        // 5 − 1.9999 leaves 3.0001: after 3 in the grid the remaining 0,0001 must still be
        // accepted, not lost to rounding.
        QTest::newRow("currency precision") << "000300/G/1.9999"
                                            << "3"
                                            << "0,0001"
                                            << "";
        // The return of person 100 is ignored, so the whole 5 of customer 101 can go at once.
        QTest::newRow("another customer's return does not count") << "000300/G/2/100"
                                                                  << "5"
                                                                  << ""
                                                                  << "";
    }

    // Earlier movements are written before the window opens, then the sale is loaded. The first
    // quantity must land silently in row 1; the second either fills row 2 or is refused, leaving
    // row 2 empty and the focus back in the quantity.
    void limiteDevolvivel()
    {
        QFETCH(QString, anteriores);
        QFETCH(QString, primeira);
        QFETCH(QString, segunda);
        QFETCH(QString, recusa);
        for (const QString &m : anteriores.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList p = m.split(QLatin1Char('/'));
            // A fourth part, when present, is the person.
            movimento(p[0], p[1], p[2].toDouble(), p.size() > 3 ? p[3].toInt() : 101);
        }
        abreJanela(0);
        carregaVenda();
        // Loading the sale leaves its only product, 4, as the current row.
        QCOMPARE(m_w->ADOSPConsulta->asString(QStringLiteral("Código")), QStringLiteral("4"));
        envia(primeira);
        QCOMPARE(textos(), QStringList());
        QCOMPARE(m_w->SgDados->Cells(0, 1), QStringLiteral("4"));
        if (segunda.isEmpty())
            return;
        envia(segunda);
        if (recusa.isEmpty()) {
            QCOMPARE(textos(), QStringList());
            QCOMPARE(m_w->SgDados->Cells(0, 2), QStringLiteral("4"));
        } else {
            QCOMPARE(textos(), QStringList{kExcedida.arg(recusa)});
            QCOMPARE(m_w->SgDados->Cells(0, 2), QString());
            QVERIFY(m_w->EdtQtd->hasFocus());
        }
    }

    // After the "..." button a numbering installation shows the next sequence number; the
    // limit is still that of the sale typed in the box.
    void numeradaUsaAVendaDoBotao()
    {
        // 2 of the 5 are already returned, so 3 remain.
        movimento(QStringLiteral("000300"), QStringLiteral("G"), 2);
        abreJanela(0);
        // Set after the window opens and before the sale is loaded, so the search and send below
        // run under it.
        Sessao().vInstalacao = QStringLiteral("MARVI");
        carregaVenda();
        // The box now shows another number while vNumeroVenda keeps 000300; searching again still
        // lists the one product of that sale.
        m_w->EdtLancto->setText(QStringLiteral("000007"));
        m_w->vNumeroVenda = QStringLiteral("000300");
        m_w->PesquisaProdutos();
        QCOMPARE(m_w->LblListados->text(), QStringLiteral("Listados--> 1"));
        envia(QStringLiteral("4"));
        // 4 against the 3 left is refused, so the limit came from 000300 and not from the number
        // in the box.
        QCOMPARE(textos(), QStringList{kExcedida.arg(QStringLiteral("3,000"))});
    }

    // At the counter the item is typed with Enter only: quantity, IPI, price — leaving the
    // price sends it, so the IPI must come before. Keys go wherever the focus is; a quantity of
    // three decimals (wire by the metre) is kept as typed.
    void itemTypedWithEnterKeepsItsIpi()
    {
        // Operation 3, product 11; the focus is put in the quantity before typing starts.
        abreJanela(3);
        escolhe(QStringLiteral("11"));
        m_w->EdtQtd->setFocus();
        const std::pair<QWidget *, QString> passos[] = {{m_w->EdtQtd, QStringLiteral("1,255")},
                                                        {m_w->EdtIpi, QStringLiteral("5")},
                                                        {m_w->EdtPreco, QStringLiteral("12,90")}};
        // Each step waits until the focus has reached its field, so the keys land where the user's
        // would; a field the focus skipped fails the wait.
        for (const auto &[campo, texto] : passos) {
            QTRY_COMPARE(QApplication::focusWidget(), campo);
            QTest::keyClicks(QApplication::focusWidget(), texto);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // Return on the price sends the item into row 1; column 2 is its quantity as typed and
        // column 6 the IPI with two places.
        QTRY_COMPARE(m_w->SgDados->Cells(0, 1), QStringLiteral("11"));
        QCOMPARE(m_w->SgDados->Cells(2, 1), QStringLiteral("1,255"));
        QCOMPARE(m_w->SgDados->Cells(6, 1), QStringLiteral("5,00"));
        // After sending, the focus goes back to the search text for the next product.
        QTRY_COMPARE(QApplication::focusWidget(), m_w->EdtConsulta);
        QCOMPARE(textos(), QStringList());
    }

    // The result grid, clicked with the mouse, is left by Tab to the quantity and by Shift+Tab
    // to the search text, not walked cell by cell into the next product; Enter takes the row.
    // A row reached with the arrows after the click is the one taken, with its own price.
    void resultGridLeftByTheKeyboard_data()
    {
        // tecla is the key pressed after the click and any Down presses, shift adds the Shift
        // modifier, and destino is the objectName of the widget that must end up with the focus.
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("descidas"); // Down pressed in the grid after the click
        QTest::addColumn<QString>("destino");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << false << 0 << "EdtQtd";
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << true << 0 << "EdtConsulta";
        QTest::newRow("Enter") << int(Qt::Key_Return) << false << 0 << "EdtQtd";
        QTest::newRow("Down, then Tab") << int(Qt::Key_Tab) << false << 2 << "EdtQtd";
        QTest::newRow("Down, then Enter") << int(Qt::Key_Return) << false << 2 << "EdtQtd";
    }
    void resultGridLeftByTheKeyboard()
    {
        QFETCH(int, tecla);
        QFETCH(bool, shift);
        QFETCH(int, descidas);
        QFETCH(QString, destino);
        abreJanela(3);
        // The wait makes sure rows beyond the first are there to click before anything is pressed.
        QTRY_VERIFY(m_w->DBGrid1->model() && m_w->DBGrid1->model()->rowCount() > 2);
        // Row 1 rather than 0, so the row taken differs from the one current by default.
        const QModelIndex celula = m_w->DBGrid1->model()->index(1, 0);
        QTest::mouseClick(m_w->DBGrid1->viewport(), Qt::LeftButton, {},
                          m_w->DBGrid1->visualRect(celula).center());
        QTRY_COMPARE(QApplication::focusWidget(), m_w->DBGrid1);
        for (int i = 0; i < descidas; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // The row expected current: 1 for the click plus one per Down, for example 3 after two.
        const int linha = 1 + descidas;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla),
                        shift ? Qt::ShiftModifier : Qt::NoModifier);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), destino);
        QCOMPARE(m_w->DBGrid1->currentIndex().row(), linha);
        // Product and price are only checked when the focus went to the quantity, the way the row
        // is taken for sending.
        if (destino == QLatin1String("EdtQtd")) {
            // The product and price the item will be sent with are the row's.
            const QString codigo = m_w->DBGrid1->model()->index(linha, 0).data().toString();
            QCOMPARE(m_w->ADOSPConsulta->asString(QStringLiteral("Código")), codigo);
            const double preco = m_w->ADOSPConsulta->asFloat(QStringLiteral("PRECO"));
            // The price field shows three places with a comma: a PRECO of 12.9 must read "12,900".
            QCOMPARE(m_w->EdtPreco->text(),
                     QString::number(preco, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')));
        }
    }

    // On the 1366 x 768 counter screen every column of the item grid shows its title and a
    // typical value whole, the description a usual product name (the column takes what the
    // others leave, so a wider screen shows longer ones).
    void itemGridReadableOnTheCounterScreen()
    {
        // showNormal first so a maximised window takes the new size; the width is waited on since
        // the resize may settle later.
        abreJanela(0);
        m_w->showNormal();
        m_w->resize(1366, 768);
        QTRY_COMPARE(m_w->width(), 1366);
        // One typical value per column, in column order, written into row 1 of the grid.
        const QStringList valores{
            QStringLiteral("123456"),    QStringLiteral("FIO FLEXÍVEL 2,5MM AZUL"),
            QStringLiteral("1.000,000"), QStringLiteral("1.234,56"),
            QStringLiteral("12.345,67"), QStringLiteral("PRG-1727"),
            QStringLiteral("10,00"),     QStringLiteral("Salvo")};
        m_w->SgDados->setRows(1, valores);
        QCoreApplication::processEvents();
        const QFontMetrics fm(m_w->SgDados->font());
        const QFontMetrics titulo(m_w->SgDados->horizontalHeader()->font());
        // Each column needs the wider of its title in the header font and its value plus one space
        // in the cell font; the failure message gives the column and both widths.
        for (int c = 0; c < valores.size(); ++c) {
            const int precisa = std::max(titulo.horizontalAdvance(m_w->SgDados->Cells(c, 0)),
                                         fm.horizontalAdvance(valores[c] + QLatin1Char(' ')));
            QVERIFY2(m_w->SgDados->ColWidths(c) >= precisa,
                     qPrintable(QStringLiteral("column %1 is %2 px for %3 px")
                                    .arg(c)
                                    .arg(m_w->SgDados->ColWidths(c))
                                    .arg(precisa)));
        }
    }

    // bloqueio goes into the session's vBloqEstqNegativo, antes is a quantity sent first, and
    // recusa is the available stock the refusal must show; the rows imply 40 units of product 4 in
    // stock.
    void limiteDeEstoque_data()
    {
        QTest::addColumn<int>("operacao");
        QTest::addColumn<QString>("bloqueio");
        QTest::addColumn<QString>("antes"); // quantity already in the grid
        QTest::addColumn<QString>("qtd");
        QTest::addColumn<QString>("recusa");
        // 41 over the 40 in stock is refused with 40,00.
        QTest::newRow("warranty out over stock") << 2 << "N"
                                                 << ""
                                                 << "41"
                                                 << "40,00";
        // With S the same 41 passes.
        QTest::newRow("warranty out, negative stock allowed") << 2 << "S"
                                                              << ""
                                                              << "41"
                                                              << "";
        QTest::newRow("scrap over stock") << 3 << "N"
                                          << ""
                                          << "41"
                                          << "40,00";
        QTest::newRow("scrap up to the stock") << 3 << "N"
                                               << ""
                                               << "40"
                                               << "";
        // 30 already in the grid plus 11 makes 41: refused, and only the 10,00 left is reported.
        QTest::newRow("rows already in the grid count") << 3 << "N"
                                                        << "30"
                                                        << "11"
                                                        << "10,00";
        // Operation 4 takes 41 with no stock check.
        QTest::newRow("return to supplier never checked") << 4 << "N"
                                                          << ""
                                                          << "41"
                                                          << "";
    }

    void limiteDeEstoque()
    {
        QFETCH(int, operacao);
        QFETCH(QString, bloqueio);
        QFETCH(QString, antes);
        QFETCH(QString, qtd);
        QFETCH(QString, recusa);
        abreJanela(operacao);
        // Set before anything is sent, so each send below reads it.
        Sessao().vBloqEstqNegativo = bloqueio;
        escolhe(QStringLiteral("4"));
        if (!antes.isEmpty())
            envia(antes, QStringLiteral("12,90"));
        // Counted after the earlier send, so an accepted item must add exactly one row to this
        // figure.
        const int linhas = m_w->SgDados->RowCount();
        envia(qtd, QStringLiteral("12,90"));
        if (recusa.isEmpty()) {
            QCOMPARE(textos(), QStringList());
            QCOMPARE(m_w->SgDados->RowCount(), linhas + 1);
        } else {
            // The message ends with a space after the amount; a refusal keeps the grid as it was
            // and clears the quantity to "0,000".
            QCOMPARE(textos(), QStringList{QStringLiteral("Quantidade disponível no estoque --> ") +
                                           recusa + QLatin1Char(' ')});
            QCOMPARE(m_w->SgDados->RowCount(), linhas);
            QCOMPARE(m_w->EdtQtd->text(), QStringLiteral("0,000"));
        }
    }

    void unidadeInteira_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<bool>("recusa");
        // The row names give product 4 as sold by the unit and 28 by the kilogram.
        QTest::newRow("unit") << "4" << true;
        QTest::newRow("kilogram") << "28" << false;
    }

    void unidadeInteira()
    {
        QFETCH(QString, produto);
        QFETCH(bool, recusa);
        abreJanela(2);
        escolhe(produto);
        m_w->EdtQtd->setText(QStringLiteral("2,5"));
        // The quantity's exit handler is called directly, without moving the focus; only the unit
        // product refuses 2,5.
        m_w->EdtQtdExit();
        const QStringList esperado{QStringLiteral("Incompatibilidade na quantidade digitada. Este "
                                                  "item não pode ser devolvido fracionado!")};
        QCOMPARE(textos(), recusa ? esperado : QStringList());
    }

    void remocaoRetiradaETotais()
    {
        // Operation 2, three items: 1 × 12,90 + 2 × 11,50 + 3 × 1,90 = 41,60 over 6 units, with no
        // discount, so subtotal and total agree.
        abreJanela(2);
        escolhe(QStringLiteral("4"));
        envia(QStringLiteral("1"), QStringLiteral("12,90"));
        escolhe(QStringLiteral("5"));
        envia(QStringLiteral("2"), QStringLiteral("11,50"));
        escolhe(QStringLiteral("17"));
        envia(QStringLiteral("3"), QStringLiteral("1,90"));
        QCOMPARE(textos(), QStringList());
        QCOMPARE(m_w->SgDados->RowCount(), 5); // always one free row below
        // Row 1 in column order: code, description, quantity with three places, unit price, line
        // total, reference, IPI and an empty Salvo.
        QCOMPARE(linha(1), (QStringList{"4", "CHAVE DE FENDA 1/4 X 6", "1,000", "12,90", "12,90",
                                        "CHF-14", "0,00", ""}));
        QCOMPARE(m_w->EdtTotal->text(), QStringLiteral("41,60"));
        QCOMPARE(m_w->EdtSubTotal->text(), QStringLiteral("41,60"));
        QCOMPARE(m_w->edtQtdTotal->text(), QStringLiteral("6,00"));
        // sgConsultaTipoArtigo sums per group: FERRAMENTAS holds products 4 and 5, 3 units and
        // 12,90 + 23,00 = 35,90; HIDRÁULICA holds product 17, 3 units and 5,70.
        TStringGrid *g = m_w->sgConsultaTipoArtigo;
        QCOMPARE(g->Rows(1), (QStringList{"1", "FERRAMENTAS", "3,00", "35,90"}));
        QCOMPARE(g->Rows(2), (QStringList{"3", "HIDRÁULICA", "3,00", "5,70"}));
        QCOMPARE(g->RowCount(), 4);

        // Leaving the grid rewrites the quantity with two places, "1,000" becoming "1,00".
        m_w->SgDadosExit();
        QCOMPARE(m_w->SgDados->Cells(2, 1), QStringLiteral("1,00"));

        // An unsaved row goes, the rows below move up.
        m_w->SgDados->setRow(1);
        m_w->SgDados->setCol(0);
        // The confirmation is recorded and, since the row goes, answered yes; without product 4, 2
        // × 11,50 + 3 × 1,90 = 28,70 over 5 units, and FERRAMENTAS drops to 2 units and 23,00.
        m_w->SgDadosDblClick();
        QCOMPARE(textos(), QStringList{QStringLiteral("Deseja excluir esta linha?")});
        QCOMPARE(m_w->SgDados->Cells(0, 1), QStringLiteral("5"));
        QCOMPARE(m_w->SgDados->Cells(0, 2), QStringLiteral("17"));
        QCOMPARE(m_w->SgDados->Cells(0, 3), QString());
        QCOMPARE(m_w->SgDados->RowCount(), 5);
        QCOMPARE(m_w->EdtTotal->text(), QStringLiteral("28,70"));
        QCOMPARE(m_w->edtQtdTotal->text(), QStringLiteral("5,00"));
        QCOMPARE(g->Rows(1), (QStringList{"1", "FERRAMENTAS", "2,00", "23,00"}));

        // The empty "Salvo" cell of an unsaved row: nothing.
        m_w->SgDados->setRow(2);
        m_w->SgDados->setCol(7);
        // Column 7 of an unsaved row is empty; a double-click there leaves rows and totals as they
        // were.
        m_w->SgDadosDblClick();
        QCOMPARE(m_w->SgDados->Cells(0, 2), QStringLiteral("17"));
        QCOMPARE(m_w->EdtTotal->text(), QStringLiteral("28,70"));

        // A saved row is withdrawn and stays; a second double-click changes nothing.
        m_w->SgDados->setCells(7, 1, QStringLiteral("Salvo"));
        for (int vez = 0; vez < 2; ++vez) {
            m_w->SgDados->setRow(1);
            m_w->SgDados->setCol(0);
            // A saved row stays in place: its description becomes ITEM EXCLUIDO and Salvo is
            // cleared. Its 23,00 and 2 units leave the totals (28,70 − 23,00 = 5,70, 3 units) and
            // FERRAMENTAS leaves the summary; the second pass expects the same figures, so nothing
            // is subtracted twice.
            m_w->SgDadosDblClick();
            QCOMPARE(m_w->SgDados->Cells(0, 1), QStringLiteral("5"));
            QCOMPARE(m_w->SgDados->Cells(1, 1), QStringLiteral("ITEM EXCLUIDO"));
            QCOMPARE(m_w->SgDados->Cells(7, 1), QString());
            QCOMPARE(m_w->EdtTotal->text(), QStringLiteral("5,70"));
            QCOMPARE(m_w->edtQtdTotal->text(), QStringLiteral("3,00"));
            QCOMPARE(g->Rows(1), (QStringList{"3", "HIDRÁULICA", "3,00", "5,70"}));
            QCOMPARE(g->RowCount(), 3);
        }
    }

    void textoQueNaoENumeroDeixaAGrade_data()
    {
        QTest::addColumn<int>("operacao");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("preco");
        // Operation 0 with an empty customer code, or operation 2 with a price that is not a
        // number.
        QTest::newRow("return without a customer code") << 0 << ""
                                                        << "";
        QTest::newRow("price that is not a number") << 2 << "101"
                                                    << "12,9x";
    }

    void textoQueNaoENumeroDeixaAGrade()
    {
        QFETCH(int, operacao);
        QFETCH(QString, cliente);
        QFETCH(QString, preco);
        abreJanela(operacao);
        if (operacao == 0)
            carregaVenda();
        else
            escolhe(QStringLiteral("4"));
        // Set after the sale is loaded, so the empty value of the first row replaces the 101 typed
        // there.
        m_w->EdtCdCliente->setText(cliente);
        m_w->EdtQtd->setText(QStringLiteral("1"));
        if (!preco.isEmpty())
            m_w->EdtPreco->setText(preco);
        // Through the price field's exit, as the user leaves it: the error reaches the
        // application's box.
        m_w->EdtPreco->setFocus();
        // Moving from price to IPI fires the price's exit; processEvents lets the focus change and
        // its handler run before the checks.
        m_w->EdtIpi->setFocus();
        QCoreApplication::processEvents();
        // Exactly one error is recorded and nothing is sent: only the title row and the free row
        // remain, and the total stays 0,00.
        QCOMPARE(textos().size(), 1);
        QCOMPARE(dlg()->mostradas.first().tipo, TipoMensagem::Erro);
        QVERIFY(dlg()->mostradas.first().texto.contains(QStringLiteral("não é um valor")));
        QCOMPARE(m_w->SgDados->RowCount(), 2);
        QCOMPARE(m_w->SgDados->Cells(0, 1), QString());
        QCOMPARE(m_w->EdtTotal->text(), QStringLiteral("0,00"));
    }

    void descontoTotal()
    {
        abreJanela(2);
        escolhe(QStringLiteral("4"));
        // 10 × 10,00 = 100,00.
        envia(QStringLiteral("10"), QStringLiteral("10,00"));
        QCOMPARE(m_w->EdtTotal->text(), QStringLiteral("100,00"));
        // BtnAprazoClick brings up the discount field with the focus in it.
        m_w->BtnAprazoClick();
        QVERIFY(m_w->EdtDesconto->hasFocus());
        // Shown with its caption on the totals' line, not over the header.
        QVERIFY(m_w->LblDesconto->isVisible());
        QCOMPARE(m_w->LblDesconto->buddy(), m_w->EdtDesconto);
        // Within 4 pixels vertically of the subtotal, so on the same line.
        QVERIFY(qAbs(m_w->EdtDesconto->geometry().center().y() -
                     m_w->EdtSubTotal->geometry().center().y()) < 4);
        // The subtotal is editable while the discount is shown.
        QVERIFY(m_w->EdtSubTotal->isEnabled() && !m_w->EdtSubTotal->isReadOnly());
        m_w->EdtDesconto->setText(QStringLiteral("5"));
        // 5 on 100,00 gives a subtotal of 95,00.
        m_w->EdtDescontoExit();
        QCOMPARE(m_w->EdtSubTotal->text(), QStringLiteral("95,00"));
        m_w->EdtSubTotal->setText(QStringLiteral("92"));
        // The other way round, a subtotal of 92 from 100,00 gives a discount of 8, shown with five
        // places.
        m_w->EdtSubTotalExit();
        QCOMPARE(m_w->EdtDesconto->text(), QStringLiteral("8,00000"));
        // Neither figure is above the limit, so no release was asked for.
        QCOMPARE(dlg()->mostradas.size(), 0);

        // Above the store's limit (10 %) the supervisor dialog stops it; Esc undoes it.
        bool abriu = false;
        // EdtDescontoExit blocks in the modal supervisor dialog, so the check is queued on a zero
        // timer that fires from that dialog's event loop; it presses Esc in the user field and
        // abriu proves it ran.
        QTimer::singleShot(0, this, [&abriu] {
            QWidget *d = QApplication::activeModalWidget();
            QVERIFY(d);
            abriu = true;
            QWidget *usuario = d->findChild<QWidget *>(QStringLiteral("EdtUsuario"));
            QVERIFY(usuario);
            QTest::keyClick(usuario, Qt::Key_Escape);
        });
        m_w->EdtDesconto->setText(QStringLiteral("20"));
        m_w->EdtDescontoExit();
        QVERIFY(abriu);
        QCOMPARE(Sessao().vMotivoLiberacao.texto(), QStringLiteral("6"));
        // Refused, the discount returns to 0,00 and both totals to 100,00.
        QCOMPARE(m_w->EdtDesconto->text(), QStringLiteral("0,00"));
        QCOMPARE(m_w->EdtSubTotal->text(), QStringLiteral("100,00"));
        QCOMPARE(m_w->EdtTotal->text(), QStringLiteral("100,00"));

        // Cleared, the discount is at rest again.
        m_w->BtnCancelarClick();
        QVERIFY(!m_w->EdtDesconto->isVisible());
        QVERIFY(!m_w->LblDesconto->isVisible());
        QVERIFY(!m_w->EdtSubTotal->isEnabled() || m_w->EdtSubTotal->isReadOnly());
    }
};

TREVALIA_TEST_MAIN(TstItens)
#include "tst_itens.moc"
