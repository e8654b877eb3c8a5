// The register's data page and due-dates page: loading the list row, clearing, the field lock,
// the sellers and the page's combos.
#include "customers/CdCliente.h"

#include "common/AoSair.h"
#include "common/ErroPadrao.h"
#include "common/RadioGroup.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "customers/CdTelefone.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace trevalia {

namespace {

// Formats with two decimals and a comma separator and no thousands grouping: 1500 becomes
// "1500,00" and 3.1 becomes "3,10".
QString comDuasCasas(double v)
{
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// An invalid or null date gives an empty string, so a row without an alteration date shows "Data:
// " with nothing after it.
QString dataCurta(const QDateTime &d)
{
    return d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Selects the entry equal to the text; with none equal the combo is left without selection,
// never on another record's entry.
void selecionaIgual(QComboBox *c, const QString &texto, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    // An empty text goes straight to -1. Otherwise findText returns -1 when nothing matches, which
    // clears the selection. MatchFixedString without MatchCaseSensitive compares ignoring case, so
    // the state combo (case-sensitive) and other callers can differ.
    c->setCurrentIndex(texto.isEmpty()
                           ? -1
                           : c->findText(texto, cs == Qt::CaseSensitive ? Qt::MatchExactly
                                                                        : Qt::MatchFixedString));
}

} // namespace

void TFrmCdCliente::ligaDados()
{
    // Wraps a member-function pointer in a slot that runs it through protegido. The inner lambda
    // captures acao by reference, which holds because protegido calls it before the slot returns.
    auto protege = [this](auto acao) {
        return [this, acao] {
            protegido([&] { (this->*acao)(); });
        };
    };
    // The combo handlers are tied to activated, which Qt emits only on a user choice. The loads in
    // MostraCliente set indexes in code and, under QSignalBlocker as well, never reach these
    // handlers.
    connect(RgPessoaD, &TRadioGroup::indexChanged, this, protege(&TFrmCdCliente::RgPessoaDClick));
    connect(CbxEstado, &QComboBox::activated, this, protege(&TFrmCdCliente::CbxEstadoChange));
    connect(CbxCidade, &QComboBox::activated, this, protege(&TFrmCdCliente::CbxCidadeChange));
    // AoSair ties CbxCidadeExit to CbxCidade, so a city typed by hand is matched against the list
    // once the combo is left.
    new AoSair(CbxCidade, [this] { protegido([this] { CbxCidadeExit(); }); });
    connect(CbxTelefone, &QComboBox::activated, this, protege(&TFrmCdCliente::CbxTelefoneChange));
    BtnFone->setToolTip(QStringLiteral("Click aqui para cadastrar os telefones deste cliente"));
    connect(BtnFone, &QPushButton::clicked, this, [this] {
        // The phone register gets the code and name as they stand in the fields at the moment of
        // the click.
        protegido([this] { TFrmCdTelefone::abre(this, EdtCodigo->text(), EdtNome->text()); });
    });
    connect(CbBtpCli, &QComboBox::activated, this, protege(&TFrmCdCliente::CbBtpCliChange));
    connect(CbxRegiao, &QComboBox::activated, this, protege(&TFrmCdCliente::CbxRegiaoChange));
    connect(CbxVendedor, &QComboBox::activated, this, protege(&TFrmCdCliente::CbxVendedorChange));
    // In the observations Enter starts a new line; elsewhere it moves on.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *agora) {
        // Runs only when focus comes into the observations from another widget.
        if (agora == MmCliente && antes != MmCliente)
            NaoProcessaMsg();
    });
    // ProcessaMsg runs when the memo is left, matching the NaoProcessaMsg call made on entry.
    new AoSair(MmCliente, [] { ProcessaMsg(); });
}

