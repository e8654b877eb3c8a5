// Posting an operation in one transaction: movement, items, stock, cash, credit, pre-sale and
// the audit entry, all or nothing; then the installation's voucher.
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/LogEventos.h"
#include "common/Sessao.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "workstation/MoPreVenda.h"
#include "workstation/NEGLoja.h"
#include "workstation/NEGPrevenda.h"

#include <cmath>
#include <stdexcept>

namespace trevalia {

namespace {

const QString kExcluido = QStringLiteral("ITEM EXCLUIDO");
const QString kSalvo = QStringLiteral("Salvo");

// Amounts and codes come from screen texts with a decimal comma; the statements get typed
// values. A text that is not a number fails the posting like any other error.
double numeroDaTela(const QString &texto)
{
    QString s = texto.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' não é um valor numérico válido.").arg(texto).toStdString());
    return v;
}

qint64 inteiroDaTela(const QString &texto)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto).toStdString());
    return v;
}

// The value a "0.00" text of it would hold.
double duasCasas(double v)
{
    return std::floor(std::fabs(v) * 100.0 + 0.5 + 1e-7) / 100.0 * (v < 0 ? -1 : 1);
}

// Status letter and type number as the statements write them, by movement letter.
QString parDoStatus(const QString &status)
{
    static const std::pair<const char *, const char *> pares[] = {
        {"G", "'G',14,"}, {"Q", "'Q',23,"}, {"K", "'K',10,"}, {"H", "'H',7,"}, {"M", "'M',12,"}};
    for (const auto &[letra, par] : pares)
        if (status == QLatin1String(letra))
            return QLatin1String(par);
    return QString();
}

QString eventoDaOperacao(int operacao, const QString &vStatus)
{
    static const char *const eventos[] = {"Devolução", "Garantia de entrada", "Garantia de saida",
                                          "Sucata", "Devol Fornecedor"};
    if (operacao >= 0 && operacao < 5)
        return QString::fromUtf8(eventos[operacao]);
    static const std::pair<const char *, const char *> alteracoes[] = {
        {"G", "Alteração Devolução"},
        {"Q", "Alteração Garantia de entrada"},
        {"K", "Alteração Garantia de saida"},
        {"H", "Alteração Sucata"},
        {"M", "Alteração Devol Fornecedor"}};
    for (const auto &[letra, evento] : alteracoes)
        if (vStatus == QLatin1String(letra))
            return QString::fromUtf8(evento);
    return QString();
}

bool instalacaoComCreditoTroca(const QString &instalacao)
{
    return instalacao == QLatin1String("KORALINDA") ||
           instalacao == QLatin1String("VEZOZAVIDIZIZA_") ||
           instalacao == QLatin1String("VOVARUVUZEZ214");
}

} // namespace

void TFrmPrincipalPreVenda::conectaGravacao()
{
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFrmPrincipalPreVenda::BtnConfirmarClick);
    connect(btnReimprimir, &QPushButton::clicked, this, &TFrmPrincipalPreVenda::btnReimprimirClick);
}

void TFrmPrincipalPreVenda::BtnConfirmarClick()
{
    const int operacao = RgOpcoes->ItemIndex();

    if ((operacao == 0 || operacao == 1) && CkbCredito->isChecked() &&
        !Confirma(QStringLiteral("Confirmar este lançamento gerando um crédito para o cliente?")))
        return;
    if (EdtLancto->text().isEmpty()) {
        ShowMessage(QStringLiteral("O campo do n° do lançamento está em branco! É necessário um "
                                   "número para o lançamento."));
        return;
    }
    // The seller box may have been typed into: its code is taken again from the name.
    if (ADOQryVendedores) {
        ADOQryVendedores->open();
        if (ADOQryVendedores->locate(QStringLiteral("nmPessoa"), CbxNome->currentText().toUpper()))
            EdtCdNome->setText(ADOQryVendedores->asString(QStringLiteral("cdPessoa")));
        else
            EdtCdNome->clear();
    }
    if (!ValidaCamposObrigatorios(centralWidget()))
        return;
    if (SgDados->Cells(0, 1).isEmpty()) {
        Avisa(QStringLiteral("Não foi lançado nenhum item para essa devolução / garantia!"));
        EdtConsulta->setFocus();
        return;
    }

    if (!GravaLancamento())
        return;

    // Printing follows the commit: whatever goes wrong there, the posting stays.
    try {
        imprimeDaInstalacao(false);
    } catch (const data::DbError &e) {
        mostraErroPadrao(e.message());
        return;
    } catch (const std::exception &e) {
        mostraErroPadrao(QString::fromUtf8(e.what()));
        return;
    }
    Limpar_Tela();
    ProcessaMsg();
    ProximoLancamento();
    renovaPessoas();
}

