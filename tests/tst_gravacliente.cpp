// Saving and deleting customers in the register: the rows an insert, an update and a delete
// write, the checks before them, all-or-nothing at every statement, codes under two
// workstations, the fiscal change history and the contract's preventive visits.
#include "Teste.h"
// After Teste.h, whose helpers it uses.
#include "JanelaDeTeste.h"

#include "common/RadioGroup.h"
#include "common/Sessao.h"
#include "common/uFuncoesPadrao.h"
#include "customers/CdCliente.h"
#include "customers/RegrasCliente.h"
#include "customers/Validadores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTabWidget>
#include <QThread>

using namespace trevalia;

namespace {

// Customers the demo store marks as unchangeable become changeable, and one customer without
// movements, phones nor equipment can be deleted.
const QStringList kPreparo = {
    "update Cliente set dsExcluir = 'S'",
    "insert into Pessoa (cdPessoa,nmPessoa,Ser,dsAtivo,Existir) values "
    "(140,'SEM MOVIMENTO','C','S','F')",
    "insert into Cliente (cdPessoa,cdCodigo,cdRegiao,cdPessoa_1,dsAtacado,dsLimCredito,"
    "dsExcluir) values (140,1,1,3,'N',10,'S')",
    "insert into P_Fisica (cdPessoa,dsCpf,dsNaturalidade,dsInscricaoEstadual) values "
    "(140,'','XT','12345')",
    "insert into Endereco (cdPessoa,cdEndereco,nmLogradouro,dsBairro,dsCidade,cdMunicipio,dsUf) "
    "values (140,140,'RUA B','CENTRO','ARACAJU',2800308,'SE')",
};

const QString kCnpjValido = QStringLiteral("11222333000181");
const QString kCpfValido = QStringLiteral("12345678909");

} // namespace

// Each test slot opens the customer register through abreCadastro, drives its widgets as a user
// would, and then checks two things: the messages the dialog stub recorded, through j.textos(),
// and the rows left in the store's SQLite file. cleanup runs after every slot, so the next slot
// opens its own register and window.
class TstGravaCliente : public QObject
{
    Q_OBJECT

    trevalia::teste::JanelaDeTeste j;

    // Hands kPreparo and the slot's extra statements to j.abre, triggers the customer-register
    // menu action and returns the open register. It returns nullptr when none opened, so the
    // caller's QVERIFY(c) fails. It then waits up to 3 s for the search field to show "%" and
    // empties the stub's shown list, so messages raised while opening stay out of the slot's own
    // message checks.
    TFrmCdCliente *abreCadastro(const QStringList &extra = {})
    {
        // kPreparo comes first so that the extra statements can change the rows it adds, such as
        // customer 140, whose dsExcluir, registration or contract columns several slots rewrite.
        j.abre(kPreparo + extra);
        j.w->Cadastrodeclientes1->trigger();
        TFrmCdCliente *c = TFrmCdCliente::aberto();
        if (!c)
            return nullptr;
        // If the window never becomes active it is activated by hand. The search-field wait is
        // cast to void, so its 3 s timeout alone never fails the slot.
        if (!QTest::qWaitForWindowActive(c))
            c->activateWindow();
        (void)QTest::qWaitFor([c] { return c->EdtConsulta->text() == QLatin1String("%"); }, 3000);
        (*j.dlg)->mostradas.clear();
        return c;
    }

    // Opens a separate connection to the store's SQLite file, runs sql and returns the first
    // column of the first row as an integer, or -1 when there is no row. Being a separate
    // connection, it reads only what has been committed, so pending work of the window cannot pass
    // a check.
    qint64 valor(const QString &sql)
    {
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(j.loja));
        c.open();
        data::Query q(c);
        q.setSql(sql);
        q.open();
        return q.eof() ? -1 : q.asInteger(q.fieldNames().first());
    }
    // Same as valor, but returns text. The "<nada>" marker tells a missing row apart from a stored
    // empty string.
    QString texto(const QString &sql)
    {
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(j.loja));
        c.open();
        data::Query q(c);
        q.setSql(sql);
        q.open();
        return q.eof() ? QStringLiteral("<nada>") : q.asString(q.fieldNames().first());
    }

    // Novo with the required fields only.
    void preencheNovo(TFrmCdCliente *c, const QString &nome)
    {
        // Moving to the first row and opening it puts the window where Novo is enabled. The form
        // fields are filled only after Novo has reset the window.
        c->BtnMdPrimeiro->click();
        c->DBGrid1DblClick();
        // QVERIFY and QCOMPARE inside a helper return only from the helper. The calling slot goes
        // on, although the failure is already recorded.
        QVERIFY(c->BtnMdNovo->isEnabled());
        c->BtnMdNovo->click();
        QCOMPARE(c->Status, TipoStatus(Novo));
        c->EdtNome->setText(nome);
        // Each combo's change handler is called by hand right after its index is set. The state
        // and its handler come before ARACAJU is looked up in the city list.
        c->CbxEstado->setCurrentIndex(c->CbxEstado->findText(QStringLiteral("SE")));
        c->CbxEstadoChange();
        c->CbxCidade->setCurrentIndex(c->CbxCidade->findText(QStringLiteral("ARACAJU")));
        c->CbxCidadeChange();
        // Index 0 takes whichever seller is first in the list; the slots never check which one.
        c->CbxVendedor->setCurrentIndex(0);
        c->CbxVendedorChange();
    }

    // Finds customer codigo in the search query, opens the row and presses Alterar. When the code
    // is not found or the window does not enter Alterar, the failure is recorded and only this
    // helper returns.
    void alterar(TFrmCdCliente *c, int codigo)
    {
        QVERIFY(c->ADOQryConsulta->localiza(codigo));
        c->DBGrid1DblClick();
        c->BtnMdAlterar->click();
        QCOMPARE(c->Status, TipoStatus(Alterar));
    }

