// The register's Novo, Alterar, Salvar and Excluir, the field rules while editing and the
// fiscal history of a change.
#include "customers/CdCliente.h"

#include "common/AoSair.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/LogEventos.h"
#include "common/RadioGroup.h"
#include "common/Sessao.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "customers/RegrasCliente.h"
#include "customers/Validadores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

namespace trevalia {

namespace {

const QString kSemNascimento = QStringLiteral("01/01/1900");

QString comDuasCasas(double v)
{
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Rounds half away from zero at two decimals: 10.456 becomes 1045.6, then 1046, then 10.46.
double arredonda2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

QString conversaoInvalida(const QString &texto)
{
    return QStringLiteral("'%1' não é um valor numérico válido.").arg(texto);
}

// A failure the save reports at a field: the message, then the focus there.
bool recusaNoCampo(QWidget *campo, const QString &texto)
{
    NaoProcessaMsg();
    MostraErro(texto);
    ProcessaMsg();
    if (campo) {
        campo->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(campo))
            e->selectAll();
    }
    return false;
}

// The birth date as the user left it: empty or partly typed means none.
bool nascimentoVazio(const QString &texto)
{
    return texto.size() != 10 || SoNumeros(texto).isEmpty();
}

} // namespace

// Wires the checks that run while editing. The four money fields get a decimal key filter and are
// normalised when left; the due days, CEP and birth date are checked when left; and the two state
// registrations are stripped to digits.
void TFrmCdCliente::ligaGravacao()
{
    for (QLineEdit *e : {EdtLimite, EdtDescVista, EdtDescPrazo, edtComissao}) {
        instalaFiltroTecla(e, FiltraTeclaDecimal);
        new AoSair(e, [this, e] { protegido([this, e] { saiDoValor(e); }); });
    }
    new AoSair(EdtDias, [this] { protegido([this] { saiDoDia(EdtDias); }); });
    new AoSair(EdtDia2, [this] { protegido([this] { saiDoDia(EdtDia2); }); });
    new AoSair(EdtCep, [this] {
        protegido([this] {
            const QString cep = SoNumeros(EdtCep->text());
            // Only a non-empty CEP is checked, and it must have eight digits once the punctuation
            // is removed. Six digits, for example, is refused.
            if (editando() && !cep.isEmpty() && cep.size() != 8)
                recusaNoCampo(EdtCep,
                              QStringLiteral("CEP inválido, favor preencher corretamente."));
        });
    });
    new AoSair(MskNascimento, [this] {
        protegido([this] {
            const QString t = MskNascimento->text();
            // A birth date is checked only once fully typed. A partial entry passes here and is
            // saved as no date.
            if (editando() && !nascimentoVazio(t) && !dataDigitada(t))
                recusaNoCampo(MskNascimento, QStringLiteral("'%1' não é uma data válida.").arg(t));
        });
    });
    for (QLineEdit *e : {MskInscricao, MskInscricao2})
        new AoSair(e, [e] { e->setText(SoNumeros(e->text())); });
    connect(BtnCriar, &QPushButton::clicked, this,
            [this] { protegido([this] { BtnCriarClick(); }); });
    connect(RgTpVencimento, &TRadioGroup::indexChanged, this,
            [this] { protegido([this] { RgTpVencimentoClick(); }); });
}

// Skipped in browse mode or on a read-only field, such as the credit limit without m_tolvan. An
// empty field becomes "0,00" before parsing. A value read as 12.5 is written back as "12,50", and
// text that does not parse is refused with focus kept on the field.
void TFrmCdCliente::saiDoValor(QLineEdit *campo)
{
    if (campo->isReadOnly() || !editando())
        return;
    if (campo->text().trimmed().isEmpty())
        campo->setText(QStringLiteral("0,00"));
    const auto v = decimalVirgula(campo->text());
    if (!v) {
        recusaNoCampo(campo, conversaoInvalida(campo->text()));
        return;
    }
    campo->setText(comDuasCasas(*v));
}

void TFrmCdCliente::saiDoDia(QLineEdit *campo)
{
    if (!editando())
        return;
    // Only type 1 (one base day) and type 3 (two due days) take a day of the month. The other
    // types accept anything here.
    const int tipo = RgTpVencimento->ItemIndex();
    if (tipo != 1 && tipo != 3)
        return;
    const auto dia = inteiroEstrito(campo->text());
    if (!dia) {
        recusaNoCampo(campo, conversaoInvalida(campo->text()));
        return;
    }
    // A day must be from 1 to 30, so 31 is refused like 0. Both messages say the same and differ
    // only in spacing.
    if (*dia == 0 || *dia > 30) {
        recusaNoCampo(campo, campo == EdtDias
                                 ? QStringLiteral("O dia do vencimento não pode ser \"ZERO\", nem "
                                                  "maior do que o dia 30 de cada mês!")
                                 : QStringLiteral("O dia do vencimento não pode ser \"ZERO\",nem "
                                                  "maior do que o dia 30 de cada mês!"));
        return;
    }
    // The two days are compared as trimmed text, checked on leaving either field. The check is
    // made only after the field being left has passed the 1 to 30 test.
    if (tipo == 3 && EdtDias->text().trimmed() == EdtDia2->text().trimmed())
        recusaNoCampo(campo, QStringLiteral("As datas de vencimento não podem ser iguais!"));
}

void TFrmCdCliente::RgTpVencimentoClick()
{
    // The labels follow the type on every load; the day itself is reset only by the user.
    switch (RgTpVencimento->ItemIndex()) {
    // Index -1 falls to the default case, which leaves the labels and the second day as they were.
    case 0:
        LblDia1->setText(QStringLiteral("Sem vencimento"));
        EdtDia2->hide();
        LblDia2->hide();
        EdtDias->setEnabled(true);
        if (editando())
            EdtDias->setText(QStringLiteral("0"));
        break;
    case 1:
        LblDia1->setText(QStringLiteral("Data base"));
        EdtDia2->hide();
        LblDia2->hide();
        break;
    case 2:
        LblDia1->setText(QStringLiteral("Dias após a venda"));
        EdtDia2->hide();
        LblDia2->hide();
        break;
    case 3:
        LblDia1->setText(QStringLiteral("1º Venc"));
        LblDia2->setText(QStringLiteral("2º Venc"));
        EdtDia2->show();
        LblDia2->show();
        break;
    default:
        break;
    }
}

void TFrmCdCliente::BtnCriarClick()
{
    if (!editando())
        return;
    const QString codigo = EdtCodigo->text().trimmed();
    if (codigo.isEmpty())
        return;
    // The card number is the customer code followed by the digit that DigitoModulo11 returns for
    // that code.
    EdtnrCartao->setText(codigo + DigitoModulo11(codigo));
    // A new customer's final code is only known inside the save: the card follows it there.
    m_cartaoCriado = Status == TipoStatus(Novo);
}

void TFrmCdCliente::BtnMdNovoClick()
{
    // The base step runs first, so a refused access check cancels through the ordinary cancel
    // path.
    TFrmMdCadastro::BtnMdNovoClick();
    if (VerificaAcesso(QStringLiteral("11"), QStringLiteral("N")) != QLatin1String("S")) {
        BtnMdCancelarClick();
        return;
    }
    m_cartaoCriado = false;
    {
        QSignalBlocker b(CbxTelefone);
        CbxTelefone->clear();
    }
    LimpaCampos(TBSheetMdCadastroDados);
    CarregaVendedores();
    LiberaCampos();
    LblClienteVenc->setText(QStringLiteral("Cliente -> "));
    CkbAtivosD->setChecked(true);
    CkbAtivosD->setEnabled(false);
    ckbIsento->setChecked(false);
    for (QWidget *w : std::initializer_list<QWidget *>{CbxTelefone, EdtRamal, EdtTipoTel})
        w->setEnabled(true);
    CbxTelefone->setEditable(true);
    EdtRamal->setReadOnly(false);
    EdtTipoTel->setReadOnly(false);
    RgPessoaD->setItemIndex(0);
    if (CbBtpCli->count() > 0)
        CbBtpCli->setCurrentIndex(0);
    if (CbxRegiao->count() > 0) {
        CbxRegiao->setCurrentIndex(0);
        // Called directly because setCurrentIndex does not emit activated: this fills EdtCdRegiao
        // from the first region. The same applies to the type below.
        CbxRegiaoChange();
    }
    EdtDias->setText(QStringLiteral("0"));
    EdtDia2->clear();
    EdtnrCartao->clear();
    RgTpVencimento->setItemIndex(0);
    // Applies the type 0 layout: "Sem vencimento" with the second day hidden.
    RgTpVencimentoClick();
    for (QLineEdit *e : {EdtDescVista, EdtDescPrazo, edtComissao})
        e->setText(QStringLiteral("0,00"));
    if (CbBtpCli->currentIndex() >= 0)
        CbBtpCliChange();

    data::Query &q = *ADOQryUltimoCodigo;
    q.close();
    q.setSql(QStringLiteral("Select Max(cdPessoa) as UtCodigo from Pessoa"));
    q.open();
    // This code is only a preview: another workstation may take it before the save. insere reads
    // Max again under a lock and shows the code it actually used.
    EdtCodigo->setText(QString::number(q.asInteger(QStringLiteral("UtCodigo")) + 1));
    q.close();

    DtCadastro->setDate(QDate::currentDate());
    CbxCidade->setEnabled(true);
    // The birth date starts as today's date, not empty.
    MskNascimento->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    novoContrato();

    q.setSql(QStringLiteral("Select nrLimiteCredito From Configuracao"));
    q.open();
    EdtLimite->setText(comDuasCasas(q.asFloat(QStringLiteral("nrLimiteCredito"))));
    q.close();
    // Without m_tolvan, the default limit read from Configuracao cannot be edited and the two
    // discount fields are hidden. saiDoValor skips the read-only limit.
    if (!m_tolvan) {
        EdtLimite->setReadOnly(true);
        for (QWidget *w : std::initializer_list<QWidget *>{LblDescVista, EdtDescVista, LblDescPrazo,
                                                           EdtDescPrazo})
            w->hide();
    }
    if (paginaAtiva() == TBSheetMdCadastroDados)
        EdtNome->setFocus();
    else
        EdtDias->setFocus();
}

void TFrmCdCliente::BtnMdAlterarClick()
{
    TFrmMdCadastro::BtnMdAlterarClick();
    if (VerificaAcesso(QStringLiteral("11"), QStringLiteral("A")) != QLatin1String("S")) {
        BtnMdCancelarClick();
        return;
    }
    // A row whose Excluir column is "N" can be neither changed nor deleted.
    if (ADOQryConsulta->asString(QStringLiteral("Excluir")) == QLatin1String("N")) {
        MessageBox(QStringLiteral("Este cliente não pode ser alterado!"), QStringLiteral("Atenção"),
                   TipoMensagem::Aviso, Botoes::Ok);
        BtnMdCancelarClick();
        return;
    }
    m_cartaoCriado = false;
    LiberaCampos();
    CarregaVendedores();
    const QString vendedor = ADOQryConsulta->asString(QStringLiteral("cdPessoa_1"));
    int i = -1;
    // The seller is matched by code in the item data, and the last match wins. When there is none,
    // the combo is empty and confereParaSalvar refuses the save until one is chosen.
    for (int k = 0; k < CbxVendedor->count(); ++k)
        if (CbxVendedor->itemData(k).toString() == vendedor)
            i = k;
    {
        QSignalBlocker b(CbxVendedor);
        CbxVendedor->setCurrentIndex(i);
    }
    EdtCdVendedor->setText(i >= 0 ? vendedor : QString());
    // Snapshot for the fiscal history: the code, the fiscal fields and the state as they were
    // shown when Alterar started. atualiza compares it with the screen at save time.
    m_spedCodigo = EdtCodigo->text().toLongLong();
    m_spedAntes = camposSpedDaTela();
    m_ufAntes = CbxEstado->currentText();
    CbxEstado->setEnabled(true);
    if (paginaAtiva() == TBSheetMdCadastroDados)
        EdtNome->setFocus();
    else if (paginaAtiva() == TBSheetVencimentos)
        EdtDias->setFocus();
}

CamposSped TFrmCdCliente::camposSpedDaTela() const
{
    // The state registration comes from MskInscricao for a legal entity and from MskInscricao2 for
    // a natural person. CNPJ and CPF are kept as digits only.
    const bool juridica = RgPessoaD->ItemIndex() == 1;
    return {EdtNome->text(),           SoNumeros(MskCgc->text()),
            SoNumeros(MskCpf->text()), (juridica ? MskInscricao : MskInscricao2)->text().trimmed(),
            EdtCdMunicipio->text(),    EdtEndereco->text(),
            EdtNumero->text(),         EdtComplemento->text(),
            EdtBairro->text()};
}

// Runs the save checks in order and stops at the first failure, with focus moved to the field
// concerned. On success, v holds the parsed numbers, days, document and birth date used by insere
// and atualiza.
bool TFrmCdCliente::confereParaSalvar(ValoresCliente &v)
{
    if (CbxVendedor->currentText().isEmpty()) {
        MessageBox(QStringLiteral("Selecione o vendedor!"), QStringLiteral("Atenção"),
                   TipoMensagem::Aviso, Botoes::Ok);
        ativaPagina(TBSheetMdCadastroDados);
        CbxVendedor->setFocus();
        return false;
    }
    if (!ValidaCamposObrigatorios(TBSheetMdCadastroDados))
        return false;
    // The active and exempt boxes are re-enabled here, before the later checks, so they stay
    // enabled even if one of those checks fails.
    CkbAtivosD->setEnabled(true);
    ckbIsento->setEnabled(true);
    if (RgPessoaD->ItemIndex() < 0) {
        MostraErro(
            QStringLiteral("Você deve especificar se o cliente é pessoa física ou jurídica!"));
        return false;
    }
    // A city typed but not selected loses its municipality code, which sends the save to the
    // "select the city" refusal.
    if (CbxCidade->currentIndex() < 0)
        EdtCdMunicipio->clear();
    if (EdtCdMunicipio->text().trimmed().isEmpty()) {
        MessageBox(QStringLiteral("Selecione a cidade novamente"), QStringLiteral("Erro"),
                   TipoMensagem::Erro, Botoes::Ok);
        CbxCidade->setFocus();
        return false;
    }
    v.juridica = RgPessoaD->ItemIndex() == 1;
    v.documento = SoNumeros((v.juridica ? MskCgc : MskCpf)->text());
    if (!v.documento.isEmpty()) {
        // A CNPJ has 14 digits: 12 base digits and 2 check digits. A CPF has 11: 9 base digits and
        // 2 check digits. The check pair computed from the base must equal the last two digits,
        // and any other length is refused by the size test.
        const int base = v.juridica ? 12 : 9;
        QString calculado;
        try {
            calculado = CalculaDigitosCpfCnpj(v.documento.left(base));
        } catch (const std::exception &) {
            // A document that CalculaDigitosCpfCnpj cannot process is refused at its field.
            return recusaNoCampo(v.juridica ? MskCgc : MskCpf, QStringLiteral("Número inválido"));
        }
        if (v.documento.size() != base + 2 || calculado.right(2) != v.documento.mid(base, 2)) {
            ativaPagina(TBSheetMdCadastroDados);
            QLineEdit *campo = v.juridica ? MskCgc : MskCpf;
            MostraErro(v.juridica ? QStringLiteral("CNPJ invalido redigite ou deixe em branco!")
                                  : QStringLiteral("CPF invalido redigite ou deixe em branco!"));
            campo->clear();
            campo->setFocus();
            return false;
        }
    }
    // Every number is checked again here: a field can be skipped without being left.
    struct Valor
    {
        QLineEdit *campo;
        double *destino;
    };
    for (const Valor &c : {Valor{EdtLimite, &v.limite}, Valor{EdtDescVista, &v.descVista},
                           Valor{EdtDescPrazo, &v.descPrazo}, Valor{edtComissao, &v.comissao}}) {
        // An empty number counts as 0. A field that is not visible at that moment brings the data
        // page forward before focus is put on it.
        const QString t =
            c.campo->text().trimmed().isEmpty() ? QStringLiteral("0") : c.campo->text();
        const auto n = decimalVirgula(t);
        if (!n) {
            if (!c.campo->isVisible())
                ativaPagina(TBSheetMdCadastroDados);
            return recusaNoCampo(c.campo, conversaoInvalida(c.campo->text()));
        }
        *c.destino = arredonda2(*n);
    }
    for (auto [campo, destino] : {std::pair{EdtDias, &v.dia1}, std::pair{EdtDia2, &v.dia2}}) {
        const QString t = campo->text().trimmed();
        // An empty day counts as 0. A day that is not a strict integer is refused on the due-dates
        // page.
        const auto n = t.isEmpty() ? std::optional<qint64>(0) : inteiroEstrito(t);
        if (!n) {
            ativaPagina(TBSheetVencimentos);
            return recusaNoCampo(campo, conversaoInvalida(campo->text()));
        }
        *destino = *n;
    }
    // A legal entity, or a natural person with no birth date, is saved with 1900-01-01.
    v.nascimento = QDate(1900, 1, 1);
    if (!v.juridica && !nascimentoVazio(MskNascimento->text())) {
        const auto d = dataDigitada(MskNascimento->text());
        if (!d) {
            ativaPagina(TBSheetMdCadastroDados);
            return recusaNoCampo(
                MskNascimento,
                QStringLiteral("'%1' não é uma data válida.").arg(MskNascimento->text()));
        }
        v.nascimento = *d;
    }
    if (!confereContrato())
        return false;
    return true;
}

void TFrmCdCliente::BtnMdSalvarClick()
{
    // The mode the user was in decides: the model's step drops it when another page is shown.
    const TipoStatus modo = Status;
    TFrmMdCadastro::BtnMdSalvarClick();
    if (!(modo == TipoStatus(Novo) || modo == TipoStatus(Alterar)))
        return;
    // Status and the buttons are put back to the editing mode before the checks, so a refused save
    // leaves the user editing the same record.
    const Tstatus m = modo == TipoStatus(Novo) ? Novo : Alterar;
    Status = modo;
    TrataBotoesPadrao(this, m);

    ValoresCliente v;
    if (!confereParaSalvar(v))
        return;
    if (m == Novo)
        insere(v);
    else
        atualiza(v);
}

// Binds the Pessoa parameters that insert and update share. The date of the change is not bound
// here: each caller binds hoje under its own parameter name, DTALTERA or dtAlteracao.
void TFrmCdCliente::bindPessoa(data::Query &q, qint64 codigo, const ValoresCliente &v,
                               const QDate &hoje)
{
    q.setInteger(QStringLiteral("CDPESSOA"), codigo);
    q.setString(QStringLiteral("NMPESSOA"), EdtNome->text());
    q.setDate(QStringLiteral("DTCADASTRO"), DtCadastro->date());
    q.setString(QStringLiteral("FORMA"), EdtFormaReceb->text());
    q.setString(QStringLiteral("DSATIVO"),
                CkbAtivosD->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    q.setString(QStringLiteral("EXISTIR"), v.juridica ? QStringLiteral("J") : QStringLiteral("F"));
    q.setString(QStringLiteral("DSMEMO"), MmCliente->toPlainText());
    q.setString(QStringLiteral("DSHOMEPAGE"), EdtHomePage->text());
    q.setString(QStringLiteral("DSEMAIL"), EdtEmail->text());
    q.setString(QStringLiteral("DSUSUARIO"), Sessao().vcdUsuario.texto());
    q.setFloat(QStringLiteral("COMISSAO"), v.comissao);
    q.setString(QStringLiteral("DSEMAILNFE"), EdtEmail_Danfe->text());
    Q_UNUSED(hoje);
}

void TFrmCdCliente::bindCliente(data::Query &q, qint64 codigo, const ValoresCliente &v)
{
    static const QStringList tipos = {QStringLiteral("I"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4")};
    auto sn = [](QCheckBox *c) {
        return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    };
    q.setInteger(QStringLiteral("CDPESSOA"), codigo);
    q.setInteger(QStringLiteral("CDCODIGO"), EdtcdtpCli->text().toLongLong());
    // Radio index 0 to 3 is saved as "I", "2", "3" or "4", and no selection is saved as "I". The
    // exemption is saved as "1" or "0", which MostraCliente reads back.
    q.setString(QStringLiteral("DSPUBLICOPRIVADO"),
                tipos.value(RgTpVencimento->ItemIndex(), QStringLiteral("I")));
    q.setString(QStringLiteral("DSISENTO"),
                ckbIsento->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    q.setInteger(QStringLiteral("NRDIAVENC"), v.dia1);
    q.setInteger(QStringLiteral("NRDIAVENC2"), v.dia2);
    q.setInteger(QStringLiteral("CDREGIAO"), EdtCdRegiao->text().toLongLong());
    q.setInteger(QStringLiteral("CDPESSOA_1"), EdtCdVendedor->text().toLongLong());
    q.setString(QStringLiteral("DSMOTIVO"), EdtMotivo->text());
    q.setString(QStringLiteral("DSATACADO"), sn(CkAtacado));
    q.setString(QStringLiteral("DSRESTRICAO"), sn(ckRestricao));
    q.setString(QStringLiteral("DSLOCAL"), EdtLocalizacao->text());
    q.setString(QStringLiteral("DSPREVENDA"), EdtPrevenda->text());
    q.setString(QStringLiteral("DSVISTA"), sn(CkVista));
    q.setString(QStringLiteral("NRCARTAO"), EdtnrCartao->text());
    q.setString(QStringLiteral("DSINSCRICAOMUNICIPAL"), MskInscricaoMunic->text().trimmed());
    // With m_fonquadra, the contract parameters are also bound. The insert and the update add the
    // matching columns only under the same flag.
    if (m_fonquadra)
        bindContrato(q);
}

// Writes the CPF or CNPJ row of the chosen type. For a new customer it inserts straight away. For
// a change it first updates the row of that type and deletes any row of the other type. If the
// update found no row, for example after a natural person becomes a legal entity, it then inserts.
void TFrmCdCliente::GravaPessoaTipo(qint64 codigo, const ValoresCliente &v, bool atualizando)
{
    data::Query &q = *ADOQrySalvar;
    auto bind = [&] {
        q.setInteger(QStringLiteral("CDPESSOA"), codigo);
        if (v.juridica) {
            q.setString(QStringLiteral("CGC"), v.documento);
            q.setString(QStringLiteral("DSINSCRICAOESTADUAL"), MskInscricao->text().trimmed());
            q.setString(QStringLiteral("NMRAZAO"), EdtRazao->text());
            q.setString(QStringLiteral("NMCONTATO"), EdtContato->text());
            q.setString(QStringLiteral("DSTELEFONECONTATO"), EdtTelContato->text());
            q.setString(QStringLiteral("DSRAMALCONTATO"), EdtRamalContato->text());
        } else {
            q.setString(QStringLiteral("DSCPF"), v.documento);
            q.setString(QStringLiteral("DSIDENTIDADE"), EdtIdentidade->text());
            q.setDate(QStringLiteral("DTNASCIMENTO"), v.nascimento);
            q.setString(QStringLiteral("DSNATURALIDADE"), EdtNaturalidade->text());
            q.setString(QStringLiteral("DSINSCRICAOESTADUAL"), MskInscricao2->text().trimmed());
        }
    };
    // Other programs of the family keep their own columns in these tables: a customer that stays
    // of its type keeps its row, changed in place.
    if (atualizando) {
        q.setSql(v.juridica
                     ? QStringLiteral("Update P_Juridica Set CGC = :CGC,dsInscricaoEstadual = "
                                      ":DSINSCRICAOESTADUAL,nmRazao = :NMRAZAO,nmContato = "
                                      ":NMCONTATO,dsTelefContato = :DSTELEFONECONTATO,"
                                      "dsRamalContato = :DSRAMALCONTATO Where cdPessoa = :CDPESSOA")
                     : QStringLiteral("Update P_Fisica Set dsCpf = :DSCPF,dsIdentidade = "
                                      ":DSIDENTIDADE,dtNascimento = :DTNASCIMENTO,dsNaturalidade "
                                      "= :DSNATURALIDADE,dsInscricaoEstadual = "
                                      ":DSINSCRICAOESTADUAL Where cdPessoa = :CDPESSOA"));
        bind();
        const qint64 n = q.execute();
        q.setSql(v.juridica ? QStringLiteral("Delete From P_Fisica Where cdpessoa = :CODIGO")
                            : QStringLiteral("Delete From P_Juridica Where cdPessoa = :CODIGO"));
        q.setInteger(QStringLiteral("CODIGO"), codigo);
        q.execute();
        if (n > 0)
            return;
    }
    q.setSql(
        v.juridica
            ? QStringLiteral("Insert Into P_Juridica (cdPessoa,CGC,dsInscricaoEstadual,nmRazao,"
                             "nmContato,dsTelefContato,dsRamalContato) Values (:CDPESSOA,:CGC,"
                             ":DSINSCRICAOESTADUAL,:NMRAZAO,:NMCONTATO,:DSTELEFONECONTATO,"
                             ":DSRAMALCONTATO)")
            : QStringLiteral("Insert Into P_Fisica (cdPessoa,dsCpf,dsIdentidade, dtNascimento,"
                             "dsNaturalidade,dsInscricaoEstadual) Values (:CDPESSOA,:DSCPF,"
                             ":DSIDENTIDADE,:DTNASCIMENTO,:DSNATURALIDADE,"
                             ":DSINSCRICAOESTADUAL)"));
    bind();
    q.execute();
}

void TFrmCdCliente::CopiaPrecosCliente(qint64 codigo)
{
    // One statement: a copy of the whole price table row by row would hold the transaction
    // for minutes on a large store.
    data::Query &q = *ADOQrySalvar;
    // DISTINCT copies each distinct product, price and wholesale price combination once for the
    // new customer.
    q.setSql(QStringLiteral("insert into itePreco (cdpessoa, cdproduto, vlpreco, vlatacado) select "
                            "distinct :cdpessoa, cdproduto, vlpreco, vlatacado from produto"));
    q.setInteger(QStringLiteral("cdpessoa"), codigo);
    q.execute();
}

// Returns true to go on with the insert. An empty document is never checked. When another customer
// (ser 'C') holds the same CPF or CNPJ, the first one found is named and the user decides; "No"
// returns to the name field.
bool TFrmCdCliente::perguntaDuplicado(const ValoresCliente &v)
{
    if (v.documento.isEmpty())
        return true;
    data::Query &q = *ADOQryExistir;
    q.close();
    if (v.juridica) {
        q.setSql(QStringLiteral(
            "Select P.cdPessoa,P.nmPessoa,J.CGC FROM Pessoa P WITH (NOLOCK) INNER JOIN P_Juridica "
            "J "
            "WITH (NOLOCK) ON P.cdPessoa = J.cdPessoa Where J.CGC = :CGC and P.ser = 'C'"));
        q.setString(QStringLiteral("CGC"), v.documento);
    } else {
        q.setSql(QStringLiteral(
            "Select P.cdPessoa,P.nmPessoa,J.dsCPF FROM Pessoa P WITH (NOLOCK) INNER JOIN P_Fisica "
            "J "
            "WITH (NOLOCK) ON P.cdPessoa = J.cdPessoa Where J.dsCPF = :CPF and P.ser = :TIPO"));
        q.setString(QStringLiteral("CPF"), v.documento);
        q.setString(QStringLiteral("TIPO"), QStringLiteral("C"));
    }
    q.open();
    if (q.eof()) {
        q.close();
        return true;
    }
    const QString texto =
        (v.juridica ? QStringLiteral("Este CNPJ já está cadastrado com o CLIENTE --> ")
                    : QStringLiteral("Este CPF já está cadastrado com o CLIENTE --> ")) +
        q.asString(QStringLiteral("cdPessoa")) + QStringLiteral(" - ") +
        q.asString(QStringLiteral("nmPessoa")) +
        QStringLiteral("\n \nDeseja cadastrá-lo mesmo assim?");
    q.close();
    NaoProcessaMsg();
    const bool sim = MessageBox(texto, QStringLiteral("Confirmação"), TipoMensagem::Confirmacao,
                                Botoes::SimNao) == Resposta::Sim;
    ProcessaMsg();
    if (!sim) {
        ativaPagina(TBSheetMdCadastroDados);
        EdtNome->setFocus();
    }
    return sim;
}

// Inserts the customer in one transaction, in this order: a code taken under lock, Pessoa, the CPF
// or CNPJ row, the price copy for that installation, Cliente, Endereco, one phone and the event
// log. An exception at any step leaves none of it in the database.
void TFrmCdCliente::insere(const ValoresCliente &v)
{
    if (!perguntaDuplicado(v))
        return;
    // Only the phone typed or shown in the editable combo is saved, with the extension and type
    // fields next to it.
    const QString telefone = CbxTelefone->currentText().trimmed();
    auto &conexao = DModulo()->Conexao;
    qint64 codigo = 0;
    try {
        data::TransactionGuard t(conexao);
        data::Query &q = *ADOQrySalvar;
        // The codes are read under a lock held to the commit: two workstations saving at once
        // never take the same one.
        q.setSql(
            QStringLiteral("Select Max(cdPessoa) as UtCodigo from Pessoa WITH (UPDLOCK,HOLDLOCK)"));
        q.open();
        codigo = q.asInteger(QStringLiteral("UtCodigo")) + 1;
        q.close();
        const QDate hoje = PegaDatabanco();
        // The card is recomputed from the code actually taken, since it can differ from the
        // preview shown by Novo.
        if (m_cartaoCriado)
            EdtnrCartao->setText(QString::number(codigo) + DigitoModulo11(QString::number(codigo)));

        q.setSql(QStringLiteral(
            "INSERT INTO Pessoa (cdPessoa,nmPessoa,dtCadastro,dsTipoRecebimento, "
            "dsAtivo,Ser,Existir,"
            "dsMemo,dsHomePage,dsEmail,dtAlteracao,dsUsuario, vlComissao,dsEmailNFe) VALUES "
            "(:CDPESSOA,:NMPESSOA,:DTCADASTRO,:FORMA,:DSATIVO,:SER,:EXISTIR,:DSMEMO, :DSHOMEPAGE,"
            ":DSEMAIL,:DTALTERA,:DSUSUARIO, :COMISSAO, :DSEMAILNFE)"));
        bindPessoa(q, codigo, v, hoje);
        q.setString(QStringLiteral("SER"), QStringLiteral("C"));
        q.setDate(QStringLiteral("DTALTERA"), hoje);
        q.execute();

        GravaPessoaTipo(codigo, v, false);
        if (Sessao().vInstalacao.toUpper() == QLatin1String("PANDORIVELTAS"))
            CopiaPrecosCliente(codigo);

        q.setSql(QStringLiteral(
            "Insert Into Cliente (cdPessoa,cdCodigo,dsPublicoPrivado,dsExcluir,dsLimCredito, "
            "nrDiaVenc,nrDiaVenc2,cdRegiao,cdPessoa_1,dsMotivo,dsAtacado,dsRestricao,"
            "dsLocalizacao,dsPrevenda,vlDescVista,vlDescPrazo,dsVista,nrCartao,"
            "dsInscricaoMunicipal,DSISENTO"));
        // The contract columns and their placeholders are added under the same flag and must stay
        // in the same order. bindContrato binds them.
        q.add(m_fonquadra ? QStringLiteral(",dsContrato,dtInicio,dtFim,nrVisitas,tpStatus,"
                                           "dsEquipamentos,nrRamais,dsOutros,cdTecnico,nrObjeto)")
                          : QStringLiteral(")"));
        q.add(QStringLiteral(
            "Values (:CDPESSOA,:CDCODIGO,:DSPUBLICOPRIVADO,:DSEXCLUIR,:DSLIMCREDITO,:NRDIAVENC,"));
        q.add(QStringLiteral(
            ":NRDIAVENC2,:CDREGIAO,:CDPESSOA_1,:DSMOTIVO,:DSATACADO,:DSRESTRICAO,:DSLOCAL,"
            ":DSPREVENDA,"));
        q.add(QStringLiteral(":DESCVIST,:DESCPRAZO,:DSVISTA,:NRCARTAO,:DSINSCRICAOMUNICIPAL,"
                             ":DSISENTO"));
        q.add(m_fonquadra ? QStringLiteral(",:DSCONT,:dtInicio,:dtFim,:nrVisitas,:tpStatus,"
                                           ":dsEquipamentos,:nrRamais,:dsOutros,:cdTecnico,"
                                           ":nrObjeto)")
                          : QStringLiteral(")"));
        bindCliente(q, codigo, v);
        // New customers are saved with dsExcluir "S".
        q.setString(QStringLiteral("DSEXCLUIR"), QStringLiteral("S"));
        q.setFloat(QStringLiteral("DSLIMCREDITO"), v.limite);
        q.setFloat(QStringLiteral("DESCVIST"), v.descVista);
        q.setFloat(QStringLiteral("DESCPRAZO"), v.descPrazo);
        q.execute();

        q.setSql(QStringLiteral(
            "Insert Into Endereco (cdPessoa,nmLogradouro,cdEndereco, dsComplemento,dsCep,dsBairro,"
            "dsCidade,cdMunicipio,dsUf,nrnumero) Values (:CDPESSOA,:NMLOGRADOURO,:CDENDERECO,"
            ":DSCOMPLEMENTO, :DSCEP,:DSBAIRRO,:DSCIDADE,:CDMUNICIPIO,:DSUF,:NRNUMERO)"));
        bindEndereco(q, codigo);
        // The address code is the customer's own code.
        q.setInteger(QStringLiteral("CDENDERECO"), codigo);
        q.execute();

        if (!telefone.isEmpty()) {
            q.setSql(QStringLiteral(
                "Select Max(cdTelefone) as UtCodigo From Telefone WITH (UPDLOCK,HOLDLOCK)"));
            q.open();
            const qint64 cdTelefone = q.asInteger(QStringLiteral("UtCodigo")) + 1;
            q.close();
            q.setSql(QStringLiteral(
                "Insert Into Telefone (nmTelefone,dsRamal,dsTelefone,cdPessoa,CdTelefone) Values "
                "(:NMTELEFONE,:DSRAMAL,:DSTELEFONE,:CDPESSOA,:CDTELEFONE)"));
            q.setString(QStringLiteral("NMTELEFONE"), telefone);
            q.setString(QStringLiteral("DSRAMAL"), EdtRamal->text());
            q.setString(QStringLiteral("DSTELEFONE"), EdtTipoTel->text());
            q.setInteger(QStringLiteral("CDPESSOA"), codigo);
            q.setInteger(QStringLiteral("CDTELEFONE"), cdTelefone);
            q.execute();
        }

        SalvaLogEventos(QStringLiteral("Cadastro de cliente"), hoje, pegaHoraBanco(),
                        QString::number(codigo), QString(), 0, Sessao().vcdUsuario.texto().toInt(),
                        QStringLiteral("1"));
        t.commit();
    } catch (const std::exception &) {
        // The guard has rolled back before the box: no lock waits on the user.
        EdtCodigo->setEnabled(false);
        MostraErro(QStringLiteral("Não foi possivel salvar os dados!"));
        return;
    }
    // Shows the code actually used, which may differ from the preview.
    EdtCodigo->setText(QString::number(codigo));
    Informa(QStringLiteral("Inclusão Ok!"));
    BloqueiaCampos();
    TrataBotoesPadrao(this, Padrao);
    Status = Padrao;
    m_cartaoCriado = false;
    // The stored row is shown again once the list has read its keys: waiting for them here
    // would read a long list whole inside the click.
    m_relerAoCompletar = true;
    MontaConsulta();
}

void TFrmCdCliente::bindEndereco(data::Query &q, qint64 codigo)
{
    q.setInteger(QStringLiteral("CDPESSOA"), codigo);
    // The street name is cut to 40 characters before it is saved.
    q.setString(QStringLiteral("NMLOGRADOURO"), EdtEndereco->text().left(40));
    q.setString(QStringLiteral("DSCOMPLEMENTO"), EdtComplemento->text());
    q.setString(QStringLiteral("DSCEP"), SoNumeros(EdtCep->text()));
    q.setString(QStringLiteral("DSBAIRRO"), EdtBairro->text());
    q.setString(QStringLiteral("DSCIDADE"), CbxCidade->currentText());
    q.setInteger(QStringLiteral("CDMUNICIPIO"), EdtCdMunicipio->text().toLongLong());
    q.setString(QStringLiteral("DSUF"), CbxEstado->currentText());
    q.setString(QStringLiteral("NRNUMERO"), EdtNumero->text());
}

// Updates Pessoa, the CPF or CNPJ row, Endereco and Cliente, writes the log and then the fiscal
// history, all in one transaction. A bad code throws inside the try, so it gets the same error box
// as a failed statement.
void TFrmCdCliente::atualiza(const ValoresCliente &v)
{
    bool ok = false;
    const qint64 codigo = EdtCodigo->text().toLongLong(&ok);
    // The after state is taken from the screen once confereParaSalvar has accepted it.
    m_spedDepois = camposSpedDaTela();
    auto &conexao = DModulo()->Conexao;
    try {
        if (!ok || codigo <= 0)
            throw data::DbError(QStringLiteral("cliente sem código"));
        data::TransactionGuard t(conexao);
        data::Query &q = *ADOQryAlterar;
        const QDate hoje = PegaDatabanco();

        q.setSql(QStringLiteral(
            "Update Pessoa Set dsAtivo = :DSATIVO,nmPessoa = :NMPESSOA, dtCadastro = :DTCADASTRO,"
            "dsEmail = :DSEMAIL,dsMemo = :DSMEMO, dtAlteracao = :dtAlteracao,dsUsuario = "
            ":DSUSUARIO, vlComissao = :COMISSAO,dsHomePage = :DSHOMEPAGE,EXISTIR = :EXISTIR,"
            "dsTipoRecebimento = :FORMA, dsEmailNFe = :DSEMAILNFE Where cdPessoa = :CDPESSOA"));
        bindPessoa(q, codigo, v, hoje);
        q.setDate(QStringLiteral("dtAlteracao"), hoje);
        // Exactly one row must change: zero means the customer is gone, and the exception undoes
        // the whole save.
        if (q.execute() != 1)
            throw data::DbError(QStringLiteral("cliente não encontrado"));

        GravaPessoaTipo(codigo, v, true);

        q.setSql(QStringLiteral(
            "Update Endereco Set nmLogradouro = :NMLOGRADOURO,dsComplemento = :DSCOMPLEMENTO, "
            "dsCep = :DSCEP,dsBairro = :DSBAIRRO,dsUf = :DSUF,dsCidade = :DSCIDADE,CDMunicipio = "
            ":CDMUNICIPIO, nrnumero = :NRNUMERO Where cdPessoa = :CDPESSOA"));
        bindEndereco(q, codigo);
        if (q.execute() == 0) {
            // A customer saved without an address by another program gets one now.
            q.setSql(QStringLiteral(
                "Insert Into Endereco (cdPessoa,nmLogradouro,cdEndereco, dsComplemento,dsCep,"
                "dsBairro,dsCidade,cdMunicipio,dsUf,nrnumero) Values (:CDPESSOA,:NMLOGRADOURO,"
                ":CDENDERECO,:DSCOMPLEMENTO, :DSCEP,:DSBAIRRO,:DSCIDADE,:CDMUNICIPIO,:DSUF,"
                ":NRNUMERO)"));
            bindEndereco(q, codigo);
            q.setInteger(QStringLiteral("CDENDERECO"), codigo);
            q.execute();
        }

        q.setSql(QStringLiteral(
            "Update Cliente Set dsLimCredito = :LIMITE,dsPublicoPrivado = :DSPUBLICOPRIVADO,"
            "nrDiaVenc = :NRDIAVENC,nrDiaVenc2 = :NRDIAVENC2,cdCodigo = :CDCODIGO, cdRegiao = "
            ":CDREGIAO, cdPessoa_1 = :CDPESSOA_1, dsAtacado = :DSATACADO,dsRestricao = "
            ":DSRESTRICAO, dsMotivo = :DSMOTIVO, dsLocalizacao = :DSLOCAL,dsPreVenda = "
            ":DSPREVENDA, vlDescVista = :DESCVISTA, vlDescPrazo = :DESCPRAZO,DSVISTA = :DSVISTA, "
            "nrCartao = :NRCARTAO,dsInscricaoMunicipal = :DSINSCRICAOMUNICIPAL,DSISENTO = "
            ":DSISENTO"));
        if (m_fonquadra) {
            q.add(QStringLiteral(",dsContrato = :DSCONT, dtInicio = :dtInicio,"));
            q.add(QStringLiteral("dtFim = :dtFim,nrVisitas = :nrVisitas,tpStatus = :tpStatus,"
                                 "dsEquipamentos = :dsEquipamentos,"));
            q.add(QStringLiteral("nrRamais = :nrRamais,dsOutros = :dsOutros,cdTecnico = "
                                 ":cdTecnico,nrObjeto = :nrObjeto"));
        }
        q.add(QStringLiteral("Where cdPessoa = :CDPESSOA"));
        bindCliente(q, codigo, v);
        q.setFloat(QStringLiteral("LIMITE"), v.limite);
        q.setFloat(QStringLiteral("DESCVISTA"), v.descVista);
        q.setFloat(QStringLiteral("DESCPRAZO"), v.descPrazo);

        SalvaLogEventos(QStringLiteral("Alteração de Cliente"), hoje, pegaHoraBanco(),
                        QString::number(codigo), QString(), 0, Sessao().vcdUsuario.texto().toInt(),
                        QStringLiteral("1"));
        // The Cliente update runs after the log row, in the same transaction, so a failure here
        // also undoes the log entry.
        if (q.execute() != 1)
            throw data::DbError(QStringLiteral("cliente não encontrado"));

        // The history compares what this editor showed of this customer when Alterar started.
        if (m_spedCodigo == codigo)
            Grava_Sped(codigo, hoje);
        t.commit();
    } catch (const std::exception &) {
        MostraErro(QStringLiteral("Não foi possivel alterar os dados!"));
        return;
    }
    Informa(QStringLiteral("Alteração Ok!"));
    // The snapshot is dropped only after a successful save. A failed save keeps it, so a retry
    // still compares with the values from when Alterar started.
    m_spedCodigo = -1;
    BloqueiaCampos();
    TrataBotoesPadrao(this, Padrao);
    Status = Padrao;
    // The stored row is shown again once the list has read its keys: waiting for them here
    // would read a long list whole inside the click.
    m_relerAoCompletar = true;
    MontaConsulta();
}

// For each fiscal field that alteracoesSped reports as changed, stores the previous content keyed
// by customer, day and field number. A second change of the same field on the same day overwrites
// the stored previous content with the value before the latest edit. The query runs on the
// connection that holds atualiza's open transaction.
void TFrmCdCliente::Grava_Sped(qint64 codigo, const QDate &hoje)
{
    data::Query q(DModulo()->Conexao);
    for (const auto &[campo, anterior] : alteracoesSped(m_spedAntes, m_spedDepois)) {
        auto chave = [&] {
            q.setInteger(QStringLiteral("CDPESSOA"), codigo);
            q.setDate(QStringLiteral("DTALTERACAO"), hoje);
            q.setInteger(QStringLiteral("NRCAMPO"), campo.toInt());
        };
        q.setSql(QStringLiteral("Select cdPessoa from PESSOA_ALT_SPED Where cdPessoa = :CDPESSOA "
                                "and dtAlteracao = :DTALTERACAO and nrCampo = :NRCAMPO"));
        chave();
        q.open();
        const bool existe = !q.eof();
        q.close();
        if (existe) {
            q.setSql(QStringLiteral("Update PESSOA_ALT_SPED set dsConteudoAnterior = "
                                    ":DSCONTEUDOANTERIOR Where cdPessoa = :CDPESSOA and "
                                    "dtAlteracao = :DTALTERACAO and nrCampo = :NRCAMPO"));
        } else {
            // For field "07", a new history row is written only when ValidaInscricaoEstadual
            // accepts the previous value. An empty m_ufAntes falls back to the state now in
            // Endereco, which atualiza has already updated.
            if (campo == QLatin1String("07")) {
                q.setSql(QStringLiteral("select E.dsUF from endereco E inner join pessoa P on "
                                        "E.cdpessoa=P.cdpessoa where p.cdpessoa = :pessoa"));
                q.setInteger(QStringLiteral("pessoa"), codigo);
                q.open();
                const QString uf = q.asString(QStringLiteral("dsUF"));
                q.close();
                // The registration was judged against the state the customer had before.
                if (!ValidaInscricaoEstadual(anterior, m_ufAntes.isEmpty() ? uf : m_ufAntes))
                    continue;
            }
            q.setSql(QStringLiteral("Insert into PESSOA_ALT_SPED (cdPessoa,dtAlteracao,nrCampo,"
                                    "dsConteudoAnterior) Values (:CDPESSOA,:DTALTERACAO,"
                                    ":NRCAMPO,:DSCONTEUDOANTERIOR)"));
        }
        chave();
        q.setString(QStringLiteral("DSCONTEUDOANTERIOR"), anterior);
        q.execute();
    }
}

// Deletes the current list row after the access check, the Excluir flag and a confirmation. It
// refuses while the customer has entries in Lancto or rows in Objeto. Afterwards the list moves to
// a neighbouring row and shows it.
void TFrmCdCliente::BtnMdExcluirClick()
{
    TFrmMdCadastro::BtnMdExcluirClick();
    if (VerificaAcesso(QStringLiteral("11"), QStringLiteral("E")) != QLatin1String("S")) {
        BtnMdCancelarClick();
        return;
    }
    if (!ADOQryConsulta->isOpen() || ADOQryConsulta->recordCount() == 0)
        return;
    if (ADOQryConsulta->asString(QStringLiteral("Excluir")) == QLatin1String("N")) {
        MessageBox(QStringLiteral("Este cliente não pode ser excluido!"), QStringLiteral("Atenção"),
                   TipoMensagem::Aviso, Botoes::Ok);
        BtnMdCancelarClick();
        return;
    }
    if (MessageBox(QStringLiteral("Confirma a exclusão deste cliente?"),
                   QStringLiteral("Confirmação"), TipoMensagem::Confirmacao,
                   Botoes::SimNao) != Resposta::Sim)
        return;
    const qint64 codigo = ADOQryConsulta->asInteger(QStringLiteral("Código"));
    const bool juridica = ADOQryConsulta->asString(QStringLiteral("Existir")) == QLatin1String("J");
    data::Query &q = *ADOQryExcluir;

    // The refusals, asked again under the delete's lock: a movement posted after the question
    // must still keep the customer.
    auto recusa = [&q, codigo](const QString &sql) -> QString {
        q.setSql(sql);
        q.setInteger(QStringLiteral("CDPESSOA"), codigo);
        q.open();
        const bool tem = !q.eof();
        q.close();
        return tem ? sql : QString();
    };
    const QString lancamentos =
        QStringLiteral("Este cliente possui lancamentos. Você não poderá excluí-lo!");
    const QString equipamentos =
        QStringLiteral("Este cliente possui equipamentos. Você não poderá excluí-lo!");
    QString motivo;
    // The first pass reads without locks and answers quickly. The same questions are asked again
    // inside the transaction under UPDLOCK and HOLDLOCK before anything is deleted.
    if (!recusa(QStringLiteral("Select dsLancamento From Lancto WITH (NOLOCK) Where cdPessoa = "
                               ":CDPESSOA"))
             .isEmpty())
        motivo = lancamentos;
    else if (!recusa(QStringLiteral(
                         "Select cdPessoa from Objeto WITH (NOLOCK) Where cdPessoa = :CDPESSOA"))
                  .isEmpty())
        motivo = equipamentos;

    bool falhou = false;
    if (motivo.isEmpty()) {
        try {
            data::TransactionGuard t(DModulo()->Conexao);
            if (!recusa(QStringLiteral("Select dsLancamento From Lancto WITH (UPDLOCK,HOLDLOCK) "
                                       "Where cdPessoa = :CDPESSOA"))
                     .isEmpty())
                motivo = lancamentos;
            else if (!recusa(QStringLiteral("Select cdPessoa from Objeto WITH (UPDLOCK,HOLDLOCK) "
                                            "Where cdPessoa = :CDPESSOA"))
                          .isEmpty())
                motivo = equipamentos;
            if (motivo.isEmpty()) {
                // Rows that refer to the person go first and Pessoa last. The type row is chosen
                // from Existir: "J" deletes from P_Juridica, and any other value deletes from
                // P_Fisica.
                QStringList apagar = {
                    juridica ? QStringLiteral("Delete From P_Juridica Where cdPessoa = :CDPESSOA")
                             : QStringLiteral("Delete From P_Fisica Where cdPessoa = :CDPESSOA"),
                    QStringLiteral("Delete From Endereco Where cdPessoa = :CDPESSOA"),
                    QStringLiteral("Delete From Telefone Where cdPessoa = :CDPESSOA")};
                if (Sessao().vInstalacao.toUpper() == QLatin1String("PANDORIVELTAS"))
                    apagar << QStringLiteral("Delete From itePreco Where cdPessoa = :CDPESSOA");
                apagar << QStringLiteral("Delete From Cliente Where cdPessoa = :CDPESSOA")
                       << QStringLiteral("Delete From Pessoa Where cdPessoa = :CDPESSOA");
                for (const QString &sql : apagar) {
                    q.setSql(sql);
                    q.setInteger(QStringLiteral("CDPESSOA"), codigo);
                    q.execute();
                }
                SalvaLogEventos(QStringLiteral("Exclusão de cliente."), PegaDatabanco(),
                                pegaHoraBanco(), QString::number(codigo), QString(), 0,
                                Sessao().vcdUsuario.texto().toInt(), QStringLiteral("1"));
                t.commit();
            }
        } catch (const std::exception &) {
            falhou = true;
        }
    }
    if (!motivo.isEmpty())
        MessageBox(motivo, QStringLiteral("Confirmação"), TipoMensagem::Confirmacao, Botoes::Ok);
    else if (falhou)
        MostraErro(QStringLiteral("Você não pode excluir este cliente!"));
    else
        Informa(QStringLiteral("Cliente excluído com sucesso!"));
    // A refusal keeps the customer on screen. Both a successful delete and a failed one go on to
    // move the list and reload it.
    if (!motivo.isEmpty())
        return;

    EdtNome->setFocus();
    // Moves to the next row, or to the previous one when next did not move. Deleting the fifth and
    // last of five rows leaves recNo at 5 after next, so prior goes to row 4, whose code is looked
    // up again after MontaConsulta.
    const int linha = ADOQryConsulta->recNo();
    ADOQryConsulta->next();
    if (ADOQryConsulta->recNo() == linha)
        ADOQryConsulta->prior();
    EdtCodigo->setText(ADOQryConsulta->asString(QStringLiteral("Código")));
    const int proximo = ADOQryConsulta->asInteger(QStringLiteral("Código"));
    MontaConsulta();
    ADOQryConsulta->localiza(proximo);
    MostraCliente();
}

} // namespace trevalia
