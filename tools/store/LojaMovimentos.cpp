/*
 * Adds the movements that hang from the sales already in a generated store. These are returns and
 * other sale-linked entries for about 21 sales in 100, supplier purchases, purchase orders,
 * customer equipment and service calls. It first reads every sale with its items into memory and
 * looks up the highest product code, the supplier code range and the highest item code. It then
 * writes every new Lancto and IteLcto pair through the one grava closure. Comando wraps a prepared
 * statement for both positional binding and row reading, and binds a null QByteArray as SQL NULL.
 * All draws come from one mt19937_64 in a fixed order, so the same store and seed give the same
 * rows.
 */
#include "tools/store/LojaMovimentos.h"

#include "data/DbError.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace trevalia::loja {

namespace {

class Comando
{
public:
    Comando(sqlite3 *db, const char *sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            throw data::DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~Comando() { sqlite3_finalize(m_stmt); }
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;

    Comando &i(qint64 v)
    {
        sqlite3_bind_int64(m_stmt, ++m_n, v);
        return *this;
    }
    Comando &f(double v)
    {
        sqlite3_bind_double(m_stmt, ++m_n, v);
        return *this;
    }
    Comando &t(const QByteArray &v)
    {
        // A null QByteArray, such as QByteArray(), binds SQL NULL; an empty but non-null one binds
        // an empty string.
        if (v.isNull())
            sqlite3_bind_null(m_stmt, ++m_n);
        else
            sqlite3_bind_text(m_stmt, ++m_n, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    void executa()
    {
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            throw data::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        // Reset keeps the old bindings, so each use binds every parameter again, as every chain
        // here does.
        sqlite3_reset(m_stmt);
        m_n = 0;
    }
    bool linha()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw data::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        return false;
    }
    QByteArray texto(int c) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c));
        // SQL NULL gives a null QByteArray; otherwise the bytes are copied, since SQLite's pointer
        // only lasts until the next step.
        return p ? QByteArray(p, sqlite3_column_bytes(m_stmt, c)) : QByteArray();
    }
    qint64 inteiro(int c) const { return sqlite3_column_int64(m_stmt, c); }
    double real(int c) const { return sqlite3_column_double(m_stmt, c); }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    int m_n = 0;
};

struct Item
{
    qint64 produto;
    double qtd, unitario, bruto;
};

struct Venda
{
    QByteArray numero;
    qint64 cliente, vendedor;
    QDate data;
    std::vector<Item> itens;
};

QByteArray iso(const QDate &d)
{
    return d.toString(Qt::ISODate).toLatin1();
}

// One letter and the count padded to six digits, e.g. numero('Q', 7) gives Q000007. Counts past
// 999999 grow to seven digits instead of being cut.
QByteArray numero(char prefixo, qint64 n)
{
    return prefixo + QByteArray::number(n).rightJustified(6, '0');
}

} // namespace