// Fills the seller combo with the name as text and the code as item data. Each list is queried
// once per mode (editing or not) and kept in m_vendedores, keyed by that mode.
void TFrmCdCliente::CarregaVendedores()
{
    // MostraCliente reads m_vendedoresAtivos to look up a seller in the same list the combo now
    // holds.
    m_vendedoresAtivos = editando();
    if (!m_vendedores.contains(m_vendedoresAtivos)) {
        AdoQryFuncionario->setSql(QStringLiteral(
            "Select P.nmPessoa,P.cdPessoa From Pessoa P WITH (NOLOCK),Funcionario F WITH "
            "(NOLOCK),Cargo C WITH (NOLOCK) Where P.cdPessoa = F.cdPessoa and F.cdCargo = "
            "C.cdCargo and (C.nmCargo = 'Vendedor' or C.nmCargo = 'ATENDENTE') and P.ser = 'U'"));
        // The active-only filter applies only while editing, so a browsed customer whose seller is
        // inactive still finds that seller's name.
        if (m_vendedoresAtivos)
            AdoQryFuncionario->add(QStringLiteral("and P.dsAtivo = 'S'"));
        AdoQryFuncionario->add(QStringLiteral("Order By nmPessoa"));
        AdoQryFuncionario->open();
        QList<QPair<QString, QString>> l;
        for (AdoQryFuncionario->first(); !AdoQryFuncionario->eof(); AdoQryFuncionario->next())
            l << qMakePair(AdoQryFuncionario->asString(QStringLiteral("nmPessoa")),
                           AdoQryFuncionario->asString(QStringLiteral("cdPessoa")));
        // Later calls in the same mode reuse this list without querying again.
        m_vendedores.insert(m_vendedoresAtivos, l);
    }
    QSignalBlocker b(CbxVendedor);
    CbxVendedor->clear();
    for (const auto &[nome, codigo] : m_vendedores.value(m_vendedoresAtivos))
        CbxVendedor->addItem(nome, codigo);
    // Leaves the combo without a seller: MostraCliente and BtnMdAlterarClick pick one afterwards.
    CbxVendedor->setCurrentIndex(-1);
}

// Fills the city combo for one state, with the municipality name as text and its code as item
// data. Each state's list is read once and kept in m_municipios; an empty state string is cached
// like any other key.
void TFrmCdCliente::preencheMunicipios(const QString &uf)
{
    if (!m_municipios.contains(uf)) {
        AdoQryMunicipio->close();
        AdoQryMunicipio->setSql(AdoQryMunicipio->sql());
        AdoQryMunicipio->setString(QStringLiteral("DSUF"), uf);
        AdoQryMunicipio->open();
        QList<QPair<QString, QString>> l;
        for (AdoQryMunicipio->first(); !AdoQryMunicipio->eof(); AdoQryMunicipio->next())
            l << qMakePair(AdoQryMunicipio->asString(QStringLiteral("DSMUNICIPIO")),
                           AdoQryMunicipio->asString(QStringLiteral("CDMUNICIPIO")));
        m_municipios.insert(uf, l);
    }
    QSignalBlocker b(CbxCidade);
    CbxCidade->clear();
    for (const auto &[nome, codigo] : m_municipios.value(uf))
        CbxCidade->addItem(nome, codigo);
    // Clearing the selection and the edit text keeps a city of the previous state from staying on
    // screen.
    CbxCidade->setCurrentIndex(-1);
    CbxCidade->setEditText(QString());
}

