// The keyboard modes: with Enter acting as Tab the field still gets its Enter.
#include "Teste.h"

#include "common/AoSair.h"
#include "common/Dialogos.h"
#include "common/RadioGroup.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace trevalia;

// The window shown and focused, with the focus in the field: where a person starts typing.
bool focoEm(QWidget &tela, QWidget *campo)
{
    tela.show();
    if (!QTest::qWaitForWindowExposed(&tela))
        return false;
    tela.activateWindow();
    if (!QTest::qWaitForWindowActive(&tela))
        return false;
    campo->setFocus();
    return QTest::qWaitFor([campo] { return campo->hasFocus(); });
}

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

    // A date field is left by Tab, Shift+Tab and (Enter acting as Tab) Enter, not walked through
    // its day, month and year.
    void campoDeData_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("processa");
        QTest::addColumn<int>("focoEsperado");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << false << 2;
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << false << 0;
        QTest::newRow("Enter as Tab") << int(Qt::Key_Return) << true << 2;
    }
    void campoDeData()
    {
        QFETCH(int, tecla);
        QFETCH(bool, processa);
        QFETCH(int, focoEsperado);

        QWidget tela;
        auto *layout = new QVBoxLayout(&tela);
        auto *antes = new QLineEdit(&tela);
        auto *data = new QDateEdit(QDate(2026, 12, 13), &tela);
        auto *depois = new QLineEdit(&tela);
        for (QWidget *w : {static_cast<QWidget *>(antes), static_cast<QWidget *>(data),
                           static_cast<QWidget *>(depois)})
            layout->addWidget(w);
        QWidget *campos[] = {antes, data, depois};
        processa ? ProcessaMsg() : NaoProcessaMsg();
        QVERIFY(focoEm(tela, data));
        QTest::keyClick(data, Qt::Key(tecla),
                        tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QTRY_VERIFY(campos[focoEsperado]->hasFocus());
        QCOMPARE(data->date(), QDate(2026, 12, 13));
        NaoProcessaMsg();
    }

    // Typing into a field the focus was moved to replaces its text; a click places the caret.
    void textoSubstituidoAoEntrar_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("Tab") << "tab"
                             << "2";
        QTest::newRow("Enter as Tab") << "enter"
                                      << "2";
        QTest::newRow("handler moves the focus") << "handler"
                                                 << "2";
        QTest::newRow("editable combo, handler") << "combo"
                                                 << "2";
        QTest::newRow("mouse click at the end") << "clique"
                                                << "0,002";
        // A masked field (a CEP) puts its cursor on the first blank when Tab reaches it.
        QTest::newRow("masked field, Tab") << "mascara tab"
                                           << "2-";
        QTest::newRow("masked field, Enter as Tab") << "mascara enter"
                                                    << "2-";
    }
    void textoSubstituidoAoEntrar()
    {
        QFETCH(QString, como);
        QFETCH(QString, esperado);
        QWidget tela;
        auto *layout = new QVBoxLayout(&tela);
        auto *antes = new QLineEdit(&tela);
        auto *quantidade = new QLineEdit(QStringLiteral("0,00"), &tela);
        quantidade->setAlignment(Qt::AlignLeft);
        auto *combo = new QComboBox(&tela);
        combo->setEditable(true);
        combo->setEditText(QStringLiteral("0,00"));
        auto *cep = new QLineEdit(&tela);
        cep->setInputMask(QStringLiteral("99999-999;_"));
        cep->setText(QStringLiteral("49000000"));
        layout->addWidget(antes);
        layout->addWidget(quantidade);
        layout->addWidget(combo);
        layout->addWidget(cep);
        const bool mascara = como.startsWith(QLatin1String("mascara"));
        QVERIFY(focoEm(tela, mascara ? static_cast<QWidget *>(combo) : antes));

        QLineEdit *alvo = como == QLatin1String("combo") ? combo->lineEdit()
                          : mascara                      ? cep
                                                         : quantidade;
        if (como == QLatin1String("mascara tab")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else if (como == QLatin1String("mascara enter")) {
            ProcessaMsg();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (como == QLatin1String("tab")) {
            QTest::keyClick(antes, Qt::Key_Tab);
        } else if (como == QLatin1String("enter")) {
            ProcessaMsg();
            QTest::keyClick(antes, Qt::Key_Return);
        } else if (como == QLatin1String("handler")) {
            quantidade->setFocus();
        } else if (como == QLatin1String("combo")) {
            combo->setFocus();
        } else {
            QTest::mouseClick(quantidade, Qt::LeftButton, {},
                              QPoint(quantidade->width() - 4, quantidade->height() / 2));
        }
        QTRY_VERIFY(alvo->hasFocus() || (alvo == combo->lineEdit() && combo->hasFocus()));
        QCoreApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        QCOMPARE(alvo->text(), esperado);
        NaoProcessaMsg();
    }

    // A field whose exit handler refuses what was typed gets the focus back with its text
    // selected, so the correction typed replaces it: also a masked field, whose cursor would
    // otherwise sit past its last blank, where typing does nothing.
    void campoRecusadoNaSaida_data()
    {
        QTest::addColumn<bool>("mascara");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("plain field, Tab") << false << false << "49040000";
        QTest::newRow("plain field, Enter as Tab") << false << true << "49040000";
        QTest::newRow("masked field, Tab") << true << false << "49.040-000";
        QTest::newRow("masked field, Enter as Tab") << true << true << "49.040-000";
    }
    void campoRecusadoNaSaida()
    {
        QFETCH(bool, mascara);
        QFETCH(bool, enter);
        QFETCH(QString, esperado);
        DialogosDeTeste dlg;
        QWidget tela;
        auto *layout = new QVBoxLayout(&tela);
        auto *cep = new QLineEdit(&tela);
        auto *depois = new QLineEdit(&tela);
        if (mascara)
            cep->setInputMask(QStringLiteral("99.999-999;_"));
        layout->addWidget(cep);
        layout->addWidget(depois);
        new AoSair(cep, [cep] {
            if (SoNumeros(cep->text()).size() != 8) {
                MostraErro(QStringLiteral("CEP inválido, favor preencher corretamente."));
                cep->setFocus();
                cep->selectAll();
            }
        });
        QVERIFY(focoEm(tela, cep));
        if (enter)
            ProcessaMsg();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("49040"));
        QTest::keyClick(QApplication::focusWidget(), enter ? Qt::Key_Return : Qt::Key_Tab);
        QTRY_COMPARE(dlg->textos().size(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), cep);
        QCoreApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("49040000"));
        QCOMPARE(cep->text(), esperado);
        NaoProcessaMsg();
    }

    // A radio group: Tab lands on the chosen option, arrows choose the neighbour (skipping a
    // disabled option, stopping at the ends), each choice announced once, even when the choice's
    // own handler moves the focus elsewhere.
    void grupoDeOpcoes_data()
    {
        QTest::addColumn<int>("inicial");
        QTest::addColumn<QList<int>>("teclas");
        QTest::addColumn<int>("final");
        QTest::addColumn<int>("mudancas");
        QTest::addColumn<bool>("recusaUltima");
        const int baixo = Qt::Key_Down, cima = Qt::Key_Up, dir = Qt::Key_Right;
        QTest::newRow("down to the next") << 3 << QList<int>{baixo} << 4 << 1 << false;
        QTest::newRow("right is next too")
            << 0 << QList<int>{dir, dir} << 3 << 2 << false; // 2 disabled
        QTest::newRow("up stops at the first") << 0 << QList<int>{cima} << 0 << 0 << false;
        QTest::newRow("down stops at the last") << 5 << QList<int>{baixo, baixo} << 5 << 0 << false;
        QTest::newRow("two steps down") << 3 << QList<int>{baixo, baixo} << 5 << 2 << false;
        QTest::newRow("up skips the disabled one") << 3 << QList<int>{cima} << 1 << 1 << false;
        // The last option is refused by its handler (a supervisor not given), which chooses the
        // first again: the focus follows the choice, and the next arrow starts from there.
        QTest::newRow("refused choice back to the first")
            << 4 << QList<int>{baixo} << 0 << 2 << true;
        QTest::newRow("then up stays on the first")
            << 4 << QList<int>{baixo, cima} << 0 << 2 << true;
    }
    void grupoDeOpcoes()
    {
        QFETCH(int, inicial);
        QFETCH(QList<int>, teclas);
        QFETCH(int, final);
        QFETCH(int, mudancas);
        QFETCH(bool, recusaUltima);
        QWidget tela;
        auto *layout = new QVBoxLayout(&tela);
        auto *antes = new QLineEdit(&tela);
        auto *grupo =
            new TRadioGroup(QStringLiteral("Opções"),
                            {QStringLiteral("F1 Devolução"), QStringLiteral("F2 Garantia E"),
                             QStringLiteral("F7 Garantia S"), QStringLiteral("F8 Sucata"),
                             QStringLiteral("Devol Fornec"), QStringLiteral("F3 Alterar")},
                            3, &tela);
        layout->addWidget(antes);
        layout->addWidget(grupo);
        grupo->button(2)->setEnabled(false);
        grupo->setItemIndex(inicial);
        QSignalSpy mudou(grupo, &TRadioGroup::indexChanged);
        // As the operation switch does: the chosen option sends the focus to another field.
        connect(grupo, &TRadioGroup::indexChanged, antes, [antes, grupo, recusaUltima](int i) {
            antes->setFocus();
            if (recusaUltima && i == 5)
                grupo->setItemIndex(0);
        });
        QVERIFY(focoEm(tela, antes));
        QTest::keyClick(antes, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), grupo->button(inicial));
        for (int tecla : teclas)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla));
        QCOMPARE(grupo->ItemIndex(), final);
        QVERIFY(grupo->button(final)->isChecked());
        QCOMPARE(QApplication::focusWidget(), grupo->button(final));
        QCOMPARE(mudou.count(), mudancas);
    }
};

TREVALIA_TEST_MAIN(TstTeclado)
#include "tst_teclado.moc"
