/*
 * Runs the relatorio-saidas command. It reads the store argument and options into a FiltroSaidas,
 * opens the store, and checks that any customer or product given exists. It then loads
 * TFrmRelEntSai with the filter and writes its report to a PDF through rel::salvaPdf.
 * comandoRelatorioSaidas installs a message handler and an offscreen QGuiApplication before
 * executa runs, because the report is painted with GUI fonts. User errors are thrown as Falha and
 * caught there along with database errors, so a failure ends as one stderr line and exit code 1;
 * the success summary goes to stdout.
 */
#include "tools/store/RelatorioSaidas.h"

#include "common/Cifras.h"
#include "data/Connection.h"
#include "data/ConnectionString.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "screens/RelEntSai.h"
#include "screens/RelModelo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QTextStream>
#include <stdexcept>

namespace trevalia::loja {

namespace {

// Shown whenever the store argument is missing or one of --de, --ate and --pdf was not given.
const char kUso[] = "uso: trevalia-admin relatorio-saidas LOJA --de DD/MM/AAAA --ate DD/MM/AAAA "
                    "[--cliente CODIGO] [--produto CODIGO] --pdf ARQUIVO";

// Periods longer than this tell how they are going.
constexpr int kDiasSemProgresso = 62;

// A message for the user; as a std::runtime_error it reaches the std::exception handler in
// comandoRelatorioSaidas, which prints what().
struct Falha : std::runtime_error
{
    // toStdString gives UTF-8 and the handler decodes what() with fromUtf8, so the accented
    // Portuguese messages come out intact.
    explicit Falha(const QString &m) : std::runtime_error(m.toStdString()) {}
};

// Accepts only the dd/MM/yyyy pattern; text that QDate cannot read that way is refused, naming the
// option and echoing the text.
QDate data(const QString &opcao, const QString &texto)
{
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw Falha(
            QStringLiteral("data inválida em %1: '%2' (use DD/MM/AAAA).").arg(opcao, texto));
    return d;
}

// Zero and negative values are refused along with non-numbers, so 0 in executa can only mean the
// option was not given.
qint64 codigo(const QString &opcao, const QString &texto)
{
    bool ok = false;
    const qint64 v = texto.toLongLong(&ok);
    if (!ok || v <= 0)
        throw Falha(
            QStringLiteral("%1 espera um código numérico, recebeu '%2'.").arg(opcao, texto));
    return v;
}

// A store file, or a folder whose ConfSQL.ini names the store.
QString stringDeConexao(const QString &loja)
{
    // A directory is tested first, so a folder path never reaches sqliteFor.
    const QFileInfo info(loja);
    if (info.isDir()) {
        const QString ini = QDir(loja).filePath(QStringLiteral("ConfSQL.ini"));
        if (!QFileInfo::exists(ini))
            throw Falha(QStringLiteral("não foi possível abrir a loja: %1 não existe.").arg(ini));
        const QString cifrada =
            QSettings(ini, QSettings::IniFormat).value(QStringLiteral("BD/Path")).toString();
        if (cifrada.isEmpty())
            throw Falha(QStringLiteral("não foi possível abrir a loja: %1 não tem a chave Path "
                                       "na seção BD.")
                            .arg(ini));
        // The BD/Path value is passed through Criptografa with "D", and the result is used as the
        // connection string as it comes back.
        return Criptografa(QStringLiteral("D"), cifrada);
    }
    // Anything that is neither a folder nor an existing file, including a wrong path, stops here
    // with the path in the message.
    if (!info.isFile())
        throw Falha(QStringLiteral("não foi possível abrir a loja: %1 não existe.").arg(loja));
    // The absolute path is used, so a relative LOJA is resolved against the working directory
    // once, here.
    return data::ConnectionString::sqliteFor(info.absoluteFilePath());
}

// True when the statement, with :CODIGO bound to codigo, returns at least one row; only the
// presence of a row is looked at.
bool existe(data::Connection &c, const QString &sql, qint64 codigo)
{
    data::Query q(c);
    q.setSql(sql);
    q.setInteger(QStringLiteral("CODIGO"), codigo);
    q.open();
    return !q.eof();
}

int executa(const QStringList &args)
{
    QTextStream erro(stderr);
    QTextStream saida(stdout);
    // The store must come first and must not look like an option; an empty argument list gets the
    // usage text.
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--")))
        throw Falha(QString::fromLatin1(kUso));
    const QString loja = args.first();
    QString de, ate, pdf;
    qint64 cliente = 0, produto = 0;
    // Options come in pairs, so i steps by two. With args = {LOJA, --de}, i = 1 and i + 1 = 2
    // equals the size, so the missing value is reported instead of read past the end.
    for (int i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            throw Falha(QStringLiteral("falta o valor de %1.").arg(args[i]));
        const QString &opcao = args[i], &valor = args[i + 1];
        // A repeated option is accepted and its last value wins.
        if (opcao == QLatin1String("--de"))
            de = valor;
        else if (opcao == QLatin1String("--ate"))
            ate = valor;
        else if (opcao == QLatin1String("--pdf"))
            pdf = valor;
        else if (opcao == QLatin1String("--cliente"))
            cliente = codigo(opcao, valor);
        else if (opcao == QLatin1String("--produto"))
            produto = codigo(opcao, valor);
        else
            throw Falha(QStringLiteral("opção desconhecida: %1").arg(opcao));
    }
    // Customer and product stay 0 when absent, and the existence checks below are then skipped.
    if (de.isEmpty() || ate.isEmpty() || pdf.isEmpty())
        throw Falha(QString::fromLatin1(kUso));
    // Dates are parsed only after every option has been read, so an unknown option or a missing
    // value is reported before a bad date.
    FiltroSaidas filtro{data(QStringLiteral("--de"), de), data(QStringLiteral("--ate"), ate),
                        produto, cliente};
    // Equal start and end dates pass, giving a one-day period.
    if (filtro.fim < filtro.inicio)
        throw Falha(QStringLiteral("o período termina (%1) antes de começar (%2).").arg(ate, de));

    // Only a DbError from opening is reworded to name the store; a Falha from stringDeConexao
    // passes through as it was thrown.
    data::Connection conexao;
    try {
        conexao.setConnectionString(stringDeConexao(loja));
        conexao.open();
    } catch (const data::DbError &e) {
        throw Falha(QStringLiteral("não foi possível abrir a loja %1: %2").arg(loja, e.message()));
    }
    // Both codes are checked before the report is built, so a wrong code fails with its own
    // message before any report work.
    if (cliente > 0 &&
        !existe(
            conexao,
            QStringLiteral("Select cdPessoa From Pessoa WITH (NOLOCK) Where cdPessoa = :CODIGO"),
            cliente))
        throw Falha(QStringLiteral("cliente %1 não encontrado.").arg(cliente));
    if (produto > 0 && !existe(conexao,
                               QStringLiteral("Select cdProduto From Produto WITH (NOLOCK) Where "
                                              "cdProduto = :CODIGO"),
                               produto))
        throw Falha(QStringLiteral("produto %1 não encontrado.").arg(produto));

    // daysTo counts whole days from start to end, so a span of exactly 62 stays quiet and from 63
    // on the reading and page progress are shown.
    const bool longo = filtro.inicio.daysTo(filtro.fim) > kDiasSemProgresso;
    // Timed from here, so the seconds in the summary cover loading the movements and writing the
    // PDF.
    QElapsedTimer relogio;
    relogio.start();
    if (longo) {
        erro << "Lendo as saídas de " << de << " a " << ate << "...\n";
        erro.flush();
    }
    // The report screen object works on the connection opened above; carrega reads the movements
    // for the filter and Conta_Lancamentos is read from it for the summary.
    TFrmRelEntSai relatorio(conexao);
    relatorio.carrega(filtro);
    const rel::Relatorio r = relatorio.relatorio();
    int paginas = 0;
    // Called by salvaPdf with the page being written and the page count; paginas keeps the last
    // total for the summary. With total 120 on a long period, "\r" rewrites one stderr line at
    // pages 50, 100 and 120, and the newline comes only at 120.
    const auto progresso = [&](int pagina, int total) {
        paginas = total;
        if (longo && (pagina % 50 == 0 || pagina == total)) {
            erro << "\rPágina " << pagina << " de " << total;
            if (pagina == total)
                erro << "\n";
            erro.flush();
        }
    };
    if (!rel::salvaPdf(r, pdf, progresso))
        throw Falha(QStringLiteral("não foi possível gravar %1.").arg(pdf));
    // elapsed() is in milliseconds, so dividing by 1000.0 gives seconds with a fraction, e.g. 2350
    // ms shows as 2.35 s.
    saida << "Relatório gravado em " << pdf << " (" << relatorio.Conta_Lancamentos
          << " movimentos, " << paginas << " páginas, " << relogio.elapsed() / 1000.0 << " s)\n";
    return 0;
}

} // namespace

// Expects argv to hold the program name and the command before the command's own arguments, since
// both are dropped unchecked.
int comandoRelatorioSaidas(int argc, char *argv[])
{
    // Failures are told in one line of our own; Qt's notes about the environment would only
    // bury it.
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext &, const QString &texto) {
        // Warnings, info and debug messages are dropped; only critical and fatal text reaches
        // stderr.
        if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
            QTextStream(stderr) << texto << "\n";
    });
    // The PDF is drawn with the GUI's fonts and painter, but no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created before any report or painter work, as Qt's fonts and painting need a GUI application
    // object.
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst(); // program
    args.removeFirst(); // command
    try {
        return executa(args);
    } catch (const data::DbError &e) {
        QTextStream(stderr) << "trevalia-admin: " << e.message() << "\n";
    } catch (const std::exception &e) {
        QTextStream(stderr) << "trevalia-admin: " << QString::fromUtf8(e.what()) << "\n";
    }
    return 1;
}

} // namespace trevalia::loja
