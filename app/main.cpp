#include <QApplication>

#include "windows/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  MainWindow w;
  w.showMaximized();
  return app.exec();
}
