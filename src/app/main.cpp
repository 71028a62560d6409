#include "app/Application.h"
#include "app/StartUp.h"

int main(int argc, char** argv) {
    tessaro::app::Application app(argc, argv);
    return tessaro::app::runTessaro(app, tessaro::app::parseStartOptions(app));
}
