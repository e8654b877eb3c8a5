/*
 * Shows the login window that guards the main window and, on success, fills the session. The
 * constructor builds the user box, the six-character password field, a message line and the
 * "Alterar Senha" link, loads the company name and the user list, and registers FormActivate,
 * which disables the main window. Enter in the password runs EditSenhaEnter, which checks for
 * empty input and then calls BtnOkClick, which runs valida and shows any exception. valida allows
 * three failed attempts; on success it reads the rights, re-enables the main window, finds the
 * day's shift and closes through fecha, which either ends the program or hands the focus to the
 * main window.
 */
#include "app/PedeSenh.h"

#include "app/FrmAlteraSenha.h"

#include "common/Ativacao.h"
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/Sessao.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "workstation/MoPreVenda.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace trevalia {

namespace {
const QString kUsuarios = QStringLiteral("select dsnome from senha WITH (NOLOCK) order by dsnome ");
}

// This is a top-level window of its own. The main window is not its parent, so disabling the main
// window leaves the login usable. WA_DeleteOnClose frees it on every close.
TFrmPedeSenha::TFrmPedeSenha(TFrmPrincipalPreVenda *principal)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_principal(principal)
{
    setObjectName(QStringLiteral("FrmPedeSenha"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Login de Acesso Vimo 1.0 (Trevalia)"));
    setFixedSize(622, 363);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(22, 52, 96));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    auto *titulo = new QLabel(QStringLiteral("Trevalia — Devolução e Garantia"), this);
    QFont ft = titulo->font();
    ft.setPointSize(16);
    ft.setBold(true);
    titulo->setFont(ft);
    LblNomeCliente = new QLabel(this);
    LblNomeCliente->setObjectName(QStringLiteral("LblNomeCliente"));

    editUsuario = new QComboBox(this);
    editUsuario->setObjectName(QStringLiteral("editUsuario"));
    editUsuario->setEditable(true);
    editUsuario->setInsertPolicy(QComboBox::NoInsert);
    // This is the same upper-casing as in the password-change dialog: only user edits trigger it,
    // and the cursor is put back after the text is replaced.
    connect(editUsuario->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = editUsuario->lineEdit()->cursorPosition();
            editUsuario->setEditText(t.toUpper());
            editUsuario->lineEdit()->setCursorPosition(pos);
        }
    });
    EditSenha = new QLineEdit(this);
    EditSenha->setObjectName(QStringLiteral("EditSenha"));
    EditSenha->setMaxLength(6);
    EditSenha->setEchoMode(QLineEdit::Password);
    // Shown as asterisks, as every password field of the family, whatever the platform's mask.
    EditSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    EditSenha->setToolTip(QStringLiteral("Digite a senha de acesso e tecle Enter"));
    EdtMensagem = new QLabel(this);
    EdtMensagem->setObjectName(QStringLiteral("EdtMensagem"));
    EdtMensagem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Yellow text for the status line, against the dark blue window.
    QPalette amarelo = EdtMensagem->palette();
    amarelo.setColor(QPalette::WindowText, Qt::yellow);
    EdtMensagem->setPalette(amarelo);
    LblAlterar = new QLabel(QStringLiteral("Alterar Senha"), this);
    LblAlterar->setObjectName(QStringLiteral("LblAlterar"));
    LblAlterar->setCursor(Qt::PointingHandCursor);
    // Reached with Tab after the password too, and opened with Enter or Space.
    LblAlterar->setFocusPolicy(Qt::TabFocus);
    // The filter gives the link its glow and turns a mouse release, Enter, Return or Space on it
    // into LblAlterarClick.
    LblAlterar->installEventFilter(this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Usuário:"), editUsuario);
    form->addRow(QStringLiteral("Senha:"), EditSenha);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(40, 30, 40, 20);
    v->addWidget(titulo);
    v->addWidget(LblNomeCliente);
    v->addStretch(1);
    v->addLayout(form);
    v->addWidget(EdtMensagem);
    v->addWidget(LblAlterar, 0, Qt::AlignRight);

    auto *ajuda = new QAction(QStringLiteral("Ajuda..."), this);
    ajuda->setShortcut(Qt::Key_F1);
    auto *cancelar = new QAction(QStringLiteral("Cancelar"), this);
    cancelar->setShortcut(Qt::Key_Escape);
    // Esc cancels the login, and Cancelar ends the program without asking.
    connect(cancelar, &QAction::triggered, this, &TFrmPedeSenha::Cancelar);
    addAction(ajuda);
    addAction(cancelar);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    editUsuario->installEventFilter(this);
    EditSenha->installEventFilter(this);
    setTabOrder(editUsuario, EditSenha);
    setTabOrder(EditSenha, LblAlterar);
    connect(EditSenha, &QLineEdit::returnPressed, this, &TFrmPedeSenha::EditSenhaEnter);

    // creation
    if (Sessao().vInstalacao.toUpper() == QLatin1String("MARVI"))
        m_principal->ckbTravar->setVisible(true);
    // The company name comes from the first row of configuracao.
    data::Query q(DModulo()->Conexao);
    q.setSql(QStringLiteral("select nmEmpresa from configuracao"));
    q.open();
    LblNomeCliente->setText(q.asString(QStringLiteral("nmEmpresa")));
    q.setSql(kUsuarios);
    PreencheLista(q, editUsuario);
    // No user is preselected.
    editUsuario->setEditText(QString());
    // FormActivate runs through aoAtivar. Each run restarts the attempt count at zero, so the
    // three-try limit counts from then.
    aoAtivar(this, [this] { FormActivate(); });
}

