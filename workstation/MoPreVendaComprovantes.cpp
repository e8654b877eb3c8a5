// Vouchers of a posted operation and their reprint: composed from the screen and the stored
// rows, written to the installation's text file and handed to its batch file.
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/Sessao.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "screens/Comprovantes.h"
#include "screens/RelPedidos.h"
#include "workstation/MoPreVenda.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTime>
#include <stdexcept>

#include <optional>

namespace trevalia {

namespace cp = comprovantes;

namespace {

QString hoje()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString arquivoDeTrabalho(const char *nome)
{
    return QDir::current().filePath(QLatin1String(nome));
}

QString arquivoDoPrograma(const char *nome)
{
    return QDir(pastaPrograma()).filePath(QLatin1String(nome));
}

// What a text voucher of the operation shows: the screen's header and the movement's items as
// stored.
cp::DadosOperacao dadosDaOperacao(const TFrmPrincipalPreVenda &w, const QString &status,
                                  std::optional<QString> timbre)
{
    cp::DadosOperacao d;
    d.titulo = cp::tituloTexto(status);
    d.timbre = std::move(timbre);
    d.cdCliente = w.EdtCdCliente->text();
    d.nmCliente = w.CbxCliente->currentText();
    d.endereco = w.EdtEndereco->text();
    d.lancamento = w.EdtLancto->text();
    d.data = hoje();
    d.vendedor = w.CbxNome->currentText();

    data::Query q(DModulo()->Conexao);
    q.setSql(QStringLiteral(
        "Select P.nmProduto,P.dsUnidade,P.cdFabricante,P.dsReferencia,I.cdProduto,               "
        "    I.cdIteLcto,L.cdPessoa,I.nrQtd,I.vlUnitario,L.vlValor,L.vlDesconto,L.vlAcrescimo,"
        "L.dtEmissao,           l.dsObs,I.nrAliquotaIpi,L.dsStatus From Produto P WITH "
        "(NOLOCK),IteLcto I WITH (NOLOCK),Lancto L WITH (NOLOCK) "));
    if (!status.isEmpty())
        q.add(QStringLiteral("Where L.dsStatus = '%1' ").arg(status));
    // Items are matched on the whole movement key: two customers' returns of sales with the
    // same number must not share their items.
    q.add(QStringLiteral("and L.dsLancamento = I.dsLancamento and I.cdProduto = P.cdProduto and "
                         "L.cdPessoa = I.cdPessoa and "));
    q.add(QStringLiteral("L.dsStatus = I.dsStatus and L.dsLancamento = :dsLancamento and "
                         "L.cdPessoa = :cdPessoa "));
    q.setString(QStringLiteral("dsLancamento"), w.EdtLancto->text());
    q.setInteger(QStringLiteral("cdPessoa"), w.EdtCdCliente->text().trimmed().toLongLong());
    q.open();
    for (q.first(); !q.eof(); q.next())
        d.itens << cp::ItemOperacao{
            q.asString(QStringLiteral("cdProduto")), q.asString(QStringLiteral("nmProduto")),
            q.asString(QStringLiteral("dsReferencia")), q.asFloat(QStringLiteral("nrQtd")),
            q.asFloat(QStringLiteral("vlUnitario"))};
    return d;
}

} // namespace

void TFrmPrincipalPreVenda::imprimeDaInstalacao(bool reimpressao)
{
    // The installation code is compared as stored, letter case included.
    const QString instalacao = Sessao().vInstalacao;
    if (instalacao == QLatin1String("TRIMOTO") || instalacao == QLatin1String("LUMARETO")) {
        ImprimeComprovante();
    } else if (instalacao == QLatin1String("KORALINDA") ||
               instalacao == QLatin1String("VEZOZAVIDIZIZA_") ||
               instalacao == QLatin1String("VOVARUVUZEZ214")) {
        ImprimeCreditoTroca();
    } else if (!reimpressao && instalacao == QLatin1String("MARVI") && RgOpcoes->ItemIndex() == 0) {
        ImprimeDevolucaoMarvi();
        LimpaGrade(sgConsultaTipoArtigo);
    } else {
        ImprimeOrcamento();
    }
}

void TFrmPrincipalPreVenda::imprimeTexto()
{
    QStringList linhas = Editor->toPlainText().split(QLatin1Char('\n'));
    cp::gravaTexto(arquivoDeTrabalho("Texto.txt"), linhas);
    if (cp::localizaArquivo(QDir::currentPath(), QStringLiteral("Print.bat")).isEmpty())
        ShowMessage(QStringLiteral("Não foi encontrado o arquivo Print.bat"));
    cp::iniciaLote(arquivoDoPrograma("print.bat"));
}

void TFrmPrincipalPreVenda::ImprimeComprovante()
{
    vQtdPrint = QStringLiteral("1"); // one copy, whatever the store's setting says
    const QString status = cp::statusDaOperacao(RgOpcoes->ItemIndex(), vStatus);
    const cp::DadosOperacao d =
        dadosDaOperacao(*this, status, cp::timbreMatrizFilial(Sessao().vMatrizFilial));
    Editor->setPlainText(cp::comprovanteOperacao(d).join(QLatin1Char('\n')));
    imprimeTexto();
}

void TFrmPrincipalPreVenda::ImprimeOrcamento()
{
    vQtdPrint = QStringLiteral("1");
    const TSessao &s = Sessao();
    const auto limpa = [this] {
        Limpar_Tela();
        RgOpcoes->setItemIndex(0);
    };
    // Only the exact "S" switches a printout on.
    if (s.vImpressaoTexto == QStringLiteral("S")) {
        if (!Confirma(QStringLiteral("Deseja imprimir esse lancamento?"))) {
            limpa();
            return;
        }
        // The company name heads the voucher of every other installation.
        const QString status = cp::statusDaOperacao(RgOpcoes->ItemIndex(), vStatus);
        const cp::DadosOperacao d = dadosDaOperacao(*this, status, s.vNomeEmpresa.texto());
        Editor->setPlainText(cp::comprovanteOperacao(d).join(QLatin1Char('\n')));
        imprimeTexto();
    }
    if (s.vImpressaoNormal == QStringLiteral("S") &&
        Confirma(QStringLiteral(
            "Deseja imprimir esta operação em impressora com papel tamanho normal?"))) {
        ImprimeRelatorioPedido();
        return;
    }
    limpa();
}

void TFrmPrincipalPreVenda::ImprimeRelatorioPedido()
{
    const QString status = cp::statusDaOperacao(RgOpcoes->ItemIndex(), vStatus);
    TelaRelPedidos tela;
    tela.titulo = cp::tituloRelatorio(status, RgOpcoes->ItemIndex() == 5);
    tela.credito = CkbCredito->isChecked();
    tela.status = status;
    tela.cdCliente = EdtCdCliente->text();
    tela.lancamento = EdtLancto->text();
    tela.total = EdtTotal->text();
    tela.cdVendedor = EdtCdNome->text();
    tela.vendedor = CbxNome->currentText();

    auto *relatorio = new TfrmRelPedidos(this);
    std::unique_ptr<TfrmRelPedidos> dono(relatorio);
    relatorio->carrega(tela);
    Limpar_Tela();
    RgOpcoes->setItemIndex(0);
    relatorio->Print(this);
}

void TFrmPrincipalPreVenda::ImprimeDevolucaoMarvi()
{
    vQtdPrint = QStringLiteral("1");
    cp::DadosOrdemCredito d;
    d.lancamento = EdtLancto->text();
    d.cdVendedor = EdtCdNome->text();
    d.vendedor = CbxNome->currentText();
    d.cdCliente = EdtCdCliente->text();
    d.cliente = CbxCliente->currentText();
    d.data = hoje();

    data::Query q(DModulo()->Conexao);
    // The items are those of this return only: same number, person and letter.
    q.setSql(QStringLiteral(
        "select G.nmGrupo, sum(vlUnitario_desc * nrQtd)as valor                                "
        "from Lancto L inner join iteLcto I WITH (NOLOCK) on I.dsLancamento = L.dsLancamento "
        "and I.cdPessoa = L.cdPessoa and I.dsStatus = L.dsStatus   inner join Produto P WITH "
        "(NOLOCK) on P.cdProduto = I.cdProduto                       inner join Grupo G WITH "
        "(NOLOCK) on G.cdGrupo = P.cdGrupo                             where L.dsLancamento = "
        ":DSLANCTO and L.cdPessoa = :CDPESSOA and L.dsStatus = 'G'    group by G.cdGrupo, "
        "G.nmGrupo order by G.nmGrupo                                      "));
    q.setString(QStringLiteral("DSLANCTO"), EdtLancto->text());
    q.setInteger(QStringLiteral("CDPESSOA"), EdtCdCliente->text().trimmed().toLongLong());
    q.open();
    for (q.first(); !q.eof(); q.next())
        d.grupos << cp::GrupoCredito{q.asString(QStringLiteral("nmGrupo")),
                                     q.asFloat(QStringLiteral("valor"))};
    Editor->setPlainText(cp::ordemDeCredito(d).join(QLatin1Char('\n')));
    imprimeTexto();
}

void TFrmPrincipalPreVenda::ImprimeCreditoTroca()
{
    vQtdPrint = QStringLiteral("1");
    const QString credito = arquivoDeTrabalho("Credito.txt");
    // The store keeps its own Credito.txt; without it there is nowhere to print the voucher.
    if (!QFile::exists(credito)) {
        ShowMessage(QStringLiteral("Não foi encontrado o arquivo Credito.txt"));
        Limpar_Tela();
        RgOpcoes->setItemIndex(0);
        return;
    }
    cp::DadosCreditoTroca d;
    d.enderecoLoja = Sessao().vEndereco;
    d.lancamento = EdtLancto->text();
    d.data = hoje();
    d.hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    d.operador = CbxNome->currentText();
    d.valor = EdtTotal->text();
    d.observacao = EdtObs->text();
    Editor->setPlainText(cp::creditoTroca(d).join(QLatin1Char('\n')));

    QFile arquivo(credito);
    if (!arquivo.remove())
        throw std::runtime_error(arquivo.errorString().toStdString());
    cp::gravaTexto(credito, Editor->toPlainText().split(QLatin1Char('\n')));
    if (cp::localizaArquivo(QDir::currentPath(), QStringLiteral("PrintTroca.bat")).isEmpty())
        ShowMessage(QStringLiteral("Não foi encontrado o arquivo PrintTroca.bat"));
    cp::iniciaLote(arquivoDoPrograma("PrintTroca.bat"));
    Limpar_Tela();
    RgOpcoes->setItemIndex(0);
}

void TFrmPrincipalPreVenda::btnReimprimirClick()
{
    // A reprint works on a movement loaded for a change; switching to it clears the screen
    // and asks for the supervisor's authorization.
    RgOpcoes->setItemIndex(5);
    // The supervisor refused or the dialog was left: the switch went back to Devolução, whose
    // number field shows the next number of the series, not a stored movement.
    if (RgOpcoes->ItemIndex() != 5)
        return;
    // Only a movement loaded for a change is reprinted: its letter finds its items, and the
    // number on screen must still be the one it was loaded by.
    if (EdtLancto->text().isEmpty() || vStatus.isEmpty() || EdtLancto->text() != vLancamento) {
        NaoProcessaMsg();
        ShowMessage(QStringLiteral("Digite o lançamento que deseja reimprimir."));
        EdtLancto->setFocus();
        ProcessaMsg();
        return;
    }
    protegido([this] { imprimeDaInstalacao(true); });
}

} // namespace trevalia
