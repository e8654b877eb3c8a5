/*
 * A top-level window that previews a rel::Relatorio. It paginates the report once, renders the
 * current page into an image at the chosen zoom, and shows that image in a scroll area. Toolbar
 * buttons and keys move between pages, change the zoom, print, save as PDF or close. Rendering
 * waits until the window is visible: mostraPagina draws only when shown and otherwise marks the
 * page undrawn for showEvent. The window deletes itself on close.
 */
#include "screens/VisualizaRelatorio.h"

#include "common/Dialogos.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevalia {

namespace {

// About 3.78 pixels per millimetre, e.g. a 210 mm page is 793 pixels wide at zoom 1.
constexpr double kPontosPorMm = 96.0 / 25.4; // the page at 100 % on a 96 dpi screen

// Buttons take no focus, so clicking one leaves focus on the window and page keys keep reaching
// keyPressEvent.
QToolButton *botao(QWidget *pai, QHBoxLayout *barra, const QString &texto, const QString &dica)
{
    auto *b = new QToolButton(pai);
    b->setText(texto);
    b->setToolTip(dica);
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b);
    return b;
}

} // namespace

TVisualizaRelatorio::TVisualizaRelatorio(rel::Relatorio relatorio, QWidget *pai)
    : QWidget(pai, Qt::Window), m_relatorio(std::move(relatorio))
{
    // The widget is deleted on close, so a caller must not keep its pointer after the window
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_relatorio.nome);
    // Pages are computed once from the window's own copy of the report.
    m_paginas = rel::paginacao(m_relatorio);

    auto *coluna = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    coluna->addLayout(barra);
    QToolButton *primeira = botao(this, barra, QStringLiteral("|<"), QStringLiteral("Primeira"));
    QToolButton *anterior = botao(this, barra, QStringLiteral("<"), QStringLiteral("Anterior"));
    m_lblPagina = new QLabel(this);
    barra->addWidget(m_lblPagina);
    QToolButton *proxima = botao(this, barra, QStringLiteral(">"), QStringLiteral("Próxima"));
    QToolButton *ultima = botao(this, barra, QStringLiteral(">|"), QStringLiteral("Última"));
    QToolButton *menos = botao(this, barra, QStringLiteral("-"), QStringLiteral("Diminui"));
    QToolButton *mais = botao(this, barra, QStringLiteral("+"), QStringLiteral("Aumenta"));
    QToolButton *imprimir = botao(this, barra, QStringLiteral("Imprimir"), QString());
    QToolButton *pdf = botao(this, barra, QStringLiteral("Salvar como PDF"), QString());
    QToolButton *fechar = botao(this, barra, QStringLiteral("Fechar"), QString());
    barra->addStretch();
    m_rolagem = new QScrollArea(this);
    m_rolagem->setAlignment(Qt::AlignHCenter);
    m_rolagem->setBackgroundRole(QPalette::Dark);
    m_folha = new QLabel;
    m_rolagem->setWidget(m_folha);
    coluna->addWidget(m_rolagem);

    connect(primeira, &QToolButton::clicked, this, [this] { mostraPagina(0); });
    connect(anterior, &QToolButton::clicked, this, [this] { mostraPagina(m_atual - 1); });
    connect(proxima, &QToolButton::clicked, this, [this] { mostraPagina(m_atual + 1); });
    connect(ultima, &QToolButton::clicked, this, [this] { mostraPagina(paginas() - 1); });
    connect(menos, &QToolButton::clicked, this, [this] {
        // Zoom moves in steps of 0.25 within [0.5, 3.0]; e.g. from 1.0, two clicks reach 0.5 and a
        // third leaves it there.
        m_zoom = std::max(0.5, m_zoom - 0.25);
        desenhaAtual();
    });
    connect(mais, &QToolButton::clicked, this, [this] {
        m_zoom = std::min(3.0, m_zoom + 0.25);
        desenhaAtual();
    });
    connect(imprimir, &QToolButton::clicked, this, &TVisualizaRelatorio::imprime);
    connect(pdf, &QToolButton::clicked, this, &TVisualizaRelatorio::salvaComoPdf);
    connect(fechar, &QToolButton::clicked, this, &QWidget::close);
    // The page width at 100 % plus 60 pixels, e.g. 793 + 60 = 853 for a 210 mm page.
    resize(int(m_relatorio.pagina.width() * kPontosPorMm) + 60, 800);
}

void TVisualizaRelatorio::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first show draws whatever page was chosen while hidden.
    if (!m_desenhada)
        desenhaAtual();
}

void TVisualizaRelatorio::mostraPagina(int indice)
{
    // With no pages, max(0, -1) keeps the index at 0.
    indice = std::clamp(indice, 0, std::max(0, paginas() - 1));
    // Zoom changes call desenhaAtual directly, so this skip only avoids redrawing the same page.
    if (indice == m_atual && m_desenhada)
        return;
    m_atual = indice;
    if (isVisible())
        desenhaAtual();
    else
        m_desenhada = false;
}

void TVisualizaRelatorio::desenhaAtual()
{
    m_lblPagina->setText(QStringLiteral("Página %1 de %2").arg(m_atual + 1).arg(paginas()));
    // E.g. a 210 x 140 mm page at zoom 1 becomes 793 x 529 pixels.
    const QSize tamanho(int(m_relatorio.pagina.width() * kPontosPorMm * m_zoom),
                        int(m_relatorio.pagina.height() * kPontosPorMm * m_zoom));
    QImage imagem(tamanho, QImage::Format_RGB32);
    // The image reports 96 × zoom dpi (e.g. 5669 dots per metre at zoom 1.5), so its physical size
    // equals the paper size desenhaPagina expects.
    imagem.setDotsPerMeterX(int(96 * m_zoom / 0.0254));
    imagem.setDotsPerMeterY(int(96 * m_zoom / 0.0254));
    imagem.fill(Qt::white);
    {
        QPainter painter(&imagem);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        rel::desenhaPagina(painter, m_relatorio, m_paginas, m_atual);
    }
    m_folha->setPixmap(QPixmap::fromImage(imagem));
    m_folha->resize(imagem.size());
    ++m_desenhadas;
    m_desenhada = true;
}

void TVisualizaRelatorio::imprime()
{
    QPrinter impressora(QPrinter::HighResolution);
    QPrintDialog dialogo(&impressora, this);
    // Prints only when the dialog is accepted.
    if (dialogo.exec() == QDialog::Accepted)
        rel::imprime(m_relatorio, &impressora);
}

void TVisualizaRelatorio::salvaComoPdf()
{
    const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar como PDF"),
                                                         m_relatorio.nome + QStringLiteral(".pdf"),
                                                         QStringLiteral("PDF (*.pdf)"));
    // Cancelling gives an empty name and no message; the error appears only when writing fails.
    if (!arquivo.isEmpty() && !rel::salvaPdf(m_relatorio, arquivo))
        MostraErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
}

void TVisualizaRelatorio::keyPressEvent(QKeyEvent *event)
{
    // The keys repeat the toolbar's navigation and close buttons. Other keys go to QWidget.
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_PageDown:
        mostraPagina(m_atual + 1);
        return;
    case Qt::Key_PageUp:
        mostraPagina(m_atual - 1);
        return;
    case Qt::Key_Home:
        mostraPagina(0);
        return;
    case Qt::Key_End:
        mostraPagina(paginas() - 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace trevalia