void TFrmPedeSenha::FormActivate()
{
    // Disabled here and enabled again only by valida, once the rights have been read.
    m_principal->setEnabled(false);
    m_tentativas = 0;
    editUsuario->setFocus();
    editUsuario->lineEdit()->selectAll();
}

bool TFrmPedeSenha::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (obj == editUsuario)
            ProcessaMsg();
        else if (obj == EditSenha || obj == LblAlterar)
            NaoProcessaMsg();
    }
    if (obj == LblAlterar) {
        const QEvent::Type t = event->type();
        // Lit-state example: leaving with the mouse while the link holds the focus keeps it
        // yellow, and losing the focus while the mouse is still over it keeps it yellow too; in
        // every other case it turns white.
        if (t == QEvent::Enter || t == QEvent::Leave || t == QEvent::FocusIn ||
            t == QEvent::FocusOut) {
            // Glows under the mouse and while it holds the keyboard focus.
            const bool aceso = t == QEvent::Enter || t == QEvent::FocusIn ||
                               (t == QEvent::Leave && LblAlterar->hasFocus()) ||
                               (t == QEvent::FocusOut && LblAlterar->underMouse());
            QPalette p = LblAlterar->palette();
            p.setColor(QPalette::WindowText, aceso ? QColor(Qt::yellow) : QColor(Qt::white));
            LblAlterar->setPalette(p);
        } else if (t == QEvent::MouseButtonRelease) {
            // The click fires on release, and the event is consumed so the label does nothing else
            // with it.
            LblAlterarClick();
            return true;
        } else if (t == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
                LblAlterarClick();
                return true;
            }
        }
    }
    return QWidget::eventFilter(obj, event);
}

void TFrmPedeSenha::EditSenhaEnter()
{
    // An empty user or password is refused here with its own message and the focus on the empty
    // field, before an attempt is counted.
    if (editUsuario->currentText().isEmpty()) {
        NaoProcessaMsg();
        Avisa(QStringLiteral("Selecione o usuário!"));
        editUsuario->setFocus();
        ProcessaMsg();
    } else if (EditSenha->text().isEmpty()) {
        NaoProcessaMsg();
        Avisa(QStringLiteral("Digite a senha!"));
        EditSenha->setFocus();
        ProcessaMsg();
    } else {
        BtnOkClick();
    }
}

void TFrmPedeSenha::BtnOkClick()
{
    // Any std::exception from valida clears the status line and is shown with its reason; the
    // login stays open for another try.
    try {
        valida();
    } catch (const std::exception &e) {
        EdtMensagem->clear();
        MostraErro(QStringLiteral("Falha ao validar a senha\nMotivo: ") +
                   QString::fromUtf8(e.what()));
    }
}

