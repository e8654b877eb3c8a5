/*
 * Fills the customer register of a generated store. It first writes the customer-type, region and
 * municipality lookup rows. It then walks the given range of customer codes, updating each one's
 * Cliente, Endereco and Pessoa rows, turning about one in five into a company and adding one or
 * two phones. Instrucao wraps one prepared statement whose positional binds are chained and run
 * once per row, and Sorteio is a seeded generator whose draws, taken in a fixed order, give the
 * same rows for the same seed. Most writes are updates keyed by cdPessoa, so the customers'
 * Cliente, Endereco, Pessoa and P_Fisica rows must already exist.
 */
#include "tools/store/LojaCadastro.h"

#include "data/DbError.h"
#include "tools/store/Loja.h"

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

namespace trevalia::loja {

namespace {

// One prepared insert or update, bound by position and run once per row.
class Instrucao
{
public:
    // A failed prepare throws DbError with SQLite's message, so an Instrucao that was built always
    // holds a prepared statement.
    Instrucao(sqlite3 *db, const char *sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            throw data::DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // Copying is deleted so the statement has one owner; it is finalized on every exit, including
    // when executa throws in the middle of a loop.
    ~Instrucao() { sqlite3_finalize(m_stmt); }
    Instrucao(const Instrucao &) = delete;
    Instrucao &operator=(const Instrucao &) = delete;

    Instrucao &i(qint64 v)
    {
        // Parameters are numbered from 1 in call order; m_n counts them until executa resets it.
        sqlite3_bind_int64(m_stmt, ++m_n, v);
        return *this;
    }
    Instrucao &t(const QByteArray &v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries built inside the call chain
        // may be destroyed before executa runs.
        sqlite3_bind_text(m_stmt, ++m_n, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    void executa()
    {
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            throw data::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        // Resetting and clearing the bindings lets the next row start again at parameter 1 with
        // nothing left over from this one.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_n = 0;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    int m_n = 0;
};

class Sorteio
{
public:
    // The state starts as the seed XOR a fixed constant, and proximo advances it by a fixed step
    // and mixes the result, so equal seeds give equal sequences.
    explicit Sorteio(std::uint64_t semente) : m_estado(semente ^ 0x5ca1ab1e0ddba11ULL) {}
    std::uint64_t proximo()
    {
        std::uint64_t z = (m_estado += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Reduces a draw to 0 .. n-1 by remainder, so n must be positive; ate(5) == 0 is the
    // one-in-five test used below.
    int ate(int n) { return int(proximo() % std::uint64_t(n)); }
    // Returns one element of a fixed array whose size N comes from its type, e.g. one of the 12
    // bairros.
    template <std::size_t N> const auto &um(const auto(&lista)[N]) { return lista[ate(int(N))]; }

private:
    std::uint64_t m_estado;
};

struct Cidade
{
    int codigo;
    const char *nome;
    const char *uf;
    const char *cep;
};
const Cidade kCidades[] = {
    {2800308, "ARACAJU", "SE", "49000000"},
    {2804805, "NOSSA SENHORA DO SOCORRO", "SE", "49160000"},
    {2803500, "LAGARTO", "SE", "49400000"},
    {2802908, "ITABAIANA", "SE", "49500000"},
    {2802106, "ESTÂNCIA", "SE", "49200000"},
    {2927408, "SALVADOR", "BA", "40000000"},
    {2910800, "FEIRA DE SANTANA", "BA", "44000000"},
    {2704302, "MACEIÓ", "AL", "57000000"},
    {2611606, "RECIFE", "PE", "50000000"},
    {3550308, "SÃO PAULO", "SP", "01000000"},
};
// Cities are far from even: most customers live in the store's own.
const int kPesoCidades[] = {50, 12, 8, 8, 5, 6, 3, 3, 3, 2};

const char *const kTipos[] = {"VAREJO", "ATACADO", "ÓRGÃO PÚBLICO", "CONSTRUTORA", "REVENDA"};
const char *const kRegioes[] = {"CENTRO",         "ZONA NORTE", "ZONA SUL",      "ZONA OESTE",
                                "GRANDE ARACAJU", "INTERIOR",   "OUTROS ESTADOS"};
const char *const kBairros[] = {
    "CENTRO", "SIQUEIRA CAMPOS", "SALGADO FILHO", "TREZE DE JULHO", "JARDINS",    "GRAGERU",
    "LUZIA",  "INDUSTRIAL",      "SANTOS DUMONT", "INÁCIO BARBOSA", "FAROLÂNDIA", "ATALAIA"};
const char *const kRamos[] = {"MATERIAIS",     "CONSTRUTORA", "COMERCIAL",  "MERCADINHO",
                              "DISTRIBUIDORA", "ELÉTRICA",    "HIDRÁULICA", "SERRALHERIA"};
const char *const kLugares[] = {"SERGIPE",     "NORDESTE",  "ARACAJU", "BOA VISTA", "SÃO JOSÉ",
                                "SANTA LUZIA", "PROGRESSO", "UNIÃO",   "ATLÂNTICO", "ESTRELA"};
const char *const kSufixos[] = {"LTDA", "ME", "EIRELI", "EPP", "S/A"};
const char *const kTiposTelefone[] = {"CELULAR", "FIXO", "COMERCIAL", "RECADO"};

// Wraps the literal's bytes unchanged, so the accented names reach SQLite in the encoding the
// source file was saved in.
QByteArray utf8(const char *s)
{
    return QByteArray(s);
}

} // namespace

void geraCadastroDeClientes(sqlite3 *db, int primeiroCliente, int clientes, std::uint64_t semente)
{
    // One generator serves the whole function. C++17 evaluates a chained call's object before its
    // arguments, so the draws run left to right, and moving any draw changes every row after it.
    Sorteio s(semente);
    {
        // Lookup codes are 1-based positions in the arrays, so customer type 1 is VAREJO and
        // region 6 is INTERIOR. These statements are finalized when the block ends.
        Instrucao tipo(db, "INSERT INTO TpCliente (cdCodigo, nmTipo) VALUES (?,?)");
        int cd = 0;
        for (const char *t : kTipos)
            tipo.i(++cd).t(utf8(t)).executa();
        Instrucao regiao(db, "INSERT INTO Regiao (cdRegiao, dsRegiao) VALUES (?,?)");
        cd = 0;
        for (const char *r : kRegioes)
            regiao.i(++cd).t(utf8(r)).executa();
        Instrucao municipio(
            db, "INSERT INTO Municipio (cdMunicipio, dsMunicipio, dsUf) VALUES (?,?,?)");
        for (const Cidade &c : kCidades)
            municipio.i(c.codigo).t(utf8(c.nome)).t(utf8(c.uf)).executa();
    }

    // The weights add up to 100, so the weighted pick draws from 0 .. 99.
    int somaPesos = 0;
    for (int p : kPesoCidades)
        somaPesos += p;

    Instrucao cliente(db, "UPDATE Cliente SET cdCodigo = ?, cdRegiao = ?, nrDiaVenc = ?, "
                          "dsPublicoPrivado = ?, DSISENTO = ?, dsVista = 'N', dsPreVenda = '' "
                          "WHERE cdPessoa = ?");
    Instrucao endereco(db, "UPDATE Endereco SET dsBairro = ?, dsCidade = ?, cdMunicipio = ?, "
                           "dsUf = ?, dsCep = ? WHERE cdPessoa = ?");
    Instrucao empresa(db, "UPDATE Pessoa SET nmPessoa = ?, Existir = 'J', dsEmail = ? "
                          "WHERE cdPessoa = ?");
    Instrucao pessoa(db, "UPDATE Pessoa SET dsEmail = ?, dsTipoRecebimento = ? WHERE cdPessoa = ?");
    Instrucao semFisica(db, "DELETE FROM P_Fisica WHERE cdPessoa = ?");
    Instrucao juridica(db, "INSERT INTO P_Juridica (cdPessoa, CGC, dsInscricaoEstadual, nmRazao, "
                           "nmContato, dsTelefContato, dsRamalContato) VALUES (?,?,?,?,?,?,?)");
    Instrucao nascimento(db, "UPDATE P_Fisica SET dtNascimento = ?, dsNaturalidade = ? "
                             "WHERE cdPessoa = ?");
    Instrucao telefone(db, "INSERT INTO Telefone (cdTelefone, cdPessoa, nmTelefone, dsRamal, "
                           "dsTelefone) VALUES (?,?,?,?,?)");
    qint64 cdTelefone = 0;
    for (int k = 0; k < clientes; ++k) {
        const int cd = primeiroCliente + k;
        int sorteio = s.ate(somaPesos), c = 0;
        // Subtracts weights until the remainder fits. A draw of 65 drops 50, then 12, and stops at
        // index 2, LAGARTO, with 3 left.
        while (sorteio >= kPesoCidades[c])
            sorteio -= kPesoCidades[c++];
        const Cidade &cidade = kCidades[c];
        // Cities outside SE get region 7 and SE cities past the first two get 6. ARACAJU and NOSSA
        // SENHORA DO SOCORRO get a random region from 1 .. 5.
        const int regiao = QByteArray(cidade.uf) != "SE" ? 7 : c > 1 ? 6 : 1 + s.ate(5);
        const bool juridica_ = s.ate(5) == 0;
        // Companies get types 2 .. 5; a person is VAREJO nine times in ten and ATACADO otherwise.
        const int tipo = juridica_ ? 2 + s.ate(4) : (s.ate(10) ? 1 : 2);
        cliente.i(tipo)
            .i(regiao)
            .i(5 * (1 + s.ate(6)))
            .t(s.ate(4) ? "I" : QByteArray::number(2 + s.ate(3)))
            .t(tipo == 3 ? "1" : "0")
            .i(cd)
            .executa();
        endereco.t(utf8(s.um(kBairros)))
            .t(utf8(cidade.nome))
            .i(cidade.codigo)
            .t(utf8(cidade.uf))
            .t(utf8(cidade.cep))
            .i(cd)
            .executa();
        const QByteArray ddd = QByteArray(cidade.uf) == "SE"   ? "79"
                               : QByteArray(cidade.uf) == "BA" ? "71"
                               : QByteArray(cidade.uf) == "AL" ? "82"
                               : QByteArray(cidade.uf) == "PE" ? "81"
                                                               : "11";
        auto numeroFone = [&] {
            // Area code, then a 9 or a 3, then eight digits from 10000000 .. 99999998, e.g. 79 9
            // 12345678.
            return ddd + (s.ate(2) ? "9" : "3") + QByteArray::number(10000000 + s.ate(89999999));
        };
        const QByteArray fone = numeroFone();
        // A company's Pessoa row is renamed and marked J, and its P_Fisica row is deleted in
        // favour of a P_Juridica row. That row reuses the first phone as the contact phone.
        if (juridica_) {
            const QByteArray nome = QByteArray(s.um(kRamos)) + ' ' + s.um(kLugares) + ' ' +
                                    s.um(kSufixos) + ' ' + QByteArray::number(cd);
            // Eight random digits plus 0001 make the 12-digit base that digitosCnpj completes with
            // its check digits.
            const QByteArray cnpj =
                digitosCnpj(QString::number(10000000 + s.ate(89999999)) + QStringLiteral("0001"))
                    .toLatin1();
            empresa.t(nome)
                .t(QByteArray("contato") + QByteArray::number(cd) + "@empresa.com.br")
                .i(cd)
                .executa();
            semFisica.i(cd).executa();
            juridica.i(cd)
                .t(cnpj)
                .t(QByteArray::number(270000000 + s.ate(9999999)))
                .t(nome + " COMERCIO")
                .t("SETOR DE COMPRAS")
                .t(fone)
                .t(QByteArray::number(s.ate(90) + 10))
                .executa();
        } else {
            pessoa.t(QByteArray("cliente") + QByteArray::number(cd) + "@email.com.br")
                .t(s.ate(3) ? "DINHEIRO" : "CARTAO")
                .i(cd)
                .executa();
            // Birth years run from 1940 to 2004 and days stop at 28, so every month gives a valid
            // date.
            nascimento
                .t(QByteArray::number(1940 + s.ate(65)) + '-' +
                   QByteArray::number(1 + s.ate(12)).rightJustified(2, '0') + '-' +
                   QByteArray::number(1 + s.ate(28)).rightJustified(2, '0'))
                .t(QByteArray("APELIDO ") + QByteArray::number(cd))
                .i(cd)
                .executa();
        }
        // The first phone is the one already drawn. cdTelefone counts from 1 in each call and
        // keeps counting across customers.
        const int fones = 1 + s.ate(2);
        for (int f = 0; f < fones; ++f)
            telefone.i(++cdTelefone)
                .i(cd)
                .t(f == 0 ? fone : numeroFone())
                .t(s.ate(4) ? QByteArray() : QByteArray::number(100 + s.ate(900)))
                .t(utf8(s.um(kTiposTelefone)))
                .executa();
    }
}

} // namespace trevalia::loja
