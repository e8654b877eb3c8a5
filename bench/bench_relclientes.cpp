// The customer listing at a real store's size: the rows of every customer, read with a fixed
// number of statements, and the first page of its preview.
// Usage: bench_relclientes [STORE_FILE] [--pdf FILE]  (an existing file is used as it is;
// otherwise one is generated with 100,000 customers; --pdf also writes the listing)

#include "bench/Bancada.h"
#include "customers/ConsultaClientes.h"
#include "customers/RelCliente.h"
#include "data/Connection.h"
#include "data/ConnectionString.h"
#include "screens/VisualizaRelatorio.h"
#include "tools/store/Loja.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <ctime>

using namespace trevalia;

namespace {

QTextStream out(stdout);

double memoriaMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void mostra(const QString &nome, double ms, double limite)
{
    out << nome.leftJustified(52) << QString::number(ms, 'f', 1) << " ms"
        << (ms <= limite ? "  (ok, alvo " : "  (ACIMA do alvo ") << QString::number(limite, 'f', 0)
        << " ms)\n";
    out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList args = app.arguments().mid(1);
    QString pdf;
    if (const int i = args.indexOf(QStringLiteral("--pdf")); i >= 0 && i + 1 < args.size()) {
        pdf = args[i + 1];
        args.remove(i, 2);
    }
    QString loja = args.value(0);
    try {
        loja = bancada::lojaDeMedicao(loja, dir, out, 2000, 100000, 2000);
        data::Connection conexao;
        conexao.setConnectionString(data::ConnectionString::sqliteFor(loja));
        conexao.open();

        FiltroClientes f;
        f.campo = ccNome;
        f.texto = QStringLiteral("%");
        int comandos = 0;
        QElapsedTimer t;
        // When each statement was sent: where the time of the rows goes.
        QList<double> inicios;
        data::Connection::setStatementHook([&](const QString &) {
            ++comandos;
            inicios << t.nsecsElapsed() / 1e6;
        });
        const double memoriaAntes = memoriaMb();
        // Processor time beside the wall clock: on a machine shared with other work the wall
        // clock also counts the waits for a processor.
        const std::clock_t cpu = std::clock();
        t.start();
        TFrmRelCliente relatorio(conexao);
        relatorio.carrega(f);
        const double linhasMs = t.nsecsElapsed() / 1e6;
        const double linhasCpuMs = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
        data::Connection::setStatementHook({});
        out << "clientes listados: " << relatorio.dados->linhas() << ", comandos: " << comandos
            << ", enviados aos (ms):";
        for (double ms : inicios)
            out << " " << QString::number(ms, 'f', 0);
        out << "\n";
        mostra(QStringLiteral("linhas da listagem de todos os clientes"), linhasMs, 3000);
        mostra(QStringLiteral("  (tempo de processador)"), linhasCpuMs, 3000);

        // Every field of a row the bands read, as the preview's first page does.
        t.restart();
        const std::clock_t cpuPrevia = std::clock();
        TVisualizaRelatorio previa(relatorio.relatorio());
        previa.show();
        while (previa.paginasDesenhadas() == 0 && t.elapsed() < 10000)
            QApplication::processEvents();
        mostra(QStringLiteral("primeira página da prévia"), t.nsecsElapsed() / 1e6, 1000);
        mostra(QStringLiteral("  (tempo de processador)"),
               double(std::clock() - cpuPrevia) * 1000.0 / CLOCKS_PER_SEC, 1000);
        out << "páginas: " << previa.paginas() << ", memória da listagem e prévia: "
            << QString::number(memoriaMb() - memoriaAntes, 'f', 0) << " MB\n";
        if (!pdf.isEmpty()) {
            t.restart();
            const bool ok = rel::salvaPdf(relatorio.relatorio(), pdf);
            out << (ok ? "PDF escrito em " : "PDF não escrito em ")
                << QString::number(t.elapsed() / 1000.0, 'f', 1) << " s\n";
        }
    } catch (const std::exception &e) {
        out << "erro: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