void gravaMovimentosGerados(sqlite3 *db, std::uint64_t semente)
{
    // ate returns 0 .. n-1, and 0 for n <= 0, so the empty product and supplier cases never take a
    // remainder by zero.
    std::mt19937_64 g(semente * 7919 + 17);
    const auto ate = [&g](int n) {
        return n > 0 ? int(g() % std::uint64_t(n)) : 0;
    };

    // The sales and their items, as the sales generator wrote them.
    std::vector<Venda> vendas;
    {
        // Items join their sale on number, customer and status, and the ordering makes each sale's
        // rows arrive together in item order.
        Comando q(db, "SELECT L.dsLancamento, L.cdPessoa, L.cdComissao, L.dtEmissao, I.cdProduto, "
                      "I.nrQtd, I.vlUnitario, I.vlUnitario_Bruto FROM Lancto L JOIN IteLcto I ON "
                      "I.dsLancamento = L.dsLancamento AND I.cdPessoa = L.cdPessoa AND I.dsStatus "
                      "= L.dsStatus WHERE L.dsStatus IN ('E','X','F') ORDER BY L.dsLancamento, "
                      "L.cdPessoa, I.cdIteLcto");
        while (q.linha()) {
            const QByteArray n = q.texto(0);
            const qint64 cliente = q.inteiro(1);
            // A new Venda starts whenever the number or customer changes, so each one has at least
            // one item, which front() below relies on. The date keeps only the first 10
            // characters, the ISO day.
            if (vendas.empty() || vendas.back().numero != n || vendas.back().cliente != cliente)
                vendas.push_back(
                    {n,
                     cliente,
                     q.inteiro(2),
                     QDate::fromString(QString::fromLatin1(q.texto(3).left(10)), Qt::ISODate),
                     {}});
            vendas.back().itens.push_back({q.inteiro(4), q.real(5), q.real(6), q.real(7)});
        }
    }
    qint64 produtos = 0, fornecedorMin = 0, fornecedorMax = -1;
    {
        // MAX over no rows is NULL and reads as 0, which skips the purchases and orders below.
        Comando q(db, "SELECT MAX(cdProduto) FROM Produto");
        if (q.linha())
            produtos = q.inteiro(0);
        // Suppliers are the Pessoa rows with Ser = 'F'; with none, both values read as 0 and
        // fornecedor returns 0.
        Comando f(db, "SELECT MIN(cdPessoa), MAX(cdPessoa) FROM Pessoa WHERE Ser = 'F'");
        if (f.linha()) {
            fornecedorMin = f.inteiro(0);
            fornecedorMax = f.inteiro(1);
        }
    }
    const auto fornecedor = [&] {
        // Draws a code between MIN and MAX, e.g. a range of 40 .. 59 gives 40 + ate(20).
        return fornecedorMax >= fornecedorMin && fornecedorMax > 0
                   ? fornecedorMin + ate(int(fornecedorMax - fornecedorMin + 1))
                   : 0;
    };

    Comando lancto(db, "INSERT INTO Lancto (dsLancamento, cdPessoa, dsStatus, cdTipo, dtEmissao, "
                       "Dt_Efefiva_E_S, nrParcelas, vlValor, vlvalorProd, vlDesconto, dsUf, "
                       "cdComissao, dsCFOP, AIDF, dsLancamento_1, dsObs) VALUES "
                       "(?,?,?,?,?,?,1,?,?,0,'SE',?,?,?,?,?)");
    Comando item(db, "INSERT INTO IteLcto (dsLancamento, cdPessoa, dsStatus, cdIteLcto, "
                     "cdProduto, nrNumeroItem, nrQtd, vlUnitario, vlUnitario_Desc, "
                     "vlUnitario_Bruto, nrValorDesconto, nrAliquotaIpi, nrAliquotaIcms) VALUES "
                     "(?,?,?,?,?,?,?,?,?,?,0,?,?)");
    qint64 cdItem = 0;
    {
        // New item codes continue from the highest existing one so they don't collide with the
        // sales' items.
        Comando m(db, "SELECT MAX(cdIteLcto) FROM IteLcto");
        if (m.linha())
            cdItem = m.inteiro(0);
    }
    const auto grava = [&](const QByteArray &num, qint64 pessoa, const char *status, int tipo,
                           const QDate &dia, qint64 vendedor, const QByteArray &cfop,
                           const QByteArray &venda, const std::vector<Item> &itens, double ipi) {
        // E.g. 2 units at 10.00 with a gross price of 12.00 give vlValor 20 and vlvalorProd 24.
        double total = 0, bruto = 0;
        for (const Item &i : itens) {
            total += i.qtd * i.unitario;
            bruto += i.qtd * i.bruto;
        }
        // Both dates take the same day. cfop and venda bind NULL when given QByteArray(), and
        // dsObs is always NULL.
        lancto.t(num)
            .i(pessoa)
            .t(status)
            .i(tipo)
            .t(iso(dia))
            .t(iso(dia))
            .f(total)
            .f(bruto)
            .i(vendedor)
            .t(cfop)
            .t(QByteArray("0.00"))
            .t(venda)
            .t(QByteArray())
            .executa();
        // nrNumeroItem restarts at 1 for each entry while cdIteLcto keeps counting across entries.
        // The discounted price equals the unit price, and ICMS is fixed at 18.
        int n = 0;
        for (const Item &i : itens)
            item.t(num)
                .i(pessoa)
                .t(status)
                .i(++cdItem)
                .i(i.produto)
                .i(++n)
                .f(i.qtd)
                .f(i.unitario)
                .f(i.unitario)
                .f(i.bruto)
                .f(ipi)
                .f(18)
                .executa();
    };

    // Returns, warranty and scrap hang from the sales; warranty and scrap take their own
    // numbers, as the workstation issues them.
    qint64 sequencia = 0;
    // sequencia is shared by Q, K, H and M, so a number is never reused across letters, e.g.
    // Q000001 may be followed by K000002.
    for (const Venda &v : vendas) {
        // 0 .. 9 makes a return, 10 .. 13 Q, 14 .. 16 K, 17 .. 18 H and 19 .. 20 an M entry to a
        // supplier; 21 .. 99 adds nothing.
        const int sorte = ate(100);
        if (sorte >= 21)
            continue;
        const Item &primeiro = v.itens.front();
        // Each entry carries one unit of the sale's first product at that item's net and gross
        // prices.
        const std::vector<Item> um = {{primeiro.produto, 1, primeiro.unitario, primeiro.bruto}};
        // Entries fall 0 .. 19 days after the sale, and K adds up to 9 more.
        const QDate dia = v.data.addDays(ate(20));
        // A return reuses the sale's number and customer under status G and also names the sale in
        // dsLancamento_1.
        if (sorte < 10) // a customer return of the sale, a tenth of them with the return CFOP
            grava(v.numero, v.cliente, "G", 14, dia, v.vendedor,
                  ate(10) == 0 ? QByteArray("1202") : QByteArray(), v.numero, um, 0);
        else if (sorte < 14)
            grava(numero('Q', ++sequencia), v.cliente, "Q", 23, dia, v.vendedor, QByteArray(),
                  v.numero, um, 0);
        else if (sorte < 17)
            grava(numero('K', ++sequencia), v.cliente, "K", 10, dia.addDays(ate(10)), v.vendedor,
                  QByteArray(), v.numero, um, 0);
        else if (sorte < 19)
            grava(numero('H', ++sequencia), v.cliente, "H", 7, dia, v.vendedor, QByteArray(),
                  QByteArray(), um, 0);
        else
            grava(numero('M', ++sequencia), fornecedor(), "M", 12, dia, v.vendedor, QByteArray(),
                  QByteArray(), um, 0);
    }

    // Purchases from suppliers over the two years before the last sale, for the purchase
    // picker: a fifth as many as the sales, up to five products each.
    const int compras = int(vendas.size() / 5);
    // E.g. 1000 sales give 200 purchases. Each has 1 .. 5 items of products 1 .. MAX, with 1 .. 48
    // units at 1.00 .. 500.99 and IPI 0, 5, 10 or 15, dated up to 729 days before a fixed day.
    for (int c = 1; c <= compras && produtos > 0; ++c) {
        std::vector<Item> itens;
        const int n = 1 + ate(5);
        for (int k = 0; k < n; ++k) {
            const double preco = 1 + ate(50000) / 100.0;
            itens.push_back({1 + ate(int(produtos)), double(1 + ate(48)), preco, preco});
        }
        grava(numero('C', c), fornecedor(), "C", 1, QDate(2024, 1, 1).addDays(-ate(730)), 0,
              QByteArray("1102"), QByteArray(), itens, double(ate(4) * 5));
    }

    // Purchase orders: one for every fifty sales.
    Comando pedido(db, "INSERT INTO PedidoCompra (nrLancto, cdPessoa, dtEmissao, dtChegada, "
                       "dsFormaPgto, cdPessoa_1, ds_Frete, cdTransp, nrDesconto, dsObs) VALUES "
                       "(?,?,?,?,'BOLETO 28 DIAS',1,'CIF',0,0,NULL)");
    Comando itemPedido(db, "INSERT INTO ItePedComp (nrLancto, cdProduto, NrQtd, vlUnitario, "
                           "nrIcms, nrFrete, nrIpi, dsReferForn, nrQtdChegada) VALUES "
                           "(?,?,?,?,12,0,?,?,0)");
    // 1000 sales give 20 orders numbered from 1, each arriving 7 .. 36 days after issue. Items
    // take 1 .. 100 units at 1.00 .. 300.99 with IPI 0, 5 or 10.
    const int pedidos = int(vendas.size() / 50);
    for (int p = 1; p <= pedidos && produtos > 0; ++p) {
        const QDate dia = QDate(2024, 1, 1).addDays(-ate(365));
        pedido.i(p).i(fornecedor()).t(iso(dia)).t(iso(dia.addDays(7 + ate(30)))).executa();
        const int n = 1 + ate(5);
        for (int k = 0; k < n; ++k)
            itemPedido.i(p)
                .i(1 + ate(int(produtos)))
                .f(double(1 + ate(100)))
                .f(1 + ate(30000) / 100.0)
                .f(double(ate(3) * 5))
                .t(QByteArray("REF-") + QByteArray::number(ate(100000)))
                .executa();
    }

    // Equipment of one customer in twenty, and up to two service calls for each.
    std::vector<qint64> clientes;
    {
        Comando q(db, "SELECT cdPessoa FROM Pessoa WHERE Ser = 'C' ORDER BY cdPessoa");
        while (q.linha())
            clientes.push_back(q.inteiro(0));
    }
    static const char *const modelos[] = {"BOMBA DAGUA 1CV", "COMPRESSOR 50L", "GERADOR 5KVA",
                                          "BETONEIRA 400L", "FURADEIRA DE BANCADA"};
    Comando objeto(db, "INSERT INTO Objeto (nrObjeto, dsModelo, cdPessoa) VALUES (?,?,?)");
    Comando chamado(db, "INSERT INTO Chamado (cdChamado, dsStatus, dsTipo, dtData, hrmarcada, "
                        "dsCausa, dsContato, cdPessoa, cdPessoa_1) VALUES (?,?,?,?,?,?,?,?,?)");
    qint64 nrObjeto = 0, cdChamado = 0;
    // Takes the customers at positions 0, 20, 40 .. in code order, so 45 customers give 3 objects.
    // Each gets 0 .. 2 calls, the first a preventive visit, booked on the hour from 08:00 to
    // 17:00.
    for (std::size_t k = 0; k < clientes.size(); k += 20) {
        const qint64 cliente = clientes[k];
        objeto.i(++nrObjeto).t(modelos[ate(5)]).i(cliente).executa();
        const int n = ate(3);
        for (int c = 0; c < n; ++c)
            chamado.i(++cdChamado)
                .t(ate(2) ? "F" : "A")
                .t(ate(2) ? "P" : "C")
                .t(iso(QDate(2024, 1, 1).addDays(-ate(365))))
                .t(QByteArray::number(8 + ate(10)).rightJustified(2, '0') + ":00")
                .t(c == 0 ? "VISITA PREVENTIVA" : "NAO LIGA")
                .t("RESPONSAVEL NO LOCAL")
                .i(cliente)
                .i(1 + ate(20))
                .executa();
    }
}

} // namespace trevalia::loja
