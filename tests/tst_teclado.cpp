// The keyboard modes: with Enter acting as Tab the field still gets its Enter.
#include "Teste.h"

#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace trevalia;

class TstTeclado : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enterNoCampo_data()
    {
        QTest::addColumn<bool>("processa");
        QTest::addColumn<bool>("comFiltro");
        QTest::addColumn<int>("focoEsperado"); // index of the field that ends with the focus
        QTest::newRow("Enter as Tab") << true << false << 0;
        QTest::newRow("Enter as Tab, integer field") << true << true << 0;
        QTest::newRow("Enter stays Enter") << false << false << 1;
    }
    void enterNoCampo()
    {
        QFETCH(bool, processa);
        QFETCH(bool, comFiltro);
        QFETCH(int, focoEsperado);

        QWidget tela;
        auto *layout = new QVBoxLayout(&tela);
        QLineEdit *campos[3];
        for (auto *&c : campos) {
            c = new QLineEdit(&tela);
            layout->addWidget(c);
        }
        // Tab order 1, 0, 2 differs from creation order: the focus follows the tab order.
        QWidget::setTabOrder(campos[1], campos[0]);
        QWidget::setTabOrder(campos[0], campos[2]);
        if (comFiltro)
            instalaFiltroTecla(campos[1], FiltraTeclaInteiro);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        campos[1]->setFocus();
        QTRY_VERIFY(campos[1]->hasFocus());

        if (processa)
            ProcessaMsg();
        else
            NaoProcessaMsg();
        QSignalSpy enter(campos[1], &QLineEdit::returnPressed);
        QTest::keyClicks(campos[1], QStringLiteral("12"));
        QTest::keyClick(campos[1], Qt::Key_Return);
        QCOMPARE(enter.count(), 1);
        QTRY_VERIFY(campos[focoEsperado]->hasFocus());
        // The move happens once: the focus does not travel on.
        QTest::qWait(20);
        QVERIFY(campos[focoEsperado]->hasFocus());
        QCOMPARE(campos[1]->text(), QStringLiteral("12"));
        NaoProcessaMsg();
    }
};

TREVALIA_TEST_MAIN(TstTeclado)
#include "tst_teclado.moc"
