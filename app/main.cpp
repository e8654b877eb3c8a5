#include "app/Application.h"

int main(int argc, char *argv[])
{
    return trevalia::runApplication(argc, argv);
}
