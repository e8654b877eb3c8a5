// Item grid: quantities, prices, limits and totals.
#include "common/AoSair.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/Sessao.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "screens/CancelamentoVenda.h"
#include "workstation/MoPreVenda.h"
#include "workstation/ProcedureConsulta.h"

#include <QFocusEvent>
#include <cmath>

namespace trevalia {

namespace {

const QString kExcluido = QStringLiteral("ITEM EXCLUIDO");
const QString kSalvo = QStringLiteral("Salvo");

QString formata(double v, int casas)
{
    return QString::number(v, 'f', casas).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A number typed or shown with the decimal comma. Strict reading raises the conversion error
// the application's error box shows; lenient reading gives 0 instead.
bool converte(const QString &texto, double *v)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = !t.isEmpty();
    *v = ok ? t.toDouble(&ok) : 0;
    return ok;
}

double valorEstrito(const QString &texto)
{
    double v;
    if (!converte(texto, &v))
        throw data::DbError(QStringLiteral("'%1' não é um valor numérico válido.").arg(texto));
    return v;
}

double valorOuZero(const QString &texto)
{
    double v;
    return converte(texto, &v) ? v : 0.0;
}

qint64 inteiroEstrito(const QString &texto)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw data::DbError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
    return v;
}

// Currency arithmetic: four decimals, rounded, exact in sums and comparisons.
qint64 moeda(double v)
{
    return qRound64(v * 10000.0);
}

double arredonda2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

} // namespace

void TFrmPrincipalPreVenda::conectaItens()
{
    new AoSair(EdtQtd, [this] { EdtQtdExit(); });
    new AoSair(EdtIpi, [this] { EdtIpiExit(); });
    new AoSair(EdtPreco, [this] { EdtPrecoExit(); });
    new AoSair(SgDados, [this] { SgDadosExit(); });
    new AoSair(EdtDesconto, [this] { EdtDescontoExit(); });
    new AoSair(EdtSubTotal, [this] { EdtSubTotalExit(); });
    // A double-click on the item grid offers to withdraw the clicked row.
    connect(SgDados, &QAbstractItemView::doubleClicked, this, [this] { SgDadosDblClick(); });
    if (Consultartiposdosartigos1)
        connect(Consultartiposdosartigos1, &QAction::triggered, this,
                [this] { Consultartiposdosartigos1Click(); });
    if (Desconto1)
        connect(Desconto1, &QAction::triggered, this, [this] { BtnAprazoClick(); });
    connect(BtnAprazo, &QPushButton::clicked, this, [this] { BtnAprazoClick(); });
}

void TFrmPrincipalPreVenda::EdtQtdExit()
{
    // A quantity that is not a number, or is zero or negative, resets the entry fields to "0,00"
    // and sends focus back to the product search.
    double q;
    if (!converte(EdtQtd->text(), &q) || q <= 0) {
        EdtConsulta->setFocus();
        EdtConsulta->clear();
        for (QLineEdit *e : {EdtQtd, EdtPreco, EdtDesc, EdtIpi, EdtDescUnit})
            e->setText(QStringLiteral("0,00"));
        return;
    }
    // The product code comes from the current row of the product search, and is empty when that
    // search is closed or has no row.
    const data::StoredProc *r = ADOSPConsulta.get();
    const QString codigo =
        r && r->isOpen() && !r->eof() ? r->asString(QStringLiteral("Código")) : QString();
    // For a unit that cannot be split, a fraction such as 2,5 is refused and focus returns to the
    // quantity; whole values such as 2,0 pass.
    if (UnidadeNaoFracionada(codigo) && q != std::trunc(q)) {
        {
            // The block ends SuspendeEnterComoTab before focus moves back to the quantity field.
            SuspendeEnterComoTab enter;
            MessageBox(QStringLiteral("Incompatibilidade na quantidade digitada. Este item não "
                                      "pode ser devolvido fracionado!"),
                       QStringLiteral("Atenção"), TipoMensagem::Aviso, Botoes::Ok);
        }
        EdtQtd->setFocus();
    }
}

void TFrmPrincipalPreVenda::EdtIpiExit()
{
    if (EdtIpi->text().trimmed().isEmpty())
        EdtIpi->setText(QStringLiteral("0,000"));
    // A blank field becomes "0,000" first, so it ends as "0,00"; a text that is not a number
    // raises the DbError.
    EdtIpi->setText(formata(valorEstrito(EdtIpi->text()), 2));
}

