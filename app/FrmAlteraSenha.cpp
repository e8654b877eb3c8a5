/*
 * Builds the password-change dialog opened from the login and carries the change through to the
 * store. The constructor lays out the user box, three six-character password fields and a
 * three-bar strength indicator, fills the user list and gives it the focus. avaliaForcaSenha
 * grades the new password on each edit, and EdtNovaChange lights one bar to match. Saving runs
 * salva under protegido: it checks the current password, the fields and the confirmation, then
 * rewrites the Senha row and the user's Permissao rows inside one transaction and passes the user
 * name back to the login.
 */
#include "app/FrmAlteraSenha.h"

#include "app/PedeSenh.h"
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/Sessao.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "data/Connection.h"
#include "data/Query.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevalia {

namespace {

const QString kUsuarios = QStringLiteral("select dsnome from senha WITH (NOLOCK) order by dsnome ");

// The indicator's pictures: a bar per step, grey when blank.
QPixmap figura(const QString &nome)
{
    // Any name other than the three levels, such as "branco", keeps this grey.
    QColor cor(90, 100, 120);
    if (nome == QLatin1String("baixa"))
        cor = QColor(200, 40, 40);
    else if (nome == QLatin1String("normal"))
        cor = QColor(230, 190, 30);
    else if (nome == QLatin1String("alta"))
        cor = QColor(40, 170, 60);
    // The 36 by 10 picture is filled transparent first, so only the rounded bar is painted.
    QPixmap p(36, 10);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(cor);
    pintor.drawRoundedRect(QRectF(0, 0, 36, 10), 3, 3);
    return p;
}

void mostraFigura(QLabel *imagem, const QString &nome)
{
    imagem->setPixmap(figura(nome));
    // The name also goes into the label's "figura" property, so the level shown can be read back
    // from the label.
    imagem->setProperty("figura", nome);
}

QLineEdit *campoSenha(QWidget *pai, const char *nome, const QString &dica)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // Six characters at most, the same limit as the login's password field.
    e->setMaxLength(6);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    e->setToolTip(dica);
    return e;
}

} // namespace

// Worked cases: "" gives Nenhuma, "abcd" gives Fraca, "abcde" gives Media, "12345" gives Media
// because it has only digits, and "abc12" gives Forte. Only ASCII 0 to 9 count as digits.
ForcaSenha avaliaForcaSenha(const QString &senha)
{
    if (senha.isEmpty())
        return ForcaSenha::Nenhuma;
    if (senha.size() <= 4)
        return ForcaSenha::Fraca;
    bool digito = false, outro = false;
    for (QChar c : senha) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digito = true;
        else
            outro = true;
    }
    return digito && outro ? ForcaSenha::Forte : ForcaSenha::Media;
}

QString nomeForcaSenha(ForcaSenha forca)
{
    switch (forca) {
    case ForcaSenha::Nenhuma:
        return QString();
    case ForcaSenha::Fraca:
        return QStringLiteral("Fraca");
    case ForcaSenha::Media:
        return QStringLiteral("Média");
    case ForcaSenha::Forte:
        return QStringLiteral("Forte");
    }
    return QString();
}

