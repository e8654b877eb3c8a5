#pragma once

#include "customers/ConsultaLista.h"
#include "data/Query.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace trevalia {

// The editing mode of a record window.
enum Tstatus { Padrao, Novo, Alterar, Baixa };

// A set of modes in one byte, mode n in bit n. The window holds its mode as a one-element set
// and starts with the empty set, which is neither Novo nor Alterar.
class TipoStatus
{
public:
    constexpr TipoStatus() = default;
    constexpr TipoStatus(Tstatus s) : m_bits(quint8(1u << s)) {}
    constexpr quint8 byte() const { return m_bits; }
    constexpr bool operator==(const TipoStatus &o) const = default;

private:
    quint8 m_bits = 0;
};

// The base of every record editor: the button column, the list / data / print pages, the list
// grid and its query, the spare queries of the descendants and the one rule that decides which
// buttons work in which mode. Reads and writes no table itself.
//
// Every handler is virtual: a descendant's handler of the same name replaces the model's for
// that control, and calls the model's (TFrmMdCadastro::...) first where it adds to it. Inside the
// model, one handler calling another always names the model's own version.
class TFrmMdCadastro : public QWidget
{
    Q_OBJECT
public:
    // principal: the main screen, which the caller disabled and which closing enables again.
    explicit TFrmMdCadastro(QWidget *principal = nullptr);
    ~TFrmMdCadastro() override;

    TipoStatus Status;
    void TrataBotoesPadrao(QObject *Sender, int status);

    // Button column, top to bottom.
    QFrame *PnlMoBotoes = nullptr;
    QPushButton *BtnMdNovo = nullptr;
    QPushButton *BtnMdSalvar = nullptr;
    QPushButton *BtnMdAlterar = nullptr;
    QPushButton *BtnMdExcluir = nullptr;
    QPushButton *BtnMdCancelar = nullptr;
    QPushButton *BtnMdPrimeiro = nullptr;
    QPushButton *BtnMdProximo = nullptr;
    QPushButton *BtnMdAnterior = nullptr;
    QPushButton *BtnMdUltimo = nullptr;
    QPushButton *BtnMdImprimir = nullptr;
    QPushButton *BtnMdSair = nullptr;

    QTabWidget *PgCtrolMdCadastro = nullptr;
    QWidget *TBSheetMdCadastroConsulta = nullptr;
    QWidget *TBSheetMdCadastroDados = nullptr;
    QWidget *TBSheetMdCdRelatorio = nullptr;
    QFrame *PnlMdConsulta = nullptr;
    QLabel *LblItemPesquisa = nullptr;
    QLabel *LblTextoPesquisa = nullptr;
    QComboBox *CmbConsulta = nullptr;
    QLineEdit *EdtConsulta = nullptr;
    QTableView *DBGrid1 = nullptr;

    // The list and the spare statements of the descendants, all on the main connection.
    ConsultaLista *ADOQryConsulta = nullptr;
    std::unique_ptr<data::Query> ADOQrySalvar, ADOQryAlterar, ADOQryExcluir, ADOQryUltimoCodigo,
        ADOQryExistir, ADOQryCombFone, ADOQryPegaEstado;

    // The pages by object, as the handlers compare them.
    QWidget *paginaAtiva() const;
    void ativaPagina(QWidget *pagina);

    // Handlers of the model's controls.
    virtual void BtnMdNovoClick();
    virtual void BtnMdSalvarClick();
    virtual void BtnMdAlterarClick();
    virtual void BtnMdExcluirClick();
    virtual void BtnMdCancelarClick();
    virtual void BtnMdPrimeiroClick();
    virtual void BtnMdProximoClick();
    virtual void BtnMdAnteriorClick();
    virtual void BtnMdUltimoClick();
    virtual void BtnMdImprimirClick() {}
    virtual void BtnMdSairClick();
    virtual void TBSheetMdCadastroDadosEnter();
    virtual void TBSheetMdCadastroConsultaEnter();
    virtual void CmbConsultaClick();
    virtual void PgCtrolMdCadastroChange() {}
    virtual void DBGrid1DblClick() {}
    virtual void DBGrid1TitleClick(int coluna) { Q_UNUSED(coluna); }
    virtual void FormClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;
    // Keeps the grid's current row on the list cursor.
    void acompanhaCursor(int linha);

private:
    void passoDaPaginaDeDados();
    void liberaPrincipal();

    QPointer<QWidget> m_principal;
    bool m_fechado = false;
};

} // namespace trevalia
