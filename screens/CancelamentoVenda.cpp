// Supervisor authorization dialog.
#include "screens/CancelamentoVenda.h"

#include "common/Ativacao.h"
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/Sessao.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "data/Query.h"
#include "workstation/MoPreVenda.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace trevalia {

namespace {

QString formata2(double v)
{
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool tecla(QEvent *event, int key)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    return static_cast<QKeyEvent *>(event)->key() == key;
}

} // namespace

QString TFrmCancelamentoVenda::banner(const QString &motivo)
{
    if (motivo == QLatin1String("8"))
        return QStringLiteral("   <<<<    Alteração de devolução    >>>>");
    if (motivo == QLatin1String("6") || motivo == QLatin1String("0"))
        return QStringLiteral("<<<<   Desconto acima do permitido    >>>>");
    if (motivo == QLatin1String("5"))
        return QStringLiteral("<<<< Consulta de crédito do  cliente >>>>");
    return QString();
}

TFrmCancelamentoVenda::TFrmCancelamentoVenda(TFrmPrincipalPreVenda *principal)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowStaysOnTopHint),
      m_principal(principal), m_query(std::make_unique<data::Query>(DModulo()->Conexao))
{
    setObjectName(QStringLiteral("FrmCancelamentoVenda"));
    setWindowTitle(QStringLiteral("Liberação"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    setPalette(fundo);

    const QString dica =
        QStringLiteral("Digite a senha e press. ENTER, ou press. ESC para retornar");
    QFont negrito = font();
    negrito.setBold(true);

    LblMotivo = new QLabel(this);
    LblMotivo->setObjectName(QStringLiteral("LblMotivo"));
    LblMotivo->setFont(negrito);
    LblMotivo->setAlignment(Qt::AlignCenter);
    QPalette azul = LblMotivo->palette();
    azul.setColor(QPalette::WindowText, Qt::blue);
    LblMotivo->setPalette(azul);

    QFont grande = negrito;
    grande.setPointSize(qMax(12, negrito.pointSize() + 3));
    EdtUsuario = new QLineEdit(this);
    EdtUsuario->setObjectName(QStringLiteral("EdtUsuario"));
    EdtUsuario->setMaxLength(10);
    EdtUsuario->setFont(grande);
    EdtUsuario->setToolTip(dica);
    LblUsuario = new QLabel(QStringLiteral("Usuário"), this);
    LblUsuario->setBuddy(EdtUsuario);

    EdtSenha = new QLineEdit(this);
    EdtSenha->setObjectName(QStringLiteral("EdtSenha"));
    EdtSenha->setMaxLength(8);
    EdtSenha->setEchoMode(QLineEdit::Password);
    // Supervisors know the field by its asterisks, whatever the platform's own mask is.
    EdtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    EdtSenha->setToolTip(dica);
    LblSenha = new QLabel(QStringLiteral("Entre com a senha"), this);
    LblSenha->setFont(negrito);
    QPalette vermelho = LblSenha->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    LblSenha->setPalette(vermelho);
    LblSenha->setBuddy(EdtSenha);
    LblSair = new QLabel(QStringLiteral("Pressione \"ESC\" para sair"), this);

    auto *grade = new QGridLayout(this);
    grade->setContentsMargins(8, 4, 8, 4);
    grade->setVerticalSpacing(2);
    grade->addWidget(LblMotivo, 0, 0, 1, 2);
    grade->addWidget(LblUsuario, 1, 0);
    grade->addWidget(LblSenha, 1, 1);
    grade->addWidget(EdtUsuario, 2, 0);
    grade->addWidget(EdtSenha, 2, 1);
    grade->addWidget(LblSair, 3, 1, Qt::AlignRight);
    setMinimumSize(302, 81);

    // There is no help file to open; the entry keeps F1 from reaching anything else.
    PopupMenu1 = new QMenu(this);
    Ajuda1 = PopupMenu1->addAction(QStringLiteral("Ajuda..."));
    Ajuda1->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(Ajuda1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(mapToGlobal(p)); });

    instalaFiltroTecla(EdtUsuario, BloqueiaNumeros);
    // Installed after the key filter, so Esc and Enter are seen first.
    EdtUsuario->installEventFilter(this);
    EdtSenha->installEventFilter(this);

    // Enter in the user field moves to the password.
    ProcessaMsg();
    aoAtivar(this, [this] { FormActivate(); });
}

TFrmCancelamentoVenda::~TFrmCancelamentoVenda() = default;

void TFrmCancelamentoVenda::FormActivate()
{
    LblMotivo->setText(banner(Sessao().vMotivoLiberacao));
    EdtUsuario->setFocus();
    EdtUsuario->selectAll();
}

bool TFrmCancelamentoVenda::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == EdtUsuario) {
        if (event->type() == QEvent::FocusIn)
            ProcessaMsg();
        if (tecla(event, Qt::Key_Escape)) {
            EdtUsuarioEsc();
            return true;
        }
        return false;
    }
    if (obj != EdtSenha)
        return false;
    // Enter has its own meaning here: it must reach the field, not move the focus. Installing
    // the mode as the field is entered, not only as a key arrives, keeps the Enter-as-Tab filter
    // from queueing a Tab ahead of the first Enter.
    if (event->type() == QEvent::FocusIn)
        NaoProcessaMsg();
    if (event->type() != QEvent::KeyPress)
        return false;
    NaoProcessaMsg();
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() == Qt::Key_Escape) {
        EdtSenhaEsc();
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        EdtSenhaEnter();
        return true;
    }
    return false;
}

