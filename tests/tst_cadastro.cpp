// The customer register: the list statement over the demo store, the window model's buttons,
// the grid titles, the data page and the register's activation.
#include "Teste.h"
// After Teste.h, whose helpers it uses.
#include "JanelaDeTeste.h"

#include "common/Ativacao.h"
#include "common/RadioGroup.h"
#include "common/uFuncoesPadrao.h"
#include "customers/CdCliente.h"
#include "customers/ConsultaClientes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace trevalia;

namespace {

// Beside the demo store's customers: an inactive wholesale customer with a quote in the name,
// two phones and no address nor region; a company whose CNPJ starts like Ana's CPF and whose
// name holds the LIKE wildcards; a person whose name differs from it only there.
const QStringList kPreparo = {
    "insert into Pessoa (cdPessoa,nmPessoa,Ser,dsAtivo,Existir,dsMemo) values "
    "(130,'PINGO D''ÁGUA','C','N','F','cliente antigo')",
    "insert into Cliente (cdPessoa,cdCodigo,cdRegiao,cdPessoa_1,dsAtacado,dsLimCredito) values "
    "(130,2,NULL,4,'S',50)",
    "insert into P_Fisica (cdPessoa,dsCpf,dtNascimento,dsNaturalidade) values "
    "(130,'98765432100','1990-03-15','PINGO')",
    "insert into Telefone (cdTelefone,cdPessoa,nmTelefone,dsRamal,dsTelefone) values "
    "(901,130,'7999990000','12','CELULAR')",
    "insert into Telefone (cdTelefone,cdPessoa,nmTelefone,dsRamal,dsTelefone) values "
    "(902,130,'7999990001','','FIXO')",
    "insert into Pessoa (cdPessoa,nmPessoa,Ser,dsAtivo,Existir) values "
    "(131,'100% LIMPEZA_TOTAL','C','S','J')",
    "insert into Cliente (cdPessoa,cdCodigo,cdRegiao,cdPessoa_1,dsAtacado,dsLimCredito) values "
    "(131,1,1,3,'N',10)",
    "insert into P_Juridica (cdPessoa,CGC,nmRazao,nmContato) values "
    "(131,'52998224000190','LIMPEZA TOTAL LTDA','BETO')",
    "insert into Endereco (cdPessoa,cdEndereco,nmLogradouro,dsBairro,dsCidade,dsUf) values "
    "(131,1,'RUA A','CENTRO','ARACAJU','SE')",
    "insert into Pessoa (cdPessoa,nmPessoa,Ser,dsAtivo,Existir) values "
    "(132,'100 LIMPEZA XTOTAL','C','S','F')",
    "insert into Cliente (cdPessoa,cdCodigo,cdRegiao,cdPessoa_1,dsAtacado,dsLimCredito) values "
    "(132,1,1,3,'N',20)",
    "insert into P_Fisica (cdPessoa,dsCpf,dsNaturalidade) values (132,'11111111111','XT')",
    "insert into Endereco (cdPessoa,cdEndereco,nmLogradouro,dsBairro,dsCidade,dsUf) values "
    "(132,1,'AV. X','CENTRO','ARACAJU','SE')",
    // A state typed in another case is the same state.
    "update Endereco set dsUf = 'se' where cdPessoa = 104",
};

// Runs the command's SQL with each named parameter bound and collects the "Código" column of every
// row, in the order the statement returns them; a statement that selects nothing gives an empty
// list.
QList<int> codigos(data::Connection &c, const ComandoSql &cmd)
{
    data::Query q(c);
    q.setSql(cmd.sql);
    for (const auto &[nome, valor] : cmd.parametros)
        q.setValue(nome, valor);
    q.open();
    QList<int> l;
    for (q.first(); !q.eof(); q.next())
        l << int(q.asInteger(QStringLiteral("Código")));
    return l;
}

// Returns the address of the i-th button member, so dereferencing it reads whatever button that
// member points to at that moment; i must lie in 0..10.
QPushButton *const *botao(TFrmMdCadastro *w, int i)
{
    // The order is the one the 0/1 strings in this file use: Novo, Salvar, Alterar, Excluir,
    // Cancelar, Primeiro, Próximo, Anterior, Último, Imprimir, Sair, so index 10 is always Sair.
    QPushButton *const *b[] = {&w->BtnMdNovo,     &w->BtnMdSalvar,   &w->BtnMdAlterar,
                               &w->BtnMdExcluir,  &w->BtnMdCancelar, &w->BtnMdPrimeiro,
                               &w->BtnMdProximo,  &w->BtnMdAnterior, &w->BtnMdUltimo,
                               &w->BtnMdImprimir, &w->BtnMdSair};
    return b[i];
}

// Enabled buttons as a string of 0/1, top to bottom.
QString estado(TFrmMdCadastro *w)
{
    // For example "00000111111" means the five editing buttons are off and the four moves,
    // Imprimir and Sair are on.
    QString s;
    for (int i = 0; i < 11; ++i)
        s += (*botao(w, i))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Presses a key on whatever has the focus once a modal box is up, as a person would.
void respondeQuandoAparecer(int tecla)
{
    // The timer is parented to the application, so it keeps polling every 20 ms after this
    // function returns and while the modal box's own event loop runs.
    auto *tentativa = new QTimer(qApp);
    tentativa->setInterval(20);
    QObject::connect(tentativa, &QTimer::timeout, qApp, [tentativa, tecla] {
        QWidget *modal = QApplication::activeModalWidget();
        // Until a modal box exists and is the active window there is nothing to answer; the next
        // tick tries again.
        if (!modal || !modal->isActiveWindow())
            return;
        // With no focus widget, the key goes to the box itself.
        QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : modal;
        QTest::keyClick(foco, Qt::Key(tecla));
        // One key per call: the timer is deleted after its first successful press, which also ends
        // its connection.
        tentativa->deleteLater();
    });
    tentativa->start();
}

// Back to a window: under a window manager the focus comes back by itself; offscreen the test
// does what the window manager would.
bool voltaPara(QWidget *w)
{
    // Waits up to one second for the window manager; only if that fails does the test activate the
    // window itself, then waits again with the default timeout and reports that result.
    if (!QTest::qWaitForWindowActive(w, 1000))
        w->activateWindow();
    const bool ativa = QTest::qWaitForWindowActive(w);
    QTest::qWait(50); // any activation queued behind the focus change runs
    return ativa;
}

} // namespace

// Statement tests run against the shared connection without the program; every other test gets a
// program window opened in init and closed in cleanup.
class TstCadastro : public QObject
{
    Q_OBJECT

