// What the core needs from the program around it, one interface per kind: the
// run's events from inside a cycle (RunEvents), the messages, questions and file
// choosers (Dialogs), the event loop's yields and timers (EventLoop), the field and
// the main window (FieldDisplay), and the other windows of the run (RunWindows). A
// world holds one of each; the program serves them all with one object, a test with
// whichever it records. A part that nothing serves is the headless one: it shows
// nothing, writes messages to stderr, answers "not visible", "no" and "cancel", and
// its yields run nothing.
#pragma once
#include <type_traits>

#include "common/dialogs.h"
#include "common/displays.h"
#include "common/event_loop.h"
#include "common/field_display.h"
#include "common/run_events.h"

// The headless parts, one of each for the whole process; they keep no state.
RunEvents& HeadlessRunEvents();
Dialogs& HeadlessDialogs();
EventLoop& HeadlessEventLoop();  // its yields run nothing, so work of the core may go on across them
FieldDisplay& HeadlessFieldDisplay();
RunWindows& HeadlessRunWindows();

struct Host {
  RunEvents* events = &HeadlessRunEvents();
  Dialogs* dialogs = &HeadlessDialogs();
  EventLoop* loop = &HeadlessEventLoop();
  FieldDisplay* field = &HeadlessFieldDisplay();
  RunWindows* windows = &HeadlessRunWindows();

  // The parts that h serves (the interfaces its class derives from) served by h,
  // the others headless.
  template <class H>
  static Host Of(H& h) {
    Host x;
    if constexpr (std::is_base_of_v<RunEvents, H>) x.events = &h;
    if constexpr (std::is_base_of_v<Dialogs, H>) x.dialogs = &h;
    if constexpr (std::is_base_of_v<EventLoop, H>) x.loop = &h;
    if constexpr (std::is_base_of_v<FieldDisplay, H>) x.field = &h;
    if constexpr (std::is_base_of_v<RunWindows, H>) x.windows = &h;
    return x;
  }
};