private Q_SLOTS:
    // Runs once before every slot; each slot then opens its store through abreCadastro.
    void initTestCase() { j.preparaModelo(); }
    // QTest calls this after every slot, failed ones included, so a failed slot leaves no hook,
    // register or window behind.
    void cleanup()
    {
        // The statement hook goes first, so that no failure injected by the slot reaches the
        // statements run while the register and the window close.
        data::Connection::setStatementHook({});
        if (auto *c = TFrmCdCliente::aberto())
            delete c;
        if (j.w)
            j.fecha();
    }

    // The strict number and date readers of the editing fields.
    void decimalVirgula_data()
    {
        // The rows show the accepted form: an optional minus, digits and at most one comma as
        // decimal point, with surrounding spaces trimmed (" 12,50 " gives 12.5). A thousands
        // point, a lone sign or comma, two commas and empty text give no value.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("valor");
        QTest::newRow("whole") << "12" << true << 12.0;
        QTest::newRow("comma") << " 12,50 " << true << 12.5;
        QTest::newRow("negative") << "-3,00" << true << -3.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("minus alone") << "-" << false << 0.0;
        QTest::newRow("thousands") << "1.000,00" << false << 0.0;
        QTest::newRow("comma alone") << "," << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    // The optional is dereferenced only when ok. The 0.0 in the refused rows is never compared.
    void decimalVirgula()
    {
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(double, valor);
        const auto v = trevalia::decimalVirgula(texto);
        QCOMPARE(bool(v), ok);
        if (ok)
            QCOMPARE(*v, valor);
    }

    void dataDigitada_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("data");
        // Only dd/MM/yyyy with a four-digit year and a real calendar day passes. 29/02/2000 is
        // accepted because 2000 is a leap year, while 31/02, a two-digit year and the bare "//"
        // give nothing.
        QTest::newRow("valid") << "15/03/1990" << QDate(1990, 3, 15);
        QTest::newRow("leap day") << "29/02/2000" << QDate(2000, 2, 29);
        QTest::newRow("no 31 February") << "31/02/1990" << QDate();
        QTest::newRow("short year") << "15/03/90" << QDate();
        QTest::newRow("empty mask") << "//" << QDate();
    }
    void dataDigitada()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, data);
        // An empty optional becomes a null QDate, so one column covers both outcomes.
        const auto d = trevalia::dataDigitada(texto);
        QCOMPARE(d.value_or(QDate()), data);
    }

    // Which fields go to the history and under which number.
    void alteracoesSped_data()
    {
        // Each CamposSped holds nine texts, and position i is reported under a fixed number.
        // Positions 0 to 8 map to 03, 05, 06, 07, 08, 10, 11, 12 and 13, as the "every number" row
        // shows (position 0, A, gives 03=A). A changed field is reported with its previous
        // content, but only when that content was neither empty nor blank.
        QTest::addColumn<CamposSped>("antes");
        QTest::addColumn<CamposSped>("depois");
        QTest::addColumn<QStringList>("esperado"); // number=content before
        const CamposSped base = {"ANA", "", "52998224725", "123", "2800308", "RUA A",
                                 "10",  "", "CENTRO"};
        CamposSped nomeBairro = base;
        nomeBairro[0] = "ANA MARIA";
        nomeBairro[8] = "SIQUEIRA";
        // Position 0 (name) and position 8 (bairro) changed, so two entries come out with their
        // old values: 03=ANA and 13=CENTRO.
        QTest::newRow("name and bairro")
            << base << nomeBairro << QStringList{"03=ANA", "13=CENTRO"};
        QTest::newRow("nothing changed") << base << base << QStringList{};
        CamposSped cnpj = base;
        cnpj[1] = "11222333000181";
        // Position 1 was empty before, so giving it a CNPJ produces no entry.
        QTest::newRow("empty before is not history") << base << cnpj << QStringList{};
        CamposSped tudo = {"B", "1", "2", "3", "4", "5", "6", "7", "8"};
        CamposSped cheio = {"A", "0", "0", "0", "0", "0", "0", "0", "0"};
        // Every position changes from the cheio values to the tudo values, so all nine numbers
        // come out in ascending order with the old contents.
        QTest::newRow("every number")
            << cheio << tudo
            << QStringList{"03=A", "05=0", "06=0", "07=0", "08=0", "10=0", "11=0", "12=0", "13=0"};
        CamposSped branco = base;
        // Three spaces count as blank, so replacing them with APTO 2 writes no history.
        branco[7] = "   ";
        CamposSped comp = base;
        comp[7] = "APTO 2";
        QTest::newRow("blank before") << branco << comp << QStringList{};
    }
    void alteracoesSped()
    {
        QFETCH(CamposSped, antes);
        QFETCH(CamposSped, depois);
        QFETCH(QStringList, esperado);
        QStringList r;
        // Each pair is a field number and its former content. They are joined as number=content
        // and compared in order.
        for (const auto &[campo, anterior] : trevalia::alteracoesSped(antes, depois))
            r << campo + QLatin1Char('=') + anterior;
        QCOMPARE(r, esperado);
    }

    // The preventive visits of a contract.
    void datasDasVisitas_data()
    {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<int>("visitas");
        QTest::addColumn<QList<QDate>>("esperado");
        // Twelve visits from 15/01/2025 to 15/01/2026 fall on the first of each month from
        // February 2025 to January 2026. For m = 13, (13-1)%12+1 gives month 1 and 2025+(13>12)
        // gives 2026.
        QList<QDate> ano;
        for (int m = 2; m <= 13; ++m)
            ano << QDate(2025 + (m > 12), (m - 1) % 12 + 1, 1);
        QTest::newRow("a year, 12 visits") << QDate(2025, 1, 15) << QDate(2026, 1, 15) << 12 << ano;
        // Twenty days for four visits is under a month per visit, so the visits are spread by
        // days. 20/4 = 5 days each gives 15, 20, 25 and 30 March.
        QTest::newRow("step 0 spreads by days")
            << QDate(2025, 3, 10) << QDate(2025, 3, 30) << 4
            << QList<QDate>{QDate(2025, 3, 15), QDate(2025, 3, 20), QDate(2025, 3, 25),
                            QDate(2025, 3, 30)};
        // 31/01 to 10/04 with two visits gives dates on the first of the months after the start, 1
        // February and 1 March, both inside the period.
        QTest::newRow("after the end clipped")
            << QDate(2025, 1, 31) << QDate(2025, 4, 10) << 2
            << QList<QDate>{QDate(2025, 2, 1), QDate(2025, 3, 1)};
        // 59 days over 2 visits gives 29 whole days each. The first visit is 20/01 + 29 = 18/02,
        // and the last is put on the end date itself.
        QTest::newRow("59 days, 2 visits: by days, the last on the end")
            << QDate(2025, 1, 20) << QDate(2025, 3, 20) << 2
            << QList<QDate>{QDate(2025, 2, 18), QDate(2025, 3, 20)};
        // 65 days over 2 visits is more than a month each, so the step is one month and the dates
        // fall on the first: 1 February and 1 March.
        QTest::newRow("65 days, 2 visits: 1 month step, second clipped")
            << QDate(2025, 1, 20) << QDate(2025, 3, 26) << 2
            << QList<QDate>{QDate(2025, 2, 1), QDate(2025, 3, 1)};
        // An end before the start and zero visits both give an empty list.
        QTest::newRow("end before start")
            << QDate(2025, 5, 1) << QDate(2025, 4, 1) << 3 << QList<QDate>{};
        QTest::newRow("no visits") << QDate(2025, 5, 1) << QDate(2026, 4, 1) << 0 << QList<QDate>{};
        // Six months over two visits is a three-month step, giving 1 April and 1 July, which still
        // fall before 15/07.
        QTest::newRow("long step past the end")
            << QDate(2025, 1, 15) << QDate(2025, 7, 15) << 2
            << QList<QDate>{QDate(2025, 4, 1), QDate(2025, 7, 1)};
    }
    void datasDasVisitas()
    {
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(int, visitas);
        QFETCH(QList<QDate>, esperado);
        const QList<QDate> r = trevalia::datasDasVisitas(inicio, fim, visitas);
        QCOMPARE(r, esperado);
        // Besides matching exactly, every returned date must lie within inicio and fim, both ends
        // included.
        for (const QDate &d : r)
            QVERIFY(d >= inicio && d <= fim);
    }

    // Novo + Salvar with the required fields only, from either page; with a first phone.
    void novoSalvar_data()
    {
        QTest::addColumn<bool>("vencimentos");
        QTest::addColumn<QString>("telefone");
        QTest::addColumn<QString>("instalacao");
        // The columns are: whether the due-dates tab is in front at Salvar, the phone typed in the
        // phone combo (empty for none), and the installation name placed in the session (empty for
        // none).
        QTest::newRow("data page") << false << ""
                                   << "";
        QTest::newRow("due-dates page") << true << ""
                                        << "";
        QTest::newRow("with a first phone") << false << "79988887777"
                                            << "";
        // This installation gives every new customer his own copy of the price table.
        QTest::newRow("own price table") << false << ""
                                         << "PANDORIVELTAS";
    }
    void novoSalvar()
    {
        QFETCH(bool, vencimentos);
        QFETCH(QString, telefone);
        QFETCH(QString, instalacao);
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        // The installation is set after the register opens and before Salvar. The itePreco checks
        // below show that it decides, at save time, whether the prices are copied.
        Sessao().vInstalacao = instalacao;
        // The highest phone code before the save. A typed phone must be stored under the next one,
        // maxFone + 1.
        const qint64 maxFone = valor("select max(cdTelefone) from Telefone");
        preencheNovo(c, QStringLiteral("CLIENTE NOVO"));
        // The code shown in Novo. The rows are looked up by it, which holds only because nothing
        // else inserts a Pessoa meanwhile; duasEstacoes covers the case where something does.
        const qint64 codigo = c->EdtCodigo->text().toLongLong();
        if (!telefone.isEmpty())
            c->CbxTelefone->setEditText(telefone);
        if (vencimentos)
            c->PgCtrolMdCadastro->setCurrentWidget(c->TBSheetVencimentos);
        c->BtnMdSalvar->click();
        QCOMPARE(j.textos(), QStringList{"Inclusão Ok!"});
        QCOMPARE(c->Status, TipoStatus(Padrao));
        const QString w = QStringLiteral(" where cdPessoa = %1").arg(codigo);
        QCOMPARE(valor("select count(*) from Pessoa" + w +
                       " and nmPessoa = 'CLIENTE NOVO' and "
                       "Ser = 'C' and Existir = 'F' and dsAtivo = 'S'"),
                 1);
        QCOMPARE(valor("select count(*) from P_Fisica" + w), 1);
        // With no birth date typed, dtNascimento holds today's date, read back as dd/MM/yyyy text.
        QCOMPARE(texto("select dtNascimento from P_Fisica" + w),
                 QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // The new customer is deletable, with dsExcluir 'S', has 'I' in dsPublicoPrivado and has
        // due day 0, even when saved from the due-dates tab.
        QCOMPARE(valor("select count(*) from Cliente" + w +
                       " and dsExcluir = 'S' and "
                       "dsPublicoPrivado = 'I' and nrDiaVenc = 0"),
                 1);
        // The address reuses the person's code as its own code and stores municipality 2800308,
        // the value the ARACAJU choice leads to.
        QCOMPARE(valor("select count(*) from Endereco" + w +
                       " and cdEndereco = cdPessoa and "
                       "cdMunicipio = 2800308 and dsUf = 'SE'"),
                 1);
        // A física customer gets a P_Fisica row and no P_Juridica row.
        QCOMPARE(valor("select count(*) from P_Juridica" + w), 0);
        QCOMPARE(valor("select count(*) from Telefone" + w), telefone.isEmpty() ? 0 : 1);
        if (!telefone.isEmpty())
            QCOMPARE(valor("select cdTelefone from Telefone" + w), maxFone + 1);
        // Each insert writes one log row, with the code as text in dsLancamento.
        QCOMPARE(valor(QStringLiteral("select count(*) from LogEventos where dsEvento = "
                                      "'Cadastro de cliente' and dsLancamento = '%1'")
                           .arg(codigo)),
                 1);
        // Every product once, at its retail and wholesale prices of the moment.
        const qint64 produtos = valor("select count(*) from Produto");
        QVERIFY(produtos > 0);
        QCOMPARE(valor("select count(*) from itePreco" + w), instalacao.isEmpty() ? 0 : produtos);
        // The comparison uses coalesce(..., -1) so that a NULL wholesale price on both sides
        // counts as equal, since NULL = NULL is not true in SQL. count(distinct ...) then proves
        // that every product matched once.
        if (!instalacao.isEmpty())
            QCOMPARE(valor("select count(distinct I.cdProduto) from itePreco I join Produto P "
                           "on P.cdProduto = I.cdProduto and P.vlPreco = I.vlPreco and "
                           "coalesce(P.vlAtacado, -1) = coalesce(I.vlAtacado, -1) where "
                           "I.cdPessoa = " +
                           QString::number(codigo)),
                     produtos);
    }

    // CPF/CNPJ check digits and the duplicate question.
    void documentos_data()
    {
        QTest::addColumn<bool>("juridica");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<int>("resposta"); // answer to the duplicate question, -1 none
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<int>("gravados"); // rows with the document afterwards (the demo has two)
        // Wrong check digits give a message naming the document type, and nothing is stored. A
        // four-digit CPF gets a different, generic message instead.
        QTest::newRow("bad CPF") << false << "52998224700" << -1
                                 << QStringList{"CPF invalido redigite ou deixe em branco!"} << 0;
        QTest::newRow("bad CNPJ") << true << "11222333000100" << -1
                                  << QStringList{"CNPJ invalido redigite ou deixe em branco!"} << 0;
        QTest::newRow("short CPF") << false << "5299" << -1 << QStringList{"Número inválido"} << 0;
        // The question names customer 120, which already holds this CNPJ. Answering Sim saves a
        // third row with it; Nao keeps the two rows and leaves the window in Novo.
        const QString pergunta = QStringLiteral("Este CNPJ já está cadastrado com o CLIENTE --> "
                                                "120 - CONSTRUTORA ARACAJU LTDA\n \nDeseja "
                                                "cadastrá-lo mesmo assim?");
        QTest::newRow("duplicate, yes") << true << kCnpjValido << int(Resposta::Sim)
                                        << QStringList{pergunta, "Inclusão Ok!"} << 3;
        QTest::newRow("duplicate, no")
            << true << kCnpjValido << int(Resposta::Nao) << QStringList{pergunta} << 2;
        // A new valid CPF is saved without any question.
        QTest::newRow("new CPF") << false << kCpfValido << -1 << QStringList{"Inclusão Ok!"} << 1;
    }
    void documentos()
    {
        QFETCH(bool, juridica);
        QFETCH(QString, documento);
        QFETCH(int, resposta);
        QFETCH(QStringList, mensagens);
        QFETCH(int, gravados);
        // Customer 150 is added as a company holding kCnpjValido, so the document counts start
        // from the two rows the duplicate rows expect.
        TFrmCdCliente *c =
            abreCadastro({"insert into Pessoa (cdPessoa,nmPessoa,Ser,dsAtivo,Existir) values "
                          "(150,'EMPRESA X','C','S','J')",
                          "insert into P_Juridica (cdPessoa,CGC) values (150,'11222333000181')"});
        QVERIFY(c);
        preencheNovo(c, QStringLiteral("DOCUMENTO"));
        // Index 1 of RgPessoaD means jurídica and 0 means física. The document is typed into the
        // mask of the chosen type.
        c->RgPessoaD->setItemIndex(juridica ? 1 : 0);
        (juridica ? c->MskCgc : c->MskCpf)->setText(documento);
        // The answer is given before Salvar because the question is asked during the click. A
        // value of -1 gives none.
        if (resposta >= 0)
            (*j.dlg)->responde(Resposta(resposta));
        c->BtnMdSalvar->click();
        QCOMPARE(j.textos(), mensagens);
        const QString sql =
            juridica ? QStringLiteral("select count(*) from P_Juridica where CGC = '%1'")
                     : QStringLiteral("select count(*) from P_Fisica where dsCpf = '%1'");
        // Counted by document alone, so rows of other customers with the same number are included.
        QCOMPARE(valor(sql.arg(documento)), gravados);
        // The status follows the last message. After Inclusão Ok! it is Padrao; otherwise the
        // window stays in Novo with the typed data.
        QCOMPARE(c->Status, TipoStatus(mensagens.last().startsWith("Inclusão") ? Padrao : Novo));
    }

    // Numbers and dates that are no numbers nor dates never reach the database.
    void valoresRecusados_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        // campo is the object name of the line edit to fill. Each row puts in a text that the
        // strict readers above refuse.
        QTest::newRow("limit 1,2,3") << "EdtLimite"
                                     << "1,2,3"
                                     << "'1,2,3' não é um valor numérico válido.";
        QTest::newRow("commission minus") << "edtComissao"
                                          << "-"
                                          << "'-' não é um valor numérico válido.";
        QTest::newRow("birth 31/02") << "MskNascimento"
                                     << "31/02/1990"
                                     << "'31/02/1990' não é uma data válida.";
    }
    void valoresRecusados()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        TFrmCdCliente *c = abreCadastro({"update Configuracao set Campo_19 = 'TOLVAN'"});
        QVERIFY(c);
        preencheNovo(c, QStringLiteral("NUMEROS"));
        // The field is found by object name. The slot stops if the opened register has no line
        // edit with that name.
        auto *e = c->findChild<QLineEdit *>(campo);
        QVERIFY(e);
        e->setText(texto);
        c->BtnMdSalvar->click();
        QCOMPARE(j.textos(), QStringList{mensagem});
        QCOMPARE(c->Status, TipoStatus(Novo));
        // hasFocus is true only inside the active window, so the focus check is skipped when no
        // application window is active.
        QVERIFY(e->hasFocus() || !QApplication::activeWindow());
        // No Pessoa row with the typed name exists after the refused save.
        QCOMPARE(valor("select count(*) from Pessoa where nmPessoa = 'NUMEROS'"), 0);
    }

    // A failure at any statement of the insert leaves nothing and the window in Novo with the
    // typed data; Salvar then works.
    void insercaoTudoOuNada_data()
    {
        QTest::addColumn<QString>("comando");
        // Each row names a text that makes the hook throw when any statement contains it, ignoring
        // case. Together they cover the code lookups and inserts of a customer saved with a phone.
        for (const char *c : {"Max(cdPessoa)", "INSERT INTO Pessoa", "Insert Into P_Fisica",
                              "Insert Into Cliente", "Insert Into Endereco", "Max(cdTelefone)",
                              "Insert Into Telefone", "INSERT INTO LogEventos"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void insercaoTudoOuNada()
    {
        QFETCH(QString, comando);
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        // The log count before the save proves that the failed save added no log row.
        const qint64 log = valor("select count(*) from LogEventos");
        preencheNovo(c, QStringLiteral("TUDO OU NADA"));
        // A phone is typed so the Max(cdTelefone) and Telefone insert statements run and can be
        // made to fail.
        c->CbxTelefone->setEditText(QStringLiteral("79911112222"));
        // The hook is called with each statement's SQL. Throwing DbError there turns the matched
        // statement into a database failure.
        data::Connection::setStatementHook([comando](const QString &sql) {
            if (sql.contains(comando, Qt::CaseInsensitive))
                throw data::DbError(QStringLiteral("falha de teste"));
        });
        c->BtnMdSalvar->click();
        // The hook is removed right after the click, so the checks and the second Salvar run
        // without it.
        data::Connection::setStatementHook({});
        QCOMPARE(j.textos(), QStringList{"Não foi possivel salvar os dados!"});
        QCOMPARE(c->Status, TipoStatus(Novo));
        QCOMPARE(c->EdtNome->text(), QStringLiteral("TUDO OU NADA"));
        QCOMPARE(valor("select count(*) from Pessoa where nmPessoa = 'TUDO OU NADA'"), 0);
        QCOMPARE(valor("select count(*) from Telefone where nmTelefone = '79911112222'"), 0);
        QCOMPARE(valor("select count(*) from LogEventos"), log);
        (*j.dlg)->mostradas.clear();
        // The same typed data then saves with no retyping, so the failed attempt left the window
        // fully usable.
        c->BtnMdSalvar->click();
        QCOMPARE(j.textos(), QStringList{"Inclusão Ok!"});
        QCOMPARE(valor("select count(*) from Pessoa where nmPessoa = 'TUDO OU NADA'"), 1);
    }

    // The same for the update, the fiscal history included.
    void alteracaoTudoOuNada_data()
    {
        QTest::addColumn<QString>("comando");
        // These are the statements of an update of física customer 140 with a new name and bairro.
        // The P_Juridica delete and the two PESSOA_ALT_SPED statements run too, because the slot
        // expects a failure from each of them.
        for (const char *c :
             {"Update Pessoa", "Update P_Fisica", "Delete From P_Juridica", "Update Endereco",
              "Update Cliente", "INSERT INTO LogEventos", "Select cdPessoa from PESSOA_ALT_SPED",
              "Insert into PESSOA_ALT_SPED"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void alteracaoTudoOuNada()
    {
        QFETCH(QString, comando);
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        // Customer 140 from kPreparo is física, changeable, and has bairro CENTRO, so both changes
        // reach the fiscal history.
        alterar(c, 140);
        c->EdtNome->setText(QStringLiteral("NOVO NOME"));
        c->EdtBairro->setText(QStringLiteral("SIQUEIRA"));
        data::Connection::setStatementHook([comando](const QString &sql) {
            if (sql.contains(comando, Qt::CaseInsensitive))
                throw data::DbError(QStringLiteral("falha de teste"));
        });
        c->BtnMdSalvar->click();
        data::Connection::setStatementHook({});
        QCOMPARE(j.textos(), QStringList{"Não foi possivel alterar os dados!"});
        QCOMPARE(c->Status, TipoStatus(Alterar));
        QCOMPARE(c->EdtNome->text(), QStringLiteral("NOVO NOME"));
        // The old name and bairro are still stored, the P_Fisica row is kept, and there is no
        // history and no log: nothing of the update remains.
        QCOMPARE(texto("select nmPessoa from Pessoa where cdPessoa = 140"), "SEM MOVIMENTO");
        QCOMPARE(texto("select dsBairro from Endereco where cdPessoa = 140"), "CENTRO");
        QCOMPARE(valor("select count(*) from P_Fisica where cdPessoa = 140"), 1);
        QCOMPARE(valor("select count(*) from PESSOA_ALT_SPED"), 0);
        QCOMPARE(valor("select count(*) from LogEventos where dsEvento = 'Alteração de Cliente'"),
                 0);
        (*j.dlg)->mostradas.clear();
        c->BtnMdSalvar->click();
        QCOMPARE(j.textos(), QStringList{"Alteração Ok!"});
        QCOMPARE(texto("select nmPessoa from Pessoa where cdPessoa = 140"), "NOVO NOME");
        QCOMPARE(c->Status, TipoStatus(Padrao));
        QCOMPARE(c->EdtNome->text(), QStringLiteral("NOVO NOME"));
        // The stored row is shown again: who changed it and the server's date.
        QTRY_COMPARE(c->LblCadastro->text(),
                     QStringLiteral("Atualizado por: %1 Data: %2")
                         .arg(Sessao().vcdUsuario.texto(),
                              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    }

    // An update that finds no row is no success.
    void alteracaoSemLinha()
    {
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        alterar(c, 140);
        // The Pessoa row is removed behind the window after Alterar, so the update finds no row to
        // change.
        j.executa("delete from Pessoa where cdPessoa = 140");
        c->BtnMdSalvar->click();
        QCOMPARE(j.textos(), QStringList{"Não foi possivel alterar os dados!"});
        QCOMPARE(valor("select count(*) from Pessoa where cdPessoa = 140"), 0);
        // The Cliente row of 140 is still there with the region kPreparo gave it, so the rest of
        // the update did not go through.
        QCOMPARE(valor("select count(*) from Cliente where cdPessoa = 140 and cdRegiao = 1"), 1);
    }

    // Física to Jurídica moves the row; an unchanged type keeps the row and the columns other
    // programs keep in it.
    void tipoDePessoa()
    {
        // A column the register knows nothing about is added to P_Fisica and filled. An update
        // that keeps the type must leave it as it is, so the row is updated in place, not deleted
        // and inserted again.
        TFrmCdCliente *c = abreCadastro({"alter table P_Fisica add column dsOutro TEXT",
                                         "update P_Fisica set dsOutro = 'FICA' where cdPessoa = "
                                         "140"});
        QVERIFY(c);
        alterar(c, 140);
        c->EdtIdentidade->setText(QStringLiteral("RG 9"));
        c->BtnMdSalvar->click();
        QCOMPARE(j.textos(), QStringList{"Alteração Ok!"});
        QCOMPARE(texto("select dsOutro from P_Fisica where cdPessoa = 140"), "FICA");
        QCOMPARE(texto("select dsIdentidade from P_Fisica where cdPessoa = 140"), "RG 9");

        (*j.dlg)->mostradas.clear();
        alterar(c, 140);
        // Switching to jurídica removes the P_Fisica row, stores the CNPJ in a new P_Juridica row
        // and sets Pessoa.Existir to J.
        c->RgPessoaD->setItemIndex(1);
        c->MskCgc->setText(kCnpjValido);
        c->EdtRazao->setText(QStringLiteral("RAZAO"));
        c->BtnMdSalvar->click();
        QCOMPARE(j.textos(), QStringList{"Alteração Ok!"});
        QCOMPARE(valor("select count(*) from P_Fisica where cdPessoa = 140"), 0);
        QCOMPARE(texto("select CGC from P_Juridica where cdPessoa = 140"), kCnpjValido);
        QCOMPARE(texto("select Existir from Pessoa where cdPessoa = 140"), "J");
    }

    // dsExcluir "N" blocks change and delete.
    void naoAlteravel_data()
    {
        QTest::addColumn<bool>("excluir");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("change") << false << "Este cliente não pode ser alterado!";
        QTest::newRow("delete") << true << "Este cliente não pode ser excluido!";
    }
    void naoAlteravel()
    {
        QFETCH(bool, excluir);
        QFETCH(QString, mensagem);
        // Only customer 140 is turned back to 'N'; kPreparo had made every customer 'S'.
        TFrmCdCliente *c =
            abreCadastro({"update Cliente set dsExcluir = 'N' where cdPessoa = 140"});
        QVERIFY(c);
        QVERIFY(c->ADOQryConsulta->localiza(140));
        c->DBGrid1DblClick();
        (excluir ? c->BtnMdExcluir : c->BtnMdAlterar)->click();
        QCOMPARE(j.textos(), QStringList{mensagem});
        QCOMPARE(c->Status, TipoStatus(Padrao));
        // Refused before the window leaves Padrao, so the fields stay read-only and the row is
        // untouched.
        QVERIFY(c->EdtNome->isReadOnly());
        QCOMPARE(valor("select count(*) from Pessoa where cdPessoa = 140"), 1);
    }

    // Deleting: the rows go, with a log row (a company's registration too, and the customer's
    // own prices where the installation keeps them); a movement, also one that appears after
    // the confirmation, keeps the customer; a failure at any statement deletes nothing.
    void exclusao_data()
    {
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QString>("aoComecar"); // run by another workstation at BEGIN
        QTest::addColumn<QString>("falha");     // statement made to fail
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("apagado");
        QTest::addColumn<bool>("juridica");      // customer 140 made a company
        QTest::addColumn<QString>("instalacao"); // the workstation's installation
        // A movement row of customer 140. It is added either before the window opens or by another
        // connection at BEGIN.
        const QString lancto = QStringLiteral(
            "insert into Lancto (dsLancamento,cdPessoa,dsStatus,cdTipo) values ('X1',140,'F',1)");
        const QString ok = QStringLiteral("Cliente excluído com sucesso!");
        const QString falhou = QStringLiteral("Você não pode excluir este cliente!");
        // An empty preparo, aoComecar or falha means none is used.
        QTest::newRow("deleted") << ""
                                 << ""
                                 << "" << ok << true << false << "";
        QTest::newRow("movement") << lancto << ""
                                  << ""
                                  << "Este cliente possui lancamentos. Você não poderá excluí-lo!"
                                  << false << false << "";
        QTest::newRow("equipment")
            << "insert into Objeto (nrObjeto,dsModelo,cdPessoa) values (9,'X',140)"
            << ""
            << ""
            << "Este cliente possui equipamentos. Você não poderá excluí-lo!" << false << false
            << "";
        // The movement is added by another connection only when the delete starts its transaction,
        // after Sim was answered. The delete must still see it and keep the customer.
        QTest::newRow("movement after the question")
            << "" << lancto << ""
            << "Este cliente possui lancamentos. Você não poderá excluí-lo!" << false << false
            << "";
        // Each statement of deleting a física customer is made to fail in turn. Every one must
        // leave all rows in place and show the same refusal.
        for (const char *f :
             {"Delete From P_Fisica", "Delete From Endereco", "Delete From Telefone",
              "Delete From Cliente", "Delete From Pessoa", "INSERT INTO LogEventos"})
            QTest::newRow(f) << ""
                             << "" << f << falhou << false << false << "";
        QTest::newRow("company") << ""
                                 << ""
                                 << "" << ok << true << true << "";
        // Statements that run only for a company or for an installation with own prices. Each is
        // made to fail in the same way.
        QTest::newRow("company, Delete From P_Juridica")
            << ""
            << ""
            << "Delete From P_Juridica" << falhou << false << true << "";
        QTest::newRow("own prices") << ""
                                    << ""
                                    << "" << ok << true << false << "PANDORIVELTAS";
        QTest::newRow("own prices, Delete From itePreco")
            << ""
            << ""
            << "Delete From itePreco" << falhou << false << false << "PANDORIVELTAS";
    }
    void exclusao()
    {
        QFETCH(QString, preparo);
        QFETCH(QString, aoComecar);
        QFETCH(QString, falha);
        QFETCH(QString, mensagem);
        QFETCH(bool, apagado);
        QFETCH(bool, juridica);
        QFETCH(QString, instalacao);
        // Two price rows of customer 140 exist in every row, so the count after the delete shows
        // whether they were removed with the customer.
        QStringList extra = {
            QStringLiteral("insert into itePreco (cdPessoa,cdProduto,vlPreco,vlAtacado) values "
                           "(140,1,10,9)"),
            QStringLiteral("insert into itePreco (cdPessoa,cdProduto,vlPreco,vlAtacado) values "
                           "(140,2,20,18)")};
        // The customer is made a company: Existir becomes J, the P_Fisica row goes and a
        // P_Juridica row with the CNPJ is added.
        if (juridica)
            extra << QStringLiteral("update Pessoa set Existir = 'J' where cdPessoa = 140")
                  << QStringLiteral("delete from P_Fisica where cdPessoa = 140")
                  << QStringLiteral("insert into P_Juridica (cdPessoa,CGC) values "
                                    "(140,'11222333000181')");
        if (!preparo.isEmpty())
            extra << preparo;
        TFrmCdCliente *c = abreCadastro(extra);
        QVERIFY(c);
        Sessao().vInstalacao = instalacao;
        QVERIFY(c->ADOQryConsulta->localiza(140));
        c->DBGrid1DblClick();
        (*j.dlg)->responde(Resposta::Sim);
        // Copied to a local so the [=] lambda holds the path itself, not the fixture's this.
        const QString loja = j.loja;
        data::Connection::setStatementHook([=](const QString &sql) {
            // When the delete's BEGIN TRANSACTION passes through the hook, a second connection
            // runs aoComecar, acting as another workstation. The falha check follows for the same
            // statement.
            if (!aoComecar.isEmpty() && sql == QLatin1String("BEGIN TRANSACTION")) {
                data::Connection outra;
                outra.setConnectionString(data::ConnectionString::sqliteFor(loja));
                outra.open();
                data::Query q(outra);
                q.setSql(aoComecar);
                q.execute();
            }
            if (!falha.isEmpty() && sql.contains(falha, Qt::CaseInsensitive))
                throw data::DbError(QStringLiteral("falha de teste"));
        });
        c->BtnMdExcluir->click();
        data::Connection::setStatementHook({});
        // The confirmation always comes first, then the result message.
        QCOMPARE(j.textos(), (QStringList{"Confirma a exclusão deste cliente?", mensagem}));
        // For a company the checked table is P_Juridica, otherwise P_Fisica. All four rows go
        // together or all stay.
        for (const char *t :
             {"Pessoa", "Cliente", juridica ? "P_Juridica" : "P_Fisica", "Endereco"})
            QCOMPARE(valor(QStringLiteral("select count(*) from %1 where cdPessoa = 140")
                               .arg(QLatin1String(t))),
                     apagado ? 0 : 1);
        // Only the installation that copies prices per customer deletes them with him.
        QCOMPARE(valor("select count(*) from itePreco where cdPessoa = 140"),
                 apagado && !instalacao.isEmpty() ? 0 : 2);
        // Only a completed delete writes its log row; a refusal or a rolled-back delete leaves
        // none.
        QCOMPARE(valor("select count(*) from LogEventos where dsEvento = 'Exclusão de cliente.'"),
                 apagado ? 1 : 0);
    }

    // The fiscal history of a change, kept with the server's date.
    void historicoFiscal_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("ieAntes"); // state registration before the change
        QTest::addColumn<QStringList>("esperado");
        // nrCampo is read back as a number, so it shows as 3 without the leading zero
        // alteracoesSped uses.
        QTest::newRow("name") << "EdtNome"
                              << "OUTRO NOME"
                              << "" << QStringList{"3=SEM MOVIMENTO"};
        // A changed e-mail is not one of the fiscal fields, so no history row is written.
        QTest::newRow("e-mail only") << "EdtEmail"
                                     << "a@b.c"
                                     << "" << QStringList{};
        // 12345 is not a valid SE registration, so its replacement keeps no former content.
        QTest::newRow("invalid registration before") << "MskInscricao2"
                                                     << "271234563"
                                                     << "12345" << QStringList{};
        // The first of 271234560 to 271234569 that ValidaInscricaoEstadual accepts for SE is used,
        // so no check digit is written into the test. If none passes, QVERIFY fails the data
        // function.
        QString valida;
        for (int d = 0; d <= 9 && valida.isEmpty(); ++d)
            if (ValidaInscricaoEstadual(QStringLiteral("27123456%1").arg(d), QStringLiteral("SE")))
                valida = QStringLiteral("27123456%1").arg(d);
        QVERIFY(!valida.isEmpty());
        // Field number 7 keeps the valid registration that 999 replaced.
        QTest::newRow("valid registration before") << "MskInscricao2"
                                                   << "999" << valida << QStringList{"7=" + valida};
    }
    void historicoFiscal()
    {
        QFETCH(QString, campo);
        QFETCH(QString, novo);
        QFETCH(QString, ieAntes);
        QFETCH(QStringList, esperado);
        // ieAntes is written as 140's registration before the window opens, so the window loads it
        // as the value before the change.
        TFrmCdCliente *c = abreCadastro(
            {QStringLiteral("update P_Fisica set dsInscricaoEstadual = '%1' where cdPessoa = 140")
                 .arg(ieAntes)});
        QVERIFY(c);
        alterar(c, 140);
        c->findChild<QLineEdit *>(campo)->setText(novo);
        c->BtnMdSalvar->click();
        QCOMPARE(j.textos(), QStringList{"Alteração Ok!"});
        data::Connection cx;
        cx.setConnectionString(data::ConnectionString::sqliteFor(j.loja));
        cx.open();
        data::Query q(cx);
        q.setSql(QStringLiteral("select nrCampo,dsConteudoAnterior,dtAlteracao from "
                                "PESSOA_ALT_SPED where cdPessoa = 140 order by nrCampo"));
        q.open();
        QStringList r;
        for (; !q.eof(); q.next()) {
            r << q.asString("nrCampo") + QLatin1Char('=') + q.asString("dsConteudoAnterior");
            // Only the date part of dtAlteracao is compared, with the test machine's current date.
            QCOMPARE(q.asDateTime("dtAlteracao").date(), QDate::currentDate());
        }
        QCOMPARE(r, esperado);
    }

    // Name and bairro write "03" and "13"; a second change the same day replaces the content.
    void historicoNoMesmoDia()
    {
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        alterar(c, 140);
        c->EdtNome->setText(QStringLiteral("SEGUNDO"));
        c->EdtBairro->setText(QStringLiteral("SIQUEIRA"));
        c->BtnMdSalvar->click();
        alterar(c, 140);
        c->EdtNome->setText(QStringLiteral("TERCEIRO"));
        c->BtnMdSalvar->click();
        // Two saves still leave two rows. Number 3 now holds SEGUNDO, the name just before the
        // second change; number 13 keeps CENTRO, because the bairro did not change again.
        QCOMPARE(j.textos(), (QStringList{"Alteração Ok!", "Alteração Ok!"}));
        QCOMPARE(valor("select count(*) from PESSOA_ALT_SPED where cdPessoa = 140"), 2);
        QCOMPARE(texto("select dsConteudoAnterior from PESSOA_ALT_SPED where nrCampo = 3"),
                 "SEGUNDO");
        QCOMPARE(texto("select dsConteudoAnterior from PESSOA_ALT_SPED where nrCampo = 13"),
                 "CENTRO");
    }

    // While another workstation holds the next code in its open transaction, the save waits and
    // takes the one after it.
    void duasEstacoes()
    {
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        preencheNovo(c, QStringLiteral("ESTACAO 1"));
        const qint64 provisorio = c->EdtCodigo->text().toLongLong();
        // The semaphore makes the main thread press Salvar only after the other thread's insert of
        // the provisional code has executed inside its still-open transaction.
        QSemaphore comecou;
        const QString loja = j.loja;
        // The thread captures the semaphore by reference and the path and code by value. It uses
        // its own connection, as another workstation would.
        QThread *outra = QThread::create([&comecou, loja, provisorio] {
            data::Connection cx;
            cx.setConnectionString(data::ConnectionString::sqliteFor(loja));
            cx.open();
            cx.beginTrans();
            data::Query q(cx);
            q.setSql(QStringLiteral("insert into Pessoa (cdPessoa,nmPessoa,Ser) values (%1,"
                                    "'ESTACAO 2','C')")
                         .arg(provisorio));
            q.execute();
            comecou.release();
            // The transaction is held open for 300 ms, so the save meets it. The save is expected
            // to wait for the commit and then take provisorio + 1.
            QThread::msleep(300);
            cx.commitTrans();
        });
        outra->start();
        comecou.acquire();
        c->BtnMdSalvar->click();
        // The thread is joined before it is deleted and before any check, so its commit is visible
        // to valor.
        outra->wait();
        delete outra;
        QCOMPARE(j.textos(), QStringList{"Inclusão Ok!"});
        QCOMPARE(valor("select cdPessoa from Pessoa where nmPessoa = 'ESTACAO 2'"), provisorio);
        QCOMPARE(valor("select cdPessoa from Pessoa where nmPessoa = 'ESTACAO 1'"), provisorio + 1);
        QCOMPARE(valor(QStringLiteral("select count(*) from Cliente where cdPessoa = %1")
                           .arg(provisorio + 1)),
                 1);
    }

    // The loyalty card made in Novo follows the code the customer finally gets.
    void cartaoSegueOCodigoFinal()
    {
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        preencheNovo(c, QStringLiteral("CARTAO"));
        const qint64 provisorio = c->EdtCodigo->text().toLongLong();
        // BtnCriar builds the card number from the provisional code followed by its DigitoModulo11
        // digit.
        c->BtnCriar->click();
        QCOMPARE(c->EdtnrCartao->text(),
                 QString::number(provisorio) + DigitoModulo11(QString::number(provisorio)));
        // Another person takes the provisional code before Salvar. The save moves to provisorio +
        // 1, and the stored card must be rebuilt from that code.
        j.executa(QStringLiteral("insert into Pessoa (cdPessoa,nmPessoa,Ser) values (%1,'OUTRA "
                                 "ESTACAO','C')")
                      .arg(provisorio));
        c->BtnMdSalvar->click();
        QCOMPARE(j.textos(), QStringList{"Inclusão Ok!"});
        const QString final = QString::number(provisorio + 1);
        QCOMPARE(texto("select nrCartao from Cliente where cdPessoa = " + final),
                 final + DigitoModulo11(final));
    }

    // The preventive visits: written once, with no technician as NULL; refused otherwise.
    void chamados_data()
    {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("visitas");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<int>("chamados");
        const QString ok = QStringLiteral("Chamados abertos com sucesso!");
        const QString recusa = QStringLiteral("Não pode ser aberto chamados para esse cliente!");
        const QString jaExiste = QStringLiteral(
            "Já existe chamados abertos para esse cliente! \n \nEntre no menu Movimentação -> "
            "Chamados Técnicos para agendar as suas visitas! ");
        // The first press opens the 12 calls; the second finds them and answers with jaExiste, so
        // 12 calls remain.
        QTest::newRow("a year, pressed twice") << QDate(2025, 1, 15) << QDate(2026, 1, 15) << "1"
                                               << 12 << QStringList{ok, jaExiste} << 12;
        // Reversed dates, a status other than 1 (here 4) or zero visits make both presses refused
        // with nothing written.
        QTest::newRow("end before start") << QDate(2025, 5, 1) << QDate(2025, 4, 1) << "1" << 3
                                          << QStringList{recusa, recusa} << 0;
        QTest::newRow("not open") << QDate(2025, 1, 15) << QDate(2026, 1, 15) << "4" << 12
                                  << QStringList{recusa, recusa} << 0;
        QTest::newRow("no visits") << QDate(2025, 1, 15) << QDate(2026, 1, 15) << "1" << 0
                                   << QStringList{recusa, recusa} << 0;
    }
    void chamados()
    {
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(QString, status);
        QFETCH(int, visitas);
        QFETCH(QStringList, mensagens);
        QFETCH(int, chamados);
        // Campo_19 is set to FONQUADRA, and customer 140 gets a contract from the row's values.
        // cdTecnico 0 is the value that must end up as NULL in Chamado.cdPessoa_1.
        TFrmCdCliente *c = abreCadastro(
            {"update Configuracao set Campo_19 = 'FONQUADRA'",
             QStringLiteral("update Cliente set dsContrato = 'C1', dtInicio = '%1', dtFim = '%2', "
                            "tpStatus = '%3', nrVisitas = %4, cdTecnico = 0 where cdPessoa = 140")
                 .arg(inicio.toString(Qt::ISODate), fim.toString(Qt::ISODate), status)
                 .arg(visitas)});
        QVERIFY(c);
        QVERIFY(c->ADOQryConsulta->localiza(140));
        c->DBGrid1DblClick();
        // Opening the row shows the contract start date and an empty technician field.
        QCOMPARE(c->EdtDataChegada->date(), inicio);
        QVERIFY(c->CBCodigoTec->text().isEmpty());
        const qint64 antes = valor("select count(*) from Chamado");
        c->BtnChamados->click();
        c->BtnChamados->click();
        QCOMPARE(j.textos(), mensagens);
        QCOMPARE(valor("select count(*) from Chamado") - antes, chamados);
        // No call of customer 140 carries a technician, so the 0 was written as NULL.
        QCOMPARE(valor("select count(*) from Chamado where cdPessoa = 140 and cdPessoa_1 is not "
                       "null"),
                 0);
        // For the year row the stored range matches datasDasVisitas: 01/02/2025 to 01/01/2026.
        // left(10) keeps only the date part of the text.
        if (chamados == 12) {
            QCOMPARE(texto("select min(dtData) from Chamado where cdPessoa = 140").left(10),
                     "01/02/2025");
            QCOMPARE(texto("select max(dtData) from Chamado where cdPessoa = 140").left(10),
                     "01/01/2026");
        }
    }

    // A contract never dated nor given a status stays without them when the customer is saved.
    void contratoSemDatas()
    {
        TFrmCdCliente *c = abreCadastro({"update Configuracao set Campo_19 = 'FONQUADRA'"});
        QVERIFY(c);
        alterar(c, 140);
        // Only the contract number is typed. Dates and status that were never given must stay NULL
        // rather than be written as empty or as some default date.
        c->EdtContrato->setText(QStringLiteral("K9"));
        c->BtnMdSalvar->click();
        QCOMPARE(j.textos(), QStringList{"Alteração Ok!"});
        QCOMPARE(valor("select count(*) from Cliente where cdPessoa = 140 and dsContrato = 'K9' "
                       "and dtInicio is null and dtFim is null and tpStatus is null"),
                 1);
    }
};

// Defines main for this test class. The moc include below supplies the Q_OBJECT code for the class
// declared in this .cpp.
TREVALIA_TEST_MAIN(TstGravaCliente)
#include "tst_gravacliente.moc"
