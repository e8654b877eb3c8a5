#pragma once

#include "common/RadioGroup.h"
#include "screens/RelEntSai.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <memory>

class QMenu;

namespace trevalia {

class ResultadoConsulta;
class ModeloSaidas;

// "Relatório de Saídas Analítico": one product through the product search, optionally one
// customer, and a period, for the outgoing movements report. The window that opened it stays
// disabled while it is open and is enabled again however it closes.
class TFrmRelSaida : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmRelSaida(QWidget *principal);
    ~TFrmRelSaida() override;

    TRadioGroup *RadioGroup1 = nullptr;
    QLineEdit *EdtConsulta = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *LblEspecificacao = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *LblListados = nullptr;
    QLineEdit *EdtCdCliente = nullptr;
    QComboBox *CbxCliente = nullptr;
    QDateEdit *DTinicial = nullptr;
    QDateEdit *DTfinal = nullptr;
    QPushButton *BitBtn1 = nullptr; // &Imprimir
    QPushButton *BitBtn2 = nullptr; // Sai&r
    QMenu *PopupMenu1 = nullptr;

    static const QString kTodos; // "  <<Todos>>"

    void PesquisaProdutos();
    void RadioGroup1Click();
    void CbxClienteChange(int indice);
    void EdtCdClienteExit();
    void BitBtn1Click();
    void Sair();

    // Code of the product the report is for: the current search row's, or empty.
    QString produtoAtual() const;
    // What the report would be asked for with the window as it is.
    FiltroSaidas filtro() const;
    ResultadoConsulta *consulta() const { return m_consulta.get(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void montaTela();
    void CarregaClientes();
    void moveLinha(int passo);

    QPointer<QWidget> m_principal;
    std::unique_ptr<ResultadoConsulta> m_consulta;
    ModeloSaidas *m_modelo = nullptr;
};

// Cancelaraprvenda1Click: opens the window over principal, which stays disabled meanwhile.
TFrmRelSaida *abreRelatorioSaidas(QWidget *principal);

} // namespace trevalia
