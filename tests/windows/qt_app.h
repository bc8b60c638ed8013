// The one QApplication of the windows tests. Every test that needs Qt calls
// TestApp() first; the application is made on first use and shared by every
// test file. It is destroyed when the tests end, before the program's own
// statics go: a QApplication left to static destruction would outlive Qt's
// registries and crash on the way out.
#pragma once
#include <QApplication>
#include <gtest/gtest.h>

namespace testsupport {

inline QApplication* gTestApp = nullptr;

class QtAppEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    delete gTestApp;
    gTestApp = nullptr;
  }
};

inline ::testing::Environment* const kQtAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

inline QApplication& TestApp() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  static int argc = 1;
  static char name[] = "test_windows";
  static char* argv[] = {name, nullptr};
  gTestApp = new QApplication(argc, argv);
  return *gTestApp;
}

}  // namespace testsupport
