/*
 * Builds the SQL text and parameters behind the customer list. monta joins a juridical half over
 * P_Juridica and a physical half over P_Fisica with Union All; both select the same column list
 * from kColunas, plus kColunasContrato when fonquadra is set, and add the common filters and the
 * chosen search field's conditions. montaConsultaClientes appends the Order By, primeiraTela wraps
 * the union in Select TOP n ordered by result names, and linhasClientesPorChave reads whole rows
 * for a batch of keys. grupoDaPesquisaClientes counts the addresses of a state or city search, and
 * preparaComando binds any of these onto a data::Query.
 */
#include "customers/ConsultaClientes.h"

#include "data/Query.h"

namespace trevalia {

namespace {

// One listed column: the expression read in the juridical half, the one read in the physical half,
// and an optional result name.
struct ColunaLista
{
    const char *juridica;
    const char *fisica;
    const char *apelido; // nullptr: the column keeps its own name
};

// Both halves return these columns in this order; Outro is the company name of a juridical
// customer and the nickname of a physical one.
const ColunaLista kColunas[] = {
    {"P.CdPessoa", "P.CdPessoa", "Código"},
    {"P.dsTipoRecebimento", "P.dstipoRecebimento", nullptr},
    {"P.nmPessoa", "P.nmPessoa", "Cliente"},
    {"C.dsLimCredito", "C.dsLimCredito", "Limite_Crédito"},
    {"P.dsEmail", "P.dsEmail", nullptr},
    {"P.dsEmailNfe", "P.dsEmailNfe", nullptr},
    {"C.dsIsento", "C.dsIsento", nullptr},
    {"P.Ser", "P.Ser", nullptr},
    {"P.Existir", "P.Existir", nullptr},
    {"P.dsHomePage", "P.dsHomePage", nullptr},
    {"P.DtCadastro", "P.DtCadastro", nullptr},
    {"P.dsUsuario", "P.dsUsuario", nullptr},
    {"P.dtAlteracao", "P.dtAlteracao", nullptr},
    {"C.dsPreVenda", "C.dsPreVenda", nullptr},
    {"C.vlDescVista", "C.vlDescVista", nullptr},
    {"C.vlDescPrazo", "C.vlDescPrazo", nullptr},
    {"P.DsAtivo", "P.DsAtivo", nullptr},
    {"P.dsMemo", "P.dsMemo", nullptr},
    {"C.DsPublicoPrivado", "C.DsPublicoPrivado", nullptr},
    {"C.dsExcluir", "C.dsExcluir", "Excluir"},
    {"isnull(P.vlComissao,0)", "isnull(P.vlComissao,0)", "ComissaoCliente"},
    {"E.nmLogradouro", "E.nmLogradouro", "Endereço"},
    {"E.dsComplemento", "E.dsComplemento", "Complemento"},
    {"C.dsMotivo", "C.dsMotivo", nullptr},
    {"C.dsRestricao", "C.dsRestricao", nullptr},
    {"C.dsAtacado", "C.dsAtacado", nullptr},
    {"C.dsVista", "C.dsVista", nullptr},
    {"C.dsLocalizacao", "C.dsLocalizacao", nullptr},
    {"E.dsBairro", "E.dsBairro", "Bairro"},
    {"E.dsCidade", "E.dsCidade", "Cidade"},
    {"E.dsCep", "E.dsCep", "CEP"},
    {"C.cdRegiao", "C.cdRegiao", nullptr},
    {"R.dsRegiao", "R.dsRegiao", "Regiao"},
    {"E.nrNumero", "E.nrNumero", nullptr},
    {"E.dsUf", "E.dsUf", "Estado"},
    {"C.cdCodigo", "C.cdCodigo", "TipCli"},
    {"C.nrDiaVenc", "C.nrDiaVenc", nullptr},
    {"F.nmRazao", "F.dsNaturalidade", "Outro"},
    {"C.nrDiaVenc2", "C.nrDiaVenc2", nullptr},
    {"C.cdPessoa_1", "C.cdPessoa_1", nullptr},
    {"C.nrCartao", "C.nrCartao", nullptr},
};

// The service-contract columns, listed for the FONQUADRA installation only.
const ColunaLista kColunasContrato[] = {
    {"C.dsContrato", "C.dsContrato", "Nr_Contrato"},
    {"C.dtInicio", "C.dtInicio", nullptr},
    {"C.dtFim", "C.dtFim", nullptr},
    {"C.nrVisitas", "C.nrVisitas", nullptr},
    {"C.tpStatus", "C.tpStatus", nullptr},
    {"C.dsEquipamentos", "C.dsEquipamentos", nullptr},
    {"C.nrRamais", "C.nrRamais", nullptr},
    {"C.dsOutros", "C.dsOutros", nullptr},
    {"C.cdTecnico", "C.cdTecnico", nullptr},
    {"C.nrObjeto", "C.nrObjeto", nullptr},
};

// A name with accents is written in brackets, as SQL Server reads any name and every T-SQL tool
// reads a bracketed one.
QString identificador(const QString &nome)
{
    // Example: Cliente stays as it is, Código becomes [Código].
    for (QChar ch : nome)
        if (ch.unicode() > 0x7F)
            return QLatin1Char('[') + nome + QLatin1Char(']');
    return nome;
}

QString semColchetes(QString nome)
{
    nome = nome.trimmed();
    // Only a pair that both opens and closes the name is removed: [Código] gives Código.
    if (nome.startsWith(QLatin1Char('[')) && nome.endsWith(QLatin1Char(']')))
        nome = nome.mid(1, nome.size() - 2);
    return nome;
}

QString nomeDaColuna(const ColunaLista &c)
{
    // Without a result name the column is named by the text after the first dot: P.dsEmail gives
    // dsEmail.
    if (c.apelido)
        return QString::fromUtf8(c.apelido);
    const QString e = QString::fromLatin1(c.juridica);
    return e.mid(e.indexOf(QLatin1Char('.')) + 1);
}

QString expressao(const ColunaLista &c, bool fisica)
{
    // Both halves get the same result name, which is what the outer queries and the grid read.
    QString e = QString::fromLatin1(fisica ? c.fisica : c.juridica);
    if (c.apelido)
        e += QStringLiteral(" as ") + identificador(QString::fromUtf8(c.apelido));
    return e;
}

QList<const ColunaLista *> todasAsColunas(bool fonquadra)
{
    QList<const ColunaLista *> l;
    for (const auto &c : kColunas)
        l << &c;
    // The contract columns follow the common ones, so their positions are the same in both halves.
    if (fonquadra)
        for (const auto &c : kColunasContrato)
            l << &c;
    return l;
}

// The column an ordering term names: by its result name or by the expression it selects.
bool nomeia(const ColunaLista &c, const QString &termo)
{
    // Comparisons ignore case and brackets: [Estado], E.dsUF and e.dsuf all name the Estado
    // column.
    const QString t = semColchetes(termo);
    return t.compare(nomeDaColuna(c), Qt::CaseInsensitive) == 0 ||
           t.compare(QString::fromLatin1(c.juridica), Qt::CaseInsensitive) == 0 ||
           t.compare(QString::fromLatin1(c.fisica), Qt::CaseInsensitive) == 0;
}

QString listaDeColunas(const QList<const ColunaLista *> &colunas, bool fisica)
{
    QStringList partes;
    for (const ColunaLista *c : colunas)
        partes << expressao(*c, fisica);
    return partes.join(QLatin1Char(','));
}

struct Condicoes
{
    QString juridica, fisica, ordem; // ordem: the terms after "Order By", empty for none
};

Condicoes condicoesDoCampo(const FiltroClientes &f)
{
    // Only a name of the grid's columns gets here (the title clicked), never typed text.
    const QString ordemClicada = identificador(f.param);
    auto prefixo = [&](const char *jur, const char *fis, const char *ordem) {
        // The typed-text condition ends in the :TEXTO placeholder; a null physical prefix repeats
        // the juridical one.
        Condicoes c{QString::fromUtf8(jur) + QStringLiteral(" :TEXTO"),
                    QString::fromUtf8(fis ? fis : jur) + QStringLiteral(" :TEXTO"), QString()};
        // After a title click the clicked column replaces the field's own order.
        c.ordem = f.clickou ? ordemClicada : QString::fromLatin1(ordem);
        return c;
    };
    switch (f.campo) {
    case ccTodos:
        // No condition; the list is ordered by f.param, and is not ordered when it is empty.
        return {QString(), QString(), ordemClicada};
    case ccCodigo:
        return prefixo("and P.CdPessoa Like", nullptr, "P.CdPessoa");
    case ccNome:
        return prefixo("and P.nmPessoa Like", nullptr, "P.nmPessoa");
    case ccNascimento:
        // Any person kind other than 1 drops both the date filter and the order.
        if (f.pessoa != 1)
            return {};
        // The date range applies only to the physical half; the juridical half gets no condition.
        return {QString(), QStringLiteral("and F.dtNascimento BETWEEN :DTINICIO and :DTFIM"),
                f.clickou ? ordemClicada : QStringLiteral("P.nmPessoa")};
    case ccEndereco:
        return prefixo("and E.nmLogradouro Like", nullptr, "E.nmLogradouro,P.nmPessoa");
    case ccBairro:
        return prefixo("and E.dsBairro Like", nullptr, "E.dsBairro,E.dsUF");
    case ccTelefone: {
        // One row per customer however many of its phones match.
        const char *fone = "and exists (Select T.cdPessoa From Telefone T WITH (NOLOCK) Where "
                           "T.cdPessoa = P.cdPessoa and T.nmTelefone Like :TEXTO)";
        // The same exists test serves both halves, since it depends only on P.
        Condicoes c{QString::fromLatin1(fone), QString::fromLatin1(fone), QString()};
        c.ordem = f.clickou ? ordemClicada : QStringLiteral("P.nmPessoa");
        return c;
    }
    case ccCnpj: {
        Condicoes c = prefixo("and (convert(varchar(14),F.cgc)) Like", nullptr, "P.nmPessoa");
        // The physical half compares dsCPF with a fixed text instead of the typed one.
        c.fisica = QStringLiteral("and F.cdPessoa = P.cdPessoa and F.dsCPF = 'ImpedeDeAparecer'");
        return c;
    }
    case ccCpf:
        return prefixo("and F.cdPessoa = P.cdPessoa and F.CGC Like",
                       "and F.cdPessoa = P.cdPessoa and F.dsCPF Like", "P.nmPessoa");
    case ccCidade:
        return prefixo("and E.dscidade Like", "and E.dscidade like", "P.nmPessoa");
    case ccApelido:
        return prefixo("and F.nmContato Like",
                       "and F.cdPessoa = P.cdPessoa and F.dsNaturalidade like", "Outro,P.nmPessoa");
    case ccRegiao:
        return prefixo("and R.dsRegiao Like", nullptr, "P.nmPessoa");
    case ccEstado:
        return prefixo("and E.cdPessoa = P.cdPessoa and E.dsUf like", nullptr, "E.dsUf,P.nmPessoa");
    case ccRazao: {
        // Razão Social and Email searches keep no order, not even a clicked one.
        Condicoes c = prefixo("and F.cdPessoa = P.cdPessoa and F.nmRazao Like", nullptr, "");
        c.fisica =
            QStringLiteral("and F.cdPessoa = P.cdPessoa and F.dsNaturalidade = 'NAOAPARECE'");
        c.ordem.clear();
        return c;
    }
    case ccVendedor:
        // Two names for the same value, one per half; both are bound to the typed code without a
        // trailing %.
        return {QStringLiteral("and CONVERT(varchar(10),C.cdpessoa_1) like :CDPESSOA_1"),
                QStringLiteral("and CONVERT(varchar(10),C.cdpessoa_1) like :CDPESSOA_11"),
                f.clickou ? ordemClicada : QStringLiteral("P.nmPessoa")};
    case ccEmail: {
        Condicoes c = prefixo("and P.dsEmail Like", nullptr, "");
        c.ordem.clear();
        return c;
    }
    // An unknown field gives no condition and no order.
    default:
        return {};
    }
}

QStringList filtrosComuns(const FiltroClientes &f)
{
    QStringList l;
    // 1 requires Existir 'F' and 2 requires 'J'; other values add nothing. The same three-way
    // choice holds for situacao and atacado.
    if (f.pessoa == 1)
        l << QStringLiteral("and P.cdPessoa = F.cdPessoa and P.Existir = 'F'");
    else if (f.pessoa == 2)
        l << QStringLiteral("and P.cdPessoa = F.cdPessoa and P.Existir = 'J'");
    if (f.situacao == 1)
        l << QStringLiteral("and P.DsAtivo = 'S'");
    else if (f.situacao == 2)
        l << QStringLiteral("and P.DsAtivo = 'N'");
    if (f.atacado == 1)
        l << QStringLiteral("and C.DsAtacado = 'S'");
    else if (f.atacado == 2)
        l << QStringLiteral("and C.DsAtacado = 'N'");
    // The :CDTIPO placeholder is bound by monta from cdTipo.
    if (f.porTipo)
        l << QStringLiteral("and C.cdCodigo = :CDTIPO");
    return l;
}

// Customers missing an address or a region are still customers: both are outer joins.
QString origem(bool fisica)
{
    // The Where clause is always present, so each filter added after it starts with and; every row
    // must have P.Ser = 'C'.
    return QStringLiteral("From Pessoa as P WITH (NOLOCK)\n"
                          "inner join Cliente as C WITH (NOLOCK) on C.cdPessoa = P.cdPessoa\n"
                          "inner join %1 as F WITH (NOLOCK) on F.cdPessoa = P.cdPessoa\n"
                          "left join Endereco as E WITH (NOLOCK) on E.cdPessoa = P.cdPessoa\n"
                          "left join Regiao as R WITH (NOLOCK) on R.cdRegiao = C.cdRegiao\n"
                          "Where P.Ser = 'C'")
        .arg(fisica ? QStringLiteral("P_Fisica") : QStringLiteral("P_Juridica"));
}

} // namespace

QStringList itensConsultaClientes()
{
    return {QStringLiteral("Todos"),        QStringLiteral("Código"),
            QStringLiteral("Nome"),         QStringLiteral("Data de Nascimento"),
            QStringLiteral("Endereço"),     QStringLiteral("Bairro"),
            QStringLiteral("N° Telefone"),  QStringLiteral("CNPJ"),
            QStringLiteral("CPF"),          QStringLiteral("Cidade"),
            QStringLiteral("Apelido"),      QStringLiteral("Região"),
            QStringLiteral("Sigla Estado"), QStringLiteral("Razão Social"),
            QStringLiteral("Cod Vendedor"), QStringLiteral("Email")};
}

namespace {

struct Montagem
{
    QStringList linhas;   // both halves, without the ordering
    QStringList ordem;    // the ordering's terms as written
    QStringList apelidos; // the same terms by the names of the list's columns
    ComandoSql parametros;
};

Montagem monta(const FiltroClientes &f, bool soChaves, bool peloNome = false,
               const QVariant &estado = {})
{
    Condicoes cond = condicoesDoCampo(f);
    if (peloNome && f.campo == ccEstado) {
        // The state was found by the typed text, and a state equal to it is one the text finds
        // (the comparison and LIKE fold case alike); without the LIKE the name index leads.
        cond.juridica = cond.fisica =
            QStringLiteral("and E.cdPessoa = P.cdPessoa and E.dsUf = :ESTADO");
    } else if (peloNome && f.campo == ccCidade) {
        // The same test as an expression: the embedded store then reads no city index for it
        // and follows the ordering's name index.
        cond.juridica = cond.fisica = QStringLiteral("and (E.dscidade) like :TEXTO");
    }
    Montagem m;
    // Example: E.dsBairro,E.dsUF becomes the terms E.dsBairro and E.dsUF.
    if (!cond.ordem.isEmpty())
        for (const QString &t : cond.ordem.split(QLatin1Char(','), Qt::SkipEmptyParts))
            m.ordem << t.trimmed();

    const QList<const ColunaLista *> todas = todasAsColunas(f.fonquadra);
    QList<const ColunaLista *> colunas;
    // A key read selects only the first column (Código), the columns the listing prints when
    // relatorio is set, and every column an ordering term names.
    if (soChaves) {
        for (const ColunaLista *c : todas) {
            // The listing reads, beside the keys, only what it prints.
            static const QStringList doRelatorio = {
                QStringLiteral("Cliente"),   QStringLiteral("Endereço"), QStringLiteral("nrNumero"),
                QStringLiteral("Bairro"),    QStringLiteral("Cidade"),   QStringLiteral("Estado"),
                QStringLiteral("dsEmail"),   QStringLiteral("CEP"),      QStringLiteral("Outro"),
                QStringLiteral("cdPessoa_1")};
            bool usada =
                c == todas.first() || (f.relatorio && doRelatorio.contains(nomeDaColuna(*c)));
            for (const QString &t : m.ordem)
                usada = usada || nomeia(*c, t);
            if (usada)
                colunas << c;
        }
    } else {
        colunas = todas;
    }
    // Each term is mapped to its result name for ordering outside the union: E.dsBairro,E.dsUF
    // gives Bairro,Estado and P.CdPessoa gives [Código]; a term naming no column is dropped.
    for (const QString &t : m.ordem)
        for (const ColunaLista *c : todas)
            if (nomeia(*c, t)) {
                m.apelidos << identificador(nomeDaColuna(*c));
                break;
            }

    auto metade = [&](bool fisica) {
        QStringList l;
        QString sel = QStringLiteral("Select ") + listaDeColunas(colunas, fisica);
        // Metade marks the half a key row came from: 0 juridical, 1 physical.
        if (soChaves)
            sel += fisica ? QStringLiteral(",1 as Metade") : QStringLiteral(",0 as Metade");
        // The report's document and birth-date columns take the same names in both halves; the
        // juridical half has no birth date.
        if (f.relatorio)
            sel += fisica ? QStringLiteral(",F.dsCpf as DocCnpjCpf,F.dsIdentidade as DocIeRg,"
                                           "F.dtNascimento as DtNascimentoRel")
                          : QStringLiteral(",F.CGC as DocCnpjCpf,F.dsInscricaoEstadual as "
                                           "DocIeRg,NULL as DtNascimentoRel");
        // Each half is its select line, the source, the common filters and then the field's
        // condition for that half.
        l << sel << origem(fisica) << filtrosComuns(f);
        const QString c = fisica ? cond.fisica : cond.juridica;
        if (!c.isEmpty())
            l << c;
        return l;
    };
    // The juridical half comes first, and neither half carries an Order By, as ordering applies to
    // the whole union.
    m.linhas = metade(false);
    m.linhas << QStringLiteral("Union All");
    m.linhas << metade(true);

    const QString sql = m.linhas.join(QLatin1Char('\n'));
    auto &p = m.parametros.parametros;
    // Bound only when some condition uses it. Example: Sil becomes Sil%, a prefix match.
    if (sql.contains(QLatin1String(":TEXTO")))
        // Typed % and _ keep their LIKE meaning; a quote is only a character of the value.
        p << qMakePair(QStringLiteral("TEXTO"), QVariant(f.texto + QLatin1Char('%')));
    if (f.campo == ccVendedor) {
        p << qMakePair(QStringLiteral("CDPESSOA_1"), QVariant(f.texto));
        p << qMakePair(QStringLiteral("CDPESSOA_11"), QVariant(f.texto));
    }
    if (sql.contains(QLatin1String(":DTINICIO"))) {
        p << qMakePair(QStringLiteral("DTINICIO"), QVariant(f.dtInicio));
        p << qMakePair(QStringLiteral("DTFIM"), QVariant(f.dtFim));
    }
    // The :ESTADO condition exists only for a state search by name; it gets the estado argument
    // unchanged.
    if (sql.contains(QLatin1String(":ESTADO")))
        p << qMakePair(QStringLiteral("ESTADO"), estado);
    // A numeric type code is bound as a number, anything else as the text given.
    if (f.porTipo) {
        bool ok = false;
        const qint64 codigo = f.cdTipo.trimmed().toLongLong(&ok);
        p << qMakePair(QStringLiteral("CDTIPO"), ok ? QVariant(codigo) : QVariant(f.cdTipo));
    }
    return m;
}

} // namespace

// Sets the statement text and then binds each named parameter; a QDate goes through setDate, any
// other type through setValue.
void preparaComando(data::Query &q, const ComandoSql &cmd)
{
    q.setSql(cmd.sql);
    for (const auto &[nome, valor] : cmd.parametros) {
        if (valor.typeId() == QMetaType::QDate)
            q.setDate(nome, valor.toDate());
        else
            q.setValue(nome, valor);
    }
}

ComandoSql montaConsultaClientes(const FiltroClientes &f, bool soChaves)
{
    Montagem m = monta(f, soChaves);
    QStringList linhas = m.linhas;
    // The Order By uses the terms as written, for example E.dsBairro,E.dsUF, after the whole
    // union.
    if (!m.ordem.isEmpty())
        linhas << QStringLiteral("Order By ") + m.ordem.join(QLatin1Char(','));
    // The parameters come from monta unchanged; only the text gains the ordering.
    ComandoSql cmd = m.parametros;
    cmd.sql = linhas.join(QLatin1Char('\n'));
    return cmd;
}

namespace {

ComandoSql primeiraTela(const Montagem &m, int linhas)
{
    QStringList l;
    // The union becomes the derived table Lista, so the ordering must use its result names, which
    // is why apelidos and not ordem are written.
    l << QStringLiteral("Select TOP %1 * From (").arg(linhas) << m.linhas
      << QStringLiteral(") as Lista");
    if (!m.apelidos.isEmpty())
        l << QStringLiteral("Order By ") + m.apelidos.join(QLatin1Char(','));
    ComandoSql cmd = m.parametros;
    cmd.sql = l.join(QLatin1Char('\n'));
    return cmd;
}

} // namespace

ComandoSql primeiraTelaClientes(const FiltroClientes &f, int linhas)
{
    // Key columns only, limited to the first linhas rows of the ordered union.
    return primeiraTela(monta(f, true), linhas);
}

ComandoSql grupoDaPesquisaClientes(const FiltroClientes &f)
{
    ComandoSql cmd;
    // The name index pays when most customers it meets are listed: not under a filter that
    // may keep only a few of them (a type, wholesale or retail, the inactive ones).
    if (f.clickou || f.porTipo || f.atacado != 0 || f.situacao == 2)
        return cmd;
    // For a state, the lowest state matching the typed prefix is chosen and its addresses counted;
    // for a city, all addresses whose city matches are counted. Any other field gives an empty
    // statement.
    if (f.campo == ccEstado)
        cmd.sql = QStringLiteral(
            "Select E.dsUf as Estado, count(*) as Enderecos From Endereco as E WITH (NOLOCK)\n"
            "Where E.dsUf = (Select min(E2.dsUf) From Endereco as E2 WITH (NOLOCK) "
            "Where E2.dsUf like :TEXTO)\n"
            "Group By E.dsUf");
    else if (f.campo == ccCidade)
        cmd.sql = QStringLiteral("Select NULL as Estado, count(*) as Enderecos From Endereco as "
                                 "E WITH (NOLOCK)\nWhere E.dscidade like :TEXTO");
    else
        return cmd;
    // Both statements bind only TEXTO, as a prefix like the list's own search.
    cmd.parametros << qMakePair(QStringLiteral("TEXTO"), QVariant(f.texto + QLatin1Char('%')));
    return cmd;
}

ComandoSql primeiraTelaPeloNome(const FiltroClientes &f, int linhas, const QVariant &estado)
{
    Montagem m = monta(f, true, true, estado);
    // removeFirst drops the first term; in the default state order E.dsUf,P.nmPessoa that is
    // Estado, leaving Cliente.
    if (f.campo == ccEstado && !m.apelidos.isEmpty())
        m.apelidos.removeFirst(); // one state: its customers by name
    return primeiraTela(m, linhas);
}

ComandoSql linhasClientesPorChave(const QList<int> &codigos, bool fonquadra)
{
    QStringList marcas;
    ComandoSql cmd;
    // Always kLoteChaves placeholders, slots past the given codes bound to -1, so the statement
    // text is the same for every batch; codes beyond kLoteChaves are not bound.
    for (int i = 0; i < kLoteChaves; ++i) {
        const QString nome = QStringLiteral("K%1").arg(i);
        marcas << QLatin1Char(':') + nome;
        cmd.parametros << qMakePair(nome, QVariant(i < codigos.size() ? codigos[i] : -1));
    }
    const QString lista =
        QStringLiteral("and P.cdPessoa in (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    const QList<const ColunaLista *> todas = todasAsColunas(fonquadra);
    QStringList l;
    // Every column is read; the same key list filters both halves, and Metade tells which half the
    // row came from.
    l << QStringLiteral("Select ") + listaDeColunas(todas, false) + QStringLiteral(",0 as Metade")
      << origem(false) << lista << QStringLiteral("Union All")
      << QStringLiteral("Select ") + listaDeColunas(todas, true) + QStringLiteral(",1 as Metade")
      << origem(true) << lista;
    cmd.sql = l.join(QLatin1Char('\n'));
    return cmd;
}

QList<ColunaGrade> colunasGradeClientes(bool fonquadra)
{
    QList<ColunaGrade> l;
    for (const char *c :
         {"Código",  "Cliente",     "Nr_Contrato", "Limite_Crédito", "Endereço",
          "Bairro",  "Cidade",      "dsEmail",     "dsHomePage",     "Ser",
          "Existir", "DtCadastro",  "DsAtivo",     "dsMemo",         "DsPublicoPrivado",
          "Excluir", "Complemento", "CEP",         "Estado",         "TipCli",
          "nrNumero"}) {
        const QString campo = QString::fromUtf8(c);
        // Nr_Contrato is listed only with the contract columns, that is when fonquadra is set.
        if (campo == QLatin1String("Nr_Contrato") && !fonquadra)
            continue;
        // nrNumero is titled Número; every other column keeps its field name as title.
        l << ColunaGrade{campo,
                         campo == QLatin1String("nrNumero") ? QStringLiteral("Número") : campo};
    }
    return l;
}

// Case does not matter: DSMEMO is a memo column too.
bool colunaMemoClientes(const QString &campo)
{
    // Pessoa.dsMemo and the contract's free texts are unbounded texts.
    for (const char *m : {"dsMemo", "dsEquipamentos", "dsOutros"})
        if (campo.compare(QLatin1String(m), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace trevalia