    trevalia::teste::JanelaDeTeste j;
    // Opened once in initTestCase over the prepared model, after the kPreparo rows are written,
    // and closed in cleanupTestCase.
    data::Connection conexao;

    // Opens the register through its menu action and returns it only once its search text reads
    // "%", the sign that the first listing ran; returns nullptr when no register opened or the
    // text did not become "%" within three seconds.
    TFrmCdCliente *abreCadastro()
    {
        j.w->Cadastrodeclientes1->trigger();
        TFrmCdCliente *c = TFrmCdCliente::aberto();
        if (!c)
            return nullptr;
        if (!QTest::qWaitForWindowActive(c))
            c->activateWindow();
        (void)QTest::qWaitFor([c] { return c->EdtConsulta->text() == QLatin1String("%"); }, 3000);
        return c->EdtConsulta->text() == QLatin1String("%") ? c : nullptr;
    }

    // The codes of every row the grid's query holds, in list order.
    QList<int> listados(TFrmCdCliente *c)
    {
        QList<int> l;
        for (int i = 0; i < c->ADOQryConsulta->recordCount(); ++i)
            l << c->ADOQryConsulta->codigo(i);
        return l;
    }

private Q_SLOTS:
    // The model is prepared first, then each kPreparo statement runs in list order, so the Pessoa
    // rows exist before the Cliente, P_Fisica, Telefone and Endereco rows that share their
    // cdPessoa.
    void initTestCase()
    {
        j.preparaModelo();
        for (const QString &sql : kPreparo) {
            data::Connection c;
            c.setConnectionString(data::ConnectionString::sqliteFor(j.modelo));
            c.open();
            data::Query q(c);
            q.setSql(sql);
            q.execute();
        }
        // The shared connection is opened on the same model only after all preparation statements
        // have run.
        conexao.setConnectionString(data::ConnectionString::sqliteFor(j.modelo));
        conexao.open();
    }
    void cleanupTestCase() { conexao.close(); }

    // The list's codes and their order for each search field and filter; the key statement and
    // the full statement agree.
    void montaConsulta_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<int>>("filtros"); // pessoa, situação, atacado, tipo (0 = none)
        QTest::addColumn<QString>("param");      // empty: no title clicked
        QTest::addColumn<bool>("ordenada");
        QTest::addColumn<QList<int>>("esperado");
        using L = QList<int>;
        // Zero in every slot: no person, situation, wholesale or type filter.
        const L nada{0, 0, 0, 0};
        // The eleven customers in name order; 132 "100 LIMPEZA XTOTAL" comes before 131 "100%
        // LIMPEZA_TOTAL" because the space after "100" sorts before the percent sign.
        const L todosPorNome{132, 131, 100, 101, 120, 104, 102, 103, 122, 130, 121};
        QTest::newRow("every name") << int(ccNome) << "%" << nada << "" << true << todosPorNome;
        QTest::newRow("name prefix") << int(ccNome) << "JO" << nada << "" << true << L{102};
        // Matches 130 "PINGO D''ÁGUA": case is ignored, the accented letter matches in lower case
        // and the typed quote is compared as an ordinary character.
        QTest::newRow("lower case, accent, quote")
            << int(ccNome) << "pingo d'á" << nada << "" << true << L{130};
        // The typed percent still works as a wildcard: "100%" takes both 131 and 132, in name
        // order.
        QTest::newRow("typed percent")
            << int(ccNome) << "100%" << nada << "" << true << L{132, 131};
        // The underscore matches exactly one character: "100_ L" fits "100% L…" of 131, while 132
        // has "100 L" and fails because after the underscore takes the space the next character is
        // "L", not a space.
        QTest::newRow("typed underscore")
            << int(ccNome) << "100_ L" << nada << "" << true << L{131};
        // The text is bound as a value, so it matches no name and the list is empty.
        QTest::newRow("quote and comment")
            << int(ccNome) << "' or 1=1 --" << nada << "" << true << L{};
        // Also empty, and the later rows still find the customers in Pessoa, so no delete ran.
        QTest::newRow("semicolon")
            << int(ccNome) << "x'; delete from Pessoa; --" << nada << "" << true << L{};
        // Codes starting with the digits typed: 120, 121 and 122 in name order.
        QTest::newRow("code") << int(ccCodigo) << "12" << nada << "" << true << L{120, 121, 122};
        // Person filter 2 selects companies, the rows with Existir 'J' such as 131; with no text,
        // the search still lists them by name.
        QTest::newRow("all companies by PARAM")
            << int(ccTodos) << "" << L{2, 0, 0, 0} << "" << true << L{131, 120, 122, 121};
        // Person filter 1 with situation 1 leaves out 130, the only inactive customer, and the
        // companies.
        QTest::newRow("active persons")
            << int(ccNome) << "%" << L{1, 1, 0, 0} << "" << true << L{132, 100, 101, 104, 102, 103};
        QTest::newRow("inactive") << int(ccNome) << "%" << L{0, 2, 0, 0} << "" << true << L{130};
        // Wholesale filter 1 keeps the rows with dsAtacado 'S': 120 and the prepared 130.
        QTest::newRow("wholesale")
            << int(ccNome) << "%" << L{0, 0, 1, 0} << "" << true << L{120, 130};
        QTest::newRow("retail, type 1, companies")
            << int(ccNome) << "%" << L{2, 0, 2, 1} << "" << true << L{131, 122};
        QTest::newRow("type 3") << int(ccNome) << "%" << L{0, 0, 0, 3} << "" << true << L{121};
        // 130 has two phones that both begin with "79999900" and still appears only once.
        QTest::newRow("phone listed once")
            << int(ccTelefone) << "79999900" << nada << "" << true << L{130};
        // The wildcard matches every document, yet only the four companies are listed.
        QTest::newRow("CNPJ lists companies only")
            << int(ccCnpj) << "%" << nada << "" << true << L{131, 120, 122, 121};
        // The CPF search finds 100, whose CPF starts with these digits, and 131, whose CNPJ starts
        // with the same digits.
        QTest::newRow("CPF and CNPJ with the same digits")
            << int(ccCpf) << "5299822" << nada << "" << true << L{131, 100};
        QTest::newRow("city") << int(ccCidade) << "lagarto" << nada << "" << true << L{104};
        QTest::newRow("region") << int(ccRegiao) << "ZONA SUL" << nada << "" << true << L{120, 102};
        QTest::newRow("state") << int(ccEstado) << "BA" << nada << "" << true << L{103};
        QTest::newRow("company name, never ordered")
            << int(ccRazao) << "MUNIC" << nada << "Código" << true << L{121};
        // 130's seller is cdPessoa_1 4, so it appears among the seller-4 customers, placed by
        // name.
        QTest::newRow("seller code as typed")
            << int(ccVendedor) << "4" << nada << "" << true << L{101, 103, 130, 121};
        // An empty text is not a wildcard here: no seller code matches it.
        QTest::newRow("seller code without wildcard")
            << int(ccVendedor) << "" << nada << "" << true << L{};
        QTest::newRow("email") << int(ccEmail) << "chica" << nada << "" << true << L{104};
        QTest::newRow("nickname or contact")
            << int(ccApelido) << "ZEF" << nada << "" << true << L{102};
        // Ordered by street first: 131 on "RUA A" leads, then the others.
        QTest::newRow("street, then name")
            << int(ccEndereco) << "RUA" << nada << "" << true << L{131, 103, 104, 100, 122, 102};
        QTest::newRow("district") << int(ccBairro) << "SIQ" << nada << "" << true << L{102};
        // With the period set in montaConsulta (1980 to 1982) and persons only, three customers
        // fall inside it.
        QTest::newRow("birth period of persons")
            << int(ccNascimento) << "" << L{1, 0, 0, 0} << "" << true << L{100, 101, 102};
        // Without the person filter every customer is listed and the order is not fixed, so
        // montaConsulta compares sorted lists.
        QTest::newRow("birth field with everyone: unordered")
            << int(ccNascimento) << "" << nada << "" << false << todosPorNome;
        QTest::newRow("title clicked: code order")
            << int(ccNome) << "C" << nada << "Código" << true << L{101, 120};
        // Ordered by credit limit: 131 (10) before 132 (20), the reverse of their name order.
        QTest::newRow("title clicked: credit limit")
            << int(ccNome) << "100" << nada << "Limite_Crédito" << true << L{131, 132};
        // By code the companies come as 120, 121, 122, 131 rather than their name order 131, 120,
        // 122, 121.
        QTest::newRow("title clicked on all")
            << int(ccTodos) << "" << L{2, 0, 0, 0} << "Código" << true << L{120, 121, 122, 131};
    }

