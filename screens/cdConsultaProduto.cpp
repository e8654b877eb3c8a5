/*
 * Builds the product cost window. calculaCusto turns a purchase price and three percentage rates
 * into formatted rows. The constructor reads those rates for the product's code from the produto
 * table, then lays out a grid of sign, label and value, one row per field. The window calls
 * NaoProcessaMsg when it is built and, when it closes, ProcessaMsg or NaoProcessaMsg according to
 * the enterComoTabAtivo value it saved first. abreConsultaProduto creates, centres and shows the
 * window, and sets Sessao().vRetornoConsulta to 'N'.
 */
#include "screens/cdConsultaProduto.h"

#include "common/DataModulo.h"
#include "common/Sessao.h"
#include "common/Teclado.h"
#include "data/Query.h"
#include "screens/RelModelo.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <cmath>

namespace trevalia {

namespace {

double centavos(double v)
{
    // Rounds to two decimals by scaling to cents: 10.006 becomes 1000.6, rounds to 1001, and comes
    // back as 10.01.
    return std::round(v * 100.0) / 100.0;
}

double numero(const QVariant &v)
{
    // A null or invalid value counts as zero, so a missing row or column gives zero amounts rather
    // than an error.
    return v.isNull() || !v.isValid() ? 0.0 : data::Dataset::toFloat(v);
}

} // namespace

LinhasCusto calculaCusto(const QVariant &vlCompra, const QVariant &nrIpi, const QVariant &nrIcms,
                         const QVariant &nrFrete)
{
    const double compra = numero(vlCompra);
    // Each amount is its rate as a percent of the purchase price, rounded on its own. With a price
    // of 200, IPI 5 gives 10.00, ICMS 18 gives 36.00 and freight 2.5 gives 5.00.
    const double ipi = centavos(numero(nrIpi) * compra / 100);
    const double icms = centavos(numero(nrIcms) * compra / 100);
    const double frete = centavos(numero(nrFrete) * compra / 100);
    // The total adds the rounded figures, so it matches the rows on screen. In the example above
    // it is 200 + 10 + 36 + 5 = 251.00.
    const double total = centavos(compra) + ipi + icms + frete;
    // Only the purchase price uses the grouped mask; the taxes and the total use the plain one.
    const QString dinheiro = QStringLiteral("#,##0.00"), simples = QStringLiteral("0.00");
    return {rel::aplicaMascara(compra, dinheiro), rel::aplicaMascara(ipi, simples),
            rel::aplicaMascara(icms, simples), rel::aplicaMascara(frete, simples),
            rel::aplicaMascara(total, simples)};
}

TFrmConsultaProduto::TFrmConsultaProduto(data::Connection &conexao, const LinhaProduto &p,
                                         QWidget *principal)
    : QWidget(principal,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmConsultaProduto"));
    // Closing deletes the window, so the pointer returned by abreConsultaProduto must not be used
    // after the window closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Consulta Produtos"));
    setToolTip(QStringLiteral("Consulta de produtos"));
    setAutoFillBackground(true);
    QPalette cor = palette();
    cor.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    setPalette(cor);
    resize(500, 356);

    // Read before NaoProcessaMsg, so that closeEvent and the failure path below can go back to the
    // mode that was in force.
    m_enterComoTab = enterComoTabAtivo();
    NaoProcessaMsg();

    // Without a product there is nothing to look up.
    QVariant compra, ipi, icms, frete;
    // A blank or whitespace-only code skips the query; all four values stay null and every cost
    // row shows zero.
    if (!p.codigo.trimmed().isEmpty())
        try {
            data::Query q(conexao);
            q.setSql(
                QStringLiteral("Select vlcompra,nripi,nrfrete,nricms from produto WITH (NOLOCK) "
                               "where cdproduto = :cdproduto"));
            // A code that is not numeric converts to 0, so the query then looks up product 0.
            q.setInteger(QStringLiteral("cdproduto"), p.codigo.trimmed().toLongLong());
            q.open();
            if (!q.eof()) {
                compra = q.value(QStringLiteral("vlcompra"));
                ipi = q.value(QStringLiteral("nripi"));
                icms = q.value(QStringLiteral("nricms"));
                frete = q.value(QStringLiteral("nrfrete"));
            }
        } catch (...) {
            // The window is not shown: the keyboard goes back to how it was.
            if (m_enterComoTab)
                ProcessaMsg();
            // The error goes on to the caller. The constructor does not finish, so closeEvent
            // never runs, and the restore above is the only one.
            throw;
        }
    const LinhasCusto custo = calculaCusto(compra, ipi, icms, frete);
    const QString dinheiro = QStringLiteral("#,##0.00");

    auto *grade = new QGridLayout(this);
    int linha = 0;
    // Appends one grid row of three labels and returns the value label. linha is captured by
    // reference, so each call moves to the next row.
    const auto adiciona = [&](const QString &sinal, const QString &rotulo, const QString &valor) {
        auto *s = new QLabel(sinal, this);
        auto *r = new QLabel(rotulo, this);
        auto *v = new QLabel(valor, this);
        // Values can be selected with the mouse and copied.
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grade->addWidget(s, linha, 0);
        grade->addWidget(r, linha, 1);
        grade->addWidget(v, linha, 2);
        ++linha;
        return v;
    };
    LblDescricao = adiciona(QString(), QStringLiteral("Descrição:"), p.descricao);
    LblCodigo = adiciona(QString(), QStringLiteral("Código:"), p.codigo);
    LblCodBarras = adiciona(QString(), QStringLiteral("Cod_Barras:"), p.codBarras);
    LblReferencia = adiciona(QString(), QStringLiteral("Referência:"), p.referencia);
    LblFabricante = adiciona(QString(), QStringLiteral("Fabricante:"), p.fabricante);
    LblCompra = adiciona(QString(), QStringLiteral("Compra(R$):"), custo.compra);
    LblIpi = adiciona(QStringLiteral("+"), QStringLiteral("IPI (R$):"), custo.ipi);
    LblIcms = adiciona(QStringLiteral("-"), QStringLiteral("ICMS (R$):"), custo.icms);
    LblFrete = adiciona(QStringLiteral("+"), QStringLiteral("Frete (R$):"), custo.frete);
    auto *regua = new QFrame(this);
    regua->setFrameShape(QFrame::HLine);
    // The rule spans the label and value columns and takes a row of its own through linha++.
    grade->addWidget(regua, linha++, 1, 1, 2);
    LblTotal = adiciona(QString(), QStringLiteral("Total (R$):"), custo.total);
    LblValor =
        adiciona(QString(), QStringLiteral("Valor(R$):"), rel::aplicaMascara(p.valor, dinheiro));
    LblPedido =
        adiciona(QString(), QStringLiteral("Pedido:"), rel::aplicaMascara(p.pedido, dinheiro));
    LblEstoque =
        adiciona(QString(), QStringLiteral("Estoque:"), rel::aplicaMascara(p.estoque, dinheiro));
    // The hint sits in the row after Estoque, in the value column, aligned right.
    grade->addWidget(new QLabel(QStringLiteral("Pressione \"ESC\" para sair"), this), linha, 2,
                     Qt::AlignRight);
    // Only the value column stretches when the window is resized.
    grade->setColumnStretch(2, 1);
}

void TFrmConsultaProduto::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the window, which then deletes itself.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrmConsultaProduto::closeEvent(QCloseEvent *event)
{
    // Gives back the keyboard mode that was saved at construction.
    if (m_enterComoTab)
        ProcessaMsg();
    else
        NaoProcessaMsg();
    QWidget::closeEvent(event);
}

TFrmConsultaProduto *abreConsultaProduto(const LinhaProduto &produto, QWidget *principal)
{
    auto *janela = new TFrmConsultaProduto(DModulo()->Conexao, produto, principal);
    // Centres the window over principal's frame; rect() already has the 500 x 356 size set in the
    // constructor.
    if (principal)
        janela->move(principal->frameGeometry().center() - janela->rect().center());
    // Set before the window is shown.
    Sessao().vRetornoConsulta = QLatin1Char('N');
    // The window is not modal, so this returns at once with the window open.
    janela->show();
    janela->raise();
    janela->activateWindow();
    return janela;
}

} // namespace trevalia
