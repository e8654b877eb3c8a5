#pragma once

#include "app/Aplicacao.h"

#include <QTest>

// Like QTEST_MAIN, with the program's own application object, so handlers that let an error
// escape reach the default error box as in the real program.
#define TREVALIA_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        trevalia::Aplicacao app(argc, argv);                                                       \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
