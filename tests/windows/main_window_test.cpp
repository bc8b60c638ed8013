#include <QApplication>
#include <gtest/gtest.h>

#include "windows/main_window.h"

TEST(MainWindow, OpensWithTheProgramCaption) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  MainWindow w;
  w.show();
  EXPECT_EQ(w.windowTitle().toStdString(), "Tolvekmara 2.36");
}
