#pragma once

#include <QWidget>

namespace trevalia {

// The splash shown while the program starts.
class TFrmSobre : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmSobre(QWidget *parent = nullptr);
};

} // namespace trevalia