bool TFrmPrincipalPreVenda::GravaLancamento()
{
    const TSessao &s = Sessao();
    const int operacao = RgOpcoes->ItemIndex();
    const QString obs = EdtObs->text();
    data::Connection &conexao = DModulo()->Conexao;

    try {
        data::TransactionGuard transacao(conexao);
        data::Query q(conexao);

        // Numbers read here hold the counter row until the commit, so two workstations
        // posting at once cannot take the same one.
        if ((operacao == 0 && instalacaoComCreditoTroca(s.vInstalacao)) || operacao == 2)
            ProximoLancamento();

        // The sale a return or an incoming warranty refers to, where the movement's own number
        // is not the sale's (a numbering installation gives it the next number of its series).
        // Earlier returns of a sale are counted through it.
        QString venda;
        if ((operacao == 0 || operacao == 1) && !vNumeroVenda.isEmpty() &&
            instalacaoNumerada(s.vInstalacao.toUpper()))
            venda = SoNumeros(vNumeroVenda).trimmed();

        if (operacao == 5) {
            // A change rewrites the movement that was loaded, under the number it was loaded by,
            // whatever the number field shows by now.
            if (vLancamento.isEmpty() || vStatus.isEmpty())
                throw std::invalid_argument("nenhum lançamento carregado para alterar");
            EdtLancto->setText(vLancamento);
            const qint64 pessoa = vcdPessoa;
            // The changed movement still refers to the sale the original did.
            q.setSql(QStringLiteral("select dsLancamento_1 from Lancto where dsLancamento = "
                                    ":LANCTO and dsStatus = :Status and cdPessoa = :CD"));
            q.setString(QStringLiteral("LANCTO"), vLancamento);
            q.setString(QStringLiteral("Status"), vStatus);
            q.setInteger(QStringLiteral("CD"), pessoa);
            q.open();
            if (!q.eof())
                venda = q.asString(QStringLiteral("dsLancamento_1")).trimmed();
            q.close();
            // Items and the credit's instalment go first: the family's server schema has no
            // cascading delete, and the re-inserted items must not meet the old ones.
            const char *const exclusoes[] = {
                "Delete IteLcto where dslancamento = :LANCTO and dsStatus = :Status and cdPessoa "
                "= :CD",
                "Delete Parcela where dslancamento = :LANCTO and dsStatus = 'Y' and cdPessoa = "
                ":CD",
                "Delete CAIXA where dslancamento = :LANCTO and dsStatus = :Status and cdPessoa = "
                ":CD",
                "Delete LANCTO where dslancamento = :LANCTO and dsStatus = :Status and cdPessoa = "
                ":CD",
                "Delete LANCTO where dslancamento = :LANCTO and dsStatus = 'Y' and cdPessoa = :CD"};
            for (const char *sql : exclusoes) {
                q.setSql(QLatin1String(sql));
                q.setString(QStringLiteral("LANCTO"), EdtLancto->text());
                if (q.sql().contains(QLatin1String(":Status")))
                    q.setString(QStringLiteral("Status"), vStatus);
                q.setInteger(QStringLiteral("CD"), pessoa);
                q.execute();
            }
        }

        const QString instalacaoMaiuscula = s.vInstalacao.toUpper();
        if ((operacao == 0 && instalacaoNumerada(instalacaoMaiuscula)) || operacao == 1 ||
            operacao == 2) {
            q.setSql(QStringLiteral("UPDATE SEQUENCIAL SET NRGARANTIA = isnull(NRGARANTIA,0) + 1"));
            q.execute();
        }

        if (operacao != 5)
            EdtLancto->setText(RemoveTexto(EdtLancto->text(), QStringLiteral(" ")));
        const QString numero = operacao == 5 ? vLancamento : EdtLancto->text().trimmed();
        const QString par =
            parDoStatus(operacao == 5 ? vStatus : QLatin1String("GQKHM").mid(operacao, 1));
        const qint64 cdPessoa = inteiroDaTela(EdtCdCliente->text());
        const double total = numeroDaTela(EdtTotal->text());
        const qint64 cdVendedor = inteiroDaTela(EdtCdNome->text());

        // The sale's reference goes in only where there is one.
        const QString colunaVenda = venda.isEmpty() ? QString() : QStringLiteral(",dsLancamento_1");
        const QString valorVenda = venda.isEmpty() ? QString() : QStringLiteral(",:VENDA");
        q.setSql(QStringLiteral(
                     "Insert Into Lancto (dsLancamento,cdPessoa,dsStatus,cdTipo, "
                     "dtEmissao,Dt_Efefiva_E_S,nrParcelas,vlValor,dsUf, "
                     "vlDesconto,vlAcrescimo,nrBaseCalculoIcms,nrValorIcms,nrBaseIcmsSub, "
                     "nrIcmsSub,nrAliquotaIcms,vlFrete,nrFrete,vlvalorProd,CFOP_Estendido,AIDF,"
                     "dsSerie,vlIpi_Nota,vlDesPAcessorias,dsEmitente, cdComissao,vlComissao,dsObs,"
                     "dsFlag") +
                 colunaVenda + QStringLiteral(") Values (:dsLancamento,:cdPessoa,"));
        if (!par.isEmpty()) // without a pair the statement fails, and the posting with it
            q.add(par);
        q.add(
            QStringLiteral(":DT1,:DT2,1,:TOTAL,:DSUF,0,0,:CALCULO,:VALOR,:BASE,:SUB,:VL,:FRETE,"));
        q.add(
            QStringLiteral(
                "'1',:PROD,:FOP,:AIDF,:SERIE,:IPI,:DESP,'T',:CDCOMISSAO,:VLCOMISSAO,:OBS,:dsFlag") +
            valorVenda + QLatin1Char(')'));
        if (!venda.isEmpty())
            q.setString(QStringLiteral("VENDA"), venda);
        q.setString(QStringLiteral("dsLancamento"), numero);
        q.setInteger(QStringLiteral("cdPessoa"), cdPessoa);
        q.setDate(QStringLiteral("DT1"), DtLancto->date());
        q.setDate(QStringLiteral("DT2"), DTEntrada->date());
        q.setFloat(QStringLiteral("TOTAL"), total);
        q.setString(QStringLiteral("DSUF"), vUf);
        for (const char *zero : {"CALCULO", "VALOR", "BASE", "SUB", "VL", "FRETE"})
            q.setInteger(QLatin1String(zero), 0);
        q.setFloat(QStringLiteral("PROD"), total);
        q.setNull(QStringLiteral("FOP"));
        q.setString(QStringLiteral("AIDF"), QStringLiteral("0.00"));
        q.setNull(QStringLiteral("SERIE"));
        q.setFloat(QStringLiteral("IPI"), 0.0);
        q.setFloat(QStringLiteral("DESP"), 0.0);
        q.setInteger(QStringLiteral("CDCOMISSAO"), cdVendedor);
        q.setFloat(QStringLiteral("VLCOMISSAO"), 0.0);
        q.setString(QStringLiteral("OBS"), obs);
        q.setInteger(QStringLiteral("dsFlag"), 1);
        q.execute();

        gravaItens(operacao, numero);

        // A customer return enters the cash book; a change of one replaces the entry deleted
        // above with one of the new total.
        if (operacao == 0 || (operacao == 5 && vStatus == QLatin1String("G"))) {
            q.setSql(QStringLiteral(
                "Insert Into Caixa (dsLancamento,cdPessoa,dtEfetiva,dsStatus,cdPessoa_1,dtData,"
                "vlValor,dsDeb_Cred,dsExtenso,dsCaixa,cdTurno) Values "
                "(:dsLancamento,:cdPessoa,:DTE,'G',"));
            q.add(QStringLiteral(":OPER,:DT,:TOT,'N','Dinheiro',:TIPO,:Turno)"));
            q.setString(QStringLiteral("dsLancamento"), numero);
            q.setInteger(QStringLiteral("cdPessoa"), cdPessoa);
            q.setDate(QStringLiteral("DTE"), DTEntrada->date());
            q.setInteger(QStringLiteral("OPER"), inteiroDaTela(s.vcdUsuario));
            q.setDate(QStringLiteral("DT"), DTEntrada->date());
            q.setFloat(QStringLiteral("TOT"), total);
            q.setString(QStringLiteral("TIPO"), QStringLiteral("Entrada Devl. Clientes"));
            q.setInteger(QStringLiteral("Turno"), inteiroDaTela(s.vTurno));
            q.execute();
        }

        if (CkbCredito->isChecked()) {
            q.setSql(QStringLiteral(
                "Insert Into Lancto (dsLancamento,cdPessoa,dsStatus,cdTipo,dtEmissao,"
                "Dt_Efefiva_E_S,nrParcelas,vlValor,dsUf, vlDesconto,vlAcrescimo,"
                "nrBaseCalculoIcms,nrValorIcms,nrBaseIcmsSub, nrIcmsSub,nrAliquotaIcms,vlFrete,"
                "nrFrete,vlvalorProd,CFOP_Estendido,AIDF,dsSerie,vlIpi_Nota,vlDesPAcessorias,"
                "Codigo_Municipio,cdComissao,vlComissao,dsFlag) Values (:dsLancamento,:cdPessoa,"));
            q.add(QStringLiteral("'Y',2,"));
            q.add(QStringLiteral(
                ":DT1,:DT2,1,:TOTAL,:UF,0,0,:CALCULO,:VALOR,:BASE,:SUB,:VL,:FRETE,"));
            q.add(QStringLiteral(
                "'1',:PROD,:FOP,:VAL,:SERIE,:IPI,:DESP,'',:NOME,:COMISSAO,:dsFlag)"));
            q.setString(QStringLiteral("dsLancamento"), numero);
            q.setInteger(QStringLiteral("cdPessoa"), cdPessoa);
            // The credit is issued on the entry date and takes effect on the issue date.
            q.setDate(QStringLiteral("DT1"), DTEntrada->date());
            q.setDate(QStringLiteral("DT2"), DtLancto->date());
            q.setFloat(QStringLiteral("TOTAL"), total);
            q.setString(QStringLiteral("UF"), vUf);
            for (const char *zero :
                 {"CALCULO", "VALOR", "BASE", "SUB", "VL", "FRETE", "IPI", "DESP", "COMISSAO"})
                q.setFloat(QLatin1String(zero), 0.0);
            q.setFloat(QStringLiteral("PROD"), total);
            // Blank, not missing: a null string would reach the server as NULL.
            for (const char *vazio : {"FOP", "VAL", "SERIE"})
                q.setString(QLatin1String(vazio), QStringLiteral(""));
            q.setInteger(QStringLiteral("NOME"), cdVendedor);
            q.setInteger(QStringLiteral("dsFlag"), 1);
            q.execute();

            q.setSql(QStringLiteral(
                "Insert Into Parcela (dsLancamento,cdPessoa,dsStatus,nrParcelas,dsDocumento,"
                "vlValor,dtVencimento,vlAmortizado,dtPagamento, vlAcrescimo,vlDesconto,"
                "dsObservacao) Values(:LANCTO,:CDPESSOA,:STATUS,:PARCELAS,:DOC,:VALOR,:VENC, "
                ":AMORT,:PAGAMENTO,:ACRESC,:DESCONTO,:OBS )"));
            q.setString(QStringLiteral("LANCTO"), numero);
            q.setInteger(QStringLiteral("CDPESSOA"), cdPessoa);
            q.setString(QStringLiteral("STATUS"), QStringLiteral("Y"));
            q.setInteger(QStringLiteral("PARCELAS"), 1);
            q.setString(QStringLiteral("DOC"), numero + QStringLiteral("-C"));
            q.setFloat(QStringLiteral("VALOR"), total);
            q.setDate(QStringLiteral("VENC"), DTEntrada->date());
            for (const char *zero : {"AMORT", "ACRESC", "DESCONTO"})
                q.setFloat(QLatin1String(zero), 0.0);
            q.setNull(QStringLiteral("PAGAMENTO")); // paid when the credit is used
            q.setString(QStringLiteral("OBS"), QStringLiteral("Crédito"));
            q.execute();
        }

        const QDate dataEvento = PegaDatabanco();
        const QString documento = EdtLancto->text();
        const int usuario = int(inteiroDaTela(s.vcdUsuario));
        const QString hora = pegaHoraBanco();
        SalvaLogEventos(eventoDaOperacao(operacao, vStatus), dataEvento, hora, documento, venda, 0,
                        usuario, QStringLiteral("17"));

        transacao.commit();
        ProcessaMsg();
        return true;
    } catch (const std::exception &) {
        // Whatever failed, nothing was written; the screen keeps the document for another try.
    }
    MostraErro(QStringLiteral(
        "Não foi possivel salvar os dados. Já existe um lançamento com este número!"));
    ProcessaMsg();
    return false;
}

