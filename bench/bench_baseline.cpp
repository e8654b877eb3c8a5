// Baseline for the searches typed on every keystroke, on a store of benchmark size.
// Usage: bench_baseline [STORE_FILE]  (default: a file in a temporary folder)

#include "data/Connection.h"
#include "data/ConnectionString.h"
#include "data/Query.h"
#include "tools/store/Loja.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

// Store sizes passed to geraLoja; each statement is then timed over kRodadas runs.
constexpr int kProdutos = 200000;
constexpr int kClientes = 100000;
constexpr int kVendas = 50000;
constexpr int kRodadas = 50;

// One search: a label for the output, the statement with its single parameter :P, and the pattern
// bound to it.
struct Medida
{
    const char *nome;
    const char *sql;
    const char *padrao;
};

// The statements as a screen sends them: T-SQL text through the client, rows fetched.
const Medida kMedidas[] = {
    {"produto por código (prefixo)",
     "Select cdProduto, nmProduto, vlPreco, nrQtdReal From Produto WITH (NOLOCK) Where cdProduto "
     "Like :P Order By cdProduto",
     "1234%"},
    {"produto por nome (prefixo amplo)",
     "Select cdProduto, nmProduto, vlPreco, nrQtdReal From Produto WITH (NOLOCK) Where nmProduto "
     "Like :P Order By nmProduto",
     "PAR%"},
    {"produto por nome (prefixo)",
     "Select cdProduto, nmProduto, vlPreco, nrQtdReal From Produto WITH (NOLOCK) Where nmProduto "
     "Like :P Order By nmProduto",
     "PARAFUSO INOX%"},
    {"produto por nome (contendo)",
     "Select cdProduto, nmProduto, vlPreco, nrQtdReal From Produto WITH (NOLOCK) Where nmProduto "
     "Like :P Order By nmProduto",
     "%INOX 1/2%"},
    {"clientes por nome (prefixo)",
     "Select P.cdPessoa, P.nmPessoa, E.dsCidade From Pessoa P WITH (NOLOCK) Inner Join Endereco "
     "E WITH (NOLOCK) ON E.cdPessoa = P.cdPessoa Where P.Ser in ('C','I') and P.nmPessoa Like :P "
     "Order By P.nmPessoa",
     "MARIA SO%"},
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    // Without an argument the store goes into a temporary folder that is removed when dir is
    // destroyed.
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("bench.db"));
    try {
        QElapsedTimer relogio;
        relogio.start();
        // Called even when a path was given on the command line.
        trevalia::loja::geraLoja(path, kProdutos, kClientes, kVendas, 1);
        out << "geração: " << kProdutos << " produtos, " << kClientes << " clientes, " << kVendas
            << " vendas em " << QString::number(relogio.elapsed() / 1000.0, 'f', 2) << " s\n";
        out.flush();

        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(path));
        c.open();
        for (const Medida &m : kMedidas) {
            data::Query plano(c);
            // The EXPLAIN QUERY PLAN prefix makes the store describe its plan; each row's detail
            // column is one step, and the steps are joined into the output line.
            plano.setSql(QStringLiteral("EXPLAIN QUERY PLAN ") + QLatin1String(m.sql));
            plano.setString(QStringLiteral("P"), QLatin1String(m.padrao));
            plano.open();
            QStringList passos;
            for (; !plano.eof(); plano.next())
                passos << plano.asString(QStringLiteral("detail"));

            std::vector<qint64> tempos;
            int linhas = 0;
            for (int i = 0; i < kRodadas; ++i) {
                data::Query q(c);
                q.setSql(QLatin1String(m.sql));
                q.setString(QStringLiteral("P"), QLatin1String(m.padrao));
                QElapsedTimer t;
                t.start();
                // Only open is timed; recordCount is read after the time has been taken.
                q.open();
                tempos.push_back(t.nsecsElapsed());
                linhas = q.recordCount();
            }
            // After sorting, index size/2 gives the median; with 50 runs that is element 25, the
            // upper of the two middle values.
            std::sort(tempos.begin(), tempos.end());
            out << QString::fromUtf8(m.nome).leftJustified(34) << " '" << m.padrao << "': mediana "
                << QString::number(tempos[tempos.size() / 2] / 1e6, 'f', 2) << " ms, " << linhas
                << " linhas  [" << passos.join(QStringLiteral("; ")) << "]\n";
            out.flush();
        }
    } catch (const std::exception &e) {
        // Any failure while generating or querying prints the message and ends with exit code 1.
        QTextStream(stderr) << "bench_baseline: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
