/*
 * Holds a list as its ordered keys (code and half) and reads the full rows by key, a batch of
 * kLoteChaves positions at a time, only when the grid or the cursor needs them. abre reads either
 * all the keys or a first screen of them; in the second case a timer calls terminaLeitura to read
 * the rest, and the generation counter bumped by fecha makes a timer left over from an older list
 * do nothing. linha serves a row from the cache or calls carregaLote, which spreads each row it
 * reads over every position holding that code and half. value and the as* accessors read the
 * cursor's row, and data formats the cells for the grid.
 */
#include "customers/ConsultaLista.h"

#include "common/ErroPadrao.h"
#include "data/DbError.h"
#include "data/Query.h"

#include <QTimer>

#include <QLocale>

namespace trevalia {

namespace {
// Upper bound on cached rows: 64 batches of kLoteChaves rows, 4096 with kLoteChaves at 64. Past it
// carregaLote drops the whole cache before reading.
constexpr int kMaximoEmMemoria = 64 * kLoteChaves;

// Packs the code into the upper bits and the half into the lowest bit, so a juridical and a
// physical customer with the same code stay apart. Example: code 5 with half 1 gives 11, and with
// half 0 gives 10. The code is cut to 32 bits first.
quint64 chaveComposta(qint64 codigo, qint64 metade)
{
    return (quint64(quint32(codigo)) << 1) | quint64(metade & 1);
}
} // namespace

ConsultaLista::ConsultaLista(data::Connection &conexao, QObject *parent)
    : QAbstractTableModel(parent), m_conexao(conexao)
{
}

void ConsultaLista::defineColunas(const QList<ColunaGrade> &colunas)
{
    beginResetModel();
    m_colunas = colunas;
    endResetModel();
}

void ConsultaLista::defineFormato(const QString &campo, const QString &formato)
{
    m_formatos.insert(campo, formato);
}

void ConsultaLista::fecha()
{
    beginResetModel();
    // Bumping the generation is what makes the timer armed in abre skip terminaLeitura for a list
    // that has been replaced.
    ++m_geracao; // a reading still to come belongs to the list that is gone
    m_pendente = {};
    m_chaves.clear();
    m_cache.clear();
    m_lotesLidos.clear();
    m_aberta = false;
    m_atual = -1;
    endResetModel();
}

// A missing Metade column gives half 0 for every key.
std::vector<ConsultaLista::Chave> ConsultaLista::leChaves(data::Connection &c,
                                                          const ComandoSql &cmd)
{
    data::Query q(c);
    preparaComando(q, cmd);
    q.open();
    const data::ResultData &r = q.data();
    const int cCodigo = r.columnIndex(QStringLiteral("Código"));
    const int cMetade = r.columnIndex(QStringLiteral("Metade"));
    std::vector<Chave> chaves;
    chaves.reserve(size_t(r.rowCount()));
    for (int i = 0; i < r.rowCount(); ++i)
        chaves.push_back({int(data::Dataset::toInteger(r.cell(i, cCodigo))),
                          cMetade < 0 ? 0 : int(data::Dataset::toInteger(r.cell(i, cMetade)))});
    return chaves;
}

void ConsultaLista::abre(const ComandoSql &chaves, const ComandoSql &primeiraTela, int linhasDaTela)
{
    // An empty statement means there is no first screen, so the key statement is read whole.
    abre(chaves, primeiraTela.sql.isEmpty() ? QList<ComandoSql>{} : QList<ComandoSql>{primeiraTela},
         linhasDaTela);
}

void ConsultaLista::abre(const ComandoSql &chaves, const QList<ComandoSql> &primeirasTelas,
                         int linhasDaTela)
{
    // Closing first means a failure in leChaves leaves the list closed and empty.
    fecha();
    std::vector<Chave> lidas;
    bool parcial = false;
    if (!primeirasTelas.isEmpty() && linhasDaTela > 0) {
        for (const ComandoSql &tela : primeirasTelas) {
            lidas = leChaves(m_conexao, tela);
            // A way that returns fewer keys than the screen holds lets the loop go on. If none
            // fills it, the last one's keys are the whole list: with linhasDaTela 30 and 12 keys
            // returned, those 12 are final.
            parcial = int(lidas.size()) >= linhasDaTela;
            if (parcial)
                break;
        }
    } else {
        lidas = leChaves(m_conexao, chaves);
    }
    beginResetModel();
    m_chaves = std::move(lidas);
    m_aberta = true;
    m_atual = m_chaves.empty() ? -1 : 0;
    endResetModel();
    emit cursorMudou(m_atual);
    if (!parcial) {
        emit listaCompleta();
        return;
    }
    // A non-empty pending statement keeps completa() false until terminaLeitura runs.
    m_pendente = chaves;
    const int geracao = m_geracao;
    // After the first screen is drawn; a new search before that replaces this one.
    QTimer::singleShot(1, this, [this, geracao] {
        if (geracao == m_geracao && !completa())
            protegido([this] { terminaLeitura(); });
    });
}

void ConsultaLista::terminaLeitura()
{
    if (completa())
        return;
    const ComandoSql cmd = m_pendente;
    std::vector<Chave> todas;
    try {
        todas = leChaves(m_conexao, cmd);
    } catch (...) {
        fecha();
        throw;
    }
    // Cleared before localiza is called below, so the terminaLeitura inside it returns at once
    // instead of reading again.
    m_pendente = {};
    const int antes = recordCount();
    const int codigoAtual = codigo(m_atual);
    // Example: 30 first-screen keys and 5000 in all inserts rows 30 to 4999. A list no longer than
    // the first screen resets the model instead.
    if (int(todas.size()) > antes) {
        beginInsertRows({}, antes, int(todas.size()) - 1);
        m_chaves = std::move(todas);
        endInsertRows();
    } else {
        beginResetModel();
        m_chaves = std::move(todas);
        m_cache.clear();
        m_lotesLidos.clear();
        endResetModel();
    }
    // Rows with equal sort values may come in another order the second time.
    if (antes > 0)
        emit dataChanged(index(0, 0), index(qMin(antes, recordCount()) - 1, columnCount() - 1));
    // Positions may now belong to other keys, so every cached row and batch mark is dropped.
    m_cache.clear();
    m_lotesLidos.clear();
    // Keeps the cursor on the same customer when the full read moved it to another position.
    if (m_atual >= 0 && codigo(m_atual) != codigoAtual)
        localiza(codigoAtual);
    emit listaCompleta();
}

void ConsultaLista::setRecNo(int linha)
{
    if (m_chaves.empty())
        return;
    // Clamped: with 10 rows, setRecNo(15) lands on row 9, and no signal is sent when the row does
    // not change.
    linha = qBound(0, linha, recordCount() - 1);
    if (linha == m_atual)
        return;
    m_atual = linha;
    emit cursorMudou(m_atual);
}

bool ConsultaLista::localiza(int codigo)
{
    // The whole key list has to be read first, or codes past the first screen would not be found.
    // The scan is linear and takes the first match.
    terminaLeitura();
    for (int i = 0; i < recordCount(); ++i)
        if (m_chaves[size_t(i)].codigo == codigo) {
            setRecNo(i);
            return true;
        }
    return false;
}

int ConsultaLista::codigo(int linha) const
{
    // Answers 0 for a position outside the list, including -1 on an empty list.
    return linha >= 0 && linha < recordCount() ? m_chaves[size_t(linha)].codigo : 0;
}

void ConsultaLista::carregaLote(int lote) const
{
    if (m_cache.size() > kMaximoEmMemoria) {
        m_cache.clear();
        m_lotesLidos.clear();
    }
    // Batch 2 covers positions 128 to 191; the last batch stops at the list's end.
    const int inicio = lote * kLoteChaves;
    const int fim = qMin(recordCount(), inicio + kLoteChaves);
    QList<int> codigos;
    QHash<quint64, QList<int>> posicoes;
    for (int i = inicio; i < fim; ++i) {
        const Chave &c = m_chaves[size_t(i)];
        // A code is sent once even when both halves hold it. posicoes keeps every position of each
        // code and half.
        if (!codigos.contains(c.codigo))
            codigos << c.codigo;
        posicoes[chaveComposta(c.codigo, c.metade)] << i;
    }
    // Marked first: a batch that fails is not read again on every repaint.
    m_lotesLidos.insert(lote, true);
    // Without a row builder the batch is still marked read and nothing is cached.
    if (codigos.isEmpty() || !m_linhas)
        return;
    const ComandoSql cmd = m_linhas(codigos);
    data::Query q(m_conexao);
    preparaComando(q, cmd);
    q.open();
    const data::ResultData &r = q.data();
    // Column names and their case-folded indices are taken from the first batch read and kept
    // afterwards.
    if (m_nomes.isEmpty()) {
        m_nomes = r.columns();
        for (int c = 0; c < m_nomes.size(); ++c)
            m_indices.insert(m_nomes[c].toCaseFolded(), c);
    }
    const int cCodigo = r.columnIndex(QStringLiteral("Código"));
    const int cMetade = r.columnIndex(QStringLiteral("Metade"));
    for (int i = 0; i < r.rowCount(); ++i) {
        const auto k = chaveComposta(data::Dataset::toInteger(r.cell(i, cCodigo)),
                                     data::Dataset::toInteger(r.cell(i, cMetade)));
        std::vector<QVariant> linha;
        linha.reserve(size_t(r.columnCount()));
        for (int c = 0; c < r.columnCount(); ++c)
            linha.push_back(r.cell(i, c));
        for (int pos : posicoes.value(k))
            m_cache.insert(pos, linha);
    }
}

const std::vector<QVariant> *ConsultaLista::linhaNaGrade(int i) const
{
    // Painting cannot report an error: the rows that failed show empty, and the error reaches
    // the user once the grid is drawn.
    try {
        return linha(i);
    } catch (const data::DbError &e) {
        const QString texto = e.message();
        // A zero-delay timer shows the error after painting ends.
        QTimer::singleShot(0, [texto] { mostraErroPadrao(texto); });
    } catch (const std::exception &e) {
        const QString texto = QString::fromUtf8(e.what());
        QTimer::singleShot(0, [texto] { mostraErroPadrao(texto); });
    }
    return nullptr;
}

const std::vector<QVariant> *ConsultaLista::linha(int i) const
{
    if (i < 0 || i >= recordCount())
        return nullptr;
    auto it = m_cache.constFind(i);
    if (it == m_cache.constEnd()) {
        const int lote = i / kLoteChaves;
        // A batch already read and still cached that lacks the row means the store no longer
        // returns it; it is not read again.
        if (m_lotesLidos.contains(lote) && m_cache.size() <= kMaximoEmMemoria)
            return nullptr; // read, and the row is gone from the store since
        carregaLote(lote);
        it = m_cache.constFind(i);
        if (it == m_cache.constEnd())
            return nullptr;
    }
    return &*it;
}

int ConsultaLista::indiceDaColuna(const QString &campo) const
{
    // Case-insensitive; -1 before any batch is read or for an unknown name.
    return m_indices.value(campo.toCaseFolded(), -1);
}

QVariant ConsultaLista::value(const QString &campo) const
{
    // Goes through linha, not linhaNaGrade, so a read error here reaches the caller.
    const auto *l = linha(m_atual);
    const int c = indiceDaColuna(campo);
    return l && c >= 0 ? (*l)[size_t(c)] : QVariant();
}

QString ConsultaLista::asString(const QString &campo) const
{
    return data::Dataset::toText(value(campo));
}

double ConsultaLista::asFloat(const QString &campo) const
{
    return data::Dataset::toFloat(value(campo));
}

qint64 ConsultaLista::asInteger(const QString &campo) const
{
    return data::Dataset::toInteger(value(campo));
}

QDateTime ConsultaLista::asDateTime(const QString &campo) const
{
    return data::Dataset::toDateTime(value(campo));
}

bool ConsultaLista::isNull(const QString &campo) const
{
    const QVariant v = value(campo);
    // Also true when there is no current row or the column is unknown.
    return !v.isValid() || v.isNull();
}

int ConsultaLista::rowCount(const QModelIndex &parent) const
{
    // A flat table: child indexes have no rows.
    return parent.isValid() ? 0 : recordCount();
}

int ConsultaLista::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant ConsultaLista::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const auto *l = linhaNaGrade(index.row());
    const int c = l ? indiceDaColuna(m_colunas[index.column()].campo) : -1;
    if (c < 0)
        return {};
    const QVariant &v = (*l)[size_t(c)];
    if (v.isNull())
        return QString();
    const QString formato = m_formatos.value(m_colunas[index.column()].campo);
    // Brazilian grouping dots are removed: 1234.5 becomes "1.234,50" and then "1234,50".
    if (formato == QLatin1String("#0.00"))
        return QLocale(QLocale::Portuguese, QLocale::Brazil)
            .toString(data::Dataset::toFloat(v), 'f', 2)
            .remove(QLatin1Char('.'));
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        const QDateTime d = data::Dataset::toDateTime(v);
        // A value at midnight shows only its date.
        return d.time() == QTime(0, 0) ? d.date().toString(QStringLiteral("dd/MM/yyyy"))
                                       : d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    return data::Dataset::toText(v);
}

QVariant ConsultaLista::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return section >= 0 && section < m_colunas.size() ? m_colunas[section].titulo : QVariant();
    return {};
}

} // namespace trevalia
