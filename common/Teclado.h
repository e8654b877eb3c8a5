#pragma once

#include <QObject>

class QKeyEvent;

namespace trevalia {

// Application-wide keyboard mode. With ProcessaMsg installed Enter, still delivered to the field,
// also moves the focus to the next field in tab order; with NaoProcessaMsg Enter stays Enter.
// Installing a mode replaces the previous one.
void ProcessaMsg();
void NaoProcessaMsg();
bool enterComoTabAtivo();

// Keeps Enter as Enter while a modal box is up, and restores the screen's mode afterwards.
class SuspendeEnterComoTab
{
public:
    SuspendeEnterComoTab();
    ~SuspendeEnterComoTab();
    SuspendeEnterComoTab(const SuspendeEnterComoTab &) = delete;
    SuspendeEnterComoTab &operator=(const SuspendeEnterComoTab &) = delete;
};

// Every single-line field selects its whole text when it receives the focus from the keyboard or
// because a handler moved the focus there, so what the user types replaces it ("0,00" in a
// quantity becomes "2", not "0,002"). A click keeps the caret where it lands, and coming back
// from a box keeps the selection the field had. Installed once on the application object.
void instalaSelecaoAoEntrar();

// The event filter behind the modes; installed once on the application object.
class FiltroTeclado : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    static void instala();

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
};

} // namespace trevalia
