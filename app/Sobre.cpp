/*
 * Builds the fixed-size, frameless splash that stays above other windows while the program loads,
 * in the same dark blue and white as the login. It stacks the program name, a subtitle, a version
 * line from GetVersaoArq and a loading note, all centred.
 */
#include "app/Sobre.h"

#include "common/DataModulo.h"

#include <QLabel>
#include <QVBoxLayout>

namespace trevalia {

TFrmSobre::TFrmSobre(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmSobre"));
    setFixedSize(420, 200);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(22, 52, 96));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    auto *titulo = new QLabel(QStringLiteral("Trevalia"), this);
    QFont f = titulo->font();
    f.setPointSize(26);
    f.setBold(true);
    titulo->setFont(f);
    auto *v = new QVBoxLayout(this);
    v->addWidget(titulo, 0, Qt::AlignCenter);
    v->addWidget(new QLabel(QStringLiteral("Devolução e Garantia"), this), 0, Qt::AlignCenter);
    v->addWidget(new QLabel(QStringLiteral("Velbrix Informática — versão ") + GetVersaoArq(), this),
                 0, Qt::AlignCenter);
    v->addWidget(new QLabel(QStringLiteral("Carregando..."), this), 0, Qt::AlignCenter);
}

} // namespace trevalia
