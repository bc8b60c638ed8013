/*
 * Each accessor returns a function-local static, built on its first call and shared by all later
 * callers.
 */
#include "common/host.h"

namespace {

// The base class answers true, although its yield does nothing.
struct QuietLoop : EventLoop {
  bool YieldWillRun() override { return false; }
};

}  // namespace

RunEvents& HeadlessRunEvents() {
  static RunEvents e;
  return e;
}

Dialogs& HeadlessDialogs() {
  static Dialogs d;
  return d;
}

EventLoop& HeadlessEventLoop() {
  static QuietLoop l;
  return l;
}

FieldDisplay& HeadlessFieldDisplay() {
  static FieldDisplay f;
  return f;
}

RunWindows& HeadlessRunWindows() {
  static RunWindows r;
  return r;
}
