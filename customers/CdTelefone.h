#pragma once

#include "customers/FrmCadEstados.h"

#include <QString>

namespace trevalia {

// The phones of one customer: the list of its numbers, one shown on the data page, and
// insert, change and delete, each in its own transaction. Opened from the customer editor,
// not modal; one window per editor, closed with it.
class TFrmCdTelefone : public TFrmMdCadastro
{
    Q_OBJECT
public:
    // editor: the customer editor that opened the window (its owner). The customer is the one
    // handed over last (FormQueChamamouC / FormQueChamamouN).
    explicit TFrmCdTelefone(QWidget *editor = nullptr);

    // The hand-over from the customer editor, held for the whole program. The code is kept
    // whole: a cut code would point at another customer.
    static void FormQueChamamouC(const QString &codigo);
    static void FormQueChamamouN(const QString &nome);
    static QString codigoEntregue();
    static QString nomeEntregue();

    // Hands the customer over and shows the editor's phone window, creating it the first time;
    // an open window takes the new customer and reads its list again.
    static TFrmCdTelefone *abre(QWidget *editor, const QString &codigo, const QString &nome);
    // The phone window of that editor, if one is open.
    static TFrmCdTelefone *doEditor(const QWidget *editor);

    QString cdPessoa() const { return m_cdPessoa; }
    qint64 telefoneMostrado() const { return m_cdTelefone; }

    void CarregaTelefones();
    void MostraTelefone();
    void LiberaCamposTelefone();
    void BloqueiaCamposTelefone();
    void FormActivate();

    void BtnMdNovoClick() override;
    void BtnMdSalvarClick() override;
    void BtnMdAlterarClick() override;
    void BtnMdExcluirClick() override;
    void BtnMdCancelarClick() override;
    void BtnMdProximoClick() override;
    void BtnMdAnteriorClick() override;
    void PgCtrolMdCadastroChange() override;
    void DBGrid1DblClick() override;
    void FormClose() override;

    // List page.
    QLineEdit *EdtCdPessoa = nullptr;
    // Data page.
    QLineEdit *EdtCodigo = nullptr;
    QLineEdit *EdtNome = nullptr;
    QLineEdit *EdtTelefone = nullptr;
    QLineEdit *EdtRamal = nullptr;
    QLineEdit *EdtTipo = nullptr;

    // The next phone code read by Novo (Salvar takes its own inside the transaction).
    static QString proximoCodigo();

private:
    void mostraPaginaDeDados();
    // Browse buttons, with Alterar and Excluir only when a phone is shown.
    void botoesDeNavegacao();
    void insere();
    void altera();

    QPointer<QWidget> m_editor;
    QString m_cdPessoa;
    QString m_nmPessoa;
    // The phone shown on the data page by its own code; -1 while none is shown (0 is a code).
    qint64 m_cdTelefone = -1;
    bool m_fechando = false;
};

} // namespace trevalia