// Copies the current row of ADOQryConsulta into the data and due-date pages. A closed or empty
// query clears the data page instead. Every combo is set under a QSignalBlocker, so its change
// handler never runs during a load.
void TFrmCdCliente::MostraCliente()
{
    if (!ADOQryConsulta->isOpen() || ADOQryConsulta->recordCount() == 0) {
        LimpaCampos(TBSheetMdCadastroDados);
        return;
    }
    auto *q = ADOQryConsulta;
    // The field names are read as UTF-8 because several carry accents, such as "Código".
    auto s = [q](const char *campo) {
        return q->asString(QString::fromUtf8(campo));
    };
    const QString codigo = s("Código");

    // 1. Plain fields.
    EdtCodigo->setText(codigo);
    EdtFormaReceb->setText(s("dsTipoRecebimento"));
    EdtNumero->setText(s("nrNumero"));
    EdtNome->setText(s("Cliente"));
    LblClienteVenc->setText(QStringLiteral("Cliente -> ") + s("Cliente"));
    EdtHomePage->setText(s("dsHomePage"));
    EdtEmail->setText(s("dsEmail"));
    EdtEmail_Danfe->setText(s("dsEmailNfe"));
    EdtnrCartao->setText(s("nrCartao"));
    DtCadastro->setDate(q->asDateTime(QStringLiteral("DtCadastro")).date());
    EdtEndereco->setText(s("Endereço"));
    EdtComplemento->setText(s("Complemento"));
    EdtCep->setText(s("CEP"));
    EdtBairro->setText(s("Bairro"));
    EdtLimite->setText(comDuasCasas(q->asFloat(QStringLiteral("Limite_Crédito"))));
    EdtDias->setText(s("nrDiaVenc"));
    EdtDia2->setText(s("nrDiaVenc2"));
    // The label reads "Atualizado por: <user> Data: <dd/MM/yyyy>".
    LblCadastro->setText(QStringLiteral("Atualizado por: ") + s("dsUsuario") +
                         QStringLiteral(" Data: ") +
                         dataCurta(q->asDateTime(QStringLiteral("dtAlteracao"))));
    EdtMotivo->setText(s("dsMotivo"));
    EdtPrevenda->setText(s("dsPreVenda"));
    EdtLocalizacao->setText(s("dsLocalizacao"));
    EdtDescVista->setText(comDuasCasas(q->asFloat(QStringLiteral("vlDescVista"))));
    EdtDescPrazo->setText(comDuasCasas(q->asFloat(QStringLiteral("vlDescPrazo"))));
    edtComissao->setText(comDuasCasas(q->asFloat(QStringLiteral("ComissaoCliente"))));

    // 2. The contract page of FONQUADRA.
    if (m_fonquadra)
        mostraContrato();

    // 3. Customer type. A type that is not on file shows no type rather than the last one
    // looked up, which would be saved back as this customer's.
    const QString tipCli = s("TipCli");
    EdtcdtpCli->setText(tipCli);
    {
        QSignalBlocker b(CbBtpCli);
        bool ok = false;
        // An empty or non-numeric type code fails toLongLong. That leaves the combo without
        // selection, while EdtcdtpCli keeps the raw text.
        const qint64 cdTipo = tipCli.toLongLong(&ok);
        // Only the first 20 characters of nmTipo are compared, and case matters in the comparison.
        if (ok && AdoQryTpCliente->locate(QStringLiteral("cdCodigo"), cdTipo))
            selecionaIgual(CbBtpCli, AdoQryTpCliente->asString(QStringLiteral("nmTipo")).left(20));
        else
            CbBtpCli->setCurrentIndex(-1);
    }

    // 4. State.
    const QString uf = s("Estado");
    {
        QSignalBlocker b(CbxEstado);
        selecionaIgual(CbxEstado, uf);
    }

    // 5. City, among the municipalities of the state.
    CbxCidade->show();
    // The state read from the row decides which municipalities the city combo offers.
    preencheMunicipios(uf);
    {
        QSignalBlocker b(CbxCidade);
        const QString cidade = s("Cidade");
        // The city is matched ignoring case. A city not in the state's list stays as edit text
        // with an empty municipality code, so confereParaSalvar later asks for the city again.
        const int i = cidade.isEmpty() ? -1 : CbxCidade->findText(cidade, Qt::MatchFixedString);
        CbxCidade->setCurrentIndex(i);
        if (i >= 0) {
            EdtCdMunicipio->setText(CbxCidade->itemData(i).toString());
        } else {
            EdtCdMunicipio->clear();
            CbxCidade->setEditText(cidade);
        }
    }

    // 6. Region.
    const QString regiao = s("cdRegiao");
    EdtCdRegiao->setText(regiao);
    {
        QSignalBlocker b(CbxRegiao);
        bool ok = false;
        const qint64 cdRegiao = regiao.toLongLong(&ok);
        // A region code of 0 counts as no region, even if AdoQryGrupo holds a row with that code.
        if (ok && cdRegiao != 0 && AdoQryGrupo->locate(QStringLiteral("cdRegiao"), cdRegiao))
            selecionaIgual(CbxRegiao, AdoQryGrupo->asString(QStringLiteral("dsRegiao")));
        else
            CbxRegiao->setCurrentIndex(-1);
    }

    // 7. Seller: codes 0 and 1 are no seller.
    const QString vendedor = s("cdPessoa_1");
    EdtCdVendedor->setText(vendedor);
    {
        QSignalBlocker b(CbxVendedor);
        int i = -1;
        // The seller is found by code in the cached list, then by that name in the combo. A code
        // missing from the list (for example an inactive seller while editing) leaves the combo
        // empty while EdtCdVendedor keeps the code.
        if (!vendedor.isEmpty() && vendedor != QLatin1String("0") &&
            vendedor != QLatin1String("1")) {
            for (const auto &[nome, cd] : m_vendedores.value(m_vendedoresAtivos))
                if (cd == vendedor) {
                    i = CbxVendedor->findText(nome, Qt::MatchExactly);
                    break;
                }
        }
        CbxVendedor->setCurrentIndex(i);
    }

    // 8. Observations.
    MmCliente->setPlainText(s("dsMemo"));

    // 9. Person-type record, read by key.
    ADOQryExistir->close();
    // Any value other than "F", including an empty one, is read as a legal entity.
    if (s("Existir") != QLatin1String("F")) {
        // The legal-entity branch never writes the physical-person fields, so they are cleared
        // first. Otherwise a previous customer's CPF or birth date would stay visible and later be
        // saved.
        for (QLineEdit *e : {MskCpf, MskInscricaoMunic, MskNascimento, EdtIdentidade, MskInscricao2,
                             EdtNaturalidade})
            e->clear();
        ADOQryExistir->setSql(QStringLiteral(
            "Select J.Cgc,J.dsInscricaoEstadual,J.nmRazao,J.nmContato,J.dsTelefContato,"
            "J.dsRamalContato,C.dsInscricaoMunicipal From P_Juridica J WITH (NOLOCK),Cliente C "
            "WITH (NOLOCK) Where J.cdPessoa = :CODIGO and C.cdPessoa = :CODIGO1"));
        // Both parameters take the same code. The join to Cliente supplies the municipal
        // registration for either person type.
        ADOQryExistir->setInteger(QStringLiteral("CODIGO"), codigo.toLongLong());
        ADOQryExistir->setInteger(QStringLiteral("CODIGO1"), codigo.toLongLong());
        ADOQryExistir->open();
        auto e = [this](const char *c) {
            return ADOQryExistir->asString(QLatin1String(c));
        };
        MskInscricaoMunic->setText(e("dsInscricaoMunicipal"));
        MskCgc->setText(e("Cgc"));
        MskInscricao->setText(e("dsInscricaoEstadual"));
        EdtRazao->setText(e("nmRazao"));
        EdtContato->setText(e("nmContato"));
        EdtTelContato->setText(e("dsTelefContato"));
        EdtRamalContato->setText(e("dsRamalContato"));
        RgPessoaD->setItemIndex(1);
    } else {
        ADOQryExistir->setSql(QStringLiteral(
            "Select F.dsCpf,F.dsIdentidade,F.dtNascimento, F.dsNaturalidade,F.dsInscricaoEstadual,"
            "C.dsInscricaoMunicipal From P_Fisica F WITH (NOLOCK), Cliente C with (NoLock) Where "
            "F.cdPessoa = :CODIGO and C.cdPessoa = :CODIGO1"));
        ADOQryExistir->setInteger(QStringLiteral("CODIGO"), codigo.toLongLong());
        ADOQryExistir->setInteger(QStringLiteral("CODIGO1"), codigo.toLongLong());
        ADOQryExistir->open();
        auto e = [this](const char *c) {
            return ADOQryExistir->asString(QLatin1String(c));
        };
        MskCpf->setText(e("dsCpf"));
        const QDateTime nascimento = ADOQryExistir->asDateTime(QStringLiteral("dtNascimento"));
        // A null or invalid birth date leaves the field empty rather than showing a placeholder.
        if (nascimento.isValid())
            MskNascimento->setText(nascimento.date().toString(QStringLiteral("dd/MM/yyyy")));
        else
            MskNascimento->clear();
        MskInscricaoMunic->setText(e("dsInscricaoMunicipal"));
        MskInscricao2->setText(e("dsInscricaoEstadual"));
        EdtIdentidade->setText(e("dsIdentidade"));
        EdtNaturalidade->setText(e("dsNaturalidade"));
        RgPessoaD->setItemIndex(0);
        for (QLineEdit *c :
             {MskCgc, MskInscricao, EdtRazao, EdtContato, EdtTelContato, EdtRamalContato})
            c->clear();
    }
    mostraLinhaDeVencimento(s("DsPublicoPrivado"));

    // 10. Flags. The exemption is kept as 1 by the family; "S" is read the same way.
    CkbAtivosD->setChecked(s("DsAtivo") == QLatin1String("S"));
    const QString isento = s("dsIsento");
    ckbIsento->setChecked(isento == QLatin1String("1") || isento == QLatin1String("S"));
    ckRestricao->setChecked(s("dsRestricao") == QLatin1String("S"));
    CkAtacado->setChecked(s("dsAtacado") == QLatin1String("S"));
    CkVista->setChecked(s("dsVista") == QLatin1String("S"));

    // 11. Phones.
    carregaTelefones(codigo);
}