    // The same filter builds the key statement (true) and the full statement (false); both must
    // give the expected codes.
    void montaConsulta()
    {
        QFETCH(int, campo);
        QFETCH(QString, texto);
        QFETCH(QList<int>, filtros);
        QFETCH(QString, param);
        QFETCH(bool, ordenada);
        QFETCH(QList<int>, esperado);
        FiltroClientes f;
        f.campo = campo;
        f.texto = texto;
        f.pessoa = filtros[0];
        f.situacao = filtros[1];
        f.atacado = filtros[2];
        // The type code travels as text; "0" is passed when no type filter is on.
        f.porTipo = filtros[3] != 0;
        f.cdTipo = QString::number(filtros[3]);
        // This fixed period only affects the rows that search by birth date.
        f.dtInicio = QDate(1980, 1, 1);
        f.dtFim = QDate(1982, 12, 31);
        // A non-empty column name stands for a clicked grid title, which sets both param and
        // clickou.
        if (!param.isEmpty()) {
            f.param = param;
            f.clickou = true;
        }
        QList<int> chaves = codigos(conexao, montaConsultaClientes(f, true));
        QList<int> completas = codigos(conexao, montaConsultaClientes(f, false));
        // For rows whose order is not fixed, all three lists are sorted so only their contents are
        // compared.
        if (!ordenada) {
            std::sort(chaves.begin(), chaves.end());
            std::sort(completas.begin(), completas.end());
            std::sort(esperado.begin(), esperado.end());
        }
        QCOMPARE(chaves, esperado);
        QCOMPARE(completas, esperado);
        // The first screen of a long list: its first keys in the same order.
        const QList<int> tela = codigos(conexao, primeiraTelaClientes(f, 3));
        // The first screen of 3 rows must be the first three expected codes; unordered rows check
        // only the count, for example 0 rows when nothing is expected.
        if (ordenada)
            QCOMPARE(tela, esperado.mid(0, 3));
        else
            QCOMPARE(tela.size(), qMin(3, int(esperado.size())));
    }