void TFrmPrincipalPreVenda::gravaItens(int operacao, const QString &numero)
{
    const QString par =
        parDoStatus(operacao == 5 ? vStatus : QLatin1String("GQKHM").mid(operacao, 1));
    const qint64 cdPessoa = inteiroDaTela(EdtCdCliente->text());
    data::Query q(DModulo()->Conexao);
    // Returns and incoming goods add to the stock; everything going out takes from it.
    const bool entrada =
        operacao == 0 || operacao == 1 ||
        (operacao == 5 && (vStatus == QLatin1String("G") || vStatus == QLatin1String("Q")));
    const QString soma = QStringLiteral("nrQtdreal = nrQtdreal + :nrQtdreal ");
    const QString subtrai = QStringLiteral("nrQtdreal = nrQtdreal - :nrQtdreal ");

    for (int t = 1; t < SgDados->RowCount() && !SgDados->Cells(0, t).isEmpty(); ++t) {
        const QString codigo = SgDados->Cells(0, t);
        const bool excluido = SgDados->Cells(1, t) == kExcluido;
        const double qtd = numeroDaTela(SgDados->Cells(2, t));
        if (!excluido) {
            const double preco = numeroDaTela(SgDados->Cells(3, t));
            const double ipi = numeroDaTela(SgDados->Cells(6, t));
            q.setSql(QStringLiteral(
                "Insert Into IteLcto (cdIteLcto,cdProduto,dsLancamento,cdPessoa,dsStatus, "
                "CFOP_Estendido,vlUnitario_Desc,vlUnitario,nrQtd,nrNumeroItem,nrValorDesconto,"
                "nrBaseCalculoIcms,nrBaseIcmsSub,nrValorIpi,nrAliquotaIcms,nrAliquotaIpi, "
                "vlUnitario_Bruto) Values (:cdIteLcto,:cdProduto,:dsLancamento,:cdPessoa,"));
            if (!par.isEmpty())
                q.add(par);
            q.add(QStringLiteral(":VAL1,:VAL2,:VAL3,:VAL5,:VAL6,:VAL7,:VAL8,:VAL9,:VAL10,:VAL11,"
                                 ":VAL12)"));
            q.setInteger(QStringLiteral("cdIteLcto"), t);
            q.setInteger(QStringLiteral("cdProduto"), inteiroDaTela(codigo));
            q.setString(QStringLiteral("dsLancamento"), numero);
            q.setInteger(QStringLiteral("cdPessoa"), cdPessoa);
            q.setFloat(QStringLiteral("VAL1"), duasCasas(preco));
            q.setFloat(QStringLiteral("VAL2"), duasCasas(preco));
            q.setFloat(QStringLiteral("VAL3"), qtd);
            q.setInteger(QStringLiteral("VAL5"), t);
            for (const char *zero : {"VAL6", "VAL7", "VAL8", "VAL10"})
                q.setFloat(QLatin1String(zero), 0.0);
            q.setFloat(QStringLiteral("VAL9"), duasCasas(preco * ipi / 100.0));
            q.setFloat(QStringLiteral("VAL11"), ipi);
            q.setFloat(QStringLiteral("VAL12"), duasCasas(preco));
            q.execute();

            if (operacao == 0)
                AtualizaPrevenda(t);
        }

        QString sinal;
        if (operacao != 5)
            sinal = entrada ? soma : subtrai;
        else if (excluido) // withdrawn from a stored movement: undo what it did to the stock
            sinal = entrada ? subtrai : soma;
        else if (SgDados->Cells(7, t) != kSalvo)
            sinal = entrada ? soma : subtrai;
        if (sinal.isEmpty())
            continue; // a stored row that stays has already moved the stock
        q.setSql(QStringLiteral("Update Produto Set dsAtivo = 'S',"));
        q.add(sinal);
        q.add(QStringLiteral("Where cdProduto = :cdProduto "));
        q.setFloat(QStringLiteral("nrQtdreal"), qtd);
        q.setInteger(QStringLiteral("cdProduto"), inteiroDaTela(codigo));
        q.execute();
    }
}

