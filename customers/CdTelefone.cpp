// The customer's phones: list, data page and the three writes.
#include "customers/CdTelefone.h"

#include "common/Ativacao.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/uFuncoesPadrao.h"
#include "data/Connection.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>

namespace trevalia {

namespace {

// Function-local statics hold the hand-over for the whole program: each is built on first use and
// shared by every phone window.
QString &g_codigo()
{
    static QString s;
    return s;
}

QString &g_nome()
{
    static QString s;
    return s;
}

// Written by BtnMdNovoClick and read through proximoCodigo; insere computes its own code and does
// not read it.
QString &g_proximo()
{
    static QString s;
    return s;
}

// Any customer code that is not a number designates no customer at all.
qint64 codigoPessoa(const QString &texto)
{
    // Example: " 42 " gives 42, while "" or "4a" fail the conversion and give -1.
    bool ok = false;
    const qint64 c = texto.trimmed().toLongLong(&ok);
    return ok ? c : -1;
}

// Applied together with setReadOnly(true) to the fields that only show the customer.
const QString kSomenteLeitura = QStringLiteral("QLineEdit { background-color: #FFFFE1; }");

// A maximo of 0 or less leaves the QLineEdit's default length limit.
QLineEdit *campo(const char *nome, int maximo, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

} // namespace

void TFrmCdTelefone::FormQueChamamouC(const QString &codigo)
{
    // Only surrounding blanks are removed; the code is never shortened.
    g_codigo() = codigo.trimmed();
}

void TFrmCdTelefone::FormQueChamamouN(const QString &nome)
{
    // Cut to 35 characters, the same limit EdtNome gets.
    g_nome() = nome.left(35);
}

QString TFrmCdTelefone::codigoEntregue()
{
    return g_codigo();
}

QString TFrmCdTelefone::nomeEntregue()
{
    return g_nome();
}

QString TFrmCdTelefone::proximoCodigo()
{
    return g_proximo();
}

// Scans every top-level widget for a phone window owned by this editor; a window already marked as
// closing is skipped, so abre builds a new one instead of reviving it.
TFrmCdTelefone *TFrmCdTelefone::doEditor(const QWidget *editor)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *t = qobject_cast<TFrmCdTelefone *>(w);
        if (t && t->m_editor == editor && !t->m_fechando)
            return t;
    }
    return nullptr;
}

TFrmCdTelefone *TFrmCdTelefone::abre(QWidget *editor, const QString &codigo, const QString &nome)
{
    // The hand-over comes first because the constructor copies it into m_cdPessoa and m_nmPessoa.
    FormQueChamamouC(codigo);
    FormQueChamamouN(nome);
    TFrmCdTelefone *janela = doEditor(editor);
    if (janela) {
        // The editor may show another customer than when the window was opened.
        janela->m_cdPessoa = codigoEntregue();
        janela->m_nmPessoa = nomeEntregue();
    } else {
        janela = new TFrmCdTelefone(editor);
    }
    janela->show();
    janela->raise();
    janela->activateWindow();
    // The list is the handed-over customer's at once, whether or not the window manager
    // reports the activation.
    janela->FormActivate();
    return janela;
}

