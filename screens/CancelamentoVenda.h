#pragma once

#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

namespace data {
class Query;
}

namespace trevalia {

class TFrmPrincipalPreVenda;

// Asks for a supervisor's user name and password where an action needs one. The reason comes
// from Sessao().vMotivoLiberacao: "8" changing a posted movement (the only one granted by a
// password), "6" and "0" a discount above the store's limit, "5" the customer credit query. For
// the last three the dialog is a stop the user leaves with Esc, which undoes the request.
class TFrmCancelamentoVenda : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCancelamentoVenda(TFrmPrincipalPreVenda *principal);
    ~TFrmCancelamentoVenda() override;

    QLabel *LblMotivo = nullptr;
    QLabel *LblUsuario = nullptr;
    QLineEdit *EdtUsuario = nullptr;
    QLabel *LblSenha = nullptr;
    QLineEdit *EdtSenha = nullptr;
    QLabel *LblSair = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Ajuda1 = nullptr;

    // Replaces the session's permission table by the typed user's rows and answers whether they
    // allow changing on tag "116". Shows "Acesso Negado!" and selects the password on refusal.
    bool Autoriza();

    static QString banner(const QString &motivo);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    // Esc belongs to the fields; the dialog itself never closes on it.
    void reject() override {}

private:
    void FormActivate();
    void EdtUsuarioEsc();
    void EdtSenhaEsc();
    void EdtSenhaEnter();
    void desfazPedido(const QString &motivo);
    void fecha();

    TFrmPrincipalPreVenda *m_principal;
    std::unique_ptr<data::Query> m_query;
};

// Disables the main window and shows the authorization dialog modally for the reason already
// set in Sessao().vMotivoLiberacao; returns once it has closed, with the main window enabled.
void LiberaVanda(TFrmPrincipalPreVenda *principal);

} // namespace trevalia
