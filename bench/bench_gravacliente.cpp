// Saving customers at a real store's size: Novo + Salvar with a CPF (the duplicate check
// included), Alterar + Salvar of a name, and the private price table of a new customer copied
// from the products. Prints medians and maxima.
// Usage: bench_gravacliente [STORE_FILE]  (an existing file is used as it is; otherwise one is
// generated with 100,000 customers and 200,000 products)

#include "app/Application.h"
#include "app/PedeSenh.h"
#include "bench/Bancada.h"
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/RadioGroup.h"
#include "customers/CdCliente.h"
#include "customers/Validadores.h"
#include "data/ConnectionString.h"
#include "tools/store/Loja.h"
#include "workstation/MoPreVenda.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

using namespace trevalia;

namespace {

QTextStream out(stdout);

// Sorts a copy and takes the median at index size/2 and the maximum from the back: 15 samples give
// index 7. The median is then compared with the target limite in ms. ms must not be empty.
void mostra(const QString &nome, std::vector<double> ms, double limite)
{
    std::sort(ms.begin(), ms.end());
    const double mediana = ms[ms.size() / 2], maximo = ms.back();
    out << nome.leftJustified(50) << " mediana " << QString::number(mediana, 'f', 2)
        << " ms, máximo " << QString::number(maximo, 'f', 2) << " ms"
        << (mediana <= limite ? "  (ok, alvo " : "  (ACIMA do alvo ")
        << QString::number(limite, 'f', 0) << " ms)\n";
    out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString loja = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    try {
        // An existing file passed on the command line is used unchanged. Otherwise a store is
        // generated from these counts.
        loja = bancada::lojaDeMedicao(loja, dir, out, 200000, 100000, 200);
        bancada::apontaPrograma(dir, loja);
        DialogosDeTeste dialogos;
        Inicio janelas;
        // Starts the program and logs in; janelas receives the windows that were opened.
        TFrmPrincipalPreVenda *w = bancada::entraComoAdmin(janelas);
        // The menu action opens the customer form, and aberto returns that open instance.
        w->Cadastrodeclientes1->trigger();
        TFrmCdCliente *c = TFrmCdCliente::aberto();
        if (!c)
            throw std::runtime_error("o cadastro não abriu");
        c->FormActivate();
        c->ADOQryConsulta->terminaLeitura();
        c->BtnMdPrimeiro->click();
        c->DBGrid1DblClick();

        // Salvar up to its commit, and the whole click (the list's first screen after it, which
        // is the list's own cost, included).
        std::vector<double> novos, alterados, novosCommit, alteradosCommit;
        QElapsedTimer relogio;
        double noCommit = 0;
        // The hook stores, at each COMMIT statement, the time elapsed since relogio was last
        // started. Because relogio restarts just before each Salvar click, noCommit becomes the
        // Salvar time up to its commit.
        data::Connection::setStatementHook([&](const QString &sql) {
            if (sql.startsWith(QLatin1String("COMMIT")))
                noCommit = relogio.nsecsElapsed() / 1e6;
        });
        // There are 15 rounds, each adding one new customer and then one change to it. The median
        // is element 7.
        for (int i = 0; i < 15; ++i) {
            c->BtnMdNovo->click();
            c->EdtNome->setText(QStringLiteral("BENCH %1").arg(i));
            // The state is chosen first and its change handler is called explicitly. Then the city
            // and the seller are picked at index 0, each with its handler called.
            c->CbxEstado->setCurrentIndex(c->CbxEstado->findText(QStringLiteral("SE")));
            c->CbxEstadoChange();
            c->CbxCidade->setCurrentIndex(0);
            c->CbxCidadeChange();
            c->CbxVendedor->setCurrentIndex(0);
            c->CbxVendedorChange();
            // Nine digits, zero-padded, that differ each round: i=0 gives 900000000 and i=1 gives
            // 900007919. The check digits come from CalculaDigitosCpfCnpj, so the duplicate-CPF
            // check runs on a new number.
            const QString base =
                QStringLiteral("%1").arg(900000000 + i * 7919, 9, 10, QLatin1Char('0'));
            c->MskCpf->setText(CalculaDigitosCpfCnpj(base));
            // Messages are cleared so the last one shown can only come from this Salvar.
            dialogos->mostradas.clear();
            relogio.start();
            c->BtnMdSalvar->click();
            novos.push_back(relogio.nsecsElapsed() / 1e6);
            novosCommit.push_back(noCommit);
            // Success is judged by the last message's exact text. Any other message, or none,
            // stops the bench with that text.
            if (dialogos->mostradas.isEmpty() ||
                dialogos->mostradas.last().texto != QStringLiteral("Inclusão Ok!"))
                throw std::runtime_error(
                    ("a inclusão falhou: " + (dialogos->mostradas.isEmpty()
                                                  ? QStringLiteral("nenhuma mensagem")
                                                  : dialogos->mostradas.last().texto))
                        .toStdString());

            c->BtnMdAlterar->click();
            c->EdtNome->setText(QStringLiteral("BENCH ALTERADO %1").arg(i));
            c->EdtBairro->setText(QStringLiteral("BAIRRO %1").arg(i));
            dialogos->mostradas.clear();
            relogio.start();
            c->BtnMdSalvar->click();
            alterados.push_back(relogio.nsecsElapsed() / 1e6);
            alteradosCommit.push_back(noCommit);
            if (dialogos->mostradas.isEmpty() ||
                dialogos->mostradas.last().texto != QStringLiteral("Alteração Ok!"))
                throw std::runtime_error("a alteração falhou");
        }
        // The hook is removed before the price-table measurement, so COMMITs there do not touch
        // noCommit.
        data::Connection::setStatementHook({});
        // The targets are 50 ms up to the commit and 100 ms for the whole click.
        mostra(QStringLiteral("Novo + Salvar (com CPF) até o commit"), novosCommit, 50);
        mostra(QStringLiteral("Alterar + Salvar até o commit"), alteradosCommit, 50);
        mostra(QStringLiteral("Novo + Salvar, clique com a 1a tela da lista"), novos, 100);
        mostra(QStringLiteral("Alterar + Salvar, clique com a 1a tela da lista"), alterados, 100);

        // The price table copied for a new customer, rolled back each time.
        data::Connection &conexao = DModulo()->Conexao;
        std::vector<double> copias;
        for (int i = 0; i < 3; ++i) {
            // The guard lives for one iteration only. The prices copied for customer 999999 are
            // therefore never kept, and each of the 3 copies starts from the same data.
            data::TransactionGuard g(conexao);
            QElapsedTimer t;
            t.start();
            c->CopiaPrecosCliente(999999);
            copias.push_back(t.nsecsElapsed() / 1e6);
        }
        {
            // The product count is printed next to the copy time because the copy reads from the
            // products.
            data::Query q(conexao);
            q.setSql(QStringLiteral("select count(*) as n from Produto"));
            q.open();
            out << "produtos: " << q.asInteger(QStringLiteral("n")) << "\n";
        }
        mostra(QStringLiteral("CopiaPrecosCliente"), copias, 2000);
        delete c;
    } catch (const data::DbError &e) {
        out << "erro: " << e.message() << "\n";
        return 1;
    } catch (const std::exception &e) {
        out << "erro: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
