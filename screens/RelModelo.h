#pragma once

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace trevalia::rel {

// A small band report: title, page header, group header and footer, detail, summary and page
// footer, laid out on pages of any size. Every measure is in millimetres; a band's elements are
// placed relative to the band's top-left corner inside the page margins.

using Registro = QVariantMap; // one row of the report's data, by field name

// Rows read through an interface rather than held as records: a large report keeps its rows
// compact and gives a field's value when a band asks for it. Read-only once the report is made,
// so copies of the report share it.
class FonteDados
{
public:
    virtual ~FonteDados() = default;
    virtual int linhas() const = 0;
    virtual QVariant valor(int linha, const QString &campo) const = 0;
    // The fields a row has, for expressions that take the row as a record.
    virtual QStringList campos() const = 0;
};

struct Relatorio;

enum class Alinhamento { Esquerda, Centro, Direita };

struct Elemento
{
    enum class Tipo {
        Texto,     // fixed text
        Campo,     // a field of the current record
        Expressao, // a value computed from the current record
        Soma,      // sum of a field over the band's scope (group or whole report)
        Contagem,  // records in the band's scope
        Agregado,  // a value computed from the records of the band's scope
        Pagina,    // texto followed by the page number
        Regua,     // horizontal line across the area's width, at its top
    };
    Tipo tipo = Tipo::Texto;
    QRectF area;
    QString texto;
    QString campo;
    std::function<QVariant(const Registro &)> expressao;
    // Rows of the scope as [primeiro, fim) of the report's rows (Relatorio::valor).
    std::function<QVariant(const Relatorio &, int primeiro, int fim)> agregado;
    QString mascara; // number pattern, e.g. "0.00"; dates always print as dd/mm/yyyy
    Alinhamento alinhamento = Alinhamento::Esquerda;
    double pontos = 9;
    bool negrito = false;
    bool visivel = true;
    double espessura = 0.2; // rules, in millimetres
};

Elemento texto(const QRectF &area, const QString &texto,
               Alinhamento alinhamento = Alinhamento::Esquerda, double pontos = 9,
               bool negrito = false);
Elemento campo(const QRectF &area, const QString &campo, const QString &mascara = QString(),
               Alinhamento alinhamento = Alinhamento::Esquerda, double pontos = 9);
Elemento expressao(const QRectF &area, std::function<QVariant(const Registro &)> fn,
                   const QString &mascara = QString(),
                   Alinhamento alinhamento = Alinhamento::Esquerda, double pontos = 9);
Elemento soma(const QRectF &area, const QString &campo, const QString &mascara,
              Alinhamento alinhamento = Alinhamento::Direita, double pontos = 9);
Elemento agregado(const QRectF &area, std::function<QVariant(const Relatorio &, int, int)> fn,
                  const QString &mascara = QString(),
                  Alinhamento alinhamento = Alinhamento::Direita, double pontos = 9);
Elemento regua(double x, double y, double largura, double espessura = 0.2);
Elemento numeroPagina(const QRectF &area, const QString &prefixo,
                      Alinhamento alinhamento = Alinhamento::Direita, double pontos = 9);

enum class TipoBanda {
    Titulo,
    CabecalhoPagina,
    CabecalhoGrupo,
    Detalhe,
    RodapeGrupo,
    Resumo,
    RodapePagina
};

struct Banda
{
    double altura = 0; // a band of height 0 is not printed
    QList<Elemento> elementos;
};

struct Relatorio
{
    QString nome;            // document name for printers and PDF
    QSizeF pagina{210, 297}; // paper size
    QMarginsF margens{10, 10, 10, 10};
    QString familia = QStringLiteral("Arial");
    Banda titulo;          // once, at the top of the first page
    Banda cabecalhoPagina; // top of every page (below the title on the first)
    Banda cabecalhoGrupo;  // before every group
    Banda detalhe;         // once per record
    Banda rodapeGrupo;     // after every group
    Banda resumo;          // once, after the last record
    Banda rodapePagina;    // bottom of every page
    // Consecutive records equal in campoGrupo and in every field of camposGrupo form a group;
    // neither given: no groups.
    QString campoGrupo;
    QStringList camposGrupo;
    QList<Registro> registros;
    // When set, the rows come from here and registros is not read.
    std::shared_ptr<const FonteDados> fonte;

    const Banda &banda(TipoBanda tipo) const;
    int linhas() const { return fonte ? fonte->linhas() : int(registros.size()); }
    QVariant valor(int linha, const QString &campo) const
    {
        return fonte ? fonte->valor(linha, campo) : registros.at(linha).value(campo);
    }
    Registro registro(int linha) const;
    bool agrupa() const { return !campoGrupo.isEmpty() || !camposGrupo.isEmpty(); }
    bool mesmoGrupo(int a, int b) const; // records a and b, by index
};

// A band placed on a page: its top (millimetres from the paper's top) and the records it
// speaks for: the record of a detail, [primeiro, fim) of a group header or footer, all of them
// for the summary.
struct BandaColocada
{
    TipoBanda tipo;
    double y;
    int primeiro = -1;
    int fim = -1;
};
using Pagina = QList<BandaColocada>;

// Lays the bands out on pages; a band that does not fit below the last one starts a new page.
QList<Pagina> paginacao(const Relatorio &relatorio);

// Draws one page on a painter whose device has the report's paper size, origin at the paper's
// corner.
void desenhaPagina(QPainter &painter, const Relatorio &relatorio, const QList<Pagina> &paginas,
                   int indice);

// Prints every page on a printer set to the report's paper (also the print preview's printer).
void imprime(const Relatorio &relatorio, QPrinter *impressora);
// Writes the report as a PDF file; false when the file cannot be written. progresso, when
// given, hears (page written, pages) after every page.
bool salvaPdf(const Relatorio &relatorio, const QString &caminho,
              const std::function<void(int, int)> &progresso = {});

// Number patterns as the store's screens write them: "0", "000", "0.00", "0.000", "#,##0.00";
// decimal comma, thousands point, halves rounded away from zero. Text before or after the
// pattern is kept ("0.00%"). Infinities, NaN and values too large for the digits give an empty
// text.
QString aplicaMascara(double valor, const QString &mascara);

// The text an element shows for a band placed on page numero (1-based).
QString textoDoElemento(const Elemento &elemento, const Relatorio &relatorio,
                        const BandaColocada &banda, int numero);

} // namespace trevalia::rel
