/*
 * Implements the three register checks of the admin tool. valida-ie and valida-doc judge one
 * number from the command line or many read line by line from input. confere-clientes opens a
 * store and lists the active customers whose CPF, CNPJ or state registration fails.
 * comandoDeConferencia is the only entry point: it picks the command by args[0], runs it with the
 * caller's streams and turns any exception into a message on the error stream and ErroDeUso. Each
 * answer or failing field is printed on its own line, and the return value is TudoValido or
 * HaInvalidos.
 */
#include "tools/store/Conferencia.h"

#include "common/Cifras.h"
#include "customers/Validadores.h"
#include "data/Connection.h"
#include "data/ConnectionString.h"
#include "data/Query.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <exception>

namespace trevalia::loja {

namespace {

// Shared by both forms of valida-ie, so the single answer and the line-by-line answers print the
// same word.
const QString kInvalida = QStringLiteral("invalida");

// Exception for usage and store errors; comandoDeConferencia catches it, along with any other
// std::exception, and returns ErroDeUso.
class ErroConferencia : public std::exception
{
public:
    explicit ErroConferencia(const QString &m) : m_msg(m.toStdString()) {}
    const char *what() const noexcept override { return m_msg.c_str(); }

private:
    std::string m_msg;
};

// One input line of "valida-ie -": "UF NUMERO", blanks between them; the number may hold
// punctuation. A line without both parts is invalid.
bool linhaDeInscricaoValida(const QString &linha)
{
    // After trimming, the UF is everything up to the first blank and the number is the trimmed
    // rest, so extra blanks are tolerated: "  se   12.345 " gives UF "SE" and number "12.345". A
    // line holding only "SE" leaves the number empty and is answered as invalida.
    const QString texto = linha.trimmed();
    qsizetype fim = 0;
    while (fim < texto.size() && !texto.at(fim).isSpace())
        ++fim;
    const QString uf = texto.left(fim).toUpper();
    const QString numero = texto.mid(fim).trimmed();
    if (uf.isEmpty() || numero.isEmpty())
        return false;
    return ValidaInscricaoEstadual(numero, uf);
}

// Answers one line per input line, in order, and flushes it at once so the command can serve
// a script line by line as well as a whole file.
template <typename Julga>
int respondeLinhas(QTextStream &entrada, QTextStream &saida, Julga julga, const QString &sim,
                   const QString &nao)
{
    // Starts as all valid and turns to HaInvalidos at the first failing line; empty input prints
    // nothing and returns TudoValido.
    int codigo = TudoValido;
    QString linha;
    while (entrada.readLineInto(&linha)) {
        const bool ok = julga(linha);
        if (!ok)
            codigo = HaInvalidos;
        saida << (ok ? sim : nao) << '\n';
        saida.flush();
    }
    return codigo;
}

int validaIe(const QStringList &args, QTextStream &entrada, QTextStream &saida)
{
    // "-" selects the input form only when it is the sole argument; two arguments with any other
    // value fall through to the usage error below.
    if (args.size() == 2 && args[1] == QLatin1String("-"))
        return respondeLinhas(entrada, saida, linhaDeInscricaoValida, QStringLiteral("valida"),
                              kInvalida);
    if (args.size() != 3)
        throw ErroConferencia(QStringLiteral("uso: trevalia-admin valida-ie UF NUMERO  (ou "
                                             "valida-ie - para ler linhas \"UF NUMERO\")"));
    // The UF is trimmed and upper-cased here, as in the line form, while the number goes to
    // ValidaInscricaoEstadual untouched.
    const bool ok = ValidaInscricaoEstadual(args[2], args[1].trimmed().toUpper());
    saida << (ok ? QStringLiteral("valida") : kInvalida) << '\n';
    return ok ? TudoValido : HaInvalidos;
}

int validaDoc(const QStringList &args, QTextStream &entrada, QTextStream &saida)
{
    // Both forms take exactly one argument, either the number or "-".
    if (args.size() != 2)
        throw ErroConferencia(QStringLiteral("uso: trevalia-admin valida-doc NUMERO  (ou "
                                             "valida-doc - para ler um número por linha)"));
    // In the input form each line is trimmed before judging, matching the single-number form.
    if (args[1] == QLatin1String("-"))
        return respondeLinhas(
            entrada, saida, [](const QString &l) { return CpfCnpjValido(l.trimmed()); },
            QStringLiteral("valido"), QStringLiteral("invalido"));
    // Prints the same words and returns the same codes as the line-by-line form.
    const bool ok = CpfCnpjValido(args[1].trimmed());
    saida << (ok ? "valido" : "invalido") << '\n';
    return ok ? TudoValido : HaInvalidos;
}

// The connection string for LOJA: a store file, or a folder whose ConfSQL.ini names the store
// (embedded or SQL Server) as the program itself reads it.
QString conexaoDaLoja(const QString &loja)
{
    // A directory is read as a ConfSQL.ini folder; anything else must be an existing store file
    // and gets a SQLite connection string built from its path.
    const QFileInfo info(loja);
    if (info.isDir()) {
        const QString arquivo = QDir(loja).filePath(QStringLiteral("ConfSQL.ini"));
        if (!QFileInfo::exists(arquivo))
            throw ErroConferencia(QStringLiteral("%1 não existe.").arg(arquivo));
        QSettings ini(arquivo, QSettings::IniFormat);
        const QString cifrada = ini.value(QStringLiteral("BD/Path")).toString();
        if (cifrada.isEmpty())
            throw ErroConferencia(
                QStringLiteral("%1 não tem a chave Path na seção BD.").arg(arquivo));
        // A Path value that Criptografa cannot decrypt surfaces as a std::exception; it is
        // rethrown with the file name so the user sees which ini holds it.
        try {
            return Criptografa(QStringLiteral("D"), cifrada);
        } catch (const std::exception &) {
            throw ErroConferencia(
                QStringLiteral("a chave Path de %1 não é uma conexão cifrada.").arg(arquivo));
        }
    }
    if (!info.exists())
        throw ErroConferencia(QStringLiteral("a loja %1 não existe.").arg(loja));
    return data::ConnectionString::sqliteFor(loja);
}

// One listed problem: the customer code and name, the field label (CPF, CNPJ or IE/UF) and the
// trimmed stored value.
struct Falha
{
    qint64 codigo;
    QString nome;
    QString campo;
    QString valor;
};

// Values a customer may leave empty or mark as exempt are not judged.
bool semValor(const QString &valor)
{
    // The ISENTO test ignores case, so "isento" and "Isento" are skipped as well.
    return valor.isEmpty() || valor.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0;
}

void confereDocumento(QList<Falha> &falhas, qint64 codigo, const QString &nome,
                      const QString &campo, const QString &valor, int digitos)
{
    if (semValor(valor))
        return;
    // Only ASCII digits are counted, so punctuation is ignored: "123.456.789-09" counts 11. A
    // 14-digit value in the CPF column is listed even when CpfCnpjValido accepts it.
    int n = 0;
    for (const QChar c : valor)
        n += c >= u'0' && c <= u'9' ? 1 : 0;
    // The number of digits tells a CPF from a CNPJ: each column must hold its own kind.
    if (n != digitos || !CpfCnpjValido(valor))
        falhas.append({codigo, nome, campo, valor});
}

void confereInscricao(QList<Falha> &falhas, qint64 codigo, const QString &nome,
                      const QString &valor, const QString &uf)
{
    if (semValor(valor))
        return;
    // The UF is upper-cased for the check, but the label shows it as stored, or "IE/--" when it is
    // empty.
    if (!ValidaInscricaoEstadual(valor, uf.toUpper()))
        falhas.append({codigo, nome, QStringLiteral("IE/%1").arg(uf.isEmpty() ? "--" : uf), valor});
}

int confereClientes(const QStringList &args, QTextStream &saida)
{
    // Takes exactly one argument, LOJA.
    if (args.size() != 2)
        throw ErroConferencia(QStringLiteral("uso: trevalia-admin confere-clientes LOJA  (um "
                                             "arquivo de loja ou a pasta do ConfSQL.ini)"));
    const QString loja = args[1];
    // The connection string is resolved first, so a missing file or ini is reported by
    // conexaoDaLoja; only a failure of open() itself gets the "não foi possível abrir" message,
    // with the driver text squeezed onto one line by simplified().
    data::Connection conexao;
    conexao.setConnectionString(conexaoDaLoja(loja));
    try {
        conexao.open();
    } catch (const std::exception &e) {
        throw ErroConferencia(QStringLiteral("não foi possível abrir a loja %1: %2")
                                  .arg(loja, QString::fromUtf8(e.what()).simplified()));
    }

    QList<Falha> falhas;
    // People and companies are read apart, each with its own document column; the state comes
    // from the address, which a customer may lack (then its registration cannot pass). A
    // customer that is also a supplier ("I") is a customer too.
    data::Query fisicas(conexao);
    fisicas.setSql(QStringLiteral(
        "Select P.cdPessoa, P.nmPessoa, F.dsCpf, F.dsInscricaoEstadual, E.dsUf From Pessoa P "
        "WITH (NOLOCK) INNER JOIN P_Fisica F WITH (NOLOCK) ON F.cdPessoa = P.cdPessoa LEFT "
        "OUTER JOIN Endereco E WITH (NOLOCK) ON E.cdPessoa = P.cdPessoa Where P.Ser in ('C','I') "
        "and P.dsAtivo = 'S'"));
    fisicas.open();
    // Each natural person is checked for an 11-digit CPF and for the state registration, so one
    // row may add up to two entries.
    for (fisicas.first(); !fisicas.eof(); fisicas.next()) {
        const qint64 codigo = fisicas.asInteger(QStringLiteral("cdPessoa"));
        const QString nome = fisicas.asString(QStringLiteral("nmPessoa")).trimmed();
        confereDocumento(falhas, codigo, nome, QStringLiteral("CPF"),
                         fisicas.asString(QStringLiteral("dsCpf")).trimmed(), 11);
        confereInscricao(falhas, codigo, nome,
                         fisicas.asString(QStringLiteral("dsInscricaoEstadual")).trimmed(),
                         fisicas.asString(QStringLiteral("dsUf")).trimmed());
    }
    data::Query juridicas(conexao);
    juridicas.setSql(QStringLiteral(
        "Select P.cdPessoa, P.nmPessoa, J.CGC, J.dsInscricaoEstadual, E.dsUf From Pessoa P "
        "WITH (NOLOCK) INNER JOIN P_Juridica J WITH (NOLOCK) ON J.cdPessoa = P.cdPessoa LEFT "
        "OUTER JOIN Endereco E WITH (NOLOCK) ON E.cdPessoa = P.cdPessoa Where P.Ser in ('C','I') "
        "and P.dsAtivo = 'S'"));
    juridicas.open();
    // Same checks for companies, with a 14-digit CNPJ from column CGC.
    for (juridicas.first(); !juridicas.eof(); juridicas.next()) {
        const qint64 codigo = juridicas.asInteger(QStringLiteral("cdPessoa"));
        const QString nome = juridicas.asString(QStringLiteral("nmPessoa")).trimmed();
        confereDocumento(falhas, codigo, nome, QStringLiteral("CNPJ"),
                         juridicas.asString(QStringLiteral("CGC")).trimmed(), 14);
        confereInscricao(falhas, codigo, nome,
                         juridicas.asString(QStringLiteral("dsInscricaoEstadual")).trimmed(),
                         juridicas.asString(QStringLiteral("dsUf")).trimmed());
    }

    // People and companies were collected in two passes; sorting by code merges them, and
    // stable_sort keeps a customer's document entry ahead of its registration entry.
    std::stable_sort(falhas.begin(), falhas.end(),
                     [](const Falha &a, const Falha &b) { return a.codigo < b.codigo; });
    // One line per field whatever the stored texts hold.
    auto umaLinha = [](QString t) {
        for (QChar &c : t)
            if (c == u'\t' || c == u'\n' || c == u'\r')
                c = u' ';
        return t;
    };
    // Tab-separated record of code, name, field and value. Name and value pass through umaLinha,
    // while the field label is built by this code and needs no cleaning.
    for (const Falha &f : falhas)
        saida << f.codigo << '\t' << umaLinha(f.nome) << '\t' << f.campo << '\t'
              << umaLinha(f.valor) << '\n';
    // HaInvalidos whenever at least one entry was printed, matching the exit codes in the help
    // text.
    return falhas.isEmpty() ? TudoValido : HaInvalidos;
}

} // namespace

// Dispatcher for the check commands; every exception they raise, from usage or from the store, is
// caught here and never reaches the caller.
std::optional<int> comandoDeConferencia(const QStringList &args, QTextStream &entrada,
                                        QTextStream &saida, QTextStream &erro)
{
    const QString comando = args.value(0);
    try {
        if (comando == QLatin1String("valida-ie"))
            return validaIe(args, entrada, saida);
        if (comando == QLatin1String("valida-doc"))
            return validaDoc(args, entrada, saida);
        if (comando == QLatin1String("confere-clientes"))
            return confereClientes(args, saida);
    } catch (const std::exception &e) {
        // Flushes the answers already printed before writing the error, so on a shared terminal
        // they appear in order.
        saida.flush();
        erro << "trevalia-admin: " << QString::fromUtf8(e.what()).simplified() << '\n';
        erro.flush();
        return ErroDeUso;
    }
    // nullopt tells executa that the command is not one of these three and matching must go on.
    return std::nullopt;
}

} // namespace trevalia::loja
