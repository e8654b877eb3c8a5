// Posting an operation: the rows it writes, changes of stored movements, numbering, and that a
// posting is all or nothing, also with several workstations and when one dies half-way.
#include "Teste.h"

#include "JanelaDeTeste.h"
#include "PostoDeTeste.h"
#include "app/Application.h"
#include "app/PedeSenh.h"
#include "common/Teclado.h"
#include "screens/CancelamentoVenda.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <csignal>

using namespace trevalia;
using namespace ::teste;

namespace {

// The message shown when a posting fails. Tests look for it in the collected dialog texts: its
// absence means the posting went through, and its presence means it was refused.
const QString kFalha =
    QStringLiteral("Não foi possivel salvar os dados. Já existe um lançamento com este número!");
// Environment variable that turns this executable into a posting child. Its value is mode, store
// path, number of postings and workstation folder, joined by '|'. Without it filhoPosta skips.
const char *const kVarFilho = "TREVALIA_FILHO_GRAVACAO";

// Ends the child with its verdict: QTest's own result is of no use to the parent.
[[noreturn]] void terminaFilho(int codigo)
{
    // std::_Exit neither flushes stdio buffers nor runs destructors or QTest's own reporting.
    // Anything printed must be flushed here or it is lost.
    fflush(stdout);
    std::_Exit(codigo);
}

} // namespace

// Every test works on a copy of one template store in a temporary folder. Child processes started
// from this same executable open that same store file.
class TstGravacao : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the template store built once in initTestCase. Each test copies it over the working
    // store, so tests never see each other's rows.
    QString m_modelo;
    // Created lazily by posto() and dropped in cleanup. Within one test every posto() call shares
    // a single workstation.
    std::unique_ptr<PostoDeTeste> m_posto;

    // The store file shared by the parent, its children and the extra connections opened in the
    // locking tests.
    QString loja() const { return m_dir.filePath(QStringLiteral("loja.db")); }

    // The first call in a test replaces the store with a fresh copy of the template and only then
    // opens the workstation. Tests that build their own PostoDeTeste call copiaLoja themselves
    // instead.
    PostoDeTeste &posto()
    {
        if (!m_posto) {
            copiaLoja(m_modelo, loja());
            m_posto = std::make_unique<PostoDeTeste>(m_dir.path(), loja());
        }
        return *m_posto;
    }

    // A return of three items of sale 000101's customer, with the credit box ticked.
    void preparaDevolucao(PostoDeTeste &p, const QString &numero = QStringLiteral("000101"))
    {
        // Header arguments are the number, customer code, customer name, total, the credit box and
        // the observation.
        p.operacao(0);
        p.cabecalho(numero, 100, QStringLiteral("ANA PAULA FERREIRA"), QStringLiteral("112,30"),
                    true, QStringLiteral("DEFEITO NA EMBALAGEM"));
        // Columns are code, description, quantity, unit price, reference, IPI rate and a state. An
        // IPI rate of 10,00 on an 11,00 unit is stored as 1.10 of IPI in the test below.
        p.itens({{"1", "ALICATE UNIVERSAL 8 POL", "2,000", "39,90", "ALU-8", "0,00", ""},
                 {"5", "CHAVE PHILLIPS 3/16 X 4", "3,000", "11,00", "CHP-316", "10,00", ""},
                 {"9", "LÂMPADA LED 9W BIVOLT", "0,500", "0,00", "LED-9", "0,00", ""}});
    }

    // On a numbering installation: the operation's number of the series, sale 000101 loaded
    // through the "..." button, and qtd of its product 5 sent to the grid as at the counter.
    void itemDaVendaPeloBotao(PostoDeTeste &p, int operacao, const QString &qtd)
    {
        p.operacao(operacao);
        // Clears the screen first, so nothing left from a previous posting mixes with the loaded
        // sale.
        p.w->Limpar_Tela();
        (*p.dlg)->digita(QStringLiteral("000101"));
        p.w->BtnLocalizarClick();
        // Customer 100 on screen shows that sale 000101 was found and loaded.
        QCOMPARE(p.w->EdtCdCliente->text(), QStringLiteral("100"));
        p.w->RadioGroup1->setItemIndex(0);
        p.w->EdtConsulta->setText(QStringLiteral("5"));
        // Checks that the search text moved the query onto product 5 before its price is taken.
        QCOMPARE(p.w->ADOSPConsulta->asString(QStringLiteral("Código")), QStringLiteral("5"));
        p.w->BtnMdPrimeiroClick(); // the sold price
        // The quantity goes in after the price. The limit against the sale is checked only when
        // the item is sent to the grid.
        p.w->EdtQtd->setText(qtd);
        p.w->EnviaProdutos();
    }

    // The child runs this very test binary, restricted to the filhoPosta function.
    QString filho() const { return QCoreApplication::applicationFilePath(); }

    // The process is parented to this object, so cleanup can find it with findChildren and kill it
    // even if the test stopped early.
    QProcess *iniciaFilho(const QString &modo, int postagens, const QString &pasta)
    {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(
            QLatin1String(kVarFilho),
            QStringList{modo, loja(), QString::number(postagens), pasta}.join(QLatin1Char('|')));
        // The offscreen platform lets the child build its windows without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        // The child's stderr goes straight to the parent's, so its failure lines show up in the
        // test log. Its stdout stays readable, which is where the "PAUSA" marker arrives.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The argument names the single test function the child runs.
        p->start(filho(), {QStringLiteral("filhoPosta")});
        return p;
    }