// m_cdPessoa and m_nmPessoa are copied from the hand-over here, so a window keeps its customer
// until abre gives it another.
TFrmCdTelefone::TFrmCdTelefone(QWidget *editor)
    : TFrmMdCadastro(editor), m_editor(editor), m_cdPessoa(codigoEntregue()),
      m_nmPessoa(nomeEntregue())
{
    setObjectName(QStringLiteral("FrmCdTelefone"));
    setWindowTitle(QStringLiteral("Cadastro de Telefones"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    // First, last and print are hidden and the report tab is not shown: this form browses one
    // customer's phones.
    for (QPushButton *b : {BtnMdPrimeiro, BtnMdUltimo, BtnMdImprimir})
        b->hide();
    PgCtrolMdCadastro->setTabVisible(PgCtrolMdCadastro->indexOf(TBSheetMdCdRelatorio), false);

    // List page: the customer's code and name where the search field and text were.
    CmbConsulta->hide();
    LblItemPesquisa->setText(QStringLiteral("Código"));
    LblTextoPesquisa->setText(QStringLiteral("Nome"));
    EdtCdPessoa = campo("EdtCdPessoa", 0, PnlMdConsulta);
    // PnlMdConsulta's layout is taken to be a QGridLayout; the code field goes to its row 1,
    // column 0.
    static_cast<QGridLayout *>(PnlMdConsulta->layout())->addWidget(EdtCdPessoa, 1, 0);
    for (QLineEdit *e : {EdtCdPessoa, EdtConsulta}) {
        e->setReadOnly(true);
        e->setStyleSheet(kSomenteLeitura);
    }
    ADOQryConsulta->defineColunas({{QStringLiteral("Número"), QStringLiteral("Número")},
                                   {QStringLiteral("Ramal"), QStringLiteral("Ramal")},
                                   {QStringLiteral("Tipo"), QStringLiteral("Tipo")}});

    // Data page: the fields sit directly on the page, where the required check looks.
    auto *p = TBSheetMdCadastroDados;
    auto *g = new QGridLayout(p);
    EdtCodigo = campo("EdtCodigo", 0, p);
    EdtNome = campo("EdtNome", 35, p);
    EdtTelefone = campo("EdtTelefone", 15, p);
    marcaObrigatorio(EdtTelefone);
    EdtRamal = campo("EdtRamal", 4, p);
    EdtTipo = campo("EdtTipo", 20, p);
    for (QLineEdit *e : {EdtCodigo, EdtNome}) {
        e->setReadOnly(true);
        e->setStyleSheet(kSomenteLeitura);
    }
    // Labels are read as UTF-8 because of the accented titles; setBuddy links each label to its
    // field.
    const std::pair<const char *, QLineEdit *> campos[] = {{"Código", EdtCodigo},
                                                           {"Nome", EdtNome},
                                                           {"Telefone", EdtTelefone},
                                                           {"Ramal", EdtRamal},
                                                           {"Tipo", EdtTipo}};
    int linha = 0;
    for (const auto &[rotulo, e] : campos) {
        auto *l = new QLabel(QString::fromUtf8(rotulo), p);
        l->setBuddy(e);
        g->addWidget(l, linha, 0);
        g->addWidget(e, linha, 1);
        ++linha;
    }
    // The empty row after the last field takes the spare height, keeping the fields at the top.
    g->setRowStretch(linha, 1);
    g->setColumnStretch(1, 1);
    // Only the three editable fields are chained in the tab order; code and name are read-only.
    setTabOrder(EdtTelefone, EdtRamal);
    setTabOrder(EdtRamal, EdtTipo);
    BloqueiaCamposTelefone();

    // Centred on the primary screen's available area when a screen is reported.
    resize(560, 380);
    if (QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    // Each activation reloads the list through FormActivate.
    aoAtivar(this, [this] { protegido([this] { FormActivate(); }); });
}

void TFrmCdTelefone::FormActivate()
{
    // Coming back from the customer editor abandons an edit in progress.
    CarregaTelefones();
    // All edit buttons start disabled on the list page; botoesDeNavegacao enables Alterar and
    // Excluir once a phone is shown.
    for (QPushButton *b : {BtnMdNovo, BtnMdSalvar, BtnMdExcluir, BtnMdCancelar, BtnMdAlterar})
        b->setEnabled(false);
    PgCtrolMdCadastro->setTabVisible(PgCtrolMdCadastro->indexOf(TBSheetMdCdRelatorio), false);
    BloqueiaCamposTelefone();
    Status = Padrao;
    ativaPagina(TBSheetMdCadastroConsulta);
}

void TFrmCdTelefone::CarregaTelefones()
{
    // The customer's code and name go to both pages before the list is read.
    EdtCdPessoa->setText(m_cdPessoa);
    EdtCodigo->setText(m_cdPessoa);
    EdtConsulta->setText(m_nmPessoa);
    EdtNome->setText(m_nmPessoa);

    // A non-numeric customer code binds -1 to both queries.
    const qint64 pessoa = codigoPessoa(m_cdPessoa);
    // Keys in the list's order; the rows are read by key as the grid shows them. The phone's
    // own code breaks ties between equal numbers, so the order is the same on every read.
    ComandoSql chaves;
    chaves.sql = QStringLiteral("Select cdTelefone as [Código],0 as Metade From Telefone WITH "
                                "(NOLOCK)\nWhere cdPessoa = :CDPESSOA\n"
                                "Order By nmTelefone,cdTelefone");
    chaves.parametros << qMakePair(QStringLiteral("CDPESSOA"), QVariant(pessoa));
    // The loader captures the customer's number by value, so later reads of rows stay on the
    // customer of this load.
    ADOQryConsulta->defineLinhasPorChave([pessoa](const QList<int> &codigos) {
        QStringList marcas;
        ComandoSql cmd;
        // Always kLoteChaves placeholders K0, K1 and so on; slots past the given codes are bound
        // to -1 and codes beyond kLoteChaves are not bound.
        for (int i = 0; i < kLoteChaves; ++i) {
            const QString nome = QStringLiteral("K%1").arg(i);
            marcas << QLatin1Char(':') + nome;
            cmd.parametros << qMakePair(nome, QVariant(i < codigos.size() ? codigos[i] : -1));
        }
        cmd.parametros << qMakePair(QStringLiteral("CDPESSOA"), QVariant(pessoa));
        // The cdPessoa test repeats the customer, so a key belonging to another customer yields no
        // row.
        cmd.sql = QStringLiteral("Select nmTelefone as [Número],dsRamal as Ramal,dsTelefone as "
                                 "Tipo,cdPessoa,cdTelefone,cdTelefone as [Código],0 as Metade\n"
                                 "From Telefone WITH (NOLOCK)\nWhere cdPessoa = :CDPESSOA and "
                                 "cdTelefone in (") +
                  marcas.join(QLatin1Char(',')) + QLatin1Char(')');
        return cmd;
    });
    ADOQryConsulta->abre(chaves);
}

void TFrmCdTelefone::MostraTelefone()
{
    EdtCodigo->setText(m_cdPessoa);
    EdtNome->setText(m_nmPessoa);
    // A closed query or a recNo of -1 means no current row: the phone fields are cleared and
    // m_cdTelefone becomes -1, which makes botoesDeNavegacao disable Alterar and Excluir.
    if (ADOQryConsulta->isOpen() && ADOQryConsulta->recNo() >= 0) {
        EdtTelefone->setText(ADOQryConsulta->asString(QStringLiteral("Número")));
        EdtRamal->setText(ADOQryConsulta->asString(QStringLiteral("Ramal")));
        EdtTipo->setText(ADOQryConsulta->asString(QStringLiteral("Tipo")));
        m_cdTelefone = ADOQryConsulta->asInteger(QStringLiteral("cdTelefone"));
    } else {
        EdtTelefone->clear();
        EdtRamal->clear();
        EdtTipo->clear();
        m_cdTelefone = -1;
    }
    // Code and name stay read-only whatever the mode.
    EdtCodigo->setReadOnly(true);
    EdtNome->setReadOnly(true);
}

void TFrmCdTelefone::LiberaCamposTelefone()
{
    for (QLineEdit *e : {EdtTelefone, EdtRamal, EdtTipo})
        e->setReadOnly(false);
}

void TFrmCdTelefone::BloqueiaCamposTelefone()
{
    for (QLineEdit *e : {EdtTelefone, EdtRamal, EdtTipo})
        e->setReadOnly(true);
}

void TFrmCdTelefone::botoesDeNavegacao()
{
    // The standard browse state is set first, then Alterar and Excluir are overridden.
    TrataBotoesPadrao(this, Padrao);
    // Nothing to change or delete while no phone is shown.
    const bool mostrado = m_cdTelefone >= 0;
    BtnMdAlterar->setEnabled(mostrado);
    BtnMdExcluir->setEnabled(mostrado);
}

void TFrmCdTelefone::mostraPaginaDeDados()
{
    // Shows the current row locked, in browse mode.
    MostraTelefone();
    BloqueiaCamposTelefone();
    botoesDeNavegacao();
    Status = Padrao;
}

void TFrmCdTelefone::PgCtrolMdCadastroChange()
{
    // Back on the list the phones are read again and every edit button is disabled; on the data
    // page the current row is shown.
    if (paginaAtiva() == TBSheetMdCadastroConsulta) {
        CarregaTelefones();
        for (QPushButton *b : {BtnMdNovo, BtnMdSalvar, BtnMdAlterar, BtnMdExcluir, BtnMdCancelar})
            b->setEnabled(false);
        BloqueiaCamposTelefone();
        Status = Padrao;
    } else if (paginaAtiva() == TBSheetMdCadastroDados) {
        mostraPaginaDeDados();
    }
}

// The data page is filled before it is activated.
void TFrmCdTelefone::DBGrid1DblClick()
{
    mostraPaginaDeDados();
    ativaPagina(TBSheetMdCadastroDados);
}

void TFrmCdTelefone::BtnMdProximoClick()
{
    // The base handler runs first; the data page is then refilled from the row that is current
    // after it.
    TFrmMdCadastro::BtnMdProximoClick();
    MostraTelefone();
}

void TFrmCdTelefone::BtnMdAnteriorClick()
{
    TFrmMdCadastro::BtnMdAnteriorClick();
    MostraTelefone();
}

void TFrmCdTelefone::BtnMdNovoClick()
{
    TFrmMdCadastro::BtnMdNovoClick();
    EdtTelefone->clear();
    EdtRamal->clear();
    EdtTipo->clear();
    LiberaCamposTelefone();
    EdtTelefone->setFocus();
    // The next code is read only for proximoCodigo, without a lock; insere reads its own inside
    // the transaction.
    data::Query q(DModulo()->Conexao);
    q.setSql(QStringLiteral("Select Max(cdTelefone) as UtCodigo from Telefone"));
    q.open();
    g_proximo() = QString::number(q.asInteger(QStringLiteral("UtCodigo")) + 1);
}

void TFrmCdTelefone::BtnMdAlterarClick()
{
    // Without a shown phone there is nothing to change, so the mode is not entered.
    if (m_cdTelefone < 0)
        return;
    TFrmMdCadastro::BtnMdAlterarClick();
    LiberaCamposTelefone();
    EdtTelefone->setFocus();
}

void TFrmCdTelefone::BtnMdCancelarClick()
{
    // After the base cancel the fields are locked and refilled from the current row, discarding
    // what was typed.
    TFrmMdCadastro::BtnMdCancelarClick();
    BloqueiaCamposTelefone();
    MostraTelefone();
    botoesDeNavegacao();
}

void TFrmCdTelefone::BtnMdSalvarClick()
{
    // The mode the user was in decides between insert and update.
    const TipoStatus modo = Status;
    // Status was read before this call; whatever the base handler does to it, the saved mode
    // chooses the write.
    TFrmMdCadastro::BtnMdSalvarClick();
    // When a required field, such as the telephone number, is empty, nothing is written.
    if (!ValidaCamposObrigatorios(TBSheetMdCadastroDados))
        return;
    // Any other mode writes nothing.
    if (modo == TipoStatus(Novo))
        insere();
    else if (modo == TipoStatus(Alterar))
        altera();
}

void TFrmCdTelefone::insere()
{
    auto &conexao = DModulo()->Conexao;
    qint64 novo = 0;
    try {
        data::TransactionGuard transacao(conexao);
        // The highest code is read under a lock held to the commit: a second workstation
        // inserting now waits and then reads this one's code.
        data::Query q(conexao);
        // isnull makes the first code 1 on an empty table; with codes up to 7 the new phone gets
        // 8.
        q.setSql(QStringLiteral("Select isnull(Max(cdTelefone),0) + 1 as UtCodigo from Telefone "
                                "WITH (UPDLOCK,HOLDLOCK)"));
        q.open();
        novo = q.asInteger(QStringLiteral("UtCodigo"));
        ADOQrySalvar->setSql(QStringLiteral(
            "Insert Into Telefone (nmTelefone,dsRamal,dsTelefone,cdPessoa,CdTelefone)"));
        ADOQrySalvar->add(
            QStringLiteral("Values (:NMTELEFONE,:DSRAMAL,:DSTELEFONE,:CDPESSOA,:CDTELEFONE)"));
        ADOQrySalvar->setString(QStringLiteral("NMTELEFONE"), EdtTelefone->text());
        ADOQrySalvar->setString(QStringLiteral("DSRAMAL"), EdtRamal->text());
        ADOQrySalvar->setString(QStringLiteral("DSTELEFONE"), EdtTipo->text());
        // The phone belongs to the window's customer; a non-numeric code is bound as -1.
        ADOQrySalvar->setInteger(QStringLiteral("CDPESSOA"), codigoPessoa(m_cdPessoa));
        ADOQrySalvar->setInteger(QStringLiteral("CDTELEFONE"), novo);
        ADOQrySalvar->execute();
        transacao.commit();
    } catch (const data::DbError &) {
        // Rolled back before the box; the typed phone stays for another try.
        MessageBox(QStringLiteral("Não foi possivel salvar os dados!"), QStringLiteral("Erro"),
                   TipoMensagem::Erro, Botoes::Ok);
        return;
    }
    MessageBox(QStringLiteral("Inclusão Ok!"), QStringLiteral("Informação"),
               TipoMensagem::Informacao, Botoes::Ok);
    // The new phone is in the list and is the one shown.
    CarregaTelefones();
    // The list is positioned on the new code before MostraTelefone reads the current row.
    ADOQryConsulta->localiza(int(novo));
    MostraTelefone();
    BloqueiaCamposTelefone();
    botoesDeNavegacao();
    Status = Padrao;
}

void TFrmCdTelefone::altera()
{
    auto &conexao = DModulo()->Conexao;
    // The code is copied first, since the reload after the write changes m_cdTelefone through
    // MostraTelefone.
    const qint64 codigo = m_cdTelefone;
    bool alterado = false;
    try {
        data::TransactionGuard transacao(conexao);
        ADOQryAlterar->setSql(QStringLiteral("Update Telefone Set nmTelefone = :TEL,"));
        ADOQryAlterar->add(QStringLiteral("dsRamal = :RAMAL,"));
        ADOQryAlterar->add(QStringLiteral("dsTelefone = :DSTEL"));
        // Both the phone and the customer must match, so a code of another customer changes
        // nothing.
        ADOQryAlterar->add(QStringLiteral("Where cdTelefone = :CODIGO"));
        ADOQryAlterar->add(QStringLiteral("and cdPessoa = :CDPESSOA"));
        ADOQryAlterar->setString(QStringLiteral("TEL"), EdtTelefone->text());
        ADOQryAlterar->setString(QStringLiteral("RAMAL"), EdtRamal->text());
        ADOQryAlterar->setString(QStringLiteral("DSTEL"), EdtTipo->text());
        ADOQryAlterar->setInteger(QStringLiteral("CODIGO"), codigo);
        ADOQryAlterar->setInteger(QStringLiteral("CDPESSOA"), codigoPessoa(m_cdPessoa));
        // Exactly this phone: a phone deleted meanwhile is no change that succeeded.
        alterado = ADOQryAlterar->execute() == 1;
        // Unless exactly one row changed, the transaction is not committed and the error box is
        // shown.
        if (alterado)
            transacao.commit();
    } catch (const data::DbError &) {
        alterado = false;
    }
    if (!alterado) {
        MessageBox(QStringLiteral("Não foi possivel alterar os dados!"), QStringLiteral("Erro"),
                   TipoMensagem::Erro, Botoes::Ok);
        return;
    }
    MessageBox(QStringLiteral("Alteração Ok!"), QStringLiteral("Informação"),
               TipoMensagem::Informacao, Botoes::Ok);
    CarregaTelefones();
    // The list is read again and put back on the changed phone.
    ADOQryConsulta->localiza(int(codigo));
    MostraTelefone();
    BloqueiaCamposTelefone();
    botoesDeNavegacao();
    Status = Padrao;
}

void TFrmCdTelefone::BtnMdExcluirClick()
{
    // The base handler runs before the check, even when no phone is shown.
    TFrmMdCadastro::BtnMdExcluirClick();
    const qint64 codigo = m_cdTelefone;
    if (codigo < 0)
        return;
    // Only a Sim answer deletes; any answer ends with the list read again.
    if (MessageBox(QStringLiteral("Confirma a exclusão deste telefone?"),
                   QStringLiteral("Confirmação"), TipoMensagem::Confirmacao,
                   Botoes::SimNao) == Resposta::Sim) {
        auto &conexao = DModulo()->Conexao;
        bool excluido = false;
        try {
            data::TransactionGuard transacao(conexao);
            // The phone shown, not every phone of the customer with the same number.
            ADOQryExcluir->setSql(QStringLiteral("Delete From Telefone"));
            ADOQryExcluir->add(QStringLiteral("Where cdTelefone = :CODIGO"));
            ADOQryExcluir->add(QStringLiteral("and cdPessoa = :CDPESSOA"));
            ADOQryExcluir->setInteger(QStringLiteral("CODIGO"), codigo);
            ADOQryExcluir->setInteger(QStringLiteral("CDPESSOA"), codigoPessoa(m_cdPessoa));
            // Exactly one row must go for a commit; zero rows or a database error show the refusal
            // box.
            excluido = ADOQryExcluir->execute() == 1;
            if (excluido)
                transacao.commit();
        } catch (const data::DbError &) {
            excluido = false;
        }
        if (excluido)
            MessageBox(QStringLiteral("Telefone excluído com sucesso!"),
                       QStringLiteral("Informação"), TipoMensagem::Informacao, Botoes::Ok);
        else
            MessageBox(QStringLiteral("Você não pode excluir este telefone!"),
                       QStringLiteral("Informação"), TipoMensagem::Informacao, Botoes::Ok);
    }
    // The list is reread after any answer; the data page then shows the row the reloaded list is
    // on, or clears when it has none.
    CarregaTelefones();
    MostraTelefone();
    // The buttons are recomputed only in browse mode, so an edit in progress keeps its buttons.
    if (Status == TipoStatus(Padrao))
        botoesDeNavegacao();
}

void TFrmCdTelefone::FormClose()
{
    // Marked before the base close so doEditor already skips this window while it closes.
    m_fechando = true;
    TFrmMdCadastro::FormClose();
}

} // namespace trevalia
