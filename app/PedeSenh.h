#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace trevalia {

class TFrmPrincipalPreVenda;

// Login: keeps the main window disabled until a user holding the system's right logs in, then
// fills the session with the user, the shift and the permission table.
class TFrmPedeSenha : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmPedeSenha(TFrmPrincipalPreVenda *principal);

    QComboBox *editUsuario = nullptr;
    QLineEdit *EditSenha = nullptr;
    QLabel *EdtMensagem = nullptr;
    QLabel *LblAlterar = nullptr;
    QLabel *LblNomeCliente = nullptr;

    int tentativas() const { return m_tentativas; }
    void BtnOkClick();
    void EditSenhaEnter();
    void Cancelar();
    // The "Alterar Senha" link: the password change, modal over the login.
    void LblAlterarClick();

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void FormActivate();
    void valida();
    void fecha(bool encerraPrograma);

    TFrmPrincipalPreVenda *m_principal;
    int m_tentativas = 0;
};

} // namespace trevalia
