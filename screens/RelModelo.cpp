/*
 * Implements a small banded report engine in millimetres. The builder functions make Elementos,
 * and a Relatorio holds the bands along with either a FonteDados or a list of records. paginacao
 * places the bands on pages, each placement carrying its y position and its range of records.
 * desenhaPagina converts millimetres to device pixels and paints each element, using the text that
 * textoDoElemento resolves from the placement's range. imprime and salvaPdf set the paper from the
 * report and paint every page, repeating the pagination on each call. aplicaMascara formats
 * numbers with a dot for thousands and a comma for decimals.
 */
#include "screens/RelModelo.h"

#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>

namespace trevalia::rel {

namespace {

Elemento elemento(Elemento::Tipo tipo, const QRectF &area, Alinhamento alinhamento, double pontos)
{
    // Shared base for the builders; every field not set here keeps its default.
    Elemento e;
    e.tipo = tipo;
    e.area = area;
    e.alinhamento = alinhamento;
    e.pontos = pontos;
    return e;
}

bool numerico(const QVariant &v)
{
    // Only numeric metatypes count here; strings are converted separately by comoNumero.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

double comoNumero(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        return s.toDouble();
    }
    return v.toDouble();
}

QString formata(const QVariant &v, const QString &mascara)
{
    // Order matters: a mask applies to numbers and to strings. Non-numeric text under a money mask
    // therefore prints as "0,00". Dates print as dd/MM/yyyy and date-times lose their time.
    // Unmasked numbers use up to 15 significant digits with a comma, and a non-finite number
    // prints empty.
    if (v.isNull() || !v.isValid())
        return QString();
    if (!mascara.isEmpty() && (numerico(v) || v.typeId() == QMetaType::QString))
        return aplicaMascara(comoNumero(v), mascara);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    if (numerico(v)) {
        if (!std::isfinite(v.toDouble()))
            return QString();
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return v.toString();
}

// Records a band speaks for: the group for group bands, everything for the summary and the
// page bands, the record itself for a detail.
std::pair<int, int> escopo(const Relatorio &r, const BandaColocada &b)
{
    // Bands placed with -1, -1 (title and page bands) speak for the whole report. An empty
    // report's summary, placed as (0, 0), keeps its empty range.
    if (b.primeiro >= 0 && b.fim >= b.primeiro)
        return {b.primeiro, b.fim};
    return {0, r.linhas()};
}

Qt::Alignment alinhamentoQt(Alinhamento a)
{
    // Esquerda and any other value fall back to left alignment.
    switch (a) {
    case Alinhamento::Centro:
        return Qt::AlignHCenter;
    case Alinhamento::Direita:
        return Qt::AlignRight;
    case Alinhamento::Esquerda:
        break;
    }
    return Qt::AlignLeft;
}

void desenhaTudo(const Relatorio &relatorio, QPagedPaintDevice &dispositivo,
                 const std::function<void(int, int)> &progresso = {})
{
    // The layout is recomputed on every drawing, and a new page is started before every page
    // except the first. The progress callback receives pages done and total after each page.
    const QList<Pagina> paginas = paginacao(relatorio);
    QPainter painter(&dispositivo);
    for (int i = 0; i < paginas.size(); ++i) {
        if (i > 0)
            dispositivo.newPage();
        desenhaPagina(painter, relatorio, paginas, i);
        if (progresso)
            progresso(i + 1, int(paginas.size()));
    }
    painter.end();
}

QPageLayout layoutDoPapel(const Relatorio &relatorio)
{
    // The paper is the report's exact size in millimetres with zero device margins; the report
    // applies its own margins when drawing.
    const QPageSize papel(relatorio.pagina, QPageSize::Millimeter, relatorio.nome,
                          QPageSize::ExactMatch);
    return QPageLayout(papel, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace

Elemento texto(const QRectF &area, const QString &t, Alinhamento alinhamento, double pontos,
               bool negrito)
{
    Elemento e = elemento(Elemento::Tipo::Texto, area, alinhamento, pontos);
    e.texto = t;
    e.negrito = negrito;
    return e;
}

Elemento campo(const QRectF &area, const QString &nome, const QString &mascara,
               Alinhamento alinhamento, double pontos)
{
    Elemento e = elemento(Elemento::Tipo::Campo, area, alinhamento, pontos);
    e.campo = nome;
    e.mascara = mascara;
    return e;
}

Elemento expressao(const QRectF &area, std::function<QVariant(const Registro &)> fn,
                   const QString &mascara, Alinhamento alinhamento, double pontos)
{
    Elemento e = elemento(Elemento::Tipo::Expressao, area, alinhamento, pontos);
    e.expressao = std::move(fn);
    e.mascara = mascara;
    return e;
}

Elemento agregado(const QRectF &area, std::function<QVariant(const Relatorio &, int, int)> fn,
                  const QString &mascara, Alinhamento alinhamento, double pontos)
{
    Elemento e = elemento(Elemento::Tipo::Agregado, area, alinhamento, pontos);
    e.agregado = std::move(fn);
    e.mascara = mascara;
    return e;
}

Elemento soma(const QRectF &area, const QString &nome, const QString &mascara,
              Alinhamento alinhamento, double pontos)
{
    Elemento e = elemento(Elemento::Tipo::Soma, area, alinhamento, pontos);
    e.campo = nome;
    e.mascara = mascara;
    return e;
}

Elemento regua(double x, double y, double largura, double espessura)
{
    Elemento e =
        elemento(Elemento::Tipo::Regua, QRectF(x, y, largura, 0), Alinhamento::Esquerda, 9);
    e.espessura = espessura;
    return e;
}

Elemento numeroPagina(const QRectF &area, const QString &prefixo, Alinhamento alinhamento,
                      double pontos)
{
    Elemento e = elemento(Elemento::Tipo::Pagina, area, alinhamento, pontos);
    e.texto = prefixo;
    return e;
}

const Banda &Relatorio::banda(TipoBanda tipo) const
{
    // RodapePagina and any value not listed return the page footer band.
    switch (tipo) {
    case TipoBanda::Titulo:
        return titulo;
    case TipoBanda::CabecalhoPagina:
        return cabecalhoPagina;
    case TipoBanda::CabecalhoGrupo:
        return cabecalhoGrupo;
    case TipoBanda::Detalhe:
        return detalhe;
    case TipoBanda::RodapeGrupo:
        return rodapeGrupo;
    case TipoBanda::Resumo:
        return resumo;
    case TipoBanda::RodapePagina:
        break;
    }
    return rodapePagina;
}

bool Relatorio::mesmoGrupo(int a, int b) const
{
    // Two rows are in the same group only when campoGrupo and every name in camposGrupo match,
    // compared as QVariant. With neither set, every pair matches.
    if (!campoGrupo.isEmpty() && valor(a, campoGrupo) != valor(b, campoGrupo))
        return false;
    for (const QString &c : camposGrupo)
        if (valor(a, c) != valor(b, c))
            return false;
    return true;
}

Registro Relatorio::registro(int linha) const
{
    // Without a data source the stored records are used, so linha must be in range for registros.
    if (!fonte)
        return registros.at(linha);
    Registro r;
    for (const QString &c : fonte->campos())
        r.insert(c, fonte->valor(linha, c));
    return r;
}

QList<Pagina> paginacao(const Relatorio &r)
{
    QList<Pagina> paginas;
    const double topo = r.margens.top();
    // Example for the outgoing movements report: with no page footer the limit is 279.4 - 8 =
    // 271.4 mm, and the page header ends at 8 + 23.5 = 31.5.
    const double limite = r.pagina.height() - r.margens.bottom() - r.rodapePagina.altura;
    double y = topo;
    bool soCabecalhos = true; // nothing but page headers on the current page yet

    const auto fechaPagina = [&] {
        // The page footer is pinned at the limit, whatever y the page's content reached.
        if (r.rodapePagina.altura > 0)
            paginas.last().append({TipoBanda::RodapePagina, limite, -1, -1});
    };
    const auto abrePagina = [&] {
        if (!paginas.isEmpty())
            fechaPagina();
        paginas.append(Pagina());
        y = topo;
        soCabecalhos = true;
        // The title band goes only on the first page.
        if (paginas.size() == 1 && r.titulo.altura > 0) {
            paginas.last().append({TipoBanda::Titulo, y, -1, -1});
            y += r.titulo.altura;
        }
        if (r.cabecalhoPagina.altura > 0) {
            paginas.last().append({TipoBanda::CabecalhoPagina, y, -1, -1});
            y += r.cabecalhoPagina.altura;
        }
    };
    const auto coloca = [&](TipoBanda tipo, int primeiro, int fim) {
        const double altura = r.banda(tipo).altura;
        // A band of zero height is skipped entirely, along with its elements.
        if (altura <= 0)
            return;
        // A band taller than the page still goes on a fresh page rather than nowhere.
        if (y + altura > limite + 1e-9 && !soCabecalhos)
            abrePagina();
        paginas.last().append({tipo, y, primeiro, fim});
        y += altura;
        soCabecalhos = false;
    };

    abrePagina();
    const int n = r.linhas();
    const bool agrupa = r.agrupa();
    int inicioGrupo = 0;
    for (int i = 0; i < n; ++i) {
        // The header goes on a group's first row, and its range is found by scanning forward while
        // rows match that first row. The previous group's footer is placed just before it. Bands
        // are kept whole, but a group can be split across pages.
        if (agrupa && (i == 0 || !r.mesmoGrupo(i, i - 1))) {
            if (i > 0)
                coloca(TipoBanda::RodapeGrupo, inicioGrupo, i);
            inicioGrupo = i;
            int fim = i + 1;
            while (fim < n && r.mesmoGrupo(fim, i))
                ++fim;
            coloca(TipoBanda::CabecalhoGrupo, i, fim);
        }
        coloca(TipoBanda::Detalhe, i, i + 1);
    }
    // The last group's footer comes after the loop. The summary covers every row, and the final
    // page is then closed.
    if (agrupa && n > 0)
        coloca(TipoBanda::RodapeGrupo, inicioGrupo, n);
    coloca(TipoBanda::Resumo, 0, n);
    fechaPagina();
    return paginas;
}

QString textoDoElemento(const Elemento &e, const Relatorio &r, const BandaColocada &b, int numero)
{
    // Page and title bands get the whole report as their range, so a Soma placed there adds up
    // every row.
    const auto [primeiro, fim] = escopo(r, b);
    // A detail and the group bands speak for their (first) row; the others for none.
    const bool temLinha = (b.tipo == TipoBanda::Detalhe || b.tipo == TipoBanda::CabecalhoGrupo ||
                           b.tipo == TipoBanda::RodapeGrupo) &&
                          primeiro >= 0 && primeiro < r.linhas();
    switch (e.tipo) {
    case Elemento::Tipo::Texto:
        return e.texto;
    case Elemento::Tipo::Campo:
        return temLinha ? formata(r.valor(primeiro, e.campo), e.mascara) : QString();
    case Elemento::Tipo::Expressao:
        return e.expressao
                   ? formata(e.expressao(temLinha ? r.registro(primeiro) : Registro()), e.mascara)
                   : QString();
    // Values are summed through comoNumero, so text with a decimal comma is added too; the empty
    // range of an empty report gives 0.
    case Elemento::Tipo::Soma: {
        double total = 0;
        for (int i = primeiro; i < fim; ++i)
            total += comoNumero(r.valor(i, e.campo));
        return formata(total, e.mascara);
    }
    case Elemento::Tipo::Agregado:
        return e.agregado ? formata(e.agregado(r, primeiro, fim), e.mascara) : QString();
    case Elemento::Tipo::Contagem:
        return QString::number(fim - primeiro);
    case Elemento::Tipo::Pagina:
        return e.texto + QString::number(numero);
    case Elemento::Tipo::Regua:
        break;
    }
    return QString();
}

void desenhaPagina(QPainter &painter, const Relatorio &r, const QList<Pagina> &paginas, int indice)
{
    // An index outside the page list draws nothing.
    if (indice < 0 || indice >= paginas.size())
        return;
    // Millimetres are converted with the device's logical DPI, separately for each axis. Band y
    // values already include the top margin, so only the left margin is added.
    const double pxPorMm = painter.device()->logicalDpiX() / 25.4;
    const double pyPorMm = painter.device()->logicalDpiY() / 25.4;
    const auto emPx = [&](const QRectF &mm) {
        return QRectF(mm.x() * pxPorMm, mm.y() * pyPorMm, mm.width() * pxPorMm,
                      mm.height() * pyPorMm);
    };
    for (const BandaColocada &b : paginas.at(indice)) {
        const QPointF origem(r.margens.left(), b.y);
        for (const Elemento &e : r.banda(b.tipo).elementos) {
            if (!e.visivel)
                continue;
            const QRectF area = e.area.translated(origem);
            if (e.tipo == Elemento::Tipo::Regua) {
                QPen caneta(Qt::black);
                // Thickness is in millimetres, with a floor of one device pixel. The line runs
                // along the top edge of the element's area.
                caneta.setWidthF(std::max(1.0, e.espessura * pyPorMm));
                painter.setPen(caneta);
                const QRectF px = emPx(area);
                painter.drawLine(QPointF(px.left(), px.top()), QPointF(px.right(), px.top()));
                continue;
            }
            QFont fonte(r.familia);
            fonte.setPointSizeF(e.pontos);
            fonte.setBold(e.negrito);
            painter.setFont(fonte);
            painter.setPen(Qt::black);
            // Text is drawn on a single line, vertically centred and never clipped, so long text
            // can run past its area.
            painter.drawText(emPx(area),
                             int(alinhamentoQt(e.alinhamento) | Qt::AlignVCenter |
                                 Qt::TextDontClip | Qt::TextSingleLine),
                             textoDoElemento(e, r, b, indice + 1));
        }
    }
}

void imprime(const Relatorio &relatorio, QPrinter *impressora)
{
    impressora->setDocName(relatorio.nome);
    // Full-page mode puts the origin at the paper's edge, which matches the zero-margin layout.
    impressora->setFullPage(true);
    impressora->setPageLayout(layoutDoPapel(relatorio));
    desenhaTudo(relatorio, *impressora);
}

bool salvaPdf(const Relatorio &relatorio, const QString &caminho,
              const std::function<void(int, int)> &progresso)
{
    {
        // The file is opened first so that an unwritable path is reported as false; QPdfWriter's
        // constructor returns no status.
        QFile teste(caminho);
        if (!teste.open(QIODevice::WriteOnly))
            return false;
    }
    QPdfWriter pdf(caminho);
    pdf.setTitle(relatorio.nome);
    pdf.setCreator(QStringLiteral("Trevalia"));
    pdf.setResolution(300);
    pdf.setPageLayout(layoutDoPapel(relatorio));
    desenhaTudo(relatorio, pdf, progresso);
    return true;
}

// Example with "#,##0.00" and 1234.567: the integer part "#,##0" asks for one digit and thousands,
// and the fraction "00" asks for 2 places. 123456.7 rounds to 123457, which splits into "1234" and
// "57", and the result is "1.234,57". Only '.' marks the decimal point in the mask; a ',' in the
// integer part only turns on the thousands dots.
QString aplicaMascara(double valor, const QString &mascaraCompleta)
{
    // An infinity or NaN (a division by zero upstream) prints nothing rather than a made-up
    // number.
    if (!std::isfinite(valor))
        return QString();
    // Text around the number pattern ("0.00%") is printed as it is.
    const auto digito = [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') ||
               c == QLatin1Char('.');
    };
    qsizetype inicio = 0;
    while (inicio < mascaraCompleta.size() && !digito(mascaraCompleta.at(inicio)))
        ++inicio;
    qsizetype fim = inicio;
    while (fim < mascaraCompleta.size() && digito(mascaraCompleta.at(fim)))
        ++fim;
    const QString prefixo = mascaraCompleta.left(inicio);
    const QString sufixo = mascaraCompleta.mid(fim);
    const QString mascara = mascaraCompleta.mid(inicio, fim - inicio);
    const qsizetype ponto = mascara.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? mascara : mascara.left(ponto);
    const QString fracao = ponto < 0 ? QString() : mascara.mid(ponto + 1);
    const int minimoInteiro = int(inteira.count(QLatin1Char('0')));
    const bool milhares = inteira.contains(QLatin1Char(','));
    const int casas = int(fracao.count(QLatin1Char('0')) + fracao.count(QLatin1Char('#')));
    const int casasObrigatorias = int(fracao.count(QLatin1Char('0')));

    long double escala = 1;
    for (int i = 0; i < casas; ++i)
        escala *= 10;
    // Halves go away from zero; the small allowance keeps 0.285 (stored as 0.28499...) a half.
    const long double absoluto = std::fabs(static_cast<long double>(valor)) * escala;
    const long double arredondado = std::floor(absoluto + 0.5L + 1e-9L);
    // Guards the conversion to qint64, whose maximum is about 9.22e18.
    if (arredondado >= 9.0e18L) // beyond what the digits can hold
        return QString();
    const qint64 unidades = qint64(arredondado);
    const qint64 divisor = qint64(escala);
    QString parteInteira = QString::number(unidades / divisor);
    QString parteFracao =
        casas > 0 ? QString::number(unidades % divisor).rightJustified(casas, QLatin1Char('0'))
                  : QString();
    // Optional '#' places are dropped when they end in zeros. With "0.##", 2.5 prints "2,5" and 2
    // prints "2".
    while (parteFracao.size() > casasObrigatorias && parteFracao.endsWith(QLatin1Char('0')))
        parteFracao.chop(1);
    // A mask with no '0' in the integer part drops a lone zero: "#.00" prints 0.5 as ",50".
    if (parteInteira == QLatin1String("0") && minimoInteiro == 0)
        parteInteira.clear();
    parteInteira = parteInteira.rightJustified(minimoInteiro, QLatin1Char('0'));
    if (milhares)
        for (qsizetype i = parteInteira.size() - 3; i > 0; i -= 3)
            parteInteira.insert(i, QLatin1Char('.'));
    QString out = parteInteira;
    if (!parteFracao.isEmpty())
        out += QLatin1Char(',') + parteFracao;
    // The sign is added after rounding, so -0.004 under two places prints "0,00" with no minus.
    if (valor < 0 && unidades != 0)
        out.prepend(QLatin1Char('-'));
    return prefixo + out + sufixo;
}

} // namespace trevalia::rel
