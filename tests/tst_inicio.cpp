// The program's start-up and login against a demo store, driven as a user would.
#include "Teste.h"

#include "app/Application.h"
#include "app/PedeSenh.h"
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/LinkDados.h"
#include "common/Sessao.h"
#include "common/uFuncoesPadrao.h"
#include "data/Connection.h"
#include "data/ConnectionString.h"
#include "tools/store/Loja.h"
#include "workstation/MoPreVenda.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <future>
#include <thread>

using namespace trevalia;

namespace {
const QString kConfirmaSaida = QStringLiteral("Tem certeza que deseja sair deste sistema?");

// Holds back the people lists read beside the window (statements naming any of the texts, run
// on another thread) for 1.5 s, so that the test acts while they are on their way; a wait on
// them ends when they are let go.
class ListasRetidas
{
public:
    explicit ListasRetidas(const QStringList &textos)
    {
        const std::shared_future<void> liberada = m_libera.get_future().share();
        const std::thread::id principal = std::this_thread::get_id();
        data::Connection::setStatementHook([liberada, principal, textos](const QString &sql) {
            if (std::this_thread::get_id() == principal)
                return;
            for (const QString &t : textos)
                if (sql.contains(t)) {
                    liberada.wait();
                    return;
                }
        });
        m_soltador = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            m_libera.set_value();
        });
    }
    ~ListasRetidas()
    {
        m_soltador.join();
        data::Connection::setStatementHook({});
    }
    ListasRetidas(const ListasRetidas &) = delete;
    ListasRetidas &operator=(const ListasRetidas &) = delete;

private:
    std::promise<void> m_libera;
    std::thread m_soltador;
};

} // namespace

