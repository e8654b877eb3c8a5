// Alterar at the real window: the supervisor authorizes it in its dialog, the stored return is
// loaded and posted again.
#include "Programa.h"

using namespace janelas;

class TstAlterar : public Cenario
{
    Q_OBJECT

private Q_SLOTS:
    // Posting a change writes the movement again with the dates it was stored with, not the
    // day of the change.
    void changeKeepsTheStoredDates()
    {
        Programa &p = novo();
        // A return of sale 000106 (customer 120, seller 3) issued ten days ago, entered eight.
        const QDate emissao = QDate::currentDate().addDays(-10);
        const QDate entrada = QDate::currentDate().addDays(-8);
        p.executa(QStringLiteral("insert into Lancto (dsLancamento, cdPessoa, dsStatus, cdTipo, "
                                 "dtEmissao, Dt_Efefiva_E_S, nrParcelas, vlValor, cdComissao, "
                                 "dsObs) values ('000106', 120, 'G', 14, :E, :S, 1, 15, 3, "
                                 "'DEFEITO')"),
                  [&](data::Query &q) {
                      q.setDate(QStringLiteral("E"), emissao);
                      q.setDate(QStringLiteral("S"), entrada);
                  });
        p.executa(QStringLiteral("insert into IteLcto (dsLancamento, cdPessoa, dsStatus, "
                                 "cdIteLcto, cdProduto, nrQtd, vlUnitario, nrAliquotaIpi) values "
                                 "('000106', 120, 'G', 1, 13, 2, 7.5, 0)"));
        p.inicia();
        ESPERA(p, p.entra("ADMIN", "1234"));

        p.tecla("F3");
        ESPERA(p, p.janela("FrmCancelamentoVenda", "Liberação"));
        ESPERA(p, p.foco("FrmCancelamentoVenda", "EdtUsuario"));
        p.digita("ADMIN");
        p.tecla("Return");
        ESPERA(p, p.foco("FrmCancelamentoVenda", "EdtSenha"));
        p.digita("1234");
        p.tecla("Return");
        // Authorized: Alterar starts at the person; the number is a field back.
        ESPERA(p, p.foco("FrmPrincipalPreVenda", "CbxCliente"));
        ESPERA(p, p.ateFoco("EdtLancto", "shift+Tab"));
        p.digita("000106");
        p.tecla("Return");
        ESPERA(p, p.caixa("Confirmação")); // "Sim" para outras opções, "Não" devolução
        p.tecla("n");
        ESPERA(p, p.foco("FrmPrincipalPreVenda", "EdtConsulta"));

        // A change asks nothing before posting; the ticked credit is written again.
        p.tecla("F9");
        ESPERA(p, p.contagem("select count(*) from LogEventos where dsEvento = 'Alteração "
                             "Devolução'",
                             1));
        ESPERA(p, p.caixa("Confirmação")); // Deseja imprimir esse lancamento?
        p.tecla("n");
        ESPERA(p, p.foco("FrmPrincipalPreVenda", "EdtLancto"));

        const QString sql = QStringLiteral("select dtEmissao, Dt_Efefiva_E_S from Lancto where "
                                           "dsLancamento = '000106' and dsStatus = '%1'");
        const QVariantList movimento = p.linha(sql.arg(QLatin1Char('G')));
        QCOMPARE(movimento.size(), 2);
        QCOMPARE(data::Dataset::toDateTime(movimento.at(0)).date(), emissao);
        QCOMPARE(data::Dataset::toDateTime(movimento.at(1)).date(), entrada);
        // Its credit takes the same dates, the other way round.
        const QVariantList credito = p.linha(sql.arg(QLatin1Char('Y')));
        QCOMPARE(credito.size(), 2);
        QCOMPARE(data::Dataset::toDateTime(credito.at(0)).date(), entrada);
        QCOMPARE(data::Dataset::toDateTime(credito.at(1)).date(), emissao);
        QCOMPARE(p.conta("select count(*) from IteLcto where dsLancamento = '000106' and "
                         "dsStatus = 'G' and cdProduto = 13 and nrQtd = 2"),
                 1);
    }
};

QTEST_GUILESS_MAIN(TstAlterar)
#include "tst_alterar.moc"
