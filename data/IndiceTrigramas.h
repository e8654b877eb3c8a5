#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace data {

// The embedded store's index for "contains" searches on product texts: every run of three
// letters of the description, the detail text and the maker's code, so that LIKE '%text%'
// reads the few products holding the text instead of every product.
//
// The index cuts the texts with its own tokenizer, which folds each letter exactly as the
// store's LIKE compares it (lower case by the same function, accents kept). A text of three
// letters or more without wildcards is then found by the index exactly as LIKE finds it; with
// '%' or '_' typed, its fixed pieces of three letters or more narrow the rows and LIKE decides.
// The index follows the product table through triggers; it is external content, so it holds no
// copy of the texts.
class IndiceTrigramas
{
public:
    static constexpr char kTabela[] = "ProdutoBusca";
    static constexpr char kTokenizador[] = "trigrama_ci_as";

    // Makes the tokenizer known to a connection; every embedded connection needs it before it
    // writes a product or reads the index.
    static void registraTokenizador(sqlite3 *db);

    // The index and its triggers, for a new store (after the product table).
    static QStringList esquema();
    // Creates and fills the index on a store made before it existed. Call inside a write
    // transaction. Nothing to do when it exists or the store has no product table.
    static void criaSeFaltar(sqlite3 *db);
    static bool existe(sqlite3 *db);

    // The index condition for "column LIKE '%' + texto + '%'": a MATCH expression on the
    // column, or empty when no fixed piece of texto has three letters (the scan then decides).
    // exata tells that the index alone answers the LIKE, with nothing left for LIKE to check.
    struct Consulta
    {
        QString expressao;
        bool exata = false;
    };
    static Consulta consultaContem(const QString &coluna, const QString &texto);
};

} // namespace data
