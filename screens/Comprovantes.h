#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace trevalia::comprovantes {

// The text vouchers of the workstation, composed from a snapshot of the screen and of the rows
// just stored, without widgets. Each function answers the voucher's lines, top to bottom.

// Spaces appended up to the width; a longer text is never cut and pushes the rest along.
QString preenche(const QString &texto, int largura);
// "000": rounded to a whole number, at least three digits.
QString formato000(double valor);
// "0.00": two decimals with the decimal comma, no thousands separator.
QString formato0_00(double valor);

// Movement letter of the operation on screen: the operation's own, or for a change the letter
// of the movement loaded (empty when none is).
QString statusDaOperacao(int operacao, const QString &vStatus);
// Title of the text vouchers for a movement letter; empty for any other letter.
QString tituloTexto(const QString &status);
// Title of the full-page report; a change is marked by a leading asterisk (none for "M").
QString tituloRelatorio(const QString &status, bool alteracao);
// Letterhead of the operation voucher for the TRIMOTO and LUMARETO stores; no line otherwise.
std::optional<QString> timbreMatrizFilial(const QString &vMatrizFilial);

struct ItemOperacao
{
    QString cdProduto;
    QString nmProduto;
    QString dsReferencia;
    double nrQtd = 0;
    double vlUnitario = 0;
};

struct DadosOperacao
{
    QString titulo;                // tituloTexto of the operation
    std::optional<QString> timbre; // line 6; absent means no line at all
    QString cdCliente, nmCliente, endereco;
    QString lancamento;
    QString data; // today, dd/mm/yyyy
    QString vendedor;
    QList<ItemOperacao> itens; // the stored items, in the database's order
};
QStringList comprovanteOperacao(const DadosOperacao &dados);

struct GrupoCredito
{
    QString nmGrupo;
    double valor = 0;
};

struct DadosOrdemCredito
{
    QString lancamento;
    QString cdVendedor, vendedor;
    QString cdCliente, cliente;
    QString data;
    QList<GrupoCredito> grupos;
};
QStringList ordemDeCredito(const DadosOrdemCredito &dados);

struct DadosCreditoTroca
{
    QString enderecoLoja; // vEndereco
    QString lancamento;
    QString data, hora;
    QString operador;
    QString valor; // the screen total as shown
    QString observacao;
};
QStringList creditoTroca(const DadosCreditoTroca &dados);

// Writes the lines in Windows-1252, each ended by CR LF, and one more line break; replaces the
// file. Raises std::runtime_error with the system's message when the file cannot be written.
void gravaTexto(const QString &caminho, const QStringList &linhas);

// The file of the folder with that name, letter case aside, as Windows finds the stores' batch
// files ("Print.bat", "print.bat"): the exact spelling when it exists, otherwise the first
// match by name; empty when there is none.
QString localizaArquivo(const QString &pasta, const QString &nome);

// Starts an installation's batch file as a separate process without waiting, found whatever
// the case of its name; a missing file starts nothing. Tests replace the launcher to see the
// call instead of printing.
using LancadorLote = std::function<void(const QString &caminho)>;
LancadorLote defineLancadorLote(LancadorLote lancador); // returns the previous one
void iniciaLote(const QString &caminho);

} // namespace trevalia::comprovantes