void TFrmPrincipalPreVenda::EdtPrecoExit()
{
    // A blank price reaches EnviaProdutos as zero, which clears the entry fields instead of adding
    // a row.
    if (EdtPreco->text().trimmed().isEmpty())
        EdtPreco->setText(QStringLiteral("0,000"));
    EnviaProdutos();
}

double TFrmPrincipalPreVenda::QtdDevolvivel(const QString &lancamento, qint64 pessoa,
                                            const QString &status, const QString &cdProduto)
{
    // Only the digits of the number are used, both for the sale and for the returns that carry it.
    const QString n = SoNumeros(lancamento).trimmed();
    const qint64 produto = inteiroEstrito(cdProduto);
    data::Query q(DModulo()->Conexao);
    // Earlier returns carry the sale's number, with a suffix per repetition, or, where the
    // installation numbers them from its own series, refer to the sale in dsLancamento_1.
    q.setSql(QStringLiteral(
        "select sum(i.nrQtd) as nrQtd from lancto L with(nolock) inner join iteLcto I on "
        "L.dsLancamento = I.dsLancamento and L.dsStatus = I.dsStatus and L.cdPessoa = I.cdPessoa "
        "where (L.dsstatus in ('Q','G')) and ((L.dslancamento = :LANCAMENTO) or (L.dslancamento "
        "= :LANCAMENTO1) or (L.dslancamento = :LANCAMENTO2) or (L.dslancamento = :LANCAMENTO3) "
        "or (L.dsLancamento_1 = :LANCAMENTO4)) and L.cdPessoa = :PESSOA and I.cdProduto = "
        ":cdProduto"));
    // The same digits fill every alternative, with '.', ':' and ';' as the repetition suffixes, so
    // returns under any of those numbers add up.
    q.setString(QStringLiteral("LANCAMENTO"), n);
    q.setString(QStringLiteral("LANCAMENTO4"), n);
    q.setString(QStringLiteral("LANCAMENTO1"), n + QLatin1Char('.'));
    q.setString(QStringLiteral("LANCAMENTO2"), n + QLatin1Char(':'));
    q.setString(QStringLiteral("LANCAMENTO3"), n + QLatin1Char(';'));
    q.setInteger(QStringLiteral("PESSOA"), pessoa);
    q.setInteger(QStringLiteral("cdProduto"), produto);
    q.open();
    // Quantities are kept as whole ten-thousandths from here on, so the subtraction below has no
    // floating-point drift.
    const qint64 devolvido = moeda(q.asFloat(QStringLiteral("nrQtd")));

    // The sold quantity counts only movements with status E, F or X that are not cancelled, or
    // whose cancel mark is G or D, and leaves out product types 07, 08 and 10.
    q.setSql(QStringLiteral(
        "SELECT sum(I.nrQtd) as nrQtd FROM LANCTO L WITH (NOLOCK) INNER JOIN ITELCTO I WITH "
        "(NOLOCK) ON I.DSLANCAMENTO = L.DSLANCAMENTO AND I.CDPESSOA = L.CDPESSOA and I.dsStatus "
        "= L.dsStatus INNER JOIN PRODUTO P WITH (NOLOCK) ON P.CDPRODUTO = I.CDPRODUTO AND "
        "NOT(P.DSTIPO_ITEM IN ('07','08','10')) WHERE (L.DSSTATUS IN ('E','F','X')) AND "
        "(I.DSSTATUS IN ('E','F','X')) AND (L.dsCancelado is null or L.dsCancelado in "
        "('G','D')) AND L.DSLANCAMENTO = :dsLancamento AND L.CDPESSOA = :cdPessoa AND "
        "I.CDPRODUTO = :cdProduto"));
    // The status condition is appended after the statement is set, and only when a status filter
    // is given.
    if (!status.isEmpty()) {
        q.add(QStringLiteral("and L.dsStatus = :dsStatus"));
        q.setString(QStringLiteral("dsStatus"), status);
    }
    q.setString(QStringLiteral("dsLancamento"), n);
    q.setInteger(QStringLiteral("cdPessoa"), pessoa);
    q.setInteger(QStringLiteral("cdProduto"), produto);
    q.open();
    const qint64 vendido = moeda(q.asFloat(QStringLiteral("nrQtd")));
    // The result is sold minus already returned: sold 5 and returned 2 gives 3.
    return double(vendido - devolvido) / 10000.0;
}

