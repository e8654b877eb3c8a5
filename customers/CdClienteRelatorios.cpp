// The register's printing: the customer listing of the list page and, for FONQUADRA, the
// contract listing of the reports page.
#include "customers/CdCliente.h"

#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/RadioGroup.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "customers/RelCliente.h"
#include "customers/RelClienteFonquadra.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace trevalia {

namespace {

// The leading space is part of the text: BtnMdImprimirClick recognises the all-equipment choice by
// comparing the combo's current text with this constant, so both must stay identical.
const QString kTodosEquipamentos = QStringLiteral(" <Todos>");

} // namespace

// Builds the reports page's widgets on TBSheetRelatorios and, only when m_fonquadra is set, fills
// the equipment combo from Objeto; otherwise the combo stays empty.
void TFrmCdCliente::criaPaginaDeRelatorios()
{
    auto *p = TBSheetRelatorios;
    auto *g = new QGridLayout(p);
    RgStatusContrato =
        new TRadioGroup(QStringLiteral("Status do Contrato"),
                        QStringList{QStringLiteral("Todos")} + statusDeContrato(), 1, p);
    RgStatusContrato->setObjectName(QStringLiteral("RgStatusContrato"));
    RgPeriodo = new TRadioGroup(QStringLiteral("Periodo"),
                                {QStringLiteral("Inicial"), QStringLiteral("Final")}, 2, p);
    RgPeriodo->setObjectName(QStringLiteral("RgPeriodo"));
    // Signals are blocked while the first item is selected, so building the page runs no selection
    // handler.
    for (TRadioGroup *r : {RgStatusContrato, RgPeriodo}) {
        QSignalBlocker b(r);
        r->setItemIndex(0);
    }
    ComboBox2 = new QComboBox(p);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    Edit1 = new QLineEdit(p);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    dtInicio = new QDateEdit(QDate::currentDate(), p);
    dtInicio->setObjectName(QStringLiteral("dtInicio"));
    dtFim = new QDateEdit(QDate::currentDate(), p);
    dtFim->setObjectName(QStringLiteral("dtFim"));
    for (QDateEdit *d : {dtInicio, dtFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    // The status group spans rows 0 to 5 of column 0; the stretch on row 6 and column 4 keeps the
    // controls packed at the top left.
    g->addWidget(RgStatusContrato, 0, 0, 6, 1);
    g->addWidget(RgPeriodo, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Período Inicial"), p), 1, 1);
    g->addWidget(dtInicio, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("a"), p), 2, 2);
    g->addWidget(dtFim, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Equipamento"), p), 3, 1);
    g->addWidget(ComboBox2, 4, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Código"), p), 3, 3);
    g->addWidget(Edit1, 4, 3);
    g->setRowStretch(6, 1);
    g->setColumnStretch(4, 1);
    setTabOrder(RgStatusContrato, RgPeriodo);
    setTabOrder(RgPeriodo, dtInicio);
    setTabOrder(dtInicio, dtFim);
    setTabOrder(dtFim, ComboBox2);

    // activated fires only on a user choice, so the programmatic selection at the end of this
    // method leaves Edit1 untouched.
    connect(ComboBox2, &QComboBox::activated, this,
            [this] { protegido([this] { ComboBox2Change(); }); });
    // Printing is offered on the reports page as on the list page.
    connect(PgCtrolMdCadastro, &QTabWidget::currentChanged, this, [this] {
        if (paginaAtiva() == TBSheetRelatorios)
            BtnMdImprimir->setEnabled(true);
    });

    if (!m_fonquadra)
        return;
    // The models with their codes: a model is chosen by its code, names may repeat.
    data::Query q(DModulo()->Conexao);
    q.setSql(QStringLiteral("Select dsModelo,nrObjeto from Objeto"));
    q.open();
    QSignalBlocker b(ComboBox2);
    ComboBox2->clear();
    // Each model's item carries its nrObjeto as data, which ComboBox2Change copies into Edit1.
    for (q.first(); !q.eof(); q.next())
        ComboBox2->addItem(q.asString(QStringLiteral("dsModelo")),
                           q.asInteger(QStringLiteral("nrObjeto")));
    // The all-equipment entry is appended last with no data and selected while signals are
    // blocked, so Edit1 starts empty.
    ComboBox2->addItem(kTodosEquipamentos);
    ComboBox2->setCurrentIndex(ComboBox2->count() - 1);
}

void TFrmCdCliente::ComboBox2Change()
{
    const QVariant codigo = ComboBox2->currentData();
    Edit1->setText(codigo.isValid() ? codigo.toString() : QString());
}

void TFrmCdCliente::BtnMdImprimirClick()
{
    // Nothing prints when the access check answers N.
    if (VerificaAcesso(QStringLiteral("11"), QStringLiteral("I")) == QLatin1String("N"))
        return;
    auto &conexao = DModulo()->Conexao;
    // On the list page the customer listing uses the list's current filter and the selected
    // customer type text.
    if (paginaAtiva() == TBSheetMdCadastroConsulta) {
        TFrmRelCliente relatorio(conexao);
        relatorio.carrega(filtroAtual(), CBTpCliente->currentText());
        mostraRelatorioCliente(relatorio.relatorio(), this);
        return;
    }
    // The contract listing is printed only when m_fonquadra is set and the reports page is active;
    // any other case returns without printing.
    if (!m_fonquadra || paginaAtiva() != TBSheetRelatorios)
        return;
    const bool todos = ComboBox2->currentText() == kTodosEquipamentos;
    // Edit1 is empty until the user activates a model entry; the all-equipment entry needs no
    // code.
    if (Edit1->text().isEmpty() && !todos) {
        NaoProcessaMsg();
        Avisa(QStringLiteral("Selecione o equipamento!"));
        ComboBox2->setFocus();
        ProcessaMsg();
        return;
    }
    FiltroContratos f;
    f.status = qMax(0, RgStatusContrato->ItemIndex());
    // -1 asks for every equipment; otherwise the model code shown in Edit1 is used.
    f.nrObjeto = todos ? -1 : Edit1->text().toLongLong();
    f.equipamento = ComboBox2->currentText();
    f.periodo = RgPeriodo->ItemIndex();
    f.inicio = dtInicio->date();
    f.fim = dtFim->date();
    TFrmRelClienteFonquadra relatorio(conexao);
    relatorio.carrega(f);
    mostraRelatorioCliente(relatorio.relatorio(), this);
}

} // namespace trevalia
