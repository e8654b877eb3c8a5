// trevalia-admin: store set-up for the store's IT staff (store files, connection file).

#include "common/Cifras.h"
#include "data/Schema.h"
#include "tools/store/Conferencia.h"
#include "tools/store/Loja.h"
#include "tools/store/RelatorioSaidas.h"
#include "workstation/ProcedureConsulta.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <exception>

namespace {

// Command-line entry point for store set-up. main hands relatorio-saidas straight to its own
// handler, and every other command goes through executa, which prints this help text for no
// command or for ajuda, --help or -h. executa first offers the arguments to comandoDeConferencia,
// which runs the three check commands and returns their exit code. Only when that returns nothing
// does executa match the remaining commands itself. Errors inside executa are thrown and turned by
// main into one stderr line and exit code 1, while the check commands report their own errors and
// return 2.
const char kAjuda[] = R"(Uso: trevalia-admin COMANDO [ARGUMENTOS]

Comandos:
  loja-demo ARQUIVO
      Cria (ou recria) a loja de demonstração no arquivo SQLite ARQUIVO.
      Usuários: ADMIN / senha 1234 e CAIXA / senha 4321.
  cria-loja ARQUIVO
      Cria uma loja vazia: tabelas, a linha de Configuracao e o Sequencial 1.
      O arquivo não pode existir.
  gera-loja ARQUIVO --produtos N --clientes M --vendas K [--semente S]
      Gera uma loja grande para medições; a mesma semente gera sempre os mesmos dados.
  esquema-sqlserver
      Mostra o script T-SQL (para o sqlcmd) que cria as tabelas da loja no SQL Server.
  procedimento-sqlserver
      Mostra o ALTER PROCEDURE da consulta de produtos, exatamente como o programa o
      instala no SQL Server a cada início.
  grava-conexao PASTA "STRING"
      Grava PASTA/ConfSQL.ini com a string de conexão cifrada (seção BD, chave Path).
      Exemplo: trevalia-admin grava-conexao /opt/trevalia
               "Provider=SQLOLEDB.1;Password=x;User ID=sa;Initial Catalog=Loja;Data Source=srv"
  le-conexao PASTA
      Mostra a string de conexão decifrada de PASTA/ConfSQL.ini.
  valida-ie UF NUMERO  |  valida-ie -
      Confere uma inscrição estadual pela regra do estado: mostra "valida" ou "invalida".
      Com "-" lê linhas "UF NUMERO" da entrada e responde uma linha para cada, na ordem.
  valida-doc NUMERO  |  valida-doc -
      Confere um CPF (11 dígitos) ou CNPJ (14), com ou sem pontuação: "valido" ou "invalido".
      Com "-" lê um número por linha da entrada.
  confere-clientes LOJA
      Lista os clientes ativos com CPF, CNPJ ou inscrição estadual inválidos, um campo por
      linha: código, nome, campo (CPF, CNPJ, IE/UF) e valor, separados por tabulação.
      LOJA é um arquivo de loja ou a pasta de um ConfSQL.ini (SQLite ou SQL Server).
      Saída dos três: 0 tudo válido, 1 algum inválido, 2 erro de uso ou loja que não abre.
  relatorio-saidas LOJA --de DD/MM/AAAA --ate DD/MM/AAAA [--cliente CODIGO]
                   [--produto CODIGO] --pdf ARQUIVO
      Grava em PDF o relatório de saídas do período (o mesmo da janela "Consulta
      saídas"), de um cliente e de um produto quando dados. LOJA é o arquivo da loja
      ou uma pasta com o ConfSQL.ini. Períodos longos mostram o andamento.
  ajuda
      Mostra este texto.
)";

// Exception carrying a Portuguese message, kept as a UTF-8 std::string so what() returns a pointer
// that lives as long as the exception; main converts it back with QString::fromUtf8 before
// printing.
class Erro : public std::exception
{
public:
    explicit Erro(const QString &m) : m_msg(m.toStdString()) {}
    const char *what() const noexcept override { return m_msg.c_str(); }

private:
    std::string m_msg;
};

// Throws a usage error unless args holds exactly n entries, the command name included; le-conexao,
// for example, takes n = 2, the name and PASTA.
void exigeArgumentos(const QStringList &args, int n, const char *uso)
{
    if (args.size() != n)
        throw Erro(QStringLiteral("uso: trevalia-admin %1").arg(QLatin1String(uso)));
}

// Parses an option value with QString::toLongLong; text that is not a whole number, and any
// negative number, throws an error naming the option, so the -1 sentinels of gera-loja can never
// come from the command line.
qint64 inteiro(const QString &opcao, const QString &texto)
{
    bool ok = false;
    const qint64 v = texto.toLongLong(&ok);
    if (!ok || v < 0)
        throw Erro(QStringLiteral("%1 espera um número inteiro não negativo, recebeu '%2'.")
                       .arg(opcao, texto));
    return v;
}

// The single place that names the connection file, so grava-conexao and le-conexao always agree on
// PASTA/ConfSQL.ini.
QString arquivoConexao(const QString &pasta)
{
    return QDir(pasta).filePath(QStringLiteral("ConfSQL.ini"));
}

// Runs the command in args[0] (the program path already removed) and returns its exit code; usage
// and input errors are thrown as Erro for main to report.
int executa(const QStringList &args)
{
    QTextStream out(stdout);
    // value(0) yields an empty string for an empty list, so comando is safe to compare even before
    // the isEmpty test below.
    const QString comando = args.value(0);
    if (args.isEmpty() || comando == QLatin1String("ajuda") || comando == QLatin1String("--help") ||
        comando == QLatin1String("-h")) {
        out << QString::fromUtf8(kAjuda);
        return 0;
    }
    {
        // The check commands get their own stdin and stderr streams plus out; they return nullopt
        // for any other command, and this block closes those streams before the remaining commands
        // run.
        QTextStream entrada(stdin), erro(stderr);
        if (const auto codigo = trevalia::loja::comandoDeConferencia(args, entrada, out, erro))
            return *codigo;
    }
    if (comando == QLatin1String("loja-demo")) {
        exigeArgumentos(args, 2, "loja-demo ARQUIVO");
        trevalia::loja::lojaDemo(args[1]);
        out << "Loja de demonstração criada em " << args[1] << "\n";
        return 0;
    }
    if (comando == QLatin1String("cria-loja")) {
        exigeArgumentos(args, 2, "cria-loja ARQUIVO");
        trevalia::loja::criaLoja(args[1]);
        out << "Loja vazia criada em " << args[1] << "\n";
        return 0;
    }
    if (comando == QLatin1String("gera-loja")) {
        const char *uso = "gera-loja ARQUIVO --produtos N --clientes M --vendas K [--semente S]";
        // The file must come right after the command; a second argument starting with -- means it
        // was left out.
        if (args.size() < 2 || args[1].startsWith(QLatin1String("--")))
            throw Erro(QStringLiteral("uso: trevalia-admin %1").arg(QLatin1String(uso)));
        // -1 marks the three required counts as not yet given; the seed defaults to 1.
        qint64 produtos = -1, clientes = -1, vendas = -1, semente = 1;
        // Options are read as name/value pairs from index 2, in any order, and a repeated option
        // keeps its last value. With "gera-loja x.db --produtos 10 --clientes" the list has 5
        // entries, so at i = 4 there is no value and the error names --clientes.
        for (int i = 2; i < args.size(); i += 2) {
            if (i + 1 >= args.size())
                throw Erro(QStringLiteral("falta o valor de %1.").arg(args[i]));
            const qint64 v = inteiro(args[i], args[i + 1]);
            if (args[i] == QLatin1String("--produtos"))
                produtos = v;
            else if (args[i] == QLatin1String("--clientes"))
                clientes = v;
            else if (args[i] == QLatin1String("--vendas"))
                vendas = v;
            else if (args[i] == QLatin1String("--semente"))
                semente = v;
            else
                throw Erro(QStringLiteral("opção desconhecida: %1").arg(args[i]));
        }
        if (produtos < 0 || clientes < 0 || vendas < 0)
            throw Erro(QStringLiteral("uso: trevalia-admin %1").arg(QLatin1String(uso)));
        // The cap keeps each count within int, the type geraLoja takes, before the narrowing casts
        // below.
        if (produtos > 10000000 || clientes > 10000000 || vendas > 10000000)
            throw Erro(QStringLiteral("quantidade grande demais (máximo 10000000)."));
        QElapsedTimer relogio;
        relogio.start();
        trevalia::loja::geraLoja(args[1], int(produtos), int(clientes), int(vendas),
                                 std::uint64_t(semente));
        // elapsed() is in milliseconds, so dividing by 1000.0 prints seconds with a fraction.
        out << "Loja gerada em " << args[1] << " (" << relogio.elapsed() / 1000.0 << " s)\n";
        return 0;
    }
    if (comando == QLatin1String("esquema-sqlserver")) {
        exigeArgumentos(args, 1, "esquema-sqlserver");
        out << data::sqlServerSchema();
        return 0;
    }
    if (comando == QLatin1String("procedimento-sqlserver")) {
        exigeArgumentos(args, 1, "procedimento-sqlserver");
        out << trevalia::textoProcedureConsulta();
        return 0;
    }
    if (comando == QLatin1String("grava-conexao")) {
        exigeArgumentos(args, 3, "grava-conexao PASTA \"STRING\"");
        // Only an existing folder is accepted and a string of blanks is refused, but a non-blank
        // string is stored exactly as typed, surrounding blanks included.
        if (!QFileInfo(args[1]).isDir())
            throw Erro(QStringLiteral("a pasta %1 não existe.").arg(args[1]));
        if (args[2].trimmed().isEmpty())
            throw Erro(QStringLiteral("a string de conexão está vazia."));
        // The string is stored under section BD, key Path, after Criptografa with "C"; le-conexao
        // and conexaoDaLoja read the same key back through Criptografa with "D".
        QSettings ini(arquivoConexao(args[1]), QSettings::IniFormat);
        ini.setValue(QStringLiteral("BD/Path"),
                     trevalia::Criptografa(QStringLiteral("C"), args[2]));
        // sync() writes the file now, so status() can report a write failure before success is
        // printed.
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw Erro(QStringLiteral("não foi possível gravar %1.").arg(arquivoConexao(args[1])));
        out << "Conexão gravada em " << arquivoConexao(args[1]) << "\n";
        return 0;
    }
    if (comando == QLatin1String("le-conexao")) {
        exigeArgumentos(args, 2, "le-conexao PASTA");
        const QString arquivo = arquivoConexao(args[1]);
        if (!QFileInfo::exists(arquivo))
            throw Erro(QStringLiteral("%1 não existe.").arg(arquivo));
        QSettings ini(arquivo, QSettings::IniFormat);
        // A missing key reads as an empty string, which is reported as an error instead of being
        // decrypted.
        const QString cifrada = ini.value(QStringLiteral("BD/Path")).toString();
        if (cifrada.isEmpty())
            throw Erro(QStringLiteral("%1 não tem a chave Path na seção BD.").arg(arquivo));
        out << trevalia::Criptografa(QStringLiteral("D"), cifrada) << "\n";
        return 0;
    }
    // Reached only when no branch above matched; main turns this into exit code 1.
    throw Erro(QStringLiteral("comando desconhecido: %1 (veja trevalia-admin ajuda)").arg(comando));
}

} // namespace

// relatorio-saidas is recognised on the raw argv before QCoreApplication exists and receives argc
// and argv unchanged, so it bypasses executa and the exception handling below.
int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "relatorio-saidas") == 0)
        return trevalia::loja::comandoRelatorioSaidas(argc, argv);
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    // Drops the program path so args[0] is the command name.
    args.removeFirst();
    try {
        return executa(args);
    } catch (const std::exception &e) {
        QTextStream(stderr) << "trevalia-admin: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}
