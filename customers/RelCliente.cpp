/*
 * Builds the customer listing: carrega runs the customer query from a filter, reads phones and
 * seller names in bulk, and fills a DadosRelCliente with one row per customer plus the header
 * labels; relatorio then lays out an A4 landscape report whose detail fields read those rows by
 * name. mostraRelatorioCliente hands a finished report either to a replaceable presentation
 * function or to a new preview window. That function is process-wide state in one static, swapped
 * by defineApresentacaoRelCliente. Without a prior carrega, relatorio gets an empty source.
 */
#include "customers/RelCliente.h"

#include "data/Query.h"
#include "screens/VisualizaRelatorio.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>

namespace trevalia {

namespace {

// A function-local static: one presentation shared by every caller, empty until
// defineApresentacaoRelCliente sets one.
ApresentacaoRelCliente &apresentacaoAtual()
{
    static ApresentacaoRelCliente a;
    return a;
}

// Past this many customers the phones are read for the whole table at once: fewer, larger
// reads instead of one per batch of customers.
constexpr int kLotesDeTelefones = 4;

// Column names match without regard to case; -1 means absent, which texto turns into an empty
// string.
int coluna(const data::ResultData &r, const QString &nome)
{
    const QStringList &c = r.columns();
    for (int i = 0; i < c.size(); ++i)
        if (c[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString texto(const data::ResultData &r, int linha, int c)
{
    return c < 0 ? QString() : data::Dataset::toText(r.cell(linha, c)).trimmed();
}

} // namespace

// Returns, for each customer code with phones, its numbers ordered by phone code; customers
// without phones have no entry, so callers read it with value() to get an empty list.
QHash<qint64, QStringList> telefonesDosClientes(data::Connection &conexao,
                                                const QList<qint64> &clientes)
{
    QHash<qint64, QStringList> fones;
    if (clientes.isEmpty())
        return fones;
    // Read in any order and put in the order of the phone codes here: the whole table is read
    // faster without the server sorting it.
    QHash<qint64, QList<std::pair<qint64, QString>>> porCliente;
    // With a set given, only rows of the requested customers are kept, as the whole table was
    // read; with null every row is kept, the Where clause having chosen them already.
    auto le = [&](data::Query &q, const QSet<qint64> *quais) {
        q.open();
        const data::ResultData &r = q.data();
        const int cPessoa = coluna(r, QStringLiteral("cdPessoa"));
        const int cCodigo = coluna(r, QStringLiteral("cdTelefone"));
        const int cFone = coluna(r, QStringLiteral("Fone"));
        for (int i = 0; i < r.rowCount(); ++i) {
            const qint64 p = data::Dataset::toInteger(r.cell(i, cPessoa));
            if (!quais || quais->contains(p))
                porCliente[p].append(
                    {data::Dataset::toInteger(r.cell(i, cCodigo)), texto(r, i, cFone)});
        }
    };
    const QString inicio = QStringLiteral(
        "Select T.cdPessoa,T.cdTelefone,T.NmTelefone as Fone From Telefone T WITH (NOLOCK)");
    // Past kLotesDeTelefones batches of kLoteChaves codes, one unfiltered read replaces the
    // batched ones and the set filters rows here.
    if (clientes.size() > kLotesDeTelefones * kLoteChaves) {
        const QSet<qint64> quais(clientes.cbegin(), clientes.cend());
        data::Query q(conexao);
        q.setSql(inicio);
        le(q, &quais);
    } else {
        // Each batch binds kLoteChaves placeholders :K0, :K1 and so on; the last batch may be
        // partial, e.g. with a batch size of 4, ten codes give three batches, the third binding
        // two codes and two -1s.
        for (int de = 0; de < clientes.size(); de += kLoteChaves) {
            QStringList marcas;
            for (int i = 0; i < kLoteChaves; ++i)
                marcas << QStringLiteral(":K%1").arg(i);
            data::Query q(conexao);
            q.setSql(inicio);
            q.add(QStringLiteral("Where T.cdPessoa in (") + marcas.join(QLatin1Char(',')) +
                  QLatin1Char(')'));
            // Unused places hold a code no customer has, so the statement text never changes.
            for (int i = 0; i < kLoteChaves; ++i)
                q.setInteger(QStringLiteral("K%1").arg(i),
                             de + i < clientes.size() ? clientes[de + i] : -1);
            le(q, nullptr);
        }
    }
    // Sorting by phone code gives each customer's numbers a fixed order whatever order the rows
    // came in.
    for (auto it = porCliente.begin(); it != porCliente.end(); ++it) {
        auto &l = it.value();
        std::sort(l.begin(), l.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList &numeros = fones[it.key()];
        for (const auto &par : l)
            numeros << par.second;
    }
    return fones;
}

// Reads nmEmpresa from the first row of Configuracao, for the page heading.
QString nomeDaEmpresa(data::Connection &conexao)
{
    data::Query q(conexao);
    q.setSql(QStringLiteral("Select nmEmpresa From Configuracao"));
    q.open();
    return q.asString(QStringLiteral("nmEmpresa"));
}

// Swaps in a new presentation and returns the one it replaces, so a caller can restore it
// afterwards; an empty function brings back the preview window.
ApresentacaoRelCliente defineApresentacaoRelCliente(ApresentacaoRelCliente apresentacao)
{
    ApresentacaoRelCliente anterior = std::move(apresentacaoAtual());
    apresentacaoAtual() = std::move(apresentacao);
    return anterior;
}

void mostraRelatorioCliente(const rel::Relatorio &relatorio, QObject *dono)
{
    // When a presentation is set it alone receives the report and no window is made.
    if (apresentacaoAtual()) {
        apresentacaoAtual()(relatorio);
        return;
    }
    // A window of its own with its own copy of the report: the register stays usable and may
    // run another listing meanwhile; the preview goes with the register.
    auto *previa = new TVisualizaRelatorio(relatorio);
    previa->setAttribute(Qt::WA_DeleteOnClose);
    if (dono)
        QObject::connect(dono, &QObject::destroyed, previa, &QObject::deleteLater);
    previa->show();
    previa->raise();
    previa->activateWindow();
}

TFrmRelCliente::TFrmRelCliente(data::Connection &conexao, QObject *owner)
    : QObject(owner), m_conexao(conexao)
{
    // The company name is read once, at construction, for every page header.
    QRLblEmpresa = nomeDaEmpresa(conexao);
}

void TFrmRelCliente::carrega(const FiltroClientes &filtro, const QString &tipoCliente)
{
    // A copy with relatorio set, so the caller's filter is left as it was.
    FiltroClientes f = filtro;
    f.relatorio = true;
    const ComandoSql cmd = montaConsultaClientes(f, true);
    data::Query q(m_conexao);
    preparaComando(q, cmd);
    q.open();
    const data::ResultData &r = q.data();

    auto c = [&r](const char *nome) {
        return coluna(r, QString::fromUtf8(nome));
    };
    // Each column is found by name once; a missing one gives -1 and empty text in every row.
    const int cCodigo = c("Código"), cCliente = c("Cliente"), cEndereco = c("Endereço"),
              cNumero = c("nrNumero"), cBairro = c("Bairro"), cCidade = c("Cidade"),
              cEstado = c("Estado"), cEmail = c("dsEmail"), cCep = c("CEP"), cOutro = c("Outro"),
              cDoc = c("DocCnpjCpf"), cIe = c("DocIeRg"), cNasc = c("DtNascimentoRel"),
              cVendedor = c("cdPessoa_1");

    QList<qint64> codigos;
    codigos.reserve(r.rowCount());
    // codigos[i] is row i's code, and the fill loop below reads the phones by the same index.
    for (int i = 0; i < r.rowCount(); ++i)
        codigos << data::Dataset::toInteger(r.cell(i, cCodigo));
    const QHash<qint64, QStringList> fones = telefonesDosClientes(m_conexao, codigos);
    // The sellers are few: read once, by code, rather than looked up for every customer.
    QHash<qint64, QString> vendedores;
    {
        data::Query v(m_conexao);
        // Only people named as cdPessoa_1 of some customer are read, once, into a code-to-name
        // map.
        v.setSql(QStringLiteral("Select P.cdPessoa,P.nmPessoa From Pessoa P WITH (NOLOCK) Where "
                                "P.cdPessoa in (Select C.cdPessoa_1 From Cliente C WITH "
                                "(NOLOCK))"));
        v.open();
        for (v.first(); !v.eof(); v.next())
            vendedores.insert(v.asInteger(QStringLiteral("cdPessoa")),
                              v.asString(QStringLiteral("nmPessoa")).trimmed());
    }
    auto vendedor = [&](int i) {
        // A missing seller column or a null cell gives an empty name; a code not in the map gives
        // one too, through value().
        if (cVendedor < 0 || r.cell(i, cVendedor).isNull())
            return QString();
        return vendedores.value(data::Dataset::toInteger(r.cell(i, cVendedor)));
    };

    // These column names are the field names relatorio's detail elements read, e.g. "Endereco" and
    // "CidadeUF" without accents, so both lists must change together.
    auto d = std::make_shared<DadosRelCliente>(
        QStringList{QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Endereco"),
                    QStringLiteral("Bairro"), QStringLiteral("CidadeUF"),
                    QStringLiteral("Telefones"), QStringLiteral("Nascimento"),
                    QStringLiteral("CnpjCpf"), QStringLiteral("IeRg"), QStringLiteral("dsEmail"),
                    QStringLiteral("CEP"), QStringLiteral("Vendedor"), QStringLiteral("Outro")});
    for (int i = 0; i < r.rowCount(); ++i) {
        // The list shows two numbers; the others are left out.
        const QStringList &todos = fones.value(codigos[i]);
        const QDateTime nasc =
            cNasc < 0 ? QDateTime() : data::Dataset::toDateTime(r.cell(i, cNasc));
        d->acrescenta(
            {QVariant(codigos[i]), texto(r, i, cCliente),
             texto(r, i, cEndereco) + QStringLiteral(", ") + texto(r, i, cNumero),
             texto(r, i, cBairro), texto(r, i, cCidade) + QLatin1Char('/') + texto(r, i, cEstado),
             todos.mid(0, 2).join(QStringLiteral(" / ")),
             nasc.isValid() ? nasc.date().toString(QStringLiteral("dd/MM/yyyy")) : QString(),
             texto(r, i, cDoc), texto(r, i, cIe), texto(r, i, cEmail), texto(r, i, cCep),
             vendedor(i), texto(r, i, cOutro)});
    }
    // A shared pointer, so a report built from it keeps the rows alive even if carrega runs again.
    dados = d;

    porBairro = f.campo == ccBairro;
    nascimento = f.pessoa == 1;
    static const char *const situacoes[] = {"Todos", "Ativos", "Inativos"};
    QrLblAtivo = QString::fromUtf8(situacoes[qBound(0, f.situacao, 2)]);
    if (f.porTipo)
        QrLblAtivo += QStringLiteral(" Tp/Cli:  ") + tipoCliente;
    // The birth-date range shows only for a listing by birth date; otherwise both labels are
    // cleared so an earlier run's range does not stay.
    if (f.campo == ccNascimento) {
        QRLabel1 = QStringLiteral("Nascidos de: ");
        QrLblPessoa = f.dtInicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                      f.dtFim.toString(QStringLiteral("dd/MM/yyyy"));
    } else {
        QRLabel1.clear();
        QrLblPessoa.clear();
    }
}

rel::Relatorio TFrmRelCliente::relatorio() const
{
    using namespace rel;
    // Positions are in the units of the page size, millimetres for A4 at 297 by 210.
    Relatorio r;
    r.nome = QRLblTitulo;
    r.pagina = QSizeF(297, 210); // A4 landscape
    r.margens = QMarginsF(8, 8, 8, 8);
    // Printable width is 297 - 8 - 8 = 281, which the right-aligned elements fill from x = 180.
    const double largura = r.pagina.width() - r.margens.left() - r.margens.right();
    const auto esq = Alinhamento::Esquerda;
    const auto dir = Alinhamento::Direita;
    // The print time is taken when the report is built, not when it is printed.
    const QString impresso =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));

    QList<Elemento> &c = r.cabecalhoPagina.elementos;
    c << texto({0, 0, 180, 6}, QRLblEmpresa, esq, 12, true)
      << numeroPagina({180, 0, largura - 180, 5}, QStringLiteral("Página: "), dir, 8)
      << texto({0, 6, 28, 5}, QStringLiteral("Vimo - v 7.1->"), esq, 9)
      << texto({28, 6, 100, 5}, QRLblTitulo, esq, 10, true)
      << texto({180, 5, largura - 180, 5}, impresso, dir, 8)
      << texto({130, 11, 40, 4.5}, QRLabel1, esq, 8)
      << texto({170, 11, 50, 4.5}, QrLblPessoa, esq, 8)
      << texto({220, 11, largura - 220, 4.5}, QrLblAtivo, dir, 8) << regua(0, 16, largura);
    struct Coluna
    {
        const char *titulo;
        double x, w;
        int linha;
    };
    // Two lines per customer: identity and address on the first, documents and contacts on
    // the second.
    const Coluna colunas[] = {
        {"Cód.", 0, 12, 0},          {"Cliente", 12, 60, 0},    {"Endereço", 72, 65, 0},
        {"Bairro", 137, 35, 0},      {"Cidade/UF", 172, 50, 0}, {"Telefone(s)", 222, 59, 0},
        {"Nascimento", 12, 20, 1},   {"CNPJ/CPF", 32, 30, 1},   {"IE/RG", 62, 30, 1},
        {"E-mail", 92, 65, 1},       {"CEP", 157, 15, 1},       {"Vendedor", 172, 50, 1},
        {"Razão Social", 222, 59, 1}};
    for (const Coluna &t : colunas) {
        Elemento e =
            texto({t.x, 17 + t.linha * 4.5, t.w, 4.5}, QString::fromUtf8(t.titulo), esq, 7, true);
        // The Nascimento heading shows only when carrega found f.pessoa equal to 1.
        if (QLatin1String(t.titulo) == QLatin1String("Nascimento"))
            e.visivel = nascimento;
        c << e;
    }
    // The rule at 26.5 closes the headings, which end at 21.5 + 4.5 = 26; the header height of
    // 27.5 leaves room below it.
    c << regua(0, 26.5, largura);
    r.cabecalhoPagina.altura = 27.5;

    // A blank line before every bairro when the list was searched by it.
    if (porBairro) {
        // Grouping on Bairro with an empty group header 4 high gives a blank line at each change
        // of bairro.
        r.campoGrupo = QStringLiteral("Bairro");
        r.cabecalhoGrupo.altura = 4;
    }

    QList<Elemento> &d = r.detalhe.elementos;
    const std::pair<const char *, Coluna> campos[] = {
        {"Código", colunas[0]},     {"Cliente", colunas[1]},  {"Endereco", colunas[2]},
        {"Bairro", colunas[3]},     {"CidadeUF", colunas[4]}, {"Telefones", colunas[5]},
        {"Nascimento", colunas[6]}, {"CnpjCpf", colunas[7]},  {"IeRg", colunas[8]},
        {"dsEmail", colunas[9]},    {"CEP", colunas[10]},     {"Vendedor", colunas[11]},
        {"Outro", colunas[12]}};
    for (const auto &[nome, col] : campos) {
        Elemento e =
            campo({col.x, col.linha * 4.0, col.w, 4}, QString::fromUtf8(nome), QString(), esq, 7);
        if (QLatin1String(nome) == QLatin1String("Nascimento"))
            e.visivel = nascimento;
        d << e;
    }
    d << regua(0, 8.5, largura, 0.05);
    r.detalhe.altura = 9;

    QList<Elemento> &s = r.resumo.elementos;
    Elemento conta;
    // A Contagem element counts the listed rows, right-aligned beside the "Listados ->" text.
    conta.tipo = Elemento::Tipo::Contagem;
    conta.area = QRectF(30, 2, 25, 5);
    conta.alinhamento = dir;
    conta.pontos = 9;
    conta.negrito = true;
    s << regua(0, 1, largura) << texto({0, 2, 30, 5}, QStringLiteral("Listados ->"), esq, 9, true)
      << conta;
    r.resumo.altura = 8;

    // Without a prior carrega the report gets an empty source with no columns.
    r.fonte = dados ? std::static_pointer_cast<const FonteDados>(dados)
                    : std::make_shared<const DadosRelCliente>(QStringList());
    return r;
}

} // namespace trevalia
