// The customer's phone window: the hand-over of the customer, insert / change / delete acting on
// exactly the phone shown, new codes, and a failure at any statement leaving nothing written.
#include "Teste.h"
// After Teste.h, whose helpers it uses.
#include "JanelaDeTeste.h"

#include "customers/CdTelefone.h"
#include "data/DbError.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace trevalia;

namespace {

// Customers whose codes share their first four digits, each with its own phone; customer 700
// has the same number twice.
const QStringList kPreparo = {
    "insert into Telefone (cdTelefone,cdPessoa,nmTelefone,dsRamal,dsTelefone) values "
    "(501,1234,'1111','1','FIXO')",
    "insert into Telefone (cdTelefone,cdPessoa,nmTelefone,dsRamal,dsTelefone) values "
    "(502,123456,'2222','2','CELULAR')",
    "insert into Telefone (cdTelefone,cdPessoa,nmTelefone,dsRamal,dsTelefone) values "
    "(503,12345,'3333','','FIXO')",
    "insert into Telefone (cdTelefone,cdPessoa,nmTelefone,dsRamal,dsTelefone) values "
    "(510,700,'5555','','FIXO')",
    "insert into Telefone (cdTelefone,cdPessoa,nmTelefone,dsRamal,dsTelefone) values "
    "(511,700,'5555','','FAX')",
    "insert into Telefone (cdTelefone,cdPessoa,nmTelefone,dsRamal,dsTelefone) values "
    "(512,700,'4444','9','CELULAR')",
};

} // namespace

class TstTelefones : public QObject
{
    Q_OBJECT

    trevalia::teste::JanelaDeTeste j;
    QWidget editor; // stands for the customer editor that owns the phone window

    // Phones of a customer as "code:number" in code order.
    QStringList telefones(qint64 pessoa)
    {
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(j.loja));
        c.open();
        data::Query q(c);
        q.setSql(QStringLiteral("Select cdTelefone,nmTelefone,dsTelefone From Telefone Where "
                                "cdPessoa = :P Order By cdTelefone"));
        q.setInteger(QStringLiteral("P"), pessoa);
        q.open();
        QStringList l;
        for (q.first(); !q.eof(); q.next())
            l << q.asString(QStringLiteral("cdTelefone")) + QLatin1Char(':') +
                     q.asString(QStringLiteral("nmTelefone")) + QLatin1Char(':') +
                     q.asString(QStringLiteral("dsTelefone"));
        return l;
    }

    QStringList numerosDaLista(TFrmCdTelefone *t)
    {
        QStringList l;
        const int atual = t->ADOQryConsulta->recNo();
        for (int i = 0; i < t->ADOQryConsulta->recordCount(); ++i) {
            t->ADOQryConsulta->setRecNo(i);
            l << t->ADOQryConsulta->asString(QStringLiteral("Número"));
        }
        t->ADOQryConsulta->setRecNo(atual);
        return l;
    }

    TFrmCdTelefone *abre(const QString &codigo)
    {
        return TFrmCdTelefone::abre(&editor, codigo, QStringLiteral("CLIENTE ") + codigo);
    }

    // The data page of the list's current phone, as a double click on the grid shows it.
    void mostraDados(TFrmCdTelefone *t)
    {
        t->DBGrid1DblClick();
        QCOMPARE(t->paginaAtiva(), t->TBSheetMdCadastroDados);
    }