// Parented to the login and modal over it. WA_DeleteOnClose frees the dialog when it closes,
// whether through Sair or after a save.
TFormAlteraSenha::TFormAlteraSenha(TFrmPedeSenha *login)
    : QDialog(login, Qt::Dialog | Qt::FramelessWindowHint), m_login(login)
{
    setObjectName(QStringLiteral("FormAlteraSenha"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Troca de Senha"));
    setModal(true);
    setFixedSize(622, 363);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(22, 52, 96));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    auto *titulo = new QLabel(QStringLiteral("Troca de Senha"), this);
    QFont ft = titulo->font();
    ft.setPointSize(16);
    ft.setBold(true);
    titulo->setFont(ft);
    LblNomeCliente = new QLabel(this);
    LblNomeCliente->setObjectName(QStringLiteral("LblNomeCliente"));

    CbxFun = new QComboBox(this);
    CbxFun->setObjectName(QStringLiteral("CbxFun"));
    CbxFun->setEditable(true);
    CbxFun->setInsertPolicy(QComboBox::NoInsert);
    marcaObrigatorio(CbxFun);
    // User names are forced to upper case as they are typed. textEdited fires only for user edits,
    // so the setEditText below does not call this again; the cursor position is saved and restored
    // because replacing the text moves it.
    connect(CbxFun->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = CbxFun->lineEdit()->cursorPosition();
            CbxFun->setEditText(t.toUpper());
            CbxFun->lineEdit()->setCursorPosition(pos);
        }
    });
    EdtAtual = campoSenha(this, "EdtAtual", QStringLiteral("Digite a senha atual a ser alterada"));
    EdtNova = campoSenha(this, "EdtNova",
                         QStringLiteral("Para uma maior segurança, mesclar letras e números."));
    EdtConfirma = campoSenha(this, "EdtConfirma", QStringLiteral("Confirme a nova senha"));
    // Only the new and confirmation fields get the FiltraTeclaInteiro key filter; the current
    // password field takes any key.
    instalaFiltroTecla(EdtNova, FiltraTeclaInteiro);
    instalaFiltroTecla(EdtConfirma, FiltraTeclaInteiro);

    ImgForca1 = new QLabel(this);
    ImgForca1->setObjectName(QStringLiteral("ImgForca1"));
    ImgForca2 = new QLabel(this);
    ImgForca2->setObjectName(QStringLiteral("ImgForca2"));
    ImgForca3 = new QLabel(this);
    ImgForca3->setObjectName(QStringLiteral("ImgForca3"));
    LblForca = new QLabel(this);
    LblForca->setObjectName(QStringLiteral("LblForca"));
    LblForca->hide();

    BtnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    BtnSalvar->setObjectName(QStringLiteral("BtnSalvar"));
    // Enter belongs to the fields (it moves on); only Enter on the button itself saves.
    BtnSalvar->setAutoDefault(false);
    BtnSalvar->setDefault(false);

    // The three bars sit on the new password's row, to its right, and the field takes all the
    // spare width.
    auto *forca = new QHBoxLayout;
    forca->setSpacing(4);
    forca->addWidget(EdtNova, 1);
    forca->addWidget(ImgForca1);
    forca->addWidget(ImgForca2);
    forca->addWidget(ImgForca3);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Usuário"), CbxFun);
    form->addRow(QStringLiteral("Senha Atual"), EdtAtual);
    form->addRow(QStringLiteral("Nova Senha"), forca);
    form->addRow(QStringLiteral("Confirmar Senha"), EdtConfirma);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(40, 30, 40, 20);
    v->addWidget(titulo);
    v->addWidget(LblNomeCliente);
    v->addStretch(1);
    v->addLayout(form);
    v->addStretch(1);
    v->addWidget(BtnSalvar, 0, Qt::AlignRight);

    setTabOrder(CbxFun, EdtAtual);
    setTabOrder(EdtAtual, EdtNova);
    setTabOrder(EdtNova, EdtConfirma);
    setTabOrder(EdtConfirma, BtnSalvar);

    auto *sair = new QAction(QStringLiteral("Sair"), this);
    sair->setShortcut(Qt::Key_Escape);
    connect(sair, &QAction::triggered, this, &TFormAlteraSenha::Sair);
    addAction(sair);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // These five widgets report to eventFilter, so the Enter handling can switch as the focus
    // moves between them.
    for (QWidget *w : {static_cast<QWidget *>(CbxFun), static_cast<QWidget *>(EdtAtual),
                       static_cast<QWidget *>(EdtNova), static_cast<QWidget *>(EdtConfirma),
                       static_cast<QWidget *>(BtnSalvar)})
        w->installEventFilter(this);
    connect(EdtNova, &QLineEdit::textChanged, this, &TFormAlteraSenha::EdtNovaChange);
    connect(BtnSalvar, &QPushButton::clicked, this, &TFormAlteraSenha::BtnSalvarClick);
    // Run once by hand so the bars start grey: empty text grades as Nenhuma, and all three bars
    // get "branco".
    EdtNovaChange();

    // creation
    data::Query q(DModulo()->Conexao);
    q.setSql(kUsuarios);
    PreencheLista(q, CbxFun);
    CbxFun->setEditText(QString());
    LblNomeCliente->setText(PegaNomeEmpresa());
    CbxFun->setFocus();
}

bool TFormAlteraSenha::eventFilter(QObject *obj, QEvent *event)
{
    // Enter moves from field to field; on the button it saves, and must not move on afterwards.
    if (event->type() == QEvent::FocusIn) {
        if (obj == BtnSalvar)
            NaoProcessaMsg();
        else
            ProcessaMsg();
    }
    // The event always goes on to QDialog, so the widgets still receive their focus.
    return QDialog::eventFilter(obj, event);
}

void TFormAlteraSenha::keyPressEvent(QKeyEvent *event)
{
    // Both the main Return key and the keypad Enter are caught here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (focusWidget() == BtnSalvar)
            BtnSalvar->click();
        return; // no default button: Enter in a field only moves on
    }
    if (event->key() == Qt::Key_Escape)
        return; // the Sair action closes; QDialog's own Esc would bypass it
    QDialog::keyPressEvent(event);
}

void TFormAlteraSenha::EdtNovaChange()
{
    // Exactly one bar is lit for any non-empty text. For example, "ab12c" grades as Forte, so only
    // ImgForca3 shows "alta"; an empty field leaves all three grey.
    const ForcaSenha f = avaliaForcaSenha(EdtNova->text());
    LblForca->setText(nomeForcaSenha(f));
    const auto branco = QStringLiteral("branco");
    mostraFigura(ImgForca1, f == ForcaSenha::Fraca ? QStringLiteral("baixa") : branco);
    mostraFigura(ImgForca2, f == ForcaSenha::Media ? QStringLiteral("normal") : branco);
    mostraFigura(ImgForca3, f == ForcaSenha::Forte ? QStringLiteral("alta") : branco);
}

void TFormAlteraSenha::Sair()
{
    ProcessaMsg();
    // reject closes the dialog, which then deletes itself; the login is left untouched.
    reject();
}