void TFrmPrincipalPreVenda::EnviaProdutos()
{
    const TSessao &s = Sessao();
    const int operacao = RgOpcoes->ItemIndex();
    // Adding an item needs a movement number, because the limits and the grid rows depend on it.
    if (EdtLancto->text().trimmed().isEmpty()) {
        {
            SuspendeEnterComoTab enter;
            ShowMessage(QStringLiteral("O campo do n° do lançamento está em branco! É necessário "
                                       "um número para o lançamento."));
        }
        EdtLancto->setFocus();
        return;
    }
    const data::StoredProc *r = ADOSPConsulta.get();
    if (!r || !r->isOpen() || r->eof()) {
        // No product chosen: nothing to add.
        EdtConsulta->setFocus();
        return;
    }
    const QString codigo = r->asString(QStringLiteral("Código"));
    // Sums every grid row with this product code, in ten-thousandths; rows marked ITEM EXCLUIDO
    // keep their code, so they count too. Lenient reading takes a bad cell as 0, strict reading
    // raises the error.
    const auto somaDoProduto = [&](bool estrito) {
        qint64 soma = 0;
        for (int i = 1; i < SgDados->RowCount(); ++i)
            if (SgDados->Cells(0, i) == codigo)
                soma += moeda(estrito ? valorEstrito(SgDados->Cells(2, i))
                                      : valorOuZero(SgDados->Cells(2, i)));
        return soma;
    };

    // For a return or an incoming warranty, the returnable quantity caps what the grid already
    // holds plus the typed quantity.
    if (operacao == 0 || operacao == 1) {
        const qint64 m =
            moeda(QtdDevolvivel(numeroDaVenda().trimmed(), inteiroEstrito(EdtCdCliente->text()),
                                vFiltroStatus, codigo));
        const qint64 g = somaDoProduto(false);
        const qint64 q = moeda(valorOuZero(EdtQtd->text()));
        // Example: returnable 3, already in the grid 1 and typed 2,5 gives 30000 < 35000, so the
        // row is refused and the message offers at most 2,000.
        if (m < q + g) {
            {
                SuspendeEnterComoTab enter;
                MessageBox(QStringLiteral("Quantidade excedida! Máximo permitido de (") +
                               formata(double(m - g) / 10000.0, 3) +
                               QStringLiteral(") para devolução ou garantia!"),
                           QStringLiteral("Atenção"), TipoMensagem::Aviso, Botoes::Ok);
            }
            EdtQtd->setFocus();
            return;
        }
    }

    // The stock check runs for outgoing warranty and scrap unless vBloqEstqNegativo is "S". It
    // also runs for a change of a K or H movement.
    const bool controlaEstoque =
        (s.vBloqEstqNegativo != QLatin1String("S") && (operacao == 2 || operacao == 3)) ||
        (operacao == 5 && (vStatus == QLatin1String("K") || vStatus == QLatin1String("H")));
    if (controlaEstoque) {
        const double soma = double(somaDoProduto(true)) / 10000.0;
        const double estoque = r->asFloat(QStringLiteral("Estoque"));
        // The typed quantity plus what the grid holds is compared with the stock, both rounded to
        // two decimals, so values that differ only beyond the cents pass.
        const double pedido = arredonda2(valorEstrito(EdtQtd->text()) + soma);
        if (pedido > arredonda2(estoque)) {
            {
                SuspendeEnterComoTab enter;
                Avisa(QStringLiteral("Quantidade disponível no estoque --> ") +
                      formata(estoque - soma, 2) + QLatin1Char(' '));
            }
            EdtConsulta->setFocus();
            EdtQtd->setText(QStringLiteral("0,000"));
            EdtDescUnit->setText(QStringLiteral("0,00"));
            return;
        }
    }

    const double preco = valorEstrito(EdtPreco->text());
    // A price of zero or less clears the entry fields and adds nothing.
    if (preco <= 0) {
        EdtConsulta->setFocus();
        EdtConsulta->clear();
        for (QLineEdit *e : {EdtQtd, EdtIpi, EdtDescUnit})
            e->setText(QStringLiteral("0,00"));
        return;
    }

    // Everything is read before the grid changes, so a text that is not a number leaves the
    // grid as it was.
    const double quantidade = valorEstrito(EdtQtd->text());
    const double desconto = valorEstrito(EdtDesc->text());
    const double ipi = valorEstrito(EdtIpi->text());
    const double totalAntes = valorEstrito(EdtTotal->text());
    // The discount is a percentage of the price: price 50 with 10 gives a unit price of 45.
    const double unitario = desconto > 0 ? preco - desconto * preco / 100 : preco;
    // The line total is formatted to cents, and that same text is read back when it is added to
    // the total, so the grid cell and EdtTotal agree.
    const QString totalLinha = formata(quantidade * unitario, 2);

    // The grid grows by one row each time. The new item goes into the first row with no code,
    // searched up to the next-to-last row, so an empty row stays at the end.
    SgDados->setRowCount(SgDados->RowCount() + 1);
    int linha = 1;
    while (linha < SgDados->RowCount() - 1 && !SgDados->Cells(0, linha).isEmpty())
        ++linha;
    SgDados->setRow(linha);
    SgDados->setCells(0, linha, codigo);
    SgDados->setCells(1, linha, r->asString(QStringLiteral("Descrição")));
    SgDados->setCells(2, linha, formata(quantidade, 3));
    SgDados->setCells(3, linha, formata(unitario, 2));
    SgDados->setCells(4, linha, totalLinha);
    SgDados->setCells(5, linha, r->asString(QStringLiteral("Referência")));
    SgDados->setCells(6, linha, formata(ipi, 2));
    EdtTotal->setText(formata(totalAntes + valorEstrito(totalLinha), 2));
    // The group summary and the item count are updated with the discounted unit price.
    SomaGrupo(codigo, unitario, quantidade);
    EdtSubTotal->setText(EdtTotal->text());
    for (QLineEdit *e : {EdtQtd, EdtIpi, EdtPreco, EdtDesc, EdtDescUnit})
        e->setText(QStringLiteral("0,00"));
    EdtConsulta->setFocus();
}

