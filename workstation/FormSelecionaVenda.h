#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace trevalia {

class TStringGrid;

// Lets the user pick one sale when a document number belongs to several (another customer's
// sale, or a sale and an order under the same number). The choice is written to the caller's
// four texts only when confirmed.
class TFrmSelecionaVenda : public QDialog
{
    Q_OBJECT
public:
    enum Resultado { mrOk = 1, mrCancel = 2 };

    TFrmSelecionaVenda(QWidget *owner, const QString &lancamento, QString &tipoVenda,
                       QString &status, QString &cdPessoa, QString &lancamentoSelecionado);

    // mrOk after a choice, mrCancel from "Sai&r" (or the window closed).
    int ShowModal();

    QLabel *Label1 = nullptr;
    QLabel *LblLancamento = nullptr;
    TStringGrid *SgVendas = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnSair = nullptr;

    void BtnConfirmarClick();

private:
    void carrega(const QString &lancamento);

    QString &m_tipoVenda;
    QString &m_status;
    QString &m_cdPessoa;
    QString &m_lancamento;
};

} // namespace trevalia
