// The register checks of trevalia-admin as store IT runs them: whole runs of the program,
// start-up included, answering registrations read from standard input, and the customer check
// of a store of benchmark size.
// Usage: bench_validadores [STORE_FILE]  (default: a generated store in a temporary folder)

#include "tools/store/Loja.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

// Each measure starts the program this many times and reports the median, the fourth of the seven
// sorted times.
constexpr int kRodadas = 7;
constexpr int kClientes = 100000;

const char *const kEstados[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// Registrations of every state and length, the same on every run.
QByteArray inscricoes(int n)
{
    // A fixed seed gives the same registrations on every run of the benchmark, so results compare
    // across runs.
    QRandomGenerator g(7);
    QByteArray r;
    for (int i = 0; i < n; ++i) {
        r += kEstados[g.bounded(int(std::size(kEstados)))];
        r += ' ';
        // Between 8 and 14 digits, since bounded(7) yields 0 to 6; a dot follows the third and
        // sixth digit, so 8 digits print as 123.456.78.
        const int digitos = 8 + g.bounded(7);
        for (int d = 0; d < digitos; ++d) {
            r += char('0' + g.bounded(10));
            if (d == 2 || d == 5)
                r += '.';
        }
        r += '\n';
    }
    return r;
}

QByteArray documentos(int n)
{
    QRandomGenerator g(11);
    QByteArray r;
    for (int i = 0; i < n; ++i) {
        // Each line holds 11 or 14 random digits with even odds; seed 11 keeps the set fixed.
        const int digitos = g.bounded(2) ? 11 : 14;
        for (int d = 0; d < digitos; ++d)
            r += char('0' + g.bounded(10));
        r += '\n';
    }
    return r;
}

// linhas and codigo come from the last run alone, since each run overwrites them.
struct Medida
{
    double mediana; // ms
    int linhas;
    int codigo;
};

// The clock spans the whole process, start-up included; closing the write channel lets the program
// see the end of its input, and each run waits at most 600000 ms.
Medida mede(const QString &admin, const QStringList &args, const QByteArray &entrada)
{
    std::vector<qint64> tempos;
    int linhas = 0, codigo = -1;
    for (int i = 0; i < kRodadas; ++i) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(admin, args);
        p.waitForStarted();
        p.write(entrada);
        p.closeWriteChannel();
        p.waitForFinished(600000);
        tempos.push_back(t.nsecsElapsed());
        // Output lines are counted by newline characters.
        linhas = int(p.readAllStandardOutput().count('\n'));
        codigo = p.exitCode();
    }
    std::sort(tempos.begin(), tempos.end());
    return {tempos[tempos.size() / 2] / 1e6, linhas, codigo};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // The program is looked for one folder above this benchmark's own folder.
    const QString admin = QDir(QCoreApplication::applicationDirPath())
                              .absoluteFilePath(QStringLiteral("../trevalia-admin"));
    QTemporaryDir dir;
    QString loja = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    try {
        auto mostra = [&](const char *nome, const Medida &m) {
            out << QString::fromUtf8(nome).leftJustified(44) << " mediana "
                << QString::number(m.mediana, 'f', 1) << " ms, " << m.linhas << " linhas, saída "
                << m.codigo << "\n";
            out.flush();
        };
        const QStringList ie = {QStringLiteral("valida-ie"), QStringLiteral("-")};
        const QStringList doc = {QStringLiteral("valida-doc"), QStringLiteral("-")};
        // With no input the time is the program's start-up and exit alone.
        mostra("valida-ie: programa sem entrada", mede(admin, ie, {}));
        mostra("valida-ie: 1000 inscrições", mede(admin, ie, inscricoes(1000)));
        mostra("valida-ie: 100000 inscrições", mede(admin, ie, inscricoes(100000)));
        mostra("valida-doc: 1000 CPF/CNPJ", mede(admin, doc, documentos(1000)));

        // The store is generated only when no file was given, and only after the input checks, so
        // their times do not depend on it.
        if (loja.isEmpty()) {
            loja = dir.filePath(QStringLiteral("bench.db"));
            trevalia::loja::geraLoja(loja, 1000, kClientes, 0, 1);
        }
        mostra("confere-clientes", mede(admin, {QStringLiteral("confere-clientes"), loja}, {}));
    } catch (const std::exception &e) {
        QTextStream(stderr) << "bench_validadores: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