void TFrmPrincipalPreVenda::SgDadosDblClick()
{
    bool sim;
    {
        SuspendeEnterComoTab enter;
        sim = Confirma(QStringLiteral("Deseja excluir esta linha?"));
    }
    // Withdrawal acts on the current row, and the check below looks at the cell in the current
    // column.
    const int linha = SgDados->Row();
    // A withdrawn row has already left its group: a second double-click changes nothing.
    if (!sim || SgDados->Cells(SgDados->Col(), linha).isEmpty() ||
        SgDados->Cells(1, linha) == kExcluido) {
        EdtConsulta->setFocus();
        return;
    }
    // The group totals are reduced by the row's total and quantity before the row is removed or
    // marked.
    const double valor = valorEstrito(SgDados->Cells(4, linha));
    const double quantidade = valorEstrito(SgDados->Cells(2, linha));
    SubtraiGrupo(SgDados->Cells(0, linha), valor, quantidade);
    // A row not yet stored is removed: the rows below move up one place, the last row is cleared
    // and the cursor goes to the first row with no code.
    if (SgDados->Cells(7, linha) != kSalvo) {
        const int ultima = SgDados->RowCount() - 1;
        for (int i = linha; i < ultima; ++i)
            SgDados->setRows(i, SgDados->Rows(i + 1));
        SgDados->ClearRow(ultima);
        int livre = 1;
        while (livre < SgDados->RowCount() - 1 && !SgDados->Cells(0, livre).isEmpty())
            ++livre;
        SgDados->setRow(livre);
    } else {
        // A stored row stays, marked, so that posting reverses its stock.
        SgDados->setCells(1, linha, kExcluido);
        // Clearing the "Salvo" mark lets the posting tell a withdrawn stored row apart from one
        // that stays.
        SgDados->setCells(7, linha, QString());
    }
    // The total is recalculated from the rows that remain.
    SgDadosExit();
    EdtConsulta->setFocus();
}