// Maps the stored due-date code to the radio index: "I" to 0, "2" to 1, "3" to 2 and "4" to 3.
// bindCliente writes the same list back in reverse.
void TFrmCdCliente::mostraLinhaDeVencimento(const QString &tipo)
{
    static const QStringList codigos = {QStringLiteral("I"), QStringLiteral("2"),
                                        QStringLiteral("3"), QStringLiteral("4")};
    // An unknown value shows no due-date type rather than the previous customer's.
    RgTpVencimento->setItemIndex(codigos.indexOf(tipo));
}

// Reloads the customer's phones into CbxTelefone with its signals blocked. The extension and type
// fields are cleared first, so a customer without phones shows them empty.
void TFrmCdCliente::carregaTelefones(const QString &codigo)
{
    ADOQryCombFone->close();
    ADOQryCombFone->setSql(ADOQryCombFone->sql());
    ADOQryCombFone->setInteger(QStringLiteral("CODIGO"), codigo.toLongLong());
    QSignalBlocker b(CbxTelefone);
    CbxTelefone->clear();
    EdtRamal->clear();
    EdtTipoTel->clear();
    ADOQryCombFone->open();
    for (ADOQryCombFone->first(); !ADOQryCombFone->eof(); ADOQryCombFone->next())
        CbxTelefone->addItem(ADOQryCombFone->asString(QStringLiteral("NmTelefone")));
    if (CbxTelefone->count() > 0) {
        // The first phone is selected and its extension and type are filled in directly, because
        // the blocked combo does not run CbxTelefoneChange.
        CbxTelefone->setCurrentIndex(0);
        mostraRamalDoTelefone();
    }
}

