/*
 * Reads people rows into a shared PessoasLidas and presents them to the customer box as a
 * one-column list model. Both le overloads build the vector of name, code, street and state, then
 * call indexa to fill the name and code hashes. The second overload steps SQLite directly when the
 * connection has a handle and otherwise goes through a Query. define swaps in a new list under a
 * model reset; the look-ups and data() read only m_linhas and answer -1, nothing or no rows while
 * no list is set. The rows are const behind a shared_ptr, so one list can back several models.
 */
#include "workstation/ListaPessoas.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/SqlDialect.h"

#include <sqlite3.h>

namespace trevalia {

ListaPessoas::ListaPessoas(QObject *parent) : QAbstractListModel(parent) {}

namespace {

// The first row of a repeated name or code is the one a look-up finds: rows are indexed from
// the last, each overwriting a later one with the same name or code.
void indexa(PessoasLidas &lidas)
{
    const int n = int(lidas.pessoas.size());
    lidas.porNome.reserve(n);
    lidas.porCodigo.reserve(n);
    // With names A, B, A at rows 0, 1, 2, row 2 is inserted first and row 0 then overwrites it, so
    // porNome["A"] is 0.
    for (int i = n - 1; i >= 0; --i) {
        const PessoaDaLista &p = lidas.pessoas[size_t(i)];
        lidas.porNome.insert(p.nome, i);
        lidas.porCodigo.insert(p.codigo, i);
    }
}

} // namespace

ListaPessoas::Linhas ListaPessoas::le(data::Query &query)
{
    auto lidas = std::make_shared<PessoasLidas>();
    const data::ResultData &r = query.data();
    // A column missing from the result gives a negative index, and texto turns it into an empty
    // string, so a statement without nmLogradouro or dsUf still reads.
    const int nome = r.columnIndex(QStringLiteral("nmPessoa"));
    const int codigo = r.columnIndex(QStringLiteral("cdPessoa"));
    const int rua = r.columnIndex(QStringLiteral("nmLogradouro"));
    const int uf = r.columnIndex(QStringLiteral("dsUf"));
    auto texto = [&r](int linha, int coluna) {
        return coluna < 0 ? QString() : data::Dataset::toText(r.cell(linha, coluna));
    };
    const int n = r.rowCount();
    lidas->pessoas.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        lidas->pessoas.push_back({texto(i, nome), texto(i, codigo), texto(i, rua), texto(i, uf)});
    indexa(*lidas);
    return lidas;
}

ListaPessoas::Linhas ListaPessoas::le(data::Connection &conexao, const QString &sql)
{
    auto *db = static_cast<sqlite3 *>(conexao.sqliteHandle());
    // Without an SQLite handle the generic Query path is used, giving the same rows in the same
    // order.
    if (!db) {
        data::Query q(conexao);
        q.setSql(sql);
        q.open();
        return le(q);
    }
    // The statement hook is called with the text as given, before it is translated to the SQLite
    // dialect.
    data::Connection::runStatementHook(sql);
    const QByteArray texto = data::SqlDialect::toSqlite(sql).toUtf8();
    sqlite3_stmt *st = nullptr;
    // The message is read before finalizing, and finalizing a null statement does nothing, so this
    // serves both a failed prepare and a failed step.
    const auto falha = [&] {
        const QString erro = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        return data::DbError(erro);
    };
    if (sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK)
        throw falha();
    // Column names are matched ignoring case; -1 marks a missing column, which then reads as empty
    // text.
    const auto coluna = [st](const char *nome) {
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            if (qstricmp(sqlite3_column_name(st, i), nome) == 0)
                return i;
        return -1;
    };
    const int nome = coluna("nmPessoa"), codigo = coluna("cdPessoa"), rua = coluna("nmLogradouro"),
              uf = coluna("dsUf");
    // A NULL value gives an empty QString; the byte count is passed so the text is taken with its
    // exact stored length.
    const auto valor = [st](int i) {
        const auto *t =
            i < 0 ? nullptr : reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        return t ? QString::fromUtf8(t, sqlite3_column_bytes(st, i)) : QString();
    };
    auto lidas = std::make_shared<PessoasLidas>();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        lidas->pessoas.push_back({valor(nome), valor(codigo), valor(rua), valor(uf)});
    // A step error throws, and the rows read so far are dropped with the unreturned list.
    if (rc != SQLITE_DONE)
        throw falha();
    sqlite3_finalize(st);
    indexa(*lidas);
    return lidas;
}

// The reset tells attached views that every row changed, as the new list can differ in size and
// content.
void ListaPessoas::define(Linhas linhas)
{
    beginResetModel();
    m_linhas = std::move(linhas);
    endResetModel();
}

int ListaPessoas::linhaDoNome(const QString &nome) const
{
    return m_linhas ? m_linhas->porNome.value(nome, -1) : -1;
}

// Example with limite 2 and texto "ana": for Ana, Ana Paula and ANA the exact rows 0 and 2 fill
// iguais and are returned; with only Ana Paula and Anabel the prefix rows come back instead.
QList<int> ListaPessoas::linhasDoTexto(const QString &texto, int limite) const
{
    QList<int> iguais, comecam;
    if (!m_linhas || texto.isEmpty())
        return iguais;
    const auto &pessoas = m_linhas->pessoas;
    for (int i = 0; i < int(pessoas.size()); ++i) {
        const QString &nome = pessoas[size_t(i)].nome;
        if (!nome.startsWith(texto, Qt::CaseInsensitive))
            continue;
        // A prefix match of equal length means the whole name equals the text ignoring case.
        if (nome.size() == texto.size()) {
            if (iguais.size() < limite)
                iguais << i;
        } else if (comecam.size() < limite) {
            comecam << i;
        }
        // The scan stops early only once exact matches reach the limit, because exact matches win;
        // full prefix lists keep it going in case an exact name comes later.
        if (iguais.size() >= limite)
            break;
    }
    return iguais.isEmpty() ? comecam : iguais;
}

int ListaPessoas::linhaDoCodigo(const QString &codigo) const
{
    return m_linhas ? m_linhas->porCodigo.value(codigo, -1) : -1;
}

int ListaPessoas::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : tamanho();
}

QVariant ListaPessoas::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= tamanho())
        return QVariant();
    // The box shows and edits the name only; code, street and state are read through pessoa().
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return pessoa(index.row()).nome;
    return QVariant();
}

} // namespace trevalia