private Q_SLOTS:
    void initTestCase() { j.preparaModelo(); }
    void init() { j.abre(kPreparo); }
    void cleanup()
    {
        if (auto *t = TFrmCdTelefone::doEditor(&editor))
            delete t;
        j.fecha();
    }

    // The customer handed over is the one listed, whatever the length of its code.
    void entregaDoCodigo_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QStringList>("numeros");
        QTest::newRow("four digits") << "1234" << QStringList{"1111"};
        QTest::newRow("five digits") << "12345" << QStringList{"3333"};
        QTest::newRow("six digits") << "123456" << QStringList{"2222"};
        QTest::newRow("no phone") << "99" << QStringList{};
    }
    void entregaDoCodigo()
    {
        QFETCH(QString, codigo);
        QFETCH(QStringList, numeros);
        TFrmCdTelefone *t = abre(codigo);
        QCOMPARE(t->EdtCdPessoa->text(), codigo);
        QCOMPARE(numerosDaLista(t), numeros);
        mostraDados(t);
        QCOMPARE(t->EdtCodigo->text(), codigo);
        QCOMPARE(t->EdtTelefone->text(), numeros.value(0));
        // Nothing to change or delete while no phone is shown.
        QCOMPARE(t->BtnMdAlterar->isEnabled(), !numeros.isEmpty());
        QCOMPARE(t->BtnMdExcluir->isEnabled(), !numeros.isEmpty());
        // One window per editor: opening again brings the same one, with the new customer.
        QCOMPARE(abre(QStringLiteral("1234")), t);
        QCOMPARE(t->EdtCdPessoa->text(), QStringLiteral("1234"));
    }

    // Novo, Salvar, then Alterar on what was saved: the new phone is shown with its own code
    // and the change touches it alone.
    void novoSalvarAlterar()
    {
        TFrmCdTelefone *t = abre(QStringLiteral("1234"));
        mostraDados(t);
        t->BtnMdNovo->click();
        t->EdtTelefone->setText(QStringLiteral("0800"));
        t->EdtTipo->setText(QStringLiteral("NOVO"));
        t->BtnMdSalvar->click();
        QCOMPARE(j.textos().value(0), QStringLiteral("Inclusão Ok!"));
        QCOMPARE(telefones(1234),
                 (QStringList{"501:1111:FIXO", "513:0800:NOVO"})); // highest code was 512
        QCOMPARE(t->telefoneMostrado(), 513);
        QCOMPARE(t->EdtTelefone->text(), QStringLiteral("0800"));
        QCOMPARE(numerosDaLista(t), (QStringList{"0800", "1111"}));
        QVERIFY(t->BtnMdAlterar->isEnabled());

        t->BtnMdAlterar->click();
        t->EdtTelefone->setText(QStringLiteral("0900"));
        t->BtnMdSalvar->click();
        QCOMPARE(j.textos().value(1), QStringLiteral("Alteração Ok!"));
        QCOMPARE(telefones(1234), (QStringList{"501:1111:FIXO", "513:0900:NOVO"}));
        QCOMPARE(telefones(123456), QStringList{"502:2222:CELULAR"});
    }

    // The first phone ever stored gets code 1, not a 0 another customer's phone may hold.
    void primeiroCodigo()
    {
        j.executa(QStringLiteral("delete from Telefone"));
        TFrmCdTelefone *t = abre(QStringLiteral("700"));
        mostraDados(t);
        t->BtnMdNovo->click();
        t->EdtTelefone->setText(QStringLiteral("123"));
        t->BtnMdSalvar->click();
        QCOMPARE(telefones(700), QStringList{"1:123:"});
    }

    // A number the customer has twice: deleting the one shown leaves the other.
    void excluiUmDeDoisIguais()
    {
        TFrmCdTelefone *t = abre(QStringLiteral("700"));
        QCOMPARE(numerosDaLista(t), (QStringList{"4444", "5555", "5555"}));
        t->BtnMdProximo->click();
        mostraDados(t);
        QCOMPARE(t->telefoneMostrado(), 510);
        t->BtnMdExcluir->click();
        QCOMPARE(j.textos(), (QStringList{"Confirma a exclusão deste telefone?",
                                          "Telefone excluído com sucesso!"}));
        QCOMPARE(telefones(700), (QStringList{"511:5555:FAX", "512:4444:CELULAR"}));
        // The list read again, its first phone shown.
        QCOMPARE(t->EdtTelefone->text(), QStringLiteral("4444"));

        // Answered No: nothing goes.
        j.d().responde(Resposta::Nao);
        t->BtnMdExcluir->click();
        QCOMPARE(telefones(700), (QStringList{"511:5555:FAX", "512:4444:CELULAR"}));
    }

    // A phone deleted by another workstation meanwhile: its change is no success.
    void alteraTelefoneQueSumiu()
    {
        TFrmCdTelefone *t = abre(QStringLiteral("1234"));
        mostraDados(t);
        t->BtnMdAlterar->click();
        j.executa(QStringLiteral("delete from Telefone where cdTelefone = 501"));
        t->EdtTelefone->setText(QStringLiteral("7777"));
        t->BtnMdSalvar->click();
        QCOMPARE(j.textos(), QStringList{"Não foi possivel alterar os dados!"});
        QCOMPARE(t->Status, TipoStatus(Alterar));
        QCOMPARE(t->EdtTelefone->text(), QStringLiteral("7777"));
        QCOMPARE(telefones(1234), QStringList{});
    }

    // Any statement of a save or a delete failing: nothing written, the message of the
    // operation, and an edit stays in its mode with what was typed.
    void falhaPorComando_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("insert, code") << "novo"
                                      << "Max(cdTelefone),0) + 1"
                                      << "Não foi possivel salvar os dados!";
        QTest::newRow("insert, row") << "novo"
                                     << "Insert Into Telefone"
                                     << "Não foi possivel salvar os dados!";
        QTest::newRow("update") << "alterar"
                                << "Update Telefone"
                                << "Não foi possivel alterar os dados!";
        QTest::newRow("delete") << "excluir"
                                << "Delete From Telefone"
                                << "Você não pode excluir este telefone!";
    }
    void falhaPorComando()
    {
        QFETCH(QString, operacao);
        QFETCH(QString, comando);
        QFETCH(QString, mensagem);
        TFrmCdTelefone *t = abre(QStringLiteral("700"));
        mostraDados(t);
        const QStringList antes = telefones(700);
        data::Connection::setStatementHook([comando](const QString &sql) {
            if (sql.contains(comando, Qt::CaseInsensitive))
                throw data::DbError(QStringLiteral("falha de teste"));
        });
        if (operacao == QLatin1String("excluir")) {
            t->BtnMdExcluir->click();
        } else {
            (operacao == QLatin1String("novo") ? t->BtnMdNovo : t->BtnMdAlterar)->click();
            t->EdtTelefone->setText(QStringLiteral("8888"));
            t->BtnMdSalvar->click();
            QCOMPARE(t->Status, TipoStatus(operacao == QLatin1String("novo") ? Novo : Alterar));
            QCOMPARE(t->EdtTelefone->text(), QStringLiteral("8888"));
        }
        data::Connection::setStatementHook({});
        QVERIFY2(j.textos().contains(mensagem), qPrintable(j.textos().join('|')));
        QCOMPARE(telefones(700), antes);
    }

    // An empty number stops the save with the required-field message.
    void numeroObrigatorio()
    {
        TFrmCdTelefone *t = abre(QStringLiteral("99"));
        mostraDados(t);
        t->BtnMdNovo->click();
        t->BtnMdSalvar->click();
        QCOMPARE(j.textos(), QStringList{"Voçê não preencheu os campos obrigatórios!"});
        QCOMPARE(telefones(99), QStringList{});
    }

    // The window goes with the editor that opened it.
    void fechaComOEditor()
    {
        auto *dono = new QWidget;
        QPointer<TFrmCdTelefone> t = TFrmCdTelefone::abre(dono, QStringLiteral("700"), "X");
        QVERIFY(t);
        delete dono;
        QTRY_VERIFY(t.isNull());
    }
};

TREVALIA_TEST_MAIN(TstTelefones)
#include "tst_telefones.moc"
