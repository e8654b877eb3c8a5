// Start-up figure: from launch to the login window ready for typing, and the login itself, on a
// store of benchmark size. Later work that adds to the main window's creation re-runs it.
// Usage: bench_inicio [STORE_FILE]  (default: a generated store in a temporary folder)

#include "app/Aplicacao.h"
#include "app/Application.h"
#include "app/PedeSenh.h"
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/Sessao.h"
#include "data/ConnectionString.h"
#include "data/SqlDialect.h"
#include "tools/store/Loja.h"
#include "workstation/MoPreVenda.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <sqlite3.h>
#include <thread>
#include <vector>

using namespace trevalia;

namespace {

// Sorts a copy and takes the element at size/2: 7 samples give index 3. v must not be empty.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    // With no argument, g.db in the temporary folder is used, and it is generated when missing. A
    // file that already exists is used as it is.
    QString loja =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("g.db"));
    if (!QFile::exists(loja)) {
        out << "gerando loja (200000 produtos, 100000 clientes, 50000 vendas)..." << Qt::endl;
        QElapsedTimer t;
        t.start();
        loja::geraLoja(loja, 200000, 100000, 50000, 1);
        out << "  " << t.elapsed() << " ms" << Qt::endl;
    }
    definePastaPrograma(dir.path());
    QSettings(dir.filePath(QStringLiteral("ConfSQL.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("BD/Path"),
                  Criptografa(QStringLiteral("C"), data::ConnectionString::sqliteFor(loja)));
    DialogosDeTeste dialogos;

    std::vector<double> inicio, listas, login, loginImediato;
    // Each of the 7 rounds starts the program twice. First it waits for the preload and records
    // the start-up and list times. Then it logs in at once. inicio, listas, login and
    // loginImediato get 7 samples each.
    for (int rodada = 0; rodada < 7; ++rodada) {
        for (bool imediato : {false, true}) {
            // The session is reset so every start-up begins from a default session.
            Sessao() = TSessao{};
            QElapsedTimer t;
            t.start();
            Inicio i = iniciaPrograma();
            // One pass of the event loop runs before the start-up time is taken, so the login
            // window is ready for typing.
            QCoreApplication::processEvents();
            if (!i.login) {
                out << "falha na abertura: " << dialogos->textos().join(QLatin1Char('|'))
                    << Qt::endl;
                return 1;
            }
            if (!imediato)
                inicio.push_back(t.nsecsElapsed() / 1e6);
            i.login->editUsuario->setEditText(QStringLiteral("ADMIN"));
            i.login->EditSenha->setText(QStringLiteral("1234"));
            if (!imediato) {
                // A person types the user and the password meanwhile.
                while (i.principal->preCargaPendente())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                listas.push_back(t.nsecsElapsed() / 1e6);
            }
            QElapsedTimer l;
            l.start();
            i.login->BtnOkClick();
            (imediato ? loginImediato : login).push_back(l.nsecsElapsed() / 1e6);
            // A main window that is still disabled after OK means the login was refused.
            if (!i.principal->isEnabled()) {
                out << "login recusado: " << dialogos->textos().join(QLatin1Char('|')) << Qt::endl;
                return 1;
            }
            // Shuts down without asking and runs the pending deferred deletes. Then it deletes the
            // data module, so the next iniciaPrograma creates everything anew.
            i.principal->encerraSemPerguntar();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete DModulo();
        }
    }
    const auto ms = [](double v) {
        return QString::number(v, 'f', 1);
    };
    // The same two lists read directly, each statement stepped on its own connection beside the
    // other, as the program reads them, with nothing kept.
    std::vector<double> diretas;
    for (int rodada = 0; rodada < 5; ++rodada) {
        QElapsedTimer t;
        t.start();
        // Each call opens its own read-only connection and registers the dialect's functions. It
        // converts the statement to SQLite, steps through every row reading each column as text,
        // and closes.
        const auto le = [&loja](const QString &tsql) {
            sqlite3 *db = nullptr;
            sqlite3_open_v2(loja.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
            data::SqlDialect::registerFunctions(db);
            // The product list is read in table order, as the program reads it.
            const QByteArray sql = data::SqlDialect::toSqlite(tsql)
                                       .remove(QStringLiteral(" Order By P.nmProduto"))
                                       .toUtf8();
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    sqlite3_column_text(st, c);
            sqlite3_finalize(st);
            sqlite3_close(db);
        };
        // The product statement runs on a second thread while the people list is read on this one.
        // The time recorded covers both, up to the join.
        std::thread produtos(
            le, QStringLiteral("Select P.nmProduto,P.cdProduto,P.cdFabricante,P.vlPreco,"
                               "P.nrQtdReal,P.dsUnidade, W.nmPessoa From Produto as P WITH "
                               "(NOLOCK) Inner Join Pessoa as W WITH (NOLOCK) ON P.cdPessoa_1 "
                               "= W.cdPessoa Order By P.nmProduto"));
        le(TFrmPrincipalPreVenda::sqlPessoas(0));
        produtos.join();
        diretas.push_back(t.nsecsElapsed() / 1e6);
    }
    // The first start-up is printed beside the median because it can differ from the later ones.
    out << "abertura até o login pronto: mediana " << ms(mediana(inicio)) << " ms (primeira "
        << ms(inicio.front()) << " ms)" << Qt::endl;
    out << "listas de clientes e produtos prontas (lidas ao lado do login): mediana "
        << ms(mediana(listas)) << " ms após a abertura; as mesmas instruções direto no banco "
        << ms(mediana(diretas)) << " ms; razão "
        << QString::number(mediana(listas) / mediana(diretas), 'f', 2) << Qt::endl;
    out << "login com as listas prontas: mediana " << ms(mediana(login)) << " ms" << Qt::endl;
    out << "login imediato (as listas chegam depois, esperadas onde servem): mediana "
        << ms(mediana(loginImediato)) << " ms" << Qt::endl;
    return 0;
}
