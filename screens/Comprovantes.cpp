/*
 * Builds the text of three fixed-width paper slips (an operation receipt, a credit order and an
 * exchange credit) as lists of lines, writes such a list to a file with CRLF breaks, and starts a
 * batch file by its path. The builders only format the data they are given; none of them touches a
 * file. Starting a batch file goes through one launcher held in a function-local static:
 * defineLancadorLote swaps it, iniciaLote calls it, and by default it is lancaDestacado, which
 * runs the file detached from the program.
 */
#include "screens/Comprovantes.h"

#include "common/Cifras.h"
#include "screens/RelModelo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

namespace trevalia::comprovantes {

namespace {

// A rule of n '=' signs; the slips use widths 43, 44 and 45.
QString iguais(int n)
{
    return QString(n, QLatin1Char('='));
}

// A path whose file does not exist in any spelling of its name starts nothing and reports nothing.
void lancaDestacado(const QString &caminho)
{
    const QFileInfo pedido(caminho);
    // The name is looked up ignoring case, so "LOTE.BAT" on disk still runs when "lote.bat" is
    // asked for.
    const QString arquivo = localizaArquivo(pedido.absolutePath(), pedido.fileName());
    if (arquivo.isEmpty())
        return;
        // The installation's batch file decides how the text reaches its printer.
#ifdef Q_OS_WIN
    QProcess::startDetached(QStringLiteral("cmd"),
                            {QStringLiteral("/c"), QDir::toNativeSeparators(arquivo)},
                            QDir::currentPath());
#else
    // The detached process runs in the program's current folder, not in the file's folder.
    QProcess::startDetached(QStringLiteral("/bin/sh"), {arquivo}, QDir::currentPath());
#endif
}

LancadorLote &lancadorAtual()
{
    // Initialized on first use, so a launcher set by defineLancadorLote before any slip is printed
    // is kept.
    static LancadorLote l = lancaDestacado;
    return l;
}

} // namespace

// Pads on the right and never cuts: preenche("AB", 5) gives "AB   ", while a text of 7 letters
// comes back whole and pushes the rest of its line to the right.
QString preenche(const QString &texto, int largura)
{
    return texto.size() >= largura ? texto : texto.leftJustified(largura, QLatin1Char(' '));
}

QString formato000(double valor)
{
    return rel::aplicaMascara(valor, QStringLiteral("000"));
}

QString formato0_00(double valor)
{
    return rel::aplicaMascara(valor, QStringLiteral("0.00"));
}

// Operations 0 to 4 map by position to G, Q, K, H and M, so 2 gives "K". Operation 5 passes
// vStatus through unchanged, and any other number gives an empty status.
QString statusDaOperacao(int operacao, const QString &vStatus)
{
    static const char *const letras[] = {"G", "Q", "K", "H", "M"};
    if (operacao >= 0 && operacao < 5)
        return QLatin1String(letras[operacao]);
    return operacao == 5 ? vStatus : QString();
}

// An unknown or empty status gives an empty title, and the receipt still prints, with a blank
// title line.
QString tituloTexto(const QString &status)
{
    if (status == QLatin1String("G"))
        return QStringLiteral("**DEVOLUÇÃO**");
    if (status == QLatin1String("Q"))
        return QStringLiteral("**G ENTRADA**");
    if (status == QLatin1String("K"))
        return QStringLiteral("**G SAIDA**");
    if (status == QLatin1String("H"))
        return QStringLiteral("**SUCATA**");
    if (status == QLatin1String("M"))
        return QStringLiteral("**DEV FORNECEDOR**");
    return QString();
}

// For G, Q, K and H, alteracao puts one '*' before the title. M always gives the same title, and
// an unknown status gives an empty one.
QString tituloRelatorio(const QString &status, bool alteracao)
{
    const QString marca = alteracao ? QStringLiteral("*") : QString();
    if (status == QLatin1String("G"))
        return marca + QStringLiteral("**Devolução**");
    if (status == QLatin1String("Q"))
        return marca + QStringLiteral("**Garantia entrada**");
    if (status == QLatin1String("K"))
        return marca + QStringLiteral("**Garantia saída**");
    if (status == QLatin1String("H"))
        return marca + QStringLiteral("**Sucata**");
    if (status == QLatin1String("M"))
        return QStringLiteral("**Devolução Fornecedor**");
    return QString();
}

// Any value other than the three names, including an empty one, gives no heading, and
// comprovanteOperacao then leaves out that line altogether.
std::optional<QString> timbreMatrizFilial(const QString &vMatrizFilial)
{
    if (vMatrizFilial == QLatin1String("MATRIZ"))
        return QStringLiteral("   T R I M O T O    A U T O   P E C A S  (M)");
    if (vMatrizFilial == QLatin1String("FILIAL"))
        return QStringLiteral("   T R I M O T O    A U T O   P E C A S  (F)");
    if (vMatrizFilial == QLatin1String("LUMARETO"))
        return QStringLiteral("          L  U  M  A  R  E  T  O");
    return std::nullopt;
}

QStringList comprovanteOperacao(const DadosOperacao &d)
{
    QStringList l;
    l << QStringLiteral(" ") << QStringLiteral("       **S E M  V A L O R  F I S C A L**")
      << QStringLiteral(" ") << iguais(45) << QString(13, QLatin1Char(' ')) + d.titulo;
    if (d.timbre)
        l << *d.timbre;
    l << iguais(45)
      << QStringLiteral("Destinatário: ") + d.cdCliente + QLatin1Char('-') + d.nmCliente
      << d.endereco << iguais(45)
      << QStringLiteral("N. ") + d.lancamento + QStringLiteral("       Data:   ") + d.data
      << QStringLiteral("Vendedor: ") + d.vendedor << iguais(45)
      << QStringLiteral("Cod    Descricao              Qtd    V.Total");
    // The total is the sum of the line values as computed here, not a figure stored with the sale.
    // Items of 2.50 × 3 and 1.00 × 2 give 7.50 + 2.00 = 9.50.
    double total = 0;
    for (const ItemOperacao &i : d.itens) {
        const double valor = i.vlUnitario * i.nrQtd;
        total += valor;
        // Each item takes two lines: code and name, then reference, quantity and line value.
        l << preenche(i.cdProduto, 5) + QStringLiteral("  ") + preenche(i.nmProduto, 38);
        l << QStringLiteral("       Ref.:") + preenche(i.dsReferencia, 15) + QStringLiteral("   ") +
                 preenche(formato000(i.nrQtd), 4) + QStringLiteral("   ") +
                 preenche(formato0_00(valor), 6);
    }
    l << QStringLiteral(" ")
      << QStringLiteral("Qtd itens: ") + QString::number(d.itens.size()) +
             QStringLiteral("               Total:  ") + formato0_00(total)
      << iguais(44) << QStringLiteral(" ") << QStringLiteral(" ")
      << QStringLiteral("  _______________________________________")
      << QStringLiteral("                    Visto") << QStringLiteral(" ") << QStringLiteral(" ")
      << QStringLiteral("** E X I J A  S E U  C U P O M  F I S C A L **");
    // The trailing blank lines feed the paper past the signature before it is torn off.
    for (int i = 0; i < 8; ++i)
        l << QStringLiteral(" ");
    return l;
}

QStringList ordemDeCredito(const DadosOrdemCredito &d)
{
    QStringList l;
    l << QStringLiteral(" ") << iguais(45)
      << QStringLiteral("  M  A  R  V  I  -  A marca de sua lingerie  ") << iguais(45)
      << QStringLiteral(" ") << QStringLiteral("    O R D E M     D E     C R E D I T O    ")
      << QStringLiteral("CONTROLE: ") + d.lancamento << iguais(45) << QStringLiteral("G R U P O ")
      << QStringLiteral(" ");
    double total = 0;
    // Groups print in the order given, and a group name longer than 10 letters widens only its own
    // line.
    for (const GrupoCredito &g : d.grupos) {
        total += g.valor;
        l << preenche(g.nmGrupo, 10) + QStringLiteral("  ") + formato0_00(g.valor);
    }
    l << QStringLiteral(" ") << QStringLiteral("Total: R$ ") + formato0_00(total) << iguais(45)
      << QStringLiteral("Vendedor: ") + d.cdVendedor + QLatin1Char('-') + d.vendedor
      << QStringLiteral("Cliente : ") + d.cdCliente + QLatin1Char('-') + d.cliente << iguais(45)
      << QStringLiteral(" ") << d.data + QStringLiteral("      _______________________")
      << QStringLiteral("  Data                  Assinatura");
    for (int i = 0; i < 7; ++i)
        l << QStringLiteral(" ");
    return l;
}

QStringList creditoTroca(const DadosCreditoTroca &d)
{
    QStringList l;
    // The store address is cut to 43 letters, the width of the rules around it.
    l << QStringLiteral(" ") << QStringLiteral("        **C R E D I T O  T R O C A**")
      << QStringLiteral(" ") << iguais(43)
      << QStringLiteral("K O R A L  I N D A - ACESSORIOS E CONFECCAO") << QStringLiteral(" ")
      << d.enderecoLoja.left(43) << QStringLiteral("C.G.C.: 11.222.333/0001-81 ")
      << QStringLiteral("Inscricao: 12.345.678-9 ") << iguais(43)
      << QStringLiteral("Numero  : ") + d.lancamento + QLatin1Char(' ')
      << QStringLiteral("Data    : ") + d.data + QLatin1Char(' ') + d.hora
      << QStringLiteral("OPERADOR: ") + d.operador << QStringLiteral("VALOR   : ") + d.valor
      << iguais(43) << QStringLiteral(" ") << QStringLiteral(" ")
      << QStringLiteral("Obs.:") + d.observacao << QStringLiteral(" ")
      << QStringLiteral("       _______________________________")
      << QStringLiteral("                 OPERADOR");
    for (int i = 0; i < 3; ++i)
        l << QStringLiteral(" ");
    l << QStringLiteral("    ##  VALIDO SOMENTE PARA ESTA DATA  ##");
    for (int i = 0; i < 7; ++i)
        l << QStringLiteral(" ");
    return l;
}

void gravaTexto(const QString &caminho, const QStringList &linhas)
{
    // Truncate empties any earlier slip at that path, so the file holds only this text.
    QFile arquivo(caminho);
    // Failing to open, a short write and a failed flush all throw std::runtime_error with Qt's
    // error text. The caller has to catch it before starting the batch.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(arquivo.errorString().toStdString());
    // Every line ends with its own break and the file with one more, the text the
    // installations' print scripts have always been given.
    QString texto;
    for (const QString &linha : linhas)
        texto += linha + QStringLiteral("\r\n");
    // For the lines "A" and "B" the text is "A\r\nB\r\n\r\n", encoded as Windows-1252 before
    // writing.
    const QByteArray bytes = paraWindows1252(texto + QStringLiteral("\r\n"));
    if (arquivo.write(bytes) != bytes.size() || !arquivo.flush())
        throw std::runtime_error(arquivo.errorString().toStdString());
}

QString localizaArquivo(const QString &pasta, const QString &nome)
{
    const QDir dir(pasta);
    // An exact match wins without listing the folder.
    if (QFileInfo(dir.filePath(nome)).isFile())
        return dir.filePath(nome);
    // Sorted by name, so the same folder always gives the same one of several spellings.
    for (const QString &existente : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (existente.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(existente);
    // An empty result means that no file in the folder has the name in any case, or that the
    // folder cannot be read.
    return QString();
}

LancadorLote defineLancadorLote(LancadorLote lancador)
{
    // The current launcher is moved out before the new one is stored, so the caller gets back the
    // exact one it displaced and can put it back later.
    LancadorLote anterior = std::move(lancadorAtual());
    // An empty function restores lancaDestacado, so the slot never holds a launcher that cannot be
    // called.
    lancadorAtual() = lancador ? std::move(lancador) : LancadorLote(lancaDestacado);
    return anterior;
}

void iniciaLote(const QString &caminho)
{
    // Whatever launcher is current gets the path as given, and the default one resolves its case.
    lancadorAtual()(caminho);
}

} // namespace trevalia::comprovantes