void TFrmPrincipalPreVenda::AtualizaPrevenda(int linha)
{
    if (!TNEGLoja::getConfiguracaoIsLivraria())
        return;
    // The sale under return is the pre-sale's number (on a numbering installation not the
    // number the return itself gets). A number without digits, or too long for 64 bits, fails
    // the posting rather than touching another pre-sale.
    const qint64 prevenda = inteiroDaTela(SoNumeros(numeroDaVenda()));
    const qint64 produto = inteiroDaTela(SgDados->Cells(0, linha));
    const double qtd = numeroDaTela(SgDados->Cells(2, linha));

    const qint64 pedido = TNEGPrevenda::buscaPedidoDeCompraVinculadoAProduto(prevenda, produto);
    if (pedido < 1) {
        TNEGPrevenda::removerItemPrevenda(prevenda, produto, qtd);
        TNEGPrevenda::recalculaValorTotal(prevenda);
        return;
    }
    // The question is asked with the posting's locks held; they last until it is answered.
    NaoProcessaMsg();
    const Resposta r =
        MessageBox(QStringLiteral("O produto ") + SgDados->Cells(1, linha) +
                       QStringLiteral(" está vinculado ao pedido de compra ") +
                       QString::number(pedido) + QStringLiteral(".\n") +
                       QStringLiteral("Deseja continuar e remover da prévenda e do "
                                      "pedido?"),
                   QStringLiteral("Confirmação"), TipoMensagem::Aviso, Botoes::SimNao);
    ProcessaMsg();
    if (r != Resposta::Sim)
        return;
    TNEGPrevenda::removerItemPrevenda(prevenda, produto, qtd);
    TNEGPrevenda::removerItemDoPedidoDeCompra(prevenda, produto);
    TNEGPrevenda::recalculaValorTotal(prevenda);
}

} // namespace trevalia