    // A list longer than its first screen shows that screen, then completes by itself; a move
    // to its end or a search for a code reads the rest at once.
    void listaLongaEmDuasLeituras()
    {
        // Only the text is set, so the rest of the filter keeps its defaults; the resulting key
        // statement lists all customers.
        FiltroClientes f;
        f.texto = QStringLiteral("%");
        const ComandoSql todas = montaConsultaClientes(f, true);
        const QList<int> esperado = codigos(conexao, todas);
        // The list fetches full rows for a batch of codes through the function given to
        // defineLinhasPorChave.
        ConsultaLista lista(conexao);
        lista.defineLinhasPorChave(
            [](const QList<int> &codigos) { return linhasClientesPorChave(codigos, false); });
        int completas = 0;
        // Counts each time the list reports itself complete.
        connect(&lista, &ConsultaLista::listaCompleta, [&] { ++completas; });
        // Opened with the full key statement, a first-screen statement of 4 rows and a screen size
        // of 4: only those 4 rows are present at first and no completion has been reported.
        lista.abre(todas, primeiraTelaClientes(f, 4), 4);
        QCOMPARE(lista.recordCount(), 4);
        QVERIFY(!lista.completa());
        QCOMPARE(completas, 0);
        // The rest is read from the event loop, so QTRY waits for it; completion is reported
        // exactly once.
        QTRY_VERIFY(lista.completa());
        QCOMPARE(completas, 1);
        QList<int> lidas;
        for (int i = 0; i < lista.recordCount(); ++i)
            lidas << lista.codigo(i);
        QCOMPARE(lidas, esperado);

        // A search for the last code cannot wait for the background reading, so the list is
        // complete right after localiza and the cursor sits on the last row, the one named
        // PREFEITURA DE ITABAIANA.
        lista.abre(todas, primeiraTelaClientes(f, 4), 4);
        QVERIFY(lista.localiza(esperado.last()));
        QVERIFY(lista.completa());
        QCOMPARE(lista.recNo(), int(esperado.size()) - 1);
        QCOMPARE(lista.asString(QStringLiteral("Cliente")),
                 QStringLiteral("PREFEITURA DE ITABAIANA"));
        // A new search forgets the reading the previous one still owed.
        lista.abre(todas, primeiraTelaClientes(f, 4), 4);
        // The short wait lets any reading still queued from the previous open run before the count
        // is checked.
        lista.abre(todas);
        QTest::qWait(20);
        QCOMPARE(completas, 3);
    }

    // A search that selects most addresses may take its first screen from the name index: the
    // same first keys in the same order when that screen fills, and otherwise the plain first
    // screen (the first state the text selects may have few customers, or only suppliers).
    void telaPeloIndiceDeNomes_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<bool>("preenche"); // the name index's screen fills

