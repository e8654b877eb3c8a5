// The contract page of FONQUADRA: its controls, loading with the customer, saving its columns
// and opening the contract's preventive visits as service calls.
#include "customers/CdCliente.h"

#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace trevalia {

namespace {

// A contract date never filled shows blank and is stored as NULL, never as today.
const QDate kSemData(1900, 1, 1);

// Builds a contract date field whose minimum and starting value are both kSemData, so an untouched
// field shows blank; mostraContrato and poeData both treat kSemData as "no date".
QDateEdit *dataDoContrato(const char *nome, QWidget *pai)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(QLatin1String(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumDate(kSemData);
    // Qt shows the special value text whenever the value equals the minimum, so 01/01/1900 appears
    // as a single space.
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(kSemData);
    return d;
}

// Writes the field as a date parameter, or as NULL when it still holds kSemData. Because kSemData
// is also the minimum, only equality can reach the first branch; for example, an untouched "Data
// Final" is saved as NULL.
void poeData(data::Query &q, const QString &nome, QDateEdit *d)
{
    if (d->date() <= kSemData)
        q.setNull(nome);
    else
        q.setDate(nome, d->date());
}

} // namespace

// Creates the contract tab's widgets, grid and signal connections only. The constructor adds the
// tab to PgCtrolMdCadastro, preparaContratos fills the two combos, and mostraContrato,
// novoContrato and bindContrato move values in and out.
void TFrmCdCliente::criaPaginaDeContratos()
{
    TBSheetContratos = new QWidget;
    TBSheetContratos->setObjectName(QStringLiteral("TBSheetContratos"));
    auto *p = TBSheetContratos;
    auto *g = new QGridLayout(p);
    // A maximum of 0 or less leaves the line edit's length unlimited; for example, the two
    // read-only code fields pass 0.
    auto linha = [p](const char *nome, int maximo) {
        auto *e = new QLineEdit(p);
        e->setObjectName(QLatin1String(nome));
        if (maximo > 0)
            e->setMaxLength(maximo);
        return e;
    };
    LblClienteContrato = new QLabel(QStringLiteral("Cliente ->"), p);
    EdtContrato = linha("EdtContrato", 10);
    EdtDataChegada = dataDoContrato("EdtDataChegada", p);
    EdtDataSaida = dataDoContrato("EdtDataSaida", p);
    EdtVisitas = linha("EdtVisitas", 2);
    EdtVisitas->setText(QStringLiteral("0"));
    EdtVisitas->setToolTip(QStringLiteral("Quantidade de visitas no período do contrato"));
    // Visits must be a whole number; confereContrato rejects anything else on save.
    instalaFiltroTecla(EdtVisitas, FiltraTeclaInteiro);
    CBStatus = new QComboBox(p);
    CBStatus->setObjectName(QStringLiteral("CBStatus"));
    CBStatus->addItems({QStringLiteral("Sem Contrato"), QStringLiteral("Aberto"),
                        QStringLiteral("Garantia"), QStringLiteral("A Cobrar"),
                        QStringLiteral("Fechado"), QStringLiteral("Cancelado")});
    // No status is selected at first. The item index itself is the stored status code (0 "Sem
    // Contrato" to 5 "Cancelado"), and BtnChamadosClick requires index 1, "Aberto".
    CBStatus->setCurrentIndex(-1);
    CbxEquipamento = new QComboBox(p);
    CbxEquipamento->setObjectName(QStringLiteral("CbxEquipamento"));
    // Read-only: it is filled from CbxEquipamento's item data by CbxEquipamentoChange and
    // mostraContrato, and bindContrato saves its text as nrObjeto.
    EdtNrObjeto = linha("EdtNrObjeto", 0);
    EdtNrObjeto->setReadOnly(true);
    EdtRamais = linha("EdtRamais", 4);
    instalaFiltroTecla(EdtRamais, FiltraTeclaInteiro);
    EdtEquipamento = linha("EdtEquipamento", 100);
    Edtoutros = linha("Edtoutros", 100);
    CBTecnico = new QComboBox(p);
    CBTecnico->setObjectName(QStringLiteral("CBTecnico"));
    // A read-only line edit, not a combo, that holds the chosen technician's code. CBTecnicoChange
    // fills it, and both bindContrato and BtnChamadosClick read it.
    CBCodigoTec = linha("CBCodigoTec", 0);
    CBCodigoTec->setReadOnly(true);
    BtnChamados =
        new QPushButton(QStringLiteral("Clique aqui para abrir os chamados automaticamente"), p);
    BtnChamados->setObjectName(QStringLiteral("BtnChamados"));
    BtnChamados->setToolTip(QStringLiteral("Agenda todas as visitas para o período do contrato de "
                                           "acordo com a quantidade de visitas pré-estabelecidas"));
    // r is the caption row. Each par call puts its caption at r and its widget at r + 1 in one
    // column without moving r, so each row of pairs is followed by r += 2.
    int r = 0;
    g->addWidget(LblClienteContrato, r++, 0, 1, 4);
    // The lambda captures r by reference, so it always places widgets at the current row rather
    // than at the value r had when it was made.
    auto par = [&](const QString &rotulo, QWidget *w, int coluna) {
        g->addWidget(new QLabel(rotulo, p), r, coluna);
        g->addWidget(w, r + 1, coluna);
    };
    par(QStringLiteral("Nº Contrato"), EdtContrato, 0);
    par(QStringLiteral("Data Inicial"), EdtDataChegada, 1);
    par(QStringLiteral("Data Final"), EdtDataSaida, 2);
    par(QStringLiteral("Visitas"), EdtVisitas, 3);
    r += 2;
    par(QStringLiteral("Status"), CBStatus, 0);
    par(QStringLiteral("Equipamento"), CbxEquipamento, 1);
    par(QStringLiteral("Código"), EdtNrObjeto, 2);
    par(QStringLiteral("Ramais"), EdtRamais, 3);
    r += 2;
    // Full-width captions and fields span all four columns and take one row each, hence r++.
    g->addWidget(new QLabel(QStringLiteral("Detalhes do equipamento"), p), r++, 0, 1, 4);
    g->addWidget(EdtEquipamento, r++, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Outros"), p), r++, 0, 1, 4);
    g->addWidget(Edtoutros, r++, 0, 1, 4);
    par(QStringLiteral("Técnico responsável"), CBTecnico, 0);
    par(QStringLiteral("Código"), CBCodigoTec, 1);
    r += 2;
    g->addWidget(BtnChamados, r++, 0, 1, 4);
    // The stretch on the row after the button keeps all the controls packed at the top of the
    // page.
    g->setRowStretch(r, 1);

    // The read-only code fields EdtNrObjeto and CBCodigoTec are left out, so Tab skips them.
    const QList<QWidget *> ordem = {EdtContrato, EdtDataChegada, EdtDataSaida, EdtVisitas,
                                    CBStatus,    CbxEquipamento, EdtRamais,    EdtEquipamento,
                                    Edtoutros,   CBTecnico,      BtnChamados};
    // Chains each widget to the next one in the list, giving a single tab sequence.
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    // activated fires only when the user picks an item, so the setCurrentIndex calls in
    // mostraContrato and novoContrato do not rewrite the code fields. Each handler runs inside
    // protegido.
    connect(CBTecnico, &QComboBox::activated, this,
            [this] { protegido([this] { CBTecnicoChange(); }); });
    connect(CbxEquipamento, &QComboBox::activated, this,
            [this] { protegido([this] { CbxEquipamentoChange(); }); });
    connect(BtnChamados, &QPushButton::clicked, this,
            [this] { protegido([this] { BtnChamadosClick(); }); });
}

// Opens both lookup queries on the shared connection and loads each combo with names as text and
// codes as item data. mostraContrato finds entries by those codes, so this must run before any
// contract is shown; passosDeCriacao calls it only for FONQUADRA.
void TFrmCdCliente::preparaContratos()
{
    auto &conexao = DModulo()->Conexao;
    AdoQryTecnico = std::make_unique<data::Query>(conexao);
    AdoQryEquipamento = std::make_unique<data::Query>(conexao);
    // Technicians are active people of type 'U' whose position is one of the four listed.
    AdoQryTecnico->setSql(QStringLiteral(
        "Select P.nmPessoa as [Técnico],P.cdPessoa as [Código], C.CdCargo FROM Pessoa P INNER JOIN "
        "Funcionario U ON P.cdPessoa = U.cdPessoa INNER JOIN Cargo C ON C.cdcargo = U.cdcargo "
        "Where P.ser = 'U' and P.dsAtivo = 'S' and C.nmCargo in "
        "('VENDEDOR','CAIXA','MECANICO','TÉCNICO')"));
    AdoQryTecnico->open();
    // The combos carry each entry's code: a name may repeat, the code never does.
    CBTecnico->clear();
    for (AdoQryTecnico->first(); !AdoQryTecnico->eof(); AdoQryTecnico->next())
        CBTecnico->addItem(AdoQryTecnico->asString(QStringLiteral("Técnico")),
                           AdoQryTecnico->asInteger(QStringLiteral("Código")));
    // Leaves no technician selected after filling the list.
    CBTecnico->setCurrentIndex(-1);
    // Every Objeto row becomes an equipment entry, with its model as text and nrObjeto as data.
    AdoQryEquipamento->setSql(QStringLiteral("Select dsModelo,nrObjeto from Objeto"));
    AdoQryEquipamento->open();
    CbxEquipamento->clear();
    for (AdoQryEquipamento->first(); !AdoQryEquipamento->eof(); AdoQryEquipamento->next())
        CbxEquipamento->addItem(AdoQryEquipamento->asString(QStringLiteral("dsModelo")),
                                AdoQryEquipamento->asInteger(QStringLiteral("nrObjeto")));
    CbxEquipamento->setCurrentIndex(-1);
}

// Copies the current row of ADOQryConsulta into the contract page. It sets widgets directly, so
// the combos' activated handlers do not run.
void TFrmCdCliente::mostraContrato()
{
    auto *q = ADOQryConsulta;
    // An invalid date from the column shows as blank (kSemData), so poeData would save it back as
    // NULL.
    auto data = [q](const char *campo, QDateEdit *d) {
        const QDateTime v = q->asDateTime(QString::fromUtf8(campo));
        d->setDate(v.isValid() ? v.date() : kSemData);
    };
    // The name is appended straight after the arrow, with no space between.
    LblClienteContrato->setText(QStringLiteral("Cliente ->") +
                                q->asString(QStringLiteral("Cliente")));
    EdtContrato->setText(q->asString(QStringLiteral("Nr_Contrato")));
    data("dtInicio", EdtDataChegada);
    data("dtFim", EdtDataSaida);
    EdtVisitas->setText(QString::number(q->asInteger(QStringLiteral("nrVisitas"))));
    EdtEquipamento->setText(q->asString(QStringLiteral("dsEquipamentos")));
    EdtRamais->setText(QString::number(q->asInteger(QStringLiteral("nrRamais"))));
    Edtoutros->setText(q->asString(QStringLiteral("dsOutros")));
    // A code of 0 means no technician. A code that is not in the combo, such as a person no longer
    // active, gives -1, which clears both the combo and CBCodigoTec; a later save then writes 0,
    // because the empty text converts to 0.
    const qint64 tecnico = q->asInteger(QStringLiteral("cdTecnico"));
    const int t = tecnico == 0 ? -1 : CBTecnico->findData(tecnico);
    CBTecnico->setCurrentIndex(t);
    CBCodigoTec->setText(t >= 0 ? QString::number(tecnico) : QString());
    const qint64 objeto = q->asInteger(QStringLiteral("nrObjeto"));
    // Same lookup as for the technician: if the row's nrObjeto is not among the loaded Objeto
    // rows, the equipment combo and code are left blank.
    const int o = objeto == 0 ? -1 : CbxEquipamento->findData(objeto);
    CbxEquipamento->setCurrentIndex(o);
    EdtNrObjeto->setText(o >= 0 ? QString::number(objeto) : QString());
    // An aqua background flags that no equipment matched this contract.
    CbxEquipamento->setStyleSheet(o >= 0 ? QStringLiteral("background: white")
                                         : QStringLiteral("background: aqua"));
    // The status is kept as text and parsed back into a combo index. For example, "3" selects "A
    // Cobrar", while "9", "" or "x" leave no status selected.
    const QString status = q->asString(QStringLiteral("tpStatus"));
    bool ok = false;
    const int s = status.toInt(&ok);
    CBStatus->setCurrentIndex(ok && s >= 0 && s < CBStatus->count() ? s : -1);
}

// Resets the contract fields for a new record; other installations keep the page hidden and
// untouched.
void TFrmCdCliente::novoContrato()
{
    if (!m_fonquadra)
        return;
    for (QLineEdit *e : {EdtContrato, EdtEquipamento, Edtoutros, EdtNrObjeto, CBCodigoTec})
        e->clear();
    EdtVisitas->setText(QStringLiteral("0"));
    EdtRamais->setText(QStringLiteral("0"));
    CBStatus->setCurrentIndex(-1);
    CBTecnico->setCurrentIndex(-1);
    CbxEquipamento->setCurrentIndex(-1);
    EdtDataChegada->setDate(QDate::currentDate());
    // The period defaults to one year, from today to 365 days from today.
    EdtDataSaida->setDate(QDate::currentDate().addDays(365));
}

// Validation on save: every installation other than FONQUADRA passes. A blank field is accepted,
// and bindContrato writes it as 0. The first non-integer field brings the contract page forward,
// shows the error, takes focus and stops the save.
bool TFrmCdCliente::confereContrato()
{
    if (!m_fonquadra)
        return true;
    for (QLineEdit *e : {EdtVisitas, EdtRamais}) {
        const QString t = e->text().trimmed();
        if (!t.isEmpty() && !inteiroEstrito(t)) {
            ativaPagina(TBSheetContratos);
            // The message quotes the text as typed, including any spaces that were trimmed for the
            // check.
            MostraErro(QStringLiteral("'%1' não é um valor inteiro válido.").arg(e->text()));
            e->setFocus();
            return false;
        }
    }
    return true;
}

// Fills the save query's contract parameters from the page. Each name here must match a parameter
// in the SQL of the query that is passed in.
void TFrmCdCliente::bindContrato(data::Query &q)
{
    q.setString(QStringLiteral("DSCONT"), EdtContrato->text());
    poeData(q, QStringLiteral("dtInicio"), EdtDataChegada);
    poeData(q, QStringLiteral("dtFim"), EdtDataSaida);
    // Blank or non-integer text is stored as 0 visits; confereContrato normally stops non-integers
    // before this point.
    q.setInteger(QStringLiteral("nrVisitas"), inteiroEstrito(EdtVisitas->text()).value_or(0));
    // The status is one character: no status chosen is stored as none, not as "-1".
    if (CBStatus->currentIndex() < 0)
        q.setNull(QStringLiteral("tpStatus"));
    else
        q.setString(QStringLiteral("tpStatus"), QString::number(CBStatus->currentIndex()));
    q.setString(QStringLiteral("dsEquipamentos"), EdtEquipamento->text());
    q.setInteger(QStringLiteral("nrRamais"), inteiroEstrito(EdtRamais->text()).value_or(0));
    q.setString(QStringLiteral("dsOutros"), Edtoutros->text());
    // An empty code field converts to 0, so "no technician" is saved as 0 rather than NULL, and
    // the same holds for nrObjeto below.
    q.setInteger(QStringLiteral("cdTecnico"), CBCodigoTec->text().toLongLong());
    q.setInteger(QStringLiteral("nrObjeto"), EdtNrObjeto->text().toLongLong());
}

// Copies the picked technician's code into CBCodigoTec, or clears it when nothing is selected.
void TFrmCdCliente::CBTecnicoChange()
{
    const int i = CBTecnico->currentIndex();
    CBCodigoTec->setText(i < 0 ? QString() : CBTecnico->itemData(i).toString());
}

// Unlike the technician handler, having no selection leaves the previous equipment code in place.
void TFrmCdCliente::CbxEquipamentoChange()
{
    const int i = CbxEquipamento->currentIndex();
    if (i >= 0)
        EdtNrObjeto->setText(CbxEquipamento->itemData(i).toString());
}

// Schedules the contract's preventive visits: one open ('A') preventive ('P') service call for
// each date from datasDasVisitas. The check for existing calls and all the inserts run in one
// transaction, and it is committed only when every insert succeeds.
void TFrmCdCliente::BtnChamadosClick()
{
    const auto visitas = inteiroEstrito(EdtVisitas->text());
    const QDate inicio = EdtDataChegada->date(), fim = EdtDataSaida->date();
    // Calls are opened only when the form is not editing (Status is Padrao), the status is
    // "Aberto" (index 1), visits are a positive integer, both dates are set, and the end is not
    // before the start. Any failure gives the same message.
    if (!(Status == TipoStatus(Padrao)) || CBStatus->currentIndex() != 1 || !visitas ||
        *visitas <= 0 || inicio <= kSemData || fim <= kSemData || fim < inicio) {
        MostraErro(QStringLiteral("Não pode ser aberto chamados para esse cliente!"));
        return;
    }
    // The customer is the record shown; an empty code field gives 0.
    const qint64 cliente = EdtCodigo->text().toLongLong();
    const QList<QDate> datas = datasDasVisitas(inicio, fim, int(*visitas));
    bool jaAbertos = false;
    try {
        data::TransactionGuard t(DModulo()->Conexao);
        data::Query q(DModulo()->Conexao);
        // Calls without a technician count too: a second press must not write them again.
        q.setSql(QStringLiteral(
            "Select C.dtData as Data,C.hrmarcada as Hora_Marcada,P.nmPessoa From Chamado C WITH "
            "(UPDLOCK,HOLDLOCK) LEFT JOIN Funcionario F ON C.cdPessoa_1 = F.cdPessoa INNER JOIN "
            "Pessoa P ON C.cdPessoa = P.cdPessoa Where C.dsStatus = 'A' and C.cdPessoa = "
            ":cdPessoa and C.dsTipo = 'P'"));
        // UPDLOCK with HOLDLOCK keeps the matching rows and range locked until the transaction
        // ends, so two presses cannot both find no open calls and both insert.
        q.setInteger(QStringLiteral("cdPessoa"), cliente);
        q.open();
        // Any open preventive call for this customer, even a single one, blocks scheduling for the
        // whole contract.
        jaAbertos = !q.eof();
        q.close();
        if (!jaAbertos) {
            // Each new code is the current maximum plus one, read under lock inside the same
            // transaction. For example, with a maximum of 120, the first visit gets 121 and the
            // next sees that row and gets 122.
            for (const QDate &d : datas) {
                q.setSql(QStringLiteral(
                    "Select Max(cdChamado) as Utcodigo From Chamado WITH (UPDLOCK,HOLDLOCK)"));
                q.open();
                const qint64 codigo = q.asInteger(QStringLiteral("Utcodigo")) + 1;
                q.close();
                q.setSql(QStringLiteral("Insert Into Chamado (cdChamado,dsStatus,dsTipo,dtData, "
                                        "dsCausa,cdPessoa,cdPessoa_1,hrmarcada,dsContato) Values "
                                        "(:cdChamado,"));
                // The status and type literals match the check query's filters, which is what lets
                // a second press find these calls.
                q.add(QStringLiteral("'A','P',:dtData,:dsCausa,:cdPessoa,:cdPessoa_1,:hrmarcada,"
                                     ":dsContato)"));
                q.setInteger(QStringLiteral("cdChamado"), codigo);
                q.setDate(QStringLiteral("dtData"), d);
                q.setString(QStringLiteral("dsCausa"), QStringLiteral("Visita preventiva"));
                q.setInteger(QStringLiteral("cdPessoa"), cliente);
                // Without a technician, cdPessoa_1 is NULL; the check's LEFT JOIN still finds such
                // calls.
                if (CBCodigoTec->text().trimmed().isEmpty())
                    q.setNull(QStringLiteral("cdPessoa_1"));
                else
                    q.setInteger(QStringLiteral("cdPessoa_1"), CBCodigoTec->text().toLongLong());
                // Every visit is booked at 8:00 on its date.
                q.setString(QStringLiteral("hrmarcada"), QStringLiteral("8:00:00"));
                // The contact holds at most the first 20 characters of the customer's name.
                q.setString(QStringLiteral("dsContato"), EdtNome->text().left(20));
                q.execute();
            }
            t.commit();
        }
    } catch (const std::exception &) {
        // Rolled back by now: the box never waits with locks held.
        Avisa(QStringLiteral("Inclusão Cancelada"));
        // After the warning, the current edit is cancelled, so the form leaves edit mode.
        BtnMdCancelarClick();
        return;
    }
    // When calls already exist, nothing was inserted and nothing was committed; the user is sent
    // to the service-call screen instead.
    if (jaAbertos) {
        NaoProcessaMsg();
        Informa(QStringLiteral("Já existe chamados abertos para esse cliente! \n \nEntre no menu "
                               "Movimentação -> Chamados Técnicos para agendar as suas visitas! "));
        ProcessaMsg();
        return;
    }
    MessageBox(QStringLiteral("Chamados abertos com sucesso!"), QStringLiteral("Confirmação"),
               TipoMensagem::Confirmacao, Botoes::Ok);
    // Success returns the form to its browsing state (fields locked, default buttons, Status
    // Padrao) and rebuilds the search.
    BloqueiaCampos();
    TrataBotoesPadrao(this, Padrao);
    Status = Padrao;
    MontaConsulta();
}

} // namespace trevalia
