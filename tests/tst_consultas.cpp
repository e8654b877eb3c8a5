// The workstation's side queries: the outgoing movements window, the product cost rows and
// window, the purchase picker, the purchase-order statement and the menu entries.
#include "Teste.h"

#include "PostoDeTeste.h"
#include "common/Teclado.h"
#include "screens/ConsultaCompas.h"
#include "screens/FrmSaida.h"
#include "screens/cdConsultaProduto.h"
#include "workstation/ProcedureConsulta.h"

#include <QAbstractItemModel>
#include <sqlite3.h>

using namespace trevalia;
using namespace teste;

namespace {

// Callback handed to sqlite3_trace_v2: the second argument is the context pointer given when the
// trace was set, here an int, and it is raised by one for each statement the trace reports.
// Returning 0 is what the trace interface expects from the callback.
int contaComandos(unsigned, void *contador, void *, void *)
{
    ++*static_cast<int *>(contador);
    return 0;
}

} // namespace

// Each test runs on a fresh copy of the model store, built once in initTestCase and copied by
// init, with a new PostoDeTeste opened on that copy. A change one test makes to the data therefore
// never reaches the next test.
class TstConsultas : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the model store, built once. init copies it over loja.db before every test.
    QString m_modelo;
    // The workstation under test. init creates it and cleanup destroys it.
    std::unique_ptr<PostoDeTeste> p;

    // Returns the first visible TFrmRelSaida among the top-level widgets, or null when none is
    // shown. Callers check the result with QVERIFY before using it.
    static TFrmRelSaida *janelaSaidas()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *j = qobject_cast<TFrmRelSaida *>(w); j && j->isVisible())
                return j;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both store files live in this temporary folder, so it must exist before the model store
        // is built.
        QVERIFY(m_dir.isValid());
        m_modelo = criaLojaModelo(m_dir);
    }

    void init()
    {
        const QString loja = m_dir.filePath(QStringLiteral("loja.db"));
        // Copying the model over the previous test's file resets the store to its initial rows.
        copiaLoja(m_modelo, loja);
        p = std::make_unique<PostoDeTeste>(m_dir.path(), loja);
    }

    void cleanup()
    {
        // The hook is cleared before the workstation goes. outgoingWindowChoice installs a lambda
        // that captures a local list by reference, and that lambda must not outlive the test.
        TFrmRelEntSai::defineApresentacao(nullptr);
        p.reset();
    }

    // The main window is disabled while the outgoing movements window is open and enabled
    // again however it closes.
    void outgoingWindowGivesTheMainWindowBack_data()
    {
        // Each row names one way of closing the window. Every row must end with the main window
        // enabled again.
        QTest::addColumn<QString>("como");
        QTest::newRow("Sair button") << "sair";
        QTest::newRow("Esc in the search text") << "esc-texto";
        QTest::newRow("Esc in the last day") << "esc-data";
        QTest::newRow("window's close box") << "fechar";
    }

    void outgoingWindowGivesTheMainWindowBack()
    {
        QFETCH(QString, como);
        // Triggering Cancelaraprvenda1 opens the outgoing movements window, as the title check
        // below confirms.
        p->w->Cancelaraprvenda1->trigger();
        // A QPointer turns null once the window is deleted, which is what the check after the
        // close relies on.
        QPointer<TFrmRelSaida> j = janelaSaidas();
        QVERIFY(j);
        QVERIFY(!p->w->isEnabled());
        QCOMPARE(j->windowTitle(), QStringLiteral("Relatório de Saídas Analítico"));
        if (como == QLatin1String("sair"))
            j->BitBtn2->click();
        else if (como == QLatin1String("esc-texto"))
            QTest::keyClick(j->EdtConsulta, Qt::Key_Escape);
        else if (como == QLatin1String("esc-data"))
            QTest::keyClick(j->DTfinal, Qt::Key_Escape);
        else
            j->close();
        // Runs pending deleteLater calls now. Without this the closed window would still exist,
        // and the QPointer would not yet be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!j);
        QVERIFY(p->w->isEnabled());
    }

    // The report is asked for the product current in the search (none when the search found
    // nothing), the customer by the code of the entry chosen (names repeat), and the period.
    void outgoingWindowChoice()
    {
        // A second customer named like customer 100.
        for (const char *sql :
             {"insert into Pessoa (cdPessoa,nmPessoa,Ser,dsAtivo,Existir) values "
              "(9001,'ANA PAULA FERREIRA','C','S','F')",
              "insert into P_Fisica (cdPessoa,dsCpf) values (9001,'11144477735')",
              "insert into Endereco (cdPessoa,cdEndereco,nmLogradouro) values (9001,1,'RUA B')",
              "insert into Cliente (cdPessoa,cdCodigo) values (9001,1)"})
            p->executa(QString::fromUtf8(sql));
        // Gets one entry each time the report would be presented. The hook replaces the real
        // presentation, so BitBtn1 only records the request here; only the count of entries is
        // checked.
        QList<FiltroSaidas> pedidos;
        TFrmRelEntSai::defineApresentacao(
            [&pedidos](const TFrmRelEntSai &) { pedidos << FiltroSaidas{}; });
        auto *j = abreRelatorioSaidas(p->w.get());
        // The window opens on the all-customers entry, with no customer code filled in.
        QCOMPARE(j->CbxCliente->currentText(), TFrmRelSaida::kTodos);
        QVERIFY(j->EdtCdCliente->text().isEmpty());

        // Collects the code stored with every combo entry that shows customer 100's name. Two
        // codes under one text show that the combo keeps customers apart by code, not by name.
        QList<qint64> codigos;
        for (int i = 0; i < j->CbxCliente->count(); ++i)
            if (j->CbxCliente->itemText(i) == QLatin1String("ANA PAULA FERREIRA"))
                codigos << j->CbxCliente->itemData(i).toLongLong();
        // Sorted because the test does not check the order of the combo entries.
        std::sort(codigos.begin(), codigos.end());
        QCOMPARE(codigos, (QList<qint64>{100, 9001}));
        const int segunda = j->CbxCliente->findData(qint64(9001));
        j->CbxCliente->setCurrentIndex(segunda);
        // The change handler is called directly after moving the selection. It copies the chosen
        // entry's code into EdtCdCliente and into the filter.
        j->CbxClienteChange(segunda);
        QCOMPARE(j->EdtCdCliente->text(), QStringLiteral("9001"));
        QCOMPARE(j->filtro().cdCliente, 9001);
        const int todos = j->CbxCliente->findText(TFrmRelSaida::kTodos);
        // The all-customers entry maps to cdCliente 0, meaning no customer filter.
        j->CbxClienteChange(todos);
        QCOMPARE(j->filtro().cdCliente, 0);

        j->RadioGroup1->setItemIndex(0); // code
        j->EdtConsulta->setText(QStringLiteral("20"));
        // A search that finds product 20 makes it the current product, and the filter asks for it.
        QCOMPARE(j->produtoAtual(), QStringLiteral("20"));
        QCOMPARE(j->filtro().cdProduto, 20);
        j->EdtConsulta->setText(QStringLiteral("999999"));
        // A code that matches no product lists 0 rows, and the filter's product falls back to 0.
        QCOMPARE(j->LblListados->text(), QStringLiteral("Listados--> 0"));
        QCOMPARE(j->filtro().cdProduto, 0);

        // The filter's period is read straight from the two date pickers.
        j->DTinicial->setDate(QDate(2024, 1, 1));
        j->DTfinal->setDate(QDate(2024, 1, 31));
        QCOMPARE(j->filtro().inicio, QDate(2024, 1, 1));
        QCOMPARE(j->filtro().fim, QDate(2024, 1, 31));
        // BitBtn1 runs the report, which reaches the presentation hook exactly once.
        j->BitBtn1->click();
        QCOMPARE(pedidos.size(), 1);
        j->close();
    }

    // Leaving the code field shows that customer's name, or clears the name when unknown.
    void outgoingWindowCustomerCode_data()
    {
        // Rows give the code typed and the text the combo must show afterwards. An unknown code
        // and an empty field both leave the combo text empty.
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("known") << "100"
                               << "ANA PAULA FERREIRA";
        QTest::newRow("unknown") << "424242"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void outgoingWindowCustomerCode()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        auto *j = abreRelatorioSaidas(p->w.get());
        j->EdtCdCliente->setText(codigo);
        // Called directly, as leaving the field would call it.
        j->EdtCdClienteExit();
        QCOMPARE(j->CbxCliente->currentText(), nome);
        j->close();
    }

    // "Descrição Contendo" asks for a detail text to look for too; asked twice with no answer
    // the label hides again.
    void detailTextLabelToggles()
    {
        auto *j = abreRelatorioSaidas(p->w.get());
        (*p->dlg)->digita(QString());
        // Item 5 is the "Descrição Contendo" search. The first time it is chosen the label appears
        // with kRotuloDetalhe, even though the answer queued just before is empty.
        j->RadioGroup1->setItemIndex(5);
        QVERIFY(!j->LblEspecificacao->isHidden());
        QCOMPARE(j->LblEspecificacao->text(), kRotuloDetalhe);
        j->RadioGroup1->setItemIndex(1);
        (*p->dlg)->digita(QString());
        // Coming back to item 5 with a second empty answer hides the label again.
        j->RadioGroup1->setItemIndex(5);
        QVERIFY(j->LblEspecificacao->isHidden());
        j->close();
    }

    void costRows_data()
    {
        // QVariant columns let a null stand for a rate that is not set, or for no product at all.
        QTest::addColumn<QVariant>("compra");
        QTest::addColumn<QVariant>("ipi");
        QTest::addColumn<QVariant>("icms");
        QTest::addColumn<QVariant>("frete");
        QTest::addColumn<QStringList>("linhas");
        const QVariant nulo;
        // Each rate is a percentage of the purchase price. For example 1234,50 × 10% = 123,45; ×
        // 18% = 222,21; × 2% = 24,69. The total is 1234,50 + 123,45 + 222,21 + 24,69 = 1604,85.
        // The purchase row uses a thousands separator; the total row does not.
        QTest::newRow("rates of every kind")
            << QVariant(1234.50) << QVariant(10.0) << QVariant(18.0) << QVariant(2.0)
            << QStringList{"1.234,50", "123,45", "222,21", "24,69", "1604,85"};
        // Null rates count as zero, so the total equals the purchase price.
        QTest::newRow("rates not set") << QVariant(99.9) << nulo << nulo << nulo
                                       << QStringList{"99,90", "0,00", "0,00", "0,00", "99,90"};
        // With no purchase price every row reads 0,00.
        QTest::newRow("no product")
            << nulo << nulo << nulo << nulo << QStringList{"0,00", "0,00", "0,00", "0,00", "0,00"};
        // Each amount is rounded before the total adds it: 0.335 + 0.335 shows 0,68, not 0,67.
        QTest::newRow("rounded as shown")
            << QVariant(3.35) << QVariant(10.0) << QVariant(10.0) << QVariant(0.0)
            << QStringList{"3,35", "0,34", "0,34", "0,00", "4,03"};
    }

    void costRows()
    {
        QFETCH(QVariant, compra);
        QFETCH(QVariant, ipi);
        QFETCH(QVariant, icms);
        QFETCH(QVariant, frete);
        QFETCH(QStringList, linhas);
        // calculaCusto turns the four raw values into the display texts of the five cost rows.
        const LinhasCusto c = calculaCusto(compra, ipi, icms, frete);
        QCOMPARE((QStringList{c.compra, c.ipi, c.icms, c.frete, c.total}), linhas);
    }

    // The cost window of the current product reads its purchase data; with no product it runs
    // nothing. Closing it gives back the keyboard mode it found.
    void costWindow_data()
    {
        // Rows give the product code, the keyboard mode set before the window opens, and the total
        // the window must show.
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("enterComoTab");
        QTest::addColumn<QString>("total");
        QTest::newRow("product, Enter as Tab") << "20" << true << "1604,85";
        QTest::newRow("product, Enter as Enter") << "20" << false << "1604,85";
        QTest::newRow("no product") << "" << true << "0,00";
    }

    void costWindow()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, enterComoTab);
        QFETCH(QString, total);
        // Gives product 20 the same figures as the first costRows row, so its total is 1604,85.
        p->executa(QStringLiteral("update Produto set vlCompra = 1234.5, nrIpi = 10, nrIcms = 18, "
                                  "nrFrete = 2 where cdProduto = 20"));
        // Sets the keyboard mode the window finds when it opens: Enter as Tab on or off.
        if (enterComoTab)
            ProcessaMsg();
        else
            NaoProcessaMsg();
        // The raw sqlite3 handle of the workstation's connection, so every statement can be
        // traced.
        auto *db = static_cast<sqlite3 *>(p->modulo->Conexao.sqliteHandle());
        int comandos = 0;
        // Statements are counted only while the window opens. The trace is removed right after, so
        // the callback never writes to the local counter once it is gone.
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, contaComandos, &comandos);
        LinhaProduto produto;
        produto.codigo = codigo;
        QPointer<TFrmConsultaProduto> j = abreConsultaProduto(produto, p->w.get());
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        // With a product at least one statement runs; with an empty code none does.
        QCOMPARE(comandos > 0, !codigo.isEmpty());
        QCOMPARE(j->LblTotal->text(), total);
        // While the window is open, Enter as Tab is off whatever mode it found.
        QVERIFY(!enterComoTabAtivo());
        QCOMPARE(Sessao().vRetornoConsulta, QLatin1Char('N'));
        // Esc closes the window, which puts back the keyboard mode it found.
        QTest::keyClick(j, Qt::Key_Escape);
        QCOMPARE(enterComoTabAtivo(), enterComoTab);
        // Leaves Enter as Tab on for the tests that follow, whatever this row set.
        ProcessaMsg();
    }

    // Purchases of the product in the last 730 days, oldest first: 729 days ago is listed, 731
    // is not; services and cancelled items are left out; today's with a time is listed.
    void purchasePicker()
    {
        // A fixed day is passed to the dialog, so the ages of the purchases do not depend on the
        // clock.
        const QDate hoje(2025, 6, 30);
        // Returns the ISO date a number of days before the fixed day. For example dia(0) is
        // "2025-06-30" and dia(1) is "2025-06-29".
        const auto dia = [&hoje](int atras) {
            return hoje.addDays(-atras).toString(Qt::ISODate);
        };
        // Group 90 holds services. Product 900 belongs to it, while product 901 is in group 1.
        p->executa(QStringLiteral("insert into Grupo (cdGrupo,nmGrupo) values (90,'Serviços')"));
        p->executa(QStringLiteral("insert into Produto (cdProduto,nmProduto,cdGrupo) values "
                                  "(900,'MAO DE OBRA',90),(901,'TORNEIRA',1)"));
        // One purchase to insert. hora is appended to the date text, and a null cancelado writes
        // NULL into dsCancelado.
        struct Compra
        {
            const char *numero;
            int produto, dias;
            const char *hora, *cancelado;
        };
        // Listed out of date order on purpose, so the expected list shows that the dialog sorts by
        // date. NF730 is expected in the list, so the 730-day limit is inclusive.
        const Compra compras[] = {
            {"NF729", 901, 729, "", nullptr}, {"NF731", 901, 731, "", nullptr},
            {"NF730", 901, 730, "", nullptr}, {"NFSERV", 900, 10, "", nullptr},
            {"NFCANC", 901, 10, "", "S"},     {"NFHOJE", 901, 0, " 17:45:00", nullptr}};
        // Item codes start at 5001, because the counter is raised before each use.
        int item = 5000;
        for (const Compra &c : compras) {
            // The movement header, with status 'C' and supplier 200. For NFHOJE the time is
            // appended, giving "2025-06-30 17:45:00".
            p->executa(QStringLiteral("insert into Lancto (dsLancamento,cdPessoa,dsStatus,"
                                      "dtEmissao) values ('%1',200,'C','%2%3')")
                           .arg(QLatin1String(c.numero), dia(c.dias), QLatin1String(c.hora)));
            // One item line per movement. Net price 9.5, gross price 10.25 and IPI rate 5 let the
            // final checks show which of them the picker copies.
            p->executa(QStringLiteral("insert into IteLcto (dsLancamento,cdPessoa,dsStatus,"
                                      "cdIteLcto,cdProduto,nrQtd,vlUnitario,vlUnitario_Bruto,"
                                      "nrAliquotaIPI,dsCancelado) values ('%1',200,'C',%2,%3,1,"
                                      "9.5,10.25,5,%4)")
                           .arg(QLatin1String(c.numero))
                           .arg(++item)
                           .arg(c.produto)
                           .arg(c.cancelado ? QStringLiteral("'S'") : QStringLiteral("NULL")));
            if (c.produto == 900) // the same invoice's service line on another product
                continue;
        }
        // NFSERV gets a second line, again on product 900. It still has no line of product 901, so
        // it stays out of the list.
        p->executa(QStringLiteral("insert into IteLcto (dsLancamento,cdPessoa,dsStatus,cdIteLcto,"
                                  "cdProduto,nrQtd,vlUnitario,vlUnitario_Bruto) values "
                                  "('NFSERV',200,'C',6000,900,1,1,1)"));
        // The picker for product 901, counting days back from the fixed day.
        TFrmConsultaCompras j(p->w.get(), 901, hoje);
        QStringList listadas;
        QAbstractItemModel *m = j.DBGrid1->model();
        // Column 0 of the grid holds the invoice number.
        for (int r = 0; r < m->rowCount(); ++r)
            listadas << m->index(r, 0).data().toString();
        // Oldest first. NF731 is past the limit, NFSERV has no line of the product, and NFCANC's
        // only line is cancelled.
        QCOMPARE(listadas, (QStringList{"NF730", "NF729", "NFHOJE"}));

        // Row 1 is NF729.
        j.DBGrid1->setCurrentIndex(m->index(1, 0));
        // Return in the grid accepts the dialog. It copies the chosen line's IPI rate and gross
        // price, not the net price, into the main window's fields.
        QTest::keyClick(j.DBGrid1, Qt::Key_Return);
        QCOMPARE(j.result(), int(QDialog::Accepted));
        QCOMPARE(p->w->EdtIpi->text(), QStringLiteral("5,00"));
        QCOMPARE(p->w->EdtPreco->text(), QStringLiteral("10,25"));
        // The supplier's name is cut to its first 15 characters, as the observation text embeds
        // it.
        const QString fornecedor = p->valor(QStringLiteral("select nmPessoa from Pessoa where "
                                                           "cdPessoa = 200"))
                                       .toString()
                                       .left(15);
        // Expected observation form: the invoice number, then the issue date as dd/MM/yyyy, then
        // the shortened supplier name.
        QCOMPARE(p->w->EdtObs->text(),
                 QStringLiteral("NF: NF729 Em: %1 Forn: %2")
                     .arg(hoje.addDays(-729).toString(QStringLiteral("dd/MM/yyyy")), fornecedor));
    }

    // Ctrl+F9 reads the current product's purchase orders and shows nothing.
    void purchaseOrders()
    {
        p->w->RgOpcoes->setItemIndex(3); // scrap searches the catalogue
        p->w->RadioGroup1->setItemIndex(0);
        // Searches product 21 by code, as item 0 of RadioGroup1 selects.
        p->w->EdtConsulta->setText(QStringLiteral("21"));
        p->w->Consultapedidodecompra1->trigger();
        // After the action the purchase-order query exists and is open, holding the one order of
        // product 21.
        QVERIFY(p->w->ADOQryPedidoCompra && p->w->ADOQryPedidoCompra->isOpen());
        QCOMPARE(p->w->ADOQryPedidoCompra->recordCount(), 1);
        QCOMPARE(p->w->ADOQryPedidoCompra->asString(QStringLiteral("dsReferForn")),
                 QStringLiteral("VR18-TG"));
        // No text was shown to the user.
        QVERIFY(p->textos().isEmpty());
    }

    // Ctrl+T shows and hides the per-group sums in MARVI only.
    void articleTypesOnlyForMarvi_data()
    {
        // Rows give the installation name in the session and whether the action must flip the
        // panel's visibility.
        QTest::addColumn<QString>("instalacao");
        QTest::addColumn<bool>("alterna");
        QTest::newRow("MARVI") << "MARVI" << true;
        QTest::newRow("marvi as stored in lower case") << "marvi" << true;
        QTest::newRow("another installation") << "KORALINDA" << false;
    }

    void articleTypesOnlyForMarvi()
    {
        QFETCH(QString, instalacao);
        QFETCH(bool, alterna);
        // Set before the action runs. The lower-case row also flips the panel, so the name is
        // compared without regard to case.
        Sessao().vInstalacao = instalacao;
        // Visibility is taken relative to the main window, so it does not matter whether the main
        // window itself is shown.
        const bool antes = p->w->sgConsultaTipoArtigo->isVisibleTo(p->w.get());
        p->w->Consultartiposdosartigos1Click();
        // The panel's visibility must change exactly when the row expects it to.
        QCOMPARE(p->w->sgConsultaTipoArtigo->isVisibleTo(p->w.get()) != antes, alterna);
    }
};

TREVALIA_TEST_MAIN(TstConsultas)
#include "tst_consultas.moc"