void TFrmPrincipalPreVenda::SgDadosExit()
{
    struct Linha
    {
        int linha;
        QString qtd, preco, total;
    };
    // New cell texts are collected first and written only after every row has been read, so a cell
    // that is not a number raises the error with the grid unchanged.
    std::vector<Linha> novas;
    double total = 0;
    int i = 1;
    // The scan stops at the first row with no description and skips withdrawn rows.
    for (; i < SgDados->RowCount() && !SgDados->Cells(1, i).isEmpty(); ++i) {
        if (SgDados->Cells(1, i) == kExcluido)
            continue;
        const QString qtd = formata(valorEstrito(SgDados->Cells(2, i)), 2);
        const QString preco = formata(valorEstrito(SgDados->Cells(3, i)), 2);
        // Quantity and price are rounded to cents before they are multiplied: 3 at 1,333 gives
        // "3,00" × "1,33" = 3,99.
        const QString linhaTotal = formata(valorEstrito(qtd) * valorEstrito(preco), 2);
        // The running total is rounded to cents at every step, as a text would hold it.
        total = valorEstrito(formata(total + valorEstrito(linhaTotal), 2));
        novas.push_back({i, qtd, preco, linhaTotal});
    }
    for (const Linha &l : novas) {
        SgDados->setCells(2, l.linha, l.qtd);
        SgDados->setCells(3, l.linha, l.preco);
        SgDados->setCells(4, l.linha, l.total);
    }
    EdtTotal->setText(formata(total, 2));
    EdtSubTotal->setText(EdtTotal->text());
    // Focus moves to the product search only when the scan reached the end of the grid without
    // meeting an empty row.
    if (i >= SgDados->RowCount()) {
        SuspendeEnterComoTab enter;
        EdtConsulta->setFocus();
    }
}

namespace {

struct GrupoDoProduto
{
    bool achado = false;
    QString codigo, nome;
};

GrupoDoProduto grupoDoProduto(const QString &sql, const QString &cdProduto)
{
    // Uses the data module's shared query, closed again before returning; achado stays false when
    // the product has no group.
    data::Query &q = DModulo()->ADOQry1;
    q.setSql(sql);
    q.setInteger(QStringLiteral("produto"), inteiroEstrito(cdProduto));
    q.open();
    GrupoDoProduto g;
    if (!q.eof()) {
        g.achado = true;
        g.codigo = q.asString(QStringLiteral("cdgrupo"));
        g.nome = q.asString(QStringLiteral("nmGrupo")).toUpper();
    }
    q.close();
    return g;
}

int linhaDoGrupo(TStringGrid *grade, const QString &nome)
{
    // Searches by group name in rows 1 to RowCount-2. The last row is always the free one that
    // SomaGrupo fills, and -1 means no line.
    for (int i = 1; i <= grade->RowCount() - 2; ++i)
        if (grade->Cells(1, i) == nome)
            return i;
    return -1;
}

} // namespace

void TFrmPrincipalPreVenda::SomaGrupo(const QString &cdProduto, double preco, double quantidade)
{
    const GrupoDoProduto g = grupoDoProduto(
        QStringLiteral("select p.cdgrupo, nmGrupo from grupo g with(nolock),produto p "
                       "with(nolock) where p.cdgrupo=g.cdgrupo and p.cdproduto=:produto"),
        cdProduto);
    TStringGrid *grade = sgConsultaTipoArtigo;
    // A product without a group is counted but has no line of its own.
    if (g.achado) {
        const int linha = linhaDoGrupo(grade, g.nome);
        // An existing line accumulates the quantity and the value, which is quantity × unit price.
        if (linha > 0) {
            grade->setCells(2, linha,
                            formata(valorEstrito(grade->Cells(2, linha)) + quantidade, 2));
            grade->setCells(3, linha,
                            formata(valorEstrito(grade->Cells(3, linha)) + quantidade * preco, 2));
        } else {
            // A new group takes the free last row, and the grid then grows so that a free row
            // remains.
            const int livre = grade->RowCount() - 1;
            grade->setCells(0, livre, g.codigo);
            grade->setCells(1, livre, g.nome);
            grade->setCells(2, livre, formata(quantidade, 2));
            grade->setCells(3, livre, formata(quantidade * preco, 2));
            grade->setRowCount(grade->RowCount() + 1);
        }
    }
    // The item count rises whether or not the product has a group.
    SomaQtdItens(quantidade);
}

void TFrmPrincipalPreVenda::SubtraiGrupo(const QString &cdProduto, double valor, double quantidade)
{
    const GrupoDoProduto g = grupoDoProduto(
        QStringLiteral("select g.cdgrupo, nmgrupo from grupo g with(nolock), produto p "
                       "with(nolock) where p.cdgrupo=g.cdgrupo and p.cdproduto=:produto "),
        cdProduto);
    TStringGrid *grade = sgConsultaTipoArtigo;
    const int linha = g.achado ? linhaDoGrupo(grade, g.nome) : -1;
    if (linha < 0)
        return;
    // The quantity left in the group decides whether the line goes away.
    const double nova = valorEstrito(grade->Cells(2, linha)) - quantidade;
    SubtraiQtdItens(quantidade);
    // The cells hold two decimals: compare at that precision.
    if (moeda(arredonda2(nova)) == 0) {
        RemoveGrupo(linha);
    } else {
        grade->setCells(2, linha, formata(nova, 2));
        grade->setCells(3, linha, formata(valorEstrito(grade->Cells(3, linha)) - valor, 2));
    }
}