private Q_SLOTS:
    // The template is built once per run; each test only copies it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_modelo = ::teste::criaLojaModelo(m_dir);
    }

    // A child may still be running, for example the paused one, so it is killed and given up to 10
    // s before being deleted.
    void cleanup()
    {
        for (QProcess *pr : findChildren<QProcess *>()) {
            pr->kill();
            pr->waitForFinished(10000);
            delete pr;
        }
        // Statement hooks that throw must not reach the next test.
        data::Connection::setStatementHook(nullptr);
        // Dropping the workstation makes the next posto() recopy the template.
        m_posto.reset();
    }

    // The F11 discount goes back to rest (hidden, the subtotal read-only) whenever the screen
    // is cleared: after a posting, a reprint left at the supervisor dialog, a cancel.
    void discountAtRestOnceTheScreenIsCleared_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("posting") << "posting";
        QTest::newRow("reprint") << "reprint";
        QTest::newRow("cancel") << "cancel";
    }
    void discountAtRestOnceTheScreenIsCleared()
    {
        QFETCH(QString, como);
        PostoDeTeste &p = posto();
        preparaDevolucao(p);
        // The credit/instalment button shows the discount and opens the subtotal. That is the
        // working state asserted here, and the final checks must see it reverted.
        p.w->BtnAprazoClick();
        QVERIFY(!p.w->EdtDesconto->isHidden() && !p.w->LblDesconto->isHidden());
        QVERIFY(p.w->EdtSubTotal->isEnabled() && !p.w->EdtSubTotal->isReadOnly());
        if (como == QLatin1String("posting")) {
            p.w->BtnConfirmarClick();
            // One stored 'G' movement shows the posting really happened before the screen was
            // cleared.
            QCOMPARE(p.conta(QStringLiteral("select count(*) from Lancto where dsStatus = 'G'")),
                     1);
        } else if (como == QLatin1String("reprint")) {
            // The supervisor dialog is left with Esc in its user field.
            trevalia::teste::quandoAbrir<TFrmCancelamentoVenda>(
                [](TFrmCancelamentoVenda *d) { QTest::keyClick(d->EdtUsuario, Qt::Key_Escape); });
            p.w->btnReimprimirClick();
            // Leaving the supervisor dialog keeps the screen on operation 0.
            QCOMPARE(p.w->RgOpcoes->ItemIndex(), 0);
        } else {
            p.w->BtnCancelarClick();
        }
        QVERIFY(p.w->EdtDesconto->isHidden() && p.w->LblDesconto->isHidden());
        // Either a disabled or a read-only subtotal counts as at rest.
        QVERIFY(!p.w->EdtSubTotal->isEnabled() || p.w->EdtSubTotal->isReadOnly());
    }

    // After a posting the operation's people list is read again: the next document sees a
    // street or a deactivation another counter stored while this one was typed.
    void peopleListReadAgainAfterAPosting_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<QString>("rua"); // empty: no longer in the list
        QTest::newRow("new street")
            << "update Endereco set nmLogradouro = 'AV. NOVA, 10' where cdPessoa = 101"
            << "AV. NOVA, 10";
        QTest::newRow("deactivated") << "update Pessoa set dsAtivo = 'N' where cdPessoa = 101"
                                     << "";
    }
    void peopleListReadAgainAfterAPosting()
    {
        QFETCH(QString, mudanca);
        QFETCH(QString, rua);
        PostoDeTeste &p = posto();
        // Person 101 must be listed before the change, otherwise the deactivated row would pass
        // without proving a removal.
        QVERIFY(p.w->listaPessoas()->linhaDoCodigo(QStringLiteral("101")) >= 0);
        // The change goes straight into the store, as another counter would store it, while this
        // screen's list is already loaded.
        p.executa(mudanca);
        preparaDevolucao(p);
        p.w->BtnConfirmarClick();
        QCOMPARE(p.conta(QStringLiteral("select count(*) from Lancto where dsStatus = 'G'")), 1);
        const ListaPessoas *lista = p.w->listaPessoas();
        const int linha = lista->linhaDoCodigo(QStringLiteral("101"));
        // A missing row maps to an empty text, which matches the empty expected street of the
        // deactivated row.
        QCOMPARE(linha >= 0 ? lista->pessoa(linha).rua : QString(), rua);
    }

    void returnWithCreditWritesEveryRow()
    {
        PostoDeTeste &p = posto();
        // Stock of product 1 before the posting. Two units come back, so it must grow by 2.
        const double alicate =
            p.valor(QStringLiteral("select nrQtdReal from Produto where cdProduto = 1")).toDouble();
        preparaDevolucao(p);
        p.w->BtnConfirmarClick();

        // Only the credit question appears: no refusal and no failure message came with it.
        QCOMPARE(p.textos(), QStringList{QStringLiteral(
                                 "Confirmar este lançamento gerando um crédito para o cliente?")});
        QCOMPARE(p.conta(QStringLiteral("select count(*) from Lancto where dsStatus = 'G' and "
                                        "dsLancamento = '000101' and cdPessoa = 100")),
                 1);
        data::Query m(p.modulo->Conexao);
        m.setSql(QStringLiteral("select * from Lancto where dsStatus = 'G' and dsLancamento = "
                                "'000101'"));
        m.open();
        QCOMPARE(m.asInteger(QStringLiteral("cdTipo")), 14);
        // The total typed in the header, 112,30, lands in both value columns of the movement.
        QCOMPARE(m.asFloat(QStringLiteral("vlValor")), 112.30);
        QCOMPARE(m.asFloat(QStringLiteral("vlvalorProd")), 112.30);
        QCOMPARE(m.asDateTime(QStringLiteral("dtEmissao")).date(), QDate(2024, 5, 10));
        QCOMPARE(m.asDateTime(QStringLiteral("Dt_Efefiva_E_S")).date(), QDate(2024, 5, 12));
        QCOMPARE(m.asInteger(QStringLiteral("cdComissao")), 3);
        QCOMPARE(m.asString(QStringLiteral("dsObs")), QStringLiteral("DEFEITO NA EMBALAGEM"));
        QCOMPARE(m.asString(QStringLiteral("dsEmitente")), QStringLiteral("T"));
        QCOMPARE(m.asString(QStringLiteral("dsUf")), QStringLiteral("SE"));
        QCOMPARE(m.asString(QStringLiteral("nrFrete")), QStringLiteral("1"));
        QCOMPARE(m.asString(QStringLiteral("AIDF")), QStringLiteral("0.00"));
        // A missing dsSerie here contrasts with the credit row below, where blank fiscal fields
        // are empty texts.
        QVERIFY(m.isNull(QStringLiteral("dsSerie")));

        data::Query i(p.modulo->Conexao);
        i.setSql(QStringLiteral("select * from IteLcto where dsLancamento = '000101' and "
                                "dsStatus = 'G' order by cdIteLcto"));
        i.open();
        // All three grid rows become item rows, including the one priced 0,00.
        QCOMPARE(i.recordCount(), 3);
        // Record numbers start at 0, so 1 is the second item in cdIteLcto order: product 5, item
        // number 2.
        i.setRecNo(1);
        QCOMPARE(i.asInteger(QStringLiteral("cdProduto")), 5);
        QCOMPARE(i.asInteger(QStringLiteral("nrNumeroItem")), 2);
        QCOMPARE(i.asFloat(QStringLiteral("nrQtd")), 3.0);
        QCOMPARE(i.asFloat(QStringLiteral("vlUnitario")), 11.0);
        // Per-unit IPI: 10% of 11,00 is 1,10.
        QCOMPARE(i.asFloat(QStringLiteral("nrValorIpi")), 1.10);
        QCOMPARE(i.asFloat(QStringLiteral("nrAliquotaIpi")), 10.0);
        QCOMPARE(i.asString(QStringLiteral("CFOP_Estendido")), QStringLiteral("14"));

        // The two returned units go back into stock.
        QCOMPARE(
            p.valor(QStringLiteral("select nrQtdReal from Produto where cdProduto = 1")).toDouble(),
            alicate + 2);
        // The 0,500 returned of product 9 is counted too, so fractional quantities reach the
        // stock.
        QCOMPARE(
            p.valor(QStringLiteral("select nrQtdReal from Produto where cdProduto = 9")).toDouble(),
            120.5);

        data::Query c(p.modulo->Conexao);
        c.setSql(QStringLiteral("select * from Caixa"));
        c.open();
        // A single cash entry comes from the return. It is written with status 'G', customer 1 and
        // shift 1.
        QCOMPARE(c.recordCount(), 1);
        QCOMPARE(c.asString(QStringLiteral("dsStatus")), QStringLiteral("G"));
        QCOMPARE(c.asString(QStringLiteral("dsCaixa")), QStringLiteral("Entrada Devl. Clientes"));
        QCOMPARE(c.asString(QStringLiteral("dsExtenso")), QStringLiteral("Dinheiro"));
        QCOMPARE(c.asFloat(QStringLiteral("vlValor")), 112.30);
        QCOMPARE(c.asInteger(QStringLiteral("cdPessoa_1")), 1);
        QCOMPARE(c.asInteger(QStringLiteral("cdTurno")), 1);
        QCOMPARE(c.asDateTime(QStringLiteral("dtData")).date(), QDate(2024, 5, 12));

        data::Query y(p.modulo->Conexao);
        y.setSql(QStringLiteral("select * from Lancto where dsStatus = 'Y'"));
        y.open();
        // The credit is a separate movement with status 'Y' and cdTipo 2, under the sale's number.
        QCOMPARE(y.recordCount(), 1);
        QCOMPARE(y.asString(QStringLiteral("dsLancamento")), QStringLiteral("000101"));
        QCOMPARE(y.asInteger(QStringLiteral("cdTipo")), 2);
        // the credit swaps the two dates
        QCOMPARE(y.asDateTime(QStringLiteral("dtEmissao")).date(), QDate(2024, 5, 12));
        QCOMPARE(y.asDateTime(QStringLiteral("Dt_Efefiva_E_S")).date(), QDate(2024, 5, 10));
        // blank fiscal fields of a credit are empty texts, not missing values
        for (const char *vazio : {"CFOP_Estendido", "AIDF", "dsSerie", "Codigo_Municipio"}) {
            QVERIFY2(!y.isNull(QLatin1String(vazio)), vazio);
            QCOMPARE(y.asString(QLatin1String(vazio)), QString());
        }

        data::Query pc(p.modulo->Conexao);
        pc.setSql(QStringLiteral("select * from Parcela where dsStatus = 'Y'"));
        pc.open();
        // The credit's instalment has the movement number plus "-C" as its document, the full
        // total, and no payment date.
        QCOMPARE(pc.recordCount(), 1);
        QCOMPARE(pc.asString(QStringLiteral("dsDocumento")), QStringLiteral("000101-C"));
        QCOMPARE(pc.asFloat(QStringLiteral("vlValor")), 112.30);
        QCOMPARE(pc.asString(QStringLiteral("dsObservacao")), QStringLiteral("Crédito"));
        QVERIFY(pc.isNull(QStringLiteral("dtPagamento")));

        data::Query l(p.modulo->Conexao);
        l.setSql(QStringLiteral("select * from LogEventos"));
        l.open();
        // One log row per posting, holding the event name, the movement number, option "17" and
        // user 1.
        QCOMPARE(l.recordCount(), 1);
        QCOMPARE(l.asString(QStringLiteral("dsEvento")), QStringLiteral("Devolução"));
        QCOMPARE(l.asString(QStringLiteral("dsLancamento")), QStringLiteral("000101"));
        QCOMPARE(l.asString(QStringLiteral("cdOpcao")), QStringLiteral("17"));
        QCOMPARE(l.asInteger(QStringLiteral("cdUsuario")), 1);
        // the counter only moves for numbering installations
        QVERIFY(p.valor(QStringLiteral("select nrGarantia from Sequencial")).toString().isEmpty());
    }

    // On the family's SQL Server schema nothing cascades: the change must remove the old
    // movement's items and instalment itself, or they stay behind as orphans.
    void changeOfOutgoingWarrantyReplacesTheMovement()
    {
        PostoDeTeste &p = posto();
        // With foreign keys off SQLite cascades nothing. Anything the change leaves behind stays
        // visible, as on the schema the comment above describes.
        p.executa(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // The old movement 000050 is a 'K' movement with items of products 1 and 4, a 'Y' credit
        // with its instalment, and a cash entry.
        for (const char *sql :
             {"insert into Lancto (dsLancamento,cdPessoa,dsStatus,cdTipo,vlValor,dsObs) values "
              "('000050',100,'K',10,60,'ANTIGA')",
              "insert into IteLcto (dsLancamento,cdPessoa,dsStatus,cdIteLcto,cdProduto,nrQtd,"
              "vlUnitario) values ('000050',100,'K',1,1,2,20)",
              "insert into IteLcto (dsLancamento,cdPessoa,dsStatus,cdIteLcto,cdProduto,nrQtd,"
              "vlUnitario) values ('000050',100,'K',2,4,1,20)",
              "insert into Lancto (dsLancamento,cdPessoa,dsStatus,cdTipo,vlValor) values "
              "('000050',100,'Y',2,60)",
              "insert into Parcela (dsLancamento,cdPessoa,dsStatus,nrParcelas,dsDocumento,"
              "vlValor) values ('000050',100,'Y',1,'000050-C',60)",
              "insert into Caixa (dsLancamento,cdPessoa,dsStatus,vlValor) values "
              "('000050',100,'K',60)"})
            p.executa(QLatin1String(sql));
        // Reads a product's current stock, used before and after the change.
        const auto estoque = [&p](int produto) {
            return p
                .valor(QStringLiteral("select nrQtdReal from Produto where cdProduto = %1")
                           .arg(produto))
                .toDouble();
        };
        const double antes1 = estoque(1), antes4 = estoque(4), antes6 = estoque(6);

        // Loads movement 000050 with status 'K' of customer 100 into the screen as a change.
        p.carregaAlteracao(QStringLiteral("000050"), QStringLiteral("K"), 100);
        p.cabecalho(QStringLiteral("000050"), 100, QStringLiteral("ANA PAULA FERREIRA"),
                    QStringLiteral("64,80"), false, QStringLiteral("NOVA"));
        // Product 1 is marked "Salvo", already stored. Product 4 is the row the asserts below
        // treat as withdrawn. Product 6 is new.
        p.itens({{"1", "ALICATE UNIVERSAL 8 POL", "2,00", "20,00", "ALU-8", "0,00", "Salvo"},
                 {"4", "ITEM EXCLUIDO", "1,00", "20,00", "CHF-14", "0,00", ""},
                 {"6", "TRENA 5 METROS", "1,000", "24,80", "TRN-5", "0,00", ""}});
        // Stock changes only by the difference. Product 1 stays, product 4 gets 1 back and product
        // 6 loses 1.
        p.w->BtnConfirmarClick();
        QVERIFY2(!p.textos().contains(kFalha), qPrintable(p.textos().join(QLatin1Char('|'))));

        // Only one row remains under 000050: the old 'Y' credit went away with the movement.
        QCOMPARE(p.conta(QStringLiteral("select count(*) from Lancto where dsLancamento = "
                                        "'000050'")),
                 1);
        QCOMPARE(p.valor(QStringLiteral("select dsObs from Lancto where dsLancamento = '000050' "
                                        "and dsStatus = 'K'"))
                     .toString(),
                 QStringLiteral("NOVA"));
        // The ordered subquery makes group_concat give a fixed "1,6": product 4's item is gone and
        // 6's was added.
        QCOMPARE(p.valor(QStringLiteral("select group_concat(cdProduto) from (select cdProduto "
                                        "from IteLcto where dsLancamento = '000050' order by "
                                        "cdProduto)"))
                     .toString(),
                 QStringLiteral("1,6"));
        // The change was posted with the credit box unticked. The old instalment and cash entry
        // are deleted and none are written again.
        QCOMPARE(p.conta(QStringLiteral("select count(*) from Parcela where dsLancamento = "
                                        "'000050'")),
                 0);
        QCOMPARE(p.conta(QStringLiteral("select count(*) from Caixa")), 0);
        QCOMPARE(estoque(1), antes1);     // kept: already out
        QCOMPARE(estoque(4), antes4 + 1); // withdrawn: comes back
        QCOMPARE(estoque(6), antes6 - 1); // added: goes out
        QCOMPARE(p.valor(QStringLiteral("select dsEvento from LogEventos")).toString(),
                 QStringLiteral("Alteração Garantia de saida"));
        QVERIFY(p.valor(QStringLiteral("select nrGarantia from Sequencial")).toString().isEmpty());
    }

    // A numbering installation stores the return under the next number of its series, not the
    // sale's: what was returned must still count against the sale the next time it comes back.
    void numberedReturnCountsAgainstItsSale_data()
    {
        QTest::addColumn<QString>("instalacao");
        QTest::addColumn<int>("operacao");
        QTest::newRow("KORALINDA return") << "KORALINDA" << 0;
        QTest::newRow("MARVI return") << "MARVI" << 0;
        QTest::newRow("VOVARUVUZEZ214 warranty in") << "VOVARUVUZEZ214" << 1;
    }

    void numberedReturnCountsAgainstItsSale()
    {
        QFETCH(QString, instalacao);
        QFETCH(int, operacao);
        PostoDeTeste &p = posto();
        // The installation is set before the operation is chosen, since it decides how the number
        // is taken.
        Sessao().vInstalacao = instalacao;
        // 3 of product 5 were sold; 2 come back first.
        itemDaVendaPeloBotao(p, operacao, QStringLiteral("2"));
        QCOMPARE(p.w->SgDados->Cells(0, 1), QStringLiteral("5"));
        const QString numero = p.w->EdtLancto->text();
        // The number shown is the series' next one, not the sale's 000101.
        QCOMPARE(numero, QStringLiteral("000001"));
        p.w->BtnConfirmarClick();
        QVERIFY2(!p.textos().contains(kFalha), qPrintable(p.textos().join(QLatin1Char('|'))));

        // The same sale again: 1 is left, 2 are refused.
        (*p.dlg)->mostradas.clear();
        itemDaVendaPeloBotao(p, operacao, QStringLiteral("2"));
        // 3 were sold and 2 already came back, so at most 1 is allowed.
        QCOMPARE(p.textos(),
                 QStringList{QStringLiteral("Quantidade excedida! Máximo permitido de (1,000) "
                                            "para devolução ou garantia!")});
        // A refused item never reaches the grid.
        QVERIFY(p.w->SgDados->Cells(0, 1).isEmpty());
        p.w->EdtQtd->setText(QStringLiteral("1"));
        p.w->EnviaProdutos();
        QCOMPARE(p.w->SgDados->Cells(0, 1), QStringLiteral("5"));

        // the return refers to its sale, for the next count and for the outgoing report
        const QString status = operacao == 0 ? QStringLiteral("G") : QStringLiteral("Q");
        // dsLancamento_1 holds the sale's number. This is the link the second attempt counted
        // against.
        QCOMPARE(p.valor(QStringLiteral("select dsLancamento_1 from Lancto where dsLancamento = "
                                        "'%1' and dsStatus = '%2' and cdPessoa = 100")
                             .arg(numero, status))
                     .toString(),
                 QStringLiteral("000101"));
        QCOMPARE(p.valor(QStringLiteral("select dsDocumento from LogEventos where dsLancamento = "
                                        "'%1'")
                             .arg(numero))
                     .toString(),
                 QStringLiteral("000101"));
    }

    // Alterar on a numbering installation takes its movement through the "..." button too; the
    // change is posted under the movement's own number, never under the next of the series.
    void changeAfterTheSearchButtonKeepsTheNumber_data()
    {
        QTest::addColumn<QString>("instalacao");
        QTest::newRow("KORALINDA") << "KORALINDA";
        QTest::newRow("MARVI") << "MARVI";
    }

    void changeAfterTheSearchButtonKeepsTheNumber()
    {
        QFETCH(QString, instalacao);
        PostoDeTeste &p = posto();
        // The fixture has the counter at 1 and return 000001 of sale 000101 with one item of
        // product 5.
        for (const char *sql :
             {"update Sequencial set nrGarantia = 1",
              "insert into Lancto (dsLancamento,cdPessoa,dsStatus,cdTipo,dtEmissao,Dt_Efefiva_E_S,"
              "vlValor,cdComissao,dsLancamento_1) values ('000001',100,'G',14,'2024-05-10',"
              "'2024-05-12',23,3,'000101')",
              "insert into IteLcto (dsLancamento,cdPessoa,dsStatus,cdIteLcto,cdProduto,nrQtd,"
              "vlUnitario) values ('000001',100,'G',1,5,2,11.5)"})
            p.executa(QLatin1String(sql));
        Sessao().vInstalacao = instalacao;
        // Operation 5 is the change.
        p.operacao(5);
        p.w->Limpar_Tela();
        (*p.dlg)->responde(Resposta::Nao); // customer returns
        (*p.dlg)->digita(QStringLiteral("000001"));
        // The answer and the typed number were queued above. The button consumes them in that
        // order.
        p.w->BtnLocalizarClick();
        // The loaded status 'G' comes from the stored return.
        QCOMPARE(p.w->vStatus, QStringLiteral("G"));
        QCOMPARE(p.w->EdtLancto->text(), QStringLiteral("000001"));
        p.w->BtnConfirmarClick();
        QVERIFY2(!p.textos().contains(kFalha), qPrintable(p.textos().join(QLatin1Char('|'))));

        QCOMPARE(p.conta(QStringLiteral("select count(*) from Lancto where dsStatus = 'G'")), 1);
        QCOMPARE(p.conta(QStringLiteral("select count(*) from Lancto where dsStatus = 'G' and "
                                        "dsLancamento = '000001' and cdPessoa = 100")),
                 1);
        // No 000002: the change did not draw a new number from the series.
        QCOMPARE(p.conta(QStringLiteral("select count(*) from Lancto where dsLancamento = "
                                        "'000002'")),
                 0);
        QCOMPARE(p.conta(QStringLiteral("select count(*) from IteLcto where dsLancamento = "
                                        "'000001' and dsStatus = 'G'")),
                 1);
        QCOMPARE(p.valor(QStringLiteral("select dsEvento from LogEventos")).toString(),
                 QStringLiteral("Alteração Devolução"));
        // still the return of the same sale, and the series did not move
        QCOMPARE(p.valor(QStringLiteral("select dsLancamento_1 from Lancto where dsStatus = 'G'"))
                     .toString(),
                 QStringLiteral("000101"));
        // The counter stays at 1, as the fixture set it.
        QCOMPARE(p.conta(QStringLiteral("select nrGarantia from Sequencial")), 1);
    }

    // The change of a customer return deletes its cash entry with the old movement; the changed
    // return enters the cash book again, with its new total.
    void changeOfReturnKeepsItsCashEntry()
    {
        PostoDeTeste &p = posto();
        // D-9 is a return of 2 at 30 with its cash entry. D-8 is only another return's cash entry,
        // which the change must not touch.
        for (const char *sql :
             {"insert into Lancto (dsLancamento,cdPessoa,dsStatus,cdTipo,vlValor) values "
              "('D-9',100,'G',14,60)",
              "insert into IteLcto (dsLancamento,cdPessoa,dsStatus,cdIteLcto,cdProduto,nrQtd,"
              "vlUnitario) values ('D-9',100,'G',1,1,2,30)",
              "insert into Caixa (dsLancamento,cdPessoa,dsStatus,vlValor,dsCaixa) values "
              "('D-9',100,'G',60,'Entrada Devl. Clientes')",
              "insert into Caixa (dsLancamento,cdPessoa,dsStatus,vlValor,dsCaixa) values "
              "('D-8',100,'G',15,'Entrada Devl. Clientes')"})
            p.executa(QLatin1String(sql));

        p.carregaAlteracao(QStringLiteral("D-9"), QStringLiteral("G"), 100);
        p.cabecalho(QStringLiteral("D-9"), 100, QStringLiteral("ANA PAULA FERREIRA"),
                    QStringLiteral("30,00"), false);
        p.itens({{"1", "ALICATE UNIVERSAL 8 POL", "1,00", "30,00", "ALU-8", "0,00", "Salvo"}});
        p.w->BtnConfirmarClick();
        QVERIFY2(!p.textos().contains(kFalha), qPrintable(p.textos().join(QLatin1Char('|'))));

        data::Query c(p.modulo->Conexao);
        c.setSql(QStringLiteral("select * from Caixa where dsLancamento = 'D-9'"));
        c.open();
        QCOMPARE(c.recordCount(), 1);
        // The new total is one unit at 30,00, replacing the old 60.
        QCOMPARE(c.asFloat(QStringLiteral("vlValor")), 30.0);
        QCOMPARE(c.asString(QStringLiteral("dsStatus")), QStringLiteral("G"));
        QCOMPARE(c.asInteger(QStringLiteral("cdPessoa")), 100);
        QCOMPARE(c.asString(QStringLiteral("dsCaixa")), QStringLiteral("Entrada Devl. Clientes"));
        QCOMPARE(c.asDateTime(QStringLiteral("dtData")).date(), QDate(2024, 5, 12));
        // another return's entry stays as it was
        QCOMPARE(p.valor(QStringLiteral("select vlValor from Caixa where dsLancamento = 'D-8'"))
                     .toDouble(),
                 15.0);
    }

    void numbering_data()
    {
        QTest::addColumn<QString>("instalacao");
        QTest::addColumn<int>("operacao");
        QTest::addColumn<QString>("naTela");
        QTest::addColumn<int>("sequencia");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<int>("sequenciaDepois");
        // Row by row: with no installation the typed "000101." is stored as is and the counter
        // moves 5→6. MARVI keeps the shown number and moves 10→11. Lower-case marvi acts like
        // MARVI.
        QTest::newRow("warranty in, plain store: typed number, counter moves")
            << "" << 1 << "000101." << 5 << "000101." << 6;
        QTest::newRow("MARVI return keeps the number shown, counter moves")
            << "MARVI" << 0 << "000007" << 10 << "000007" << 11;
        QTest::newRow("lower-case marvi: numbering by the upper-cased code")
            << "marvi" << 0 << "000008" << 3 << "000008" << 4;
        // Operation 3 under KORALINDA keeps "77" and leaves the counter at 5. Operation 4 strips
        // blanks, " 12 3 " → "123", also with no counter change.
        QTest::newRow("scrap never moves the counter")
            << "KORALINDA" << 3 << "77" << 5 << "77" << 5;
        QTest::newRow("blanks are taken out of the number")
            << "" << 4 << " 12 3 " << 5 << "123" << 5;
    }

    void numbering()
    {
        QFETCH(QString, instalacao);
        QFETCH(int, operacao);
        QFETCH(QString, naTela);
        QFETCH(int, sequencia);
        QFETCH(QString, gravado);
        QFETCH(int, sequenciaDepois);
        PostoDeTeste &p = posto();
        // Sets the counter's starting value for this row.
        p.executa(QStringLiteral("update Sequencial set nrGarantia = %1").arg(sequencia));
        Sessao().vInstalacao = instalacao;
        p.operacao(operacao);
        p.cabecalho(naTela, 100, QStringLiteral("ANA PAULA FERREIRA"), QStringLiteral("10,00"),
                    false);
        p.itens({{"4", "CHAVE DE FENDA 1/4 X 6", "1,000", "10,00", "CHF-14", "0,00", ""}});
        p.w->BtnConfirmarClick();
        QVERIFY2(!p.textos().contains(kFalha), qPrintable(p.textos().join(QLatin1Char('|'))));
        // Rows of cdTipo 1 are left out, so the number read is the posted movement's.
        QCOMPARE(
            p.valor(QStringLiteral("select dsLancamento from Lancto where cdTipo <> 1")).toString(),
            gravado);
        // conta reads the counter itself here, as a single-value query.
        QCOMPARE(p.conta(QStringLiteral("select nrGarantia from Sequencial")), sequenciaDepois);
    }

    void refusalsBeforeTheTransaction_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("semItens");
        // Mapped to Sim or Nao for the credit question.
        QTest::addColumn<int>("respostaCredito"); // 1 Sim, 0 Nao
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("credit question answered No") << "000101" << false << 0 << QString();
        QTest::newRow("empty number") << "" << false << 1
                                      << "O campo do n° do lançamento está em branco! É "
                                         "necessário um número para o lançamento.";
        QTest::newRow("no item") << "000101" << true << 1
                                 << "Não foi lançado nenhum item para essa devolução / garantia!";
    }

    void refusalsBeforeTheTransaction()
    {
        QFETCH(QString, numero);
        QFETCH(bool, semItens);
        QFETCH(int, respostaCredito);
        QFETCH(QString, mensagem);
        PostoDeTeste &p = posto();
        // Snapshot of the store, compared after the refusal to prove nothing was written.
        const QStringList antes = p.retrato();
        preparaDevolucao(p, numero);
        if (semItens)
            p.itens({});
        (*p.dlg)->responde(respostaCredito ? Resposta::Sim : Resposta::Nao);
        p.w->BtnConfirmarClick();
        // Answering No leaves only the credit question. Each other refusal adds its message after
        // it, so two texts with the refusal last.
        QCOMPARE(p.textos().size(), mensagem.isEmpty() ? 1 : 2);
        if (!mensagem.isEmpty())
            QCOMPARE(p.textos().last(), mensagem);
        QCOMPARE(p.retrato(), antes);
        // The typed number stays on screen, blank included.
        QCOMPARE(p.w->EdtLancto->text(), numero);
    }

    // Every statement of a full posting (numbered return with credit, bookstore pre-sale with a
    // purchase order, event log, commit) fails in turn: each time nothing at all is stored.
    void everyStatementFailingLeavesTheStoreUnchanged()
    {
        PostoDeTeste &p = posto();
        // The bookstore setting adds the pre-sale and purchase-order statements to the
        // transaction.
        p.executa(QStringLiteral("update Configuracao set livraria = 1"));
        // A numbering installation adds the counter update to the transaction.
        Sessao().vInstalacao = QStringLiteral("KORALINDA");
        const QStringList antes = p.retrato();
        const auto prepara = [&] {
            p.operacao(0);
            p.cabecalho(QStringLiteral("000001"), 100, QStringLiteral("ANA PAULA FERREIRA"),
                        QStringLiteral("425,00"), true);
            p.itens({{"20", "CAIXA D'ÁGUA 500 LITROS", "1,000", "399,00", "CXA-500", "0,00", ""},
                     {"21", "VEDA ROSCA 18MM X 25M", "3,000", "6,50", "VDR-18", "0,00", ""}});
        };

        // A first run that fails at the commit lists the statements of the transaction.
        QStringList comandos;
        bool dentro = false;
        // The hook records everything from BEGIN through COMMIT, BEGIN itself at index 0. It then
        // throws at the commit, after resetting the flag.
        data::Connection::setStatementHook([&](const QString &sql) {
            if (sql == QLatin1String("BEGIN TRANSACTION"))
                dentro = true;
            if (dentro)
                comandos << sql.simplified();
            if (sql == QLatin1String("COMMIT TRANSACTION")) {
                dentro = false;
                throw data::DbError(QStringLiteral("falha provocada"));
            }
        });
        prepara();
        p.w->BtnConfirmarClick();
        // A failing commit still reports the failure and leaves the snapshot intact.
        QCOMPARE(p.textos().last(), kFalha);
        QCOMPARE(p.retrato(), antes);
        // Each expected statement prefix must occur somewhere in the recorded transaction, matched
        // with the case written here.
        for (const char *esperado :
             {"UPDATE SEQUENCIAL", "Insert Into Lancto", "Insert Into IteLcto", "Update Produto",
              "update iteOrcamento", "delete itePedComp", "delete livroPedido", "update orcamento",
              "Insert Into Caixa", "Insert Into Parcela", "INSERT INTO LogEventos"})
            QVERIFY2(comandos.join(QLatin1Char('\n')).contains(QLatin1String(esperado)), esperado);

        // Starts at 1 because index 0 is BEGIN itself. The counter includes BEGIN, so contados ==
        // n throws on exactly comandos.at(n); with n = 1 the first statement after BEGIN fails.
        for (int n = 1; n < comandos.size(); ++n) {
            int contados = 0;
            dentro = false;
            data::Connection::setStatementHook([&](const QString &sql) {
                if (sql == QLatin1String("BEGIN TRANSACTION"))
                    dentro = true;
                if (dentro && contados++ == n)
                    throw data::DbError(QStringLiteral("falha provocada"));
            });
            (*p.dlg)->mostradas.clear();
            // A failed posting must not launch a print batch, so collected launches are cleared
            // each round.
            p.lotes.clear();
            prepara();
            p.w->BtnConfirmarClick();
            // The failing index and the first 60 characters of its statement label any assertion
            // that fails.
            const QString qual =
                QStringLiteral("statement %1: %2").arg(n).arg(comandos.at(n).left(60));
            QVERIFY2(p.textos().contains(kFalha), qPrintable(qual));
            QVERIFY2(p.retrato() == antes, qPrintable(qual));
            QVERIFY2(p.lotes.isEmpty(), qPrintable(qual));
        }
    }

    // The child process entry: posts for the concurrency and crash tests below.
    void filhoPosta()
    {
        const QStringList args =
            qEnvironmentVariable(kVarFilho).split(QLatin1Char('|'), Qt::KeepEmptyParts);
        // Run as an ordinary test, without the variable, this function skips.
        if (args.size() < 4)
            QSKIP("runs only as a child process of the tests below");
        const QString modo = args.at(0);
        const int postagens = args.at(2).toInt();
        QDir().mkpath(args.at(3));
        // Each child has its own workstation folder but opens the shared store.
        PostoDeTeste p(args.at(3), args.at(1));
        if (modo == QLatin1String("pausa")) {
            // Stops for good inside the transaction, after the movement and its items.
            data::Connection::setStatementHook([](const QString &sql) {
                if (sql.startsWith(QLatin1String("Insert Into Caixa"))) {
                    printf("PAUSA\n");
                    fflush(stdout);
                    for (;;)
                        QThread::sleep(1);
                }
            });
            preparaDevolucao(p);
            p.w->BtnConfirmarClick();
            // Exit 3 is reached only if the hook never fired.
            terminaFilho(3);
        }
        // Numbered outgoing warranties of one product, one after another.
        for (int i = 0; i < postagens; ++i) {
            // Operation 2 is the numbered outgoing warranty. Every posting types 000000, so
            // distinct numbers must come from the series.
            p.operacao(2);
            p.cabecalho(QStringLiteral("000000"), 100, QStringLiteral("ANA PAULA FERREIRA"),
                        QStringLiteral("12,90"), false);
            p.itens({{"4", "CHAVE DE FENDA 1/4 X 6", "1,000", "12,90", "CHF-14", "0,00", ""}});
            p.w->BtnConfirmarClick();
            // The first failed posting ends the child with exit code 1.
            if (p.textos().contains(kFalha)) {
                fprintf(stderr, "posting %d failed\n", i);
                terminaFilho(1);
            }
        }
        terminaFilho(0);
    }

    void concurrentWorkstationsTakeDistinctNumbers()
    {
        copiaLoja(m_modelo, loja());
        {
            PostoDeTeste p(m_dir.path(), loja());
            // 200 units will go out; stock is raised first so none run short. The block closes
            // this workstation before the children start.
            p.executa(QStringLiteral("update Produto set nrQtdReal = 1000 where cdProduto = 4"));
        }
        // 4 children × 50 postings = 200 movements.
        const int filhos = 4, cada = 50;
        QList<QProcess *> processos;
        for (int i = 0; i < filhos; ++i)
            processos << iniciaFilho(QStringLiteral("posta"), cada,
                                     m_dir.filePath(QStringLiteral("posto%1").arg(i)));
        for (QProcess *pr : processos) {
            // Each child gets up to 5 minutes and must end normally with code 0.
            QVERIFY(pr->waitForFinished(300000));
            QCOMPARE(pr->exitStatus(), QProcess::NormalExit);
            QCOMPARE(pr->exitCode(), 0);
        }
        PostoDeTeste p(m_dir.path(), loja());
        // 200 rows, 200 distinct numbers, counter at 200, stock 1000 − 200 = 800 and 200 log rows
        // together show no number was taken twice or lost.
        QCOMPARE(p.conta(QStringLiteral("select count(*) from Lancto where dsStatus = 'K'")),
                 filhos * cada);
        QCOMPARE(p.conta(QStringLiteral("select count(distinct dsLancamento) from Lancto where "
                                        "dsStatus = 'K'")),
                 filhos * cada);
        QCOMPARE(p.conta(QStringLiteral("select nrGarantia from Sequencial")), filhos * cada);
        QCOMPARE(
            p.valor(QStringLiteral("select nrQtdReal from Produto where cdProduto = 4")).toDouble(),
            1000.0 - filhos * cada);
        QCOMPARE(p.conta(QStringLiteral("select count(*) from LogEventos")), filhos * cada);
    }

    // A writer that finds another workstation's transaction open waits for it.
    void busyStoreMakesTheWriterWait()
    {
        copiaLoja(m_modelo, loja());
        data::Connection outra;
        outra.setConnectionString(data::ConnectionString::sqliteFor(loja()));
        outra.open();
        // Another connection opens a transaction on the store before the child starts posting.
        outra.beginTrans();
        QProcess *pr =
            iniciaFilho(QStringLiteral("posta"), 1, m_dir.filePath(QStringLiteral("espera")));
        // The child must still be running after 3 s, waiting on the open transaction.
        QVERIFY(!pr->waitForFinished(3000));
        outra.commitTrans();
        // Once the other transaction commits, the child has up to 60 s to finish its posting.
        QVERIFY(pr->waitForFinished(60000));
        QCOMPARE(pr->exitCode(), 0);
        data::Query q(outra);
        q.setSql(QStringLiteral("select count(*) as n from Lancto where dsStatus = 'K'"));
        q.open();
        QCOMPARE(q.asInteger(QStringLiteral("n")), 1);
    }

    void killedInTheMiddleLeavesNoPartialRows()
    {
        copiaLoja(m_modelo, loja());
        QStringList antes;
        {
            PostoDeTeste p(m_dir.path(), loja());
            // Snapshot taken in a block, so this workstation is closed before the child opens the
            // store.
            antes = p.retrato();
        }
        QProcess *pr =
            iniciaFilho(QStringLiteral("pausa"), 1, m_dir.filePath(QStringLiteral("morto")));
        QByteArray saida;
        QElapsedTimer relogio;
        relogio.start();
        // Reads the child's stdout for up to 60 s until the marker shows it is paused inside the
        // transaction.
        while (!saida.contains("PAUSA") && relogio.elapsed() < 60000) {
            pr->waitForReadyRead(1000);
            saida += pr->readAllStandardOutput();
        }
        QVERIFY2(saida.contains("PAUSA"), saida.constData());
        pr->kill();
        QVERIFY(pr->waitForFinished(10000));
        // Killed, not exited: QProcess reports a crash.
        QCOMPARE(pr->exitStatus(), QProcess::CrashExit);

        PostoDeTeste p(m_dir.path(), loja());
        // The movement and items written before the pause did not survive the kill.
        QCOMPARE(p.retrato(), antes);
        // the dead workstation's lock went with it
        preparaDevolucao(p);
        p.w->BtnConfirmarClick();
        QVERIFY(!p.textos().contains(kFalha));
        QCOMPARE(p.conta(QStringLiteral("select count(*) from Lancto where dsStatus = 'G'")), 1);
    }

    // The whole way through the keyboard: log in, choose the return, type the sale, pick its
    // item and a quantity, F9 and the questions; then the rows and the voucher are there.
    void returnThroughTheKeyboard()
    {
        copiaLoja(m_modelo, loja());
        // The test store's connection string goes into ConfSQL.ini's BD/Path through Criptografa.
        QSettings ini(m_dir.filePath(QStringLiteral("ConfSQL.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("BD/Path"),
                     Criptografa(QStringLiteral("C"), data::ConnectionString::sqliteFor(loja())));
        ini.sync();
        // Program folder and current folder both point at the temporary folder, where ConfSQL.ini,
        // Print.bat and Texto.txt live.
        definePastaPrograma(m_dir.path());
        QDir::setCurrent(m_dir.path());
        // An empty Print.bat is created. The launcher hook below records its path instead of
        // running it.
        QFile bat(m_dir.filePath(QStringLiteral("Print.bat")));
        QVERIFY(bat.open(QIODevice::WriteOnly));
        bat.close();
        // A voucher left from an earlier run would satisfy the checks below.
        QFile::remove(m_dir.filePath(QStringLiteral("Texto.txt")));
        Sessao() = TSessao{};
        DialogosDeTeste dlg;
        QStringList lotes;
        // Every batch launch is collected. The test expects exactly one, the print.bat path.
        comprovantes::defineLancadorLote([&lotes](const QString &c) { lotes << c; });

        Inicio inicio = iniciaPrograma();
        QPointer<TFrmPrincipalPreVenda> w = inicio.principal;
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(inicio.login));
        using namespace ::teste;
        TFrmPedeSenha *login = inicio.login;
        QVERIFY(esperaFoco(login->editUsuario));
        digitaNoFoco(QStringLiteral("admin"));
        teclaNoFoco(Qt::Key_Return);
        QVERIFY(esperaFoco(login->EditSenha));
        digitaNoFoco(QStringLiteral("1234"));
        teclaNoFoco(Qt::Key_Return);
        QTRY_VERIFY(w->isEnabled());
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Stock of product 1 before the return, which adds one unit.
        const double estoqueAntes = [&] {
            data::Query q(DModulo()->Conexao);
            q.setSql(QStringLiteral("select nrQtdReal from Produto where cdProduto = 1"));
            q.open();
            return q.asFloat(QStringLiteral("nrQtdReal"));
        }();

        QVERIFY(esperaFoco(w->EdtLancto)); // where the login leaves the user
        // F1 selects operation 0.
        teclaNoFoco(Qt::Key_F1);
        QCOMPARE(w->RgOpcoes->ItemIndex(), 0);
        QVERIFY(esperaFoco(w->EdtLancto));
        digitaNoFoco(QStringLiteral("000101"));
        teclaNoFoco(Qt::Key_Return); // leaving the field loads the sale
        QTRY_COMPARE(w->EdtCdCliente->text(), QStringLiteral("100"));
        // The loaded sale's grid has two rows.
        QTRY_VERIFY(w->DBGrid1->model() && w->DBGrid1->model()->rowCount() == 2);

        // The loaded sale leaves the cursor in the search text on the sale's first item; Enter
        // goes on to its quantity.
        QVERIFY(esperaFoco(w->EdtConsulta));
        teclaNoFoco(Qt::Key_Return);
        QVERIFY(esperaFoco(w->EdtQtd));
        digitaNoFoco(QStringLiteral("1"));
        teclaNoFoco(Qt::Key_Return);
        // Enter through IPI and price; leaving the price sends the item to the grid.
        QWidget *anterior = w->EdtQtd;
        // At most three Returns step through IPI and price. The loop stops once the item is in the
        // grid or focus lands on any other field.
        for (int i = 0; i < 3 && w->SgDados->Cells(0, 1).isEmpty(); ++i) {
            // Waits for focus to leave the previous field before pressing again, so no Return is
            // lost.
            QTRY_VERIFY(QApplication::focusWidget() != anterior);
            QWidget *campo = QApplication::focusWidget();
            if (campo != w->EdtIpi && campo != w->EdtPreco)
                break;
            QTest::keyClick(campo, Qt::Key_Return);
            anterior = campo;
        }
        // Product 1's code in the grid's first row.
        QTRY_COMPARE(w->SgDados->Cells(0, 1), QStringLiteral("1"));
        // No message may appear before F9.
        QVERIFY2(dlg->textos().isEmpty(), qPrintable(dlg->textos().join(QLatin1Char('|'))));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        QCOMPARE(dlg->textos(),
                 (QStringList{
                     QStringLiteral("Confirmar este lançamento gerando um crédito para o cliente?"),
                     QStringLiteral("Deseja imprimir esse lancamento?")}));

        data::Query q(DModulo()->Conexao);
        const auto conta = [&q](const char *sql) {
            q.setSql(QString::fromUtf8(sql));
            q.open();
            return q.data().cell(0, 0).toInt();
        };
        // One unit at 39,90 gives movement, cash and total of 39.9.
        QCOMPARE(conta("select count(*) from Lancto where dsLancamento = '000101' and cdPessoa = "
                       "100 and dsStatus = 'G' and cdComissao = 3 and vlValor = 39.9"),
                 1);
        QCOMPARE(conta("select count(*) from IteLcto where dsLancamento = '000101' and dsStatus = "
                       "'G' and cdProduto = 1 and nrQtd = 1"),
                 1);
        QCOMPARE(conta("select count(*) from Caixa where dsLancamento = '000101' and vlValor = "
                       "39.9"),
                 1);
        QCOMPARE(conta("select count(*) from Lancto where dsLancamento = '000101' and dsStatus = "
                       "'Y'"),
                 1);
        QCOMPARE(conta("select count(*) from Parcela where dsDocumento = '000101-C'"), 1);
        QCOMPARE(conta("select count(*) from LogEventos where dsEvento = 'Devolução' and "
                       "dsLancamento = '000101'"),
                 1);
        q.setSql(QStringLiteral("select nrQtdReal from Produto where cdProduto = 1"));
        q.open();
        QCOMPARE(q.asFloat(QStringLiteral("nrQtdReal")), estoqueAntes + 1);

        QFile texto(m_dir.filePath(QStringLiteral("Texto.txt")));
        QVERIFY(texto.open(QIODevice::ReadOnly));
        // Texto.txt is read as Windows-1252, the encoding deWindows1252 decodes.
        const QString voucher = deWindows1252(texto.readAll());
        QVERIFY(voucher.contains(QStringLiteral("Destinatário: 100-ANA PAULA FERREIRA\r\n")));
        QVERIFY(voucher.contains(QStringLiteral("N. 000101       Data:   ")));
        QVERIFY(voucher.contains(QStringLiteral("1      ALICATE UNIVERSAL 8 POL")));
        QVERIFY(voucher.contains(QStringLiteral("Qtd itens: 1               Total:  39,90")));
        QCOMPARE(lotes, QStringList{QDir(m_dir.path()).filePath(QStringLiteral("print.bat"))});
        // cleared for the next return
        QTRY_VERIFY(w->EdtLancto->text().isEmpty());
        QVERIFY(w->SgDados->Cells(0, 1).isEmpty());

        ::teste::fechaPrograma(w);
        // Removes the launcher hook so later tests launch batches normally.
        comprovantes::defineLancadorLote(nullptr);
    }
};

TREVALIA_TEST_MAIN(TstGravacao)
#include "tst_gravacao.moc"