void TFrmCdCliente::mostraRamalDoTelefone()
{
    if (!ADOQryCombFone->isOpen() || CbxTelefone->currentIndex() < 0)
        return;
    // The phone is found by its number text. With two equal numbers, locate stops on whichever row
    // it finds first.
    if (ADOQryCombFone->locate(QStringLiteral("NmTelefone"), CbxTelefone->currentText())) {
        EdtRamal->setText(ADOQryCombFone->asString(QStringLiteral("dsRamal")));
        EdtTipoTel->setText(ADOQryCombFone->asString(QStringLiteral("dsTelefone")));
    }
}

// Resets only the direct children of container, since QObject::children is not recursive, so
// widgets inside a nested group box keep their values. QCheckBox is tested before QAbstractButton,
// and a label is cleared only when it shows a pixmap, so caption labels keep their text.
void TFrmCdCliente::LimpaCampos(QWidget *container)
{
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            m->clear();
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            t->clear();
        else if (auto *c = qobject_cast<QComboBox *>(w)) {
            QSignalBlocker b(c);
            c->setCurrentIndex(-1);
        } else if (auto *l = qobject_cast<QListWidget *>(w))
            l->setCurrentRow(-1);
        else if (auto *k = qobject_cast<QCheckBox *>(w))
            k->setChecked(false);
        else if (auto *r = qobject_cast<QAbstractButton *>(w); r && r->isCheckable())
            r->setChecked(false);
        else if (auto *lbl = qobject_cast<QLabel *>(w); lbl && !lbl->pixmap().isNull())
            lbl->clear();
    }
}