void TFrmPrincipalPreVenda::RemoveGrupo(int linha)
{
    TStringGrid *grade = sgConsultaTipoArtigo;
    // The rows below move up one place, and the grid shrinks by one, which drops the duplicate
    // that was left at the end.
    for (int i = linha; i < grade->RowCount() - 1; ++i)
        grade->setRows(i, grade->Rows(i + 1));
    grade->setRowCount(grade->RowCount() - 1);
}

void TFrmPrincipalPreVenda::SomaQtdItens(double quantidade)
{
    edtQtdTotal->setText(formata(valorOuZero(edtQtdTotal->text()) + quantidade, 2));
}

void TFrmPrincipalPreVenda::SubtraiQtdItens(double quantidade)
{
    // The count never goes below zero.
    edtQtdTotal->setText(formata(std::max(0.0, valorOuZero(edtQtdTotal->text()) - quantidade), 2));
}

void TFrmPrincipalPreVenda::Consultartiposdosartigos1Click()
{
    // The group summary toggles only for one installation. Every other installation ignores the
    // action.
    if (Sessao().vInstalacao.toUpper() != QLatin1String("MARVI"))
        return;
    sgConsultaTipoArtigo->raise();
    sgConsultaTipoArtigo->setVisible(!sgConsultaTipoArtigo->isVisible());
}

// Total discount: F11 opens the percentage and the subtotal for editing; either one sets the
// other. Above the store's limit a supervisor must authorize, and leaving that dialog undoes
// the discount.
void TFrmPrincipalPreVenda::BtnAprazoClick()
{
    // When the percentage field is empty it starts at "0,00000", which is five decimals like the
    // value the exits write.
    mostraDesconto(true);
    if (EdtDesconto->text().trimmed().isEmpty())
        EdtDesconto->setText(QStringLiteral("0,00000"));
    EdtDesconto->selectAll();
    EdtDesconto->setFocus();
}

namespace {

void pedeLiberacaoSeAcima(TFrmPrincipalPreVenda *janela, double percentual)
{
    // Authorization is asked only when the percentage exceeds the session's limit vPorcDesconto.
    // An equal percentage passes.
    if (percentual <= Sessao().vPorcDesconto)
        return;
    // The reason code is stored in the session before LiberaVanda is called.
    Sessao().vMotivoLiberacao = QStringLiteral("6");
    LiberaVanda(janela);
}

} // namespace

void TFrmPrincipalPreVenda::EdtDescontoExit()
{
    // The exit does nothing while the field is read-only or disabled, so only an edit opened for
    // the discount recalculates.
    if (EdtDesconto->isReadOnly() || !EdtDesconto->isEnabled())
        return;
    const double total = valorEstrito(EdtTotal->text());
    const double p =
        EdtDesconto->text().trimmed().isEmpty() ? 0 : valorEstrito(EdtDesconto->text());
    // The subtotal is the total less the percentage: total 200 with 5 gives 190,00. A blank
    // percentage counts as 0.
    EdtSubTotal->setText(formata(total - p * total / 100, 2));
    EdtDesconto->setText(formata(p, 5));
    pedeLiberacaoSeAcima(this, p);
}

void TFrmPrincipalPreVenda::EdtSubTotalExit()
{
    if (EdtSubTotal->isReadOnly() || !EdtSubTotal->isEnabled())
        return;
    const double total = valorEstrito(EdtTotal->text());
    const double s =
        EdtSubTotal->text().trimmed().isEmpty() ? 0 : valorEstrito(EdtSubTotal->text());
    // The percentage is derived from the subtotal: total 200 with subtotal 190 gives 5,00000. A
    // zero total gives 0, which avoids the division.
    const double p = total != 0 ? (1 - s / total) * 100 : 0;
    EdtSubTotal->setText(formata(s, 2));
    EdtDesconto->setText(formata(p, 5));
    pedeLiberacaoSeAcima(this, p);
}

} // namespace trevalia
