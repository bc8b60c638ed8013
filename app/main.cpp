// The desktop program: one world, the main window around it, and Qt's event loop,
// from which the main window's timers drive the simulation.
#include <QApplication>
#include <memory>

#include "windows/main_window.h"
#include "world/world_state.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tolvekmara"));
  // The main window asks before it closes, and the start window must not end the
  // program when it hides.
  QApplication::setQuitOnLastWindowClosed(false);
  auto world = std::make_unique<World>();
  world->Cycle.Threads = 0;  // as many as pay on the machine as it is
  MainWindow window(*world);
  window.StartUp();
  return app.exec();
}