void TFrmPedeSenha::valida()
{
    TSessao &s = Sessao();
    data::Connection &conexao = DModulo()->Conexao;
    const QString usuario = editUsuario->currentText();
    {
        data::Query q(conexao);
        q.setSql(kUsuarios);
        // The user list is reloaded on every attempt, and the typed name is written back into the
        // box.
        PreencheLista(q, editUsuario);
        editUsuario->setEditText(usuario);
    }
    EdtMensagem->setText(QStringLiteral("Aguarde... Verificando o acesso do usuário"));
    // repaint draws the waiting message at once, before the queries below hold up the event loop.
    EdtMensagem->repaint();
    s.limpaPermissoes();
    // The attempt is counted before anything is checked, so an empty name or password that reaches
    // this point also counts.
    ++m_tentativas;
    const QString senha = CodificaSenha(EditSenha->text(), QStringLiteral("C"));

    auto negado = [this] {
        EdtMensagem->clear();
        NaoProcessaMsg();
        Informa(QStringLiteral("Acesso Negado!"));
        ProcessaMsg();
        EditSenha->selectAll();
        EditSenha->setFocus();
    };
    if (senha.isEmpty() || usuario.isEmpty()) {
        negado();
        return;
    }

    data::Query q(conexao);
    // Only a user whose Permissao rows include nrTag 116 with dsVisualizar 'x' gets past this
    // query.
    q.setSql(QStringLiteral(
        "Select * From Senha S WITH (NOLOCK) INNER JOIN Permissao P WITH (NOLOCK) ON S.dsNome = "
        "P.dsNome Where P.dsnome = :DSNOME and S.dsSenha = :DSSENHA AND P.NRTAG = 116 AND "
        "P.DSVISUALIZAR = 'x' "));
    q.setString(QStringLiteral("DSNOME"), usuario);
    q.setString(QStringLiteral("DSSENHA"), senha);
    q.open();
    // Worked count: the first and second failures only say Acesso Negado. On the third,
    // m_tentativas is 3, so the limit message is shown and fecha(true) ends the program.
    if (q.recordCount() == 0) {
        if (m_tentativas < 3) {
            negado();
        } else {
            EdtMensagem->clear();
            NaoProcessaMsg();
            MostraErro(QStringLiteral("Voçê expirou a quantidade de tentativas!"));
            ProcessaMsg();
            fecha(true);
        }
        return;
    }

    s.vcdUsuario = q.asString(QStringLiteral("cdPessoa"));
    m_principal->LblLogado->setText(QStringLiteral("Logado por: ") + usuario);

    // The rights are read row by row into vPermissoes. Rows past the first kLinhasPermissao are
    // never read, and every slot was emptied by limpaPermissoes at the start of the attempt.
    q.setSql(QStringLiteral("Select * From Permissao WITH (NOLOCK) Where dsnome = :DSNOME and "
                            "dsSenha = :DSSENHA"));
    q.setString(QStringLiteral("DSNOME"), usuario);
    q.setString(QStringLiteral("DSSENHA"), senha);
    q.open();
    // The table has room for 600 rows; a user with more keeps the first 600.
    for (int i = 0; !q.eof() && i < kLinhasPermissao; q.next(), ++i) {
        LinhaPermissao &l = s.vPermissoes[size_t(i)];
        l.tag = q.asString(QStringLiteral("nrTag"));
        l.incluir = q.asString(QStringLiteral("dsIncluir"));
        l.alterar = q.asString(QStringLiteral("dsAlterar"));
        l.excluir = q.asString(QStringLiteral("dsExcluir"));
        l.visualizar = q.asString(QStringLiteral("dsVisualizar"));
        l.imprimir = q.asString(QStringLiteral("dsImprimir"));
        l.baixa = q.asString(QStringLiteral("dsBaixa"));
    }
    // The long lists read beside the login keep arriving after it: whatever needs one of them
    // first (the customer box, an item's name, a sale loaded) waits for it there.
    m_principal->setEnabled(true);

    q.setSql(QStringLiteral("Select * From Configuracao WITH (NOLOCK)"));
    q.open();
    for (const char *c : {"dsDiasAtrazo", "dsPorcDesconto", "dsSenha1", "dsBloqEstqNegativo",
                          "dsBloqLimite", "dsChequeDev", "dsImprimePedido", "nrLimiteCredito",
                          "nrJurosDia", "dsEscolheProduto", "dsCidade", "dsAIDF", "dsMudaPreco"})
        q.value(QLatin1String(c)); // must exist; the values in use came at start-up

    q.setSql(QStringLiteral("Select cdPessoa,cdTurno,dsStatus From AbreCupom WITH (NOLOCK) Where "
                            "cdPessoa = :OPERADOR and dtCaixa = :DATA Order By cdTurno "));
    // cdPessoa is passed as a number; QString::toLongLong gives 0 for text that is not a number.
    q.setInteger(QStringLiteral("OPERADOR"), s.vcdUsuario.texto().toLongLong());
    // vDataServidor must be in dd/MM/yyyy form; any other form gives an invalid QDate.
    q.setDate(QStringLiteral("DATA"),
              QDate::fromString(s.vDataServidor, QStringLiteral("dd/MM/yyyy")));
    q.open();
    if (q.recordCount() > 0) {
        // Because the rows are ordered by cdTurno, the last row holds the highest shift opened
        // today. For example, rows for shifts 1 and 2 give vTurno "2", and no row at all gives
        // "1".
        q.last();
        s.vTurno = q.asString(QStringLiteral("cdTurno"));
    } else {
        s.vTurno = QStringLiteral("1");
    }
    fecha(false);
}

// Errors while building or running the dialog go through protegido. exec blocks until the change
// dialog closes, and that dialog deletes itself, so the pointer is not used afterwards.
void TFrmPedeSenha::LblAlterarClick()
{
    protegido([this] {
        auto *troca = new TFormAlteraSenha(this);
        // Centred over the login.
        troca->move(geometry().center() - troca->rect().center());
        troca->exec();
    });
}

void TFrmPedeSenha::Cancelar()
{
    fecha(true);
}

// true ends the program through encerraSemPerguntar. false closes the login and hands the keyboard
// to the main window's EdtLancto.
void TFrmPedeSenha::fecha(bool encerraPrograma)
{
    if (encerraPrograma)
        m_principal->encerraSemPerguntar();
    else
        m_principal->defineLoginCriado(true);
    // With WA_DeleteOnClose, close only schedules the deletion, so the lines below still run on a
    // live object.
    close();
    if (!encerraPrograma) {
        m_principal->activateWindow();
        m_principal->EdtLancto->setFocus();
    }
}

} // namespace trevalia
