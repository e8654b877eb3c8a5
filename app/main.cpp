#include "app/Application.h"
#include "app/TrocaExecutavel.h"

// Kept in the executable so that the self-update recognises this program's own builds among
// the files stored in the database.
[[gnu::used]] static const char kMarcaDeCompilacao[] = TREVALIA_MARCA;

int main(int argc, char *argv[])
{
    return trevalia::runApplication(argc, argv);
}
