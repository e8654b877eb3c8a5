#pragma once

#include <QDate>
#include <QDialog>
#include <QTableView>
#include <memory>

namespace data {
class Query;
}

namespace trevalia {

class TFrmPrincipalPreVenda;

// "Consulta compras": the purchases and transfers of the current product over the last 730
// days, oldest first, services left out. Enter on a line copies its IPI rate, gross price and a
// remark with the invoice into the workstation's item entry; Esc leaves. Either way the seller
// box gets the focus.
class TFrmConsultaCompras : public QDialog
{
    Q_OBJECT
public:
    // hoje: the last day listed (its movements with a time included).
    TFrmConsultaCompras(TFrmPrincipalPreVenda *principal, qint64 cdProduto, const QDate &hoje);
    ~TFrmConsultaCompras() override;

    static QString sql();
    static constexpr int kDias = 730;

    QTableView *DBGrid1 = nullptr;
    data::Query *ADOQryConsulta() const { return m_query.get(); }
    // Copies the current line into the workstation and closes.
    void escolheLinha();

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void done(int resultado) override;

private:
    TFrmPrincipalPreVenda *m_principal;
    std::unique_ptr<data::Query> m_query;
};

// ConsultaEspecificacao1Click: the picker for the product, modal.
void abreConsultaCompras(TFrmPrincipalPreVenda *principal, qint64 cdProduto);

} // namespace trevalia
