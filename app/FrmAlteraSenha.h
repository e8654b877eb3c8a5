#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace trevalia {

class TFrmPedeSenha;

// How strong a new password looks while it is typed: up to four characters is weak, five or
// more is normal, and strong only when digits are mixed with something else.
enum class ForcaSenha { Nenhuma, Fraca, Media, Forte };
ForcaSenha avaliaForcaSenha(const QString &senha);
QString nomeForcaSenha(ForcaSenha forca); // "", "Fraca", "Média", "Forte"

// Lets a user replace his own password from the login window. The new password goes to the
// user's Senha row and to the copies in his Permissao rows in one transaction, because the
// login reads the rights by name and password. On success the user name goes back to the login,
// which then waits for the new password; on any refusal or error the window stays open with
// what was typed.
class TFormAlteraSenha : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAlteraSenha(TFrmPedeSenha *login);

    QComboBox *CbxFun = nullptr;
    QLineEdit *EdtAtual = nullptr;
    QLineEdit *EdtNova = nullptr;
    QLineEdit *EdtConfirma = nullptr;
    QLabel *ImgForca1 = nullptr;
    QLabel *ImgForca2 = nullptr;
    QLabel *ImgForca3 = nullptr;
    QLabel *LblForca = nullptr; // the level word; hidden, the pictures show it
    QLabel *LblNomeCliente = nullptr;
    QPushButton *BtnSalvar = nullptr;

    void BtnSalvarClick();
    void Sair();

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void EdtNovaChange();
    void salva();
    void atencao(const QString &texto, QWidget *campo);

    TFrmPedeSenha *m_login;
};

} // namespace trevalia