// Puts the page into browse mode. The choosing widgets are disabled and the edits made read-only,
// while the phone widgets are enabled so the stored numbers can still be browsed. Focus then goes
// to the first field of whichever page is shown.
void TFrmCdCliente::BloqueiaCampos()
{
    for (QWidget *w : std::initializer_list<QWidget *>{CbBtpCli, CbxCidade, CbxVendedor, CbxRegiao,
                                                       DtCadastro, ckRestricao, CkAtacado,
                                                       CkbAtivosD, ckbIsento, CkVista, BtnCriar})
        w->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{BtnFone, CbxTelefone, EdtRamal, EdtTipoTel})
        w->setEnabled(true);
    for (QLineEdit *e :
         {MskCpf,        MskCgc,         MskInscricao,   MskInscricao2,   MskInscricaoMunic,
          MskNascimento, EdtLimite,      EdtCodigo,      EdtNome,         EdtHomePage,
          EdtEmail,      EdtEmail_Danfe, EdtEndereco,    EdtDias,         EdtDia2,
          edtComissao,   EdtBairro,      EdtComplemento, EdtCep,          EdtIdentidade,
          EdtRazao,      EdtContato,     EdtTelContato,  EdtRamalContato, EdtTipoTel,
          EdtMotivo,     EdtLocalizacao, EdtPrevenda,    EdtNumero})
        e->setReadOnly(true);
    MmCliente->setReadOnly(true);
    if (paginaAtiva() == TBSheetMdCadastroDados)
        EdtNome->setFocus();
    else if (paginaAtiva() == TBSheetVencimentos)
        EdtDias->setFocus();
}

// The editing counterpart of BloqueiaCampos: the same widgets are released, CbxEstado is enabled
// as well, and the phone widgets are disabled.
void TFrmCdCliente::LiberaCampos()
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             CbBtpCli, CbxCidade, CbxVendedor, CbxRegiao, DtCadastro, ckRestricao, CkAtacado,
             CkbAtivosD, ckbIsento, CkVista, BtnCriar, CbxEstado})
        w->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{BtnFone, CbxTelefone, EdtRamal, EdtTipoTel})
        w->setEnabled(false);
    for (QLineEdit *e :
         {MskCpf,         MskCgc,         MskInscricao,    MskInscricao2, MskInscricaoMunic,
          MskNascimento,  EdtLimite,      EdtNome,         EdtHomePage,   EdtEmail,
          EdtEmail_Danfe, EdtEndereco,    EdtDias,         EdtDia2,       edtComissao,
          EdtBairro,      EdtComplemento, EdtCep,          EdtIdentidade, EdtRazao,
          EdtContato,     EdtTelContato,  EdtRamalContato, EdtTipoTel,    EdtMotivo,
          EdtLocalizacao, EdtPrevenda,    EdtNumero})
        e->setReadOnly(false);
    // The code stays read-only in editing too: insere takes the final code itself, and atualiza
    // keys every statement on it.
    EdtCodigo->setReadOnly(true);
    MmCliente->setReadOnly(false);
}