class TstInicio : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_modelo; // demo store made once, copied for every test
    QString m_loja;
    Inicio m_inicio;
    std::unique_ptr<DialogosDeTeste> m_dlg;
    DialogosRoteirizados *dlg() { return &**m_dlg; }

    void gravaConexao(const QString &texto)
    {
        QSettings ini(m_dir.filePath(QStringLiteral("ConfSQL.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("BD/Path"), texto);
    }

    void executa(const QString &sql)
    {
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(m_loja));
        c.open();
        data::Query q(c);
        q.setSql(sql);
        q.execute();
    }

    void inicia()
    {
        m_inicio = iniciaPrograma();
        if (m_inicio.login)
            QVERIFY(QTest::qWaitForWindowActive(m_inicio.login));
    }

    void entra(const QString &usuario, const QString &senha)
    {
        using namespace teste;
        TFrmPedeSenha *login = m_inicio.login;
        // The login opens on the user; after a refusal the focus is on the password, and the
        // user is reached again with Shift+Tab. Each field selects its text as it is entered.
        QVERIFY(QTest::qWaitFor(
            [login] { return noFoco(login->editUsuario) || noFoco(login->EditSenha); }));
        if (!noFoco(login->editUsuario))
            teclaNoFoco(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(esperaFoco(login->editUsuario));
        digitaNoFoco(usuario.toLower()); // forced to upper case
        teclaNoFoco(Qt::Key_Return);     // Enter moves to the password
        QVERIFY(esperaFoco(login->EditSenha));
        digitaNoFoco(senha);
        teclaNoFoco(Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_modelo = teste::criaLojaModelo(m_dir);
        definePastaPrograma(m_dir.path());
    }

    void init()
    {
        Sessao() = TSessao{};
        m_loja = m_dir.filePath(QStringLiteral("loja.db"));
        teste::copiaLoja(m_modelo, m_loja);
        QFile::remove(m_dir.filePath(QStringLiteral("ConfSQL.ini")));
        teste::gravaConexao(m_dir.path(), m_loja);
        m_dlg = std::make_unique<DialogosDeTeste>();
        m_inicio = {};
    }

    void cleanup()
    {
        if (m_inicio.login)
            m_inicio.login->close();
        if (m_inicio.principal) {
            m_inicio.principal->encerraSemPerguntar();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete DModulo();
        m_dlg.reset();
    }

    void supervisorLogsInThroughTheKeyboard()
    {
        inicia();
        TFrmPrincipalPreVenda *w = m_inicio.principal;
        QVERIFY(w);
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Devolução e Garantia  versão 2.1")));
        QVERIFY(w->windowTitle().endsWith(QStringLiteral("Compilação: ") + GetVersaoArq()));
        QVERIFY(!w->isEnabled()); // until someone logs in
        QVERIFY(!Sessao().vNomeEmpresa.isEmpty());
        QCOMPARE(Sessao().vDataServidor.texto(),
                 QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // The password shows "*" for each letter, as the supervisor dialog does.
        QLineEdit *senha = m_inicio.login->EditSenha;
        QCOMPARE(senha->echoMode(), QLineEdit::Password);
        QCOMPARE(
            QChar(senha->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, senha)),
            QLatin1Char('*'));

        entra(QStringLiteral("ADMIN"), QStringLiteral("1234"));
        QTRY_VERIFY(w->isEnabled());
        QCOMPARE(w->LblLogado->text(), QStringLiteral("Logado por: ADMIN"));
        // the lists read beside the login arrive by themselves
        QTRY_VERIFY(!w->preCargaPendente());
        QVERIFY(w->CbxCliente->count() > 0);
        QVERIFY(!w->nomeProduto(1).isEmpty());
        QVERIFY(!Sessao().vcdUsuario.isEmpty());
        QCOMPARE(Sessao().vTurno.texto(), QStringLiteral("1"));
        QCOMPARE(Sessao().vPermissoes[0].tag.isEmpty(), false);
        QCOMPARE(VerificaAcesso(QStringLiteral("116"), QStringLiteral("A")), QStringLiteral("S"));
        QCOMPARE(VerificaAcesso(QStringLiteral("11"), QStringLiteral("E")), QStringLiteral("S"));
        QVERIFY2(dlg()->mostradas.isEmpty(), qPrintable(dlg()->textos().join(QLatin1Char('|'))));
        QTRY_VERIFY(m_inicio.login == nullptr || !m_inicio.login->isVisible());
        m_inicio.login = nullptr; // closed and destroyed
    }

    // The login lets the user in at once; the lists read beside it arrive later, and whatever
    // needs one of them before (here a sale entered for a return) waits for it.
    void loginDoesNotWaitForTheLists()
    {
        // Let go after a while whatever happens, so a login that waits ends (and fails below).
        const ListasRetidas retidas({QStringLiteral("FROM P_Fisica T")});

        inicia();
        TFrmPrincipalPreVenda *w = m_inicio.principal;
        entra(QStringLiteral("ADMIN"), QStringLiteral("1234"));
        QTRY_VERIFY(w->isEnabled());
        m_inicio.login = nullptr; // the login closes and goes once the user is in
        QVERIFY(w->preCargaPendente());
        QCOMPARE(w->CbxCliente->count(), 0);

        if (!QTest::qWaitForWindowActive(w, 1000))
            w->activateWindow(); // what the window manager does once the login closes
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTRY_VERIFY(w->EdtLancto->hasFocus()); // the activation after the login has run

        // A sale entered for a return shows its customer from the list, waiting for it.
        w->EdtLancto->setText(QStringLiteral("000101"));
        w->EdtObs->setFocus(); // leaving the number enters it
        QCoreApplication::processEvents();
        QVERIFY(!w->preCargaPendente());
        QVERIFY(w->CbxCliente->count() > 0);
        QCOMPARE(w->EdtCdCliente->text(), QStringLiteral("100"));
        QCOMPARE(w->CbxCliente->currentText(), QStringLiteral("ANA PAULA FERREIRA"));
        QVERIFY(!w->nomeProduto(1).isEmpty());
    }

    // Operations switched while the start-up list is still on its way: back on an operation
    // that lists the customers, the box offers nobody until that list arrives (never the list of
    // the operation left), and a list still being read for the operation left is dropped.
    void operationSwitchWhileTheListsArrive_data()
    {
        QTest::addColumn<QList<int>>("operacoes");
        QTest::addColumn<bool>("esperaCadaLista");
        QTest::newRow("suppliers shown, back to returns") << QList<int>{4, 0} << true;
        QTest::newRow("customers and suppliers still read") << QList<int>{3, 1} << false;
    }
    void operationSwitchWhileTheListsArrive()
    {
        QFETCH(QList<int>, operacoes);
        QFETCH(bool, esperaCadaLista);
        const ListasRetidas retidas(
            {QStringLiteral("FROM P_Fisica T"), QStringLiteral("FROM Pessoa T")});

        inicia();
        TFrmPrincipalPreVenda *w = m_inicio.principal;
        entra(QStringLiteral("ADMIN"), QStringLiteral("1234"));
        QTRY_VERIFY(w->isEnabled());
        m_inicio.login = nullptr;
        QVERIFY(w->preCargaPendente());
        for (const int op : operacoes) {
            w->RgOpcoes->setItemIndex(op);
            if (esperaCadaLista && op != operacoes.last())
                QTRY_VERIFY(!w->pessoasPendentes() && w->CbxCliente->count() > 0);
        }
        QCOMPARE(w->CbxCliente->count(), 0);
        QVERIFY(w->EdtCdCliente->text().isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(!w->preCargaPendente() && !w->pessoasPendentes(), 10000);
        QTest::qWait(100); // a dropped reading that ends now must change nothing
        const ListaPessoas::Linhas clientes =
            ListaPessoas::le(DModulo()->Conexao, TFrmPrincipalPreVenda::sqlPessoas(0));
        QCOMPARE(w->CbxCliente->count(), int(clientes->pessoas.size()));
        QCOMPARE(w->CbxCliente->itemText(0), clientes->pessoas.front().nome);
    }

    void refusedLogins_data()
    {
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::newRow("wrong password") << QString() << "ADMIN"
                                        << "9999";
        QTest::newRow("unknown user") << QString() << "NINGUEM"
                                      << "1234";
        QTest::newRow("no tag 116")
            << "DELETE FROM Permissao WHERE dsNome = 'CAIXA' AND nrTag = '116'"
            << "CAIXA"
            << "4321";
    }

    void refusedLogins()
    {
        QFETCH(QString, preparo);
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        if (!preparo.isEmpty())
            executa(preparo);
        inicia();
        TFrmPrincipalPreVenda *w = m_inicio.principal;
        QPointer<TFrmPedeSenha> login = m_inicio.login;
        for (int tentativa = 1; tentativa <= 2; ++tentativa) {
            login->EditSenha->clear();
            entra(usuario, senha);
            QCOMPARE(dlg()->textos().value(tentativa - 1), QStringLiteral("Acesso Negado!"));
            QVERIFY(!w->isEnabled());
            QVERIFY(login->isVisible());
        }
        login->EditSenha->clear();
        entra(usuario, senha);
        QCOMPARE(dlg()->textos().last(),
                 QStringLiteral("Voçê expirou a quantidade de tentativas!"));
        QCOMPARE(dlg()->mostradas.last().tipo, TipoMensagem::Erro);
        // the program ends without asking
        QVERIFY(!dlg()->textos().contains(kConfirmaSaida));
        QTRY_VERIFY(login.isNull() || !login->isVisible());
        QVERIFY(!w->isVisible());
        m_inicio = {};
    }

    void enterWithEmptyFieldsWarns()
    {
        inicia();
        TFrmPedeSenha *login = m_inicio.login;
        login->EditSenha->setFocus();
        QTest::keyClick(login->EditSenha, Qt::Key_Return);
        QCOMPARE(dlg()->textos(), QStringList{QStringLiteral("Selecione o usuário!")});
        login->editUsuario->setEditText(QStringLiteral("ADMIN"));
        login->EditSenha->setFocus();
        QTest::keyClick(login->EditSenha, Qt::Key_Return);
        QCOMPARE(dlg()->textos().last(), QStringLiteral("Digite a senha!"));
        QCOMPARE(login->tentativas(), 0);
    }

    // A lower-case view mark passes the server's case-insensitive login but not the exact
    // access question; a late shift keeps only its first digit.
    void permissionsAndShiftAfterLogin()
    {
        executa(QStringLiteral("UPDATE Permissao SET dsVisualizar = 'x' WHERE dsNome = 'CAIXA'"));
        executa(QStringLiteral("INSERT INTO AbreCupom (cdPessoa, dtCaixa, cdTurno, dsStatus) "
                               "SELECT cdPessoa, date('now','localtime'), 12, 'A' FROM Senha "
                               "WHERE dsNome = 'CAIXA'"));
        inicia();
        entra(QStringLiteral("CAIXA"), QStringLiteral("4321"));
        QTRY_VERIFY(m_inicio.principal->isEnabled());
        m_inicio.login = nullptr;
        QCOMPARE(Sessao().vTurno.texto(), QStringLiteral("1"));
        QCOMPARE(VerificaAcesso(QStringLiteral("116"), QStringLiteral("V")), QStringLiteral("N"));
        QCOMPARE(dlg()->textos(), QStringList{QStringLiteral("Acesso Negado!")});
    }

    void connectionFileProblemsEndTheProgram_data()
    {
        QTest::addColumn<QString>("conteudo"); // "-" = no file
        QTest::addColumn<QStringList>("mensagens");
        const QString falha = QStringLiteral("Não foi possível conectar com o banco de dados.\n"
                                             "   Entre em contato com o suporte do sistema");
        QTest::newRow("empty Path") << QString() << QStringList{falha};
        QTest::newRow("not hexadecimal") << "ZZ01" << QStringList{falha};
        QTest::newRow("only a start value") << "7F" << QStringList{falha};
        QTest::newRow("no file, dialog cancelled")
            << "-"
            << QStringList{QStringLiteral("Configure a Conexão com o Banco SQL Server"), falha};
    }

    void connectionFileProblemsEndTheProgram()
    {
        QFETCH(QString, conteudo);
        QFETCH(QStringList, mensagens);
        const QString ini = m_dir.filePath(QStringLiteral("ConfSQL.ini"));
        QFile::remove(ini);
        if (conteudo != QLatin1String("-"))
            gravaConexao(conteudo);
        QString oferecido;
        definePromptDataSource([&oferecido](QWidget *, const QString &inicial) {
            oferecido = inicial;
            return inicial; // the user cancels
        });
        inicia();
        definePromptDataSource({});
        QVERIFY(m_inicio.principal == nullptr);
        QCOMPARE(dlg()->textos(), mensagens);
        if (conteudo == QLatin1String("-")) {
            QCOMPARE(oferecido, QStringLiteral("Provider=SQLOLEDB.1;Password=;Persist Security "
                                               "Info=True;User ID=;Initial Catalog=;Data Source="));
            // the template is stored enciphered and reused at the next start
            QSettings s(ini, QSettings::IniFormat);
            QCOMPARE(
                Criptografa(QStringLiteral("D"), s.value(QStringLiteral("BD/Path")).toString()),
                oferecido);
        }
    }

    void failedCreationStepStillOpensTheLogin()
    {
        executa(QStringLiteral("ALTER TABLE Configuracao DROP COLUMN dsBloqLimite"));
        inicia();
        QVERIFY(m_inicio.principal);
        QVERIFY(m_inicio.login);
        QCOMPARE(dlg()->mostradas.size(), 1);
        QCOMPARE(dlg()->mostradas.first().tipo, TipoMensagem::Erro);
        QVERIFY2(dlg()->textos().first().contains(QLatin1String("dsBloqLimite")),
                 qPrintable(dlg()->textos().first()));
        // later steps were skipped: the server date was never read
        QVERIFY(Sessao().vDataServidor.isEmpty());
    }

    // The creation steps alone, as the window is built before it is shown.
    void creationReadsConfiguration()
    {
        const QString nome60 = QString(40, QLatin1Char('N')) + QString(20, QLatin1Char('x'));
        executa(QStringLiteral("UPDATE Configuracao SET Campo_19 = 'marvi', nmEmpresa = '%1'")
                    .arg(nome60));
        executa(QStringLiteral("UPDATE Sequencial SET nrGarantia = NULL"));
        QFile velbrix(m_dir.filePath(QStringLiteral("Velbrix.ini")));
        QVERIFY(velbrix.open(QIODevice::WriteOnly));
        velbrix.write("[QTD_PRINT_PREVENDA]\r\nFlag=2\r\n[matrizfilial]\r\nFLAG=FILIAL\r\n");
        velbrix.close();

        auto *modulo = new TDModulo(qApp);
        defineDModulo(modulo);
        TFrmPrincipalPreVenda w;
        QVERIFY(w.cria());
        velbrix.remove();
        QVERIFY2(dlg()->mostradas.isEmpty(), qPrintable(dlg()->textos().join(QLatin1Char('|'))));
        QCOMPARE(Sessao().vNomeEmpresa.texto(), nome60.left(40));
        QCOMPARE(Sessao().vInstalacao.texto(), QStringLiteral("marvi"));
        QVERIFY(w.Consultartiposdosartigos1->isVisible()); // upper-cased comparison
        QVERIFY(!w.BtnLocalizar->isHidden());
        QCOMPARE(w.EdtLancto->text(), QStringLiteral("000001"));
        QVERIFY(w.EdtLancto->isReadOnly());
        QCOMPARE(w.Label29->text(), QStringLiteral("Operador"));
        QCOMPARE(w.vQtdPrint, QStringLiteral("2"));
        QCOMPARE(Sessao().vMatrizFilial.texto(), QStringLiteral("FILIAL")); // any letter case
        QCOMPARE(w.SgDados->Cells(7, 0), QStringLiteral("Salvo"));
        QCOMPARE(w.sgConsultaTipoArtigo->Cells(3, 0), QStringLiteral("Valor Total"));
        QCOMPARE(w.DtLancto->date(), QDate::currentDate());
        QCOMPARE(w.CbxNome->count() > 0, true);
        QCOMPARE(Sessao().vAtacadoVarejo.texto(), QStringLiteral("V"));
    }

    // The permission table has 600 rows; a user with more keeps the first 600.
    void morePermissionRowsThanTheTableHolds()
    {
        executa(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 1650) "
            "INSERT INTO Permissao (dsNome, dsSenha, nrTag, dsVisualizar) SELECT 'ADMIN', "
            "dsSenha, CAST(i AS TEXT), 'X' FROM n, Senha WHERE Senha.dsNome = 'ADMIN'"));
        inicia();
        entra(QStringLiteral("ADMIN"), QStringLiteral("1234"));
        QTRY_VERIFY(m_inicio.principal->isEnabled());
        m_inicio.login = nullptr;
        QVERIFY(!Sessao().vPermissoes[kLinhasPermissao - 1].tag.isEmpty());
    }

    // What a handler lets escape is shown by the default error box with its own text, and the
    // window stays usable.
    void defaultErrorBoxShowsTheErrorText()
    {
        QPushButton botao;
        connect(&botao, &QPushButton::clicked,
                [] { throw data::DbError(QStringLiteral("Invalid column name 'nrGarantia'.")); });
        botao.show();
        QTest::mouseClick(&botao, Qt::LeftButton);
        QCOMPARE(dlg()->textos(), QStringList{QStringLiteral("Invalid column name 'nrGarantia'.")});
        QCOMPARE(dlg()->mostradas.first().tipo, TipoMensagem::Erro);
        QTest::mouseClick(&botao, Qt::LeftButton);
        QCOMPARE(dlg()->mostradas.size(), 2);
    }

    void exitButtonAsks()
    {
        inicia();
        entra(QStringLiteral("ADMIN"), QStringLiteral("1234"));
        TFrmPrincipalPreVenda *w = m_inicio.principal;
        QTRY_VERIFY(w->isEnabled());
        m_inicio.login = nullptr;
        w->EdtConsulta->setText(QStringLiteral("parafuso"));
        dlg()->responde(Resposta::Nao);
        w->BtnSair->click();
        QCOMPARE(dlg()->textos(), QStringList{kConfirmaSaida});
        QVERIFY(w->isVisible());
        QCOMPARE(w->EdtConsulta->selectedText(), QStringLiteral("parafuso"));
        dlg()->responde(Resposta::Nao);
        QVERIFY(!w->close()); // the close box asks too
        QCOMPARE(dlg()->textos().size(), 2);
    }
};

TREVALIA_TEST_MAIN(TstInicio)
#include "tst_inicio.moc"
