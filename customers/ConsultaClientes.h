#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace data {
class Query;
}

namespace trevalia {

// The register's search fields, in the order of the search combo.
enum CampoConsulta {
    ccTodos,
    ccCodigo,
    ccNome,
    ccNascimento,
    ccEndereco,
    ccBairro,
    ccTelefone,
    ccCnpj,
    ccCpf,
    ccCidade,
    ccApelido,
    ccRegiao,
    ccEstado,
    ccRazao,
    ccVendedor,
    ccEmail,
};
QStringList itensConsultaClientes();

// What the list page asks for: search field and text, the three radio groups, the type filter,
// the birth-date period and the sort column a grid title chose.
struct FiltroClientes
{
    int campo = ccNome; // -1: no field chosen
    QString texto;
    int pessoa = 0;   // Todas, Físicas, Jurídicas
    int situacao = 0; // Todos, Ativos, Inativos
    int atacado = 0;  // Todos, Atacado, Varejo
    bool porTipo = false;
    QString cdTipo;
    QDate dtInicio, dtFim;
    QString param = QStringLiteral("Cliente");
    bool clickou = false;
    bool fonquadra = false;
    // The listing's columns too: the documents and the birth date, so the listing reads them
    // with the rows instead of once per customer. With soChaves, the keys
    // come with what the listing prints and nothing else.
    bool relatorio = false;
};

// A statement and the values bound to it; nothing the user typed is ever part of the text.
struct ComandoSql
{
    QString sql;
    QList<QPair<QString, QVariant>> parametros;
};

// The command's text and values put in a query, dates bound as dates (a missing one as a
// date-typed null).
void preparaComando(data::Query &q, const ComandoSql &cmd);

// The customer list: juridical customers, "Union All", physical customers, each half with the
// common filters and the search field's condition, closed by the field's ordering. With
// soChaves the halves select only the code, the half (0 juridical, 1 physical) and what the
// ordering needs, so a keystroke reads the keys in order and nothing else.
ComandoSql montaConsultaClientes(const FiltroClientes &filtro, bool soChaves);

// The first keys of the same list, in the same order: what one screen of the grid shows while
// the whole list is still being read.
ComandoSql primeiraTelaClientes(const FiltroClientes &filtro, int linhas);

// Searches by an address field listed by name (Cidade; Sigla Estado, by state and then name)
// where the text selects most of the store's addresses: sorting all of them to show the first
// screen costs more than reading the name index and keeping the rows that match.
// grupoDaPesquisaClientes counts the addresses that first screen comes from (columns Estado,
// the first state the text selects, NULL for Cidade, and Enderecos); empty for other searches
// and under a filter that may keep few of the customers.
// From kGrupoGrande addresses up, primeiraTelaPeloNome (given that Estado) is tried first; it
// gives the same first keys, in the same order, when it fills the screen.
ComandoSql grupoDaPesquisaClientes(const FiltroClientes &filtro);
ComandoSql primeiraTelaPeloNome(const FiltroClientes &filtro, int linhas, const QVariant &estado);
inline constexpr int kGrupoGrande = 20000;

// The full list rows of the given customers, both halves, in no particular order. The codes
// are bound as kLoteChaves parameters (missing ones as -1), so the server keeps one plan.
inline constexpr int kLoteChaves = 64;
ComandoSql linhasClientesPorChave(const QList<int> &codigos, bool fonquadra);

// The grid's columns, in order, and their titles; Nr_Contrato only for FONQUADRA.
struct ColunaGrade
{
    QString campo;
    QString titulo;
};
QList<ColunaGrade> colunasGradeClientes(bool fonquadra);

// Whether a list column is a memo (the grid refuses to sort by it).
bool colunaMemoClientes(const QString &campo);

} // namespace trevalia