void TFrmCdCliente::RgPessoaDClick()
{
    // With no radio selected (index -1), both groups of fields are hidden.
    const bool fisica = RgPessoaD->ItemIndex() == 0;
    const bool juridica = RgPessoaD->ItemIndex() == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{MskCpf, LblCpf, MskNascimento, LblNascimento,
                                                       EdtIdentidade, LblIdentidade, MskInscricao2,
                                                       EdtNaturalidade, LblNaturalidade})
        w->setVisible(fisica);
    for (QWidget *w : std::initializer_list<QWidget *>{
             MskCgc, LblCgc, MskInscricao, LblRazao, EdtRazao, LblContato, EdtContato,
             LblTelContato, EdtTelContato, EdtRamalContato, LblRamalContato, LblInscricaoMunic,
             MskInscricaoMunic})
        w->setVisible(juridica);
}

void TFrmCdCliente::CbxEstadoChange()
{
    if (CbxEstado->currentIndex() < 0)
        return;
    // The city combo is refilled with no selection and the municipality code is cleared, so the
    // city has to be chosen again for the new state.
    preencheMunicipios(CbxEstado->currentText());
    EdtCdMunicipio->clear();
}

void TFrmCdCliente::CbxCidadeChange()
{
    const int i = CbxCidade->currentIndex();
    if (i < 0)
        EdtCdMunicipio->clear();
    else
        EdtCdMunicipio->setText(CbxCidade->itemData(i).toString());
}

// Matches a hand-typed city to the list, ignoring case. For example, "campinas" typed with
// "Campinas" at index 5 and nothing selected selects 5 and copies its code. Text matching no entry
// clears the code, and a selection already in place is left alone.
void TFrmCdCliente::CbxCidadeExit()
{
    // Only a city of the list has a municipality code.
    const int i = CbxCidade->findText(CbxCidade->currentText(), Qt::MatchFixedString);
    if (i < 0 || CbxCidade->currentIndex() < 0) {
        if (i >= 0) {
            CbxCidade->setCurrentIndex(i);
            EdtCdMunicipio->setText(CbxCidade->itemData(i).toString());
        } else {
            EdtCdMunicipio->clear();
        }
    }
}

void TFrmCdCliente::CbxTelefoneChange()
{
    if (CbxTelefone->currentIndex() < 0)
        return;
    mostraRamalDoTelefone();
}

void TFrmCdCliente::CbBtpCliChange()
{
    if (CbBtpCli->currentIndex() < 0)
        return;
    // If no type has that name, EdtcdtpCli keeps its previous code.
    if (AdoQryTpCliente->locate(QStringLiteral("nmTipo"), CbBtpCli->currentText()))
        EdtcdtpCli->setText(AdoQryTpCliente->asString(QStringLiteral("cdCodigo")));
    MontaConsulta();
}

void TFrmCdCliente::CbxRegiaoChange()
{
    if (CbxRegiao->currentIndex() < 0)
        return;
    // If no region has that description, EdtCdRegiao keeps its previous code.
    if (AdoQryGrupo->locate(QStringLiteral("dsRegiao"), CbxRegiao->currentText()))
        EdtCdRegiao->setText(AdoQryGrupo->asString(QStringLiteral("cdRegiao")));
    MontaConsulta();
}

void TFrmCdCliente::CbxVendedorChange()
{
    const int i = CbxVendedor->currentIndex();
    if (i < 0)
        return;
    // The item data is the seller code that CarregaVendedores stored with the name.
    EdtCdVendedor->setText(CbxVendedor->itemData(i).toString());
    MontaConsulta();
}

} // namespace trevalia
