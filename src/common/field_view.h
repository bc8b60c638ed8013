// The part of the field that the field window shows: its coordinate system in field
// units (left, top, width, height). The window maps this rectangle onto its client
// area; zoom changes the width and height, panning the left and top.
#pragma once
#include <cstdint>

struct FieldView {
  double ScaleLeft = 0;
  double ScaleTop = 0;
  double ScaleWidth = 16000;
  double ScaleHeight = 12000;
  // The visible size in whole field units, as a start sets it (the whole field) and
  // each zoom step rounds it; the drawing's pixels per unit follow the width. 0
  // before the first start.
  int32_t VisibleWidth = 0;
  int32_t VisibleHeight = 0;
};
