#pragma once

#include "data/Query.h"

#include <QString>
#include <memory>

namespace trevalia {

// The product search procedure: the server runs the T-SQL text the program installs at every
// start; the embedded store runs the same search, built from the same description, in the
// program.
inline constexpr char kProcedureConsulta[] = "SP_CON_ESTOQUE_TOLVAN;1";

// The search panels' filter on the product detail text (search mode 5): the caption of the
// label that shows it, the text asked for following it, and the title of the box that asks.
inline const QString kRotuloDetalhe =
    QStringLiteral("Localizar especifica\u00e7\u00e3o contendo: ");
inline const QString kTituloDetalhe =
    QStringLiteral("Localizar tamb\u00e9m pela especifica\u00e7\u00e3o");

// Text of the procedure installed on SQL Server with ALTER PROCEDURE.
QString textoProcedureConsulta();

// Makes the embedded store answer the procedure. Idempotent; also done by a static
// initializer, so every program that links the workstation has it before its first search.
void registraProcedureConsulta();

class CursorConsulta;

// The statements the embedded store runs for one search, to measure them apart from the
// program: the count, then a page (its last two values are LIMIT and OFFSET). One value list
// per segment (a code prefix reads one key range per segment). A search no index narrows
// instead collects its keys in one pass (chaves) and reads each shown row by key (code, and
// the promotion row for linhaPromocao). A search the text index narrows is first counted by the
// index alone (contagemBruta): at most limiteChaves rows are collected by key, more are counted
// and paged (limiteChaves -1: not such a search).
struct SqlConsultaEmbutida
{
    QString contagem;
    QString pagina;
    QList<QVariantList> valores;
    QString chaves, linhaCatalogo, linhaPromocao;
    qint64 limiteChaves = -1;
    QString contagemBruta;
};
SqlConsultaEmbutida sqlConsultaEmbutida(data::Connection &connection,
                                        const data::ProcedureParams &params);

// The search result the product panel keeps. On SQL Server it is the procedure's whole static
// result set. On the embedded store the rows matching a search are counted first and fetched
// in pages as the grid or the navigation needs them, so a broad prefix typed as the first
// letter costs what the grid shows, not every matching row. Code that only reads the current
// row works unchanged through data::StoredProc.
class ResultadoConsulta : public data::StoredProc
{
public:
    explicit ResultadoConsulta(data::Connection &connection);
    ~ResultadoConsulta() override;

    // Same names and meaning as StoredProc's; the embedded search reads them back.
    void setParam(const QString &name, const QVariant &value);
    void clearParams();
    void open(); // runs the search with the parameters set (replaces StoredProc::open)
    // Rows the search found, fetched or not; 0 when closed. A search with more than a page is
    // counted the first time this is asked, so that the grid gets its rows first.
    int total() const;
    bool totalConhecido() const { return !isOpen() || m_total >= 0; }
    bool temMais() const { return isOpen() && (m_total < 0 || recordCount() < m_total); }
    // Appends up to `linhas` further rows.
    void buscaMais(int linhas);
    // Makes sure the 0-based row is fetched (and every one before it).
    void buscaAte(int linha);

    static constexpr int kPagina = 100;

private:
    data::Connection &m_conexao;
    data::ProcedureParams m_parametros;
    std::unique_ptr<CursorConsulta> m_cursor;
    mutable int m_total = 0; // -1: not counted yet
};

} // namespace trevalia