void TFormAlteraSenha::atencao(const QString &texto, QWidget *campo)
{
    {
        // The suspension lasts only while the message box is open; the focus moves to the
        // offending field after it has ended.
        SuspendeEnterComoTab suspende;
        MessageBox(texto, QStringLiteral("Atenção"), TipoMensagem::Aviso, Botoes::Ok);
    }
    campo->setFocus();
}

void TFormAlteraSenha::BtnSalvarClick()
{
    // A failure anywhere leaves the window as it is, with what was typed, so the user can try
    // again; the store is untouched because the writes share one transaction.
    protegido([this] { salva(); });
}

// Order matters: the name and current password are checked against Senha joined with Permissao
// before the fields are checked, so a user with no Permissao rows is refused with Acesso Negado.
// The session's vcdUsuario is set from that first match.
void TFormAlteraSenha::salva()
{
    data::Connection &conexao = DModulo()->Conexao;
    const QString usuario = CbxFun->currentText();
    // The encoded current password is cut to six characters. That same value is used in both
    // lookups and in the update's where clause.
    const QString atual = CodificaSenha(EdtAtual->text(), QStringLiteral("C")).left(6);

    data::Query q(conexao);
    q.setSql(QStringLiteral(
        "Select * From Senha S WITH (NOLOCK) INNER JOIN Permissao P WITH (NOLOCK) ON S.dsNome = "
        "P.dsNome Where P.dsnome = :DSNOME and S.dsSenha = :DSSENHA "));
    q.setString(QStringLiteral("DSNOME"), usuario);
    q.setString(QStringLiteral("DSSENHA"), atual);
    q.open();
    // With no match, the message is shown and the dialog stays as it was, with no field focused
    // anew.
    if (q.eof()) {
        NaoProcessaMsg();
        Informa(QStringLiteral("Acesso Negado!"));
        ProcessaMsg();
        return;
    }
    Sessao().vcdUsuario = q.asString(QStringLiteral("cdPessoa"));
    q.close();

    if (usuario.trimmed().isEmpty())
        return atencao(QStringLiteral("Selecione um usuário!"), CbxFun);
    if (EdtAtual->text().isEmpty())
        return atencao(QStringLiteral("Digite a senha atual!"), EdtAtual);
    if (EdtNova->text().isEmpty())
        return atencao(QStringLiteral("Digite a nova senha!"), EdtNova);
    if (EdtConfirma->text().isEmpty())
        return atencao(QStringLiteral("Digite novamente a nova senha!"), EdtConfirma);
    const QString nova = CodificaSenha(EdtNova->text(), QStringLiteral("C"));
    // The two entries are compared in their encoded form, and the encoded new password is what
    // gets stored.
    if (nova != CodificaSenha(EdtConfirma->text(), QStringLiteral("C")))
        return atencao(QStringLiteral("A nova senha difere da confirmação da senha ou não é uma "
                                      "senha válida!"),
                       EdtNova);

    // A second check runs on Senha alone, after the field checks, so a wrong current password gets
    // its own message and the focus goes back to that field.
    q.setSql(QStringLiteral("Select S.dsSenha From Senha S WITH (NOLOCK) Where S.dsnome = :DSNOME "
                            "and S.dsSenha = :DSSENHA "));
    q.setString(QStringLiteral("DSNOME"), usuario);
    q.setString(QStringLiteral("DSSENHA"), atual);
    q.open();
    const bool confere = !q.eof();
    q.close();
    if (!confere)
        return atencao(QStringLiteral("A senha atual está incorreta!"), EdtAtual);

    {
        // Both updates run inside the guard, and commit is reached only after the second one; the
        // early return below leaves before commit.
        data::TransactionGuard transacao(conexao);
        q.setSql(QStringLiteral("update senha set dsSenha = :dsNovaSenha where dsNome = :dsNome "
                                "and dsSenha = :dsSenhaAntiga"));
        q.setString(QStringLiteral("dsNovaSenha"), nova);
        q.setString(QStringLiteral("dsNome"), usuario);
        q.setString(QStringLiteral("dsSenhaAntiga"), atual);
        // Someone else changed it since the check above: nothing was stored, so say so.
        if (q.execute() == 0)
            return atencao(QStringLiteral("A senha atual está incorreta!"), EdtAtual);
        // The login finds the user's rights by name and password: every copy moves with it,
        // including copies that had already fallen out of step.
        q.setSql(
            QStringLiteral("update Permissao set dsSenha = :dsNovaSenha where dsNome = :dsNome"));
        q.setString(QStringLiteral("dsNovaSenha"), nova);
        q.setString(QStringLiteral("dsNome"), usuario);
        q.execute();
        transacao.commit();
    }

    // On success the login gets the user name and an empty password field, ready for the new
    // password.
    if (m_login) {
        m_login->editUsuario->setEditText(usuario);
        m_login->EditSenha->clear();
    }
    ProcessaMsg();
    accept();
    // After accept the dialog is closing; the keyboard goes back to the login's password field.
    if (m_login) {
        m_login->activateWindow();
        m_login->EditSenha->setFocus();
    }
}

} // namespace trevalia
