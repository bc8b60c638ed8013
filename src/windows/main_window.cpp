#include "windows/main_window.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Tolvekmara 2.36"));
  resize(1024, 768);
}
