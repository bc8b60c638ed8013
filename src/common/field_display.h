// The field as the main loop and the starts show it, and the main window around it:
// whether and how often to draw, the drawing itself, the field's scale and
// background, the light picture, the simulation menus and the status bar's figures.
// The base class shows nothing.
#pragma once
#include <cstdint>
#include <string>

class FieldDisplay {
 public:
  virtual ~FieldDisplay() = default;

  virtual bool VideoOn() { return false; }   // drawing is on
  virtual bool FastMode() { return false; }  // draw every tenth cycle only
  virtual void HideVideoOffNotice() {}
  virtual void SwitchVideoOn() {}  // a new simulation from the dialog is shown
  virtual void Redraw() {}         // draw the field now
  virtual void DrawAllRobs() {}
  // A filled rectangle from field point (x1, y1) to (x2, y2) in a 24-bit colour
  // (red + 256 green + 65536 blue); the environment grid's squares.
  virtual void FillFieldRect(int32_t /*x1*/, int32_t /*y1*/, int32_t /*x2*/, int32_t /*y2*/, int32_t /*color*/) {}
  virtual void ShowFieldWindow() {}
  virtual void SetFieldScale(double /*width*/, double /*height*/) {}
  virtual void SetBackground(const std::string& /*picture*/) {}
  // The main window's light picture: the day picture by day, the night picture by night.
  virtual void ShowDayNight(bool /*day*/) {}
  virtual void EnableSimMenus() {}
  // The status bar's figures, once a second.
  virtual void CycCaption(float /*cyclesPerSecond*/) {}
};