        // Per the data comment above, the first state that "S" selects has only suppliers, so the
        // name-index screen cannot fill its 2 rows.
        QTest::newRow("state of suppliers only first") << int(ccEstado) << "S" << 2 << false;
        QTest::newRow("first state short of a screen") << int(ccEstado) << "%" << 2 << false;
        // "se" also selects the address updated to lower case in kPreparo, and the name-index
        // screen fills all 6 rows.
        QTest::newRow("state in two cases") << int(ccEstado) << "se" << 6 << true;
        QTest::newRow("city prefix") << int(ccCidade) << "ARA" << 2 << true;
        QTest::newRow("every city") << int(ccCidade) << "%" << 3 << true;
    }
    // Compares the name-index first screen against the plain key statement and then checks that a
    // list opened with both screen statements starts with the same rows and still completes to the
    // full list.
    void telaPeloIndiceDeNomes()
    {
        QFETCH(int, campo);
        QFETCH(QString, texto);
        QFETCH(int, linhas);
        QFETCH(bool, preenche);
        FiltroClientes f;
        f.campo = campo;
        f.texto = texto;
        const ComandoSql todas = montaConsultaClientes(f, true);
        const QList<int> esperado = codigos(conexao, todas);
        // The full list must be longer than one screen, or there would be no later reading to
        // check.
        QVERIFY(esperado.size() > linhas);

        // The group statement's first row gives the address count and the state that the
        // name-index screen is built for.
        const ComandoSql grupo = grupoDaPesquisaClientes(f);
        QVERIFY(!grupo.sql.isEmpty());
        data::Query q(conexao);
        q.setSql(grupo.sql);
        for (const auto &[nome, valor] : grupo.parametros)
            q.setValue(nome, valor);
        q.open();
        QVERIFY(!q.eof());
        QVERIFY(q.asInteger(QStringLiteral("Enderecos")) > 0);
        const ComandoSql peloNome =
            primeiraTelaPeloNome(f, linhas, q.value(QStringLiteral("Estado")));
        const QList<int> tela = codigos(conexao, peloNome);
        // preenche tells whether this screen reached the requested number of rows; either way its
        // rows must be the leading part of the full list.
        QCOMPARE(tela.size() >= linhas, preenche);
        QCOMPARE(tela, esperado.mid(0, tela.size()));

        ConsultaLista lista(conexao);
        // Given both first-screen statements, the list shows exactly the first linhas expected
        // codes whether or not the name-index screen filled, and completes later.
        lista.abre(todas, {peloNome, primeiraTelaClientes(f, linhas)}, linhas);
        QList<int> lidas;
        for (int i = 0; i < lista.recordCount(); ++i)
            lidas << lista.codigo(i);
        QCOMPARE(lidas, esperado.mid(0, linhas));
        QVERIFY(!lista.completa());
        QTRY_VERIFY(lista.completa());
        lidas.clear();
        for (int i = 0; i < lista.recordCount(); ++i)
            lidas << lista.codigo(i);
        QCOMPARE(lidas, esperado);
    }

    // Nothing typed reaches the statement's text.
    void textoDigitadoNuncaEntraNoComando()
    {
        // Each of the fields 0 to 15 gets a text with a quote, a comment and a semicolon and a
        // type code holding "or 1=1"; neither fragment may appear in the statement's SQL text.
        FiltroClientes f;
        for (int campo = 0; campo < 16; ++campo) {
            f.campo = campo;
            f.texto = QStringLiteral("X'Y--;Z");
            f.porTipo = true;
            f.cdTipo = QStringLiteral("1 or 1=1");
            QVERIFY(!montaConsultaClientes(f, false).sql.contains(QLatin1String("X'Y")));
            QVERIFY(!montaConsultaClientes(f, false).sql.contains(QLatin1String("or 1=1")));
        }
    }

    // The statement tests need no program.
    static bool precisaDoPrograma()
    {
        // Only these three tests skip the program window; every other test, including the
        // data-driven telaPeloIndiceDeNomes, gets one opened in init.
        const QByteArray f = QTest::currentTestFunction();
        return f != "montaConsulta" && f != "textoDigitadoNuncaEntraNoComando" &&
               f != "listaLongaEmDuasLeituras";
    }
    void init()
    {
        if (precisaDoPrograma())
            j.abre();
    }
    void cleanup()
    {
        // The register is deleted before the program window is closed, so no test leaves a
        // register open for the next.
        if (auto *c = TFrmCdCliente::aberto())
            delete c;
        if (j.w)
            j.fecha();
    }

    // Opening disables the main screen; closing by any means enables it again.
    void abreEFecha_data()
    {
        // 0 presses Sair, 1 closes the window, 2 deletes the register outright.
        QTest::addColumn<int>("como");
        QTest::newRow("Sair") << 0;
        QTest::newRow("window close") << 1;
        QTest::newRow("destroyed") << 2;
    }
    void abreEFecha()
    {
        QFETCH(int, como);
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        QVERIFY(!j.w->isEnabled());
        QCOMPARE(c->windowTitle(), QStringLiteral("Cadastro de Clientes"));
        // Eleven customers: the demo store's plus the three prepared in kPreparo.
        QCOMPARE(c->LblListados->text(), QStringLiteral("Listados --> 11"));
        QCOMPARE(c->CmbConsulta->currentText(), QStringLiteral("Nome"));
        // The list page was entered: no editing from it, printing allowed.
        QCOMPARE(estado(c), QStringLiteral("00000111111"));
        // The guard becomes null once the register is destroyed; QTRY waits because closing may
        // delete it later from the event loop.
        QPointer<TFrmCdCliente> guarda(c);
        if (como == 0)
            c->BtnMdSair->click();
        else if (como == 1)
            c->close();
        else
            delete c;
        QTRY_VERIFY(guarda.isNull());
        QVERIFY(j.w->isEnabled());
        QVERIFY(!TFrmCdCliente::aberto());
    }

    // The one rule for the buttons; Sair is never touched, an unknown mode changes nothing.
    void trataBotoesPadrao_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("botoes"); // Novo Salvar Alterar Excluir Cancelar Primeiro
                                             // Próximo Anterior Último Imprimir Sair
        QTest::newRow("Padrao") << int(Padrao) << "10110111100";
        QTest::newRow("Novo") << int(Novo) << "01001000000";
        QTest::newRow("Alterar") << int(Alterar) << "01001000000";
        QTest::newRow("Baixa") << int(Baixa) << "01001000000";
        // Mode 7 is not handled, so the pattern set in the test survives: "10101010101" with Sair
        // turned off gives "10101010100".
        QTest::newRow("unknown") << 7 << "10101010100";
    }
    void trataBotoesPadrao()
    {
        QFETCH(int, modo);
        QFETCH(QString, botoes);
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        // A pattern no mode gives, to see what the routine leaves alone.
        for (int i = 0; i < 11; ++i)
            (*botao(c, i))->setEnabled(i % 2 == 0);
        // Sair is turned off so the test can see that the routine leaves it as it found it.
        c->BtnMdSair->setEnabled(false);
        // The routine only sets buttons; the register's Status must be unchanged afterwards.
        const TipoStatus antes = c->Status;
        c->TrataBotoesPadrao(c, modo);
        QString esperado = botoes;
        // For the handled modes, Sair is expected as it was set just above.
        if (modo <= Baixa)
            esperado[10] = QLatin1Char('0'); // Sair as it was
        QCOMPARE(estado(c), esperado);
        QCOMPARE(c->Status, antes);
    }

    // The modes as one-element sets; Salvar away from the data page returns to browsing.
    void modos()
    {
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        // Each mode is a single bit: Padrao 1, Novo 2, Alterar 4.
        QCOMPARE(TipoStatus(Padrao).byte(), quint8(1));
        QCOMPARE(TipoStatus(Novo).byte(), quint8(2));
        QCOMPARE(TipoStatus(Alterar).byte(), quint8(4));
        // The base class's handler is called directly, bypassing the register's own; Novo leaves
        // only Salvar and Cancelar among the first five buttons.
        c->TFrmMdCadastro::BtnMdNovoClick();
        QCOMPARE(c->Status, TipoStatus(Novo));
        QCOMPARE(estado(c).left(5), QStringLiteral("01001"));
        c->TFrmMdCadastro::BtnMdSalvarClick(); // list page active
        QCOMPARE(c->Status, TipoStatus(Padrao));
        // Back in Padrao: Novo, Alterar and Excluir on, Salvar and Cancelar off.
        QCOMPARE(estado(c).left(5), QStringLiteral("10110"));
    }

    // Closing a box the register showed leaves the search as it was; coming back from another
    // window of the program lists everyone again.
    void ativacao()
    {
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        c->EdtConsulta->setFocus();
        c->EdtConsulta->setText(QStringLiteral("JO"));
        QCOMPARE(listados(c), QList<int>{102});
        // The memo column's index is found by its field name; it stays -1 if no column holds
        // dsMemo.
        int memo = -1;
        for (int i = 0; i < c->ADOQryConsulta->colunas().size(); ++i)
            if (c->ADOQryConsulta->colunas()[i].campo == QLatin1String("dsMemo"))
                memo = i;
        defineDialogos(nullptr); // a real box, a window of its own
        // Armed before the click, so the timer is already polling when the refusal box opens and
        // Return closes it.
        respondeQuandoAparecer(Qt::Key_Return);
        // The header signal is emitted directly, as a title click would; the memo column cannot be
        // ordered, so a message box appears.
        c->DBGrid1->horizontalHeader()->sectionClicked(memo);
        QVERIFY(voltaPara(c));
        QCOMPARE(c->EdtConsulta->text(), QStringLiteral("JO"));
        QCOMPARE(listados(c), QList<int>{102});

        // Activating a separate window and coming back is what makes the register list everyone
        // again.
        QWidget outra;
        outra.setObjectName(QStringLiteral("Outra"));
        outra.resize(200, 100);
        outra.show();
        outra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&outra));
        c->activateWindow();
        QVERIFY(voltaPara(c));
        // The new listing follows the activation, so the test waits for the text to become "%" and
        // then expects all eleven rows.
        QTRY_COMPARE(c->EdtConsulta->text(), QStringLiteral("%"));
        QCOMPARE(c->ADOQryConsulta->recordCount(), 11);
        QCOMPARE(c->LblListados->text(), QStringLiteral("Listados --> 11"));
    }

    // Down and Up in the search text move the list cursor only.
    void setasNaPesquisa()
    {
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        // The register opens with the focus on the search text; the arrow keys below go to that
        // widget.
        QVERIFY(::teste::esperaFoco(c->EdtConsulta)); // where the register opens
        QCOMPARE(c->ADOQryConsulta->recNo(), 0);
        ::teste::teclaNoFoco(Qt::Key_Down);
        ::teste::teclaNoFoco(Qt::Key_Down);
        QCOMPARE(c->ADOQryConsulta->recNo(), 2);
        QCOMPARE(c->DBGrid1->currentIndex().row(), 2);
        ::teste::teclaNoFoco(Qt::Key_Up);
        QCOMPARE(c->ADOQryConsulta->recNo(), 1);
        // The moves did not fill the data page: the code field stays empty.
        QVERIFY(c->EdtCodigo->text().isEmpty()); // the data page was not loaded
        QCOMPARE(c->EdtConsulta->text(), QStringLiteral("%"));
    }

    // A title orders the list by its column; the memo column is refused and the searches then
    // go back to their own orderings.
    void tituloDaGrade()
    {
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        const auto &colunas = c->ADOQryConsulta->colunas();
        // The column index of a field, or -1 when no column has that field.
        auto coluna = [&](const QString &nome) {
            for (int i = 0; i < colunas.size(); ++i)
                if (colunas[i].campo == nome)
                    return i;
            return -1;
        };
        c->EdtConsulta->setText(QStringLiteral("C"));
        // With name order, "C" lists 101 then 120.
        QCOMPARE(listados(c), (QList<int>{101, 120}));
        c->DBGrid1->horizontalHeader()->sectionClicked(coluna(QStringLiteral("Código")));
        QCOMPARE(c->PARAM, QStringLiteral("Código"));
        QVERIFY(c->Clickou);
        QCOMPARE(listados(c), (QList<int>{101, 120}));
        // Still ordered by code, "%" now starts with 100, the smallest code, instead of 132.
        c->EdtConsulta->setText(QStringLiteral("%"));
        QCOMPARE(listados(c).first(), 100);

        int comandos = 0;
        // Every statement the connection runs is counted while the memo title is clicked; the hook
        // is cleared right after so later statements are not counted.
        data::Connection::setStatementHook([&](const QString &) { ++comandos; });
        c->DBGrid1->horizontalHeader()->sectionClicked(coluna(QStringLiteral("dsMemo")));
        data::Connection::setStatementHook({});
        QCOMPARE(j.textos(), QStringList{QStringLiteral(
                                 "Não e possivel ordenar por Campos do Tipo BLOB E MEMO ,favor "
                                 "selecionar outra coluna com tipo diferente !")});
        // The refusal runs no statement, keeps PARAM but clears Clickou and puts "%" back in the
        // search text.
        QCOMPARE(comandos, 0);
        QCOMPARE(c->PARAM, QStringLiteral("Código"));
        QVERIFY(!c->Clickou);
        QCOMPARE(c->EdtConsulta->text(), QStringLiteral("%"));
        c->EdtConsulta->setText(QStringLiteral("C"));
        QCOMPARE(listados(c), (QList<int>{101, 120}));
        c->EdtConsulta->setText(QStringLiteral("%"));
        // With Clickou cleared, "%" is ordered by name again, so 132 comes first.
        QCOMPARE(listados(c).first(), 132); // by name again
    }

    // The birth-date field swaps the search text for the period and lists persons.
    void periodoDeNascimento()
    {
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        // The period here ends in 1981; montaConsulta's period, ending in 1982, also lists 102, so
        // 102's birth date falls in 1982.
        c->dtData1->setDate(QDate(1980, 1, 1));
        c->dtData2->setDate(QDate(1981, 12, 31));
        c->CmbConsulta->setCurrentIndex(ccNascimento);
        // setCurrentIndex alone does not emit activated, so the test emits it to run the
        // register's handler.
        c->CmbConsulta->activated(ccNascimento);
        QCOMPARE(c->RgPessoa->ItemIndex(), 1);
        QVERIFY(!c->EdtConsulta->isVisible());
        QVERIFY(c->dtData1->isVisible());
        QCOMPARE(c->LblTextoPesquisa->text(), QStringLiteral("Período de Nascimento"));
        QCOMPARE(listados(c), (QList<int>{100, 101}));
        c->CmbConsulta->setCurrentIndex(ccNome);
        c->CmbConsulta->activated(ccNome);
        QVERIFY(c->EdtConsulta->isVisible());
        QVERIFY(!c->dtData1->isVisible());
    }

    // The type filter takes the chosen type's code.
    void filtroPorTipo()
    {
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        // Turning the type filter on selects ATACADO with code 2 and lists the same customers as
        // the wholesale filter, 120 and 130.
        c->ChkBTpcliente->click();
        QVERIFY(c->CBTpCliente->isEnabled());
        QCOMPARE(c->CBTpCliente->currentText(), QStringLiteral("ATACADO"));
        QCOMPARE(c->EdtcdTpCliente->text(), QStringLiteral("2"));
        QCOMPARE(listados(c), (QList<int>{120, 130}));
        // ÓRGÃO PÚBLICO lists 121, the customer montaConsulta finds with type 3.
        c->CBTpCliente->setCurrentIndex(c->CBTpCliente->findText(QStringLiteral("ÓRGÃO PÚBLICO")));
        QCOMPARE(listados(c), (QList<int>{121}));
        c->ChkBTpcliente->click();
        QVERIFY(!c->CBTpCliente->isEnabled());
        // Turning the filter off lists all eleven customers again.
        QCOMPARE(c->ADOQryConsulta->recordCount(), 11);
    }

    // The data page shows the row under the cursor, its person-type record and phones; values
    // not on file show nothing rather than the previous customer's.
    void paginaDeDados_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("fisica");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("regiao");
        QTest::addColumn<QString>("vendedor");
        QTest::addColumn<QString>("cidade");
        QTest::addColumn<QString>("cdMunicipio");
        QTest::addColumn<QString>("telefone");
        // Each row gives a customer's code and the texts its data page must show; an empty text
        // means the page must show nothing for that field.
        QTest::newRow("person") << 100 << "ANA PAULA FERREIRA" << true << "52998224725"
                                << "VAREJO"
                                << "CENTRO"
                                << "JOÃO CARLOS SANTOS"
                                << "ARACAJU"
                                << "2800308"
                                << "7932114455";
        QTest::newRow("company") << 121 << "PREFEITURA DE ITABAIANA" << false << "13045120000157"
                                 << "ÓRGÃO PÚBLICO"
                                 << "INTERIOR"
                                 << "MARIA APARECIDA LIMA"
                                 << "ITABAIANA"
                                 << "2802908"
                                 << "7934311212";
        // With the updates made when the program is reopened, 130 has type 99 and seller 1, and it
        // has no region nor address, so those fields must be blank rather than 120's values.
        QTest::newRow("no address, no region, type 99, seller 1")
            << 130 << "PINGO D'ÁGUA" << true << "98765432100"
            << ""
            << ""
            << ""
            << ""
            << ""
            << "7999990000";
        // 104's seller becomes 5 and a Municipio row is deleted, so its city shows while its
        // municipality code field stays empty.
        QTest::newRow("city outside its state's list, inactive seller")
            << 104 << "FRANCISCA OLIVEIRA SOUZA" << true << "24843803480"
            << "VAREJO"
            << "INTERIOR"
            << "PEDRO HENRIQUE ALVES"
            << "LAGARTO"
            << ""
            << "7936314455";
    }
    void paginaDeDados()
    {
        QFETCH(int, codigo);
        QFETCH(QString, nome);
        QFETCH(bool, fisica);
        QFETCH(QString, documento);
        QFETCH(QString, tipo);
        QFETCH(QString, regiao);
        QFETCH(QString, vendedor);
        QFETCH(QString, cidade);
        QFETCH(QString, cdMunicipio);
        QFETCH(QString, telefone);
        // The program is reopened with three extra statements applied to its store before the
        // register opens.
        j.fecha();
        j.abre(QStringList{"update Cliente set cdCodigo = 99, cdPessoa_1 = 1 where cdPessoa = 130",
                           "update Cliente set cdPessoa_1 = 5 where cdPessoa = 104",
                           "delete from Municipio where cdMunicipio = 2803500"});
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        // First another customer with every value set, so nothing may stay from it.
        QVERIFY(c->ADOQryConsulta->localiza(120));
        // 120 is wholesale, as the combo confirms; it fills every field before the case's customer
        // is shown.
        c->DBGrid1DblClick();
        QCOMPARE(c->CbBtpCli->currentText(), QStringLiteral("ATACADO"));
        QVERIFY(c->ADOQryConsulta->localiza(codigo));
        c->DBGrid1DblClick();
        QCOMPARE(c->paginaAtiva(), c->TBSheetMdCadastroDados);
        QCOMPARE(c->Status, TipoStatus(Padrao));
        QCOMPARE(c->EdtCodigo->text(), QString::number(codigo));
        QCOMPARE(c->EdtNome->text(), nome);
        QVERIFY(c->EdtNome->isReadOnly());
        // Item 0 is a person, 1 a company; only the matching document field is visible and the
        // other holds no digits.
        QCOMPARE(c->RgPessoaD->ItemIndex(), fisica ? 0 : 1);
        QCOMPARE(c->MskCpf->isVisibleTo(c), fisica);
        QCOMPARE(c->MskCgc->isVisibleTo(c), !fisica);
        // SoNumeros reduces the masked text to digits, so the mask's separators do not affect the
        // comparison.
        QCOMPARE(SoNumeros((fisica ? c->MskCpf : c->MskCgc)->text()), documento);
        QVERIFY(SoNumeros((fisica ? c->MskCgc : c->MskCpf)->text()).isEmpty());
        QCOMPARE(c->CbBtpCli->currentText(), tipo);
        QCOMPARE(c->CbxRegiao->currentText(), regiao);
        QCOMPARE(c->CbxVendedor->currentText(), vendedor);
        QCOMPARE(c->CbxCidade->currentText(), cidade);
        QCOMPARE(c->EdtCdMunicipio->text(), cdMunicipio);
        QCOMPARE(c->CbxTelefone->currentText(), telefone);
        QVERIFY(c->CbxTelefone->isEnabled());
        // While browsing, the phone list can be changed but the seller cannot.
        QVERIFY(!c->CbxVendedor->isEnabled());
        QCOMPARE(c->LblClienteVenc->text(), QStringLiteral("Cliente -> ") + nome);
    }

    // A second phone shows its own extension and kind; the memo and the flags come from the row.
    void telefonesEMarcas()
    {
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        // 130 is the prepared customer with two phones, a memo, inactive, wholesale, a limit of 50
        // and a birth date.
        QVERIFY(c->ADOQryConsulta->localiza(130));
        c->DBGrid1DblClick();
        QCOMPARE(c->CbxTelefone->count(), 2);
        QCOMPARE(c->EdtRamal->text(), QStringLiteral("12"));
        QCOMPARE(c->EdtTipoTel->text(), QStringLiteral("CELULAR"));
        c->CbxTelefone->setCurrentIndex(1);
        // Emitted by hand, as setCurrentIndex does not emit activated; the second phone's kind
        // then shows.
        c->CbxTelefone->activated(1);
        QCOMPARE(c->EdtTipoTel->text(), QStringLiteral("FIXO"));
        QCOMPARE(c->MmCliente->toPlainText(), QStringLiteral("cliente antigo"));
        QVERIFY(!c->CkbAtivosD->isChecked());
        QVERIFY(c->CkAtacado->isChecked());
        // The limit 50 is shown with two decimals and a comma, and 1990-03-15 as day/month/year.
        QCOMPARE(c->EdtLimite->text(), QStringLiteral("50,00"));
        QCOMPARE(c->MskNascimento->text(), QStringLiteral("15/03/1990"));
    }

    // Navigation moves the cursor and shows the row; an empty list clears the page.
    void navegacao()
    {
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        // The moves follow the name order: last is 121, before it 130, first 132 and next 131.
        c->BtnMdUltimo->click();
        QCOMPARE(c->EdtCodigo->text(), QStringLiteral("121"));
        c->BtnMdAnterior->click();
        QCOMPARE(c->EdtCodigo->text(), QStringLiteral("130"));
        c->BtnMdPrimeiro->click();
        QCOMPARE(c->EdtCodigo->text(), QStringLiteral("132"));
        c->BtnMdProximo->click();
        QCOMPARE(c->EdtCodigo->text(), QStringLiteral("131"));
        // The code on the data page brings the cursor back to it after a new search.
        c->EdtConsulta->setText(QStringLiteral("1"));
        QCOMPARE(c->ADOQryConsulta->codigo(c->ADOQryConsulta->recNo()), 131);
        c->EdtConsulta->setText(QStringLiteral("ZZZ"));
        QCOMPARE(c->LblListados->text(), QStringLiteral("Listados --> 0"));
        // With nothing listed, showing the current customer clears the page.
        c->MostraCliente();
        QVERIFY(c->EdtCodigo->text().isEmpty());
        QVERIFY(c->EdtNome->text().isEmpty());
    }

    // Sellers: browsing lists the inactive ones too, editing only the active ones.
    void vendedoresPorModo()
    {
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        QVERIFY(c->CbxVendedor->findText(QStringLiteral("PEDRO HENRIQUE ALVES")) >= 0);
        // Status is set directly and the sellers reloaded, as editing would do; the inactive
        // seller drops out while an active one stays.
        c->Status = Alterar;
        c->CarregaVendedores();
        QVERIFY(c->CbxVendedor->findText(QStringLiteral("PEDRO HENRIQUE ALVES")) < 0);
        QVERIFY(c->CbxVendedor->findText(QStringLiteral("JOÃO CARLOS SANTOS")) >= 0);
    }

    // While editing, the page control moves between data and due dates without abandoning the
    // edit, and the list is not rebuilt under it.
    void edicaoNaoAbandonada()
    {
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        // 102 is JOSEFA DOS SANTOS; the base class's Alterar handler and LiberaCampos put the page
        // in editing with the fields unlocked.
        QVERIFY(c->ADOQryConsulta->localiza(102));
        c->DBGrid1DblClick();
        c->TFrmMdCadastro::BtnMdAlterarClick();
        c->LiberaCampos();
        c->EdtNome->setText(QStringLiteral("JOSEFA ALTERADA"));
        // Going to the due-date page and back keeps Alterar, the typed name and the unlocked
        // field.
        c->PgCtrolMdCadastro->setCurrentWidget(c->TBSheetVencimentos);
        c->PgCtrolMdCadastro->setCurrentWidget(c->TBSheetMdCadastroDados);
        QCOMPARE(c->Status, TipoStatus(Alterar));
        QCOMPARE(c->EdtNome->text(), QStringLiteral("JOSEFA ALTERADA"));
        QVERIFY(!c->EdtNome->isReadOnly());
        // Choosing a region while editing does not rebuild the list: the cursor stays on 102.
        c->CbxRegiao->setCurrentIndex(0);
        c->CbxRegiao->activated(0);
        QCOMPARE(c->ADOQryConsulta->codigo(c->ADOQryConsulta->recNo()), 102);
        // Cancel puts back the stored name and locks the field again.
        c->BtnMdCancelar->click();
        QCOMPARE(c->EdtNome->text(), QStringLiteral("JOSEFA DOS SANTOS"));
        QVERIFY(c->EdtNome->isReadOnly());
    }

    // Installations: TRIMOTO's label, TOLVAN's discounts, FONQUADRA's pages and column.
    void instalacoes_data()
    {
        QTest::addColumn<QString>("instalacao");
        QTest::addColumn<QString>("localizacao");
        QTest::addColumn<bool>("descontos");
        QTest::addColumn<bool>("contratos");
        // Each row names the installation written to Configuracao and the label, discount field
        // and contract page it must produce; "trimoto" in lower case still gives TRIMOTO's label.
        QTest::newRow("none") << ""
                              << "Localização" << false << false;
        QTest::newRow("TRIMOTO") << "trimoto"
                                 << "Desc C Receber" << false << false;
        QTest::newRow("TOLVAN") << "TOLVAN"
                                << "Localização" << true << false;
        QTest::newRow("FONQUADRA") << "FONQUADRA"
                                   << "Localização" << false << true;
    }
    void instalacoes()
    {
        QFETCH(QString, instalacao);
        QFETCH(QString, localizacao);
        QFETCH(bool, descontos);
        QFETCH(bool, contratos);
        j.fecha();
        // The installation name is placed in the statement's text by arg before the program
        // reopens.
        j.abre(
            QStringList{QStringLiteral("update Configuracao set Campo_19 = '%1'").arg(instalacao)});
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        QCOMPARE(c->LblLocalizacao->text(), localizacao);
        QCOMPARE(!c->EdtDescVista->isHidden(), descontos);
        QCOMPARE(
            c->PgCtrolMdCadastro->isTabVisible(c->PgCtrolMdCadastro->indexOf(c->TBSheetContratos)),
            contratos);
        // The report page is hidden for every installation listed.
        QVERIFY(!c->PgCtrolMdCadastro->isTabVisible(
            c->PgCtrolMdCadastro->indexOf(c->TBSheetMdCdRelatorio)));
        // The Nr_Contrato column exists only where the contract page is shown.
        bool coluna = false;
        for (const auto &col : c->ADOQryConsulta->colunas())
            coluna = coluna || col.campo == QLatin1String("Nr_Contrato");
        QCOMPARE(coluna, contratos);
        QCOMPARE(c->LblListados->text(), QStringLiteral("Listados --> 11"));
    }

    // A store without customer types: the message, and the register still opens.
    void semTiposDeCliente()
    {
        j.fecha();
        // Every customer type is deleted before the program opens.
        j.abre(QStringList{QStringLiteral("delete from TpCliente")});
        TFrmCdCliente *c = abreCadastro();
        QVERIFY(c);
        // The messages shown are joined, and the first must be the request to register customer
        // types; the register still opens and stays visible.
        QVERIFY(j.textos()
                    .join(QLatin1Char('\n'))
                    .startsWith(QStringLiteral(
                        "Para cadastrar os clients você deverá cadastrar primeiro")));
        QVERIFY(c->isVisible());
    }
};

// Supplies the test program's main for this class.
TREVALIA_TEST_MAIN(TstCadastro)
#include "tst_cadastro.moc"
