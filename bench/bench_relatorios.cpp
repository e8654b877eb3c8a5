// The outgoing movements report and the purchase picker at a real store's size: building the
// report for one month and for one year and drawing its first page, the memory that takes, and
// the picker's statement for products with purchases.
// Usage: bench_relatorios [STORE_FILE]  (an existing file is used as it is; otherwise one is
// generated with 200,000 products, 100,000 customers and 50,000 sales)

#include "bench/Bancada.h"
#include "data/Connection.h"
#include "data/ConnectionString.h"
#include "data/Query.h"
#include "screens/ConsultaCompas.h"
#include "screens/RelEntSai.h"
#include "screens/RelModelo.h"
#include "tools/store/Loja.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

using namespace trevalia;

namespace {

QTextStream out(stdout);

struct Medida
{
    double mediana, maximo, cpu; // wall-clock median and maximum; processor time median
};

double msDeCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The processor time is shown beside the wall clock: on a machine shared with other work the
// wall clock measures the others as well.
Medida mede(int rodadas, const std::function<void(int)> &passo)
{
    std::vector<double> ms, cpu;
    for (int i = 0; i < rodadas; ++i) {
        QElapsedTimer t;
        t.start();
        const double c0 = msDeCpu();
        passo(i);
        cpu.push_back(msDeCpu() - c0);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    return {ms[ms.size() / 2], ms.back(), cpu[cpu.size() / 2]};
}

void mostra(const QString &nome, const Medida &m, const QString &extra = QString())
{
    out << nome.leftJustified(44) << " mediana " << QString::number(m.mediana, 'f', 2)
        << " ms, máximo " << QString::number(m.maximo, 'f', 2) << " ms, cpu "
        << QString::number(m.cpu, 'f', 2) << " ms" << extra << "\n";
    out.flush();
}

// Peak resident memory of the process so far, in megabytes.
double picoMemoria()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The report as the window makes it: the rows, the layout, the pages and the first page drawn.
int relatorio(data::Connection &c, const FiltroSaidas &filtro, int *movimentos = nullptr)
{
    TFrmRelEntSai r(c);
    r.carrega(filtro);
    const rel::Relatorio rel = r.relatorio();
    const QList<rel::Pagina> paginas = rel::paginacao(rel);
    QImage pagina(816, 1056, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    QPainter painter(&pagina);
    rel::desenhaPagina(painter, rel, paginas, 0);
    if (movimentos)
        *movimentos = r.Conta_Lancamentos;
    return int(paginas.size());
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    QString loja = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    try {
        loja = bancada::lojaDeMedicao(loja, dir, out, 200000, 100000, 50000);
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(loja));
        c.open();
        const double antes = picoMemoria();

        int paginas = 0, movimentos = 0;
        const FiltroSaidas mes{QDate(2023, 6, 1), QDate(2023, 6, 30), 0, 0};
        const Medida m = mede(5, [&](int) { paginas = relatorio(c, mes, &movimentos); });
        mostra(QStringLiteral("relatório de saídas, um mês (limite 1 s)"), m,
               QStringLiteral(" — %1 movimentos, %2 páginas").arg(movimentos).arg(paginas));

        const FiltroSaidas ano{QDate(2023, 1, 1), QDate(2023, 12, 31), 0, 0};
        const Medida a = mede(3, [&](int) { paginas = relatorio(c, ano, &movimentos); });
        mostra(QStringLiteral("relatório de saídas, um ano (limite 5 s)"), a,
               QStringLiteral(" — %1 movimentos, %2 páginas").arg(movimentos).arg(paginas));

        // One product over the year: the statement narrows by the item's product.
        const FiltroSaidas produto{QDate(2023, 1, 1), QDate(2023, 12, 31), 4242, 0};
        mostra(QStringLiteral("relatório de saídas, um produto em um ano"),
               mede(5, [&](int) { relatorio(c, produto); }));
        out << "memória: pico " << QString::number(picoMemoria(), 'f', 0) << " MB (antes dos "
            << "relatórios " << QString::number(antes, 'f', 0) << " MB; limite 300 MB)\n";

        // The picker for products that were bought.
        std::vector<qint64> comprados;
        {
            data::Query q(c);
            q.setSql(QStringLiteral("Select DISTINCT cdProduto From IteLcto Where dsStatus = 'C' "
                                    "Order by cdProduto"));
            q.open();
            for (q.first(); !q.eof() && comprados.size() < 200; q.next())
                comprados.push_back(q.asInteger(QStringLiteral("cdProduto")));
        }
        if (comprados.empty())
            comprados.push_back(1);
        int linhas = 0;
        const Medida p = mede(int(comprados.size()), [&](int i) {
            data::Query q(c);
            q.setSql(TFrmConsultaCompras::sql());
            q.setInteger(QStringLiteral("CDPRODUTO"), comprados[std::size_t(i)]);
            q.setDate(QStringLiteral("DTE1"),
                      QDate(2024, 1, 31).addDays(-TFrmConsultaCompras::kDias));
            q.setDate(QStringLiteral("DTE2"), QDate(2024, 2, 1));
            q.open();
            linhas += q.recordCount();
        });
        mostra(QStringLiteral("compras do produto (limite 100 ms)"), p,
               QStringLiteral(" — %1 produtos, %2 linhas").arg(comprados.size()).arg(linhas));
    } catch (const std::exception &e) {
        out << "falhou: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