void TFrmCancelamentoVenda::desfazPedido(const QString &motivo)
{
    if (!m_principal)
        return;
    TFrmPrincipalPreVenda *p = m_principal;
    if (motivo == QLatin1String("8")) {
        p->RgOpcoes->setItemIndex(0);
    } else if (motivo == QLatin1String("6")) {
        p->EdtDesconto->setText(QStringLiteral("0,00"));
        p->EdtSubTotal->setText(p->EdtTotal->text());
        p->EdtDesconto->selectAll();
        p->EdtDesconto->setFocus();
    } else if (motivo == QLatin1String("0")) {
        // Back to the price of the product the user is on.
        if (p->ADOSPConsulta && p->ADOSPConsulta->isOpen() && !p->ADOSPConsulta->eof())
            p->EdtPreco->setText(formata2(p->ADOSPConsulta->asFloat(QStringLiteral("VALOR"))));
        p->EdtDescUnit->setText(QStringLiteral("0,00"));
        p->EdtDescUnit->selectAll();
        p->EdtDescUnit->setFocus();
    }
}

void TFrmCancelamentoVenda::fecha()
{
    done(QDialog::Rejected);
}

void TFrmCancelamentoVenda::EdtUsuarioEsc()
{
    if (m_principal)
        m_principal->setEnabled(true);
    // The Esc action may hit the database (the operation switch); whatever happens there, the
    // dialog must still go away or the main window would stay blocked behind it.
    protegido([this] { desfazPedido(Sessao().vMotivoLiberacao); });
    ProcessaMsg();
    fecha();
}

void TFrmCancelamentoVenda::EdtSenhaEsc()
{
    if (m_principal)
        m_principal->setEnabled(true);
    if (Sessao().vMotivoLiberacao != QLatin1String("8"))
        return; // the discount and credit stops are left only from the user field
    protegido([this] { desfazPedido(QStringLiteral("8")); });
    ProcessaMsg();
    fecha();
}

void TFrmCancelamentoVenda::EdtSenhaEnter()
{
    if (Sessao().vMotivoLiberacao != QLatin1String("8"))
        return;
    bool liberado = false;
    try {
        liberado = Autoriza();
    } catch (const data::DbError &e) {
        mostraErroPadrao(e.message());
    }
    if (!liberado)
        return;
    if (m_principal)
        m_principal->setEnabled(true);
    ProcessaMsg();
    done(QDialog::Accepted);
}

bool TFrmCancelamentoVenda::Autoriza()
{
    TSessao &s = Sessao();
    s.limpaPermissoes();
    const QString usuario = EdtUsuario->text();
    const QString senha = CodificaSenha(EdtSenha->text(), QStringLiteral("C"));

    auto recusa = [this] {
        EdtSenha->selectAll();
        EdtSenha->setFocus();
        // Still in the password field: Enter must stay Enter for the next try.
        NaoProcessaMsg();
    };

    m_query->setSql(QStringLiteral(
        "Select * From Senha S INNER JOIN Permissao P ON S.dsNome = P.dsNome                       "
        "Where P.dsnome = :dsnome                     and S.dsSenha = :dsSenha                    "
        " "));
    m_query->setString(QStringLiteral("dsnome"), usuario);
    m_query->setString(QStringLiteral("dsSenha"), senha);
    m_query->open();
    if (m_query->eof()) {
        m_query->close();
        NaoProcessaMsg();
        Informa(QStringLiteral("Acesso Negado!"));
        ProcessaMsg();
        recusa();
        return false;
    }

    m_query->setSql(
        QStringLiteral("Select * From Permissao Where dsnome = :dsnome  and dsSenha = :dsSenha  "));
    m_query->setString(QStringLiteral("dsnome"), usuario);
    m_query->setString(QStringLiteral("dsSenha"), senha);
    m_query->open();
    // The table has room for 600 rows; a user with more keeps the first 600.
    for (int i = 0; !m_query->eof() && i < kLinhasPermissao; m_query->next(), ++i) {
        LinhaPermissao &l = s.vPermissoes[size_t(i)];
        l.tag = m_query->asString(QStringLiteral("nrTag"));
        l.incluir = m_query->asString(QStringLiteral("dsIncluir"));
        l.alterar = m_query->asString(QStringLiteral("dsAlterar"));
        l.excluir = m_query->asString(QStringLiteral("dsExcluir"));
        l.visualizar = m_query->asString(QStringLiteral("dsVisualizar"));
        l.imprimir = m_query->asString(QStringLiteral("dsImprimir"));
        l.baixa = m_query->asString(QStringLiteral("dsBaixa"));
    }
    m_query->close();

    if (VerificaAcesso(QStringLiteral("116"), QStringLiteral("A")) != QLatin1String("S")) {
        recusa();
        return false;
    }
    return true;
}

void LiberaVanda(TFrmPrincipalPreVenda *principal)
{
    if (principal)
        principal->setEnabled(false);
    // The dialog checks the supervisor's rights by loading them into the session; the clerk
    // goes on with the logged-in user's own, whatever the answer was.
    const auto permissoes = Sessao().vPermissoes;
    struct Restaura
    {
        const decltype(permissoes) &p;
        ~Restaura() { Sessao().vPermissoes = p; }
    } restaura{permissoes};
    TFrmCancelamentoVenda dialogo(principal);
    dialogo.adjustSize();
    if (principal && Sessao().vMotivoLiberacao != QLatin1String("2")) {
        QRect r = dialogo.frameGeometry();
        r.moveCenter(principal->frameGeometry().center());
        dialogo.move(r.topLeft());
    }
    dialogo.exec();
    // Every way out of the dialog gives the window back; make sure of it.
    if (principal) {
        principal->setEnabled(true);
        principal->activateWindow();
    }
}

} // namespace trevalia
